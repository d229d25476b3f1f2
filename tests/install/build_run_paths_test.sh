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

# Every ELF program and library the build made (CMake's own probes aside).
find "$build" -path "$build/CMakeFiles" -prune -o -path "$build/_CPack_Packages" -prune -o \
    -type f \( -perm -u+x -o -name '*.so' \) -print >"$work/files"
checked=0
while IFS= read -r f; do
    readelf -h "$f" >/dev/null 2>&1 || continue
    checked=$((checked + 1))
    path=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [ -n "$path" ] || continue
    case ":$path:" in *::*) fail "${f#"$build"/} has an empty run path entry: [$path]" ;; esac
    echo "$path" | tr ':' '\n' | while IFS= read -r entry; do
        case $entry in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "${f#"$build"/} has a run path entry not relative to itself: $entry in [$path]" ;;
        esac
    done
done <"$work/files"
[ "$checked" -gt 0 ] || fail "no program found in $build"

# An empty file under the name of every library the programs and the project's libraries load.
mkdir "$work/decoys"
for f in app/tolvar99 launcher/Lintaro tools/poke/tolvar-poke platform/libplatform.so imagecontrol/libqz32.so; do
    [ -e "$build/$f" ] || fail "$f was not built"
    readelf -d "$build/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | sort -u | while IFS= read -r library; do
    : >"$work/decoys/$library"
done
[ -e "$work/decoys/libplatform.so" ] || fail "the programs do not load libplatform.so"
cd "$work/decoys"
for program in app/tolvar99 launcher/Lintaro tools/poke/tolvar-poke; do
    out=$("$build/$program" --version 2>&1) || fail "$program started in a folder of decoy libraries failed: $out"
done
echo "$checked programs and libraries checked"
