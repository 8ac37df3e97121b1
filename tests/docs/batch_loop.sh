#!/bin/sh
# Runs the README's loop that converts a whole directory, on a directory of display files of mixed
# names (.ANS, .ans, .Ans, .BBS, .bbs, a blank in a name) of which two fail, and checks the log
# that the loop writes and the RIP files it leaves. Also checks that the manual page shows the same
# loop. Usage: batch_loop.sh SOURCE_DIR BUILD_DIR.
set -eu
source_dir=$1
build_dir=$2

. "$(dirname "$0")/../support/check.sh"
make_work

# The loop is the README's code from its line ': >convert.log' to its line 'cat convert.log'.
sed -n '/^: >convert\.log$/,/^cat convert\.log$/p' "$source_dir/README.md" >"$work/loop.sh"
grep -q '^cat convert\.log$' "$work/loop.sh" || fail "no loop from ': >convert.log' to 'cat convert.log' in README.md"
sed -n '/^: >convert\.log$/,/^cat convert\.log$/p' "$source_dir/docs/tessarel.1" | sed 's/\\-/-/g' \
  >"$work/page_loop.sh"
cmp -s "$work/loop.sh" "$work/page_loop.sh" || {
  diff "$work/loop.sh" "$work/page_loop.sh" >&2 || true
  fail "the loop in docs/tessarel.1 differs from the one in README.md"
}

# Display files of which two fail, each with a line longer than 32750 bytes (error 15), one with
# lines from a Linux editor, and a file that the patterns must leave alone.
make_display_files() {
  mkdir -p "$1"
  cp "$source_dir/examples/WELCOME.BBS" "$1/WELCOME.BBS"
  printf 'News of the day\r\n' >"$1/news.bbs"
  { head -c 32751 /dev/zero | tr '\0' x; printf '\r\n'; } >"$1/LONG.BBS"
  printf '\033[1;33mLogo\r\n' >"$1/Logo.Ans"
  { head -c 40000 /dev/zero | tr '\0' w; printf '\n'; } >"$1/WIDE.ANS"
  printf 'first\nsecond\n' >"$1/unix.ans"
  printf 'two words\r\n' >"$1/main menu.ans"
  printf 'not a display file\r\n' >"$1/NOTES.TXT"
}

# Runs the loop in the directory $1 with dir=$2, without a controlling terminal, so that the runs
# do not clear the screen of whoever runs this.
run_loop() {
  detach=
  if command -v setsid >/dev/null 2>&1; then detach="setsid -w"; fi
  (cd "$1" && dir=$2 PATH="$build_dir:$PATH" LC_ALL=C $detach bash "$work/loop.sh" \
    </dev/null >"$work/out" 2>"$work/err") || fail "the loop ended with status $?: $(cat "$work/err")"
}

check_results() {
  expected="converted: Logo.Ans
failed: WIDE.ANS: error 15
converted: main menu.ans
converted: unix.ans
failed: LONG.BBS: error 15
converted: WELCOME.BBS
converted: news.bbs"
  [ "$(cat "$work/out")" = "$expected" ] || fail "$1: the loop printed:
$(cat "$work/out")
expected:
$expected"
  [ -s "$2/WELCOME.RIP" ] || fail "$1: no WELCOME.RIP"
  [ -s "$2/NEWS.RIP" ] || fail "$1: no NEWS.RIP (a new RIP file's name is in capitals)"
  [ -s "$2/LOGO.RIP" ] || fail "$1: no LOGO.RIP"
  [ -s "$2/MAIN MENU.RIP" ] || fail "$1: no MAIN MENU.RIP (the name with a blank)"
  # The Linux editor's lines are two lines of the RIP file, each ended by CR LF.
  [ "$(tail -c 15 "$2/UNIX.RIP" | od -An -c | tr -s ' ')" = " f i r s t \r \n s e c o n d \r \n" ] ||
    fail "$1: UNIX.RIP does not end in the two lines of unix.ans"
  [ ! -e "$2/NOTES.RIP" ] || fail "$1: NOTES.TXT was converted"
  [ ! -e "$2/WIDE.RIP" ] && [ ! -e "$2/LONG.RIP" ] || fail "$1: a failed file left a RIP file"
  grep -q 'Error 15 at pgm-ctr: 566' "$work/err" || fail "$1: no report of error 15 at 566: $(cat "$work/err")"
}

# The display files next to TESSAREL.CFG, its path prefix empty: dir=.
text="$work/here"
make_display_files "$text"
printf '\r\nTest Board\r\n' >"$text/TESSAREL.CFG"
run_loop "$text" .
check_results "TESSAREL.CFG beside the files" "$text"
[ "$(head -n 1 "$text/convert.log")" = "converted: Logo.Ans" ] || fail "no convert.log beside the files"

# TESSAREL.CFG elsewhere, its path prefix naming the files' directory, and dir the same.
text="$work/bbs/text"
make_display_files "$text"
printf '%s/\r\nTest Board\r\n' "$text" >"$work/bbs/TESSAREL.CFG"
run_loop "$work/bbs" "$text"
check_results "TESSAREL.CFG elsewhere" "$text"
echo "ok"
