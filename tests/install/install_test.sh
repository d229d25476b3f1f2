#!/bin/sh
# Installs the build into a temporary prefix and runs what was installed there, with none of
# the developer's environment: the programs and libraries find the libraries they link in
# the prefix, the viewer finds its book and shows a page of it, the launcher shows its
# window, and tolvar-poke runs and finds no viewer to poke. Each program answers --help and
# --version, has its manual page, and without a display says so and fails.
# Then the build is packaged with cpack (whose own install writes the build folder's
# install_manifest_Unspecified.txt, and leaves install_manifest.txt as the prefix install
# wrote it) and scripts/uninstall undoes the install: what the install put
# into the prefix goes, and the prefix's other files, the folders that still hold them and
# cpack's files stay. cpack makes a zstd tar archive here: the Debian package's generator takes
# the same install step and would add minutes of compression, gzip some seconds.
# Usage: install_test.sh <build folder> <library folder below the prefix> <source folder>
set -eu
build=$1
libdir=$2
source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
    echo "install test: $*" >&2
    exit 1
}
files_in() { (cd "$1" && find . ! -type d | sort); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }

for f in bin/tolvar99 bin/Lintaro bin/tolvar-poke \
    "$libdir/tolvar99/libplatform.so" "$libdir/tolvar99/libqz32.so" "$libdir/tolvar99/libplatform_media.so" \
    share/tolvar99/program/menu.dat share/tolvar99/program/internet.jpg share/tolvar99/tolvar99 \
    share/applications/tolvar99.desktop share/applications/Lintaro.desktop \
    share/icons/hicolor/scalable/apps/tolvar99.svg share/icons/hicolor/scalable/apps/lintaro.svg \
    share/man/man1/tolvar99.1.gz share/man/man1/Lintaro.1.gz share/man/man1/tolvar-poke.1.gz \
    share/doc/tolvar99/copyright share/doc/tolvar99/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done

# Each program and library loads the libraries of the prefix, none from the build.
for f in bin/tolvar99 bin/Lintaro bin/tolvar-poke "$libdir/tolvar99/libqz32.so" "$libdir/tolvar99/libplatform_media.so"; do
    ldd "$prefix/$f" >"$work/ldd.txt" || fail "ldd $f failed"
    if grep -q "not found" "$work/ldd.txt"; then cat "$work/ldd.txt" >&2; fail "$f misses a library"; fi
    if grep -q "$build" "$work/ldd.txt"; then cat "$work/ldd.txt" >&2; fail "$f loads a library from the build"; fi
done
# Their run paths are the installed ones alone, relative to themselves: the build folder's
# entries they carry there are cut at install.
run_path() { readelf -d "$prefix/$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'; }
for f in bin/tolvar99 bin/Lintaro; do
    [ "$(run_path "$f")" = "\$ORIGIN/../$libdir/tolvar99" ] || fail "$f has the run path [$(run_path "$f")]"
done
# tolvar-poke loads no library of the project: it has no run path at all.
[ -z "$(run_path bin/tolvar-poke)" ] || fail "tolvar-poke has the run path [$(run_path bin/tolvar-poke)]"
for f in libplatform.so libqz32.so libplatform_media.so; do
    [ "$(run_path "$libdir/tolvar99/$f")" = "\$ORIGIN" ] || fail "$f has the run path [$(run_path "$libdir/tolvar99/$f")]"
done
loaded=$(ldd "$prefix/bin/tolvar99" | sed -n 's/^[[:space:]]*libplatform\.so => \(.*\) (0x.*$/\1/p')
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$prefix/$libdir/tolvar99/libplatform.so")" ] ||
    fail "tolvar99 does not load the prefix's libplatform.so (it loads '$loaded')"

# The programs run from the prefix alone: no TOLVAR_ variable, a home of their own.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run() {
    env -u TOLVAR_DRIVES -u TOLVAR_PROGRAM_DIR -u TOLVAR_WINDOWS_DIR -u XDG_DATA_HOME \
        HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TOLVAR_DISPLAY=headless "$@"
}
# The viewer opens a page of the installed book and ends when its text window is drawn.
# Without the book it stops at a message box instead (which the headless display reports)
# and ends by itself.
run TOLVAR_EXIT_WHEN_SHOWN=textarea timeout 300 "$prefix/bin/tolvar99" '/p="Jupiter"' >"$work/viewer.log" 2>&1 ||
    { cat "$work/viewer.log" >&2; fail "the installed viewer did not show the page"; }
if grep -q "modal window" "$work/viewer.log"; then
    cat "$work/viewer.log" >&2
    fail "the installed viewer stopped at a message box"
fi
run TOLVAR_EXIT_WHEN_SHOWN=internet_linker timeout 300 "$prefix/bin/Lintaro" >"$work/lintaro.log" 2>&1 ||
    { cat "$work/lintaro.log" >&2; fail "the installed launcher did not show its window"; }
status=0
run "$prefix/bin/tolvar-poke" "Jupiter" >"$work/poke.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/poke.log" >&2; fail "tolvar-poke ended with $status, not 1 (no viewer)"; }

# --help and --version answer on standard output and end at once: no window, no poke. The
# version is the package's, as its changelog gives it.
release=$(zcat "$prefix/share/doc/tolvar99/changelog.gz" | sed -n '1s/^tolvar99 (\([^)]*\)).*/\1/p')
[ -n "$release" ] || fail "the changelog names no version"
for program in tolvar99 Lintaro tolvar-poke; do
    version=$(run "$prefix/bin/$program" --version 2>&1) || fail "$program --version failed: $version"
    [ "$version" = "$program $release" ] ||
        fail "$program --version said '$version'"
    run "$prefix/bin/$program" --help >"$work/help.txt" 2>&1 || { cat "$work/help.txt" >&2; fail "$program --help failed"; }
    grep -q "^Usage: $program" "$work/help.txt" || { cat "$work/help.txt" >&2; fail "$program --help shows no usage"; }
    zcat "$prefix/share/man/man1/$program.1.gz" | grep -q "^\.SH NAME" || fail "$program's manual page has no NAME"
done
# What tolvar99 --help writes on standard output, read once for every word.
run "$prefix/bin/tolvar99" --help >"$work/usage.txt" || :
for word in '/p=' '/a=' noini noprint debug TOLVAR_PROGRAM_DIR TOLVAR_DISPLAY TOLVAR_WALLPAPER_CMD; do
    grep -q -- "$word" "$work/usage.txt" || fail "tolvar99 --help does not name $word"
done

# Without a display, and without TOLVAR_DISPLAY=headless, the windowed programs say that no
# display could be opened and end with an error.
for program in tolvar99 Lintaro; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u TOLVAR_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
        timeout 60 "$prefix/bin/$program" >"$work/nodisplay.log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || { cat "$work/nodisplay.log" >&2; fail "$program without a display ended with $status, not 1"; }
    grep -q "^$program: no display could be opened" "$work/nodisplay.log" ||
        { cat "$work/nodisplay.log" >&2; fail "$program without a display did not say so"; }
done

# The install's list of what it put into the prefix: every file there, and only those.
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

cp "$build/install_manifest.txt" "$work/manifest-before"
# The archive library takes file names in the locale's character set: the book's names are
# UTF-8 ("PeléeMou.038"), which the POSIX locale of a login without LANG cannot hold.
utf8=C.UTF-8
(cd "$build" && LC_ALL=$utf8 cpack -G TZST -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
cmp -s "$build/install_manifest.txt" "$work/manifest-before" || fail "cpack wrote the build's install_manifest.txt"
[ -f "$build/install_manifest_Unspecified.txt" ] || fail "cpack's install wrote no install_manifest_Unspecified.txt"
archive=$(ls "$work/package"/*.tar.zst)
# Listed by the cmake that made it: its archive library reads zstd without a zstd program.
LC_ALL=$utf8 cmake -E tar tf "$archive" >"$work/package.txt" || fail "the package cannot be read"
grep -q '/bin/tolvar99$' "$work/package.txt" || fail "the package holds no tolvar99"
if grep -q installed-files "$work/package.txt"; then fail "the package holds the prefix install's list"; fi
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
echo "installed, ran and uninstalled from $prefix"
