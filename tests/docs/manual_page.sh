#!/bin/sh
# Formats the manual page and fails on any warning of the formatter or of man, and on a line that
# does not fit an 80-column terminal. Usage: manual_page.sh PAGE. Exits 77 (skipped) without groff.
set -eu
page=$1

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed; the manual page is not checked"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.err" || {
  cat "$work/groff.err" >&2
  echo "FAIL: groff could not format $page" >&2
  exit 1
}
if [ -s "$work/groff.err" ]; then
  cat "$work/groff.err" >&2
  echo "FAIL: groff warns about $page" >&2
  exit 1
fi

if command -v man >/dev/null 2>&1; then
  LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$page" >"$work/page.txt" \
    2>"$work/man.err" || {
    cat "$work/man.err" >&2
    echo "FAIL: man -l could not show $page" >&2
    exit 1
  }
  if [ -s "$work/man.err" ]; then
    cat "$work/man.err" >&2
    echo "FAIL: man warns about $page" >&2
    exit 1
  fi
  # Widths in characters, not bytes: the page holds dashes beyond ASCII.
  width=$(LC_ALL=C.UTF-8 wc -L <"$work/page.txt")
  if [ "$width" -gt 80 ]; then
    echo "FAIL: the page as man shows it is $width columns wide, more than 80:" >&2
    grep -E '^.{81}' "$work/page.txt" >&2 || true
    exit 1
  fi
  grep -q '^ERRORS$' "$work/page.txt" || {
    echo "FAIL: no ERRORS section in the page as man shows it" >&2
    exit 1
  }
else
  echo "man is not installed; only groff checked the page"
fi
echo "ok"
