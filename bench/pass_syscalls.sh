#!/bin/sh
# Counts the system calls of lumaveil-cli's pass per entry, by the kernel's own count (perf stat on
# the syscall tracepoints; root, or perf_event_paranoid at -1): a tree of 100 folders with 100
# files each is made in a fresh temporary folder; the first two passes change every entry (the
# masks alternate), the third changes none. In order, then with two workers. The journal and the decoy check are
# counted with the pass, as the command line runs it.
#
#   bench/pass_syscalls.sh build/src/cli/lumaveil-cli [DIR]
set -eu

cli=${1:?usage: pass_syscalls.sh LUMAVEIL_CLI [DIR]}
top=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/lumaveil-syscalls-XXXXXX")
trap 'rm -rf "$top"' EXIT
export XDG_STATE_HOME="$top/state"
mkdir -p "$top/tree"
a=0
while [ $a -lt 100 ]; do
  mkdir "$top/tree/d$a"
  (cd "$top/tree/d$a" && f=0 && while [ $f -lt 100 ]; do : >"f$f"; f=$((f + 1)); done)
  a=$((a + 1))
done
entries=10100

calls="statx newfstatat openat close getxattrat setxattrat setxattr"
events=raw_syscalls:sys_enter
for call in $calls; do events="$events,syscalls:sys_enter_$call"; done
for jobs in 1 2; do
  for flag in -A -H -H; do
    printf 'jobs %s %s per entry:' "$jobs" "$flag"
    perf stat -x, -e "$events" "$cli" "$flag" -q --jobs "$jobs" "$top/tree" 2>&1 >/dev/null |
      awk -F, -v n=$entries '{ sub("syscalls:sys_enter_", "", $3); sub("raw_syscalls:sys_enter", "all", $3);
                               printf " %s %.2f", $3, $1 / n } END { print "" }'
  done
done
