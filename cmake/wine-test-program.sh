#!/bin/sh
# Runs a cross-built test program under wine, as ctest and test discovery start it (the
# toolchain's CROSSCOMPILING_EMULATOR): `wine-test-program.sh WINE PROGRAM ARGUMENTS...`.
#
# Under heavy load wine now and then fails to start a program at all: it exits with a failure
# before the program has written a byte. A test program always writes first (GoogleTest's
# "Running main() from ..."), so such a run is no result of the test: it is started once more,
# and said so on standard error. A program that wrote anything keeps its status, so a test that
# fails, flaky or not, fails.
wine=$1
shift
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
for attempt in 1 2 3; do
  "$wine" "$@" >"$output"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$output" ] || [ "$attempt" -eq 3 ]; then
    cat "$output"
    exit "$status"
  fi
  echo "wine-test-program.sh: wine did not start $1 (status $status); starting it again" >&2
done
