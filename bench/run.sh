#!/usr/bin/env bash
# Measures a Release tessarel against `cat` (the copying limit), bench/floor.c (the platform calls
# the conversion cannot do without, call for call), bench/block_floor.c (the copy in 64 KiB blocks,
# the spans between line ends moved whole) and bench/copy_rule.py (the copy rule scripted in
# Python), on the art fixtures, a generated 64 MiB file of short lines and a generated file of
# very long lines, and tessarel again with its lines fitted to 80 columns (TESSAREL_COLUMNS=80:
# "fitted"); then a shell loop over 500 art files, tessarel's against the floor's. Checks first
# that the floors and the Python script write byte for byte what tessarel writes (and the Python
# script with --columns 80 what the fitted tessarel writes), then times with hyperfine, takes peak
# memory and user time from /usr/bin/time -v, runs the micro-benchmarks, and prints the table of
# ratios; and the in-place rewrite of a RIP file with a second hard link against the floor
# making its calls (`floor --in-place`).
#
#   bench/run.sh           the full run (a few minutes)
#   bench/run.sh --quick   fewer runs, for trying the script out; the numbers are rough
#   BENCH_CMAKE_ARGS=-DTESSAREL_STATIC=ON BENCH_BUILD=build-bench-static bench/run.sh
#                          the same with both programs and the floors linked statically
#
# Everything is built in build-bench/; the generated inputs live in a temporary directory that is
# removed at the end; the hyperfine JSON, the memory reports and the table stay in
# build-bench/results/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *)
    echo "usage: bench/run.sh [--quick]" >&2
    exit 2
    ;;
esac

# The tools: install what is missing when we may, otherwise say what to install.
packages=()
command -v hyperfine >/dev/null 2>&1 || packages+=(hyperfine)
[[ -x /usr/bin/time ]] || packages+=(time)
command -v cmake >/dev/null 2>&1 || packages+=(cmake)
command -v g++ >/dev/null 2>&1 || packages+=(g++)
command -v cmp >/dev/null 2>&1 || packages+=(diffutils)
command -v python3 >/dev/null 2>&1 || packages+=(python3)
{ command -v setsid && command -v taskset; } >/dev/null 2>&1 || packages+=(util-linux)
dpkg -s libbenchmark-dev >/dev/null 2>&1 || packages+=(libbenchmark-dev)
if ((${#packages[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${packages[@]}"
  else
    echo "bench/run.sh needs: ${packages[*]}" >&2
    echo "install them with: sudo apt-get install -y ${packages[*]}" >&2
    exit 1
  fi
fi

# Run detached from the terminal, as a batch run is: tessarel draws on standard error when that is
# a terminal (it clears the screen there), which must neither disturb the terminal nor cost time
# that a batch run does not pay. Every command's standard input is /dev/null as well.
if [[ -z "${TESSAREL_BENCH_DETACHED:-}" ]]; then
  export TESSAREL_BENCH_DETACHED=1
  exec setsid -w "$0" "$@" </dev/null
fi

# The interpreter itself, not a launcher shim in front of it (a pyenv shim costs ~100 ms a run).
python=$(python3 -c 'import sys; print(sys.executable)')

# BENCH_CMAKE_ARGS adds options to the build (e.g. -DTESSAREL_STATIC=ON), BENCH_BUILD names its
# folder under the source tree (build-bench).
build="$root/${BENCH_BUILD:-build-bench}"
results="$build/results"
read -r -a cmake_args <<<"${BENCH_CMAKE_ARGS:-}"
echo "== building Release tessarel, the floor and the micro-benchmarks in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSAREL_TESTS=OFF \
  -DTESSAREL_BENCHMARKS=ON "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
tessarel="$build/tessarel"
floor="$build/bench/floor"
block_floor="$build/bench/block_floor"
rm -rf "$results"
mkdir -p "$results"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessarel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The inputs, upper-cased so that every program writes the same RIP file name.
echo "== preparing inputs in $work"
mkdir "$work/in"
art=()
for file in "$root"/tests/fixtures/art/*/*.ans; do
  name=$(basename "$file" | tr '[:lower:]' '[:upper:]')
  cp "$file" "$work/in/$name"
  art+=("$name")
done
"$python" "$root/bench/generate.py" short "$work/in/SHORT64.ANS" 64
"$python" "$root/bench/generate.py" long "$work/in/LONG.ANS" 8
inputs=("${art[@]}" SHORT64.ANS LONG.ANS)

# One directory per program, each with the same configuration (empty path prefix) and hard links
# to the inputs, so each writes its own RIP files.
tools=(tessarel fitted floor block python cat)
for tool in "${tools[@]}" fitcheck; do
  mkdir "$work/$tool"
  printf '\r\nBENCH BOARD\r\n' >"$work/$tool/TESSAREL.CFG"
  ln "$work/in/"* "$work/$tool/"
done

# The command line of a program for one input, run in that program's directory. cat writes to
# standard output, which is pointed at a file in its directory.
command_for() {
  local tool=$1 name=$2
  case "$tool" in
    tessarel | fitted) echo "$tessarel $name" ;;
    floor) echo "$floor $name" ;;
    block) echo "$block_floor $name" ;;
    python) echo "$python $root/bench/copy_rule.py $name" ;;
    cat) echo "cat $name" ;;
  esac
}

rip_name() { echo "${1%%.*}.RIP"; }

# The environment a program runs in: the fitted tessarel's names the width.
environment_for() {
  if [[ $1 == fitted ]]; then
    echo TESSAREL_COLUMNS=80
  else
    echo TESSAREL_BENCH_TOOL="$1"
  fi
}

verify() {
  local name=$1 rip
  rip=$(rip_name "$name")
  for tool in floor block python; do
    if ! cmp "$work/tessarel/$rip" "$work/$tool/$rip"; then
      echo "bench/run.sh: $tool's output for $name differs from tessarel's" >&2
      exit 1
    fi
  done
  cmp "$work/fitted/$rip" "$work/fitcheck/$rip" || {
    echo "bench/run.sh: the fitted tessarel's output for $name differs from copy_rule.py's" >&2
    exit 1
  }
  cmp "$work/cat/${name%%.*}.CAT" "$work/cat/$name"
}

# Every timed program runs on one CPU (the last one, unless BENCH_CPU names another): on a shared
# machine, moving between CPUs spread the times of a 1.5 ms run from 1.3 ms to over 6 ms
# (5th to 95th percentile); pinned, from 1.1 to 1.6 ms.
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
pin=(taskset -c "$cpu")
# Timing runs: each program is timed in rounds, the programs taking turns, so that a change in
# the machine's load during the run falls on all of them alike. The rounds for an input, and the
# arguments for one round's hyperfine of one program.
rounds_for() {
  if ((quick)); then
    echo 1
  elif [[ $1 == SHORT64.ANS ]]; then
    echo 10
  else
    echo 5
  fi
}
runs_for() {
  local name=$1
  if ((quick)); then
    echo "--warmup 1 --runs 3"
  elif [[ $name == SHORT64.ANS ]]; then
    echo "--warmup 0 --runs 1"
  elif [[ $name == LONG.ANS ]]; then
    echo "--warmup 2 --runs 10"
  else
    echo "--warmup 5 --runs 40"
  fi
}

for name in "${inputs[@]}"; do
  echo "== $name ($(stat -c %s "$work/in/$name") bytes)"
  # Peak memory, from one run of each; these runs also write the outputs that are compared.
  for tool in "${tools[@]}"; do
    out=/dev/null
    [[ $tool == cat ]] && out="$work/cat/${name%%.*}.CAT"
    # shellcheck disable=SC2046  # the command line is split into words on purpose
    (cd "$work/$tool" && env "$(environment_for "$tool")" /usr/bin/time -v \
      -o "$results/$name.$tool.time" $(command_for "$tool" "$name") >"$out" 2>/dev/null </dev/null)
  done
  # The fit by the Python script, untimed, to check the fitted tessarel's.
  (cd "$work/fitcheck" && "$python" "$root/bench/copy_rule.py" --columns 80 "$name")
  verify "$name"
  echo "   outputs of tessarel, both floors and Python are identical, and fitted to 80 columns too"

  rounds=$(rounds_for "$name")
  for ((round = 1; round <= rounds; round++)); do
    for ((turn = 0; turn < ${#tools[@]}; turn++)); do
      tool=${tools[(turn + round) % ${#tools[@]}]}
      output=null
      [[ $tool == cat ]] && output="$work/cat/${name%%.*}.CAT"
      # shellcheck disable=SC2046
      (cd "$work/$tool" && env "$(environment_for "$tool")" "${pin[@]}" hyperfine -N --style none $(runs_for "$name") \
        --output "$output" --export-json "$results/$name.$tool.$round.json" \
        "$(command_for "$tool" "$name")" >/dev/null)
    done
  done
  verify "$name"
  echo "   timed; outputs still identical"
done

# The in-place rewrite: each art file's RIP file has a second hard link, so tessarel rewrites it
# in place (opened, emptied, written, cut to length; no fsync), against `floor --in-place`,
# which makes those calls and no others. The two take turns as above.
echo "== the in-place rewrite of RIP files with a second hard link"
for tool in inplace ipfloor; do
  mkdir "$work/$tool"
  printf '\r\nBENCH BOARD\r\n' >"$work/$tool/TESSAREL.CFG"
  for name in "${art[@]}"; do
    ln "$work/in/$name" "$work/$tool/$name"
    printf 'an older conversion\r\n' >"$work/$tool/$(rip_name "$name")"
    ln "$work/$tool/$(rip_name "$name")" "$work/$tool/${name%%.*}.LNK"
  done
done
in_place_command() {
  case "$1" in
    inplace) echo "$tessarel $2" ;;
    ipfloor) echo "$floor --in-place $2" ;;
  esac
}
verify_in_place() {
  local name=$1 rip
  rip=$(rip_name "$name")
  for tool in inplace ipfloor; do
    cmp "$work/tessarel/$rip" "$work/$tool/$rip"
    [[ $(stat -c %h "$work/$tool/$rip") == 2 ]] || {
      echo "bench/run.sh: $tool did not rewrite $rip in place" >&2
      exit 1
    }
  done
}
for name in "${art[@]}"; do
  rounds=$(rounds_for "$name")
  for ((round = 1; round <= rounds; round++)); do
    for ((turn = 0; turn < 2; turn++)); do
      case $(((turn + round) % 2)) in
        0) tool=inplace ;;
        1) tool=ipfloor ;;
      esac
      # shellcheck disable=SC2046
      (cd "$work/$tool" && "${pin[@]}" hyperfine -N --style none $(runs_for "$name") \
        --export-json "$results/$name.$tool.$round.json" "$(in_place_command "$tool" "$name")" >/dev/null)
    done
  done
  verify_in_place "$name"
done
echo "   timed; both rewrote every RIP file in place with tessarel's bytes"

# A sysop's batch: one shell loop converting 500 art files (the fixtures, 100 copies of each under
# names of their own), with tessarel and with the floor, the two loops taking turns.
echo "== a shell loop over 500 art files"
for tool in tessarel floor; do
  mkdir "$work/loop-$tool"
  printf '\r\nBENCH BOARD\r\n' >"$work/loop-$tool/TESSAREL.CFG"
  for ((copy = 1; copy <= 100; copy++)); do
    for name in "${art[@]}"; do
      ln "$work/in/$name" "$work/loop-$tool/$(printf 'A%03d' "$copy")${name%%.*}.ANS"
    done
  done
done
loop_command() { echo "for f in *.ANS; do $1 \"\$f\" || exit 1; done"; }
loop_rounds=5
((quick)) && loop_rounds=1
for ((round = 1; round <= loop_rounds; round++)); do
  for ((turn = 0; turn < 2; turn++)); do
    case $(((turn + round) % 2)) in
      0) tool=tessarel program=$tessarel ;;
      1) tool=floor program=$floor ;;
    esac
    (cd "$work/loop-$tool" && "${pin[@]}" hyperfine --style none --shell bash --warmup 1 --runs 3 \
      --export-json "$results/LOOP500.$tool.$round.json" "$(loop_command "$program")" >/dev/null)
  done
done
for file in "$work/loop-floor/"*.RIP; do
  cmp "$file" "$work/loop-tessarel/$(basename "$file")"
done
echo "   timed; the 500 RIP files of both loops are identical"

echo "== micro-benchmarks"
micro_time=()
((quick)) && micro_time=(--benchmark_min_time=0.05)
"${pin[@]}" "$build/bench/tessarel_micro" "${micro_time[@]}" --benchmark_out="$results/micro.json" \
  --benchmark_out_format=json 2>/dev/null

echo "== results"
{
  echo "Machine: $(nproc) CPUs (timed on CPU $cpu), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
    "Linux $(uname -r), $(g++ --version | head -1), $(hyperfine --version), Python" \
    "$("$python" -c 'import platform; print(platform.python_version())')"
  ((quick)) && echo "(--quick: few runs, rough numbers)"
  echo
  "$python" "$root/bench/report.py" "$results" "$work/in" "${inputs[@]}" LOOP500 INPLACE
} | tee "$results/table.md"
