#!/usr/bin/env python3
"""The table of bench/run.sh: time ratios from hyperfine's JSON, peak memory from time -v.

    report.py RESULTS INPUTS NAME... [LOOP500] [INPLACE]

INPLACE adds the in-place rewrite of each art file's RIP file (tools inplace and ipfloor).

A ratio a / b is of the median times, which a few slow runs on a shared machine do not move;
its spread combines both programs' robust standard deviations (the interquartile range / 1.349):
s_r / r = sqrt((s_a / a)^2 + (s_b / b)^2).
"""

import glob
import json
import math
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from copy_rule import lines_of  # noqa: E402

TOOLS = ("tessarel", "fitted", "floor", "block", "python", "cat")


def timing(results, name, tool):
    """Median and robust spread of every timed run of a program, over all rounds."""
    times = []
    pattern = os.path.join(glob.escape(results), f"{glob.escape(name)}.{tool}.*.json")
    for path in glob.glob(pattern):
        with open(path) as file:
            times += json.load(file)["results"][0]["times"]
    if len(times) < 2:
        return times[0], 0.0
    quartiles = statistics.quantiles(times, n=4)
    return statistics.median(times), (quartiles[2] - quartiles[0]) / 1.349


def peak_kib(results, name, tool):
    with open(os.path.join(results, f"{name}.{tool}.time")) as file:
        text = file.read()
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))


def user_seconds(results, name, tool):
    with open(os.path.join(results, f"{name}.{tool}.time")) as file:
        text = file.read()
    return float(re.search(r"User time \(seconds\): ([\d.]+)", text).group(1))


def ratio(a, b):
    (time_a, spread_a), (time_b, spread_b) = a, b
    value = time_a / time_b
    return value, value * math.hypot(spread_a / time_a, spread_b / time_b)


def shown(value_spread):
    value, spread = value_spread
    return f"{value:.2f} ± {spread:.2f}"


def size_text(size):
    if size >= 1 << 20:
        return f"{size / (1 << 20):.1f} MiB"
    if size >= 1 << 10:
        return f"{size / (1 << 10):.1f} KiB"
    return f"{size} B"


def main():
    results, inputs, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    loop = "LOOP500" in names
    in_place = "INPLACE" in names
    names = [name for name in names if name not in ("LOOP500", "INPLACE")]
    rows = []
    checks = []
    art_ratios = {"floor": [], "block": [], "cat": [], "python": [], "fitted": []}
    print("| Input | Size | Lines | Tessarel / floor | Tessarel / block floor | Tessarel / cat "
          "| Python / Tessarel | Fitted / Tessarel | Max RSS Tessarel | fitted | floor "
          "| block floor | Python | cat |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name in names:
        path = os.path.join(inputs, name)
        with open(path, "rb") as file:
            lines = len(lines_of(file.read()))
        times = {tool: timing(results, name, tool) for tool in TOOLS}
        peaks = {tool: peak_kib(results, name, tool) for tool in TOOLS}
        by_floor = ratio(times["tessarel"], times["floor"])
        by_block = ratio(times["tessarel"], times["block"])
        by_cat = ratio(times["tessarel"], times["cat"])
        python = ratio(times["python"], times["tessarel"])
        fitted = ratio(times["fitted"], times["tessarel"])
        rows.append(name)
        print(f"| {name} | {size_text(os.path.getsize(path))} | {lines} | {shown(by_floor)} "
              f"| {shown(by_block)} | {shown(by_cat)} | {shown(python)} | {shown(fitted)} | "
              + " | ".join(f"{peaks[tool] / 1024:.1f} MiB" for tool in TOOLS) + " |")
        checks.append((f"{name}: peak memory {peaks['tessarel']} KiB < 4096 KiB",
                       peaks["tessarel"] < 4096))
        if name == "SHORT64.ANS":
            checks.append((f"{name}: Tessarel / cat {by_cat[0]:.3f} <= 1.5", by_cat[0] <= 1.5))
            checks.append((f"{name}: Tessarel / block floor {shown(by_block)} <= 1.15",
                           by_block[0] <= 1.15))
            user = user_seconds(results, name, "tessarel") / max(
                user_seconds(results, name, "block"), 0.005)
            checks.append((f"{name}: user time Tessarel / block floor {user:.2f} <= 1.5 "
                           f"(one run each, /usr/bin/time)", user <= 1.5))
        elif name != "LONG.ANS":
            checks.append((f"{name}: Tessarel / floor {shown(by_floor)} <= 1.10",
                           by_floor[0] <= 1.10))
            art_ratios["floor"].append(by_floor[0])
            art_ratios["block"].append(by_block[0])
            art_ratios["cat"].append(by_cat[0])
            art_ratios["python"].append(python[0])
            art_ratios["fitted"].append(fitted[0])
            checks.append((f"{name}: Tessarel / cat {by_cat[0]:.3f} <= 1.0", by_cat[0] <= 1.0))
            checks.append((f"{name}: Python / Tessarel {python[0]:.1f} >= 20", python[0] >= 20))
    if art_ratios["cat"]:
        def geometric(values):
            return math.exp(sum(math.log(v) for v in values) / len(values))

        print(f"| art files, geometric mean | | | {geometric(art_ratios['floor']):.2f} "
              f"| {geometric(art_ratios['block']):.2f} "
              f"| {geometric(art_ratios['cat']):.2f} | {geometric(art_ratios['python']):.1f} "
              f"| {geometric(art_ratios['fitted']):.2f} | | | | | | |")
    print()
    print("Ratios of median wall-clock times (hyperfine); ± from both programs' interquartile "
          "ranges.")
    if loop:
        tessarel, floor = timing(results, "LOOP500", "tessarel"), timing(results, "LOOP500", "floor")
        by_floor = ratio(tessarel, floor)
        print()
        print(f"Shell loop over 500 art files: tessarel {500 / tessarel[0]:.0f} files/s "
              f"({tessarel[0]:.2f} s), the floor {500 / floor[0]:.0f} files/s ({floor[0]:.2f} s); "
              f"time ratio {shown(by_floor)}.")
        checks.append((f"500 art files in a shell loop: files per second within 10 % of the "
                       f"floor's (time ratio {by_floor[0]:.3f} <= 1.111)", by_floor[0] <= 1 / 0.9))
    if in_place:
        print()
        print("The in-place rewrite (a RIP file with a second hard link) against `floor --in-place`:")
        print()
        print("| Input | Tessarel / floor, in place | Tessarel | floor |")
        print("|---|---:|---:|---:|")
        for name in names:
            if name in ("SHORT64.ANS", "LONG.ANS"):
                continue
            tessarel, floor = timing(results, name, "inplace"), timing(results, name, "ipfloor")
            by_floor = ratio(tessarel, floor)
            print(f"| {name} | {shown(by_floor)} | {tessarel[0] * 1000:.2f} ms "
                  f"| {floor[0] * 1000:.2f} ms |")
            checks.append((f"{name} in place: Tessarel / floor {shown(by_floor)} <= 1.10",
                           by_floor[0] <= 1.10))
    print()
    for text, met in checks:
        print(f"- {'met' if met else 'MISSED'}: {text}")


if __name__ == "__main__":
    main()
