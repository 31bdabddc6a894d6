#!/bin/sh
# Times lumaveil-cli on an SMB share against the same tree on the file server's own disk, inside
# the test VM (tests/vmtest/run-in-vm --cifs): smbd serves an ext4 image from the VM's
# 127.0.0.1 and the kernel's SMB client mounts it at /mnt/cifs, so no traffic leaves the VM.
# The tree is pass_bench's share tree: 10 x 10 folders with 20 files each, 2,000 files in 110
# folders, made on the server's disk. Each timed pass changes every entry (the masks alternate);
# the time is the one lumaveil-cli prints in its summary, journal included.
#
#   cd build && ../tests/vmtest/run-in-vm --cifs --timeout 3000 --with src/cli/lumaveil-cli \
#       ../bench/smb_share_bench.sh "$PWD/src/cli/lumaveil-cli" [RUNS] [JOBS...]
#
# RUNS timed runs of each (default 3, after one untimed pass to warm the caches); JOBS the
# numbers of workers, "default" for lumaveil-cli's own choice (default: 1 default 16 64). Under TCG
# the whole VM (client, server, network) shares one emulated CPU (run-in-vm --cpus 2 gives two),
# so the absolute figures are far slower than on real machines and the ratios are what to read.
set -eu

cli=${1:?usage: smb_share_bench.sh LUMAVEIL_CLI [RUNS] [JOBS...]}
runs=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
jobs_list=${*:-1 default 16 64}
client=/mnt/cifs/tree
server=${VMTEST_SMB_EXPORT:?run it with run-in-vm --cifs}/tree
export XDG_STATE_HOME=/tmp/smb-bench-state

names=""
f=0
while [ $f -lt 20 ]; do names="$names f$f"; f=$((f + 1)); done
a=0
while [ $a -lt 10 ]; do
    b=0
    while [ $b -lt 10 ]; do
        mkdir -p "$server/a$a/b$b"
        (cd "$server/a$a/b$b" && touch $names)
        b=$((b + 1))
    done
    a=$((a + 1))
done
sync
echo "tree: $(find "$server" -mindepth 1 | wc -l) entries on the server's disk, seen at $client"

mask=-A
# One pass over $1 with the options $2 ("" for the default workers); its time goes to $seconds.
# Each pass must change every entry, so nothing is found already right.
pass_once() {
    if [ "$mask" = -A ]; then mask=-H; else mask=-A; fi
    status=0
    "$cli" $mask $2 "$1" >/tmp/smb-bench.out 2>/tmp/smb-bench.err || status=$?
    out=$(tail -n 1 /tmp/smb-bench.out)
    case $out in
        "files: 2000 changed, 0 already right, 0 failed, 0 left alone; folders: 110 changed, 0 already right, 0 failed, 0 left alone; "*) ;;
        *)
            echo "lumaveil-cli $mask $2 $1: status $status, not every entry changed: $out" >&2
            tr '\r' '\n' </tmp/smb-bench.err | tail -n 20 >&2
            exit 1 ;;
    esac
    seconds=${out##*; }
    seconds=${seconds% s}
}

# The median of the numbers on stdin.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Times `runs` passes of each kind over the folder $2, named $1; prints each run and the median.
measure() {
    where=$1
    folder=$2
    for label in $jobs_list; do
        kind="-j $label"
        [ "$label" != default ] || kind=""
        pass_once "$folder" "$kind"
        times=""
        run=0
        while [ $run -lt "$runs" ]; do
            pass_once "$folder" "$kind"
            times="$times $seconds"
            run=$((run + 1))
        done
        m=$(for t in $times; do echo "$t"; done | median)
        echo "$where $label: runs$times s; median $m s"
        eval "median_${where}_$label=$m"
    done
}

measure share "$client"
measure disk "$server"
# The ratios the README quotes: the pooled default and the sequential pass on the share, and the
# share against the server's own disk.
[ -z "${median_share_1:-}" ] || [ -z "${median_share_default:-}" ] || [ -z "${median_disk_default:-}" ] ||
    awk -v seq="$median_share_1" -v def="$median_share_default" -v disk="$median_disk_default" 'BEGIN {
        printf "share: sequential / default %.2f\n", seq / def
        printf "share default / server disk default %.2f\n", def / disk
    }'
