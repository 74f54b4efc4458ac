#!/usr/bin/env bash
# Checks the packages that scripts/package made, as a user would meet them:
#   bash check.sh DIST_DIR BUILD_FROMTO VERSION
# BUILD_FROMTO is the build tree's program, whose From-To list of the example
# each packaged program must give byte for byte. Needs dpkg-deb, lintian,
# man-db, unzip, wine with the ja_JP.UTF-8 locale and icoutils (scripts/test
# installs them).
# - SHA256SUMS: the packages' checksums, as sha256sum -c checks them;
# - the .deb: lintian finds no error and no warning; unpacked with dpkg-deb -x
#   into a temporary root: its files, its dependencies (worked out by
#   dpkg-shlibdeps), the README's pages (docs/) that its links name, its
#   copyright file (LICENSE's text) and changelog (this version first), its
#   program converting the example with the default profile it finds in
#   ../share/fromto, its manual page rendered by man without warnings;
# - the .tar.gz: the same files under one folder, its bin/fromto converting too;
# - the .zip: one folder with fromto.exe, DEDODERA.kvs, README.txt (UTF-8
#   with a byte-order mark, CR LF) and LICENSE.txt (LICENSE, CR LF); its
#   fromto.exe converting the example under wine with the profile beside it,
#   and its resources and version.
set -euo pipefail
dist=$(realpath "$1")
build_fromto=$(realpath "$2")
version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The lines of a list, on one line.
oneline() { tr '\n' ' ' <<<"$1"; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/fromto-packages.XXXXXX")
export WINEPREFIX="$tmp/wineprefix"
cleanup() {
  if [ -d "$WINEPREFIX" ]; then bash "$root/tests/wine/prefix.sh" stop >/dev/null 2>&1 || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# convert NAME PROGRAM...: runs PROGRAM... pinlist.txt on a fresh copy of the
# example in $tmp/runs/NAME; the From-To list is left there.
convert() {
  local name=$1 status=0
  shift
  mkdir -p "$tmp/runs/$name"
  cp "$root/examples/pinlist.txt" "$tmp/runs/$name/"
  (cd "$tmp/runs/$name" && "$@" pinlist.txt >"$tmp/runs/$name.out" 2>&1 </dev/null) || status=$?
  [ "$status" = 0 ] || {
    fail "$name: exit code $status"
    cat "$tmp/runs/$name.out"
  }
}

# same_list NAME: the From-To list of run NAME is the build tree program's.
same_list() {
  cmp -s "$tmp/runs/expected/pinlist.txt" "$tmp/runs/$1/pinlist.txt" ||
    fail "$1: its From-To list differs from the build tree program's"
}

convert expected "$build_fromto" -n
cmp -s "$root/examples/pinlist.txt" "$tmp/runs/expected/pinlist.txt" &&
  fail "the build tree's program left the example as it was"

arch=$(dpkg --print-architecture)
expected_names="SHA256SUMS
fromto-$version-linux-x64.tar.gz
fromto-$version-windows-x64.zip
fromto_${version}_$arch.deb"
names=$(cd "$dist" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$names" = "$expected_names" ] || fail "packages are: $(oneline "$names"), expected: $(oneline "$expected_names")"
[ "$(cut -d' ' -f3 "$dist/SHA256SUMS" | LC_ALL=C sort)" = "$(grep -v SHA256SUMS <<<"$expected_names")" ] ||
  fail "SHA256SUMS lists: $(oneline "$(cat "$dist/SHA256SUMS")")"
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"

echo "== .deb"
deb="$dist/fromto_${version}_$arch.deb"
dpkg-deb -x "$deb" "$tmp/deb"
deb_files=$(cd "$tmp/deb" && find . -type f | LC_ALL=C sort)
pages=$(cd "$root" && find docs -type f \( -name '*.md' -o -name '*.png' \) | LC_ALL=C sort | sed 's|^|./usr/share/doc/fromto/|')
expected_files="./usr/bin/fromto
./usr/share/doc/fromto/README.md
./usr/share/doc/fromto/changelog.gz
./usr/share/doc/fromto/copyright
$pages
./usr/share/fromto/DEDODERA.kvs
./usr/share/man/man1/fromto.1.gz"
[ "$deb_files" = "$expected_files" ] || fail "the .deb holds: $(oneline "$deb_files")"
[ "$(dpkg-deb -f "$deb" Package Version Architecture)" = "Package: fromto
Version: $version
Architecture: $arch" ] || fail "the .deb's control fields: $(dpkg-deb -f "$deb" Package Version Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libxlsxwriter4; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "the .deb does not depend on $library: '$depends'"
done
[ "$("$tmp/deb/usr/bin/fromto" --version)" = "fromto $version" ] || fail "the .deb's fromto --version"
# Errors and warnings only: lintian's informational tags are advice.
lintian --fail-on error,warning "$deb" >"$tmp/lintian.out" 2>&1 || fail "lintian:"
grep -v '^running with root privileges' "$tmp/lintian.out" || true
if grep -q '^[EW]:' "$tmp/lintian.out"; then fail "lintian reports errors or warnings"; else echo "lintian: no error, no warning"; fi
doc="$tmp/deb/usr/share/doc/fromto"
for page in $(grep -o '](docs/[^)#]*' "$doc/README.md" | sed 's/^](//' | sort -u); do
  [ -e "$doc/$page" ] || fail "the README links to $page, which the .deb lacks"
done
[ "$(zcat "$doc/changelog.gz" | head -n 1)" = "fromto ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not begin with version $version: $(zcat "$doc/changelog.gz" | head -n 1)"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")" "$doc/copyright" ||
  fail "the copyright file has not LICENSE's copyright line"
sed '1,/^License: Expat$/d; s/^ //; s/^\.$//' "$doc/copyright" | cmp -s - <(sed '1,/^Copyright (c)/d' "$root/LICENSE" | sed '1{/^$/d}') ||
  fail "the copyright file's licence text is not LICENSE's"
# No profile beside usr/bin/fromto: the default one is found in ../share/fromto.
convert deb "$tmp/deb/usr/bin/fromto" -n
same_list deb

page="$tmp/deb/usr/share/man/man1/fromto.1.gz"
gzip -t "$page" || fail "the manual page is not gzip-compressed"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$tmp/man.out" 2>"$tmp/man.err" || fail "man -l failed"
[ ! -s "$tmp/man.err" ] || {
  fail "man -l warns:"
  cat "$tmp/man.err"
}
grep -q "fromto $version" "$tmp/man.out" || fail "the manual page does not show the version"
tr -s ' \n' '  ' <"$tmp/man.out" | grep -q "MIT licence" || fail "the manual page does not name the licence"

echo "== .tar.gz"
tar -xzf "$dist/fromto-$version-linux-x64.tar.gz" -C "$tmp"
top="$tmp/fromto-$version-linux-x64"
tar_files=$(cd "$top" && find . -type f | LC_ALL=C sort)
[ "$tar_files" = "${expected_files//.\/usr\//./}" ] || fail "the .tar.gz holds: $(oneline "$tar_files")"
[ "$(tar -tzf "$dist/fromto-$version-linux-x64.tar.gz" | cut -d/ -f1 | sort -u)" = "fromto-$version-linux-x64" ] ||
  fail "the .tar.gz has more than one top folder"
for file in $tar_files; do
  cmp -s "$top/$file" "$tmp/deb/usr/$file" || fail "$file differs between the .tar.gz and the .deb"
done
convert tar "$top/bin/fromto" -n
same_list tar

echo "== .zip"
zip="$dist/fromto-$version-windows-x64.zip"
unzip -q "$zip" -d "$tmp/zip"
zip_files=$(cd "$tmp/zip" && find . -type f | LC_ALL=C sort)
[ "$zip_files" = "./fromto-$version/DEDODERA.kvs
./fromto-$version/LICENSE.txt
./fromto-$version/README.txt
./fromto-$version/fromto.exe" ] || fail "the .zip holds: $(oneline "$zip_files")"
folder="$tmp/zip/fromto-$version"
readme="$folder/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt does not begin with the UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
lines=$(wc -l <"$readme")
if [ "$lines" = 0 ] || [ "$(grep -c $'\r$' "$readme")" != "$lines" ]; then fail "README.txt has lines not ended by CR LF"; fi
cmp -s "$folder/DEDODERA.kvs" "$root/profiles/DEDODERA.kvs" || fail "the zip's DEDODERA.kvs is not the default profile"
sed 's/$/\r/' "$root/LICENSE" | cmp -s - "$folder/LICENSE.txt" || fail "the zip's LICENSE.txt is not LICENSE with CR LF"
grep -q 'MIT licence.*LICENSE\.txt' "$readme" || fail "README.txt does not name the licence and LICENSE.txt"
echo "fromto.exe's resources:"
bash "$root/tests/wine/check_resources.sh" "$folder/fromto.exe" "$version" || fail "fromto.exe's resources"

# A fresh wine in Japanese, without a display (see tests/wine/wine.sh).
bash "$root/tests/wine/prefix.sh" start >"$tmp/wine.out" 2>&1 || {
  fail "wine did not start"
  cat "$tmp/wine.out"
}
convert zip bash "$root/tests/wine/wine.sh" wine "$folder/fromto.exe" /n
same_list zip

if ((failures)); then
  echo "$failures package checks failed"
  exit 1
fi
echo "== packages ok"
