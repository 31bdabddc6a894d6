#!/usr/bin/env bash
# A desktop program as a user runs it, from the keyboard alone, on a virtual display: Lumaveil.exe
# under Wine, or the Linux program. Wait for the main window, type a folder into the path box,
# tick Hidden and System, press Scan; one file of the folder cannot be changed (it is immutable,
# or for a user who cannot make it so, a folder that cannot be read). The outcome line then says
# so, and opens the list of what failed; Ctrl+Z and Return undo the pass. The attributes are
# read from the Linux side after each step, where both programs keep Hidden and System in the
# user.DOSATTRIB extended attribute (Wine reaches the folder through its drive Z:, which is /;
# the Linux program through C:, which is / as well).
#
#   scripts/user-run.sh <Lumaveil.exe | lumaveil> [screenshot folder]
#
# Expects DISPLAY (a running X server) and, for Lumaveil.exe, WINEPREFIX to be set, as
# windows.sh and desktop.sh do. With a screenshot folder, the screen is kept there after each
# step (after-scan.png, failure-list.png, undo-question.png, after-undo.png).
set -uo pipefail

program="${1:?usage: $0 <Lumaveil.exe | lumaveil> [screenshot folder]}"
shots="${2:-}"
here=$(mktemp -d "${LUMAVEIL_SCRATCH:-/var/tmp}/lumaveil-user-run.XXXXXX")
pid=""
stuck=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$stuck" ] && chattr -i "$stuck" 2>/dev/null
  chmod -R u+rwx "$here" 2>/dev/null
  rm -rf "$here"
}
trap cleanup EXIT

fail() { echo "user run: $*" >&2; exit 1; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; return 0; }

# The tree the user changes, and a neighbour that must stay as it is.
mkdir -p "$here/target/sub/deeper" "$here/neighbour" "$here/state"
touch "$here/target/a.txt" "$here/target/sub/b.txt" "$here/target/sub/deeper/c.txt" \
      "$here/target/stuck" "$here/neighbour/n.txt"
beneath=(a.txt sub sub/b.txt sub/deeper sub/deeper/c.txt)

# Hidden (0x2) and System (0x4): both programs write the attribute as hex text ("0x6").
dosattrib() { getfattr --only-values -n user.DOSATTRIB "$1" 2>/dev/null | tr -d '\0'; }
is_hidden_system() { local v; v=$(dosattrib "$1"); [ -n "$v" ] && (( (v & 6) == 6 )); }
is_clear() { local v; v=$(dosattrib "$1"); [ -z "$v" ] || (( (v & 6) == 0 )); }
setfattr -n user.probe -v 1 "$here/neighbour/n.txt" 2>/dev/null ||
  fail "the file system under $here keeps no user extended attributes"
if chattr +i "$here/target/stuck" 2>/dev/null; then
  stuck="$here/target/stuck"
else
  [ "$(id -u)" -ne 0 ] || fail "root could not make $here/target/stuck immutable"
  rm "$here/target/stuck"
  mkdir "$here/target/stuck" && chmod 0 "$here/target/stuck"
fi

# Journals of this run only (the Linux program keeps them below XDG_STATE_HOME, Wine's below
# the prefix's own LOCALAPPDATA).
case "$program" in
  *.exe)
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    "$wine" "$program" >"$here/program.log" 2>&1 &
    drive="Z:" ;;
  *)
    XDG_STATE_HOME="$here/state" QT_QPA_PLATFORM=xcb "$program" >"$here/program.log" 2>&1 &
    drive="C:" ;;
esac
pid=$!

# The splash screen hands over after about five seconds; the main window then has the focus
# on its tree.
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Lumaveil V\.1\.0$' | head -n 1)
[ -n "$window" ] || { cat "$here/program.log"; fail "the main window did not open"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
focus "$window"

# The pixels of the window's two bottom rows (the outcome line and the warning of the decoys,
# 22 pixels each at 96 dpi, more above), as a signature: empty until the first pass has returned
# and its outcome line is drawn there.
foot_pixels() {
  import -window "$window" -gravity South -crop 0x44+0+0 +repage -format '%#' info: 2>/dev/null
}
# Waits (bounded) until the foot of the window differs from `before`: the outcome is drawn, and
# the window takes keys again.
wait_outcome() {
  local before=$1
  for _ in $(seq 1 600); do
    [ "$(foot_pixels)" != "$before" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Polls (bounded) until `check` holds for every entry given.
wait_for() {
  local check=$1; shift
  for _ in $(seq 1 600); do
    local all=1
    for entry in "$@"; do $check "$here/target/$entry" || { all=0; break; }; done
    [ $all -eq 1 ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Waits (bounded) for a window named `name`; prints its id.
wait_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
gone() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Tab to the path box, type the folder, tab over Archive and Read-Only, tick Hidden and System
# with the space bar, tab to Scan and press it.
empty_foot=$(foot_pixels)
xdotool key --delay 50 Tab
xdotool type --delay 20 "$drive${here//\//\\}\\target"
xdotool key --delay 50 Tab Tab Tab space Tab space Tab space

wait_for is_hidden_system "${beneath[@]}" ||
  { cat "$here/program.log"; fail "Scan did not give every entry beneath the folder Hidden and System"; }
for untouched in "$here/target" "$here/neighbour" "$here/neighbour/n.txt" "$here/target/stuck"; do
  ! is_hidden_system "$untouched" || fail "$untouched changed, but it lies outside what was scanned or cannot be changed"
done
wait_outcome "$empty_foot" || { shot no-outcome; fail "the outcome line did not show after the pass"; }
shot after-scan
echo "user run: Scan from the keyboard gave ${#beneath[@]} entries beneath the folder Hidden and System; the folder itself, its neighbour and the entry that cannot be changed kept theirs"

# The outcome line has the focus once the pass is over; Space opens the list of what failed.
xdotool key --delay 100 space
report=$(wait_window '^Outcome$')
[ -n "$report" ] || { shot no-failure-list; fail "the outcome line did not open the failure list"; }
shot failure-list
xdotool key --delay 100 Escape
gone '^Outcome$' || fail "Escape did not close the failure list"
echo "user run: the outcome line opened the failure list from the keyboard, and Escape closed it"

# Ctrl+Z asks first; Return answers Yes.
focus "$window"
xdotool key --delay 100 ctrl+z
question=$(wait_window '^Undo Last Scan$')
[ -n "$question" ] || { shot no-question; fail "Ctrl+Z did not ask to undo the last scan"; }
shot undo-question
xdotool key --delay 100 Return
wait_for is_clear "${beneath[@]}" ||
  { shot undo-failed; cat "$here/program.log"; fail "Ctrl+Z and Return did not give every entry its attributes back"; }
sleep 0.5  # for the picture only: the undo's outcome line is drawn once it has returned
shot after-undo
echo "user run: Ctrl+Z and Return gave all ${#beneath[@]} entries their attributes back"
