# Sourced by the test scripts: how a check fails, and the scratch directory it works in.

# Ends the check as failed, with the reason on standard error.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Shows LOG on standard error, then fails with the reason that follows it.
fail_showing() {
  cat "$1" >&2
  shift
  fail "$@"
}

# Makes the scratch directory $work, removed when the script exits, however it ends.
make_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
