#!/usr/bin/env bash
# Starts or stops the tests' wine: bash prefix.sh start|stop (WINEPREFIX set).
# start makes the prefix if it is new and keeps one wine server running for
# all tests: a wine whose server has ended takes seconds to start again.
# stop ends that server and whatever still runs in the prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine() { bash "$here/wine.sh" "$@"; }
case ${1:-} in
  start)
    wine wineboot --init
    # Traced calls show what a message box would show (see run_case.sh).
    wine wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBoxA /f >/dev/null
    wine wineserver -w
    # It ends by itself a minute after the last program, should stop never come.
    wine wineserver -p60 </dev/null >/dev/null 2>&1
    ;;
  stop) wine wineserver -k || true ;;
  *)
    echo "usage: prefix.sh start|stop" >&2
    exit 2
    ;;
esac
