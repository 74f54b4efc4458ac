#!/usr/bin/env bash
# Runs a command (wine, wineboot, wineserver) in the tests' wine, whose prefix
# is $WINEPREFIX: a Japanese locale, so the ANSI code page is 932 (Shift-JIS);
# no display, so a message box returns at once; no debug output unless
# WINEDEBUG asks for some; no offer to install Mono or Gecko, and no menu
# entries for the desktop.
set -euo pipefail
: "${WINEPREFIX:?must name the wine prefix of the tests}"
export WINEPREFIX LC_ALL=ja_JP.UTF-8 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
exec "$@"
