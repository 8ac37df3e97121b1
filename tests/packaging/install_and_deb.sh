#!/bin/sh
# Installs the build tree under a temporary prefix and builds the Debian package into a temporary
# directory, then checks what each holds: the program and its manual page and nothing else, the
# package's control fields, and that the packaged program converts the bundled example.
# Usage: install_and_deb.sh SOURCE_DIR BUILD_DIR. Exits 77 (skipped) without dpkg-deb.
set -eu
source_dir=$1
build_dir=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cmake --install with a prefix of our choosing.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
installed=$(cd "$work/prefix" && find . -type f | sort)
expected_installed="./bin/tessarel
./bin/tessarel-view
./share/man/man1/tessarel-view.1.gz
./share/man/man1/tessarel.1.gz"
[ "$installed" = "$expected_installed" ] ||
  fail "cmake --install put these files under the prefix:
$installed
expected:
$expected_installed"
[ -x "$work/prefix/bin/tessarel" ] || fail "the installed program is not executable"

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is not installed; the package is not checked"
  exit 77
fi

cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package in $work/out, found: $*"
deb=$1
echo "built $(basename "$deb")"

# The file list: the program, executable, and the compressed page; no other file.
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ { print $NF }' "$work/contents" | sort)
expected_files="./usr/bin/tessarel
./usr/bin/tessarel-view
./usr/share/man/man1/tessarel-view.1.gz
./usr/share/man/man1/tessarel.1.gz"
[ "$files" = "$expected_files" ] ||
  fail "the package holds these files:
$files
expected:
$expected_files"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/tessarel$' "$work/contents" ||
  fail "usr/bin/tessarel is not an executable owned by root: $(grep usr/bin/tessarel "$work/contents")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessarel ] || fail "Package: $(field Package)"
[ "$(field Maintainer)" = "Tessarel developers" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
case "$(field Depends)" in
  *libc6*) ;;
  *) fail "Depends does not name libc6: $(field Depends)" ;;
esac
[ -n "$(field Description)" ] || fail "no Description"

# What is inside: the page as written in docs/, the program as built.
dpkg-deb -x "$deb" "$work/root"
gzip -dc "$work/root/usr/share/man/man1/tessarel.1.gz" >"$work/tessarel.1"
cmp -s "$work/tessarel.1" "$source_dir/docs/tessarel.1" ||
  fail "the packaged manual page differs from docs/tessarel.1"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/tessarel-view$' "$work/contents" ||
  fail "usr/bin/tessarel-view is not an executable owned by root"
gzip -dc "$work/root/usr/share/man/man1/tessarel-view.1.gz" >"$work/tessarel-view.1"
cmp -s "$work/tessarel-view.1" "$source_dir/docs/tessarel-view.1" ||
  fail "the packaged manual page differs from docs/tessarel-view.1"

mkdir "$work/run"
cp "$source_dir/examples/WELCOME.BBS" "$source_dir/examples/TESSAREL.CFG" "$work/run/"
status=0
(cd "$work/run" && "$work/root/usr/bin/tessarel" WELCOME.BBS </dev/null >"$work/stdout" 2>"$work/stderr") ||
  status=$?
[ "$status" -eq 0 ] || fail "the packaged program ended with status $status: $(cat "$work/stderr")"
[ ! -s "$work/stdout" ] || fail "the packaged program wrote on standard output: $(cat "$work/stdout")"
[ -f "$work/run/WELCOME.RIP" ] || fail "the packaged program wrote no WELCOME.RIP"
[ "$(head -c 11 "$work/run/WELCOME.RIP" | od -An -c | tr -s ' ')" = " @ N O P A U S E @ \r \n" ] ||
  fail "WELCOME.RIP does not begin with the header's first line"
# WELCOME.BBS ends in CR LF and the end-of-data byte 26: everything before that byte is copied.
copied=$(($(wc -c <"$work/run/WELCOME.BBS") - 1))
tail -c "$copied" "$work/run/WELCOME.RIP" >"$work/tail"
head -c "$copied" "$work/run/WELCOME.BBS" >"$work/lines"
cmp -s "$work/tail" "$work/lines" || fail "WELCOME.RIP does not end with the lines of WELCOME.BBS"

# The packaged tessarel-view draws it: the picture is the README's preview of the example.
(cd "$work/run" && "$work/root/usr/bin/tessarel-view" WELCOME.RIP >"$work/stdout" 2>"$work/stderr") ||
  fail "the packaged tessarel-view failed: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "the packaged tessarel-view reported: $(cat "$work/stderr")"
cmp -s "$work/run/WELCOME.PNG" "$source_dir/docs/welcome-preview.png" ||
  fail "WELCOME.PNG differs from docs/welcome-preview.png (the README's picture): rewrite it with
  (cd examples && ../build/tessarel WELCOME.BBS && ../build/tessarel-view -o ../docs/welcome-preview.png WELCOME.RIP)"
echo "ok"
