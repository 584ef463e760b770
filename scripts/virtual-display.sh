# Sourced by the run scripts. start_virtual_display starts Xvfb on a display number it picks itself
# (one no other program holds), exports DISPLAY, sets xvfb_pid and returns once the display takes
# clients.
start_virtual_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number once the display is ready.
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$number_file")
  rm -f "$number_file"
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
