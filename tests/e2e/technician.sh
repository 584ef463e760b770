#!/usr/bin/env bash
# Conditions and predicates here are functions called through arguments and variables.
# shellcheck disable=SC2317
#
# A technician's session with Pelicon, driven only from outside, as a person at the keyboard would:
# the built program runs under a virtual display of its own with a window manager, simulated trackers
# are plugged in and pulled out as processes, and the window is used with the mouse and keyboard
# (xdotool) at its fixed coordinates.
#
#   1. A settings file beside a copy of the program names a database file that does not exist yet.
#      Pelicon starts; a tracker that never answers is plugged in: while it is read the window
#      shows "Отмена" and the progress in the status line, and a click on "Отмена" stops the read
#      (the tracker is asked nothing more, the status line turns red). It is pulled out; a set-up
#      tracker (firmware 3.6) is plugged in and is read.
#   2. A PIN and a server password are typed, "Установить" is pressed and the save dialog that the
#      first save of a new database opens is answered: the tracker receives the commands of a
#      version 3.6 write, byte for byte, and the database and server-password files hold its record.
#   3. The tracker is pulled out and a tracker that was never set up is plugged in: it is read, and
#      the window reports it as not configured.
#   4. The window is closed with Alt+F4: Pelicon ends with 0 and its settings file keeps the values
#      read from the first tracker and the input settings it started with.
#
# Usage: technician.sh PELICON SIMULATOR ARTIFACT_FOLDER
# Screenshots of every stage, the logs of every process and the files on disk are left in
# ARTIFACT_FOLDER. Every wait is for a condition (a window, a line in a log, a file, a change on the
# screen), bounded by a deadline.
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "Usage: $0 PELICON SIMULATOR ARTIFACT_FOLDER" >&2
  exit 2
fi
pelicon_bin=$1
sim_bin=$2
artifacts=$3

# --- What the test expects ------------------------------------------------------------------------

# The window: its title, client size, and the places clicked (client coordinates).
readonly window_title="Установка параметров GSM 1.6"
readonly window_size="292x565"
readonly tab_gsm=(80 43)         # "Настройки  GSM/GPRS", first row, left
readonly tab_server=(70 61)      # "Настройки сервера", second row, left
readonly tab_device=(214 61)     # "Настройки устройства", second row, right
readonly pin_field=(241 125)     # PIN, on the GSM/GPRS page
readonly password_field=(143 203) # Edit6, the server password, on the server page
readonly write_button=(192 392)  # Button5 "Установить" at 104,380 177x25
readonly cancel_button=(52 392)  # ButtonCancel "Отмена" at 8,380 273x25, while an operation runs
readonly status_area="281x49+8+504"  # CommandInfo
readonly serial_area="65x25+210+5"   # SerNum
readonly tabs_area="287x57+2+32"     # the three rows of tab buttons
readonly tab_fleet=(256 80)         # "Серия", third row, right
readonly load_profile_button=(77 169)  # "Загрузить профиль…" on the "Серия" page
readonly line_mode_box=(71 260)     # "Поточный режим" on the "Серия" page

# The trackers: one that never answers, one set up, one never set up.
readonly serial0=00730
readonly serial1=00731
readonly serial2=00732
readonly serial3=00733
readonly version=RIZE-3.6g

# What a set-up simulated tracker holds (sim/tracker_settings.h, namespace filled).
readonly t_ip=192.0.2.10
readonly t_port=2225
readonly t_apn=internet.mts.ru
readonly t_apn_user=mts
readonly t_apn_password=kqz
readonly t_record_period=30
readonly t_send_period=120
readonly t_analog_period=60
readonly t_counter_period=600
readonly t_phone=+79990001122
readonly t_battery_phone=+79990001133
readonly t_answer_phone1=+79990001144
readonly t_answer_phone2=+79990001155

# What the technician types.
readonly typed_pin=5678
readonly typed_password=Qv7r2
readonly sent_password="Qv7r2   "  # filled with blanks to 8 characters

# The settings file the program starts with: other server and period values than the tracker's (so
# that the file at the end shows which were read), and input-report settings, which are never read
# from a tracker but are written to it.
readonly ini_ussd='*100#'
readonly ini_telnum1=+79990002211
readonly ini_telnum2=+79990002222
# Input 1: report by GPRS, trigger "Питание (+)": 0xFF without bit 2 (GPRS) and bit 0 (item 1).
# Input 2: report by SMS, trigger "Масса (-)": 0xFF without bit 1 (SMS).
readonly flags1='\xFA'
readonly flags2='\xFD'

# The read of a version 3.6 tracker, in order.
readonly read_commands=(
  'FL_READ_VERSION$' 'GSM_GET_IP_PORT$' 'GSM_GET_APN$' 'FL_GET_RATE$' 'GSM_GET_PERIODSEND$'
  'FL_GET_ADD_R$' 'FL_GET_NCOUNT$' 'FL_GET_NTEMP$' 'FL_GET_COUNT_R$' 'GSM_GET_PIN$'
  'GSM_GET_PASSWORD$' 'GSM_GET_AKKNUM$' 'GSM_GET_TELUP1$' 'GSM_GET_TELUP2$' 'GSM_GET_TELNUM$'
  'FL_GET_NDIST$'
)
# The write of a version 3.6 tracker, as the simulator logs it (bytes outside printable ASCII as
# \xHH). Input 1 of the tracker is a cumulative counter and input 2 a periodic one; it records by
# time.
readonly write_commands=(
  "GSM_SET_IP_PORT,\"$t_ip\",\"$t_port\"\$"
  "GSM_SET_APN,\"$t_apn\",\"$t_apn_user\",\"$t_apn_password\"\$"
  "GSM_SET_SMS,1,$flags1$ini_telnum1\$"
  "GSM_SET_SMS,2,$flags2$ini_telnum2\$"
  "GSM_SET_SERNUM,$serial1\$"
  "GSM_SET_PIN,$typed_pin\$"
  "GSM_SET_TELNUM,$t_phone\$"
  "GSM_SET_AKKNUM,$t_battery_phone\$"
  "GSM_SET_TELUP1,$t_answer_phone1\$"
  "GSM_SET_TELUP2,$t_answer_phone2\$"
  "FL_CHANGE_NTEMP,1,0\$"
  "GSM_SET_MAXPACKET,0\$"
  "FL_SET_RATE,$t_record_period,0\$"
  "GSM_SET_PERIODSEND,$t_send_period\$"
  "FL_SET_ADD_R,$t_analog_period\$"
  "FL_CHANGE_NCOUNT,0,1\$"
  "FL_SET_COUNT_R,$t_counter_period\$"
  "GSM_SET_PASSWORD,$sent_password\$"
  "FL_CHANGE_NDIST,1\$"
)

# Deadlines, in seconds. A normal run takes a few seconds in all; the whole test gives up after
# total_deadline so that it ends, and cleans up, before the test runner would kill it.
readonly start_deadline=30
readonly step_deadline=30
readonly total_deadline=110

# --- Tools ----------------------------------------------------------------------------------------

for tool in Xvfb openbox xdotool xprop xdpyinfo import identify convert timeout cmp diff od; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAILED (setup): the tool '$tool' is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done
for file in "$pelicon_bin" "$sim_bin"; do
  if [ ! -x "$file" ]; then
    echo "FAILED (setup): $file is not a built program" >&2
    exit 1
  fi
done

# --- The workplace and its processes --------------------------------------------------------------

work=$(mktemp -d /tmp/pelicon-e2e.XXXXXX) || exit 1
mkdir -p "$artifacts" || exit 1
# What an earlier run left there.
find "$artifacts" -mindepth 1 -maxdepth 1 \( -name '*.png' -o -name '*.log' -o -name '*.out' \
  -o -name '*.ini' -o -name '*.qvt' -o -name expected \) -exec rm -rf {} +
app_dir=$work/app
db_dir=$work/db
database=$db_dir/trackers.qvt
server_passwords=$db_dir/trackers-srv.qvt
journal=$db_dir/trackers-journal.csv
profile=$work/fleet.qvp
ini=$app_dir/pelicon.ini
mkdir -p "$app_dir" "$db_dir" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

current_step="setup"
xvfb_pid=""
wm_pid=""
app_pid=""
sim0_pid=""
sim1_pid=""
sim2_pid=""
sim3_pid=""
app_exit=""

elapsed() { echo "$SECONDS"; }
note() { printf '[%3ss] %s\n' "$(elapsed)" "$*"; }

alive() {
  local pid=$1 state
  [ -n "$pid" ] || return 1
  state=$(sed -n 's/^[0-9]* (.*) \([A-Z]\).*/\1/p' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Ends one process started here: politely first, then for good.
stop_process() {
  local pid=$1 signal=${2:-TERM} i
  [ -n "$pid" ] || return 0
  if alive "$pid"; then
    kill "-$signal" "$pid" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
      alive "$pid" || break
      sleep 0.1
    done
    if alive "$pid"; then kill -KILL "$pid" 2>/dev/null; fi
  fi
  wait "$pid" 2>/dev/null
  return 0
}

show_file() {
  local title=$1 file=$2
  echo "----- $title ($file) -----"
  if [ -f "$file" ]; then tail -n 60 "$file"; else echo "(none)"; fi
}

keep_artifacts() {
  local file
  for file in pelicon.log pelicon2.log sim0.log sim0.out sim1.log sim1.out sim2.log sim2.out \
    sim3.log sim3.out openbox.log xvfb.log fleet.qvp; do
    [ -f "$work/$file" ] && cp "$work/$file" "$artifacts/"
  done
  [ -f "$ini" ] && cp "$ini" "$artifacts/pelicon.ini"
  [ -f "$database" ] && cp "$database" "$artifacts/"
  [ -f "$server_passwords" ] && cp "$server_passwords" "$artifacts/"
  [ -f "$journal" ] && cp "$journal" "$artifacts/"
  [ -d "$work/expected" ] && cp -r "$work/expected" "$artifacts/"
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  stop_process "$app_pid"
  stop_process "$sim0_pid"
  stop_process "$sim1_pid"
  stop_process "$sim2_pid"
  stop_process "$sim3_pid"
  stop_process "$wm_pid"
  stop_process "$xvfb_pid"
  keep_artifacts
  rm -rf "$work"
  if [ "$status" -eq 0 ]; then
    note "passed; screenshots and logs in $artifacts"
  else
    echo "Screenshots, logs and files of this run: $artifacts" >&2
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  {
    echo
    echo "FAILED at step: $current_step"
    echo "$*"
    show_file "Pelicon's output" "$work/pelicon.log"
    show_file "first simulator's command log" "$work/sim1.log"
    show_file "first simulator's output" "$work/sim1.out"
    show_file "second simulator's command log" "$work/sim2.log"
    show_file "second simulator's output" "$work/sim2.out"
    show_file "Pelicon's output in line mode" "$work/pelicon2.log"
    show_file "third simulator's command log" "$work/sim3.log"
    show_file "journal" "$journal"
    show_file "window manager's output" "$work/openbox.log"
    show_file "settings file" "$ini"
    if [ -n "${DISPLAY:-}" ]; then
      timeout 10 import -silent -window root "$artifacts/failure-screen.png" 2>/dev/null &&
        echo "The screen at the failure: $artifacts/failure-screen.png"
    fi
  } >&2
  exit 1
}

# Polls a condition every 0.1 s until it holds or `seconds` have passed.
wait_until() {
  local seconds=$1 description=$2
  shift 2
  local end=$((SECONDS + seconds))
  while :; do
    if "$@"; then return 0; fi
    if ((SECONDS >= end)); then
      fail "Waited ${seconds}s for: $description"
    fi
    if ((SECONDS >= total_deadline)); then
      fail "The test ran out of its ${total_deadline}s while waiting for: $description"
    fi
    sleep 0.1
  done
}

step() {
  current_step=$1
  note "$current_step"
}

# xdotool with a bound, so that no call can hang the test.
xdo() { timeout 10 xdotool "$@"; }

# --- Conditions -----------------------------------------------------------------------------------

log_has_line() { [ -f "$1" ] && grep -qxF -- "$2" "$1"; }
log_line_count() { if [ -f "$1" ]; then grep -cxF -- "$2" "$1"; else echo 0; fi; }
log_has_lines() { [ "$(log_line_count "$1" "$2")" -ge "$3" ]; }
file_has_number_line() { [ -s "$1" ] && grep -qx '[0-9][0-9]*' "$1"; }
display_answers() { xdpyinfo >/dev/null 2>&1; }
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
not_alive() { ! alive "$1"; }

# The program's visible windows other than the main one.
other_windows() {
  local id
  for id in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [ "$id" = "$main_window" ] || echo "$id"
  done
}

main_window=""
find_main_window() {
  local id name
  alive "$app_pid" || fail "Pelicon ended before its window appeared"
  for id in $(xdo search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    name=$(xdo getwindowname "$id" 2>/dev/null) || continue
    # The caption alone: nothing appended by the window system.
    if [[ "$name" == "$window_title" ]]; then
      main_window=$id
      return 0
    fi
  done
  return 1
}

dialog_window=""
find_dialog() {
  local id
  alive "$app_pid" || fail "Pelicon ended while the save dialog was awaited"
  for id in $(other_windows); do
    # A dialog has a title; a popup would not.
    if [ -n "$(xdo getwindowname "$id" 2>/dev/null)" ]; then
      dialog_window=$id
      return 0
    fi
  done
  return 1
}
no_dialog() { [ -z "$(other_windows)" ]; }

window_has_focus() {
  local focused
  focused=$(xdo getwindowfocus 2>/dev/null) || return 1
  [ "$focused" = "$1" ]
}

activate() {
  xdo windowactivate --sync "$1" >/dev/null 2>&1
  wait_until "$step_deadline" "window $1 to have the keyboard focus" window_has_focus "$1"
}

click() {
  xdo mousemove --window "$main_window" "$1" "$2" click 1 ||
    fail "xdotool could not click at $1,$2 in the window"
}

# Empties the focused text field: to its end, then erase more characters than it can hold.
erase_field() {
  local keys=(End) i
  for ((i = 0; i < $1; i++)); do keys+=(BackSpace); done
  xdo key --clearmodifiers "${keys[@]}" || fail "xdotool could not press keys"
}

type_text() { xdo type --clearmodifiers --delay 20 -- "$1" || fail "xdotool could not type '$1'"; }

# Closes the main window with Alt+F4; Pelicon must end, with 0.
close_window() {
  activate "$main_window"
  xdo key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
  wait_until "$step_deadline" "Pelicon to end after its window was closed" not_alive "$app_pid"
  wait "$app_pid"
  app_exit=$?
  app_pid=""
  [ "$app_exit" -eq 0 ] || fail "Pelicon ended with $app_exit, expected 0"
}

# --- Screenshots ----------------------------------------------------------------------------------

# A screenshot of the main window in shot_file, and fingerprints of the parts that tell the state:
# the status line, the serial number and the tab buttons (which show the page). The rest of the
# window is left out of the comparisons, as a text cursor blinks in it.
shot_file=$work/shot.png
shot_status=""
shot_serial=""
shot_tabs=""
fingerprint() {
  convert "$shot_file" -crop "$1" +repage rgb:- 2>/dev/null | md5sum | cut -c1-32
}
take_shot() {
  timeout 10 import -silent -window "$main_window" "$shot_file" 2>/dev/null || return 1
  shot_status=$(fingerprint "$status_area") && shot_serial=$(fingerprint "$serial_area") &&
    shot_tabs=$(fingerprint "$tabs_area")
}

# Whether the status area of the last screenshot holds red text (more than a few pure red pixels).
status_is_red() {
  local red
  red=$(convert "$shot_file" -crop "$status_area" +repage -format %c histogram:info:- 2>/dev/null |
    sed -n 's/^ *\([0-9]*\): *(\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk '$2 >= 160 && $3 <= 90 && $4 <= 90 { n += $1 } END { print n + 0 }')
  [ "$red" -gt 20 ]
}

# Waits until the window shows a state for which `predicate` holds and which stays the same over
# three screenshots in a row, then keeps it as the artefact NAME.png.
#
# Where an outcome is awaited, a tab button is clicked once the simulator has had the operation's
# last command, and the state awaited includes the outcome's status line.
settled_count=0
settled_previous=""
settled_predicate=""
settled_needed=3  # screenshots in a row; 1 for a state that changes all the time
window_settled() {
  take_shot || return 1
  if ! "$settled_predicate"; then
    settled_count=0
    return 1
  fi
  local state="$shot_status $shot_serial $shot_tabs"
  if [ "$state" = "$settled_previous" ]; then
    settled_count=$((settled_count + 1))
  else
    settled_count=1
    settled_previous=$state
  fi
  [ "$settled_count" -ge "$settled_needed" ]
}
wait_for_window_state() {
  local name=$1 description=$2
  settled_predicate=$3
  settled_count=0
  settled_previous=""
  wait_until "$step_deadline" "the window to show $description" window_settled
  cp "$shot_file" "$artifacts/$name.png"
  note "  screenshot $name.png"
}

# --- Checks of files ------------------------------------------------------------------------------

# Compares a file on disk with the expected bytes, showing both when they differ.
expect_same_bytes() {
  local what=$1 expected=$2 actual=$3
  [ -f "$actual" ] || fail "$what: $actual was not written"
  if ! cmp -s "$expected" "$actual"; then
    fail "$what: $actual does not hold the expected bytes.
Expected:
$(od -c "$expected")
Found:
$(od -c "$actual")"
  fi
}

# The value of a key in the settings file, with its line end removed but its blanks kept.
ini_value() {
  local section=$1 key=$2
  tr -d '\r' <"$ini" | awk -v section="[$section]" -v key="$key" '
    /^\[/ { in_section = ($0 == section); next }
    in_section && index($0, key "=") == 1 { print substr($0, length(key) + 2); found = 1; exit }
    END { exit !found }'
}

ini_mismatches=""
expect_ini() {
  local section=$1 key=$2 expected=$3 actual
  if ! actual=$(ini_value "$section" "$key"); then
    ini_mismatches+="  [$section] $key is missing; expected \"$expected\""$'\n'
  elif [ "$actual" != "$expected" ]; then
    ini_mismatches+="  [$section] $key is \"$actual\"; expected \"$expected\""$'\n'
  fi
}

# --- The session ----------------------------------------------------------------------------------

step "start a virtual display and a window manager"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION SESSION_MANAGER
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
# A session without a message bus. Naming a bus that is not there (rather than none) keeps libdbus
# from looking for one to start through the display, a path in which it leaks a buffer that
# LeakSanitizer reports when the program ends.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
export HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb

# Xvfb picks a display number that no other server uses and writes it once it accepts clients.
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until "$start_deadline" "Xvfb to name its display" file_has_number_line "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
wait_until "$start_deadline" "the display $DISPLAY to answer" display_answers
note "  display $DISPLAY"

cat >"$work/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
EOF
# The window manager, started again should it give up at once: on a loaded machine it has been seen
# to fail to connect to a display that had just answered.
wm_started_or_gone() { window_manager_running || not_alive "$wm_pid"; }
for attempt in 1 2 3; do
  openbox --sm-disable --config-file "$work/openbox.xml" >>"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until "$start_deadline" "the window manager to start" wm_started_or_gone
  window_manager_running && break
  note "  the window manager ended at once (attempt $attempt); starting it again"
  sleep 0.5
done
wait_until "$start_deadline" "the window manager to start" window_manager_running

step "1. start Pelicon with a settings file naming a database that does not exist yet"
cp "$pelicon_bin" "$app_dir/pelicon"
{
  printf '[SERVER]\r\nServPassDef=oldpass\r\nIP=198.51.100.7\r\nPort=4321\r\n'
  printf '[DEVICE]\r\nPeriodSendDef=300\r\nPeriodDef=15\r\nAnalogTime=1800\r\nCounterTime=900\r\n'
  printf 'GPRS1=1\r\nSMS1=0\r\nInputBox1=1\r\nTelNum1=%s\r\n' "$ini_telnum1"
  printf 'GPRS2=0\r\nSMS2=1\r\nInputBox2=0\r\nTelNum2=%s\r\n' "$ini_telnum2"
  printf '[NET]\r\nUSSD=%s\r\nOperator=4\r\n' "$ini_ussd"
  printf '[FILE]\r\nLastRoziDB=%s\r\n' "$database"
} >"$ini"
cp "$ini" "$artifacts/pelicon-at-start.ini"
(cd "$app_dir" && exec ./pelicon) >"$work/pelicon.log" 2>&1 &
app_pid=$!
wait_until "$start_deadline" "Pelicon's window \"$window_title\" to appear" find_main_window
note "  window $main_window"
geometry=$(xdo getwindowgeometry "$main_window" | sed -n 's/^ *Geometry: *//p')
[ "$geometry" = "$window_size" ] || fail "The window is $geometry, expected $window_size"
started() { true; }
wait_for_window_state 1-started "its state at start-up (\"Создан новый файл\")" started
status_start=$shot_status
serial_start=$shot_serial

step "1. plug in a tracker $serial0 that never answers: its read runs and shows its progress"
"$sim_bin" --serial "$serial0" --version "$version" --filled --fault 'FL_READ_VERSION=silence:always' \
  --log "$work/sim0.log" >"$work/sim0.out" 2>&1 &
sim0_pid=$!
wait_until "$step_deadline" "the tracker $serial0 to be asked for its version twice" \
  log_has_lines "$work/sim0.log" 'FL_READ_VERSION$' 2
silent_reading() { [ "$shot_serial" != "$serial_start" ]; }
# The progress in the status line changes with every attempt: one screenshot is enough.
settled_needed=1
wait_for_window_state 1-silent-reading "the serial number $serial0 while its read runs" silent_reading
settled_needed=3
serial_silent=$shot_serial

step "1. click \"Отмена\": the read stops, the tracker is asked nothing more, the status line is red"
activate "$main_window"
click "${cancel_button[@]}"
cancelled_shown() { [ "$shot_serial" = "$serial_silent" ] && status_is_red; }
wait_for_window_state 1-cancelled "the red message of the cancelled read" cancelled_shown
asked=$(log_line_count "$work/sim0.log" 'FL_READ_VERSION$')
sleep 1.5  # a read that went on would ask again within 0.6 s
[ "$(log_line_count "$work/sim0.log" 'FL_READ_VERSION$')" = "$asked" ] ||
  fail "The tracker $serial0 was asked again after \"Отмена\" ($asked requests before)"
kill -TERM "$sim0_pid"
wait_until "$step_deadline" "the simulator of $serial0 to end" not_alive "$sim0_pid"
wait "$sim0_pid"
sim0_pid=""
silent_gone() { [ "$shot_serial" != "$serial_silent" ]; }
wait_for_window_state 1-silent-gone "that the tracker $serial0 is gone" silent_gone

step "1. plug in a set-up tracker $serial1 (firmware 3.6): it is detected and read"
"$sim_bin" --serial "$serial1" --version "$version" --filled --log "$work/sim1.log" \
  >"$work/sim1.out" 2>&1 &
sim1_pid=$!
wait_until "$step_deadline" "the tracker $serial1 to be read up to GSM_GET_TELNUM and FL_GET_NDIST" \
  log_has_line "$work/sim1.log" 'FL_GET_NDIST$'
# Repeated attempts of a step are allowed in a read; the steps themselves come in this order.
read1=$(sed -n '1,/^FL_GET_NDIST\$$/p' "$work/sim1.log" | uniq)
[ "$read1" = "$(printf '%s\n' "${read_commands[@]}")" ] ||
  fail "The read of tracker $serial1 did not ask for the settings of a version 3.6 tracker in order:
$(diff <(printf '%s\n' "${read_commands[@]}") <(printf '%s\n' "$read1"))"
read_shown() {
  [ "$shot_status" != "$status_start" ] && [ "$shot_serial" != "$serial_start" ] && ! status_is_red
}
wait_for_window_state 1-read "the serial number and a read outcome without error (black)" read_shown
status_read=$shot_status
serial_read=$shot_serial
tabs_gsm_page=$shot_tabs

# The screenshot is a window of the right size with something drawn in it.
size=$(identify -format '%wx%h' "$artifacts/1-read.png")
colours=$(identify -format '%k' "$artifacts/1-read.png")
[ "$size" = "$window_size" ] || fail "The screenshot 1-read.png is $size, expected $window_size"
[ "$colours" -gt 16 ] || fail "The screenshot 1-read.png has only $colours colours: a blank window"

step "2. type a PIN and a server password, press \"Установить\""
activate "$main_window"
click "${tab_gsm[@]}"
click "${pin_field[@]}"
erase_field 8
type_text "$typed_pin"
click "${tab_server[@]}"
click "${password_field[@]}"
erase_field 16
type_text "$typed_password"
server_page() { [ "$shot_tabs" != "$tabs_gsm_page" ]; }
wait_for_window_state 2-typed "the server page with the typed password" server_page
tabs_server_page=$shot_tabs
click "${write_button[@]}"

step "2. answer the save dialog of the new database with its full path"
wait_until "$step_deadline" "the save dialog (the new database has no file name yet)" find_dialog
note "  dialog $dialog_window: $(xdo getwindowname "$dialog_window")"
activate "$dialog_window"
timeout 10 import -silent -window root "$artifacts/2-save-dialog.png" ||
  fail "No screenshot of the save dialog could be taken"
type_text "$database"
xdo key --clearmodifiers Return || fail "xdotool could not press Return"
wait_until "$step_deadline" "the save dialog to close after the path was entered" no_dialog
wait_until "$step_deadline" "the write to reach its last command, FL_CHANGE_NDIST, and its check's read FL_GET_NDIST" \
  log_has_lines "$work/sim1.log" 'FL_GET_NDIST$' 2

step "2. the tracker received the commands of a version 3.6 write, then those of its check's read"
written=$(sed '1,/^FL_GET_NDIST\$$/d' "$work/sim1.log")
write_and_check=("${write_commands[@]}" "${read_commands[@]}")
[ "$written" = "$(printf '%s\n' "${write_and_check[@]}")" ] ||
  fail "The tracker $serial1 did not receive the expected write and check (- expected, + received):
$(diff -u <(printf '%s\n' "${write_and_check[@]}") <(printf '%s\n' "$written") | tail -n +3)"

step "2. the database and its server-password file hold the tracker's record"
mkdir -p "$work/expected"
# The line formats of the two files.
header='Quorvanta database 1.3\r\n1 records\r\n'
record='%s:\tPASSWORD=%s;\tTELNUM=%s;\tPIN=%s;\tPERIODWR=%s;\tPERIODSEND=%s;\tAPNAPN=%s;'
record+='\tAPNUSR=%s;\tAPNPWD=%s;\tIP=%s;\tPORT=%s;\tUSSD=%s\r\n'
# shellcheck disable=SC2059
printf "$header$record" "$serial1" "$sent_password" "$t_phone" "$typed_pin" "$t_record_period" \
  "$t_send_period" "$t_apn" "$t_apn_user" "$t_apn_password" "$t_ip" "$t_port" "$ini_ussd" \
  >"$work/expected/trackers.qvt"
# shellcheck disable=SC2059
printf "$header%s:\tPASSWORD=%s;\r\n" "$serial1" "$sent_password" >"$work/expected/trackers-srv.qvt"
expect_same_bytes "The database" "$work/expected/trackers.qvt" "$database"
expect_same_bytes "The server-password file" "$work/expected/trackers-srv.qvt" "$server_passwords"
click "${tab_device[@]}"
written_shown() {
  [ "$shot_tabs" != "$tabs_gsm_page" ] && [ "$shot_tabs" != "$tabs_server_page" ] &&
    [ "$shot_status" != "$status_read" ] && ! status_is_red
}
wait_for_window_state 2-written "the device page and the outcome of the write without error (black)" \
  written_shown
status_written=$shot_status

step "3. pull the tracker $serial1 out"
kill -TERM "$sim1_pid"
wait_until "$step_deadline" "the simulator of $serial1 to end" not_alive "$sim1_pid"
wait "$sim1_pid"
sim1_exit=$?
sim1_pid=""
[ "$sim1_exit" -eq 0 ] || fail "The simulator of $serial1 ended with $sim1_exit"
unplugged() { [ "$shot_serial" != "$serial_read" ]; }
wait_for_window_state 3-unplugged "that the tracker $serial1 is gone (its serial number no longer shown)" \
  unplugged
serial_unplugged=$shot_serial

step "3. plug in a tracker $serial2 that was never set up: it is read and reported as not configured"
"$sim_bin" --serial "$serial2" --version "$version" --unset --log "$work/sim2.log" \
  >"$work/sim2.out" 2>&1 &
sim2_pid=$!
wait_until "$step_deadline" "the tracker $serial2 to be read up to FL_GET_NDIST" \
  log_has_line "$work/sim2.log" 'FL_GET_NDIST$'
read2=$(uniq "$work/sim2.log")
[ "$read2" = "$(printf '%s\n' "${read_commands[@]}")" ] ||
  fail "The read of tracker $serial2 did not ask for the settings of a version 3.6 tracker in order:
$(diff <(printf '%s\n' "${read_commands[@]}") <(printf '%s\n' "$read2"))"
# Not the read of a set-up tracker, not the write, not a read error (red): the not-configured
# outcome, drawn in black at a smaller size once its tone has sounded. The first page shows the
# fields that the tracker left empty (its phone number and PIN).
click "${tab_gsm[@]}"
not_configured_shown() {
  [ "$shot_tabs" = "$tabs_gsm_page" ] &&
    [ "$shot_serial" != "$serial_unplugged" ] && [ "$shot_serial" != "$serial_read" ] &&
    [ "$shot_status" != "$status_read" ] && [ "$shot_status" != "$status_written" ] &&
    ! status_is_red
}
wait_for_window_state 3-not-configured "the serial number $serial2 and the not-configured outcome" \
  not_configured_shown

step "4. close the window with Alt+F4"
close_window

step "4. the settings file keeps what was read from the first tracker and the input settings"
[ -f "$ini" ] || fail "The settings file $ini is gone"
# Read from the first tracker, and left by the second, which has none of them set.
expect_ini SERVER IP "$t_ip"
expect_ini SERVER Port "$t_port"
expect_ini SERVER ServPassDef "$sent_password"
expect_ini DEVICE PeriodDef "$t_record_period"
expect_ini DEVICE PeriodSendDef "$t_send_period"
expect_ini DEVICE AnalogTime "$t_analog_period"
expect_ini DEVICE CounterTime "$t_counter_period"
expect_ini DEVICE AkkNumber "$t_battery_phone"
expect_ini DEVICE TelUp1 "$t_answer_phone1"
expect_ini DEVICE TelUp2 "$t_answer_phone2"
# Input modes as the second tracker reports them: neither input a counter.
expect_ini DEVICE COUNT1 0
expect_ini DEVICE COUNT2 0
expect_ini DEVICE TEMP1 0
expect_ini DEVICE TEMP2 0
# Never read from a tracker: as the file had them.
expect_ini DEVICE GPRS1 1
expect_ini DEVICE SMS1 0
expect_ini DEVICE InputBox1 1
expect_ini DEVICE TelNum1 "$ini_telnum1"
expect_ini DEVICE GPRS2 0
expect_ini DEVICE SMS2 1
expect_ini DEVICE InputBox2 0
expect_ini DEVICE TelNum2 "$ini_telnum2"
expect_ini NET USSD "$ini_ussd"
expect_ini NET Operator 4
expect_ini FILE LastRoziDB "$database"
[ -z "$ini_mismatches" ] || fail "The settings file does not hold what was expected:
$ini_mismatches"

# A fleet's profile: another server and recording period than the trackers have.
readonly p_ip=203.0.113.5
readonly p_port=2300
readonly p_record_period=45

step "5. start Pelicon again, load a profile on the \"Серия\" page and switch line mode on"
stop_process "$sim2_pid"
sim2_pid=""
printf '[SERVER]\r\nIP=%s\r\nPort=%s\r\n[DEVICE]\r\nPeriodDef=%s\r\n' "$p_ip" "$p_port" \
  "$p_record_period" >"$profile"
(cd "$app_dir" && exec ./pelicon) >"$work/pelicon2.log" 2>&1 &
app_pid=$!
wait_until "$start_deadline" "Pelicon's window \"$window_title\" to appear again" find_main_window
activate "$main_window"
click "${tab_fleet[@]}"
click "${load_profile_button[@]}"
wait_until "$step_deadline" "the profile's open dialog" find_dialog
activate "$dialog_window"
type_text "$profile"
xdo key --clearmodifiers Return || fail "xdotool could not press Return"
wait_until "$step_deadline" "the open dialog to close after the path was entered" no_dialog
activate "$main_window"
click "${line_mode_box[@]}"

step "5. plug in a tracker $serial3: it is read, given the profile, written, checked, recorded and journalled"
"$sim_bin" --serial "$serial3" --version "$version" --filled --log "$work/sim3.log" \
  >"$work/sim3.out" 2>&1 &
sim3_pid=$!
wait_until "$step_deadline" "the tracker $serial3 to be read, written and read again by the check" \
  log_has_lines "$work/sim3.log" 'FL_GET_NDIST$' 2
log_has_line "$work/sim3.log" "GSM_SET_IP_PORT,\"$p_ip\",\"$p_port\"\$" ||
  fail "The tracker $serial3 was not given the profile's server"
log_has_line "$work/sim3.log" "FL_SET_RATE,$p_record_period,0\$" ||
  fail "The tracker $serial3 was not given the profile's recording period"
journal_lines() { [ -f "$journal" ] && [ "$(grep -c ";$serial3;" "$journal")" -ge 3 ]; }
wait_until "$step_deadline" "the journal to hold the read, the write and the check of $serial3" \
  journal_lines
grep -q "^$serial3:.*IP=$p_ip;" "$database" ||
  fail "The database does not hold the record of $serial3 with the profile's server"
grep -q "^$serial1:" "$database" || fail "The database lost the record of $serial1"
click "${tab_gsm[@]}"
line_mode_done() { [ "$shot_tabs" = "$tabs_gsm_page" ] && ! status_is_red; }
wait_for_window_state 5-line-mode "the outcome of line mode without error (green)" line_mode_done

step "5. close the window: line mode is remembered"
stop_process "$sim3_pid"
sim3_pid=""
close_window
ini_mismatches=""
expect_ini MISC LineMode 1
[ -z "$ini_mismatches" ] || fail "The settings file does not hold what was expected:
$ini_mismatches"

current_step="done"
exit 0
