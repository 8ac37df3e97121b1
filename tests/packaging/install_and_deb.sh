#!/bin/sh
# Installs the build tree under a temporary prefix and builds the Debian package into a temporary
# directory, then checks what each holds: the program and its manual page and nothing else, the
# package's control fields, the licence and changelog it carries as Debian wants them, and that
# the packaged program converts the bundled example.
# Usage: install_and_deb.sh SOURCE_DIR BUILD_DIR LINK, LINK "shared" or "static" (a build with
# TESSAREL_STATIC). Exits 77 (skipped) without dpkg-deb.
set -eu
source_dir=$1
build_dir=$2
link=$3

. "$(dirname "$0")/../support/check.sh"
make_work

# cmake --install with a prefix of our choosing.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail_showing "$work/install.log" "cmake --install failed"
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
  fail_showing "$work/cpack.log" "cpack -G DEB failed"
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package in $work/out, found: $*"
deb=$1
echo "built $(basename "$deb")"

# The file list: the program, executable, the compressed page, the licence and the changelog; no
# other file.
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ { print $NF }' "$work/contents" | sort)
expected_files="./usr/bin/tessarel
./usr/bin/tessarel-view
./usr/share/doc/tessarel/changelog.Debian.gz
./usr/share/doc/tessarel/copyright
./usr/share/man/man1/tessarel-view.1.gz
./usr/share/man/man1/tessarel.1.gz"
[ "$files" = "$expected_files" ] ||
  fail "the package holds these files:
$files
expected:
$expected_files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessarel ] || fail "Package: $(field Package)"
[ "$(field Maintainer)" = "Tessarel developers <dev@tessarel.invalid>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
# Programs linked against the C library depend on its package; statically linked ones on nothing.
if [ "$link" = static ]; then
  [ -z "$(field Depends)" ] || fail "statically linked programs, yet Depends: $(field Depends)"
else
  case "$(field Depends)" in
    *libc6*) ;;
    *) fail "Depends does not name libc6: $(field Depends)" ;;
  esac
fi
[ -n "$(field Description)" ] || fail "no Description"

# Each program executable and owned by root; its page, inside, as written in docs/.
dpkg-deb -x "$deb" "$work/root"
for program in tessarel tessarel-view; do
  grep -q "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" "$work/contents" ||
    fail "usr/bin/$program is not an executable owned by root: $(grep "usr/bin/$program" "$work/contents")"
  gzip -dc "$work/root/usr/share/man/man1/$program.1.gz" >"$work/$program.1"
  cmp -s "$work/$program.1" "$source_dir/docs/$program.1" ||
    fail "the packaged manual page differs from docs/$program.1"
done

# The licence in Debian's machine-readable copyright format: the copyright holder and the
# permission notice of LICENSE, the notice's lines indented by one blank, an empty line as " .".
copyright=$work/root/usr/share/doc/tessarel/copyright
grep -q '^-rw-r--r-- root/root .* \./usr/share/doc/tessarel/copyright$' "$work/contents" ||
  fail "the copyright file is not a plain file readable by all: $(grep copyright "$work/contents")"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file does not begin with the format line: $(head -n 1 "$copyright")"
holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
[ -n "$holder" ] || fail "LICENSE holds no line 'Copyright (c) ...'"
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 >"$work/folded"
! grep -nv '^ [^ ]' "$work/folded" >"$work/bad_lines" ||
  fail "lines of the licence in the copyright file are not ' text' or ' .': $(cat "$work/bad_lines")"
sed 's/^ //; s/^\.$//' "$work/folded" >"$work/notice"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" >"$work/license_notice"
[ -s "$work/license_notice" ] || fail "LICENSE holds no permission notice"
cmp -s "$work/notice" "$work/license_notice" ||
  fail "the licence in the copyright file differs from LICENSE:
$(diff "$work/license_notice" "$work/notice")"

# The changelog, compressed, its latest entry for the package's own version.
changelog=$work/root/usr/share/doc/tessarel/changelog.Debian.gz
gzip -dc "$changelog" >"$work/changelog" || fail "changelog.Debian.gz is not gzip data"
first=$(head -n 1 "$work/changelog")
case "$first" in
  "tessarel ($(field Version)) "*) ;;
  *) fail "the changelog's latest entry is not for version $(field Version): $first" ;;
esac
grep -q '^ -- .* <.*>  [A-Z][a-z][a-z], [0-9][0-9]* [A-Z][a-z][a-z] [0-9]\{4\} [0-9:]\{8\} [+-][0-9]\{4\}$' \
  "$work/changelog" || fail "the changelog's entry lacks its closing ' -- name <address>  date' line"
if command -v dpkg-parsechangelog >/dev/null 2>&1; then
  dpkg-parsechangelog -l "$work/changelog" >/dev/null 2>"$work/parse.err" ||
    fail "dpkg-parsechangelog cannot read the changelog: $(cat "$work/parse.err")"
fi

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
