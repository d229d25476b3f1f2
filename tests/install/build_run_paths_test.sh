#!/bin/sh
# The programs and libraries of the build folder find the project's libraries through run paths
# relative to themselves ($ORIGIN): no entry is empty (the loader reads an empty entry as the
# folder a program is started in) and none names a folder by its absolute path. Started from a
# folder that holds a decoy of every library they load, the programs still run.
# Usage: build_run_paths_test.sh <build folder>
set -eu
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-run-paths-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "run path test: $*" >&2
    exit 1
}

# Every ELF program and library the build made (CMake's own probes aside), read by one
# readelf: it names each ELF file it reads in a "File:" line (it does so once it is given
# more than one file, hence /dev/null first, which it refuses) and passes over the others.
# Each file's line, then its run path's, as "F<tab><file>" and "P<tab><run path>".
find "$build" -path "$build/CMakeFiles" -prune -o -path "$build/_CPack_Packages" -prune -o \
    -type f \( -perm -u+x -o -name '*.so' \) -print >"$work/files"
set --
while IFS= read -r f; do set -- "$@" "$f"; done <"$work/files"
readelf -d /dev/null "$@" 2>/dev/null | awk -v build="$build/" '
    /^File: / {
        file = substr($0, 7)
        if (index(file, build) == 1) file = substr(file, length(build) + 1)
        print "F\t" file
    }
    /\((RUNPATH|RPATH)\).*\[.*\]$/ {
        path = $0
        sub(/.*\[/, "", path)
        print "P\t" substr(path, 1, length(path) - 1)
    }' >"$work/paths"
tab=$(printf '\t')
checked=0
while IFS=$tab read -r kind value; do
    if [ "$kind" = F ]; then
        checked=$((checked + 1))
        f=$value
        continue
    fi
    path=$value
    [ -n "$path" ] || continue
    case ":$path:" in *::*) fail "$f has an empty run path entry: [$path]" ;; esac
    rest=$path
    while :; do
        entry=${rest%%:*}
        case $entry in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "$f has a run path entry not relative to itself: $entry in [$path]" ;;
        esac
        [ "$entry" != "$rest" ] || break
        rest=${rest#*:}
    done
done <"$work/paths"
[ "$checked" -gt 0 ] || fail "no program found in $build"

# An empty file under the name of every library the programs and the project's libraries load.
mkdir "$work/decoys"
set --
for f in app/tolvar99 launcher/Lintaro tools/poke/tolvar-poke platform/libplatform.so imagecontrol/libqz32.so; do
    [ -e "$build/$f" ] || fail "$f was not built"
    set -- "$@" "$build/$f"
done
readelf -d "$@" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u | while IFS= read -r library; do
    : >"$work/decoys/$library"
done
[ -e "$work/decoys/libplatform.so" ] || fail "the programs do not load libplatform.so"
cd "$work/decoys"
for program in app/tolvar99 launcher/Lintaro tools/poke/tolvar-poke; do
    out=$("$build/$program" --version 2>&1) || fail "$program started in a folder of decoy libraries failed: $out"
done
echo "$checked programs and libraries checked"
