#!/usr/bin/python3
"""Reads a run's workbook back, as a spreadsheet program would, and holds it
to the From-To list and the report file beside it.

  check_workbook.py WORKBOOK LIST REPORT HEADER_LINES [--no-title] [--cells FILE]
                    [--write-cells FILE]

The sheet "From-To" must hold the list's header lines (HEADER_LINES of them)
one a row, then its title row (bold, frozen with the rows above, the filter's
first row) and wire rows, every value a text cell as the list writes it; the
sheet "確認" the report file's lines from the last run's heading on. With
--cells, the list's sheets must hold exactly the cells of FILE (one
"sheet<TAB>cell<TAB>text" a line, as --write-cells writes them), so that two
programs' workbooks can be held to one another.
"""
import argparse
import datetime
import sys

import openpyxl
from openpyxl.utils import get_column_letter

REPLACEMENT = "\ufffd"


def fail(message):
    print("check_workbook: " + message, file=sys.stderr)
    sys.exit(1)


def sjis(data):
    """Shift-JIS as the program reads it: bytes that are no character, and
    the few that Python takes for private ones, each U+FFFD."""
    text = []
    i = 0
    while i < len(data):
        byte = data[i]
        lead = 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC
        length = 2 if lead and i + 1 < len(data) else 1
        if length == 1 and byte in (0x80, 0xA0, 0xFD, 0xFE, 0xFF):
            text.append(REPLACEMENT)
        else:
            text.append(data[i:i + length].decode("cp932", errors="replace"))
        i += length
    return "".join(text)


def list_rows(path, header_lines):
    """The list's lines as rows of cells; CR LF line ends, quoted cells."""
    data = open(path, "rb").read()
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    rows = []
    for i, line in enumerate(lines):
        if i < header_lines:
            rows.append([line])
            continue
        if not (line.startswith(b'"') and line.endswith(b'"\t')):
            fail("line %d of the list is no row of cells: %r" % (i + 1, line))
        rows.append(line[1:-2].split(b'"\t"'))
    return [[sjis(cell) for cell in row] for row in rows]


def sheet_rows(sheet):
    rows = []
    for row in sheet.iter_rows():
        values = []
        for cell in row:
            if cell.value is not None and cell.data_type != "s":
                fail("%s!%s is no text cell: %r" % (sheet.title, cell.coordinate, cell.value))
            values.append(cell.value if cell.value is not None else "")
        while values and values[-1] == "":
            values.pop()
        rows.append(values)
    return rows


def trimmed(rows):
    result = []
    for row in rows:
        row = list(row)
        while row and row[-1] == "":
            row.pop()
        result.append(row)
    return result


def report_lines(path):
    lines = sjis(open(path, "rb").read()).split("\r\n")
    starts = [i for i, line in enumerate(lines) if line.startswith("確認 ") and "<" in line]
    if not starts:
        return []
    return [line for line in lines[starts[-1]:] if line != ""]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("workbook")
    parser.add_argument("list")
    parser.add_argument("report")
    parser.add_argument("header_lines", type=int)
    parser.add_argument("--no-title", action="store_true")
    parser.add_argument("--cells")
    parser.add_argument("--write-cells")
    args = parser.parse_args()

    book = openpyxl.load_workbook(args.workbook)
    if book.sheetnames[0] != "From-To" or book.sheetnames[-1] != "確認":
        fail("sheets %r" % book.sheetnames)
    sheet = book["From-To"]
    expected = trimmed(list_rows(args.list, args.header_lines))
    got = sheet_rows(sheet)
    if got != expected:
        for i, (a, b) in enumerate(zip(got, expected)):
            if a != b:
                fail("row %d: workbook %r, list %r" % (i + 1, a, b))
        fail("rows: workbook %d, list %d" % (len(got), len(expected)))

    title = 0 if args.no_title else 1
    above = args.header_lines + title
    frozen = sheet.freeze_panes
    if (frozen or None) != ("A%d" % (above + 1) if above else None):
        fail("frozen at %r, with %d rows above the wires" % (frozen, above))
    if title:
        title_row = args.header_lines + 1
        columns = max(len(row) for row in list_rows(args.list, args.header_lines)[title_row - 1:])
        ref = "A%d:%s%d" % (title_row, get_column_letter(columns), max(len(expected), title_row))
        if sheet.auto_filter.ref != ref:
            fail("filter %r, not %r" % (sheet.auto_filter.ref, ref))
        for cell in sheet[title_row]:
            if cell.value is not None and not cell.font.b:
                fail("title %s is not bold" % cell.coordinate)
    elif sheet.auto_filter.ref:
        fail("a filter %r without a title row" % sheet.auto_filter.ref)

    findings = [row[0] if row else "" for row in sheet_rows(book["確認"])]
    if findings != report_lines(args.report):
        fail("findings %r, report %r" % (findings, report_lines(args.report)))

    created = book.properties.created
    now = datetime.datetime.utcnow()
    if created is None or abs((now - created).total_seconds()) > 600:
        fail("created %r, now %r" % (created, now))

    cells = []
    for name in book.sheetnames[:-1]:
        for row in book[name].iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells.append("%s\t%s\t%s" % (name, cell.coordinate, cell.value))
    if args.write_cells:
        open(args.write_cells, "w", encoding="utf-8").write("\n".join(cells) + "\n")
    if args.cells:
        want = open(args.cells, encoding="utf-8").read().splitlines()
        if cells != want:
            fail("cells differ from %s: %r" % (args.cells, sorted(set(cells) ^ set(want))[:5]))


main()
