#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The faults of real file systems, which need root: in a mount namespace of its own, a tmpfs
# of 64 KiB filled to the last block, one with 8 KiB left and a read-only tmpfs. The command line must report a
# write error on the full disk (status 2); the window's calculation sheet must fail with its
# box (the export child of tst_reportfaults then ends with status 1) and leave an existing
# sheet whole and no new file behind. The test suite fakes the same faults without root,
# through the preloaded fault injector (tests/support/faultinject.cpp).
#
#   scripts/fault-disk.sh [build]        default build (the dev preset's folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
calc=$PWD/$build/varnholt-calc
sheet=$PWD/$build/tests/app/report/tst_reportfaults
if [ "$(id -u)" != 0 ]; then
  echo "fault-disk: needs root (a mount namespace and tmpfs mounts)" >&2
  exit 2
fi
for program in "$calc" "$sheet"; do
  [ -x "$program" ] || { echo "fault-disk: $program is not built" >&2; exit 2; }
done

exec unshare -m bash -s -- "$calc" "$sheet" <<'SCRIPT'
set -euo pipefail
calc=$1
sheet=$2
mount --make-rprivate /
work=$(mktemp -d)
trap 'umount -q "$work/full" "$work/part" "$work/ro" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/full" "$work/ro"
mount -t tmpfs -o size=64k tmpfs "$work/full"
mount -t tmpfs -o size=1m tmpfs "$work/ro"
old='%PDF-1.4 an older sheet, kept whole'
printf '%s\n' "$old" > "$work/full/sheet.pdf"
printf '%s\n' "$old" > "$work/ro/sheet.pdf"
mount -o remount,ro "$work/ro"
head -c 1048576 /dev/zero > "$work/full/filler" 2>/dev/null || true
failures=0
check() { # what, then the command's status and the expected one
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1 (status $2, expected $3)"; failures=$((failures + 1)); fi
}

status=0
"$calc" table steel --flows 1:500:1 --sizes all > "$work/full/table.txt" 2> "$work/err" || status=$?
check "command line, full disk" "$status" 2
grep -q '^varnholt-calc: write error: No space left on device$' "$work/err" \
  || { echo "FAIL command line, full disk: $(cat "$work/err")"; failures=$((failures + 1)); }
rm -f "$work/full/table.txt"
head -c 1048576 /dev/zero >> "$work/full/filler" 2>/dev/null || true

export QT_QPA_PLATFORM=offscreen
# The box's reason, in Chinese, for each file system.
declare -A meaning=([full]=磁盘空间已满 [part]=磁盘空间已满 [ro]=只能读取)
sheetfails() { # file system, file
  status=0
  "$sheet" --export-child "$work/$1/$2" > "$work/box" 2>/dev/null || status=$?
  check "$2 on $1" "$status" 1
  grep -q "${meaning[$1]}" "$work/box" \
    || { echo "FAIL the box on $1 does not say ${meaning[$1]}: $(cat "$work/box")"; failures=$((failures + 1)); }
}
# A disk with 8 KiB left: the sheet's first writes go through, a large one is cut short.
mkdir "$work/part"
mount -t tmpfs -o size=64k tmpfs "$work/part"
printf '%s\n' "$old" > "$work/part/sheet.pdf"
head -c 1048576 /dev/zero > "$work/part/filler" 2>/dev/null || true
rm "$work/part/filler"
head -c $(( $(stat -f -c '%a * %S' "$work/part") - 8192 )) /dev/zero > "$work/part/filler"
for fs in full part ro; do
  sheetfails "$fs" sheet.pdf
  [ "$(cat "$work/$fs/sheet.pdf")" = "$old" ] \
    || { echo "FAIL the existing sheet on $fs changed"; failures=$((failures + 1)); }
  sheetfails "$fs" new.pdf
  [ ! -e "$work/$fs/new.pdf" ] || { echo "FAIL new.pdf left on $fs"; failures=$((failures + 1)); }
done
leftovers=$(find "$work/full" "$work/part" "$work/ro" -type f ! -name sheet.pdf ! -name filler)
[ -z "$leftovers" ] || { echo "FAIL files left behind: $leftovers"; failures=$((failures + 1)); }
[ "$failures" = 0 ] && echo "fault-disk: all passed" || { echo "fault-disk: $failures failed"; exit 1; }
SCRIPT
