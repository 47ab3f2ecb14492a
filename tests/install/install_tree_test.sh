#!/usr/bin/env bash
# Installs the build into a fresh prefix with `cmake --install` and uses it
# as a user and an embedding program would: the programs through their
# links in bin/ (from another folder, so only the real place of the
# executable can lead to the tables), and a separate CMake project built
# against the installed engine.
# usage: install_tree_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
expected='12B08,No. 2,Lijing Zhuangyuan,Qingsong Road,Haidian District,Beijing,China'
address='中国北京市海淀区青松路丽景庄园,2号12B08'

[ -L "$prefix/bin/addr2en" ] || fail "bin/addr2en is not a link"
[ -f "$prefix/lib/addr2en/py.txt" ] && [ -f "$prefix/lib/addr2en/key.txt" ] ||
  fail "the tables are not in lib/addr2en"
got=$(cd "$work" && "$prefix/bin/addr2en" "$address")
[ "$got" = "$expected" ] || fail "addr2en through its link gave '$got'"

if [ -e "$build/bin/addr2en-gui" ]; then
  [ -L "$prefix/bin/addr2en-gui" ] || fail "bin/addr2en-gui is not a link"
  "$prefix/bin/addr2en-gui" --version | grep -q '^addr2en-gui ' || fail "addr2en-gui --version"
  [ -f "$prefix/share/applications/addr2en.desktop" ] || fail "no desktop entry"
  [ -f "$prefix/share/icons/hicolor/48x48/apps/addr2en.png" ] || fail "no 48x48 icon"
fi
for page in addr2en; do
  [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "no manual page $page.1.gz"
done
# The README's links into docs/ hold in the installed folder too.
for doc in README.md tables.md LICENSE LICENSE-Unicode.txt $(cd "$source" && ls docs/*.md); do
  [ -f "$prefix/share/doc/addr2en/$doc" ] || fail "share/doc/addr2en/$doc is missing"
done

# The embedding program sees the installed headers and library only.
cmake -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" >/dev/null
got=$(printf '%s' "$address" | iconv -f UTF-8 -t GB18030 |
  "$work/consumer/consumer" "$prefix/lib/addr2en")
[ "$got" = "$expected" ] || fail "the consumer project gave '$got'"
echo "installed tree: ok"
