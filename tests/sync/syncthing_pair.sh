# Two Syncthing instances on this machine that keep one folder in step between
# two directories, for the tests. Sourced (bash), not run:
#
#   . tests/sync/syncthing_pair.sh
#   st_pair_require || exit 77          # syncthing, curl or python3 missing
#   st_pair_start WORKDIR DIR_A DIR_B    # homes in WORKDIR; both instances up
#   st_pair_wait_connected 60            # each sees the other
#   st_pair_wait_same 60                 # DIR_A and DIR_B hold the same files
#   st_pair_stop                         # also run by the EXIT trap
#   st_pair_none_left                    # no process of the pair is running
#
# Each instance has its own home (key, certificate, config and index) made by
# `syncthing generate`, listens on 127.0.0.1 only, on free ports picked at the
# start, and knows the other by its device id; the second dials the first at
# its static address. Global and
# local discovery, relays, NAT traversal, STUN, usage and crash reporting and
# upgrades are off; the GUI and the REST API listen on 127.0.0.1 with an API
# key. The shared folder is rescanned every 2 seconds and watched.
# st_pair_start installs an EXIT trap that stops both instances by their
# process ids; commands added with st_pair_at_exit run after that.

ST_PAIR_FOLDER=lexorin-sync
ST_PAIR_PIDS=()
ST_PAIR_STARTED=()
ST_PAIR_WATCHER=""
ST_PAIR_HOMES=()
ST_PAIR_DIRS=()
ST_PAIR_IDS=()
ST_PAIR_GUIS=()
ST_PAIR_KEY=""
ST_PAIR_AT_EXIT=()

st_pair_require() {
  local tool
  for tool in syncthing curl python3; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; return 1; }
  done
}

st_pair_at_exit() { ST_PAIR_AT_EXIT+=("$1"); }

st_pair__exit() {
  st_pair_stop
  local c
  for c in "${ST_PAIR_AT_EXIT[@]}"; do eval "$c"; done
}

# Ports nobody listens on now: bound together to port 0 and let go.
st_pair__free_ports() {
  python3 - "$1" <<'EOF'
import socket, sys
socks = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    socks.append(s)
print(" ".join(str(s.getsockname()[1]) for s in socks))
EOF
}

# st_pair__rest N METHOD PATH: a REST call to instance N (0 or 1); the body on stdout.
st_pair__rest() {
  curl -sf --max-time 5 -X "$2" -H "X-API-Key: $ST_PAIR_KEY" "http://${ST_PAIR_GUIS[$1]}$3"
}

# st_pair__json EXPR: evaluates EXPR on the JSON document read from stdin (as `j`).
st_pair__json() {
  python3 -c 'import json, sys; j = json.load(sys.stdin); print(eval(sys.argv[1]))' "$1"
}

st_pair__log() {
  local n
  for n in 0 1; do
    echo "--- syncthing ${n}: last lines of its log"
    tail -n 30 "${ST_PAIR_HOMES[$n]}/log.txt" 2>/dev/null
  done
}

st_pair__config() {  # st_pair__config N PORT_0 PORT_1 GUI_PORT
  local n=$1 me other
  local port=(${2} ${3})
  me=${ST_PAIR_IDS[$n]}
  other=${ST_PAIR_IDS[$((1 - n))]}
  # Only instance 1 dials (instance 0 knows no address of it, and nothing is
  # discovered): two instances dialling each other at once can stall both
  # connections' greeting for 20 s.
  local address=("tcp://127.0.0.1:${port[0]}" "tcp://127.0.0.1:${port[1]}")
  [ $n = 0 ] && address[1]=dynamic
  cat <<EOF
<configuration version="36">
    <folder id="$ST_PAIR_FOLDER" label="$ST_PAIR_FOLDER" path="${ST_PAIR_DIRS[$n]}" type="sendreceive" rescanIntervalS="2" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="$me" introducedBy=""></device>
        <device id="$other" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <versioning></versioning>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="${ST_PAIR_IDS[0]}" name="st-a" compression="metadata" introducer="false">
        <address>${address[0]}</address>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>
    <device id="${ST_PAIR_IDS[1]}" name="st-b" compression="metadata" introducer="false">
        <address>${address[1]}</address>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:$4</address>
        <apikey>$ST_PAIR_KEY</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${port[$n]}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <stunServer></stunServer>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <restartOnWakeup>false</restartOnWakeup>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <setLowPriority>false</setLowPriority>
    </options>
</configuration>
EOF
}

# st_pair_start WORKDIR DIR_A DIR_B: makes the two homes in WORKDIR, shares
# DIR_A and DIR_B (made when missing) and starts both instances; returns when
# both REST APIs answer (1 when one does not within 60 s).
st_pair_start() {
  local work n ports
  work=$(realpath -m "$1")
  ST_PAIR_DIRS=("$(realpath -m "$2")" "$(realpath -m "$3")")
  trap st_pair__exit EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  ST_PAIR_KEY=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
  for n in 0 1; do
    ST_PAIR_HOMES[$n]="$work/st-home-$n"
    mkdir -p "${ST_PAIR_HOMES[$n]}" "${ST_PAIR_DIRS[$n]}/.stfolder"
    syncthing generate --home="${ST_PAIR_HOMES[$n]}" --no-default-folder --skip-port-probing \
      >"${ST_PAIR_HOMES[$n]}/generate.txt" 2>&1 \
      || { cat "${ST_PAIR_HOMES[$n]}/generate.txt"; return 1; }
    ST_PAIR_IDS[$n]=$(syncthing serve --home="${ST_PAIR_HOMES[$n]}" --device-id)
    [ -n "${ST_PAIR_IDS[$n]}" ] || { echo "no device id for syncthing $n"; return 1; }
  done
  read -r -a ports <<<"$(st_pair__free_ports 4)"
  for n in 0 1; do
    ST_PAIR_GUIS[$n]="127.0.0.1:${ports[$((2 + n))]}"
    st_pair__config $n "${ports[0]}" "${ports[1]}" "${ports[$((2 + n))]}" \
      >"${ST_PAIR_HOMES[$n]}/config.xml"
  done
  # Should the test itself be killed (no EXIT trap runs then), a watcher ends
  # the instances listed in the pid file when the test's process is gone.
  local test_pid=$$ pidfile="$work/st-pids"
  : >"$pidfile"
  (
    trap '' TERM INT
    while kill -0 $test_pid 2>/dev/null; do sleep 1; done
    read -r -a pids <"$pidfile"
    [ ${#pids[@]} = 0 ] && exit 0
    kill -TERM "${pids[@]}" 2>/dev/null
    for _ in $(seq 1 20); do
      kill -0 "${pids[@]}" 2>/dev/null || exit 0
      sleep 0.5
    done
    kill -KILL "${pids[@]}" 2>/dev/null
  ) >/dev/null 2>&1 </dev/null &
  ST_PAIR_WATCHER=$!
  # One after the other: the second, which dials, starts when the first
  # listens (its REST API answers after its listener has started), so that
  # its first dial connects.
  local i
  for n in 0 1; do
    # STMONITORED: no monitor process forking the instance, so the process id
    # is the instance's own; --no-restart: nothing starts it again.
    STMONITORED=yes STNOUPGRADE=1 STNODEFAULTFOLDER=1 HOME="${ST_PAIR_HOMES[$n]}" \
      syncthing serve --home="${ST_PAIR_HOMES[$n]}" --no-browser --no-restart --no-upgrade \
      --no-default-folder --logflags=3 >"${ST_PAIR_HOMES[$n]}/log.txt" 2>&1 &
    ST_PAIR_PIDS[$n]=$!
    ST_PAIR_STARTED=("${ST_PAIR_PIDS[@]}")
    echo "${ST_PAIR_PIDS[*]}" >"$pidfile"
    for i in $(seq 1 120); do
      st_pair__rest $n GET /rest/system/ping >/dev/null 2>&1 && break
      kill -0 "${ST_PAIR_PIDS[$n]}" 2>/dev/null || { echo "syncthing $n ended"; st_pair__log; return 1; }
      sleep 0.5
    done
    st_pair__rest $n GET /rest/system/ping >/dev/null 2>&1 \
      || { echo "syncthing $n: the REST API did not answer"; st_pair__log; return 1; }
  done
}

# st_pair_wait_connected SECONDS: until each instance is connected to the other.
st_pair_wait_connected() {
  local deadline=$((SECONDS + $1)) n ok
  while [ $SECONDS -lt $deadline ]; do
    ok=0
    for n in 0 1; do
      [ "$(st_pair__rest $n GET /rest/system/connections 2>/dev/null \
           | st_pair__json "j['connections']['${ST_PAIR_IDS[$((1 - n))]}']['connected']" 2>/dev/null)" = True ] \
        && ok=$((ok + 1))
    done
    [ $ok = 2 ] && return 0
    sleep 0.5
  done
  echo "the two syncthing instances did not connect within $1 s"
  st_pair__log
  return 1
}

# The files of a shared directory with their contents' digests, without
# Syncthing's own marker and temporary files.
st_pair__listing() {
  (cd "$1" && find . -type f ! -path './.stfolder/*' ! -path './.stversions/*' ! -name '.syncthing.*.tmp' \
     -print0 | sort -z | xargs -0r sha256sum)
}

# st_pair_idle N: instance N has scanned and needs nothing, and its peer has all
# of its folder (the REST API's folder status and completion).
st_pair_idle() {
  local n=$1 status completion
  status=$(st_pair__rest $n GET "/rest/db/status?folder=$ST_PAIR_FOLDER" 2>/dev/null) || return 1
  completion=$(st_pair__rest $n GET \
    "/rest/db/completion?folder=$ST_PAIR_FOLDER&device=${ST_PAIR_IDS[$((1 - n))]}" 2>/dev/null) || return 1
  [ "$(st_pair__json "j['state'] == 'idle' and j['needTotalItems'] == 0" <<<"$status")" = True ] &&
    [ "$(st_pair__json "j['completion'] == 100 and j['needItems'] == 0" <<<"$completion")" = True ]
}

# st_pair_scan: asks both instances to rescan the folder now.
st_pair_scan() {
  local n
  for n in 0 1; do st_pair__rest $n POST "/rest/db/scan?folder=$ST_PAIR_FOLDER" >/dev/null 2>&1; done
  return 0
}

# st_pair_wait_same SECONDS: until both directories hold the same files with
# the same contents and both instances are idle with nothing to send or get.
st_pair_wait_same() {
  local deadline=$((SECONDS + $1))
  st_pair_scan
  while [ $SECONDS -lt $deadline ]; do
    if [ "$(st_pair__listing "${ST_PAIR_DIRS[0]}")" = "$(st_pair__listing "${ST_PAIR_DIRS[1]}")" ] &&
       st_pair_idle 0 && st_pair_idle 1; then
      return 0
    fi
    sleep 0.5
  done
  echo "the shared directories differ after $1 s:"
  diff <(st_pair__listing "${ST_PAIR_DIRS[0]}") <(st_pair__listing "${ST_PAIR_DIRS[1]}")
  st_pair__log
  return 1
}

# st_pair_stop: ends the watcher and both instances by their process ids
# (TERM, then KILL after 10 s) and reaps them.
st_pair_stop() {
  local pid i
  if [ -n "$ST_PAIR_WATCHER" ]; then
    kill -KILL "$ST_PAIR_WATCHER" 2>/dev/null
    wait "$ST_PAIR_WATCHER" 2>/dev/null
    ST_PAIR_WATCHER=""
  fi
  for pid in "${ST_PAIR_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${ST_PAIR_PIDS[@]}"; do
    for i in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  ST_PAIR_PIDS=()
}

# st_pair_local_only: every socket of both instances is a TCP one on
# 127.0.0.1 (none for UDP: no discovery, no QUIC); prints the others and
# returns 1.
st_pair_local_only() {
  python3 - "${ST_PAIR_PIDS[@]}" <<'PY'
import os, sys
inodes = set()
for pid in sys.argv[1:]:
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            link = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if link.startswith("socket:["):
            inodes.add(link[8:-1])
bad = []
for table in ("tcp", "tcp6", "udp", "udp6"):
    with open(f"/proc/net/{table}") as f:
        next(f)
        for line in f:
            col = line.split()
            if col[9] in inodes and (table != "tcp" or not col[1].startswith("0100007F:")):
                bad.append(f"{table} {col[1]} -> {col[2]}")
for b in bad:
    print("a socket away from 127.0.0.1:", b)
sys.exit(1 if bad else 0)
PY
}

# st_pair_none_left: neither instance started runs (by its process id), nor
# any process on either home (by the command lines in /proc); prints those
# that do and returns 1.
st_pair_none_left() {
  local left="" p cmd n
  for p in "${ST_PAIR_STARTED[@]}"; do
    kill -0 "$p" 2>/dev/null && left+="$p: still running"$'\n'
  done
  for p in /proc/[0-9]*; do
    cmd=$( { tr "\0" " " <"$p/cmdline"; } 2>/dev/null) || continue
    for n in 0 1; do
      case "$cmd" in *"--home=${ST_PAIR_HOMES[$n]}"*) left+="${p#/proc/}: $cmd"$'\n' ;; esac
    done
  done
  [ -z "$left" ] && return 0
  echo "syncthing processes left running:"
  printf '%s' "$left"
  return 1
}
