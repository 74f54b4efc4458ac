#!/usr/bin/env python3
"""Writes the Windows-only end-to-end cases into tests/wine/cases (format: see
run_case.sh beside this file), with the pin lists, profiles and helpers of
tests/make_fixtures.py. Run: python3 tests/wine/make_cases.py

In the stand-in programs' records (NAME.args) the first line is the command
line exactly as the program got it, then come its arguments one a line."""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from make_fixtures import (COMPARE_DIFFERENCE_LINES, COMPARE_NEW, COMPARE_OLD,  # noqa: E402
                           COMPARE_SAME, NET_DIFFERENCE_LINES, NET_IGNORE_KVS, NET_NEW,
                           NET_OLD, NET_TITLES, OTHER_COMPARE_TITLES, compare_change,
                           HEADER_ONLY_OUT, LONE_PINS, OTHER_COMPARE_KVS, STD, STD_OUT,
                           STD_PINS, cannot_write, compare_line, not_found, other_compare_list,
                           report, same_as_input, sjis, write, write_case)
from make_fixtures import compare_report as compare_output  # noqa: E402

CASES = {}

# setup lines that put the stand-in program beside fromto.exe as after.exe.
AFTER_BESIDE_PROGRAM = 'cp "$RECORDER" "$PROG/after.exe"\n'


def case(name, about, args=(), cmdline=None, hold=(), files=None, expected=None, absent=(),
         exit=0, setup=None, program=None, at_root=False, boxes=()):
    """boxes: the texts the message boxes show, in order."""
    assert name not in CASES, name
    CASES[name] = dict(about=about, args=args, cmdline=cmdline, hold=hold, files=files or {},
                       expected=expected or {}, absent=absent, exit=exit, setup=setup,
                       program=program, at_root=at_root, boxes=boxes)


def cannot_replace(path):
    return "ファイル<%s>を置き換えられません。\n" % path


def record(command_line, *args):
    """A stand-in program's record (Shift-JIS)."""
    return sjis(command_line + "\n" + "".join(a + "\n" for a in args))


def viewed(path):
    return record('notepad.exe "%s"' % path, path)


# ---------------------------------------------------------------- command line

for name, about, cmdline in [
    ("cmdline_quoted_program",
     "The program's name quoted, then a pin-list path with a blank, unquoted: the whole tail "
     "names the file, and the viewer gets the whole path.",
     '"@PROG@\\fromto.exe" my pins.txt'),
    ("cmdline_unquoted_program",
     "The program's name unquoted and followed by three blanks, then a pin-list path with a "
     "blank, unquoted: the name and the blanks are skipped, the rest names the file.",
     "@PROG@\\fromto.exe   my pins.txt"),
    ("cmdline_quoted_path",
     "A quoted pin-list path: the tail with its quotes names nothing, so the argument without "
     "them is used; the viewer gets it unquoted.",
     '"@PROG@\\fromto.exe" "my pins.txt"'),
]:
    case(name, about, cmdline=cmdline,
         files={"my pins.txt": STD_PINS},
         expected={"my pins.txt": STD_OUT, "FROMTO.LOG": b"", "notepad.args": viewed("my pins.txt")},
         absent=["FROMTO.tmp", "my pins.txt.cnv"])

# ---------------------------------------------------------------- paths

case("no_arguments",
     "No arguments: the message box with nothing between the angle brackets, and no usage, "
     "exit 1.",
     exit=1, absent=["FROMTO.LOG"],
     boxes=[not_found("")])

case("path_backslash_relative",
     "A relative path with backslashes: the work and report files are made in its folder.",
     args=["/n", "/p", ".\\std", "sub\\pins.txt"],
     files={"std.kvs": STD, "sub/pins.txt": STD_PINS},
     expected={"sub/pins.txt": STD_OUT, "sub/FROMTO.LOG": b""},
     absent=["sub/FROMTO.tmp", "FROMTO.LOG", "FROMTO.tmp"])

case("path_backslash_absolute",
     "Absolute profile and pin-list paths with a drive letter and backslashes.",
     args=["/n", "/p", "T:\\work\\std", "T:\\work\\sub\\pins.txt"],
     files={"std.kvs": STD, "sub/pins.txt": STD_PINS},
     expected={"sub/pins.txt": STD_OUT, "sub/FROMTO.LOG": b""},
     absent=["sub/FROMTO.tmp", "FROMTO.LOG", "FROMTO.tmp"])

case("path_drive_root",
     "A pin list at the root of a drive: the work and report files, named with two backslashes "
     "in a row, are made at the root.",
     args=["/n", "/p", "T:\\std", "T:\\pins.txt"], at_root=True,
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b""},
     absent=["FROMTO.tmp", "pins.txt.cnv"])

case("path_drive_root_work_file_unwritable",
     "A folder at the work file's path at the root of a drive: the message names the path as "
     "built, with two backslashes in a row.",
     args=["/n", "/p", "T:\\std", "T:\\pins.txt"], at_root=True, exit=1,
     files={"std.kvs": STD, "pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n"},
     expected={"pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n",
               "FROMTO.LOG": report(cannot_write("T:\\\\FROMTO.tmp"))},
     absent=["pins.txt.cnv"],
     boxes=[cannot_write("T:\\\\FROMTO.tmp")])

# ソ and 表 end in the byte 0x5C: read byte by byte, the path would split inside them.
case("path_sjis_5c",
     "A folder and a pin list named with characters whose second byte is 0x5C (ソ, 表): only "
     "the real backslash separates, so the files are made in ソ.",
     args=["/n", "/p", ".\\std", "ソ\\表ソ.txt"],
     files={"std.kvs": STD, "ソ/表ソ.txt": STD_PINS},
     expected={"ソ/表ソ.txt": STD_OUT, "ソ/FROMTO.LOG": b""},
     absent=["ソ/FROMTO.tmp", "FROMTO.LOG", "FROMTO.tmp"])

case("work_file_unwritable",
     "A folder at the work file's path in a folder named 表ソ: the pin list kept, the message "
     "with the path as built, backslash and Shift-JIS, exit 1.",
     args=["/n", "/p", ".\\std", "表ソ\\pins.txt"], exit=1,
     files={"std.kvs": STD, "表ソ/pins.txt": STD_PINS, "表ソ/FROMTO.tmp/keep": b"keep\n"},
     expected={"表ソ/pins.txt": STD_PINS, "表ソ/FROMTO.tmp/keep": b"keep\n",
               "表ソ/FROMTO.LOG": report(cannot_write("表ソ\\FROMTO.tmp"))},
     absent=["FROMTO.LOG", "表ソ/pins.txt.cnv"],
     boxes=[cannot_write("表ソ\\FROMTO.tmp")])

case("work_file_unwritable_absolute",
     "A folder at the work file's path with an absolute input path: the absolute path in the "
     "message.",
     args=["/n", "/p", ".\\std", "T:\\work\\pins.txt"], exit=1,
     files={"std.kvs": STD, "pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n"},
     expected={"pins.txt": STD_PINS, "FROMTO.tmp/keep": b"keep\n",
               "FROMTO.LOG": report(cannot_write("T:\\work\\FROMTO.tmp"))},
     boxes=[cannot_write("T:\\work\\FROMTO.tmp")])

# Windows names files without regard to case: fromto.tmp is the work file FROMTO.tmp.
case("same_work_file_other_case",
     "A pin list named like the work file in other letter case: the same file on Windows, "
     "refused before anything is deleted.",
     args=["/n", "/p", ".\\std", "fromto.tmp"], exit=1,
     files={"std.kvs": STD, "fromto.tmp": STD_PINS},
     expected={"fromto.tmp": STD_PINS},
     absent=["FROMTO.LOG"],
     boxes=[same_as_input("FROMTO.tmp")])

# ---------------------------------------------------------------- replacing

case("replace_refused_while_held",
     "The pin list held open by another program that lets others read it but not replace it: "
     "the From-To list cannot be moved over it and is removed; the pin list stays as it was, "
     "exit 1, the box also reported.",
     cmdline='"@PROG@\\fromto.exe" /n /p .\\std pins.txt', hold=["pins.txt"], exit=1,
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_PINS, "FROMTO.LOG": report(cannot_replace("pins.txt"))},
     absent=["pins.txt.cnv", "FROMTO.tmp"],
     boxes=[cannot_replace("pins.txt")])

# ---------------------------------------------------------------- follow-up program

case("followup_started",
     "The follow-up program beside fromto.exe is started with the command line "
     "'\"program\" \"pin list\"' once the From-To list is in place, and waited for; its exit "
     "code 3 does not matter.",
     args=["/n", "/e", "after.exe", "/p", ".\\std", "pins.txt"],
     setup=AFTER_BESIDE_PROGRAM,
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "FROMTO.LOG": b"", "after.seen": STD_OUT,
               "after.args": record('"@PROG@\\after.exe" "pins.txt"', "pins.txt")})

HOSTILE_NAME = "my pins & co ^%PATH%;.txt"
case("followup_blanks",
     "fromto.exe in a folder with a blank in its name, and a pin list named with blanks and "
     "characters cmd.exe would act on: the follow-up program gets each as one argument.",
     args=["/n", "/e", "after.exe", "/p", ".\\std", HOSTILE_NAME],
     setup='mkdir -p "my prog" && cp "$FROMTO" "$RECORDER" "my prog/"\n'
           'mv "my prog/test_recorder.exe" "my prog/after.exe"\n',
     program="@DIR@/my prog/fromto.exe",
     files={"std.kvs": STD, HOSTILE_NAME: STD_PINS},
     expected={HOSTILE_NAME: STD_OUT, "after.seen": STD_OUT,
               "after.args": record('"@DIR@\\my prog\\after.exe" "%s"' % HOSTILE_NAME,
                                    HOSTILE_NAME)})

case("followup_name_trail_5c",
     "A follow-up name whose last character ends in the byte 0x5C (表.exe) has no separator: "
     "it is started.",
     args=["/n", "/e", "表.exe", "/p", ".\\std", "pins.txt"],
     setup='cp "$RECORDER" "$PROG/表.exe"\n',
     files={"std.kvs": STD, "pins.txt": STD_PINS},
     expected={"pins.txt": STD_OUT, "表.args": record('"@PROG@\\表.exe" "pins.txt"', "pins.txt")})

for name, about, follow_up, pins, out in [
    ("followup_no_wires", "No wire row written: the follow-up program is not started.",
     "after.exe", LONE_PINS, HEADER_ONLY_OUT),
    ("followup_not_beside_program",
     "A follow-up program only in the current folder, not beside fromto.exe: not started.",
     "after.exe", STD_PINS, STD_OUT),
    ("followup_name_with_backslash",
     "A follow-up name with a backslash is refused, though '.\\after.exe' exists beside "
     "fromto.exe and in the current folder.",
     ".\\after.exe", STD_PINS, STD_OUT),
    ("followup_name_with_slash",
     "A follow-up name with '/' is refused, though '../prog/after.exe' leads from fromto.exe's "
     "folder back to a program beside it.",
     "../prog/after.exe", STD_PINS, STD_OUT),
]:
    beside = "" if name == "followup_not_beside_program" else AFTER_BESIDE_PROGRAM
    case(name, about, args=["/n", "/e", follow_up, "/p", ".\\std", "pins.txt"],
         setup=beside + 'cp "$RECORDER" after.exe\n',
         files={"std.kvs": STD, "pins.txt": pins},
         expected={"pins.txt": out, "FROMTO.LOG": b""},
         absent=["after.args"])


# ---------------------------------------------------------------- compare

def compare_report(lines, removed, added, changed, moved=0, **titles):
    """A compare's report file: the report of standard output in Shift-JIS, with CR LF."""
    return sjis(compare_output(lines, removed, added, changed, moved, **titles)
                .replace("\n", "\r\n"))


COMPARE_ABSENT = ["FROMTO.LOG", "FROMTO.tmp", "fromto.lock"]

case("compare_quoted_paths",
     "Quoted paths with blanks: the report goes into \"<NEW>.diff.txt\" beside the new list, "
     "in Shift-JIS with CR LF, and notepad shows it; exit code 1.",
     cmdline='"@PROG@\\fromto.exe" /c "old list.txt" "new list.txt"',
     files={"old list.txt": COMPARE_OLD, "new list.txt": COMPARE_NEW},
     expected={"old list.txt": COMPARE_OLD, "new list.txt": COMPARE_NEW,
               "new list.txt.diff.txt": compare_report(COMPARE_DIFFERENCE_LINES, 1, 1, 1, 1),
               "notepad.args": viewed("new list.txt.diff.txt")},
     absent=COMPARE_ABSENT + ["new list.txt.diff.txt.tmp"], exit=1)

case("compare_no_viewer",
     "/n: the report file replaces an earlier one and is not shown; the same wires give exit "
     "code 0.",
     args=["/n", "/c", "old.txt", "new.txt"],
     files={"old.txt": COMPARE_OLD, "new.txt": COMPARE_SAME,
            "new.txt.diff.txt": b"an earlier report\r\n"},
     expected={"old.txt": COMPARE_OLD, "new.txt": COMPARE_SAME,
               "new.txt.diff.txt": compare_report([], 0, 0, 0)},
     absent=COMPARE_ABSENT + ["new.txt.diff.txt.tmp", "notepad.args"])

case("compare_other_profile",
     "A profile of its own beside the lists, in a folder of its own: Shift-JIS values in the "
     "report file, which notepad shows.",
     args=["/p", ".\\other", "/c", "sub\\old.txt", "sub\\new.txt"],
     files={"other.kvs": OTHER_COMPARE_KVS,
            "sub/old.txt": other_compare_list(["表示灯 1 線番1 端子台ソ 2 1",
                                               "リレー A1 線番2 表示灯 2 1"]),
            "sub/new.txt": other_compare_list(["端子台ソ 2 線番1 表示灯 1 1",
                                               "リレー A1 線番2 表示灯 2 2"])},
     expected={"sub/new.txt.diff.txt": compare_report([
                   compare_line("~", "リレー", "A1", "線番2", "表示灯", "2", "2"),
                   compare_change("シート", "1", "2")], 0, 0, 1, titles=OTHER_COMPARE_TITLES),
               "notepad.args": viewed("sub\\new.txt.diff.txt")},
     absent=COMPARE_ABSENT, exit=1)

case("compare_ignored_column",
     "[Compare] Ignore=subnet: the report file names the moved end's pin and the renamed wire "
     "number, the arrow in Shift-JIS, and leaves the renumbered sub-nets out.",
     args=["/n", "/p", ".\\net", "/c", "old.txt", "new.txt"],
     files={"old.txt": NET_OLD, "new.txt": NET_NEW, "net.kvs": NET_IGNORE_KVS},
     expected={"old.txt": NET_OLD, "new.txt": NET_NEW,
               "new.txt.diff.txt": compare_report(NET_DIFFERENCE_LINES, 0, 0, 1, 1,
                                                  titles=NET_TITLES)},
     absent=COMPARE_ABSENT + ["new.txt.diff.txt.tmp", "notepad.args"], exit=1)


# ---------------------------------------------------------------- writing


def main():
    root = os.path.join(HERE, "cases")
    if os.path.isdir(root):
        shutil.rmtree(root)
    for name, c in CASES.items():
        folder = os.path.join(root, name)
        write_case(folder, c)
        if c["cmdline"]:
            write(os.path.join(folder, "cmdline"), sjis(c["cmdline"] + "\n"))
        if c["hold"]:
            write(os.path.join(folder, "hold"), "".join(h + "\n" for h in c["hold"]))
        if c["program"]:
            write(os.path.join(folder, "program"), c["program"] + "\n")
        if c["at_root"]:
            write(os.path.join(folder, "at_root"), "")
        if c["boxes"]:
            write(os.path.join(folder, "boxes"), sjis("".join(c["boxes"])))


if __name__ == "__main__":
    main()
