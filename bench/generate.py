#!/usr/bin/env python3
"""Deterministic benchmark display files.

    generate.py short PATH MEBIBYTES   ANSI-like lines of 0 to 160 bytes, CR LF ended
    generate.py long PATH COUNT         COUNT lines of 20000 to 32750 bytes, CR LF ended

The same arguments always give the same bytes. Line text holds ANSI colour and cursor
sequences, CP437 block and line-drawing bytes and plain text, never CR, LF or byte 26, so
tessarel's output is the header followed by the file itself.
"""

import random
import sys

SEED = 1994


def make_pool(rng, size):
    """A stretch of ANSI-like text to cut lines from."""
    sequences = [b"\x1b[0m", b"\x1b[1;30m", b"\x1b[1;33;47m", b"\x1b[0;36m", b"\x1b[37;44m",
                 b"\x1b[5C", b"\x1b[12C", b"\x1b[60C", b"\x1b[s", b"\x1b[u"]
    cp437 = bytes([0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE, 0xC4, 0xCD, 0xBA, 0xC9,
                   0xBB, 0xC8, 0xBC, 0xFA, 0xF9])
    text = b"the quick brown fox jumps over the lazy dog 0123456789 ANSI "
    parts = []
    length = 0
    while length < size:
        kind = rng.randrange(4)
        if kind == 0:
            part = rng.choice(sequences)
        elif kind == 1:
            part = bytes(rng.choice(cp437) for _ in range(rng.randrange(1, 12)))
        elif kind == 2:
            start = rng.randrange(len(text))
            part = text[start:start + rng.randrange(1, 20)]
        else:
            part = b" " * rng.randrange(1, 8)
        parts.append(part)
        length += len(part)
    return b"".join(parts)


def write_lines(path, rng, pool, total, shortest, longest, count=None):
    written = 0
    lines = 0
    chunk = []
    with open(path, "wb") as out:
        while (count is None and written < total) or (count is not None and lines < count):
            length = rng.randint(shortest, longest)
            start = rng.randrange(len(pool) - length)
            line = pool[start:start + length] + b"\r\n"
            chunk.append(line)
            written += len(line)
            lines += 1
            if len(chunk) >= 4096:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))
    return lines, written


def main():
    kind, path, amount = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rng = random.Random(SEED)
    pool = make_pool(rng, 1 << 20)
    if kind == "short":
        lines, written = write_lines(path, rng, pool, amount << 20, 0, 160)
    elif kind == "long":
        lines, written = write_lines(path, rng, pool, 0, 20000, 32750, count=amount)
    else:
        sys.exit("generate.py: kind must be short or long")
    print(f"{path}: {lines} lines, {written} bytes")


if __name__ == "__main__":
    main()
