#!/bin/sh
# The undo of `cmake --install` removes what that install put into its prefix and nothing else:
# the build is installed into a temporary prefix, then packaged with cpack (whose own install
# writes the build folder's install_manifest.txt anew), then scripts/uninstall runs on the
# prefix. The prefix's other files, the folders that still hold them and cpack's files stay.
# cpack makes a tar archive here: the Debian package's generator takes the same install step
# and would add minutes of compression.
# Usage: uninstall_test.sh <source folder> <build folder>
set -eu
source=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-uninstall-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "uninstall test: $*" >&2
    exit 1
}
files_in() { (cd "$1" && find . ! -type d | sort); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }
record=$prefix/share/tolvar99/installed-files
[ -f "$record" ] || fail "the install listed nothing in share/tolvar99/installed-files"
for f in bin/tolvar99 share/tolvar99/program/menu.dat share/doc/tolvar99/copyright share/tolvar99/installed-files; do
    grep -Fxq "$f" "$record" || fail "the list does not name $f"
done
[ "$(files_in "$prefix" | sed 's|^\./||')" = "$(sort "$record")" ] ||
    fail "the list is not what the prefix holds"

# Files of others in the prefix, one of them in a folder of the program's own.
mkdir -p "$prefix/share/doc/other"
echo mine >"$prefix/bin/another-program"
echo mine >"$prefix/share/doc/other/README"
echo mine >"$prefix/share/tolvar99/program/reader-notes.txt"
others=$(printf '%s\n' ./bin/another-program ./share/doc/other/README ./share/tolvar99/program/reader-notes.txt | sort)

(cd "$build" && cpack -G TGZ -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
archive=$(ls "$work/package"/*.tar.gz)
tar tzf "$archive" | grep -q '/bin/tolvar99$' || fail "the package holds no tolvar99"
if tar tzf "$archive" | grep -q installed-files; then fail "the package holds the prefix install's list"; fi
files_in "$work/package" >"$work/package-before"

sh "$source/scripts/uninstall" "$prefix" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; fail "uninstall failed"; }
[ "$(files_in "$prefix")" = "$others" ] || { files_in "$prefix" >&2; fail "the prefix does not hold just the others' files"; }
# The program's folders went, but for the one that still holds a reader's file.
left=$(cd "$prefix" && find . -type d -path '*tolvar99*' | sort | tr '\n' ' ')
[ "$left" = "./share/tolvar99 ./share/tolvar99/program " ] || fail "the program's folders left: $left"
[ -d "$prefix/share/doc" ] && [ -d "$prefix/bin" ] || fail "a folder that others' files share was removed"
files_in "$work/package" | cmp -s - "$work/package-before" || fail "the undo touched cpack's files"

# A list that names a path outside its prefix is refused whole: nothing is removed.
mkdir -p "$work/second/share/tolvar99"
echo mine >"$work/outside"
echo mine >"$work/second/kept"
printf 'kept\n../outside\n' >"$work/second/share/tolvar99/installed-files"
if sh "$source/scripts/uninstall" "$work/second" >"$work/refused.log" 2>&1; then fail "a list naming ../outside was taken"; fi
[ -f "$work/outside" ] && [ -f "$work/second/kept" ] || fail "a refused list removed files"
echo "uninstalled from $prefix"
