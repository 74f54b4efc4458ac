#!/usr/bin/env python3
"""Writes the end-to-end cases for hostile and broken input (tests/cases/bad_*)
and for paths and profile texts that must never be interpreted
(tests/cases/security_*), with the helpers and the writer of make_fixtures.py.

Every expected result below is worked out by hand from the conversion rules.
Inputs too large or too random to keep in the repository are made by the
case's setup script; their checks test what the rules fix for any input.
Run: python3 tests/make_bad_cases.py
"""

import os

import make_fixtures as mf
from make_fixtures import (CRLF, STD, STD_TITLE, TITLE, case, fromto, lines, missing_column,
                           msg_box, not_found, pin, profile, report, report_cannot_open, sjis)

ARGS = ["-n", "-p", "./std", "pins.txt"]
NOTHING_WRITTEN = ["FROMTO.LOG", "FROMTO.tmp", "pins.txt.cnv"]
LIST_START = fromto(["FROM-TO LIST"], [STD_TITLE])


def raw_row(*values):
    """A row of byte values, quoted and tab-separated, for bytes Shift-JIS cannot encode."""
    return b"\t".join(b'"' + v + b'"' for v in values)


def two_pins(second_pinno="2", second_symbol="RY1"):
    """One net N1 of two pins on one sheet, left to right."""
    return [pin("W1", "1", "N1", "10", "50", "H1", "1", "CB1"),
            pin("W1", "1", "N1", "30", "50", "H2", second_pinno, second_symbol)]


N1_WIRE = ["W1", "CB1", "1", "RY1", "2"]

# A wrapper that runs the program as the unprivileged user nobody: as root,
# permissions do not stop reading or writing. The case's folders are opened to
# nobody first.
AS_NOBODY = """chmod 755 "$WORK/.."
cat >as-nobody <<EOF
#!/bin/sh
exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$FROMTO" "\\$@"
EOF
chmod 755 as-nobody
"""

# ---------------------------------------------------------------- bad input

case("bad_only_crs",
     "5000 CRs and nothing else: a lone CR is no line end, so the file is one line, the header "
     "line; no pin row is left: the no-data message, exit 1, the pin list kept.",
     args=ARGS,
     files={"std.kvs": STD},
     setup="head -c 5000 /dev/zero | tr '\\0' '\\r' >pins.txt\n",
     expected={"pins.txt": b"\r" * 5000, "FROMTO.LOG": report(mf.NO_DATA)},
     absent=["FROMTO.tmp", "pins.txt.cnv"],
     exit=1,
     stderr=msg_box(mf.NO_DATA))

case("bad_nul_bytes",
     "NUL bytes are ordinary bytes: a line of three NULs is a row without quotes (a pin on the "
     "empty sub-net, alone), and N<NUL> is a sub-net of its own whose values keep their NULs.",
     args=ARGS,
     files={"std.kvs": STD,
            "pins.txt": lines("FROM-TO LIST", TITLE, "\0\0\0",
                              pin("W\0", "1", "N\0", "10", "50", "H1", "1", "CB\0"),
                              pin("W\0", "1", "N\0", "30", "50", "H2", "A\0", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"],
                                  [STD_TITLE, ["0001", "W\0", "CB\0", "1", "RY1", "A\0"]]),
               "FROMTO.LOG": b""})

# The second row's last value ends in a lead byte: the pre-pass reads the
# closing quote as its trail byte, finds no closing quote, and drops the value
# when it rebuilds the row. Bytes that are no lead byte (0xFF, 0x80, 0xA0), and
# a lead byte followed by a blank, pass unchanged.
INVALID_SJIS_PINS = (lines("FROM-TO LIST", TITLE)
                     + raw_row(b"W1", b"1", b"N1", b"10", b"50", b"H1", b"1", b"P", b"", b"", b"",
                               b"CB\xff\x80\xa0") + b"\r\n"
                     + raw_row(b"W1", b"1", b"N1", b"30", b"50", b"H2", b"2\x81 ", b"P", b"", b"",
                               b"", b"RY\x81") + b"\r\n")
case("bad_invalid_sjis",
     "Bytes that are not Shift-JIS: non-lead bytes pass unchanged; a lead byte just before a "
     "closing quote takes the quote as its second byte, so the pre-pass drops that last value "
     "and the To cell is empty.",
     args=ARGS,
     files={"std.kvs": STD, "pins.txt": INVALID_SJIS_PINS},
     expected={"pins.txt": LIST_START + b'"0001"\t"W1"\t"CB\xff\x80\xa0"\t"1"\t""\t"2\x81 "\t\r\n',
               "FROMTO.LOG": b""})

NO_HEADER = profile(header=(), title="0")
# ---------------------------------------------------------------- files that are no pin list

BOM_REFUSED = "ファイル<pins.txt>はShift-JISで保存してください。\n"
NO_SUBNETS = ("ファイル<pins.txt>にSUBNETの値がある行がありません。ピンリストではないか、"
              "設定ファイルの[Input]が合っていません。\n")
EXAMPLE_TEXT = mf.EXAMPLE.decode("cp932")
NOT_PIN_LISTS = [
    ("bad_utf8_bom", "saved with a UTF-8 byte-order mark, under a profile without header lines",
     "./nohead", b"\xef\xbb\xbf" + lines(*two_pins()), BOM_REFUSED),
    ("bad_utf16_le", "saved by an editor as Unicode text (UTF-16 little-endian, with its mark)",
     "./std", b"\xff\xfe" + EXAMPLE_TEXT.encode("utf-16-le"), BOM_REFUSED),
    ("bad_utf16_be", "saved as UTF-16 big-endian, with its mark",
     "./std", b"\xfe\xff" + EXAMPLE_TEXT.encode("utf-16-be"), BOM_REFUSED),
    ("bad_excel_csv", "the example saved by Excel as CSV: commas, no quotes",
     "./std", sjis(EXAMPLE_TEXT.replace('"', "").replace("\t", ",")), NO_SUBNETS),
    ("bad_unquoted_tabs", "the example's text without its quotes",
     "./std", sjis(EXAMPLE_TEXT.replace('"', "")), NO_SUBNETS),
    ("bad_no_subnet_values", "quoted rows of which none, connector rows included, has a SUBNET",
     "./std", lines("FROM-TO LIST", TITLE,
                    pin("W1", "1", "", "10", "50", "H1", "1", "XR1", ident="NXFR", code="X1"),
                    pin("W1", "1", "", "10", "50", "H1", "1", "CB1"),
                    pin("W1", "1", "", "30", "50", "H2", "2", "RY1")), NO_SUBNETS),
]
for name, what, profile_name, data, message in NOT_PIN_LISTS:
    case(name,
         "A file that is no pin list, " + what + ": refused before anything is written, with "
         "its message in a message box only, exit 1, the file as it was.",
         args=["-n", "-p", profile_name, "pins.txt"],
         files={"std.kvs": STD, "nohead.kvs": NO_HEADER, "pins.txt": data},
         expected={"pins.txt": data},
         absent=NOTHING_WRITTEN,
         exit=1,
         stderr=msg_box(message))

case("bad_converted_with_other_profile",
     "A From-To list converted again with another profile, one without a title row, which its "
     "title row cannot tell: its rows, each ending with its last cell's tab as no pin-list row "
     "does, tell it; refused before anything is written, the list kept.",
     args=["-n", "-p", "./notitle", "pins.txt"],
     files={"notitle.kvs": profile(title="0"), "pins.txt": mf.STD_OUT},
     expected={"pins.txt": mf.STD_OUT},
     absent=NOTHING_WRITTEN,
     exit=1,
     stderr=msg_box("ファイル<pins.txt>は既にFrom-Toリストです。\n"))

CR_ONLY = sjis(EXAMPLE_TEXT.replace("\r\n", "\r"))
case("bad_cr_line_ends",
     "The example with CR-only line ends (an old Mac editor): one line, so no row after the "
     "header lines, and the run stops with the no-data message; the file keeps its bytes, every "
     "line end included.",
     args=ARGS,
     files={"std.kvs": STD, "pins.txt": CR_ONLY},
     expected={"pins.txt": CR_ONLY, "FROMTO.LOG": report(mf.NO_DATA)},
     absent=["FROMTO.tmp", "pins.txt.cnv"],
     exit=1,
     stderr=msg_box(mf.NO_DATA))

case("bad_read_only_pin_list",
     "A pin list without any write permission bit, in a folder the run may write: refused "
     "before it is read, even for root, with its message in a message box only; the file as it "
     "was, nothing written.",
     args=ARGS,
     files={"std.kvs": STD, "pins.txt": lines("FROM-TO LIST", TITLE, *two_pins())},
     setup="chmod 444 pins.txt\n",
     expected={"pins.txt": lines("FROM-TO LIST", TITLE, *two_pins())},
     absent=NOTHING_WRITTEN,
     exit=1,
     stderr=msg_box("ファイル<pins.txt>は読み取り専用です。\n"),
     check='test "$(stat -c %a pins.txt)" = 444\n')

PICTURED = STD + b"[Picture]\r\nWrite=1\r\n"
for mode in ("600", "640"):
    case("bad_private_pin_list_" + mode,
         "A pin list of mode %s: the From-To list and the picture beside it get the same "
         "bits, whatever the umask; the report file keeps the folder's." % mode,
         args=["-n", "-p", "./pictured", "pins.txt"],
         files={"pictured.kvs": PICTURED, "pins.txt": lines("FROM-TO LIST", TITLE, *two_pins())},
         setup="chmod %s pins.txt\numask 000\n" % mode,
         expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE])},
         absent=["FROMTO.tmp", "pins.txt.html.tmp"],
         check='test "$(stat -c %%a pins.txt)" = %s\ntest "$(stat -c %%a pins.txt.html)" = %s\n'
               % (mode, mode))

# A row cut short after its pin number, whose quote is left open: too short
# for a connector's code, so its values are cut from its line as it is.
SHORT_OPEN_ROW = '"W1"\t"1"\t"N1"\t"30"\t"50"\t"H2"\t"2'
case("bad_unclosed_last_value",
     "A pin row cut short after its pin number, that value's closing quote missing: the value "
     "ends at the line's end, so no cell holds a line end, and the compare reads the list back "
     "as itself.",
     args=ARGS,
     files={"std.kvs": STD, "pins.txt": lines("FROM-TO LIST", TITLE, two_pins()[0], SHORT_OPEN_ROW)},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001", "W1", "CB1", "1", "", "2"]]),
               "FROMTO.LOG": b""},
     check='"$FROMTO" -p ./std -c pins.txt pins.txt >compared\n')

# 10 MiB of 'x': one line, a row without quotes, so a pin without a sub-net.
case("bad_long_line_10mb",
     "A line of 10 MiB without quotes between the title row and two pins of N1: read whole, "
     "a pin without a sub-net and so without a wire; the run ends normally.",
     args=ARGS,
     files={"std.kvs": STD, "head.txt": lines("FROM-TO LIST", TITLE),
            "rows.txt": lines(*two_pins())},
     setup="{ cat head.txt; head -c 10485760 /dev/zero | tr '\\0' x; printf '\\r\\n'; "
           "cat rows.txt; } >pins.txt\nrm head.txt rows.txt\n",
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE]),
               "FROMTO.LOG": b""},
     absent=["FROMTO.tmp", "pins.txt.cnv"])

# 128 input columns, SYMBOL the last (value 127, the 256th piece of a row).
WIDE_COLUMNS = mf.STD_COLUMNS[:11] + ["F%d" % i for i in range(11, 127)] + ["SYMBOL"]
assert len(WIDE_COLUMNS) == 128


def wide_row(x, handle, pinno, symbol):
    values = ["W1", "1", "N1", x, "50", handle, pinno, "P", "", "", ""]
    values += ["f"] * 116 + [symbol] + ["z"] * 172
    assert len(values) == 300
    return mf.row(*values)


case("bad_300_values",
     "Rows of 300 quoted values under a profile of 128 columns: value 127 (SYMBOL) is the last "
     "a row gives; the values after it are ignored.",
     args=["-n", "-p", "./wide", "pins.txt"],
     files={"wide.kvs": profile(columns=WIDE_COLUMNS),
            "pins.txt": lines("FROM-TO LIST", '"title"', wide_row("10", "H1", "1", "CB1"),
                              wide_row("30", "H2", "2", "RY1"))},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE]),
               "FROMTO.LOG": b""})

case("bad_only_quotes",
     "Two rows of 31 double quotes: every value is empty, so they are two pins without a "
     "sub-net, in no net and without a wire; only N1 gives one.",
     args=ARGS,
     files={"std.kvs": STD,
            "pins.txt": lines("FROM-TO LIST", TITLE, '"' * 31, '"' * 31, *two_pins())},
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE]),
               "FROMTO.LOG": b""})

# 64 KiB from bash's generator with a fixed seed, each byte written as an octal escape.
RANDOM_BYTES = """random_bytes() {  # count seed
  local escapes="" byte i
  RANDOM=$2
  for ((i = 0; i < $1; i++)); do
    printf -v byte '\\\\%03o' $((RANDOM % 256))
    escapes+=$byte
  done
  printf "$escapes"
}
"""
case("bad_random_binary",
     "64 KiB of random bytes from a fixed seed after the header lines, without Ctrl-Z (which "
     "would end the file there): no crash, exit 0, a "
     "From-To list that begins with the header line and title row and whose every line end is "
     "CR LF, no message, no file left behind.",
     args=ARGS,
     files={"std.kvs": STD, "head.txt": lines("FROM-TO LIST", TITLE)},
     setup=RANDOM_BYTES
     + "{ cat head.txt; random_bytes 65536 6 | tr -d '\\032'; } >pins.txt\nrm head.txt\n",
     check='set -e\ncmp -n $(stat -c %s "$CASE_DIR/list_start") "$CASE_DIR/list_start" pins.txt\n'
           "line_ends=$(tr -cd '\\n' <pins.txt | wc -c)\n"
           "test \"$line_ends\" = \"$(LC_ALL=C grep -a -c $'\\r$' pins.txt)\"\n",
     extra={"list_start": LIST_START},
     expected={"FROMTO.LOG": b""},
     absent=["FROMTO.tmp", "pins.txt.cnv"])

PINS = lines("FROM-TO LIST", TITLE, *two_pins())

case("bad_unreadable_pin_list",
     "A pin list its user may write but not read (run as nobody, as root reads everything): "
     "it cannot be opened, so the run stops before writing anything, with exit code 1 and no "
     "message.",
     args=ARGS,
     program="@DIR@/as-nobody\n",
     files={"std.kvs": STD, "pins.txt": PINS},
     setup=AS_NOBODY + 'chmod 777 "$WORK"\nchmod 222 pins.txt\n',
     expected={"pins.txt": PINS},
     absent=NOTHING_WRITTEN,
     exit=1)

case("bad_read_only_folder",
     "A pin list in a folder its user may not write (run as nobody): the folder's lock file "
     "cannot be created, so the run stops before it reads anything; exit code 1, the pin list "
     "as it was, nothing written.",
     args=ARGS,
     program="@DIR@/as-nobody\n",
     files={"std.kvs": STD, "pins.txt": PINS},
     setup=AS_NOBODY + 'chmod 555 "$WORK"\n',
     expected={"pins.txt": PINS},
     absent=NOTHING_WRITTEN + ["fromto.lock"],
     stderr=msg_box(mf.cannot_write("fromto.lock")),
     exit=1)

case("bad_read_only_folder_locked_before",
     "As bad_read_only_folder, with the lock file left there by an earlier run: the lock is "
     "taken, then the work file cannot be created, nor the report file that would say so (its "
     "text on standard error), nor the joined copy; exit code 1, the pin list as it was.",
     args=ARGS,
     program="@DIR@/as-nobody\n",
     files={"std.kvs": STD, "pins.txt": PINS, "fromto.lock": b""},
     setup=AS_NOBODY + 'chmod 555 "$WORK"\n',
     expected={"pins.txt": PINS, "fromto.lock": b""},
     absent=NOTHING_WRITTEN,
     stderr=report_cannot_open("FROMTO.LOG"),
     exit=1)

case("bad_pin_list_fifo",
     "A named pipe given as the pin list is no file to convert: it is not opened (opening it "
     "would wait for a writer for ever), exit 1, nothing written.",
     args=ARGS,
     files={"std.kvs": STD},
     setup="mkfifo pins.txt\n",
     check="test -p pins.txt\n",
     absent=NOTHING_WRITTEN,
     exit=1)

case("bad_report_file_fifo",
     "A named pipe at the report file's path is not opened (no reader would ever come): the "
     "From-To list cannot be completed, the text on standard error, exit 1, the pin list kept.",
     args=ARGS,
     files={"std.kvs": STD, "pins.txt": PINS},
     setup="mkfifo FROMTO.LOG\n",
     check="test -p FROMTO.LOG\n",
     expected={"pins.txt": PINS},
     absent=["FROMTO.tmp", "pins.txt.cnv"],
     exit=1,
     stderr=report_cannot_open("FROMTO.LOG"))

# 129 input columns; the 129th Column line is line 137 of the file (8 lines before [Input]'s first).
WIDER_COLUMNS = mf.STD_COLUMNS + ["C%d" % i for i in range(12, 129)]
assert len(WIDER_COLUMNS) == 129
case("bad_profile_129_columns",
     "A profile with 129 input columns: the 129th Column line is a bad line, exit 1, the pin "
     "list untouched, nothing written.",
     args=["-n", "-p", "./wide", "pins.txt"],
     files={"wide.kvs": profile(columns=WIDER_COLUMNS), "pins.txt": PINS},
     expected={"pins.txt": PINS},
     absent=NOTHING_WRITTEN,
     exit=1,
     stderr=msg_box("設定ファイル<./wide.kvs>の137行目が不正です：Column=C128\n"))

# What the random line says cannot be known without running the generator, so
# standard error is caught by a wrapper and its shape checked.
case("bad_profile_random_bytes",
     "A profile of 4 KiB of random bytes from a fixed seed: one bad-line message, exit 1, the "
     "pin list untouched, nothing written.",
     args=["-n", "-p", "./random", "pins.txt"],
     program="@DIR@/catch-stderr\n",
     files={"pins.txt": PINS},
     setup=RANDOM_BYTES + "random_bytes 4096 129 >random.kvs\n"
           "cat >catch-stderr <<EOF\n#!/bin/sh\nexec \"$FROMTO\" \"\\$@\" 2>\"$WORK/stderr.txt\"\nEOF\n"
           "chmod +x catch-stderr\n",
     check="set -e\ntest $(wc -l <stderr.txt) = 1\n"
           "LC_ALL=C grep -q -a '^fromto: 設定ファイル<./random.kvs>の[0-9]*行目が不正です：' "
           "stderr.txt\n",
     expected={"pins.txt": PINS},
     absent=NOTHING_WRITTEN,
     exit=1)

# ---------------------------------------------------------------- security

# Written by the follow-up program: how many arguments it got, then each.
COUNT_ARGS = b"""#!/bin/sh
printf '%s\\n' "$#" "$@" >followup.args
"""
SHELL_NAME = "a b;touch x;'c' \"d\" $(touch y) `touch z` & touch w.txt"
case("security_shell_metacharacters",
     "A pin list whose name holds blanks, quotes, ';', '&', $(...) and backquotes: the "
     "follow-up program and the viewer each get it as one argument, and no shell ever runs "
     "what it holds (no file x, y, z or w appears).",
     args=["-e", "after", "-p", "./std", SHELL_NAME],
     program=mf.PROGRAM_COPY,
     files={"std.kvs": STD, "pins.txt": PINS, "bin/after": COUNT_ARGS},
     setup=mf.COPY_PROGRAM + "mv pins.txt \"%s\"\n" % SHELL_NAME.replace("$", "\\$").replace(
         "`", "\\`").replace('"', '\\"'),
     expected={"followup.args": "1\n%s\n" % SHELL_NAME, "FROMTO.LOG": b""},
     viewer=SHELL_NAME + "\n",
     check='cmp "$CASE_DIR/converted" "%s"\n' % SHELL_NAME.replace("$", "\\$").replace(
         "`", "\\`").replace('"', '\\"'),
     extra={"converted": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE])},
     absent=["x", "y", "z", "w.txt", "bin/x", "bin/y", "bin/z", "bin/w.txt"])

case("security_leading_dash",
     "A pin list named '-x pins.txt', given unquoted as the only arguments: the first is a "
     "switch without effect, the whole tail names the file. The viewer gets './-x pins.txt', "
     "which it cannot take for an option.",
     args=["-x", "pins.txt"],
     program=mf.PROGRAM_COPY,
     files={"bin/DEDODERA.kvs": STD, "-x pins.txt": PINS},
     setup=mf.COPY_PROGRAM,
     expected={"-x pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE]),
               "FROMTO.LOG": b""},
     viewer="./-x pins.txt\n")

case("security_followup_parent",
     "A follow-up name that climbs out of the program's folder ('../after', which exists and "
     "could run) is not started.",
     args=["-n", "-e", "../after", "-p", "./std", "pins.txt"],
     program=mf.PROGRAM_COPY,
     files={"std.kvs": STD, "pins.txt": PINS, "after": COUNT_ARGS},
     setup=mf.COPY_PROGRAM,
     expected={"pins.txt": fromto(["FROM-TO LIST"], [STD_TITLE, ["0001"] + N1_WIRE])},
     absent=["followup.args"])

FORMAT_COLUMNS = [c for c in mf.STD_COLUMNS if c != "IDENT"]
FORMAT_HEADER = "%s%n%x %%d"
case("security_format_directives",
     "Format directives in a profile name, a header line, column titles and pin values are "
     "written as text: in the missing-column message (report file and standard error), the "
     "header, the title row and the cells.",
     args=["-n", "-p", "./fmt%n%s", "pins.txt"],
     files={"fmt%n%s.kvs": profile(
                header=(FORMAT_HEADER,), columns=FORMAT_COLUMNS,
                group_columns={"1": ["SENBAN,%%"], "2": ["SYMBOL,%s From", "PINNO,%n"],
                               "3": ["SYMBOL,To %d", "PINNO,To pin"]}),
            "pins.txt": lines(FORMAT_HEADER, "title",
                              mf.row("W1", "1", "N1", "10", "50", "H1", "1", "", "", "",
                                     "%s%n"),
                              mf.row("W1", "1", "N1", "30", "50", "H2", "2", "", "", "",
                                     "%p"))},
     expected={"pins.txt": fromto([FORMAT_HEADER], [
         ["No", "%%", "%s From", "%n", "To %d", "To pin"],
         ["0001", "W1", "%s%n", "1", "%p", "2"]]),
               "FROMTO.LOG": report(missing_column("./fmt%n%s", "IDENT"))},
     stderr=msg_box(missing_column("./fmt%n%s", "IDENT")))

case("security_format_input_path",
     "A missing pin list whose name holds format directives: the message shows the name as it "
     "is.",
     args=["-n", "%s%n%d.txt"],
     exit=1,
     stderr=msg_box(not_found("%s%n%d.txt")))


def main():
    # make_fixtures' writer puts a case into tests/cases when its folder exists.
    for name in mf.CASES:
        os.makedirs(os.path.join(mf.HERE, "cases", name), exist_ok=True)
    mf.main()


if __name__ == "__main__":
    # Only the cases above: drop those make_fixtures.py registered on import.
    mine = {n: c for n, c in mf.CASES.items() if n.startswith(("bad_", "security_"))}
    mf.CASES.clear()
    mf.CASES.update(mine)
    main()
