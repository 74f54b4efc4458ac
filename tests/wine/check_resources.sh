#!/usr/bin/env bash
# Checks the built fromto.exe: its manifest (asInvoker, DPI aware), its two
# icons, its version resource (VERSION, as project() sets it), and that it
# needs no DLL beyond those Windows itself has.
# Usage: bash check_resources.sh FROMTO_EXE VERSION
set -euo pipefail
exe=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Type 24 is the manifest, type 14 a group icon.
manifest=$(wrestool -x --raw --type=24 "$exe" | tr -d '\r')
grep -Eq '<requestedExecutionLevel[^>]*level="asInvoker"' <<<"$manifest" ||
  fail "manifest without execution level asInvoker"
grep -Eq '<dpiAware[^>]*>[[:space:]]*true[[:space:]]*</dpiAware>' <<<"$manifest" ||
  fail "manifest without DPI awareness true"
icons=$(wrestool -l --type=14 "$exe" | grep -c 'type=14') || true
[ "$icons" = 2 ] || fail "$icons group icons, expected 2"

# Every icon holds the sizes that the shell shows.
for name in $(wrestool -l --type=14 "$exe" | sed -n 's/.*--name=\([^ ]*\).*/\1/p'); do
  sizes=$(wrestool -x --type=14 --name="$name" "$exe" | icotool -l - 2>/dev/null |
    sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  [ "$sizes" = "16 32 " ] || fail "group icon $name has sizes '$sizes', expected 16 and 32"
done

# Type 16 is the version resource: what Explorer's Properties show.
info=$(wrestool -x --raw --type=16 "$exe" | perl "$here/version_info.pl")
expected_info="FixedFileVersion=$version.0
FixedProductVersion=$version.0
FileVersion=$version
OriginalFilename=fromto.exe
ProductName=fromto
ProductVersion=$version"
[ "$(grep -v '^FileDescription=\|^InternalName=' <<<"$info")" = "$expected_info" ] ||
  fail "version resource differs from: $expected_info"
grep -q '^FileDescription=.' <<<"$info" || fail "version resource without a file description"

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'a-z' 'A-Z' | sort)
for dll in $dlls; do
  case "$dll" in
    # SHELL32 for the browser that shows the picture: the shell's handler of .html.
    KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | ADVAPI32.DLL | SHELL32.DLL) ;;
    *) fail "needs $dll" ;;
  esac
done

if ((failures)); then
  echo "manifest was:"
  echo "$manifest"
  echo "version resource was:"
  echo "$info"
  echo "DLLs: $dlls"
  exit 1
fi
echo "ok"
