#!/usr/bin/env bash
# Measures tessarel-view on the five art fixtures: the time it takes to draw each RIP file into a
# PNG, against the time tessarel takes to convert the same display file, and the peak memory of
# both (from /usr/bin/time -v). Builds a Release tree in build-bench-view/ and prints a table;
# hyperfine's JSON stays in build-bench-view/results/.
#
#   bench/view.sh           40 runs per program and file, in five rounds of 8 taking turns, and
#                           200 pairs of one run of each (bench/paired.py)
#   bench/view.sh --quick   2 runs a round, rough numbers
#   BENCH_CMAKE_ARGS=-DTESSAREL_STATIC=ON BENCH_BUILD=build-bench-view-static bench/view.sh
#                           the same with both programs linked statically
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=40
case "${1:-}" in
  "") ;;
  --quick) runs=3 ;;
  *)
    echo "usage: bench/view.sh [--quick]" >&2
    exit 2
    ;;
esac
for tool in hyperfine /usr/bin/time cmake python3 taskset; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "bench/view.sh needs $tool (Debian: hyperfine time cmake python3 util-linux)" >&2
    exit 1
  }
done

# Without a controlling terminal (tessarel clears the screen on it), as in a batch run.
if [[ -z "${TESSAREL_BENCH_DETACHED:-}" ]]; then
  export TESSAREL_BENCH_DETACHED=1
  exec setsid -w "$0" "$@" </dev/null
fi

# BENCH_CMAKE_ARGS adds options to the build (e.g. -DTESSAREL_STATIC=ON), BENCH_BUILD names its
# folder under the source tree (build-bench-view).
build="$root/${BENCH_BUILD:-build-bench-view}"
read -r -a cmake_args <<<"${BENCH_CMAKE_ARGS:-}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAREL_TESTS=OFF "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j8 --target tessarel tessarel-view >/dev/null
results="$build/results"
mkdir -p "$results"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/fixtures/art/TESSAREL.CFG" "$work/"

# Pinned to one CPU (the last one, unless BENCH_CPU names another), as bench/run.sh times.
pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}")

printf '| file | bytes | tessarel converts | tessarel-view draws | view / convert (± from the IQRs) | paired (± from the IQR) | tessarel max RSS | tessarel-view max RSS |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for ans in "$root"/tests/fixtures/art/*/*.ans; do
  name=$(basename "$ans" .ans)
  upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  cp "$ans" "$work/$upper.ANS"
  (cd "$work" && "$build/tessarel" "$upper.ANS" </dev/null >/dev/null 2>&1)
  # In five rounds the two programs take turns (the order changing every round), so that a change
  # in the machine's load falls on both alike; every round's times count.
  convert=(--command-name convert "$build/tessarel $upper.ANS")
  view=(--command-name view "$build/tessarel-view -o $upper.PNG $upper.RIP")
  for round in 1 2 3 4 5; do
    if ((round % 2)); then order=("${convert[@]}" "${view[@]}"); else order=("${view[@]}" "${convert[@]}"); fi
    (cd "$work" && "${pin[@]}" hyperfine --runs "$((runs / 5 > 1 ? runs / 5 : 2))" --warmup 3 \
      --export-json "$results/$upper.$round.json" -N "${order[@]}" >/dev/null 2>&1)
  done
  # And in pairs, one conversion and one preview after the other, each pair's ratio taken.
  paired=$("${pin[@]}" python3 "$root/bench/paired.py" "$((runs * 5))" "$work" \
    "$build/tessarel $upper.ANS" "$build/tessarel-view -o $upper.PNG $upper.RIP")
  rss() { (cd "$work" && /usr/bin/time -v "$@" </dev/null 2>&1 >/dev/null | awk '/Maximum resident/ { print $6 }'); }
  convert_rss=$(rss "$build/tessarel" "$upper.ANS")
  view_rss=$(rss "$build/tessarel-view" -o "$upper.PNG" "$upper.RIP")
  python3 - "$results" "$upper" "$(wc -c <"$work/$upper.RIP")" "$convert_rss" "$view_rss" "$paired" <<'PY'
import glob, json, math, os, statistics, sys
data = {"convert": [], "view": []}
for path in glob.glob(os.path.join(glob.escape(sys.argv[1]), glob.escape(sys.argv[2]) + ".[0-9].json")):
    for r in json.load(open(path))["results"]:
        data[r["command"]] += r["times"]
def robust(times):  # the median and the interquartile range / 1.349
    quartiles = statistics.quantiles(times, n=4)
    return statistics.median(times), (quartiles[2] - quartiles[0]) / 1.349
(c, sc), (v, sv) = robust(data["convert"]), robust(data["view"])
spread = v / c * math.hypot(sc / c, sv / v)
print(f"| {sys.argv[2]}.RIP | {sys.argv[3]} | {c * 1000:.2f} ms | {v * 1000:.2f} ms | {v / c:.2f} ± {spread:.2f} | "
      f"{sys.argv[6]} | {int(sys.argv[4]) / 1024:.1f} MiB | {int(sys.argv[5]) / 1024:.1f} MiB |")
PY
done
