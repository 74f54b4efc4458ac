# Writes the Debian changelog (deb-changelog(5)) of CHANGELOG.md, so that the
# two never disagree: one entry per released version, its items as
# "Kind: text" wrapped to 78 columns, dated by the version's release day.
#   awk -v package=NAME -v maintainer='NAME <ADDRESS>' -v out=FILE -f debian-changelog.awk CHANGELOG.md
# An [Unreleased] section is left out: Debian's format has no place for it.

function flush_item(   n, words, i, line) {
  if (item == "") return
  # Markdown marks mean nothing in a plain-text changelog.
  gsub(/`/, "", item)
  while (match(item, /\[[^]]*\]\([^)]*\)/)) {
    link = substr(item, RSTART + 1, RLENGTH - 2)
    sub(/\]\(.*/, "", link)
    item = substr(item, 1, RSTART - 1) link substr(item, RSTART + RLENGTH)
  }
  gsub(/\*/, "", item)
  n = split(kind ": " item, words, " ")
  line = "  *"
  for (i = 1; i <= n; i++) {
    if (length(line) + 1 + length(words[i]) > 78) {
      print line > out
      line = "   "
    }
    line = line " " words[i]
  }
  print line > out
  item = ""
}

function close_entry(   cmd, day) {
  flush_item()
  if (version == "") return
  cmd = "date -u -R -d " date
  if ((cmd | getline day) <= 0 || close(cmd) != 0) {
    print "debian-changelog.awk: bad date " date " of " version > "/dev/stderr"
    failed = 1
    exit 1
  }
  print "" > out
  print " -- " maintainer "  " day > out
  version = ""
}

BEGIN { if (out == "") out = "/dev/stdout" }

/^## / {
  close_entry()
  if (match($0, /^## \[[0-9][^]]*\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)) {
    version = $0
    sub(/^## \[/, "", version)
    sub(/\].*/, "", version)
    date = substr($0, length($0) - 9)
    if (entries++) print "" > out
    print package " (" version ") unstable; urgency=medium" > out
    print "" > out
  } else if ($0 !~ /^## \[Unreleased\]/) {
    print "debian-changelog.awk: not a version heading: " $0 > "/dev/stderr"
    failed = 1
    exit 1
  }
  next
}
version == "" { next }
/^### / { flush_item(); kind = substr($0, 5); next }
/^- / { flush_item(); item = substr($0, 3); next }
/^  +[^ ]/ && item != "" { sub(/^ +/, " "); item = item $0; next }
/^$/ { flush_item(); next }
{
  print "debian-changelog.awk: unexpected line: " $0 > "/dev/stderr"
  failed = 1
  exit 1
}
END {
  if (failed) exit 1
  close_entry()
  if (!entries) {
    print "debian-changelog.awk: no released version" > "/dev/stderr"
    exit 1
  }
}
