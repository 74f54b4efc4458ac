#!/usr/bin/env bash
# Runs of the real program that meet in one folder:
#   bash run.sh SCENARIO FROMTO SHORT_WAIT HOLDER LISTS [ROUNDS]
# FROMTO is the program (fromto, or fromto.exe, run under wine with '/'
# switches; WINEPREFIX set as ../wine/wine.sh wants it), SHORT_WAIT the same
# program waiting 3 s for the lock, HOLDER lock_holder (see lock_holder.cpp),
# LISTS a folder where the generated pin lists are kept between tests.
# Scenarios:
#   together    two runs on two large lists, started ROUNDS times with random
#               offsets: each list ends as its own From-To list, the report
#               holds both runs' findings, one run's after the other's
#   same_list   the same list started twice at once, ROUNDS times: one run
#               converts it, the other stops with the already-converted message
#   waits       a run started while the lock is held waits, then converts
#   killed      a run killed while it holds the lock does not keep the next one
#               waiting
#   time_out    a run that does not get the lock stops with its message after
#               the wait, touching nothing
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../case_checks.sh
source "$here/../case_checks.sh"

scenario=$1
fromto=$(realpath "$2")
short_wait=$(realpath "$3")
holder=$(realpath "$4")
lists=$5
rounds=${6:-10}
rows=200000
wine=0
[[ "$fromto" == *.exe ]] && wine=1

mkdir -p "$lists"
lists=$(realpath "$lists")
root=$(mktemp -d "${TMPDIR:-/tmp}/fromto-lock.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 -- "-$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT

# The two lists, made once for all tests: seeds 1 and 2.
for seed in 1 2; do
  if [ ! -f "$lists/list$seed.txt" ]; then
    # Each with a pin of its own that gets no wire: a finding that tells the
    # runs' findings apart.
    {
      python3 "$here/../reliability/make_pinlist.py" "$rows" "$seed"
      printf '"LONE%s"\t"1"\t"LONE%s"\t"0"\t"0"\t"LONE%s"\t"1"\t"P"\t""\t""\t""\t"X"\r\n' \
        "$seed" "$seed" "$seed"
    } >"$lists/list$seed.txt.part"
    mv "$lists/list$seed.txt.part" "$lists/list$seed.txt"
  fi
done
cp "$lists/list1.txt" "$root/a.original"
cp "$lists/list2.txt" "$root/b.original"

# start NAME PROGRAM LIST: runs PROGRAM -n LIST in the current folder, in the
# background, in a process group of its own; NAME.status, NAME.messages (the
# messages shown, UTF-8, findings left out: on Windows they are no boxes) and
# NAME.ms (its time) appear in $root when it ends. Sets started.
start() {
  local name=$1 program=$2 list=$3
  (
    begin=$(date +%s%N)
    set +e
    if ((wine)); then
      WINEDEBUG=-all,+relay bash "$here/../wine/wine.sh" wine "$program" /n "$list" \
        >/dev/null 2>"$root/$name.trace" </dev/null
    else
      "$program" -n "$list" >/dev/null 2>"$root/$name.trace" </dev/null
    fi
    status=$?
    set -e
    echo $((($(date +%s%N) - begin) / 1000000)) >"$root/$name.ms"
    if ((wine)); then
      # As ../wine/run_case.sh reads the traced message boxes.
      LC_ALL=C grep -Ea '^[0-9a-f]{4}:Call user32\.MessageBoxA\(' "$root/$name.trace" |
        perl -ne 'm/^[^"]*"(.*)"(\.\.\.)?,[0-9a-f]+,[0-9a-f]+\) ret=[0-9a-f]+$/ or next;
          my $text = $1;
          $text =~ s/\\(x([0-9a-f]{2})|(.))/defined $2 ? chr(hex $2) : ($3 eq "n" ? "\n" : $3)/ge;
          print $text' | iconv -f CP932 -t UTF-8 >"$root/$name.messages" || true
    else
      { LC_ALL=C grep -a '^fromto: ' "$root/$name.trace" || true; } |
        { LC_ALL=C grep -av '^fromto: 確認：' || true; } |
        LC_ALL=C sed 's/^fromto: //' >"$root/$name.messages"
    fi
    echo "$status" >"$root/$name.status"
  ) &
  started=$!
}

# finish NAME: waits for the run NAME, whose exit code it prints.
finish() {
  while [ ! -f "$root/$1.status" ]; do sleep 0.05; done
  cat "$root/$1.status"
}

holder() {
  if ((wine)); then
    bash "$here/../wine/wine.sh" wine "$holder" "$@"
  else
    "$holder" "$@"
  fi
}

# hold SECONDS: holds the lock of the current folder in a process group of
# its own, once $root/held is there. Sets holding.
hold() {
  rm -f "$root/held"
  if ((wine)); then
    setsid bash "$here/../wine/wine.sh" wine "$holder" fromto.lock "$1" "$root/held" \
      >/dev/null 2>&1 </dev/null &
  else
    setsid "$holder" fromto.lock "$1" "$root/held" >/dev/null 2>&1 </dev/null &
  fi
  holding=$!
  pids+=("$holding")
  while [ ! -e "$root/held" ]; do sleep 0.02; done
}

expect_messages() { # NAME TEXT...: the messages NAME showed, in order
  local name=$1
  shift
  printf '%s' "$@" >"$root/$name.expected"
  cmp -s "$root/$name.expected" "$root/$name.messages" || {
    fail "messages of $name differ"
    diff -u "$root/$name.expected" "$root/$name.messages" || true
  }
}

folder_busy() { echo "フォルダ<$1>で実行中の別の変換が60秒以内に終わりませんでした。"; }
already_converted() { echo "ファイル<$1>は既にFrom-Toリストです。"; }

# The lists converted alone, each in a folder of its own: what every run must give.
for list in a b; do
  mkdir "$root/ref_$list"
  cp "$root/$list.original" "$root/ref_$list/$list.txt"
  (cd "$root/ref_$list" && start "ref_$list" "$fromto" "$list.txt" && wait "$started")
  [ "$(finish "ref_$list")" = 0 ] || fail "$list.txt alone: exit code $(cat "$root/ref_$list.status")"
  cp "$root/ref_$list/$list.txt" "$root/$list.converted"
  untimed "$root/ref_$list/FROMTO.LOG" >"$root/$list.log"
done
[ -s "$root/a.log" ] && [ -s "$root/b.log" ] || fail "the lists give no findings to tell runs apart"
run_ms=$(cat "$root/ref_a.ms")
((failures == 0)) || exit 1

# A fresh folder for a round, as the current folder, holding the lists named.
fresh() {
  local folder="$root/$1"
  shift
  mkdir "$folder"
  for list in "$@"; do cp "$root/$list.original" "$folder/$list.txt"; done
  cd "$folder"
}

# An offset in seconds, at random up to the time one run takes.
offset() { printf '0.%03d' $((RANDOM % (run_ms < 999 ? run_ms + 1 : 1000))); }

case $scenario in
  together)
    for round in $(seq "$rounds"); do
      fresh "together$round" a b
      first=a second=b
      ((RANDOM % 2)) && first=b second=a
      start "t${round}$first" "$fromto" "$first.txt"
      sleep "$(offset)"
      start "t${round}$second" "$fromto" "$second.txt"
      wait
      for list in a b; do
        [ "$(finish "t$round$list")" = 0 ] || fail "round $round: $list.txt exit code $(cat "$root/t$round$list.status")"
        expect_messages "t$round$list"
        cmp -s "$list.txt" "$root/$list.converted" || fail "round $round: $list.txt is not its From-To list"
      done
      cat "$root/a.log" "$root/b.log" >"$root/ab.log"
      cat "$root/b.log" "$root/a.log" >"$root/ba.log"
      cmp -s <(untimed FROMTO.LOG) "$root/ab.log" || cmp -s <(untimed FROMTO.LOG) "$root/ba.log" ||
        fail "round $round: the report is not both runs' findings, one after the other"
      for left in FROMTO.tmp a.txt.cnv b.txt.cnv; do [ ! -e "$left" ] || fail "round $round: $left left"; done
    done
    ;;
  same_list)
    for round in $(seq "$rounds"); do
      fresh "same$round" a
      start "s${round}x" "$fromto" a.txt
      sleep "$(offset)"
      start "s${round}y" "$fromto" a.txt
      wait
      codes="$(finish "s${round}x") $(finish "s${round}y")"
      case $codes in
        "0 1") converted=x refused=y ;;
        "1 0") converted=y refused=x ;;
        *) fail "round $round: exit codes $codes, expected one 0 and one 1" && continue ;;
      esac
      expect_messages "s$round$converted"
      expect_messages "s$round$refused" "$(already_converted a.txt)"$'\n'
      cmp -s a.txt "$root/a.converted" || fail "round $round: a.txt is not its From-To list"
      cmp -s <(untimed FROMTO.LOG) "$root/a.log" || fail "round $round: the report holds more than one run's findings"
    done
    ;;
  waits)
    fresh waits b
    hold 2
    start waiting "$fromto" b.txt
    wait "$started"
    [ "$(finish waiting)" = 0 ] || fail "exit code $(cat "$root/waiting.status")"
    (($(cat "$root/waiting.ms") >= 1500)) || fail "done after $(cat "$root/waiting.ms") ms: it did not wait"
    expect_messages waiting
    cmp -s b.txt "$root/b.converted" || fail "b.txt is not its From-To list"
    cmp -s <(untimed FROMTO.LOG) "$root/b.log" || fail "the report is not the run's findings"
    wait "$holding" || true
    ;;
  killed)
    fresh killed a b
    if ((wine)); then
      setsid bash "$here/../wine/wine.sh" wine "$fromto" /n a.txt >/dev/null 2>&1 </dev/null &
    else
      setsid "$fromto" -n a.txt >/dev/null 2>&1 </dev/null &
    fi
    victim=$!
    pids+=("$victim")
    # Killed as soon as it holds the lock.
    for _ in $(seq 1000); do
      set +e
      holder fromto.lock
      probe=$?
      set -e
      [ "$probe" = 2 ] && break
      sleep 0.01
    done
    [ "$probe" = 2 ] || fail "the run was never seen holding the lock"
    kill -9 -- "-$victim"
    wait "$victim" || true
    start next "$fromto" b.txt
    wait "$started"
    [ "$(finish next)" = 0 ] || fail "the run after the killed one: exit code $(cat "$root/next.status")"
    (($(cat "$root/next.ms") < 10000)) || fail "the run after the killed one took $(cat "$root/next.ms") ms"
    cmp -s b.txt "$root/b.converted" || fail "b.txt is not its From-To list"
    cmp -s a.txt "$root/a.original" || cmp -s a.txt "$root/a.converted" ||
      fail "a.txt, whose run was killed, is neither the pin list nor its From-To list"
    [ ! -e FROMTO.tmp ] || fail "FROMTO.tmp left"
    ;;
  time_out)
    fresh time_out b
    hold 30
    start short "$short_wait" b.txt
    wait "$started"
    [ "$(finish short)" = 1 ] || fail "exit code $(cat "$root/short.status"), expected 1"
    ms=$(cat "$root/short.ms")
    ((ms >= 3000 && ms < 15000)) || fail "gave up after $ms ms, expected 3 s"
    expect_messages short "$(folder_busy .)"$'\n'
    cmp -s b.txt "$root/b.original" || fail "b.txt changed"
    for left in FROMTO.LOG FROMTO.tmp b.txt.cnv; do [ ! -e "$left" ] || fail "$left written"; done
    kill -9 -- "-$holding"
    wait "$holding" || true
    ;;
  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac

((failures == 0)) || exit 1
echo "ok"
