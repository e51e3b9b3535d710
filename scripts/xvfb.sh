# Sourced by scripts that need a private X server. start_xvfb SCREEN starts Xvfb on a
# free display (it picks one itself and names it once it is ready), exports DISPLAY and
# leaves the server's process id in xvfb_pid; stopping it is the caller's job.
#   start_xvfb 1024x768x24
start_xvfb() {
  local file number
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  number=$(cat "$file")
  rm -f "$file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
}
