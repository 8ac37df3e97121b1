#!/usr/bin/env python3
"""The copy rule as a user might script it instead of running tessarel.

    copy_rule.py [--columns N] NAME   (run in the directory that holds TESSAREL.CFG)

Reads the whole display file, cuts it at the first byte 26, splits it into lines at every CR
(a LF right after a CR belongs to the line end; a lone LF is an ordinary byte, unless the first
line end of the file is a LF: then every LF ends a line too) and writes the header and every line
ended with CR LF to PREFIX + NAME up to its first '.' + '.RIP'. The configuration's lines end at
CR, CR LF or LF; the title's backslash, "|" and "!" are written after a backslash.

With --columns N, as tessarel with TESSAREL_COLUMNS=N: each line is cut where an N-column ANSI
terminal would wrap it (a byte drawn while the cursor stands past column N), following the
cursor through the drawn bytes, ESC [ ... C, D, H, f, G, s and u, TAB and BS.
"""

import re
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


def rip_text(text):
    return bytes(b for byte in text for b in ((92, byte) if byte in b"\\|!" else (byte,)))


# An escape sequence (complete or cut short), ESC and the byte after it, a control byte that is
# not drawn, or a run of drawn bytes.
TOKENS = re.compile(rb"\x1b\[[\x20-\x3f]*[\x40-\x7e]?|\x1b.?|[\x07-\x0a]|[^\x07-\x0a\x1b]+", re.S)
PLAIN_PARAMETERS = re.compile(rb"[0-9;]*")


class Fitter:
    """An N-column terminal's cursor column, followed from line to line (the saved column lasts)."""

    def __init__(self, columns):
        self.columns = columns
        self.saved = 1

    def pieces(self, line):
        n = self.columns
        column = 1
        pieces = [bytearray()]
        for token in TOKENS.finditer(line):
            text = token.group()
            if text.startswith(b"\x1b[") and len(text) > 2 and 0x40 <= text[-1] <= 0x7e:
                parameters, final = text[2:-1], chr(text[-1])
                if PLAIN_PARAMETERS.fullmatch(parameters):
                    values = [int(p) if p else 0 for p in parameters.split(b";")]
                    count = max(values[0], 1)
                    if final == "C":
                        column = min(column + count, n)
                    elif final == "D":
                        column = max(column - count, 1)
                    elif final in "Hf":
                        column = min(max(values[1] if len(values) > 1 else 1, 1), n)
                    elif final == "G":
                        column = min(count, n)
                    elif final == "s":
                        self.saved = column
                    elif final == "u":
                        column = self.saved
            elif text == b"\t":
                column = min(((column - 1) // 8 + 1) * 8 + 1, n)
            elif text == b"\b":
                column = max(column - 1, 1)
            elif text[0] not in (7, 8, 9, 10, 27):
                while text:
                    if column > n:
                        pieces.append(bytearray())
                        column = 1
                    taken = min(len(text), n + 1 - column)
                    pieces[-1] += text[:taken]
                    column += taken
                    text = text[taken:]
                continue
            pieces[-1] += text
        return pieces


def main():
    columns = None
    if sys.argv[1] == "--columns":
        columns = int(sys.argv[2])
        del sys.argv[1:3]
    name = sys.argv[1]
    with open("TESSAREL.CFG", "rb") as config:
        prefix, title = lines_of(config.read(), lf_ends=True)[:2]
    with open(prefix + name.encode(), "rb") as display:
        lines = lines_of(display.read())
    rip_name = prefix + name.encode().split(b".", 1)[0] + b".RIP"
    with open(rip_name, "wb") as rip:
        header_3 = b"!|1U060900000000<>" + rip_text(title) + b"<>"
        for line in [b"@NOPAUSE@", HEADER_2, header_3, HEADER_4, HEADER_5]:
            rip.write(line + b"\r\n")
        if columns is None:
            for line in lines:
                rip.write(line + b"\r\n")
        else:
            fitter = Fitter(columns)
            for line in lines:
                for piece in fitter.pieces(line):
                    rip.write(piece + b"\r\n")


if __name__ == "__main__":
    main()
