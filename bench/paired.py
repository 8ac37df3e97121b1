#!/usr/bin/env python3
"""Times two commands in pairs, one run of each after the other, and prints the median of the
pairs' time ratios (second / first) and its spread (the interquartile range / 1.349).

    bench/paired.py PAIRS DIRECTORY 'FIRST COMMAND' 'SECOND COMMAND'

Each run is started directly (no shell), with standard input, output and error on /dev/null, in
DIRECTORY. The order in a pair alternates, so that neither program always runs on a machine the
other has just warmed. Pairs share the machine's state of the moment, which drifts on a shared
machine by more than the gap being measured: the ratio of each pair is taken, not the ratio of
two medians.
"""
import os
import shlex
import statistics
import sys
import time


def run(argv, directory, devnull):
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, fd) for fd in (0, 1, 2)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"paired.py: {shlex.join(argv)} failed in {directory}")
    return elapsed


def main():
    pairs, directory = int(sys.argv[1]), sys.argv[2]
    first, second = shlex.split(sys.argv[3]), shlex.split(sys.argv[4])
    os.chdir(directory)
    devnull = os.open(os.devnull, os.O_RDWR)
    for _ in range(3):  # warm-up, not counted
        run(first, directory, devnull)
        run(second, directory, devnull)
    ratios = []
    for pair in range(pairs):
        if pair % 2 == 0:
            a = run(first, directory, devnull)
            b = run(second, directory, devnull)
        else:
            b = run(second, directory, devnull)
            a = run(first, directory, devnull)
        ratios.append(b / a)
    quartiles = statistics.quantiles(ratios, n=4)
    print(f"{statistics.median(ratios):.2f} ± {(quartiles[2] - quartiles[0]) / 1.349:.2f}")


main()
