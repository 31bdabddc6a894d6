#!/usr/bin/env bash
# The Linux desktop program run once as a user runs it, from the keyboard, on a virtual display
# of its own (scripts/user-run.sh): a pass with an entry that cannot be changed, the outcome
# line and its failure list, then Ctrl+Z and Return, with every entry back as it was.
#
#   scripts/test.d/desktop.sh <native build folder>
set -uo pipefail

build="${1:?usage: $0 <native build folder>}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program="$build/src/ui/qt/lumaveil"

fail() { echo "desktop: $*" >&2; exit 1; }
[ -x "$program" ] || fail "$program is not built"
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
command -v xdotool >/dev/null || fail "xdotool is missing (Debian package xdotool)"
command -v getfattr >/dev/null || fail "getfattr is missing (Debian package attr)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumaveil-desktop.XXXXXX")
# A display of its own, numbered by Xvfb itself so that parallel runs never meet.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 1 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
unset WAYLAND_DISPLAY

"$here/scripts/user-run.sh" "$program" || fail "the keyboard run of the desktop program failed"
echo "desktop: passed (keyboard run: scan, outcome line, failure list, Ctrl+Z)"
