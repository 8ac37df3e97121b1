#!/bin/sh
# Formats the manual page and fails on any warning of the formatter or of man, and on a line that
# does not fit an 80-column terminal. Usage: manual_page.sh PAGE. Exits 77 (skipped) without groff.
set -eu
page=$1

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed; the manual page is not checked"
  exit 77
fi

. "$(dirname "$0")/../support/check.sh"
make_work

groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.err" ||
  fail_showing "$work/groff.err" "groff could not format $page"
[ ! -s "$work/groff.err" ] || fail_showing "$work/groff.err" "groff warns about $page"

if command -v man >/dev/null 2>&1; then
  LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$page" >"$work/page.txt" \
    2>"$work/man.err" || fail_showing "$work/man.err" "man -l could not show $page"
  [ ! -s "$work/man.err" ] || fail_showing "$work/man.err" "man warns about $page"
  # Widths in characters, not bytes: the page holds dashes beyond ASCII.
  width=$(LC_ALL=C.UTF-8 wc -L <"$work/page.txt")
  if [ "$width" -gt 80 ]; then
    echo "FAIL: the page as man shows it is $width columns wide, more than 80:" >&2
    grep -E '^.{81}' "$work/page.txt" >&2 || true
    exit 1
  fi
  grep -q '^ERRORS$' "$work/page.txt" || fail "no ERRORS section in the page as man shows it"
else
  echo "man is not installed; only groff checked the page"
fi
echo "ok"
