#!/bin/sh
# scripts/uninstall on prefixes laid out by hand, the way an install leaves them, with what
# can go wrong around them: a folder of the prefix that is a link to a folder outside it, a
# damaged list (Windows line ends, a 3 MB line, a NUL byte, a last line cut off, no name at
# all) and a list that ends in an empty line. Nothing outside the prefix is ever removed; a
# damaged list is named as damaged, removes nothing and ends with exit code 1.
# Usage: uninstall_test.sh <source folder>
set -eu
source=$1
uninstall=$source/scripts/uninstall
test_name="uninstall test"
. "$source/tests/support/script_test.sh"
list=share/tolvar99/installed-files

# A fresh prefix holding bin/tolvar99, share/tolvar99/program/menu.dat and its list, whose
# lines `printf` writes from its arguments; the file outside the prefix that must stay.
lay_out() {
    rm -rf "$work/prefix" "$work/outside"
    mkdir -p "$work/prefix/bin" "$work/prefix/share/tolvar99/program" "$work/outside"
    echo program >"$work/prefix/bin/tolvar99"
    echo menu >"$work/prefix/share/tolvar99/program/menu.dat"
    echo mine >"$work/outside/menu.dat"
    # shellcheck disable=SC2059
    printf "$@" >"$work/prefix/$list"
}
# Runs the uninstall on the prefix: its exit code in $status, its words in $said.
run() {
    status=0
    said=$(sh "$uninstall" "$work/prefix" 2>&1) || status=$?
}
untouched() {
    [ -f "$work/prefix/bin/tolvar99" ] && [ -f "$work/prefix/share/tolvar99/program/menu.dat" ] &&
        [ -f "$work/prefix/$list" ] && [ -f "$work/outside/menu.dat" ]
}

# A sound list, also with an empty last line: every file goes, with the program's folders.
for ending in '\n' '\n\n'; do
    lay_out "bin/tolvar99\nshare/tolvar99/program/menu.dat\n$list$ending"
    run
    [ "$status" -eq 0 ] || fail "a sound list (ending '$ending') ended with $status: $said"
    [ "$said" = "uninstall: removed 3 files from $(realpath "$work/prefix")" ] ||
        fail "a sound list (ending '$ending') said: $said"
    [ ! -e "$work/prefix/bin/tolvar99" ] && [ ! -e "$work/prefix/share/tolvar99" ] ||
        fail "a sound list (ending '$ending') left the program's files or folders"
    [ -f "$work/outside/menu.dat" ] || fail "a sound list removed a file outside the prefix"
done

# Damaged lists, each refused whole with the reason: what the uninstall says about it.
long=$(head -c 3000000 /dev/zero | tr '\0' 'a')
while IFS='|' read -r name lines reason; do
    lay_out "$lines"
    [ "$name" != "a 3 MB line" ] || printf 'bin/%s\n' "$long" >>"$work/prefix/$list"
    run
    [ "$status" -eq 1 ] || fail "$name: exit code $status, not 1: $said"
    case $said in
    *"is damaged: $reason; nothing was removed") ;;
    *) fail "$name: said '$said', not that the list is damaged ($reason)" ;;
    esac
    untouched || fail "$name: files were removed"
done <<'EOF'
CR LF lines|bin/tolvar99\r\nshare/tolvar99/program/menu.dat\r\nshare/tolvar99/installed-files\r\n|its lines end in CR LF (Windows line ends)
a 3 MB line|bin/tolvar99\nshare/tolvar99/program/menu.dat\n|a line is longer than any path
a NUL byte|bin/tolvar99\nshare/tolvar99/program/menu.dat\0\n|it holds NUL bytes
a control character|bin/tolvar99\nshare/tolvar99/pro\033gram/menu.dat\n|it holds control characters
a last line cut off|bin/tolvar99\nshare/tolvar99/program/menu.dat|its last line is cut off (no line end)
an empty list||it names no file
only empty lines|\n\n|it names no file
EOF

# Paths that leave the prefix by name: refused whole, nothing removed.
for bad in ../outside/menu.dat share/../../outside/menu.dat /etc/passwd ..; do
    lay_out "bin/tolvar99\n%s\n" "$bad"
    run
    [ "$status" -eq 1 ] || fail "a list naming $bad ended with $status: $said"
    case $said in *"names a path outside"*"'$bad'"*) ;; *) fail "a list naming $bad said: $said" ;; esac
    untouched || fail "a list naming $bad removed files"
done

# A folder of the prefix that is a link to a folder outside it: the file seen through the
# link lies outside, and the list is refused whole (the file outside stays).
lay_out "bin/tolvar99\nshare/tolvar99/program/menu.dat\n$list\n"
rm -rf "$work/prefix/share/tolvar99/program"
ln -s "$work/outside" "$work/prefix/share/tolvar99/program"
run
[ "$status" -eq 1 ] || fail "a linked folder leading outside ended with $status: $said"
case $said in *"lies outside"*"through a link"*) ;; *) fail "a linked folder leading outside said: $said" ;; esac
[ -f "$work/outside/menu.dat" ] || fail "the file outside the prefix, behind a linked folder, was removed"
[ -f "$work/prefix/bin/tolvar99" ] || fail "a refused list removed bin/tolvar99"
# The same through a link further up, and through a link to a link.
lay_out "bin/tolvar99\nshare/tolvar99/program/menu.dat\n$list\n"
mkdir -p "$work/outside/tolvar99/program" "$work/elsewhere"
echo mine >"$work/outside/tolvar99/program/menu.dat"
cp "$work/prefix/$list" "$work/outside/tolvar99/installed-files"
rm -rf "$work/prefix/share"
ln -s "$work/elsewhere/share" "$work/prefix/share"
ln -s "$work/outside" "$work/elsewhere/share"
run
[ "$status" -eq 1 ] || fail "a chain of links leading outside ended with $status: $said"
[ -f "$work/outside/tolvar99/program/menu.dat" ] || fail "a file behind a chain of links was removed"

# A link inside the prefix to a folder inside it is followed: the file is the prefix's.
lay_out "bin/tolvar99\nshare/tolvar99/program/menu.dat\n$list\n"
mv "$work/prefix/share/tolvar99/program" "$work/prefix/share/real-program"
ln -s ../real-program "$work/prefix/share/tolvar99/program"
run
[ "$status" -eq 0 ] || fail "a link inside the prefix ended with $status: $said"
[ ! -e "$work/prefix/share/real-program/menu.dat" ] || fail "the file behind a link inside the prefix stayed"
[ -f "$work/outside/menu.dat" ] || fail "a link inside the prefix removed a file outside"

# A listed file that is itself a link to a file outside: the link goes, the file stays.
lay_out "bin/tolvar99\nshare/tolvar99/program/menu.dat\n$list\n"
rm "$work/prefix/share/tolvar99/program/menu.dat"
ln -s "$work/outside/menu.dat" "$work/prefix/share/tolvar99/program/menu.dat"
run
[ "$status" -eq 0 ] || fail "a listed link ended with $status: $said"
[ ! -L "$work/prefix/share/tolvar99/program/menu.dat" ] || fail "the listed link stayed"
[ -f "$work/outside/menu.dat" ] || fail "the file a listed link points to was removed"

# The prefix given through a link of its own is the folder it names.
lay_out "bin/tolvar99\n$list\n"
ln -sfn "$work/prefix" "$work/prefix-link"
status=0
said=$(sh "$uninstall" "$work/prefix-link/" 2>&1) || status=$?
[ "$status" -eq 0 ] && [ ! -e "$work/prefix/bin/tolvar99" ] || fail "a prefix given through a link: $status, $said"

passed "refused every damaged list and link out of the prefix, and removed sound lists' files"
