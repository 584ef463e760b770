#!/usr/bin/env bash
# A small file system with no room left, mounted while the Windows build's tests run: Windows has no
# device that refuses writes as /dev/full does, so tests of a full disk write there instead. Without
# the right to mount (not root), nothing is mounted and those tests say they were skipped.
# Usage: full_disk.sh mount|unmount FOLDER
set -uo pipefail
action=$1
folder=$2

case $action in
  mount)
    mkdir -p "$folder"
    if ! mountpoint -q "$folder"; then
      if ! mount -t tmpfs -o size=64k,mode=0777 pelicon-full-disk "$folder" 2>/dev/null; then
        echo "No full disk for the tests: mounting a small tmpfs needs root"
        exit 0
      fi
    fi
    rm -f "$folder"/*
    touch "$folder/.full"
    cat /dev/zero >"$folder/filler" 2>/dev/null
    echo "A full disk for the tests in $folder ($(df --output=avail "$folder" | tail -n 1 | tr -d ' ') KiB free)"
    ;;
  unmount)
    if mountpoint -q "$folder"; then umount "$folder"; fi
    rmdir "$folder" 2>/dev/null
    exit 0
    ;;
esac
