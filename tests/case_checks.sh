# shellcheck shell=bash
# The checks of a case's results that both end-to-end runners (run_case.sh
# here and in wine/) make; sourced by them. The runner defines
# subst FOLDER FILE, which prints FILE with @DIR@ as FOLDER.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Shift-JIS text made readable: UTF-8, tabs as '→', CR as '␍'.
readable() { iconv -f CP932 -t UTF-8 -c "$1" | LC_ALL=C sed 's/\t/→/g; s/\r/␍/g'; }

compare_file() { # expected actual label
  if cmp -s "$1" "$2"; then return 0; fi
  fail "$3 differs"
  cmp "$1" "$2" 2>&1 || true
  echo "--- expected / +++ actual (Shift-JIS shown as UTF-8):"
  diff -u <(readable "$1") <(readable "$2") || true
  echo "bytes:"
  diff <(od -An -tx1 -v "$1") <(od -An -tx1 -v "$2") | head -40 || true
}

# untimed FILE: FILE with the time of each run's heading in the report file
# (確認 YYYY-MM-DD hh:mm:ss <PATH>, Shift-JIS) as @TIME@, which expected files
# hold in its place: a case cannot know when it runs.
untimed() {
  LC_ALL=C sed -E 's/^(\x8am\x94F )[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}( <)/\1@TIME@\2/' "$1"
}

# compare_expected CASE_DIR WORK DIR SCRATCH [SKIP]: each file of
# CASE_DIR/expected but SKIP, with @DIR@ as DIR, must be in WORK with exactly
# its bytes. SCRATCH is a folder for the runner's own files.
compare_expected() {
  local case_dir=$1 work=$2 dir=$3 scratch=$4 skip=${5-} rel
  [ -d "$case_dir/expected" ] || return 0
  while IFS= read -r -d '' rel; do
    rel=${rel#./}
    [ "$rel" != "$skip" ] || continue
    if [ ! -f "$work/$rel" ]; then
      fail "missing file: $rel"
      continue
    fi
    subst "$dir" "$case_dir/expected/$rel" >"$scratch/expected.bytes"
    untimed "$work/$rel" >"$scratch/actual.bytes"
    compare_file "$scratch/expected.bytes" "$scratch/actual.bytes" "$rel"
  done < <(cd "$case_dir/expected" && find . -type f -print0 | sort -z)
}

# check_absent CASE_DIR WORK: no path of CASE_DIR/absent, with @DIR@ as WORK,
# exists in WORK.
check_absent() {
  local rel
  [ -f "$1/absent" ] || return 0
  while IFS= read -r rel; do
    [ -n "$rel" ] || continue
    if [ -e "$2/$rel" ] || [ -L "$2/$rel" ]; then fail "should not exist: $rel"; fi
  done < <(subst "$2" "$1/absent")
}
