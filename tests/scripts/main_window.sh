# Sourced by the X tests. main_window PID TRIES: prints the id of the
# program's visible main window once it shows, polling every 0.2 s at most
# TRIES times; prints nothing when it does not show or the program ends first.
main_window() {
  local pid=$1 tries=$2 wid=""
  for _ in $(seq 1 "$tries"); do
    wid=$(xdotool search --onlyvisible --name '^Lexorin 4\.0$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  echo "$wid"
}
