#!/usr/bin/env bash
# Checks that the packages are reproducible: builds them again with
# scripts/package from a copy of the sources in another folder (so another
# source path, build path and time) and compares them byte for byte with the
# ones in DIST_DIR, SHA256SUMS included.
#   bash reproducible.sh DIST_DIR WORK_DIR
# WORK_DIR is emptied first. The copy holds the checkout's files as they are
# now, committed or not; SOURCE_DATE_EPOCH is the last commit's time, as
# scripts/package takes it.
set -euo pipefail
dist=$(realpath "$1")
work=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)

rm -rf "$work"
mkdir -p "$work/source"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$work/source"
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) "$work/source/scripts/package" "$work/dist" \
  >"$work/package.log" 2>&1 || {
  cat "$work/package.log"
  echo "FAIL: the second package build failed"
  exit 1
}

failures=0
names=$(cd "$dist" && ls)
[ "$names" = "$(cd "$work/dist" && ls)" ] || {
  echo "FAIL: the second build made: $(cd "$work/dist" && ls | tr '\n' ' ')"
  failures=$((failures + 1))
}
for name in $names; do
  if cmp -s "$dist/$name" "$work/dist/$name"; then
    echo "same: $name"
  else
    echo "FAIL: $name differs between the two builds"
    failures=$((failures + 1))
  fi
done
if ((failures)); then
  echo "first build:"
  cat "$dist/SHA256SUMS"
  echo "second build:"
  cat "$work/dist/SHA256SUMS"
  exit 1
fi
echo "== packages reproducible"
