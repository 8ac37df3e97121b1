#!/usr/bin/env python3
"""The copy rule as a user might script it instead of running tessarel.

    copy_rule.py NAME   (run in the directory that holds TESSAREL.CFG)

Reads the whole display file, cuts it at the first byte 26, splits it into lines at every CR
(a LF right after a CR belongs to the line end; a lone LF is an ordinary byte, unless the first
line end of the file is a LF: then every LF ends a line too) and writes the header and every line
ended with CR LF to PREFIX + NAME up to its first '.' + '.RIP'. The configuration's lines end at
CR, CR LF or LF.
"""

import sys

HEADER_2 = b"!|1K|*|w04042D1101|1BH80F0200LS050E000B080900000E050000H8|Y00000100"
HEADER_4 = b"!|1U068O00000000<>Tessarel 1.0 From VELMORA Software<>|c0B|W00|=00000001"
HEADER_5 = b"!|P05000W008G0K8G0K0W0K0W|P05GY0WGY8GHI8GHI0WHI0W|S0109|F0D3B0B|FHA3S0B|#|#|#"


def lines_of(data, lf_ends=None):
    data = data.split(b"\x1a", 1)[0]
    if lf_ends is None:
        first = min((i for i in (data.find(b"\r"), data.find(b"\n")) if i >= 0), default=-1)
        lf_ends = first >= 0 and data[first:first + 1] == b"\n"
    if lf_ends:
        data = data.replace(b"\r\n", b"\r").replace(b"\n", b"\r")
    pieces = data.split(b"\r")
    lines = [pieces[0]]
    for piece in pieces[1:]:
        lines.append(piece[1:] if piece.startswith(b"\n") else piece)
    # What follows the last CR is a line only when it holds bytes.
    if not lines[-1]:
        lines.pop()
    return lines


def main():
    name = sys.argv[1]
    with open("TESSAREL.CFG", "rb") as config:
        prefix, title = lines_of(config.read(), lf_ends=True)[:2]
    with open(prefix + name.encode(), "rb") as display:
        lines = lines_of(display.read())
    rip_name = prefix + name.encode().split(b".", 1)[0] + b".RIP"
    with open(rip_name, "wb") as rip:
        for line in [b"@NOPAUSE@", HEADER_2, b"!|1U060900000000<>" + title + b"<>", HEADER_4,
                     HEADER_5]:
            rip.write(line + b"\r\n")
        for line in lines:
            rip.write(line + b"\r\n")


if __name__ == "__main__":
    main()
