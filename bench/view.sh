#!/usr/bin/env bash
# Measures tessarel-view on the five art fixtures: the time it takes to draw each RIP file into a
# PNG, against the time tessarel takes to convert the same display file, and the peak memory of
# both (from /usr/bin/time -v). Builds a Release tree in build-bench-view/ and prints a table;
# hyperfine's JSON stays in build-bench-view/results/.
#
#   bench/view.sh           10 runs after 3 warm-ups per program and file
#   bench/view.sh --quick   3 runs, rough numbers
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=10
case "${1:-}" in
  "") ;;
  --quick) runs=3 ;;
  *)
    echo "usage: bench/view.sh [--quick]" >&2
    exit 2
    ;;
esac
for tool in hyperfine /usr/bin/time cmake python3; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "bench/view.sh needs $tool (Debian: hyperfine time cmake python3)" >&2
    exit 1
  }
done

# Without a controlling terminal (tessarel clears the screen on it), as in a batch run.
if [[ -z "${TESSAREL_BENCH_DETACHED:-}" ]]; then
  export TESSAREL_BENCH_DETACHED=1
  exec setsid -w "$0" "$@" </dev/null
fi

build="$root/build-bench-view"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAREL_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target tessarel tessarel-view >/dev/null
results="$build/results"
mkdir -p "$results"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/fixtures/art/TESSAREL.CFG" "$work/"

printf '| file | bytes | tessarel converts | tessarel-view draws | view / convert | tessarel max RSS | tessarel-view max RSS |\n'
printf '|---|---|---|---|---|---|---|\n'
for ans in "$root"/tests/fixtures/art/*/*.ans; do
  name=$(basename "$ans" .ans)
  upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  cp "$ans" "$work/$upper.ANS"
  (cd "$work" && "$build/tessarel" "$upper.ANS" </dev/null >/dev/null 2>&1)
  json="$results/$upper.json"
  (cd "$work" && hyperfine --runs "$runs" --warmup 3 --export-json "$json" -N \
    --command-name convert "$build/tessarel $upper.ANS" \
    --command-name view "$build/tessarel-view -o $upper.PNG $upper.RIP" >/dev/null 2>&1)
  rss() { (cd "$work" && /usr/bin/time -v "$@" </dev/null 2>&1 >/dev/null | awk '/Maximum resident/ { print $6 }'); }
  convert_rss=$(rss "$build/tessarel" "$upper.ANS")
  view_rss=$(rss "$build/tessarel-view" -o "$upper.PNG" "$upper.RIP")
  python3 - "$json" "$upper" "$(wc -c <"$work/$upper.RIP")" "$convert_rss" "$view_rss" <<'PY'
import json, sys
data = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
c, v = data["convert"]["median"], data["view"]["median"]
print(f"| {sys.argv[2]}.RIP | {sys.argv[3]} | {c * 1000:.2f} ms | {v * 1000:.2f} ms | {v / c:.1f} | "
      f"{int(sys.argv[4]) / 1024:.1f} MiB | {int(sys.argv[5]) / 1024:.1f} MiB |")
PY
done
