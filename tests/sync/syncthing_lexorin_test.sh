#!/usr/bin/env bash
# Two learners' machines on one: two data folders (each with its own home and
# settings), two sync folders kept in step by two Syncthing instances
# (syncthing_pair.sh). Each copy grades, marks and undoes (sync_learner, the
# core calls of the windows), `lexorin --sync FOLDER` makes the sync folder
# its own, Syncthing carries the journals, `lexorin --sync` merges; twice, so
# that grades given before the first sync and after it both travel. Then both
# stores hold the same review_log (as a set of events), the same review_state
# and the same marks, with the grades of both sides, the undo and the later
# mark; both instances are stopped and none is left running.
#
# syncthing_lexorin_test.sh LEXORIN SYNC_LEARNER DEMO_FOLDER
# Exits 77 (skipped) when syncthing is not installed.
set -u
EXE=${1:?path of lexorin}
LEARNER=${2:?path of sync_learner}
DEMO=${3:?demo folder}
. "$(dirname "$0")/syncthing_pair.sh"
st_pair_require || exit 77
command -v sqlite3 >/dev/null 2>&1 || { echo "skipped: sqlite3 is not installed"; exit 77; }
TMP=$(mktemp -d)
st_pair_at_exit 'rm -rf "$TMP"'
fail() { echo "FAILED: $*"; exit 1; }
unset QT_QPA_PLATFORM

# on A|B COMMAND...: runs COMMAND as that machine's learner.
on() {
  local m=$1; shift
  HOME="$TMP/home-$m" XDG_DATA_HOME="$TMP/home-$m/data" XDG_CONFIG_HOME="$TMP/home-$m/config" \
    XDG_CACHE_HOME="$TMP/home-$m/cache" XDG_RUNTIME_DIR="$TMP/home-$m/run" "$@"
}
db() { echo "$TMP/home-$1/data/Lexorin/LexorinDB.db"; }
# learn A|B: the actions on the standard input, by sync_learner.
learn() { on "$1" "$LEARNER" >>"$TMP/learn-$1.txt" 2>&1 || { cat "$TMP/learn-$1.txt"; fail "learner $1"; }; }
# sync A|B [FOLDER]: lexorin --sync, which must succeed.
sync_on() {
  local m=$1; shift
  on "$m" "$EXE" --sync "$@" >"$TMP/sync-out-$m.txt" 2>&1
  local rc=$?
  echo "--- lexorin --sync $* on $m (exit $rc):"; cat "$TMP/sync-out-$m.txt"
  cat "$TMP/sync-out-$m.txt" >>"$TMP/sync-round-$m.txt"
  [ $rc = 0 ] || fail "lexorin --sync on $m ended with $rc"
}
# A round: what each machine's lexorin --sync says from now on is kept.
round() { : >"$TMP/sync-round-A.txt"; : >"$TMP/sync-round-B.txt"; }
# merged A|B TEXT: a lexorin --sync of the round on that machine said what it
# brought (the first of the round when Syncthing was quicker than the test).
merged() {
  grep -qF -- "$2" "$TMP/sync-round-$1.txt" || fail "lexorin --sync on $1 did not say \"$2\""
}

for m in A B; do
  mkdir -p "$TMP/home-$m/data" "$TMP/home-$m/config" "$TMP/home-$m/run"
  chmod 700 "$TMP/home-$m/run"
  on $m "$EXE" --import "$DEMO/demo.lxw" >"$TMP/import-$m.txt" 2>&1 \
    || { cat "$TMP/import-$m.txt"; fail "importing the demo on $m"; }
done
# Six words of the demo: tab-separated TN, WNomer, Word, Tail.
mapfile -t W < <(sqlite3 -separator $'\t' "$(db A)" \
  "SELECT TN, WNomer, Word, Tail FROM voc ORDER BY TN, WNomer LIMIT 6")
[ ${#W[@]} = 6 ] || fail "the demo has fewer than six words"
key() { cut -f1-3 <<<"${W[$1]}"; }               # TN WNomer Word
markKey() { awk -F'\t' '{print $4 "\t" $2 "\t" $3}' <<<"${W[$1]}"; }   # Tail WNomer Word
T=$(( $(date +%s) - 3 * 86400 ))

SA="$TMP/sync-a"
SB="$TMP/sync-b"
st_pair_start "$TMP/st" "$SA" "$SB" || fail "starting the two instances"
st_pair_wait_connected 60 || fail "connecting"

# Before any sync: the same word graded on both sides on the same day, a
# word of each side's own, a mark on each side.
learn A <<EOF
grade	$(key 0)	3	$T
grade	$(key 1)	4	$((T + 60))
mark	$(markKey 2)	1
EOF
learn B <<EOF
grade	$(key 0)	1	$((T + 3600))
grade	$(key 3)	2	$((T + 120))
mark	$(markKey 4)	2
EOF
round
sync_on A "$SA"
sync_on B "$SB"
st_pair_wait_same 90 || fail "Syncthing did not carry the journals"
ls "$SA" | grep -q '\.lxj$' || fail "no journal in the sync folder"
sync_on A
sync_on B
merged A "2 grades and 1 mark from "
merged B "2 grades and 1 mark from "

# After the first merge: a grade of the other side's word, a grade undone, the
# same word marked on both sides (the later mark is B's).
learn A <<EOF
grade	$(key 3)	3	$((T + 86400))
mark	$(markKey 5)	1
EOF
sleep 1.5
learn B <<EOF
grade	$(key 1)	2	$((T + 86400 + 60))
undo
mark	$(markKey 5)	2
grade	$(key 0)	3	$((T + 2 * 86400))
EOF
round
sync_on A
sync_on B
st_pair_wait_same 90 || fail "Syncthing did not carry the journals the second time"
sync_on A
sync_on B
merged A "2 grades, 1 undone grade and 1 mark from "
merged B "1 grade from "
# Merged again, the journals bring nothing more.
round
sync_on A
merged A "Nothing new."

# The stores: the log as a set of events (every column but the local Id),
# the states, the marks.
logColumns() {
  sqlite3 "$(db "$1")" "SELECT group_concat(name, ', ') FROM pragma_table_info('review_log') WHERE name <> 'Id'"
}
COLS=$(logColumns A)
[ "$COLS" = "$(logColumns B)" ] || fail "the two logs have different columns"
dump() {
  sqlite3 -separator $'\t' "$(db "$1")" "SELECT $COLS FROM review_log ORDER BY $COLS" >"$TMP/log-$1.txt"
  sqlite3 -separator $'\t' "$(db "$1")" "SELECT * FROM review_state ORDER BY TN, WNomer, Word" >"$TMP/state-$1.txt"
  sqlite3 -separator $'\t' "$(db "$1")" "SELECT TN, WNomer, Word, Mark FROM voc ORDER BY TN, WNomer, Word" >"$TMP/marks-$1.txt"
}
dump A
dump B
for part in log state marks; do
  diff "$TMP/$part-A.txt" "$TMP/$part-B.txt" >"$TMP/$part-diff.txt" \
    || { cat "$TMP/$part-diff.txt"; fail "the two stores' $part differ"; }
done

# What they converged on: every grade of both sides but the one undone.
grades() {   # grades N: the word's ratings in time order
  local k; k=$(key "$1")
  sqlite3 "$(db A)" "SELECT group_concat(Rating, ' ') FROM (SELECT Rating FROM review_log
    WHERE TN=$(cut -f1 <<<"$k") AND WNomer=$(cut -f2 <<<"$k") ORDER BY ReviewedAt)"
}
[ "$(grades 0)" = "3 1 3" ] || fail "word 0 has the grades '$(grades 0)', not '3 1 3'"
[ "$(grades 1)" = "4" ] || fail "word 1 has the grades '$(grades 1)': the undo did not travel"
[ "$(grades 3)" = "2 3" ] || fail "word 3 has the grades '$(grades 3)', not '2 3'"
[ "$(wc -l <"$TMP/state-A.txt")" = 3 ] || fail "not three review states"
mark() { sqlite3 "$(db A)" "SELECT Mark FROM voc WHERE Tail='$(cut -f4 <<<"${W[$1]}")' AND WNomer=$(cut -f2 <<<"${W[$1]}")"; }
[ "$(mark 2)" = 1 ] || fail "A's mark did not reach B"
[ "$(mark 4)" = 2 ] || fail "B's mark did not reach A"
[ "$(mark 5)" = 2 ] || fail "the later of two marks of one word did not win"

# The states are the replay of the merged log: the store check changes none.
for m in A B; do
  on $m "$EXE" --check >"$TMP/check-$m.txt" 2>&1 || { cat "$TMP/check-$m.txt"; fail "--check on $m"; }
  sqlite3 -separator $'\t' "$(db $m)" "SELECT * FROM review_state ORDER BY TN, WNomer, Word" \
    | diff "$TMP/state-A.txt" - || fail "the review states of $m are not the replay of its log"
done

st_pair_stop
st_pair_none_left || fail "a syncthing process of the test is left after the stop"
echo "ok: both stores converged through Syncthing; both instances stopped"
