#!/bin/sh
# Builds the Windows package into a temporary directory and checks what it holds: one folder with
# tessarel.exe, README.txt, LICENSE.txt and tessarel.txt and nothing else; the licence as in the
# source tree, the README for Windows and the manual page as text with Windows line ends; and that
# the packaged program, run under wine, shows the usage message and ends with status 2.
# Usage: windows_zip.sh BUILD_DIR [WINE]. Exits 77 (skipped) without groff or wine.
set -eu
build_dir=$1
wine=${2:-}
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build_dir/CMakeCache.txt")

. "$(dirname "$0")/../support/check.sh"

command -v groff >/dev/null 2>&1 || { echo "groff is missing"; exit 77; }
[ -n "$wine" ] || { echo "wine is missing"; exit 77; }

make_work
(cd "$build_dir" && cpack -G ZIP -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail_showing "$work/cpack.log" "cpack -G ZIP failed"
zip="$work/out/tessarel-1.0-win64.zip"
[ -f "$zip" ] || fail "no $zip; cpack made: $(ls "$work/out")"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
listed=$(cd "$work/unpacked" && find . -type f | sort)
expected="./tessarel-1.0-win64/LICENSE.txt
./tessarel-1.0-win64/README.txt
./tessarel-1.0-win64/tessarel.exe
./tessarel-1.0-win64/tessarel.txt"
[ "$listed" = "$expected" ] || fail "the package holds:
$listed
expected:
$expected"
top="$work/unpacked/tessarel-1.0-win64"
cmp -s "$top/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt differs from LICENSE"
tr -d '\r' <"$top/README.txt" | cmp -s - "$source_dir/packaging/README-windows.txt" ||
  fail "README.txt is not packaging/README-windows.txt"
[ "$(grep -c "$(printf '\r')\$" "$top/README.txt")" = "$(wc -l <"$top/README.txt")" ] ||
  fail "README.txt has lines without a Windows line end"
grep -q 'TESSAREL.CFG' "$top/tessarel.txt" && grep -q '^ERRORS' "$top/tessarel.txt" ||
  fail "tessarel.txt is not the manual page"
[ "$(grep -c "$(printf '\r')\$" "$top/tessarel.txt")" = "$(wc -l <"$top/tessarel.txt")" ] ||
  fail "tessarel.txt has lines without a Windows line end"
if grep -q "$(printf '\b')" "$top/tessarel.txt"; then fail "tessarel.txt holds overstrikes"; fi

status=0
(cd "$work" && "$wine" "$top/tessarel.exe" </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?
[ "$status" = 2 ] || fail "the packaged program ended with status $status, not 2"
grep -q 'YOU NEED TO SPECIFY A FILENAME' "$work/stderr" ||
  fail "the packaged program showed no usage message: $(cat "$work/stderr")"
[ ! -s "$work/stdout" ] || fail "the packaged program wrote on standard output"
echo "packaging.windows_zip: ok"
