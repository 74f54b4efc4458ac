#!/usr/bin/env python3
"""Writes the end-to-end case folders (format: see run_case.sh).

Pin lists, profiles and expected results are written here readably and turned
into their exact bytes: Shift-JIS, CR LF unless a case says otherwise. Every
expected From-To list below was worked out by hand from the conversion rules;
the helpers only format the cells.

A case is written into tests/cases/NAME when that folder exists, else into
tests/pending/NAME (cases not yet passed by the program stay out of the suite).
Run: python3 tests/make_fixtures.py
"""

import os
import re
import shutil
import stat

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

CRLF = "\r\n"


def sjis(text):
    return text.encode("cp932")


def lines(*rows, eol=CRLF, final=True):
    """Shift-JIS text of the given lines, each ended by `eol` (the last one
    too unless final is False)."""
    text = eol.join(rows)
    if final:
        text += eol
    return sjis(text)


def row(*values):
    """A pin-list row as the CAD suite exports it: quoted values, tabs between."""
    return "\t".join('"%s"' % v for v in values)


STD_COLUMNS = ["SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO",
               "IDENT", "BRANCHNO", "BRANCHINDEX", "NX_REF_CODE", "SYMBOL"]
TITLE = row(*STD_COLUMNS)


def pin(senban, page, subnet, x, y, handle, pinno, symbol, ident="P", code="", extra=()):
    return row(senban, page, subnet, x, y, handle, pinno, ident, "", "", code, symbol, *extra)


def fromto(header, rows):
    """A From-To list: header lines as they are, then rows of cells, each cell
    '"value"' + tab, every line ended by CR LF."""
    out = "".join(h + CRLF for h in header)
    for cells in rows:
        out += "".join('"%s"\t' % c for c in cells) + CRLF
    return sjis(out)


def profile(work="FROMTO", report="FROMTO.LOG", header=("FROM-TO LIST",), title="1",
            columns=STD_COLUMNS, numbered="1", first="0001", groups=("1", "2", "3", "0"),
            group_columns=None, comment="profile for an end-to-end case"):
    """A .kvs profile; the defaults give the shape of the default profile."""
    if group_columns is None:
        group_columns = {
            "1": ["SENBAN,Wire"],
            "2": ["SYMBOL,From", "PINNO,From pin"],
            "3": ["SYMBOL,To", "PINNO,To pin"],
        }
    out = ["; " + comment, "[Files]"]
    if work is not None:
        out.append("WorkFile=" + work)
    if report is not None:
        out.append("ReportFile=" + report)
    out.append("[Header]")
    out += ["Line=" + h for h in header]
    if title is not None:
        out.append("TitleRow=" + title)
    out.append("[Input]")
    out += ["Column=" + c for c in columns]
    out.append("[Output]")
    if numbered is not None:
        out.append("Numbered=" + numbered)
    if first is not None:
        out.append("FirstNumber=" + first)
    out += ["Group=" + g for g in groups]
    for kind, cols in group_columns.items():
        out.append("[Columns.%s]" % kind)
        out += ["Column=" + c for c in cols]
    return lines(*out)


STD = profile()
STD_TITLE = ["No", "Wire", "From", "From pin", "To", "To pin"]

# Two nets, already in the order the pins are written in: three pins of N1
# on one sheet from left to right, two of N2.
STD_ROWS = [
    pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
    pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1"),
    pin("W1", "1", "N1", "50", "50", "H3", "A1", "RY1"),
    pin("W2", "2", "N2", "10", "20", "H4", "3", "TB1"),
    pin("W2", "2", "N2", "40", "20", "H5", "4", "LP1"),
]
STD_PINS = lines("FROM-TO LIST", TITLE, *STD_ROWS)
STD_WIRES = [
    ["W1", "CB1", "1", "MC1", "2"],
    ["W1", "MC1", "2", "RY1", "A1"],
    ["W2", "TB1", "3", "LP1", "4"],
]


def numbered(wires, numbers):
    return [[n] + w for n, w in zip(numbers, wires)]


STD_OUT = fromto(["FROM-TO LIST"], [STD_TITLE] + numbered(STD_WIRES, ["0001", "0002", "0003"]))

# Nothing to convert: only single pins, each with a wire number of its own.
LONE_PINS = lines(
    "FROM-TO LIST", TITLE,
    pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
    pin("W2", "1", "N2", "30", "50", "H2", "2", "MC1"),
    pin("W3", "1", "N3", "50", "50", "H3", "A1", "RY1"),
)
HEADER_ONLY_OUT = fromto(["FROM-TO LIST"], [STD_TITLE])

# A net that runs over two sheets, its last pin with a wire number of its own.
SHEETS_PINS = lines(
    "FROM-TO LIST", TITLE,
    pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
    pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1"),
    pin("W1B", "2", "N1", "5", "50", "H3", "A1", "RY1"),
)


def msg_box(text):
    """What a message box shows on standard error."""
    return "fromto: " + text


def report(*messages):
    """Report file bytes: the messages, each line ended by CR LF."""
    return sjis("".join(messages).replace("\n", CRLF))


def not_found(path):
    return "入力パス<%s>が見つかりません。\n" % path


def missing_column(profile_name, column):
    return "設定ファイル<%s.kvs>に必須項目[%s]がありません！。\n" % (profile_name, column)


NO_DATA = "有効なデータがありませんでした。\n"


def cannot_write(path):
    return "ファイル<%s>に書き込めません。\n" % path


def same_as_input(path):
    return "ファイル<%s>は入力ファイルと同じです。\n" % path


def report_cannot_open(path):
    return "\n <%s>ファイルがオープンできません。\n" % path


def pin_named(handle, pinno, page, symbol=""):
    """A pin as findings name it: by its SYMBOL too, when it has one."""
    if symbol:
        return "<%s>-<%s>（%s、シート<%s>）" % (handle, pinno, symbol, page)
    return "<%s>-<%s>（シート<%s>）" % (handle, pinno, page)


def unwired(handle, pinno, page, symbol=""):
    return "確認：ピン%sに配線がありません。\n" % pin_named(handle, pinno, page, symbol)


def joined(wire, *pins):
    """Single pins joined by wire number alone; each pin (handle, pinno, page, symbol)."""
    return "確認：線番<%s>だけでピンをつなぎました：%s。\n" % (
        wire, "、".join(pin_named(*p) for p in pins))


def findings_of(path):
    """The report file's line before a run's findings; the runner stands
    @TIME@ for the time of the run."""
    return "確認 @TIME@ <%s>\n" % path


def several_wire_numbers(subnet, *numbers):
    return "確認：ネット<%s>に複数の線番%sがあります。\n" % (
        subnet, ",".join("<%s>" % n for n in numbers))


# setup lines that put a copy of the program into bin/, beside files of the case.
COPY_PROGRAM = 'mkdir -p bin && cp "$FROMTO" bin/fromto\n'
PROGRAM_COPY = "@DIR@/bin/fromto\n"
# A follow-up program that takes its time, then records what it was given.
FOLLOW_UP = """#!/bin/sh
sleep 0.5
cp "$1" followup.seen
printf '%s\\n' "$0" "$@" >followup.args
"""

CASES = {}


def case(name, about, args=(), files=None, expected=None, absent=(), exit=0, stderr="",
         setup=None, check=None, viewer=None, program=None, path=None, extra=None, stdout=""):
    """extra: further files in the case folder itself, for a check script."""
    assert name not in CASES, name
    CASES[name] = dict(about=about, args=args, files=files or {}, expected=expected or {},
                       absent=absent, exit=exit, stderr=stderr, setup=setup, check=check,
                       viewer=viewer, program=program, path=path, extra=extra or {},
                       stdout=stdout)


# ---------------------------------------------------------------- whole runs

TYPICAL_PINS = lines(
    "FROM-TO LIST", TITLE,
    pin("W10", "1", "S1", "100", "50", "H900", "1", "XREF", ident="NXFR", code="X1"),
    pin("W10", "2", "S2", "10", "50", "H901", "1", "XREF", ident="NXTO", code="X1"),
    pin("W10", "1", "S1", "20", "80", "H1", "1", "CB1"),
    pin("W10", "1", "S1", "60", "80", "H2", "2", "MC1"),
    pin("W10", "2", "S2", "40", "30", "H3", "A1", "RY1"),
    pin("W20", "3", "S5", "10", "10", "H4", "3", "TB1"),
    pin("W20", "4", "S7", "10", "10", "H5", "4", "TB2"),
)
case("run_typical_all_stages",
     "The typical run once cross-reference joining, wire-number merging and ordering are in: "
     "S2's pin joins S1 (sheet 2 after sheet 1), S7 joins S5.",
     args=["-n", "pins.txt"],
     files={"pins.txt": TYPICAL_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W10", "CB1", "1", "MC1", "2"],
         ["0002", "W10", "MC1", "2", "RY1", "A1"],
         ["0003", "W20", "TB1", "3", "TB2", "4"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"),
                              joined("W20", ("H4", "3", "3", "TB1"), ("H5", "4", "4", "TB2")))},
     absent=["FROMTO.tmp", "pins.txt.cnv"],
     stderr=msg_box(joined("W20", ("H4", "3", "3", "TB1"), ("H5", "4", "4", "TB2"))))

# The input's first three lines all look like pins of N1: any other skip count
# adds or loses a wire.
case("run_header_title_skipped",
     "Two header lines and a title row: three input lines skipped; the profile's header "
     "lines (one with leading blanks and a Shift-JIS 0x5C trail byte, one empty) are written.",
     args=["-n", "-p", "./hdr", "pins.txt"],
     files={"hdr.kvs": profile(header=("  配線表ソ", "")),
            "pins.txt": lines(
                pin("W9", "1", "N1", "1", "50", "H91", "9", "HD1"),
                pin("W9", "1", "N1", "2", "50", "H92", "8", "HD2"),
                pin("W9", "1", "N1", "3", "50", "H93", "7", "HD3"),
                pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
                pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1"),
                pin("W1", "1", "N1", "50", "50", "H3", "A1", "RY1"))},
     expected={"pins.txt": fromto(["  配線表ソ", ""], [STD_TITLE] + numbered(STD_WIRES[:2], ["0001", "0002"])),
               "FROMTO.LOG": b""})

case("run_no_title_row",
     "No TitleRow key: one line skipped, no title row written, the wire rows still numbered.",
     args=["-n", "-p", "./notitle", "pins.txt"],
     files={"notitle.kvs": profile(title=None),
            "pins.txt": lines("FROM-TO LIST", *STD_ROWS)},
     expected={"pins.txt": fromto(["FROM-TO LIST"], numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""})

case("run_no_wire_rows",
     "No two pins of one net: the header part only, exit 0, the viewer not started (no -n).",
     args=["-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": LONE_PINS},
     expected={"pins.txt": HEADER_ONLY_OUT, "FROMTO.LOG": b""},
     absent=["FROMTO.tmp"])

case("run_lf_input",
     "A pin list with LF line ends and no line end after its last row: CR LF output.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines("FROM-TO LIST", TITLE, *STD_ROWS, eol="\n", final=False)},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

case("run_ctrl_z",
     "A Ctrl-Z byte ends the pin list: the rows after it are not read.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": STD_PINS + b"\x1a" + lines(
                pin("W3", "3", "N3", "10", "20", "H6", "1", "SW1"),
                pin("W3", "3", "N3", "40", "20", "H7", "2", "SW2"))},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

# The long line's first 2047 bytes end exactly with the closing quote of its
# NOTE value; the rest, a tab and a whole pin row, is more values of that row.
LONG_COLUMNS = STD_COLUMNS + ["NOTE"]
_long_head = pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1", extra=["@"])
_long_head = _long_head.replace("@", "x" * (2047 - len(_long_head) + 1))
assert len(_long_head) == 2047
_long_line = _long_head + "\t" + pin("W1", "1", "N1", "50", "50", "H3", "A1", "RY1", extra=["tail"])
case("run_long_line",
     "A line longer than 2047 bytes is read whole, as one row: the pin row after its first "
     "2047 bytes is values beyond the profile's columns, not a pin of its own.",
     args=["-n", "-p", "./long", "pins.txt"],
     files={"long.kvs": profile(columns=LONG_COLUMNS),
            "pins.txt": lines("FROM-TO LIST", row(*LONG_COLUMNS),
                              pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1", extra=["short"]),
                              _long_line)},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE] + numbered(STD_WIRES[:1], ["0001"])),
               "FROMTO.LOG": b""})

case("run_sjis_5c",
     "Shift-JIS values, titles and header whose trail byte is 0x5C or 0x7C pass through byte for byte.",
     args=["-n", "-p", "./sjis", "pins.txt"],
     files={"sjis.kvs": profile(header=("配線表（ソ）",), group_columns={
         "1": ["SENBAN,線番"],
         "2": ["SYMBOL,表示元", "PINNO,ピン"],
         "3": ["SYMBOL,表示先", "PINNO,ピン"]}),
         "pins.txt": lines(
             "FROM-TO LIST", TITLE,
             pin("線ソ1", "1", "N1", "10", "50", "H1", "1", "ソケット"),
             pin("線ソ1", "1", "N1", "30", "50", "H2", "表", "表示灯"),
             pin("線ソ1", "1", "N1", "50", "50", "H3", "2", "ポンプ"),
             pin("W2", "2", "N2", "10", "20", "H4", "能", "能動"),
             pin("W2", "2", "N2", "40", "20", "H5", "十", "ソ"))},
     expected={"pins.txt": fromto(["配線表（ソ）"], [
         ["No", "線番", "表示元", "ピン", "表示先", "ピン"],
         ["0001", "線ソ1", "ソケット", "1", "表示灯", "表"],
         ["0002", "線ソ1", "表示灯", "表", "ポンプ", "2"],
         ["0003", "W2", "能動", "能", "ソ", "十"]]),
         "FROMTO.LOG": b""})

case("run_old_files_removed",
     "'<pin list>.org' is deleted and a work file left from an earlier run is replaced.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS,
            "pins.txt.org": b"an old copy\r\n", "FROMTO.tmp": b"left over\r\n"},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""},
     absent=["pins.txt.org", "FROMTO.tmp"])

case("run_loose_rows",
     "Which lines are pins: lines without quotes and a line of one blank are pins (with empty "
     "values, so in no net and without a wire), an empty line is skipped, 'nxfr' and 'NXFR ' "
     "rows are pins, NXFRP and NXTO rows are dropped, missing values are empty.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines(
                "FROM-TO LIST", TITLE, "x", " ", "",
                pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1", ident="nxfr"),
                pin("W1", "1", "N1", "20", "50", "H9", "9", "XR1", ident="NXFRP"),
                pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1", ident="NXFR "),
                pin("W1", "1", "N1", "40", "50", "H8", "8", "XR2", ident="NXTO"),
                row("W1", "1", "N1", "50", "50", "H3", "A1", "P"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W1", "MC1", "2", "", "A1"]]),
         "FROMTO.LOG": b""})

case("run_subfolder",
     "Input 'sub/pins.txt': the work and report files are made in sub/.",
     args=["-n", "-p", "./std", "sub/pins.txt"],
     files={"std.kvs": STD, "sub/pins.txt": STD_PINS},
     expected={"sub/pins.txt": STD_OUT, "sub/FROMTO.LOG": b""},
     absent=["FROMTO.LOG", "FROMTO.tmp", "sub/FROMTO.tmp"])

case("run_no_folder",
     "An input path without a folder: work and report files in the current folder, not at the root.",
     args=["-n", "-p", "./nofolder", "pins.txt"],
     files={"nofolder.kvs": profile(work="e2e-nofolder-work", report="e2e-nofolder.log"),
            "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "e2e-nofolder.log": b""},
     absent=["e2e-nofolder-work.tmp"],
     check="[ ! -e /e2e-nofolder.log ] && [ ! -e /e2e-nofolder-work.tmp ]\n")

case("run_absolute_path",
     "Absolute input and profile paths: the files are made in the input's folder.",
     args=["-n", "-p", "@DIR@/std", "@DIR@/sub/pins.txt"],
     files={"std.kvs": STD, "sub/pins.txt": STD_PINS},
     expected={"sub/pins.txt": STD_OUT, "sub/FROMTO.LOG": b""},
     absent=["FROMTO.LOG", "sub/FROMTO.tmp"])

case("run_blanks_unquoted",
     "A path with a blank given unquoted as two arguments: the whole tail names the file "
     "('pins.txt', the last argument, is left alone); the viewer gets the whole path.",
     args=["my", "pins.txt"],
     files={"my pins.txt": STD_PINS, "pins.txt": LONE_PINS},
     expected={"my pins.txt": STD_OUT, "pins.txt": LONE_PINS, "FROMTO.LOG": b""},
     viewer="my pins.txt\n")

case("run_blanks_quoted_argument",
     "An argument holding a quoted path: the tail names nothing, the argument without its quotes is used.",
     args=['"my pins.txt"', "-n"],
     files={"my pins.txt": STD_PINS},
     expected={"my pins.txt": STD_OUT, "FROMTO.LOG": b""})

case("run_blanks_with_switch",
     "A path with a blank split into arguments after a switch: the tail names nothing, so the "
     "last argument is the input path and is not found.",
     args=["-n", "my", "pins.txt"],
     files={"my pins.txt": STD_PINS},
     expected={"my pins.txt": STD_PINS},
     absent=["FROMTO.LOG", "FROMTO.tmp"],
     exit=1,
     stderr=msg_box(not_found("pins.txt")))

case("run_input_is_folder",
     "An input path naming a folder passes the existence test, then cannot be read: exit 1, "
     "nothing shown, nothing written.",
     args=["-n", "-p", "./std", "sub"],
     files={"std.kvs": STD, "sub/pins.txt": STD_PINS},
     expected={"sub/pins.txt": STD_PINS},
     absent=["FROMTO.LOG", "FROMTO.tmp", "sub.cnv"],
     exit=1)

# ---------------------------------------------------------------- numbering

for name, first, numbers, about in [
    ("numbering_empty", "", ["0", "1", "2"],
     "An empty first number: rows numbered from 0, no zeros in front."),
    ("numbering_12a", "12a", ["012", "013", "014"],
     "First number 12a: from 12, three digits wide."),
    ("numbering_width_exceeded", "98", ["98", "99", "100"],
     "First number 98: 100 is longer than the width and written whole."),
    ("numbering_negative", "-005", ["00-5", "00-4", "00-3"],
     "First number -005: the zeros go in front of the whole text, sign included."),
    ("numbering_saturates", "99999999999", ["02147483647", "02147483648", "02147483649"],
     "A first number beyond 32 bits saturates, and the row numbers after it do not wrap."),
]:
    case(name, about,
         args=["-n", "-p", "./num", "pins.txt"],
         files={"num.kvs": profile(first=first), "pins.txt": STD_PINS},
         expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE] + numbered(STD_WIRES, numbers)),
                   "FROMTO.LOG": b""})

case("numbering_off",
     "Numbered=0: no No cell in the title row and no number cells.",
     args=["-n", "-p", "./num", "pins.txt"],
     files={"num.kvs": profile(numbered="0"), "pins.txt": STD_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE[1:]] + STD_WIRES), "FROMTO.LOG": b""})

# ---------------------------------------------------------------- groups and columns

case("groups_several_to",
     "Kind 3 in two positions: both take the to-pin's values; Group spelled 03; the fourth "
     "position without a Group key is kind 0 and takes its columns (PAGE) from the from-pin.",
     args=["-n", "-p", "./grp", "pins.txt"],
     files={"grp.kvs": profile(numbered="0", groups=("3", "1", "03"), group_columns={
         "0": ["PAGE,Sheet"],
         "1": ["SENBAN,Wire"],
         "3": ["SYMBOL,To", "PINNO,To pin"]}),
         "pins.txt": SHEETS_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         ["To", "To pin", "Wire", "To", "To pin", "Sheet"],
         ["MC1", "2", "W1", "MC1", "2", "1"],
         ["RY1", "A1", "W1", "RY1", "A1", "1"]]),
         "FROMTO.LOG": b""})

case("groups_no_to",
     "No kind-3 group: every value from the from-pin; Group spelled 02; a kind without a "
     "column list writes nothing; first number 1 is one digit wide.",
     args=["-n", "-p", "./grp", "pins.txt"],
     files={"grp.kvs": profile(first="1", groups=("1", "02", "5", "1"), group_columns={
         "1": ["SENBAN,Wire"],
         "2": ["SYMBOL,Part", "PINNO,Pin"],
         "4": ["SYMBOL,Unused"]}),
         "pins.txt": SHEETS_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         ["No", "Wire", "Part", "Pin", "Wire"],
         ["1", "W1", "CB1", "1", "W1"],
         ["2", "W1", "MC1", "2", "W1"]]),
         "FROMTO.LOG": b""})

LOOKUP_COLUMNS = ["senban"] + STD_COLUMNS[1:] + ["NOTE"]
case("columns_lookup",
     "Output columns are looked up by exact name: one not among the input columns, or differing "
     "in case, gives empty cells; a column that is not required (NOTE) is copied; the input "
     "column 'senban' is found case-blind for loading (no message); a title keeps its commas.",
     args=["-n", "-p", "./look", "pins.txt"],
     files={"look.kvs": profile(columns=LOOKUP_COLUMNS, numbered="0", groups=("1", "3"), group_columns={
         "1": ["SENBAN,Wire", "senban", "NOTE,Note, from side"],
         "3": ["symbol,To", "COLOR,Color", "SYMBOL"]}),
         "pins.txt": lines(
             "FROM-TO LIST", row(*LOOKUP_COLUMNS),
             pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1", extra=["n1"]),
             pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1", extra=["n2"]),
             pin("W1", "1", "N1", "50", "50", "H3", "A1", "RY1", extra=["n3"]))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         ["Wire", "senban", "Note, from side", "To", "Color", "SYMBOL"],
         ["", "W1", "n1", "", "", "MC1"],
         ["", "W1", "n2", "", "", "RY1"]]),
         "FROMTO.LOG": b""})

# The profile calls the IDENT column IDENT_TYPE and has no PAGE or BRANCHINDEX.
MISS_COLUMNS = ["SENBAN", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "IDENT_TYPE",
                "BRANCHNO", "NX_REF_CODE", "SYMBOL"]


def miss_pin(senban, subnet, x, handle, pinno, ident, symbol):
    return row(senban, subnet, x, "50", handle, pinno, ident, "", "", symbol)


MISS_PINS = lines(
    "FROM-TO LIST", row(*MISS_COLUMNS),
    miss_pin("W1", "N1", "10", "H1", "1", "P", "CB1"),
    miss_pin("W1", "N1", "20", "H9", "5", "NXFR", "XR1"),
    miss_pin("W1", "N1", "30", "H2", "2", "P", "MC1"))
MISS_MESSAGES = [missing_column("./miss", c) for c in ("PAGE", "IDENT", "BRANCHINDEX")]
case("missing_required_columns",
     "A profile without PAGE, IDENT and BRANCHINDEX: one message each, in that order, in the "
     "report file and on standard error; the run goes on and, without IDENT, loads the NXFR row.",
     args=["-n", "-p", "./miss", "pins.txt"],
     files={"miss.kvs": profile(columns=MISS_COLUMNS), "pins.txt": MISS_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "XR1", "5"],
         ["0002", "W1", "XR1", "5", "MC1", "2"]]),
         "FROMTO.LOG": report(*MISS_MESSAGES)},
     stderr="".join(msg_box(m) for m in MISS_MESSAGES))

# ---------------------------------------------------------------- no valid data, report file

NO_ROWS_PINS = lines(
    "FROM-TO LIST", TITLE, "",
    pin("W1", "1", "N1", "10", "50", "H1", "1", "XR1", ident="NXFR", code="X1"),
    pin("W1", "1", "N1", "20", "50", "H2", "1", "XR2", ident="NXFRP", code="X1"),
    "",
    pin("W1", "1", "N1", "30", "50", "H3", "1", "XR3", ident="NXTO", code="X1"))
case("no_valid_rows",
     "Only connector rows and empty lines: the no-data message, exit 1, the pin list kept, "
     "an old work file deleted all the same.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": NO_ROWS_PINS, "FROMTO.tmp": b"left over\r\n"},
     expected={"pins.txt": NO_ROWS_PINS, "FROMTO.LOG": report(NO_DATA)},
     absent=["FROMTO.tmp"],
     exit=1,
     stderr=msg_box(NO_DATA))

case("no_valid_rows_empty_file",
     "An empty pin list: the no-data message, exit 1.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": b""},
     expected={"pins.txt": b"", "FROMTO.LOG": report(NO_DATA)},
     exit=1,
     stderr=msg_box(NO_DATA))

EARLIER = report(missing_column("./std", "BRANCHNO"), NO_DATA)
case("report_appends",
     "The report file keeps the messages of an earlier run; this run's message goes after them.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": lines("FROM-TO LIST", TITLE), "FROMTO.LOG": EARLIER},
     expected={"FROMTO.LOG": EARLIER + report(NO_DATA)},
     exit=1,
     stderr=msg_box(NO_DATA))

case("report_unopenable",
     "A folder at the report file's path: the From-To list cannot be completed; the text on "
     "standard error without prefix, exit 1, the pin list kept, no work file left.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     setup="mkdir FROMTO.LOG\n",
     expected={"pins.txt": STD_PINS},
     absent=["FROMTO.tmp"],
     exit=1,
     stderr=report_cannot_open("FROMTO.LOG"))

case("report_unopenable_first_message",
     "A folder at the report file's path and three missing columns: the first report ends the "
     "run at once, with the text on standard error only.",
     args=["-n", "-p", "./miss", "pins.txt"],
     files={"miss.kvs": profile(columns=MISS_COLUMNS), "pins.txt": MISS_PINS},
     setup="mkdir FROMTO.LOG\n",
     expected={"pins.txt": MISS_PINS},
     absent=["FROMTO.tmp"],
     exit=1,
     stderr=report_cannot_open("FROMTO.LOG"))

# ---------------------------------------------------------------- input path

case("input_missing",
     "An input path that names nothing: the message, exit 1, no report file.",
     args=["-n", "-p", "./std", "nothere.txt"],
     files={"std.kvs": STD},
     absent=["FROMTO.LOG", "nothere.txt"],
     exit=1,
     stderr=msg_box(not_found("nothere.txt")))

def usage():
    """The usage --help prints, as run/command_line.cpp holds it."""
    with open(os.path.join(ROOT, "run", "command_line.cpp"), encoding="utf-8") as f:
        return re.search(r'kUsage = R"\((.*?)\)";', f.read(), re.S).group(1)


case("input_none",
     "No arguments: the message with nothing between the angle brackets, then the usage, exit 1.",
     absent=["FROMTO.LOG"],
     exit=1,
     stderr=msg_box(not_found("")) + usage())

case("input_missing_not_sjis",
     "A missing path with characters Shift-JIS lacks: each shown as '?' (Japanese kept).",
     args=["-n", "配線-é✓.txt"],
     exit=1,
     stderr=msg_box(not_found("配線-??.txt")))

# ---------------------------------------------------------------- switches

case("switch_p_last",
     "-p as the last argument has no effect: the default profile beside the program is used.",
     args=["-n", "pins.txt", "-p"],
     files={"pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

case("switch_e_takes_switch",
     "-e takes the next argument whatever it begins with: '-p' is the follow-up name, the "
     "default profile is used.",
     args=["-n", "-e", "-p", "pins.txt"],
     files={"pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

case("switch_upper_p",
     "-P is no switch that counts: the argument after it is an input path and replaces the earlier one.",
     args=["-n", "-p", "./std", "pins.txt", "-P", "other.txt"],
     files={"std.kvs": STD, "pins.txt": LONE_PINS, "other.txt": STD_PINS},
     expected={"pins.txt": LONE_PINS, "other.txt": STD_OUT, "FROMTO.LOG": b""})

case("switch_p_then_n",
     "-p followed by -n: the profile is named '-n' (found beside the program) and the viewer still starts.",
     program=PROGRAM_COPY,
     args=["pins.txt", "-p", "-n"],
     files={"bin/-n.kvs": profile(header=("PROFILE -n",)), "pins.txt": STD_PINS},
     setup=COPY_PROGRAM,
     expected={"pins.txt": fromto(["PROFILE -n"], [STD_TITLE] + numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""},
     viewer="pins.txt\n")

case("switch_long_forms",
     "-nope counts as -n and -pxyz as -p; an unknown switch -x is ignored.",
     args=["-nope", "-pxyz", "./std", "-x", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

# ---------------------------------------------------------------- follow-up program and viewer

case("followup_started",
     "The follow-up program beside the program is started with the From-To list's path, after "
     "the list is in place, and waited for.",
     program=PROGRAM_COPY,
     args=["-n", "-e", "after", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS, "bin/after": FOLLOW_UP.encode()},
     setup=COPY_PROGRAM + "chmod +x bin/after\n",
     expected={"pins.txt": STD_OUT, "followup.seen": STD_OUT,
               "followup.args": b"@DIR@/bin/after\npins.txt\n"})

# A folder path of some 320 bytes: the program's own path is longer than the
# first buffer that finding it tries.
DEEP_BIN = "p00xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p01xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p02xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p03xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p04xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p05xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p06xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/p07xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"

case("run_program_in_deep_folder",
     "The program in a folder whose path is over 256 bytes finds the default profile beside "
     "itself, and the follow-up program there.",
     program="@DIR@/" + DEEP_BIN + "/fromto\n",
     args=["-n", "-e", "after", "pins.txt"],
     files={"pins.txt": STD_PINS, DEEP_BIN + "/DEDODERA.kvs": STD,
            DEEP_BIN + "/after": FOLLOW_UP.encode()},
     setup='cp "$FROMTO" %s/fromto && chmod +x %s/after\n' % (DEEP_BIN, DEEP_BIN),
     expected={"pins.txt": STD_OUT, "followup.seen": STD_OUT})

case("followup_no_wires",
     "No wire row written: the follow-up program is not started.",
     program=PROGRAM_COPY,
     args=["-n", "-e", "after", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": LONE_PINS, "bin/after": FOLLOW_UP.encode()},
     setup=COPY_PROGRAM + "chmod +x bin/after\n",
     expected={"pins.txt": HEADER_ONLY_OUT},
     absent=["followup.args"])

case("followup_name_with_separator",
     "A follow-up name with a separator is refused, though './after' exists beside the program "
     "and in the current folder.",
     program=PROGRAM_COPY,
     args=["-n", "-e", "./after", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS, "bin/after": FOLLOW_UP.encode(),
            "after": FOLLOW_UP.encode()},
     setup=COPY_PROGRAM + "chmod +x bin/after after\n",
     expected={"pins.txt": STD_OUT},
     absent=["followup.args"])

case("followup_not_beside_program",
     "A follow-up program that exists only in the current folder, not beside the program: not started.",
     program=PROGRAM_COPY,
     args=["-n", "-e", "after", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS, "after": FOLLOW_UP.encode()},
     setup=COPY_PROGRAM + "chmod +x after\n",
     expected={"pins.txt": STD_OUT},
     absent=["followup.args"])

case("viewer_started",
     "Without -n the viewer is started with the From-To list's path.",
     args=["-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""},
     viewer="pins.txt\n")

# ---------------------------------------------------------------- profile errors


def profile_error(name, about, args, message, files=None, setup=None, program=None):
    all_files = {"pins.txt": STD_PINS}
    all_files.update(files or {})
    case(name, about, args=args, files=all_files, setup=setup, program=program,
         expected={"pins.txt": STD_PINS},
         absent=["FROMTO.LOG", "FROMTO.tmp", "pins.txt.cnv"],
         exit=1,
         stderr=msg_box(message))


profile_error("profile_absent", "A profile file that does not exist.",
              ["-n", "-p", "./nothere", "pins.txt"],
              "設定ファイル<./nothere.kvs>が見つかりません。\n")

profile_error("profile_default_absent",
              "No default profile beside the program nor in ../share/fromto: the first place tried is named.",
              ["-n", "pins.txt"],
              "設定ファイル<@DIR@/bin/DEDODERA.kvs>が見つかりません。\n",
              setup=COPY_PROGRAM, program=PROGRAM_COPY)

case("profile_share_fallback",
     "A profile not beside the program is found in ../share/fromto, where an installation puts it.",
     program=PROGRAM_COPY,
     args=["-n", "pins.txt"],
     files={"share/fromto/DEDODERA.kvs": profile(header=("SHARED PROFILE",)), "pins.txt": STD_PINS},
     setup=COPY_PROGRAM,
     expected={"pins.txt": fromto(["SHARED PROFILE"], [STD_TITLE] + numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""})

profile_error("profile_unreadable", "A folder named like the profile file: it cannot be read.",
              ["-n", "-p", "./x", "pins.txt"],
              "設定ファイル<./x.kvs>を読み込めません。\n",
              setup="mkdir x.kvs\n")

profile_error("profile_bom", "A profile saved as UTF-8 with a byte-order mark.",
              ["-n", "-p", "./bom", "pins.txt"],
              "設定ファイル<./bom.kvs>はShift-JISで保存してください。\n",
              files={"bom.kvs": b"\xef\xbb\xbf" + STD})

profile_error("profile_bad_line",
              "An unknown key: its line number counts comments and blank lines; its text, "
              "Shift-JIS included, is shown without the line end.",
              ["-n", "-p", "./bad", "pins.txt"],
              "設定ファイル<./bad.kvs>の8行目が不正です：Lines=配線表\n",
              files={"bad.kvs": lines("; a profile with a mistake", " \t", "[Files]", "WorkFile=FROMTO",
                                      "ReportFile=FROMTO.LOG", "# header", "[Header]", "Lines=配線表",
                                      "TitleRow=1", "[Input]", *["Column=" + c for c in STD_COLUMNS])})

profile_error("profile_bad_work_file",
              "A WorkFile with a separator is a bad line.",
              ["-n", "-p", "./bad", "pins.txt"],
              "設定ファイル<./bad.kvs>の2行目が不正です：WorkFile=sub/FROMTO\n",
              files={"bad.kvs": lines("[Files]", "WorkFile=sub/FROMTO", "ReportFile=FROMTO.LOG",
                                      "[Input]", *["Column=" + c for c in STD_COLUMNS])})

profile_error("profile_missing_work_file", "A profile without WorkFile.",
              ["-n", "-p", "./nowork", "pins.txt"],
              "設定ファイル<./nowork.kvs>に[Files]のWorkFileがありません。\n",
              files={"nowork.kvs": profile(work=None)})

profile_error("profile_empty_report_file", "A profile whose ReportFile is empty.",
              ["-n", "-p", "./noreport", "pins.txt"],
              "設定ファイル<./noreport.kvs>に[Files]のReportFileがありません。\n",
              files={"noreport.kvs": profile(report="")})

# ---------------------------------------------------------------- files that cannot be used

case("same_work_file",
     "A pin list named like the work file: refused before anything is deleted.",
     args=["-n", "-p", "./std", "FROMTO.tmp"],
     files={"std.kvs": STD, "FROMTO.tmp": STD_PINS},
     expected={"FROMTO.tmp": STD_PINS},
     absent=["FROMTO.LOG"],
     exit=1,
     stderr=msg_box(same_as_input("FROMTO.tmp")))

case("same_report_file",
     "A pin list named like the report file: refused before anything is written.",
     args=["-n", "-p", "./std", "FROMTO.LOG"],
     files={"std.kvs": STD, "FROMTO.LOG": STD_PINS},
     expected={"FROMTO.LOG": STD_PINS},
     absent=["FROMTO.tmp"],
     exit=1,
     stderr=msg_box(same_as_input("FROMTO.LOG")))

case("work_file_unwritable",
     "A folder at the work file's path: the pin list kept, the message with the path as built "
     "(Japanese folder name, Shift-JIS in the report file), exit 1, the folder left alone.",
     args=["-n", "-p", "./std", "データ/pins.txt"],
     files={"std.kvs": STD, "データ/pins.txt": STD_PINS, "データ/FROMTO.tmp/keep": b"keep\n"},
     expected={"データ/pins.txt": STD_PINS, "データ/FROMTO.tmp/keep": b"keep\n",
               "データ/FROMTO.LOG": report(cannot_write("データ/FROMTO.tmp"))},
     absent=["FROMTO.LOG"],
     exit=1,
     stderr=msg_box(cannot_write("データ/FROMTO.tmp")))

case("work_file_unwritable_absolute",
     "A folder at the work file's path with an absolute input path: the absolute path in the message.",
     args=["-n", "-p", "./std", "@DIR@/pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n"},
     expected={"pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n",
               "FROMTO.LOG": report(cannot_write("@DIR@/FROMTO.tmp"))},
     exit=1,
     stderr=msg_box(cannot_write("@DIR@/FROMTO.tmp")))

# ---------------------------------------------------------------- names and bytes beyond ASCII

for name, file_name in [("kvs", "mine.kvs"), ("KVS", "MINE.KVS")]:
    case("profile_name_with_ending_" + name,
         "A profile named with its file's ending (.%s) names that file, and the missing-column "
         "message names it with that ending once." % name,
         args=["-n", "-p", "./" + file_name, "pins.txt"],
         files={file_name: profile(columns=[c if c != "BRANCHNO" else "BRANCH_NO" for c in STD_COLUMNS]),
                "pins.txt": STD_PINS},
         expected={"pins.txt": STD_OUT,
                   "FROMTO.LOG": report(missing_column("./" + file_name[:-4], "BRANCHNO"))},
         stderr=msg_box(missing_column("./" + file_name[:-4], "BRANCHNO")))

case("profile_name_japanese",
     "A profile named in Japanese (UTF-8 on the command line): the missing-column message "
     "names it in Shift-JIS in the report file and in UTF-8 on standard error.",
     args=["-n", "-p", "./設定", "pins.txt"],
     files={"設定.kvs": profile(columns=[c if c != "BRANCHNO" else "BRANCH_NO" for c in STD_COLUMNS]),
            "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": report(missing_column("./設定", "BRANCHNO"))},
     stderr=msg_box(missing_column("./設定", "BRANCHNO")))

case("file_names_shift_jis",
     "WorkFile and ReportFile names in Shift-JIS ('表' ends in the byte 0x5C, which is no "
     "separator) name files in UTF-8; with a folder at the work file's path the message names "
     "it in Shift-JIS in the report file.",
     args=["-n", "-p", "./sjisnames", "pins.txt"],
     files={"sjisnames.kvs": profile(work="作業", report="表示.log"), "pins.txt": STD_PINS,
            "作業.tmp/keep": b"keep\n"},
     expected={"pins.txt": STD_PINS, "表示.log": report(cannot_write("作業.tmp"))},
     absent=["FROMTO.LOG"],
     exit=1,
     stderr=msg_box(cannot_write("作業.tmp")))

case("profile_format",
     "A profile with LF line ends, indented comments, section names and keys in other cases "
     "and with blanks, sections given twice (their keys add up), a header line whose blanks, "
     "'=' and ';' are kept, and no TitleRow.",
     args=["-n", "-p", "./fmt", "pins.txt"],
     files={"fmt.kvs": lines(
         "  ; indented comment", "# another comment", "",
         " [ files ] ", "workfile=FROMTO",
         "[INPUT]", *["Column=" + c for c in STD_COLUMNS[:6]],
         "[Header]", "LINE= a=b ; c ",
         "[Files]", "ReportFile=FROMTO.LOG",
         "[Input]", "  Column  =PINNO", *["column=" + c for c in STD_COLUMNS[7:]],
         "[Output]", "NUMBERED=1", "firstnumber=0001", "Group=1", "group=2", "Group=3",
         "[columns.1]", "Column=SENBAN,Wire",
         "[Columns.2]", "Column=SYMBOL,From", "Column=PINNO,From pin",
         "[COLUMNS.3]", "Column=SYMBOL,To", "Column=PINNO,To pin", eol="\n"),
         "pins.txt": lines(" a=b ; c ", *STD_ROWS)},
     expected={"pins.txt": fromto([" a=b ; c "], numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""})

case("run_no_header",
     "A profile without a [Header] section: no line skipped, no header written.",
     args=["-n", "-p", "./nohdr", "pins.txt"],
     files={"nohdr.kvs": profile(header=(), title=None), "pins.txt": lines(*STD_ROWS)},
     expected={"pins.txt": fromto([], numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""})

case("run_nul_byte",
     "A NUL byte inside a value is an ordinary byte and is copied.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines("FROM-TO LIST", TITLE,
                              pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
                              pin("W1", "1", "N1", "30", "50", "H2", "2", "A\0B"),
                              pin("W1", "1", "N1", "50", "50", "H3", "A1", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "A\0B", "2"],
         ["0002", "W1", "A\0B", "2", "RY1", "A1"]]),
         "FROMTO.LOG": b""})

case("followup_blanks",
     "A follow-up program in a folder whose name has a blank, given a pin list whose name has "
     "one: each reaches it as one argument, without a shell; its exit code does not matter.",
     program="@DIR@/my bin/fromto\n",
     args=["-n", "-e", "after", "-p", "./std", "my pins.txt"],
     files={"std.kvs": STD, "my pins.txt": STD_PINS,
            "my bin/after": b"#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >followup.args\nexit 3\n"},
     setup='cp "$FROMTO" "my bin/fromto"\n',
     expected={"my pins.txt": STD_OUT, "followup.args": b"@DIR@/my bin/after\nmy pins.txt\n"})


# ---------------------------------------------------------------- installation, long paths, failing writes

case("run_installed_layout",
     "The program started by name through PATH from an installation: the default profile is "
     "found in ../share/fromto beside the program's own folder.",
     program="fromto\n",
     path="@DIR@/inst/bin\n",
     args=["-n", "pins.txt"],
     files={"inst/share/fromto/DEDODERA.kvs": profile(header=("INSTALLED",)), "pins.txt": STD_PINS},
     setup='mkdir -p inst/bin && cp "$FROMTO" inst/bin/fromto\n',
     expected={"pins.txt": fromto(["INSTALLED"], [STD_TITLE] + numbered(STD_WIRES, ["0001", "0002", "0003"])),
               "FROMTO.LOG": b""})

# Twelve folders of 201 bytes: the paths built from it are longer than 2048 bytes.
DEEP = "/".join(["d" + "0123456789" * 20] * 12)
case("run_deep_path",
     "A pin list in a folder whose path is longer than 2047 bytes: work and report files are "
     "made there and the pin list replaced.",
     args=["-n", "-p", "./std", DEEP + "/pins.txt"],
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     setup='d="%s"\nmkdir -p "$d" && mv pins.txt "$d/"\n' % DEEP,
     check='d="%s"\ncmp "$d/pins.txt" "$CASE_DIR/result" && [ -f "$d/FROMTO.LOG" ] && '
           '[ ! -s "$d/FROMTO.LOG" ] && [ ! -e "$d/FROMTO.tmp" ]\n' % DEEP,
     extra={"result": STD_OUT})

LONG_MISSING = "/".join(["missing" + "x" * 193] * 15) + "/pins.txt"
case("input_missing_long_path",
     "A missing input path of about 3000 bytes is named whole in the message.",
     args=["-n", LONG_MISSING],
     exit=1,
     stderr=msg_box(not_found(LONG_MISSING)))

case("report_write_fails",
     "A report file that opens but cannot be written (a link to /dev/full): the report's own "
     "failure text on standard error, exit 1, the pin list kept.",
     args=["-n", "-p", "./miss", "pins.txt"],
     files={"miss.kvs": profile(columns=MISS_COLUMNS), "pins.txt": MISS_PINS},
     setup="ln -s /dev/full FROMTO.LOG\n",
     expected={"pins.txt": MISS_PINS},
     absent=["FROMTO.tmp"],
     exit=1,
     stderr=report_cannot_open("FROMTO.LOG"))


# ---------------------------------------------------------------- only the wires the drawing has

# Three single pins exported without a wire number, and net D of two pins.
UNNUMBERED_PINS = lines(
    "FROM-TO LIST", TITLE,
    pin("", "1", "A", "10", "50", "H1", "1", "K1"),
    pin("", "2", "B", "10", "50", "H2", "1", "K2"),
    pin("", "3", "C", "10", "50", "H3", "1", "F7"),
    pin("W9", "1", "D", "10", "80", "H4", "1", "M1"),
    pin("W9", "1", "D", "30", "80", "H5", "2", "M2"))
case("wires_unnumbered_lone_pins",
     "Single pins without a wire number share none: K1, K2 and F7 keep their sub-nets and get "
     "no wire; net D gives its one wire M1 to M2.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": UNNUMBERED_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001", "W9", "M1", "1", "M2", "2"]]),
               "FROMTO.LOG": b""})

case("wires_unnumbered_beside_numbered",
     "Single pins with wire numbers 5 and 6 are joined by number, in sheet order; the single "
     "pins without one between them are left alone.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines(
                "FROM-TO LIST", TITLE,
                pin("5", "2", "S4", "10", "50", "H1", "1", "TB1"),
                pin("", "1", "S1", "10", "50", "H2", "1", "Q1"),
                pin("6", "1", "S9", "10", "50", "H3", "1", "TB3"),
                pin("5", "1", "S6", "10", "50", "H4", "1", "TB2"),
                pin("", "2", "S0", "10", "50", "H5", "1", "Q2"),
                pin("6", "2", "S8", "10", "50", "H6", "1", "TB4"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "5", "TB2", "1", "TB1", "1"],
         ["0002", "6", "TB3", "1", "TB4", "1"]]),
         "FROMTO.LOG": b""})

NO_SENBAN_COLUMNS = STD_COLUMNS[1:]


def no_senban_pin(page, subnet, x, handle, pinno, symbol):
    return row(page, subnet, x, "50", handle, pinno, "P", "", "", "", symbol)


case("wires_absent_senban",
     "A profile without the SENBAN column: the message for it, and no wire number anywhere, so "
     "the single pins are joined to nothing; net N1 still gives its wire.",
     args=["-n", "-p", "./nosenban", "pins.txt"],
     files={"nosenban.kvs": profile(columns=NO_SENBAN_COLUMNS),
            "pins.txt": lines(
                "FROM-TO LIST", row(*NO_SENBAN_COLUMNS),
                no_senban_pin("1", "S1", "10", "H1", "1", "K1"),
                no_senban_pin("2", "S2", "10", "H2", "1", "K2"),
                no_senban_pin("1", "N1", "10", "H3", "1", "CB1"),
                no_senban_pin("1", "N1", "30", "H4", "2", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001", "", "CB1", "1", "RY1", "2"]]),
               "FROMTO.LOG": report(missing_column("./nosenban", "SENBAN"))},
     stderr=msg_box(missing_column("./nosenban", "SENBAN")))


case("wires_no_subnet",
     "Two unconnected pins exported without a sub-net, K1 on sheet 1 and F7 on sheet 3, are in "
     "no net: the only wire is B1 to B2 of net S1.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines(
                "FROM-TO LIST", TITLE,
                pin("", "1", "", "10", "50", "H1", "1", "K1"),
                pin("W1", "2", "S1", "10", "50", "H2", "1", "B1"),
                pin("W1", "2", "S1", "30", "50", "H3", "1", "B2"),
                pin("", "3", "", "10", "50", "H4", "1", "F7"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001", "W1", "B1", "1", "B2", "1"]]),
               "FROMTO.LOG": b""})

case("wires_stray_lines_at_end",
     "A footer line and a line of tabs after the last pin are pins without a sub-net: no wire "
     "to, from or between them.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines("FROM-TO LIST", TITLE, *STD_ROWS, "END OF LIST (5 pins)", "\t" * 11)},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""})

case("wires_same_pin",
     "A terminal with two wire ends of one net, exported as two connection points of pin X1:3: "
     "no wire from the pin to itself, K1 to X1 and X1 to M1 numbered one after the other, the "
     "next net numbered on.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines(
                "FROM-TO LIST", TITLE,
                pin("W1", "1", "N1", "10", "50", "H1", "13", "K1"),
                pin("W1", "1", "N1", "20", "50", "H2", "3", "X1"),
                pin("W1", "1", "N1", "22", "50", "H2", "3", "X1"),
                pin("W1", "1", "N1", "40", "50", "H3", "U", "M1"),
                pin("W2", "1", "N2", "10", "20", "H4", "1", "CB1"),
                pin("W2", "1", "N2", "30", "20", "H5", "2", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "K1", "13", "X1", "3"],
         ["0002", "W1", "X1", "3", "M1", "U"],
         ["0003", "W2", "CB1", "1", "RY1", "2"]]),
         "FROMTO.LOG": b""})

case("wires_same_pin_checked",
     "With the default profile's checks: a net of one pin's two connection points gives no "
     "wire and is reported as a pin without one; the net beside it is not.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "N1", "10", "50", "H1", "13", "K1"),
         pin("W1", "1", "N1", "20", "50", "H2", "3", "X1"),
         pin("W1", "1", "N1", "22", "50", "H2", "3", "X1"),
         pin("W1", "1", "N1", "40", "50", "H3", "U", "M1"),
         pin("W2", "2", "N2", "20", "50", "H4", "1", "X2"),
         pin("W2", "2", "N2", "22", "50", "H4", "1", "X2"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "K1", "13", "X1", "3"],
         ["0002", "W1", "X1", "3", "M1", "U"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H4", "1", "2", "X2"))},
     stderr=msg_box(unwired("H4", "1", "2", "X2")))

def unknown_output_column(name, kind):
    return "確認：出力列<%s>は入力列にありません（[Columns.%s]）。\n" % (name, kind)


def title_row_differs(got, want, n):
    return "確認：ピンリストの見出し<%s>が設定ファイルの入力列<%s>と違います（<%d>列目）。\n" % (
        got, want, n)


LIST_IN_UTF8 = "確認：ピンリストはUTF-8のようです。Shift-JISで保存してください。\n"


def shared_wire_number(wire, *nets):
    return "確認：線番<%s>が複数のネット%sにあります。\n" % (wire, ",".join("<%s>" % n for n in nets))


def checked(kvs, *checks):
    """A profile's bytes with these [Checks] keys on."""
    return kvs + lines("[Checks]", *(c + "=1" for c in checks))


case("checks_columns_output_typo",
     "An output column the input lacks (SYMBL for SYMBOL, and a lower-case pinno): its cells are "
     "empty, as ever, and Columns=1 names each once, in the groups' order.",
     args=["-n", "-p", "./typo", "pins.txt"],
     files={"typo.kvs": checked(profile(group_columns={
         "1": ["SENBAN,Wire"], "2": ["SYMBOL,From", "pinno,From pin"],
         "3": ["SYMBL,To", "pinno,To pin"]}), "Columns"),
         "pins.txt": STD_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE] + numbered(
         [[w[0], w[1], "", "", ""] for w in STD_WIRES], ["0001", "0002", "0003"])),
         "FROMTO.LOG": report(findings_of("pins.txt"), unknown_output_column("pinno", "2"),
                              unknown_output_column("SYMBL", "3"))},
     stderr=msg_box(unknown_output_column("pinno", "2")) +
     msg_box(unknown_output_column("SYMBL", "3")))

case("checks_columns_title_row_swapped",
     "A pin list whose title row has PAGE and SUBNET in the other order than the profile's "
     "[Input]: the list is converted as the profile reads it, and the default profile's checks "
     "name the first difference.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", row(*(["SENBAN", "SUBNET", "PAGE"] + STD_COLUMNS[3:])),
         pin("W1", "1", "1", "10", "50", "H1", "1", "CB1"),
         pin("W1", "1", "1", "30", "50", "H2", "2", "MC1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001", "W1", "CB1", "1", "MC1", "2"]]),
               "FROMTO.LOG": report(findings_of("pins.txt"), title_row_differs("SUBNET", "PAGE", 2))},
     stderr=msg_box(title_row_differs("SUBNET", "PAGE", 2)))

UTF8_PINS = "".join(r + CRLF for r in [
    "FROM-TO LIST", TITLE,
    pin("W1", "1", "N1", "10", "50", "H1", "1", "PB1 押しボタン"),
    pin("W1", "1", "N1", "30", "50", "H2", "2", "SW1 切替スイッチ")]).encode("utf-8")

case("checks_encoding_utf8_list",
     "A pin list saved in UTF-8: converted as ever, its bytes copied as they are, and the "
     "default profile's checks tell that it looks like UTF-8 (it does not convert as Shift-JIS; "
     "some UTF-8 does, by chance).",
     args=["-n", "pins.txt"],
     files={"pins.txt": UTF8_PINS},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE]) + "".join(
         '"%s"\t' % c for c in ["0001", "W1", "PB1 押しボタン", "1", "SW1 切替スイッチ", "2"]).encode(
             "utf-8") + CRLF.encode(),
               "FROMTO.LOG": report(findings_of("pins.txt"), LIST_IN_UTF8)},
     stderr=msg_box(LIST_IN_UTF8))

case("checks_shared_wire_numbers",
     "One wire number on nets that no device joins (a copied circuit, a cable size typed as a "
     "wire number) is named with its nets; nets that share a number through a terminal (one "
     "SYMHANDLE on both) are not.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("101", "1", "N1", "10", "50", "H1", "1", "CB1"),
         pin("101", "1", "N1", "30", "50", "T1", "1", "TB1"),
         pin("101", "1", "N2", "50", "50", "T1", "2", "TB1"),
         pin("101", "1", "N2", "70", "50", "H2", "1", "MC1"),
         pin("2.5sq", "2", "N3", "10", "20", "H3", "1", "RY1"),
         pin("2.5sq", "2", "N3", "40", "20", "H4", "1", "LP1"),
         pin("2.5sq", "3", "N4", "10", "20", "H5", "1", "RY2"),
         pin("2.5sq", "3", "N4", "40", "20", "H6", "1", "LP2"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE] + numbered([
         ["101", "CB1", "1", "TB1", "1"], ["101", "TB1", "2", "MC1", "1"],
         ["2.5sq", "RY1", "1", "LP1", "1"], ["2.5sq", "RY2", "1", "LP2", "1"]],
         ["0001", "0002", "0003", "0004"])),
         "FROMTO.LOG": report(findings_of("pins.txt"), shared_wire_number("2.5sq", "N3", "N4"))},
     stderr=msg_box(shared_wire_number("2.5sq", "N3", "N4")))

case("checks_symbol_spelled_otherwise",
     "A profile that spells the SYMBOL column 'Symbol': the findings name pins by it, as the "
     "required columns are found ignoring case; the writer's cells look it up as spelled.",
     args=["-n", "-p", "./spelled", "pins.txt"],
     files={"spelled.kvs": checked(profile(
         columns=STD_COLUMNS[:-1] + ["Symbol"],
         group_columns={"1": ["SENBAN,Wire"], "2": ["Symbol,From", "PINNO,From pin"],
                        "3": ["Symbol,To", "PINNO,To pin"]}), "UnwiredPins"),
         "pins.txt": lines("FROM-TO LIST", TITLE, *STD_ROWS,
                           pin("W3", "3", "N3", "10", "20", "H6", "7", "X9"))},
     expected={"pins.txt": STD_OUT,
               "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H6", "7", "3", "X9"))},
     stderr=msg_box(unwired("H6", "7", "3", "X9")))

case("report_path_with_control_character",
     "A pin list whose name holds a tab: the report's heading line shows it as '?', so that no "
     "name splits a line of the report.",
     args=["-n", "pins\tone.txt"],
     files={"pins\tone.txt": lines("FROM-TO LIST", TITLE, *STD_ROWS,
                                    pin("W3", "3", "N3", "10", "20", "H6", "7", "X9"))},
     expected={"pins\tone.txt": STD_OUT,
               "FROMTO.LOG": report(findings_of("pins?one.txt"), unwired("H6", "7", "3", "X9"))},
     stderr=msg_box(unwired("H6", "7", "3", "X9")))

case("wires_same_pin_three_times",
     "The same pin three times in a row (SYMHANDLE H2, pin 3), the first time on another "
     "symbol name: the series goes on from the pin, so only K1 to X1 and X1 to M1.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD,
            "pins.txt": lines(
                "FROM-TO LIST", TITLE,
                pin("W1", "1", "N1", "10", "50", "H1", "13", "K1"),
                pin("W1", "1", "N1", "20", "50", "H2", "3", "X1a"),
                pin("W1", "1", "N1", "21", "50", "H2", "3", "X1b"),
                pin("W1", "1", "N1", "22", "50", "H2", "3", "X1c"),
                pin("W1", "1", "N1", "40", "50", "H3", "U", "M1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "K1", "13", "X1a", "3"],
         ["0002", "W1", "X1c", "3", "M1", "U"]]),
         "FROMTO.LOG": b""})


# Rows whose description takes 2,100 bytes, the description first or in the middle.
DESC_FIRST = ["DESCRIPTION"] + STD_COLUMNS
DESC_MIDDLE = STD_COLUMNS[:3] + ["DESCRIPTION"] + STD_COLUMNS[3:]
LONG_DESCRIPTION = "説明" * 525
assert len(sjis(LONG_DESCRIPTION)) == 2100


def described_pins(columns):
    def described(senban, x, handle, symbol, description):
        values = pin(senban, "1", "N" + senban, x, "50", handle, "1", symbol)[1:-1].split('"\t"')
        values.insert(columns.index("DESCRIPTION"), description)
        return row(*values)
    return [described("B", "10", "H1", "B1", "short"),
            described("B", "30", "H2", "B2", LONG_DESCRIPTION),
            described("C", "10", "H3", "C1", LONG_DESCRIPTION),
            described("C", "30", "H4", "C2", "")]


for name, columns, where in [("wires_long_row_description_first", DESC_FIRST, "first"),
                             ("wires_long_row_description_middle", DESC_MIDDLE, "before the position")]:
    case(name,
         "Rows of about 2,200 bytes, their Shift-JIS description %s in the row, are read whole: "
         "B1 to B2 and C1 to C2 with every shown cell." % where,
         args=["-n", "-p", "./desc", "pins.txt"],
         files={"desc.kvs": profile(columns=columns),
                "pins.txt": lines("FROM-TO LIST", row(*columns), *described_pins(columns))},
         expected={"pins.txt": fromto(["FROM-TO LIST"], [
             STD_TITLE,
             ["0001", "B", "B1", "1", "B2", "1"],
             ["0002", "C", "C1", "1", "C2", "1"]]),
             "FROMTO.LOG": b""})


def row_of_bytes(length, x, handle, symbol):
    """A pin row of N1 of exactly `length` bytes before its line end, a description first."""
    values = pin("W1", "1", "N1", x, "50", handle, "1", symbol)[1:-1].split('"\t"')
    short = row("", *values)
    return row("d" * (length - len(short)), *values)


case("wires_rows_2047_and_2048_bytes",
     "Rows of exactly 2047 and 2048 bytes before their CR LF are read whole, the last value "
     "of each (the symbol) too: both wires of N1 with every shown cell.",
     args=["-n", "-p", "./desc", "pins.txt"],
     files={"desc.kvs": profile(columns=DESC_FIRST),
            "pins.txt": lines("FROM-TO LIST", row(*DESC_FIRST),
                              row_of_bytes(2047, "10", "H1", "CB1"),
                              row_of_bytes(2048, "30", "H2", "MC1"),
                              row_of_bytes(100, "50", "H3", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "1"],
         ["0002", "W1", "MC1", "1", "RY1", "1"]]),
         "FROMTO.LOG": b""})
assert len(row_of_bytes(2048, "30", "H2", "MC1")) == 2048

# A sub-net named with 70,000 bytes: its connector row ties S2 to it, so the
# cross-reference step writes the name into S2's row too.
HUGE = "L" * 70000
SUBNET_SHOWN = {"1": ["SENBAN,Wire"], "2": ["SYMBOL,From"], "3": ["SYMBOL,To"], "0": ["SUBNET,Net"]}
case("wires_value_70000_bytes",
     "A value of 70,000 bytes (a sub-net's name) goes whole through every stage: joined across "
     "sheets, loaded, ordered and shown in the From-To list.",
     args=["-n", "-p", "./net", "pins.txt"],
     files={"net.kvs": profile(group_columns=SUBNET_SHOWN),
            "pins.txt": lines(
                "FROM-TO LIST", TITLE,
                pin("W1", "1", HUGE, "90", "50", "H9", "1", "XR1", ident="NXFR", code="X1"),
                pin("W1", "2", "S2", "10", "50", "H8", "1", "XR2", ident="NXTO", code="X1"),
                pin("W1", "1", HUGE, "10", "50", "H1", "1", "CB1"),
                pin("W1", "2", "S2", "30", "50", "H2", "1", "RY1"),
                pin("W2", "2", "S3", "10", "80", "H3", "1", "TB1"),
                pin("W2", "2", "S3", "30", "80", "H4", "1", "TB2"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         ["No", "Wire", "From", "To", "Net"],
         ["0001", "W1", "CB1", "RY1", HUGE],
         ["0002", "W2", "TB1", "TB2", "S3"]]),
         "FROMTO.LOG": b""})


# ---------------------------------------------------------------- the bundled example

# examples/pinlist.txt is written from here too. Connector rows with code X1
# tie S2 to S1; S5 and S7 are single pins with one wire number (201).
CB1, MC1, THR1 = "CB1 配線用遮断器", "MC1 電磁接触器", "THR1 サーマルリレー"
TB1, TB2 = "TB1 端子台", "TB2 端子台"
PB1, RY1, SOL1 = "PB1 押しボタン", "RY1 補助リレー", "SOL1 ソレノイドバルブ"
EXAMPLE = lines(
    "FROM-TO LIST", TITLE,
    pin("101", "1", "S1", "250", "40", "H9001", "1", "X1 →2", ident="NXFR", code="X1"),
    pin("101", "2", "S2", "20", "40", "H9002", "1", "X1 1←", ident="NXTO", code="X1"),
    pin("101", "1", "S1", "40", "40", "H1001", "2", CB1),
    pin("101", "1", "S1", "120", "40", "H1002", "1", MC1),
    pin("101", "2", "S2", "80", "40", "H1003", "95", THR1),
    pin("102", "1", "S3", "40", "100", "H1001", "4", CB1),
    pin("102", "1", "S3", "120", "100", "H1002", "3", MC1),
    pin("201", "3", "S5", "60", "150", "H1004", "1", TB1),
    pin("201", "4", "S7", "60", "150", "H1005", "1", TB2),
    pin("301", "3", "S10", "20", "80", "H1006", "1", PB1),
    pin("301", "3", "S10", "90", "80", "H1007", "A1", RY1),
    pin("301", "3", "S10", "160", "60", "H1008", "1", SOL1),
    pin("401", "3", "S12", "200", "20", "H1009", "1", "LP1 表示灯"))
EXAMPLE_TITLE = STD_TITLE

case("run_example_all_stages",
     "The bundled example once joining, merging and ordering are in: THR1 (S2, joined to S1 "
     "by X1) follows MC1; TB2 (S7) joins TB1 (S5) by wire number 201.",
     args=["-n", "pinlist.txt"],
     files={"pinlist.txt": EXAMPLE},
     expected={"pinlist.txt": fromto(["FROM-TO LIST"], [
         EXAMPLE_TITLE,
         ["0001", "101", CB1, "2", MC1, "1"],
         ["0002", "101", MC1, "1", THR1, "95"],
         ["0003", "102", CB1, "4", MC1, "3"],
         ["0004", "201", TB1, "1", TB2, "1"],
         ["0005", "301", PB1, "1", RY1, "A1"],
         ["0006", "301", RY1, "A1", SOL1, "1"]]),
         # The default profile's checks: LP1 is drawn with one connection only.
         # TB1 and TB2 share wire number 201 and nothing else.
         "FROMTO.LOG": report(findings_of("pinlist.txt"), unwired("H1009", "1", "3", "LP1 表示灯"),
                              joined("201", ("H1004", "1", "3", TB1), ("H1005", "1", "4", TB2)))},
     stderr=msg_box(unwired("H1009", "1", "3", "LP1 表示灯")) +
     msg_box(joined("201", ("H1004", "1", "3", TB1), ("H1005", "1", "4", TB2))))


# ---------------------------------------------------------------- cross-references

# Y ties sheets 1 and 3, Z sheets 2 and 3: one net drawn over three sheets,
# exported sheet by sheet.
case("xref_net_over_three_sheets",
     "Y ties S1 and S3, Z ties S2 and S3, rows sheet by sheet: every row joins S1, so CB1, MC1 "
     "and RY1 are one net with two wires in sheet order.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "S1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="Y"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W1", "2", "S2", "90", "50", "H92", "1", "XR2", ident="NXFR", code="Z"),
         pin("W1", "2", "S2", "20", "80", "H2", "2", "MC1"),
         pin("W1", "3", "S3", "10", "50", "H93", "1", "XR3", ident="NXTO", code="Y"),
         pin("W1", "3", "S3", "10", "40", "H94", "1", "XR4", ident="NXTO", code="Z"),
         pin("W1", "3", "S3", "20", "80", "H3", "3", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W1", "MC1", "2", "RY1", "3"]]),
         "FROMTO.LOG": b""})

# C1 to C4 each tie one sheet's sub-net to the next sheet's; the rows come in
# an order that puts the chain's middle first.
case("xref_chain_shuffled",
     "Codes C1 to C4 chain S1 to S5 over five sheets, rows in shuffled order: one net named "
     "after the first code's first sub-net, the five pins wired in sheet order.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "4", "S4", "20", "80", "H4", "4", "LP1"),
         pin("W1", "3", "S3", "90", "50", "H95", "1", "XR5", ident="NXFR", code="C3"),
         pin("W1", "5", "S5", "10", "50", "H98", "1", "XR8", ident="NXTO", code="C4"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W1", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="C1"),
         pin("W1", "4", "S4", "10", "50", "H96", "1", "XR6", ident="NXTO", code="C3"),
         pin("W1", "5", "S5", "20", "80", "H5", "5", "SW1"),
         pin("W1", "2", "S2", "90", "50", "H93", "1", "XR3", ident="NXFR", code="C2"),
         pin("W1", "1", "S1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="C1"),
         pin("W1", "3", "S3", "20", "80", "H3", "3", "RY1"),
         pin("W1", "4", "S4", "90", "50", "H97", "1", "XR7", ident="NXFR", code="C4"),
         pin("W1", "3", "S3", "10", "50", "H94", "1", "XR4", ident="NXTO", code="C2"),
         pin("W1", "2", "S2", "20", "80", "H2", "2", "MC1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W1", "MC1", "2", "RY1", "3"],
         ["0003", "W1", "RY1", "3", "LP1", "4"],
         ["0004", "W1", "LP1", "4", "SW1", "5"]]),
         "FROMTO.LOG": b""})

# X1 lists S1 and S2, X2 lists s2 and S3: the two lists share a sub-net when
# letter case is ignored. A pin is found by its exact sub-net: s1 is listed
# nowhere.
case("xref_subnets_differing_in_case",
     "X1 ties S1 and S2, X2 ties s2 and S3: one net, so CB1 (S1), MC1 (s2) and RY1 (S3) are "
     "wired; TB1 on s1, a sub-net no list holds as written, stays alone.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "S1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="X1"),
         pin("W1", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X1"),
         pin("W1", "2", "s2", "90", "50", "H93", "1", "XR3", ident="NXFR", code="X2"),
         pin("W1", "3", "S3", "10", "50", "H94", "1", "XR4", ident="NXTO", code="X2"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W1", "2", "s2", "20", "80", "H2", "2", "MC1"),
         pin("W1", "3", "S3", "20", "80", "H3", "3", "RY1"),
         pin("W9", "1", "s1", "40", "80", "H4", "4", "TB1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W1", "MC1", "2", "RY1", "3"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H4", "4", "1", "TB1"))},
     stderr=msg_box(unwired("H4", "4", "1", "TB1")))


# The worked example: X1 ties S1 and S2, X2 ties S2 and S3; a pin on each of
# S1 to S4.
XREF_X1 = [pin("W1", "1", "S1", "100", "50", "H91", "1", "XR1", ident="NXFR", code="X1"),
           pin("W2", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X1")]
XREF_X2 = [pin("W2", "2", "S2", "100", "50", "H93", "1", "XR3", ident="NXFR", code="X2"),
           pin("W3", "3", "S3", "10", "50", "H94", "1", "XR4", ident="NXTO", code="X2")]
XREF_PINS = [pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
             pin("W2", "2", "S2", "40", "80", "H2", "2", "MC1"),
             pin("W3", "3", "S3", "60", "80", "H3", "3", "RY1"),
             pin("W4", "4", "S4", "80", "80", "H4", "4", "TB1")]
XREF_FORWARD = XREF_X1 + XREF_X2 + XREF_PINS
XREF_REVERSED = XREF_X2[::-1] + XREF_X1 + XREF_PINS


# Skips every line of the pin lists below, so the run stops after the
# cross-reference step and leaves the pin list as that step rewrote it.
SKIP_ALL = profile(header=("SKIP",) * 9,
                   comment="skips every line, so the run stops with the joined pin list")

case("xref_worked_example",
     "Cross-references X1 (S1, S2) and X2 (S2, S3), X1 first: the plain pins of S1, S2 and S3 "
     "become one net, so CB1, MC1 and RY1 are wired across three sheets; TB1 (S4) stays alone.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines("FROM-TO LIST", TITLE, *XREF_FORWARD)},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W2", "MC1", "2", "RY1", "3"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H4", "4", "4", "TB1"),
                              several_wire_numbers("S1", "W1", "W2", "W3"))},
     absent=["pins.txt.cnv", "FROMTO.tmp"],
     stderr=msg_box(unwired("H4", "4", "4", "TB1")) +
     msg_box(several_wire_numbers("S1", "W1", "W2", "W3")))

case("xref_worked_example_reversed",
     "The same rows with the connectors in the order X2/S3, X2/S2, X1/S1, X1/S2: S1, S2 and S3 "
     "are one net, named S3 after the first code's first sub-net; CB1, MC1 and RY1 are wired, "
     "TB1 stays alone.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines("FROM-TO LIST", TITLE, *XREF_REVERSED)},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W2", "MC1", "2", "RY1", "3"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H4", "4", "4", "TB1"),
                              several_wire_numbers("S3", "W1", "W2", "W3"))},
     absent=["pins.txt.cnv", "FROMTO.tmp"],
     stderr=msg_box(unwired("H4", "4", "4", "TB1")) +
     msg_box(several_wire_numbers("S3", "W1", "W2", "W3")))

case("xref_worked_example_rewritten",
     "The worked example, X1 first, with a profile that skips every line: the run stops at "
     "loading, so the pin list is left exactly as it was; no joined copy is written.",
     args=["-n", "-p", "./skip", "pins.txt"],
     files={"skip.kvs": SKIP_ALL, "pins.txt": lines("FROM-TO LIST", TITLE, *XREF_FORWARD)},
     expected={"pins.txt": lines("FROM-TO LIST", TITLE, *XREF_FORWARD),
               "FROMTO.LOG": report(NO_DATA)},
     absent=["pins.txt.cnv", "FROMTO.tmp"], exit=1, stderr=msg_box(NO_DATA))

case("xref_worked_example_reversed_rewritten",
     "The worked example, X2 first, with a profile that skips every line: the run stops, the "
     "pin list left as it was.",
     args=["-n", "-p", "./skip", "pins.txt"],
     files={"skip.kvs": SKIP_ALL, "pins.txt": lines("FROM-TO LIST", TITLE, *XREF_REVERSED)},
     expected={"pins.txt": lines("FROM-TO LIST", TITLE, *XREF_REVERSED),
               "FROMTO.LOG": report(NO_DATA)},
     absent=["pins.txt.cnv", "FROMTO.tmp"], exit=1, stderr=msg_box(NO_DATA))

case("xref_missing_code_column",
     "A profile without NX_REF_CODE: the run ends before the read with exit code 1, a message "
     "box naming the column, no file written and the pin list untouched.",
     args=["-n", "-p", "./nocode", "pins.txt"],
     files={"nocode.kvs": profile(columns=[c for c in STD_COLUMNS if c != "NX_REF_CODE"]),
            "pins.txt": lines("FROM-TO LIST", TITLE, *XREF_FORWARD)},
     expected={"pins.txt": lines("FROM-TO LIST", TITLE, *XREF_FORWARD)},
     absent=["pins.txt.cnv", "FROMTO.tmp", "FROMTO.LOG"], exit=1,
     stderr=msg_box(missing_column("./nocode", "NX_REF_CODE")))


SEPARATOR_ROWS = [pin("W1", "1", "S1", "100", "50", "H91", "1", "XR1", ident="NXFR", code="X1"),
                  pin("W2", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X1"),
                  pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
                  pin("W2", "2", "S2", "40", "80", "H2", "2", "MC1"),
                  pin("W3", "3", "S3", "60", "80", "H3", "3", "RY1")]

SEPARATOR_PINS = lines('"PIN LIST" ; "rev 2"', TITLE, *SEPARATOR_ROWS[:4],
                       "lead " + SEPARATOR_ROWS[4] + " tail", "", "", "")
case("xref_separator_from_header",
     "A header line whose text between its second and third double quote is \" ; \", rows "
     "with tabs and text outside their quotes, and a profile that skips every line: the run "
     "stops, and the pin list, never rebuilt, is left as it was.",
     args=["-n", "-p", "./skip", "pins.txt"],
     files={"skip.kvs": SKIP_ALL, "pins.txt": SEPARATOR_PINS},
     expected={"pins.txt": SEPARATOR_PINS, "FROMTO.LOG": report(NO_DATA)},
     absent=["pins.txt.cnv", "FROMTO.tmp"], exit=1, stderr=msg_box(NO_DATA))

case("xref_connector_without_subnet",
     "A connector exported without its sub-net (partner of X1 on S1) beside pins without one "
     "(K1, F7), and a code whose first row has no sub-net (X2, then S2): an empty SUBNET ties "
     "nothing, so K1 and F7 stay without a net and S2's pins keep their wires under S2.",
     args=["-n", "-p", "./std", "pins.txt"],
     files={"std.kvs": STD, "pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "S1", "100", "50", "H91", "1", "XR1", ident="NXFR", code="X1"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W1", "1", "S1", "40", "80", "H2", "1", "MC1"),
         pin("", "2", "", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X1"),
         pin("", "3", "", "10", "80", "H3", "1", "K1"),
         pin("", "4", "", "10", "80", "H4", "1", "F7"),
         pin("W2", "1", "", "100", "60", "H93", "1", "XR3", ident="NXFR", code="X2"),
         pin("W2", "2", "S2", "10", "60", "H94", "1", "XR4", ident="NXTO", code="X2"),
         pin("W2", "2", "S2", "20", "80", "H5", "1", "CB2"),
         pin("W2", "2", "S2", "40", "80", "H6", "1", "MC2"),
         pin("W2", "2", "S2", "60", "80", "H7", "1", "RY2"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         ["No", "Wire", "From", "From pin", "To", "To pin"],
         ["0001", "W1", "CB1", "1", "MC1", "1"],
         ["0002", "W2", "CB2", "1", "MC2", "1"],
         ["0003", "W2", "MC2", "1", "RY2", "1"]]), "FROMTO.LOG": b""})

case("xref_codes_differing_in_case",
     "Codes X1 and x1 share one link list (S1, S2, S3, S4), so every row of it joins S1, the "
     "sub-net the list was opened with: the pins of S1 to S4 (CB1, MC1, LP1, RY1, SW1) are one "
     "net, wired in sheet and position order.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "S1", "100", "50", "H91", "1", "XR1", ident="NXFR", code="X1"),
         pin("W1", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="x1"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W2", "2", "S2", "40", "80", "H2", "2", "MC1"),
         pin("W3", "3", "S3", "60", "80", "H3", "3", "RY1"),
         pin("W4", "3", "S3", "10", "20", "H4", "1", "LP1", code="x1"),
         pin("W5", "4", "S4", "10", "20", "H5", "2", "SW1", code="x1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W1", "CB1", "1", "MC1", "2"],
         ["0002", "W2", "MC1", "2", "LP1", "1"],
         ["0003", "W4", "LP1", "1", "RY1", "3"],
         ["0004", "W3", "RY1", "3", "SW1", "2"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"),
                              several_wire_numbers("S1", "W1", "W2", "W4", "W3", "W5"))},
     absent=["pins.txt.cnv", "FROMTO.tmp"],
     stderr=msg_box(several_wire_numbers("S1", "W1", "W2", "W4", "W3", "W5")))

# A comma in a code or a sub-net is a character like any other. Two of the
# cases give two nets, CB1-MC1 on W1 and RY1-LP1 on W2.
COMMA_TWO_NETS_OUT = fromto(["FROM-TO LIST"], [
    STD_TITLE,
    ["0001", "W1", "CB1", "1", "MC1", "2"],
    ["0002", "W2", "RY1", "3", "LP1", "4"]])

case("xref_comma_subnets_three_nets",
     "Sub-nets A,0 A,1 A,2 on sheet 1 tied by codes X0 X1 X2 to B,0 B,1 B,2 on sheet 2: three "
     "nets of two pins each, not one net of six.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         *[pin("W%d" % i, "1", "A,%d" % i, "90", "50", "H9%d" % i, "1", "XA%d" % i,
               ident="NXFR", code="X%d" % i) for i in range(3)],
         *[pin("W%d" % i, "2", "B,%d" % i, "10", "50", "H8%d" % i, "1", "XB%d" % i,
               ident="NXTO", code="X%d" % i) for i in range(3)],
         *[pin("W%d" % i, "1", "A,%d" % i, "20", "80", "HA%d" % i, "1", "CB%d" % i)
           for i in range(3)],
         *[pin("W%d" % i, "2", "B,%d" % i, "20", "80", "HB%d" % i, "2", "MC%d" % i)
           for i in range(3)])},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W0", "CB0", "1", "MC0", "2"],
         ["0002", "W1", "CB1", "1", "MC1", "2"],
         ["0003", "W2", "CB2", "1", "MC2", "2"]]),
         "FROMTO.LOG": b""},
     absent=["pins.txt.cnv", "FROMTO.tmp"])

case("xref_comma_codes_sharing_a_piece",
     "Codes A,3 (P1 to P2) and B,3 (Q1 to Q2) share the text after their commas and nothing "
     "else: two nets, not one.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "P1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="A,3"),
         pin("W1", "2", "P2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="A,3"),
         pin("W2", "1", "Q1", "90", "20", "H93", "1", "XR3", ident="NXFR", code="B,3"),
         pin("W2", "2", "Q2", "10", "20", "H94", "1", "XR4", ident="NXTO", code="B,3"),
         pin("W1", "1", "P1", "20", "80", "H1", "1", "CB1"),
         pin("W1", "2", "P2", "20", "80", "H2", "2", "MC1"),
         pin("W2", "1", "Q1", "20", "40", "H3", "3", "RY1"),
         pin("W2", "2", "Q2", "20", "40", "H4", "4", "LP1"))},
     expected={"pins.txt": COMMA_TWO_NETS_OUT, "FROMTO.LOG": b""},
     absent=["pins.txt.cnv", "FROMTO.tmp"])

case("xref_comma_code_on_two_sheets",
     "The code X40,3 ties S1 on sheet 1 to S2 on sheet 2, and the code K,1 (written k,1 on "
     "sheet 2) ties T1 to T2: both nets are whole, and neither code is reported unpaired.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "S1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="X40,3"),
         pin("W2", "1", "T1", "90", "20", "H93", "1", "XR3", ident="NXFR", code="K,1"),
         pin("W1", "1", "S1", "20", "80", "H1", "1", "CB1"),
         pin("W2", "1", "T1", "20", "40", "H3", "3", "RY1"),
         pin("W1", "2", "S2", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X40,3"),
         pin("W2", "2", "T2", "10", "20", "H94", "1", "XR4", ident="NXTO", code="k,1"),
         pin("W1", "2", "S2", "20", "80", "H2", "2", "MC1"),
         pin("W2", "2", "T2", "20", "40", "H4", "4", "LP1"))},
     expected={"pins.txt": COMMA_TWO_NETS_OUT, "FROMTO.LOG": b""},
     absent=["pins.txt.cnv", "FROMTO.tmp"])

case("xref_comma_plain_row",
     "X ties N,1 on sheet 1 to M on sheet 2: the plain pins of N,1 and M are one net named N,1; "
     "the pins on N and on 1, pieces of that sub-net, are nets of their own.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W1", "1", "N,1", "90", "50", "H91", "1", "XR1", ident="NXFR", code="X"),
         pin("W1", "2", "M", "10", "50", "H92", "1", "XR2", ident="NXTO", code="X"),
         pin("W1", "2", "M", "20", "80", "H2", "2", "MC1"),
         pin("W1", "1", "N,1", "20", "80", "H1", "1", "CB1"),
         pin("W3", "1", "N", "40", "80", "H3", "3", "RY1"),
         pin("W3", "1", "N", "60", "80", "H4", "4", "LP1"),
         pin("W4", "1", "1", "40", "10", "H5", "5", "TB1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W3", "RY1", "3", "LP1", "4"],
         ["0002", "W1", "CB1", "1", "MC1", "2"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"), unwired("H5", "5", "1", "TB1"))},
     absent=["pins.txt.cnv", "FROMTO.tmp"],
     stderr=msg_box(unwired("H5", "5", "1", "TB1")))

# ---------------------------------------------------------------- ordering

case("order_typical_without_connectors",
     "The typical run without its connector rows: the three pins of S1 in scrambled file order "
     "come out by sheet, then x as a number (9.5 before 10), giving two wires; the lone pins of "
     "S5 and S7 share wire number W20 and give the third.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W10", "2", "S1", "40", "30", "H3", "A1", "RY1"),
         pin("W20", "4", "S7", "10", "10", "H5", "4", "TB2"),
         pin("W10", "1", "S1", "10", "80", "H2", "2", "MC1"),
         pin("W20", "3", "S5", "10", "10", "H4", "3", "TB1"),
         pin("W10", "1", "S1", "9.5", "80", "H1", "1", "CB1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W10", "CB1", "1", "MC1", "2"],
         ["0002", "W10", "MC1", "2", "RY1", "A1"],
         ["0003", "W20", "TB1", "3", "TB2", "4"]]),
         "FROMTO.LOG": report(findings_of("pins.txt"),
                              joined("W20", ("H4", "3", "3", "TB1"), ("H5", "4", "4", "TB2")))},
     absent=["FROMTO.tmp", "pins.txt.cnv"],
     stderr=msg_box(joined("W20", ("H4", "3", "3", "TB1"), ("H5", "4", "4", "TB2"))))

case("order_branch_chain",
     "Branch segments chained end pin to start pin: *1 starts (smallest in byte order), *10 "
     "goes in front (its end pin is *1's start pin), *3 and then *2 follow behind; the "
     "segments' wires come out in chain order, then the net N1 after the block.",
     args=["-n", "pins.txt"],
     files={"pins.txt": lines(
         "FROM-TO LIST", TITLE,
         pin("W9", "1", "N1", "6", "0", "h8", "1", "Q"),
         pin("W2", "1", "*2", "20", "0", "h5", "1", "F"),
         pin("W1", "1", "*1", "10", "0", "h1", "1", "A"),
         pin("W3", "1", "*3", "20", "0", "h4", "1", "D"),
         pin("W4", "1", "*10", "20", "0", "h1", "1", "H"),
         pin("W2", "1", "*2", "10", "0", "h4", "1", "E"),
         pin("W9", "1", "N1", "5", "0", "h7", "1", "P"),
         pin("W3", "1", "*3", "10", "0", "h2", "1", "C"),
         pin("W1", "1", "*1", "20", "0", "h2", "1", "B"),
         pin("W4", "1", "*10", "10", "0", "h9", "1", "G"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [
         STD_TITLE,
         ["0001", "W4", "G", "1", "H", "1"],
         ["0002", "W1", "A", "1", "B", "1"],
         ["0003", "W3", "C", "1", "D", "1"],
         ["0004", "W2", "E", "1", "F", "1"],
         ["0005", "W9", "P", "1", "Q", "1"]]),
         "FROMTO.LOG": b""},
     absent=["FROMTO.tmp", "pins.txt.cnv"])


# ---------------------------------------------------------------- compare (-c OLD NEW)

def compare_list(wires, first=1):
    """A From-To list of the default profile, wires as "WIRE FROM PIN TO PIN"."""
    return fromto(["FROM-TO LIST"], [STD_TITLE] + [
        ["%04d" % (first + i)] + w.split(" ") for i, w in enumerate(wires)])


def compare_line(mark, *values):
    """A line of a compare's report: the mark, then the row as its list has it."""
    return mark + " " + "".join('"%s"\t' % v for v in values) + "\n"


def compare_report(lines, removed, added, changed, moved=0, titles=STD_TITLE):
    """A compare's report on standard output (UTF-8): the title row, the lines, the counts."""
    return (compare_line("", *titles)[1:] + "".join(lines)
            + "比較：削除<%d>、追加<%d>、変更<%d>、付替<%d>\n" % (removed, added, changed, moved))


def compare_change(title, old, new):
    """A line under a changed or moved wire: a cell that changed."""
    return "  %s: %s → %s\n" % (title, old, new)


COMPARE_OLD = compare_list(["W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A1", "W2 TB1 3 LP1 4", "W3 TB2 1 LP2 1",
                            "W6 TB2 2 LP3 1"])
COMPARE_NEW = compare_list(["W1 CB1 1 MC1 2", "W2 LP1 4 TB1 3", "W1 MC1 2 RY2 A1", "W4 TB2 1 LP2 1",
                            "W7 TB3 1 LP4 1"])
COMPARE_LISTS = {"old.txt": COMPARE_OLD, "new.txt": COMPARE_NEW}
COMPARE_DIFFERENCE_LINES = [
    compare_line("*", "0003", "W1", "MC1", "2", "RY2", "A1"),
    compare_change("No", "0002", "0003"),
    compare_change("To", "RY1", "RY2"),
    compare_line("~", "0004", "W4", "TB2", "1", "LP2", "1"),
    compare_change("Wire", "W3", "W4"),
    compare_line("-", "0005", "W6", "TB2", "2", "LP3", "1"),
    compare_line("+", "0005", "W7", "TB3", "1", "LP4", "1")]
COMPARE_DIFFERENCES = compare_report(COMPARE_DIFFERENCE_LINES, 1, 1, 1, 1)
# Nothing but standard output: no report file, no lock, no work file.
COMPARE_ABSENT = ["FROMTO.LOG", "FROMTO.tmp", "fromto.lock", "new.txt.diff.txt",
                  "old.txt.diff.txt"]
# Trouble: nothing written, the pin list not converted.
COMPARE_TROUBLE_ABSENT = ["FROMTO.LOG", "FROMTO.tmp", "fromto.lock", "new.txt.diff.txt",
                          "pins.txt.diff.txt", "old.txt.diff.txt", "pins.txt.cnv",
                          "new.txt.diff.txt.tmp"]
COMPARE_PINS = lines("FROM-TO LIST", TITLE, pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
                     pin("W1", "1", "N1", "30", "50", "H2", "2", "MC1"))

case("compare_differences",
     "The README example: a wire's end moved to another relay, a wire renumbered, one removed, "
     "one added; a wire whose ends swap places is the same. The report on standard output, "
     "ordered by wire number, exit code 1, no file touched.",
     args=["-c", "old.txt", "new.txt"], files=COMPARE_LISTS, expected=COMPARE_LISTS,
     stdout=COMPARE_DIFFERENCES, absent=COMPARE_ABSENT, exit=1)
case("compare_long_form", "--compare is -c; the profile may come after the lists.",
     args=["--compare", "old.txt", "new.txt", "-p", "DEDODERA"], files=COMPARE_LISTS,
     expected=COMPARE_LISTS, stdout=COMPARE_DIFFERENCES, absent=COMPARE_ABSENT, exit=1)
COMPARE_SAME = compare_list(["W3 TB2 1 LP2 1", "W6 LP3 1 TB2 2", "W2 LP1 4 TB1 3",
                             "W1 CB1 1 MC1 2", "W1 RY1 A1 MC1 2"], first=101)
case("compare_same",
     "Rows shuffled, ends swapped and renumbered: the same wires, exit code 0, the title row "
     "and the summary alone.",
     args=["-c", "old.txt", "new.txt"], files={"old.txt": COMPARE_OLD, "new.txt": COMPARE_SAME},
     expected={"old.txt": COMPARE_OLD, "new.txt": COMPARE_SAME},
     stdout=compare_report([], 0, 0, 0), absent=COMPARE_ABSENT)
REPEATED_OLD = compare_list(["W1 A 1 B 1", "W1 A 1 B 1", "W7 C 1 D 1"])
REPEATED_NEW = compare_list(["W1 B 1 A 1", "W2 A 1 B 1", "W7 C 1 D 1"])
case("compare_repeated_wires",
     "Two wires between the same pins, W1 and W1, become W1 and W2: the second one changed.",
     args=["-c", "old.txt", "new.txt"], files={"old.txt": REPEATED_OLD, "new.txt": REPEATED_NEW},
     expected={"old.txt": REPEATED_OLD, "new.txt": REPEATED_NEW},
     stdout=compare_report([compare_line("~", "0002", "W2", "A", "1", "B", "1"),
                            compare_change("Wire", "W1", "W2")], 0, 0, 1),
     absent=COMPARE_ABSENT, exit=1)

OTHER_COMPARE_KVS = sjis(
    "; no numbering, the to-pin first, Japanese titles\n[Files]\nWorkFile=FROMTO\n"
    "ReportFile=FROMTO.LOG\n[Header]\nLine=配線表\nTitleRow=1\n[Input]\n"
    + "".join("Column=%s\n" % c for c in STD_COLUMNS)
    + "[Output]\nGroup=3\nGroup=1\nGroup=2\n[Columns.3]\nColumn=SYMBOL,行き先\n"
    "Column=PINNO,ピン\n[Columns.1]\nColumn=SENBAN,線番\n[Columns.2]\nColumn=SYMBOL,元\n"
    "Column=PINNO,元ピン\nColumn=PAGE,シート\n")


OTHER_COMPARE_TITLES = ["行き先", "ピン", "線番", "元", "元ピン", "シート"]


def other_compare_list(rows):
    return fromto(["配線表"], [OTHER_COMPARE_TITLES] + [r.split(" ") for r in rows])


OTHER_OLD = other_compare_list(["表示灯 1 線番1 端子台ソ 2 1", "リレー A1 線番2 表示灯 2 1"])
OTHER_NEW = other_compare_list(["端子台ソ 2 線番1 表示灯 1 1", "リレー A1 線番2 表示灯 2 2"])
case("compare_other_profile",
     "A profile without numbering, the to-pin group first, Shift-JIS titles and values (ソ ends "
     "in the byte of a backslash): the ends are SYMBOL and PINNO, the wire number and the sheet "
     "are attributes; the report in UTF-8.",
     args=["-p", "./other", "-c", "old.txt", "new.txt"],
     files={"old.txt": OTHER_OLD, "new.txt": OTHER_NEW, "other.kvs": OTHER_COMPARE_KVS},
     expected={"old.txt": OTHER_OLD, "new.txt": OTHER_NEW, "other.kvs": OTHER_COMPARE_KVS},
     stdout=compare_report([compare_line("~", "リレー", "A1", "線番2", "表示灯", "2", "2"),
                            compare_change("シート", "1", "2")],
                           0, 0, 1, titles=OTHER_COMPARE_TITLES),
     absent=COMPARE_ABSENT, exit=1)

# The wire's sub-net shown, as a designer's profile does, and not compared:
# the CAD suite renumbers sub-nets from one revision to the next.
NET_TITLES = ["No", "Wire", "Net", "From", "From pin", "To", "To pin"]
NET_PROFILE = profile(comment="the wire's sub-net shown", group_columns={
    "1": ["SENBAN,Wire", "SUBNET,Net"], "2": ["SYMBOL,From", "PINNO,From pin"],
    "3": ["SYMBOL,To", "PINNO,To pin"]})
NET_IGNORE_KVS = NET_PROFILE + lines("[Compare]", "Ignore=subnet")


def net_compare_list(rows):
    return fromto(["FROM-TO LIST"], [NET_TITLES] + [r.split(" ") for r in rows])


NET_OLD = net_compare_list(["0001 W601 F6N14 CB1 1 TB1 12", "0002 W609 F6N15 MC1 2 TB1 13",
                            "0003 W611 F6N16 RY1 A1 TB1 14"])
NET_NEW = net_compare_list(["0001 W601 F6N13 CB1 1 TB1 12", "0002 W609 F6N14 MC1 2 TB1 4",
                            "0003 W611A F6N15 RY1 A1 TB1 14"])
NET_DIFFERENCE_LINES = [
    compare_line("*", "0002", "W609", "F6N14", "MC1", "2", "TB1", "4"),
    compare_change("To pin", "13", "4"),
    compare_line("~", "0003", "W611A", "F6N15", "RY1", "A1", "TB1", "14"),
    compare_change("Wire", "W611", "W611A")]
case("compare_ignored_column",
     "[Compare] Ignore=subnet: sub-nets renumbered make no wire changed and are not named; a "
     "wire's end moved to another terminal is one item (*) naming the pin, a renamed wire number "
     "one changed item (~).",
     args=["-c", "old.txt", "new.txt", "-p", "./net"],
     files={"old.txt": NET_OLD, "new.txt": NET_NEW, "net.kvs": NET_IGNORE_KVS},
     expected={"old.txt": NET_OLD, "new.txt": NET_NEW, "net.kvs": NET_IGNORE_KVS},
     stdout=compare_report(NET_DIFFERENCE_LINES, 0, 0, 1, 1, titles=NET_TITLES),
     absent=COMPARE_ABSENT, exit=1)
for name, ignore, about in [
        ("compare_ignore_no_column", "Ignore=Net",
         "[Compare] Ignore names a title, not a column: a profile error with its line, exit code "
         "2, nothing written."),
        ("compare_ignore_end", "Ignore=PINNO",
         "[Compare] Ignore names a column of the ends, which tell the wires apart: a profile "
         "error with its line, exit code 2, nothing written.")]:
    bad_kvs = NET_PROFILE + lines("[Compare]", ignore)
    case(name, about, args=["-c", "old.txt", "new.txt", "-p", "./net"],
         files={"old.txt": NET_OLD, "new.txt": NET_NEW, "net.kvs": bad_kvs},
         expected={"old.txt": NET_OLD, "new.txt": NET_NEW, "net.kvs": bad_kvs},
         stderr="fromto: 設定ファイル<./net.kvs>の%d行目が不正です：%s\n"
         % (bad_kvs.count(b"\n"), ignore),
         absent=COMPARE_TROUBLE_ABSENT, exit=2)

case("compare_one_path",
     "-c with one path: the message, exit code 2, and the pin list is not converted.",
     args=["-c", "pins.txt"], files={"pins.txt": COMPARE_PINS},
     expected={"pins.txt": COMPARE_PINS},
     stderr="fromto: 比較には旧と新の2つのFrom-Toリストを指定してください。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
case("compare_pin_list",
     "A pin list given as the old list: the message names the file and the line, exit code 2, "
     "nothing written.",
     args=["-c", "pins.txt", "new.txt"], files={"pins.txt": COMPARE_PINS, "new.txt": COMPARE_NEW},
     expected={"pins.txt": COMPARE_PINS, "new.txt": COMPARE_NEW},
     stderr="fromto: ファイル<pins.txt>はFrom-Toリストではなくピンリストです（2行目）。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
case("compare_list_missing", "A list that is not there: its message, exit code 2.",
     args=["-c", "old.txt", "none.txt"], files={"old.txt": COMPARE_OLD},
     expected={"old.txt": COMPARE_OLD},
     stderr="fromto: 入力パス<none.txt>が見つかりません。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
WRONG_CELLS = COMPARE_NEW.replace(b'"W4"\t', b"")
case("compare_wrong_cells",
     "A row of the new list with a cell too few: the message names the file and the line, "
     "exit code 2.",
     args=["-c", "old.txt", "new.txt"], files={"old.txt": COMPARE_OLD, "new.txt": WRONG_CELLS},
     expected={"old.txt": COMPARE_OLD, "new.txt": WRONG_CELLS},
     stderr="fromto: ファイル<new.txt>の6行目が6個のセルのFrom-Toリストの行ではありません。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
OTHER_HEADER = COMPARE_OLD.replace(b"FROM-TO LIST", b"FROM-TO")
case("compare_other_header",
     "A list written with another profile (another header line): the message names the file, "
     "the line and the header line expected, exit code 2.",
     args=["-c", "old.txt", "new.txt"], files={"old.txt": OTHER_HEADER, "new.txt": COMPARE_NEW},
     expected={"old.txt": OTHER_HEADER, "new.txt": COMPARE_NEW},
     stderr="fromto: ファイル<old.txt>の1行目が設定のヘッダー行<FROM-TO LIST>と違います。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
NO_ENDS_KVS = profile(comment="no column for both pins", group_columns={
    "1": ["SENBAN,Wire"], "2": ["SYMBOL,From"], "3": ["PINNO,To pin"]}, groups=("1", "2", "3"))
case("compare_no_ends",
     "A profile that shows no column for both pins cannot compare: its message, exit code 2.",
     args=["-c", "old.txt", "new.txt", "-p", "./noends"],
     files={"old.txt": COMPARE_OLD, "new.txt": COMPARE_NEW, "noends.kvs": NO_ENDS_KVS},
     expected={"old.txt": COMPARE_OLD, "new.txt": COMPARE_NEW, "noends.kvs": NO_ENDS_KVS},
     stderr="fromto: 設定ファイル<./noends.kvs>には両方のピンに出す列がないため、比較できません。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)
case("compare_profile_missing", "A profile that is not there: its message, exit code 2.",
     args=["-p", "./nothere", "-c", "old.txt", "new.txt"], files=COMPARE_LISTS,
     expected=COMPARE_LISTS, stderr="fromto: 設定ファイル<./nothere.kvs>が見つかりません。\n",
     absent=COMPARE_TROUBLE_ABSENT, exit=2)


# ---------------------------------------------------------------- writing


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def write_case(folder, c):
    """The files that the Linux and the wine runner read alike; each generator
    writes the rest itself."""
    write(os.path.join(folder, "about"), c["about"] + "\n")
    if c["args"]:
        write(os.path.join(folder, "args"), "".join(a + "\n" for a in c["args"]))
    for rel, data in c["files"].items():
        write(os.path.join(folder, "in", rel), data)
        if data.startswith(b"#!"):
            p = os.path.join(folder, "in", rel)
            os.chmod(p, os.stat(p).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    for rel, data in c["expected"].items():
        write(os.path.join(folder, "expected", rel), data)
    if c["absent"]:
        write(os.path.join(folder, "absent"), "".join(a + "\n" for a in c["absent"]))
    if c["exit"]:
        write(os.path.join(folder, "exit"), "%d\n" % c["exit"])
    if c["setup"]:
        write(os.path.join(folder, "setup"), c["setup"])


def main():
    write(os.path.join(ROOT, "examples", "pinlist.txt"), EXAMPLE)
    for name, c in CASES.items():
        folder = os.path.join(HERE, "cases", name)
        if not os.path.isdir(folder):
            folder = os.path.join(HERE, "pending", name)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        write_case(folder, c)
        if c["program"]:
            write(os.path.join(folder, "program"), c["program"])
        if c["path"]:
            write(os.path.join(folder, "path"), c["path"])
        for rel, data in c["extra"].items():
            write(os.path.join(folder, rel), data)
        if c["stderr"]:
            write(os.path.join(folder, "stderr"), c["stderr"])
        if c["stdout"]:
            write(os.path.join(folder, "stdout"), c["stdout"])
        if c["check"]:
            write(os.path.join(folder, "check"), c["check"])
        if c["viewer"]:
            write(os.path.join(folder, "viewer"), c["viewer"])


if __name__ == "__main__":
    main()
