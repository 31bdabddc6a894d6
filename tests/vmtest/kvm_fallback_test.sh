#!/usr/bin/env bash
# A KVM that can be opened but fails must not fail the kernel-driver tests: run-in-vm boots again
# under TCG and the program's own exit status still comes back. Two stand-in qemus, each given a
# file that stands in for a usable /dev/kvm:
#  - one that aborts when asked for KVM, before the guest starts (nested machines: "failed to set
#    MSR");
#  - one that boots the guest (under TCG, as this machine may have no KVM) and, once the guest has
#    printed its first line, prints qemu's "KVM internal error ... emulation failure" and hangs,
#    as qemu does when a nested KVM cannot emulate an instruction. run-in-vm must stop it at once,
#    not at the time-out, and a second run on the same boot of the machine must not try KVM.
# Both run the real qemu otherwise.
#
#   kvm_fallback_test.sh <run-in-vm>
set -euo pipefail

run_in_vm=${1:?usage: $0 <run-in-vm>}
busybox=$(command -v busybox || true)
if [ -z "$busybox" ]; then
  echo "busybox is missing (Debian package busybox-static)" >&2
  exit 77
fi
real_qemu=${VMTEST_QEMU:-$(command -v qemu-system-x86_64 || true)}
if [ -z "$real_qemu" ]; then
  echo "qemu-system-x86_64 is missing (Debian package qemu-system-x86)" >&2
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumaveil-kvm-fallback.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Its own cache, so the verdict on the stand-in's KVM is not kept where the real tests look.
export VMTEST_CACHE="$scratch/cache"
timeout_s=150
fail=0

cat >"$scratch/qemu-fails-at-start" <<STANDIN
#!/usr/bin/env bash
echo "\$*" >>"$scratch/calls"
for arg in "\$@"; do
  if [ "\$arg" = kvm ]; then
    echo "qemu-system-x86_64: error: failed to set MSR 0x10a to 0x69" >&2
    kill -ABRT \$\$
  fi
done
exec "$real_qemu" "\$@"
STANDIN

cat >"$scratch/qemu-fails-after-start" <<STANDIN
#!/usr/bin/env bash
echo "\$*" >>"$scratch/calls"
args=() kvm=0
for arg in "\$@"; do
  if [ "\$arg" = kvm ]; then kvm=1; arg=tcg; fi
  args+=("\$arg")
done
[ "\$kvm" = 1 ] || exec "$real_qemu" "\$@"
mkfifo "$scratch/guest-out"
"$real_qemu" "\${args[@]}" >"$scratch/guest-out" 2>&1 &
guest=\$!
begun=0
while IFS= read -r line; do
  printf '%s\n' "\$line"
  if [ "\$begun" = 1 ]; then
    kill -KILL "\$guest"
    printf '%s\n' "KVM internal error. Suberror: 1" "extra data[0]: 0x0000000000000001" \
      "emulation failure" "RAX=0000000000000000 RBX=0000000000000000" "Code=00 00 <c4> 42 69 f7"
    exec sleep 100000
  fi
  case \$line in *VMTEST-BEGIN-*) begun=1 ;; esac
done <"$scratch/guest-out"
STANDIN
chmod +x "$scratch"/qemu-*
: >"$scratch/kvm-at-start"
: >"$scratch/kvm-after-start"

count() { grep -c -- "$1" "$scratch/calls" || true; }
# expect NAME WANT_STATUS WANT_KVM_CALLS WANT_TCG_CALLS: checks the last run-in-vm call.
expect() {
  if [ "$(count '-accel kvm')" != "$3" ]; then
    echo "FAIL: $1: $(count '-accel kvm') KVM boots, expected $3" >&2; fail=1
  fi
  if [ "$(count '-accel tcg')" != "$4" ]; then
    echo "FAIL: $1: $(count '-accel tcg') TCG boots, expected $4" >&2; fail=1
  fi
  if [ "$status" != "$2" ]; then
    echo "FAIL: $1: run-in-vm exited with $status, not the program's own status $2" >&2; fail=1
  fi
  echo "$1: qemu calls:"; sed 's/^/  /' "$scratch/calls"
  : >"$scratch/calls"
}
run() {   # run QEMU KVM-DEVICE: the guest program prints a line and exits with 3
  local started=$SECONDS
  status=0
  VMTEST_QEMU="$scratch/$1" VMTEST_KVM="$scratch/$2" \
    "$run_in_vm" --skip-if-unavailable --fs vfat --timeout "$timeout_s" \
    "$busybox" sh -c 'echo guest program ran; exit 3' || status=$?
  [ "$status" != 77 ] || exit 77
  elapsed=$((SECONDS - started))
}

run qemu-fails-at-start kvm-at-start
expect "KVM failing before the guest starts" 3 1 1

run qemu-fails-after-start kvm-after-start
expect "KVM failing after the guest started" 3 1 1
if [ "$elapsed" -ge "$timeout_s" ]; then
  echo "FAIL: run-in-vm took ${elapsed}s: it waited for the ${timeout_s}s time-out" >&2; fail=1
fi

run qemu-fails-after-start kvm-after-start
expect "the next run on this boot of the machine" 3 0 1

exit $fail
