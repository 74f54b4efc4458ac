#!/usr/bin/env bash
# The pictures in a real browser: installs Debian's Chromium, a Japanese
# font and Node.js where they are missing, the pinned driver (npm ci, no
# browser download), checks the page's script with node --check, then runs
# picture_test.mjs on a build's program.
#   bash tests/browser/run.sh BUILD_DIR [SCREENSHOT]
# BUILD_DIR holds fromto (with its default profile) and bench/fromto_make_pinlist.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
screenshot=${2:+$(realpath -m "$2")}

packages=(chromium fonts-ipafont-gothic)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

node --check "$root/picture/page.js"

work="$build/browser"
rm -rf "$work"
mkdir -p "$work/lists"
cp "$here/package.json" "$here/package-lock.json" "$here/picture_test.mjs" "$here/drawing.mjs" "$work/"
(cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cd "$work"
CHROMIUM=/usr/bin/chromium node picture_test.mjs "$build/fromto" "$build/bench/fromto_make_pinlist" \
  "$root" "$work/lists" ${screenshot:+"$screenshot"}
