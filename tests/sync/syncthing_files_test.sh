#!/usr/bin/env bash
# The Syncthing pair of syncthing_pair.sh with plain files: a file written on
# one side appears whole on the other, both ways, and a file appended to (as a
# journal is) arrives with its new lines, each within a bounded time; the
# instances listen on 127.0.0.1 only and none is left running afterwards.
# Exits 77 (skipped) when syncthing is not installed.
set -u
. "$(dirname "$0")/syncthing_pair.sh"
st_pair_require || exit 77
TMP=$(mktemp -d)
st_pair_at_exit 'rm -rf "$TMP"'
fail() { echo "FAILED: $*"; exit 1; }
A="$TMP/share-a"
B="$TMP/share-b"

st_pair_start "$TMP" "$A" "$B" || fail "starting the two instances"
st_pair_wait_connected 60 || fail "connecting"
st_pair_local_only || fail "an instance listens or connects away from 127.0.0.1"

# wait_for FILE CONTENT SECONDS: until FILE holds exactly CONTENT.
wait_for() {
  local deadline=$((SECONDS + $3))
  while [ $SECONDS -lt $deadline ]; do
    [ -f "$1" ] && [ "$(cat "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  echo "after $3 s, $1 holds:"; cat "$1" 2>/dev/null || echo "(no such file)"
  return 1
}

printf 'from a\n' >"$A/a.txt"
wait_for "$B/a.txt" "from a" 60 || fail "a file written on one side did not reach the other"
printf 'from b\n' >"$B/b.txt"
wait_for "$A/b.txt" "from b" 60 || fail "a file written on the other side did not come back"
for line in one two three; do
  printf '%s\n' "$line" >>"$A/a.txt"
  wait_for "$B/a.txt" "$(cat "$A/a.txt")" 60 || fail "an appended line did not reach the other side"
done
st_pair_wait_same 60 || fail "the two sides did not settle on the same files"
[ "$(cat "$B/b.txt")" = "from b" ] || fail "b.txt changed on its own side"

st_pair_stop
st_pair_none_left || fail "a syncthing process of the test is left after the stop"
echo "ok: files carried both ways; both instances stopped"
