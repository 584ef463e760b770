#!/usr/bin/env bash
# Small file systems mounted while the Windows build's tests run, standing in for what Unix tests
# make for themselves (/dev/full, a size limit, a tmpfs mounted by the test):
#   FOLDER/full     no room left: writes fail as on a full disk. Its folder "old" holds a file made
#                   before it filled up (kept.txt: "old content" and a line end), for a test of a
#                   write that fails while an old file is there;
#   FOLDER/no-room  no new file can be made (no inode left), but 64 KiB of room: it holds cars.qvt,
#                   cars-srv.qvt and pelicon.ini ("old content" and a line end), which can be written
#                   over. One test program only may use it.
# Without the right to mount (not root), nothing is mounted and those tests say they were skipped.
# Usage: test_disks.sh mount|unmount FOLDER
set -uo pipefail
action=$1
folder=$2

# Mounts a fresh tmpfs with OPTIONS on FOLDER; false when that is not allowed.
fresh_tmpfs() {
  if mountpoint -q "$1"; then umount "$1"; fi
  mkdir -p "$1" && mount -t tmpfs -o "$2,mode=0777" pelicon-test-disk "$1" 2>/dev/null
}

old_files() {
  for name in "$@"; do printf 'old content\r\n' >"$name"; done
}

case $action in
  mount)
    if ! fresh_tmpfs "$folder/full" size=64k; then
      echo "No test disks: mounting a small tmpfs needs root"
      exit 0
    fi
    mkdir "$folder/full/old"
    (cd "$folder/full/old" && old_files kept.txt)
    touch "$folder/full/.ready"
    cat /dev/zero >"$folder/full/filler" 2>/dev/null

    fresh_tmpfs "$folder/no-room" size=64k,nr_inodes=64
    (cd "$folder/no-room" && old_files cars.qvt cars-srv.qvt pelicon.ini)
    touch "$folder/no-room/.ready"
    for i in $(seq 64); do touch "$folder/no-room/.filler-$i" 2>/dev/null || break; done
    echo "Test disks in $folder: full ($(df --output=avail "$folder/full" | tail -n 1 | tr -d ' ') KiB" \
         "free), no-room ($(df --output=iavail "$folder/no-room" | tail -n 1 | tr -d ' ') inodes free)"
    ;;
  unmount)
    for disk in full no-room; do
      if mountpoint -q "$folder/$disk"; then umount "$folder/$disk"; fi
      rmdir "$folder/$disk" 2>/dev/null
    done
    rmdir "$folder" 2>/dev/null
    exit 0
    ;;
esac
