# Sourced by the run scripts. start_virtual_display starts Xvfb on a free display number, exports
# DISPLAY, sets xvfb_pid and returns once the display takes clients.
start_virtual_display() {
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# Prints the id of Pelicon's window once it is shown, waiting up to $1 tenths of a second; nothing
# when it does not appear.
wait_for_window() {
  local window=""
  for _ in $(seq "$1"); do
    window=$(xdotool search --name "Установка параметров GSM" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}
