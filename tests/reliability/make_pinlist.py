#!/usr/bin/env python3
"""Writes a large pin list for the default profile to standard output.

Usage: make_pinlist.py ROWS [SEED [SHAPE]]

The rows hold what a real export holds, in random order: nets of several pins
over several sheets, connector pairs whose cross-reference codes tie sub-nets
together (some codes chained through a shared sub-net), single-pin sub-nets
that share a wire number, and branch segments that chain end pin to start
pin. Symbols are Shift-JIS. The same arguments give the same bytes.

SHAPE "mixed" (default) mixes them all; "branches" gives only branch
segments, each with end pins of its own, and "lone" only single-pin sub-nets:
lists where chaining or merging needs the most memory. Those two have exactly
ROWS rows, so that a table can be filled to its last entry.
"""

import random
import sys

COLUMNS = ["SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO",
           "IDENT", "BRANCHNO", "BRANCHINDEX", "NX_REF_CODE", "SYMBOL"]
SYMBOLS = ["CB1 配線用遮断器", "TB1 端子台", "MC1 電磁接触器", "X1 ソケット", "PLC1 入力"]


def row(values):
    return "\t".join('"%s"' % v for v in values)


def pin(rng, senban, page, subnet, handle, pinno, ident="P", branch="", code=""):
    return [senban, page, subnet, rng.randint(0, 4000), rng.randint(0, 3000), handle, pinno,
            ident, "", branch, code, rng.choice(SYMBOLS)]


def generate(target, rng, shape):
    rows = []
    net = 0
    code = 0
    wire = 0
    handle = 0

    def next_handle():
        nonlocal handle
        handle += 1
        return "H%06d" % handle

    while len(rows) < target:
        kind = {"mixed": rng.random(), "lone": 0.85, "branches": 0.95}[shape]
        page = rng.randint(1, 400)
        if kind < 0.55:  # an ordinary net of 2 to 6 pins
            net += 1
            wire += 1
            for _ in range(rng.randint(2, 6)):
                rows.append(pin(rng, wire, page, "N%d" % net, next_handle(), rng.randint(1, 40)))
        elif kind < 0.80:  # a net continued on other sheets through connector pairs
            wire += 1
            sheets = rng.randint(2, 4)
            subnets = []
            for _ in range(sheets):
                net += 1
                subnets.append(("N%d" % net, rng.randint(1, 400)))
            for subnet, sheet in subnets:
                for _ in range(rng.randint(1, 3)):
                    rows.append(pin(rng, wire, sheet, subnet, next_handle(), rng.randint(1, 40)))
            for (a, pa), (b, pb) in zip(subnets, subnets[1:]):
                code += 1
                x = "X%d" % code
                rows.append(pin(rng, wire, pa, a, next_handle(), 1, "NXFR", code=x))
                rows.append(pin(rng, wire, pb, b, next_handle(), 1, "NXTO", code=x))
        elif kind < 0.90:  # single-pin sub-nets joined by their wire number
            wire += 1
            for _ in range(rng.randint(2, 3)):
                net += 1
                rows.append(pin(rng, wire, page, "N%d" % net, next_handle(), rng.randint(1, 40)))
        else:  # branch segments, each ending on the pin the next one starts on
            wire += 1
            start = (next_handle(), 1)
            for index in range(rng.randint(2, 4) if shape == "mixed" else 1):
                net += 1
                end = (next_handle(), 2)
                for h, p in (start, end):
                    rows.append(pin(rng, wire, page, "*B%d" % net, h, p, branch=index + 1))
                start = end
    rng.shuffle(rows)
    return rows if shape == "mixed" else rows[:target]


def main():
    args = sys.argv[1:]
    target = int(args[0])
    seed = int(args[1]) if len(args) > 1 else 1
    shape = args[2] if len(args) > 2 else "mixed"
    rng = random.Random(seed)
    lines = ["FROM-TO LIST", row(COLUMNS)] + [row(r) for r in generate(target, rng, shape)]
    sys.stdout.buffer.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    main()
