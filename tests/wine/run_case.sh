#!/usr/bin/env bash
# Runs one end-to-end case on fromto.exe under wine:
#   bash run_case.sh FROMTO_EXE RECORDER_EXE LAUNCHER_EXE CASE_DIR
# with WINEPREFIX (an initialised prefix) and CASES_TMPDIR (a folder in the
# build tree for the cases' files) set. Cases have the format that
# ../run_case.sh reads, run the Windows way:
# - The drive T: is mapped to a fresh folder that holds prog\ (a copy of
#   fromto.exe with the default profile, and the stand-in viewer notepad.exe)
#   and work\ (the run's current folder, filled from in/). Nothing may appear
#   at T:\ itself, where a file without a folder would wrongly go.
# - A shared case (from tests/cases) has its switches written '/' instead of
#   '-', and @DIR@ in args stands for T:\work; its setup, program and check
#   see Linux paths as there. Its viewer file becomes the record expected of
#   the stand-in viewer.
# - Messages are in message boxes, which wine without a display closes at
#   once. Wine traces each call of MessageBoxA with its text, so the lines of
#   a shared case's stderr file that begin with "fromto: " are the texts the
#   message boxes must show, in Shift-JIS; the other lines (what the run
#   itself writes to standard error) are expected on standard error, in
#   Shift-JIS with CR LF as Windows text mode writes them. A Windows case has
#   its boxes file (texts of the message boxes, Shift-JIS, one a line) and its
#   stderr file (exact bytes) instead.
# Files only Windows cases have:
#   cmdline   the exact command line (bytes) that starts the run, given to
#             CreateProcessA by the launcher instead of args; @PROG@ stands for
#             T:\prog. The run's current folder is T:\work.
#   boxes     the texts the message boxes show, in order (default none)
#   stderr    what the run writes to standard error (default nothing)
#   hold      paths (from the run's current folder), one a line, that the
#             launcher holds open during a cmdline run, shared for reading only
#   at_root   in/ is copied to T:\ itself, the run's current folder.
# setup and check also see PROG (the Linux path of prog\) and RECORDER (the
# stand-in program, to be copied where a case needs one). The stand-in writes
# NAME.args (its command line, then its arguments one a line) and NAME.seen
# (a copy of the file its first argument names) into its current folder.
set -euo pipefail

fromto=$(realpath "$1")
recorder=$(realpath "$2")
launcher=$(realpath "$3")
case_dir=$(realpath "$4")
: "${WINEPREFIX:?}" "${CASES_TMPDIR:?}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../case_checks.sh
source "$here/../case_checks.sh"

mkdir -p "$CASES_TMPDIR"
base=$(mktemp -d "$CASES_TMPDIR/case.XXXXXX")
drive="$base/drive"
prog="$drive/prog"
work="$drive/work"
link="$WINEPREFIX/dosdevices/t:"
trap 'rm -f "$link"; rm -rf "$base"' EXIT
mkdir -p "$prog" "$work"
ln -sfn "$drive" "$link"

cp "$fromto" "$prog/fromto.exe"
cp "$(dirname "$fromto")/DEDODERA.kvs" "$prog/"
cp "$recorder" "$prog/notepad.exe"

shared=0
[[ "$case_dir" == */tests/cases/* ]] && shared=1
if [ -f "$case_dir/at_root" ]; then
  rmdir "$work"
  work="$drive"
fi
wine_work='T:\work'

# subst FOLDER FILE: the file with @DIR@ as FOLDER and @PROG@ as T:\prog.
subst() {
  local folder=${1//\\/\\\\}
  folder=${folder//|/\\|}
  folder=${folder//&/\\&}
  LC_ALL=C sed "s|@DIR@|$folder|g; s|@PROG@|T:\\\\prog|g" "$2"
}

if [ -d "$case_dir/in" ]; then cp -a "$case_dir/in/." "$work/"; fi
before=$(ls -A "$drive")

export FROMTO="$prog/fromto.exe" WORK="$work" CASE_DIR="$case_dir" PROG="$prog" RECORDER="$recorder"
if [ -f "$case_dir/setup" ]; then (cd "$work" && bash "$case_dir/setup"); fi

args=()
if [ -f "$case_dir/args" ]; then
  mapfile -t args < <(subst "$wine_work" "$case_dir/args")
  if ((shared)); then
    for i in "${!args[@]}"; do
      [[ "${args[$i]}" == -* ]] && args[$i]="/${args[$i]#-}"
    done
  fi
fi
program="$prog/fromto.exe"
if [ -f "$case_dir/program" ]; then program=$(subst "$work" "$case_dir/program"); fi
expected_exit=0
if [ -f "$case_dir/exit" ]; then expected_exit=$(<"$case_dir/exit"); fi

set +e
if [ -f "$case_dir/cmdline" ]; then
  subst "$wine_work" "$case_dir/cmdline" >"$base/cmdline"
  held=()
  if [ -f "$case_dir/hold" ]; then mapfile -t held <"$case_dir/hold"; fi
  (cd "$work" && WINEDEBUG=-all,+relay bash "$here/wine.sh" wine "$launcher" \
    "Z:${base//\//\\}\\cmdline" "${held[@]}" >"$base/stdout" 2>"$base/trace" </dev/null)
else
  (cd "$work" && WINEDEBUG=-all,+relay bash "$here/wine.sh" wine "$program" "${args[@]}" \
    >"$base/stdout" 2>"$base/trace" </dev/null)
fi
status=$?
set -e

[ "$status" = "$expected_exit" ] || fail "exit code $status, expected $expected_exit"

# The traced calls, "NNNN:Call user32.MessageBoxA(0,TEXT_ADDRESS "TEXT",0,40) ret=...",
# and the rest of the trace (lines that begin with a thread number) apart from
# what the run wrote to standard error. TEXT is escaped as C does (\xHH for
# bytes beyond ASCII) and ends in "..." when wine cut it short.
LC_ALL=C grep -Eav '^[0-9a-f]{4}:' "$base/trace" >"$base/stderr" || true
LC_ALL=C grep -Ea '^[0-9a-f]{4}:Call user32\.MessageBoxA\(' "$base/trace" |
  perl -ne 'm/^[^"]*"(.*)"(\.\.\.)?,[0-9a-f]+,[0-9a-f]+\) ret=[0-9a-f]+$/ or next;
    my ($text, $cut) = ($1, $2);
    $text =~ s/\\(x([0-9a-f]{2})|(.))/defined $2 ? chr(hex $2) : ($3 eq "n" ? "\n" : $3 eq "r" ? "\r" : $3 eq "t" ? "\t" : $3)/ge;
    print $cut ? "$text...CUT\n" : $text' >"$base/boxes" || true

: >"$base/stderr.expected"
: >"$base/boxes.expected"
if [ -f "$case_dir/stderr" ] && ((shared)); then
  subst "$wine_work" "$case_dir/stderr" | { LC_ALL=C grep -av '^fromto: ' || true; } |
    iconv -f UTF-8 -t CP932 | LC_ALL=C sed 's/$/\r/' >"$base/stderr.expected"
  # Findings of the design checks never come in a box on Windows.
  subst "$wine_work" "$case_dir/stderr" | { LC_ALL=C grep -a '^fromto: ' || true; } |
    { LC_ALL=C grep -av '^fromto: 確認：' || true; } |
    LC_ALL=C sed 's/^fromto: //' | iconv -f UTF-8 -t CP932 >"$base/boxes.expected"
else
  if [ -f "$case_dir/stderr" ]; then subst "$wine_work" "$case_dir/stderr" >"$base/stderr.expected"; fi
  if [ -f "$case_dir/boxes" ]; then subst "$wine_work" "$case_dir/boxes" >"$base/boxes.expected"; fi
fi
compare_file "$base/stderr.expected" "$base/stderr" "standard error"
# A text that wine cut short only has to begin the expected one.
if LC_ALL=C grep -aq '\.\.\.CUT$' "$base/boxes"; then
  prefix=$(LC_ALL=C sed -n 's/\.\.\.CUT$//p' "$base/boxes")
  LC_ALL=C grep -aqF -- "$prefix" "$base/boxes.expected" || fail "message box text cut short differs"
else
  compare_file "$base/boxes.expected" "$base/boxes" "message boxes"
fi

# The stand-in viewer's record, as a shared case's viewer file describes it.
if ((shared)) && [ -f "$case_dir/viewer" ]; then
  mkdir -p "$base/expected"
  while IFS= read -r arg; do
    printf 'notepad.exe "%s"\n%s\n' "$arg" "$arg"
  done < <(subst "$wine_work" "$case_dir/viewer") >"$base/expected/notepad.args"
elif [ -f "$case_dir/expected/notepad.args" ]; then
  mkdir -p "$base/expected"
  subst "$wine_work" "$case_dir/expected/notepad.args" >"$base/expected/notepad.args"
fi
# The viewer is not waited for: its record may come after the exit.
if [ -f "$base/expected/notepad.args" ]; then
  for _ in $(seq 100); do
    [ -e "$work/notepad.args" ] && break
    sleep 0.1
  done
  compare_file "$base/expected/notepad.args" "$work/notepad.args" "viewer record"
elif [ "$status" = 0 ]; then
  # A stand-in viewer started by mistake still runs in the case's folder (the
  # process exists once fromto has started it), or it has left its record.
  sleep 0.1
  for pid in $(pgrep -f '^notepad\.exe' || true); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" != "$work" ] || fail "viewer started"
  done
  [ ! -e "$work/notepad.args" ] || {
    fail "viewer started:"
    cat "$work/notepad.args"
  }
fi

# The viewer's record was compared above.
compare_expected "$case_dir" "$work" "$wine_work" "$base" notepad.args
check_absent "$case_dir" "$work"

if [ ! -f "$case_dir/at_root" ] && [ "$(ls -A "$drive")" != "$before" ]; then
  fail "files made at the drive root T:\\:"
  ls -A "$drive"
fi

if [ -f "$case_dir/check" ]; then
  (cd "$work" && bash "$case_dir/check") || fail "check script failed"
fi

if ((failures)); then
  echo "standard output was:"
  cat "$base/stdout"
  exit 1
fi
echo "ok"
