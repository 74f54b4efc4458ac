#!/usr/bin/env bash
# Runs one end-to-end case: bash run_case.sh FROMTO CASE_DIR
#
# A case folder holds (every file optional unless said otherwise):
#   about     one line saying what the case shows (not read here)
#   args      one program argument per line
#   program   path of the program to run instead of FROMTO (a copy made by setup)
#   path      a folder put on PATH after the stand-in viewer's (for a program run by name)
#   in/       files copied into a fresh working folder, the run's current folder
#   setup     bash script run in the working folder before the run
#   expected/ files that must exist afterwards with exactly these bytes
#   absent    paths, one per line, that must not exist afterwards
#   exit      expected exit code (default 0)
#   stderr    expected standard error (default empty)
#   stdout    expected standard output (default empty); @VERSION@ stands for
#             $FROMTO_VERSION, the project's version (ctest sets it)
#   viewer    expected arguments given to xdg-open, one per line (default: not started)
#   check     bash script run in the working folder after the run; must succeed
# In args, program, path, expected files, stderr, absent and viewer, @DIR@ stands for
# the absolute working folder. setup and check see FROMTO, WORK and CASE_DIR.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=case_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/case_checks.sh"

fromto=$(realpath "$1")
case_dir=$(realpath "$2")

root=$(mktemp -d "${TMPDIR:-/tmp}/fromto-e2e.XXXXXX")
root=$(cd "$root" && pwd -P)
trap 'rm -rf "$root"' EXIT
work="$root/work"
fakebin="$root/fakebin"
viewer_log="$root/viewer.log"
mkdir "$work" "$fakebin"

# A stand-in viewer that only records its arguments, first on PATH.
cat >"$fakebin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>'$viewer_log'
EOF
chmod +x "$fakebin/xdg-open"

subst() { LC_ALL=C sed "s|@DIR@|$1|g" "$2"; }

if [ -d "$case_dir/in" ]; then cp -a "$case_dir/in/." "$work/"; fi

export FROMTO="$fromto" WORK="$work" CASE_DIR="$case_dir"
if [ -f "$case_dir/setup" ]; then (cd "$work" && bash "$case_dir/setup"); fi

args=()
if [ -f "$case_dir/args" ]; then mapfile -t args < <(subst "$work" "$case_dir/args"); fi
program="$fromto"
if [ -f "$case_dir/program" ]; then program=$(subst "$work" "$case_dir/program"); fi
search="$fakebin"
if [ -f "$case_dir/path" ]; then search="$search:$(subst "$work" "$case_dir/path")"; fi
expected_exit=0
if [ -f "$case_dir/exit" ]; then expected_exit=$(<"$case_dir/exit"); fi

set +e
(cd "$work" && PATH="$search:/usr/local/bin:/usr/bin:/bin" \
  "$program" "${args[@]}" >"$root/stdout" 2>"$root/stderr" </dev/null)
status=$?
set -e

[ "$status" = "$expected_exit" ] || fail "exit code $status, expected $expected_exit"

if [ -f "$case_dir/stderr" ]; then subst "$work" "$case_dir/stderr" >"$root/stderr.expected"; else : >"$root/stderr.expected"; fi
if ! cmp -s "$root/stderr.expected" "$root/stderr"; then
  fail "standard error differs"
  diff -u "$root/stderr.expected" "$root/stderr" | cat -A || true
fi
if [ -f "$case_dir/stdout" ]; then
  subst "$work" "$case_dir/stdout" | LC_ALL=C sed "s|@VERSION@|${FROMTO_VERSION:?}|g" >"$root/stdout.expected"
else
  : >"$root/stdout.expected"
fi
if ! cmp -s "$root/stdout.expected" "$root/stdout"; then
  fail "standard output differs"
  diff -u "$root/stdout.expected" "$root/stdout" | cat -A || true
fi

compare_expected "$case_dir" "$work" "$work" "$root"
check_absent "$case_dir" "$work"

# The viewer is started detached, so its record may come a moment after the exit.
if [ -f "$case_dir/viewer" ]; then
  subst "$work" "$case_dir/viewer" >"$root/viewer.expected"
  for _ in $(seq 100); do
    cmp -s "$root/viewer.expected" "$viewer_log" 2>/dev/null && break
    sleep 0.1
  done
  if ! cmp -s "$root/viewer.expected" "$viewer_log" 2>/dev/null; then
    fail "viewer arguments differ"
    diff -u "$root/viewer.expected" "$viewer_log" 2>&1 || true
  fi
else
  [ "$status" != 0 ] || sleep 0.3
  [ ! -e "$viewer_log" ] || {
    fail "viewer started:"
    cat "$viewer_log"
  }
fi

if [ -f "$case_dir/check" ]; then
  (cd "$work" && bash "$case_dir/check") || fail "check script failed"
fi

if ((failures)); then
  echo "standard error was:"
  cat "$root/stderr"
  exit 1
fi
echo "ok"
