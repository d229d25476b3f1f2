#!/bin/sh
# The temporary folder of a ctest run: every test of the run works in a folder of the run's own
# inside the temporary folder ($TMPDIR, else /tmp), and nothing of the run stays there after it,
# also when ctest killed a test at its time limit before the test could clear up behind itself.
#
#   run_temp.sh setup BUILD          (a fixture's set-up: first of the run) makes the folder
#   run_temp.sh test BUILD COMMAND... runs a test with TMPDIR set to it
#   run_temp.sh cleanup BUILD        (the fixture's clean-up: last of the run) removes it
#
# ctest starts each of them itself, so the parent process ($PPID) is the ctest that runs them:
# its number names the run (BUILD/test-runs/<number> holds the folder's path), and two runs on
# one build do not meet. Each test's processes carry TOLVAR_TEST_RUN=<the folder> in their
# environment: the clean-up ends those that outlived their test (an Xvfb, a viewer, a program
# run as another user), removes the users a test made with their home below the folder (as
# root), unmounts what a test mounted below the folder and removes it whole.
# The set-up does the same for the runs of before whose ctest is gone (interrupted).
set -u
[ $# -ge 2 ] || {
    echo "usage: run_temp.sh setup|test|cleanup BUILD [COMMAND...]" >&2
    exit 2
}
mode=$1
records=$2/test-runs
shift 2

# Ends every process whose environment names the run's folder; the processes ended so far are
# not counted again (one that is ending may still be listed), new ones are (a child started
# meanwhile).
end_processes() {
    marker="TOLVAR_TEST_RUN=$1"
    ended=" "
    while :; do
        more=
        for environment in $(grep -lzxF -- "$marker" /proc/[0-9]*/environ 2>/dev/null); do
            pid=${environment#/proc/}
            pid=${pid%/environ}
            case "$ended" in *" $pid "*) continue ;; esac
            kill -KILL "$pid" 2>/dev/null
            ended="$ended$pid "
            more=1
        done
        [ -n "$more" ] || break
    done
    [ "$ended" = " " ] || echo "run_temp: ended the processes the tests left running:$ended" >&2
}

# Ends the run of the record `$1`: its processes, what is mounted below its folder (a small
# file system over a folder a test filled), its folder, and the record. False when the folder
# stays.
end_run() {
    folder=$(cat "$1" 2>/dev/null)
    rm -f "$1"
    case "$folder" in
    /*/tolvar-tests-*) ;;
    *) return 0 ;;
    esac
    end_processes "$folder"
    # The users a test made with their home below the folder (the readers of the installed
    # program's tests), as a test killed before its end left them.
    if [ "$(id -u)" = 0 ]; then
        getent passwd | while IFS=: read -r name _ _ _ _ home _; do
            case "$home" in
            "$folder"/*) /usr/sbin/userdel -f "$name" 2>/dev/null || echo "run_temp: cannot remove the user $name" >&2 ;;
            esac
        done
    fi
    # The mount points below the folder (the fifth field of each line, a blank written \040),
    # the deepest first.
    cut -d ' ' -f 5 /proc/self/mountinfo | sed 's/\\040/ /g' | sort -r | while IFS= read -r point; do
        case "$point" in
        "$folder"/*) umount -l "$point" || echo "run_temp: cannot unmount $point" >&2 ;;
        esac
    done
    # A folder a test made read-only or immutable, as a killed test left it, is opened first.
    rm -rf "$folder" 2>/dev/null || {
        chattr -R -i "$folder" 2>/dev/null
        chmod -R u+rwX "$folder" 2>/dev/null
        rm -rf "$folder"
    } || {
        echo "run_temp: cannot remove $folder" >&2
        return 1
    }
}

case "$mode" in
setup)
    mkdir -p "$records" || exit 1
    for record in "$records"/*; do
        [ -f "$record" ] || continue
        [ "$(cat "/proc/${record##*/}/comm" 2>/dev/null)" = ctest ] || end_run "$record"
    done
    [ -e "$records/$PPID" ] && end_run "$records/$PPID"
    top=${TMPDIR:-/tmp}
    folder=$(mktemp -d "${top%/}/tolvar-tests-XXXXXX") || exit 1
    # As open to other users as the temporary folder itself: the tests that run the viewer as
    # another user find it as they would find that folder.
    chmod --reference="$top" "$folder" || exit 1
    printf '%s\n' "$folder" >"$records/$PPID" || exit 1
    echo "run_temp: the tests' temporary folder is $folder"
    ;;
test)
    [ $# -ge 1 ] || exit 2
    if folder=$(cat "$records/$PPID" 2>/dev/null) && [ -d "$folder" ]; then
        TMPDIR=$folder
        TOLVAR_TEST_RUN=$folder
        export TMPDIR TOLVAR_TEST_RUN
    fi
    exec "$@"
    ;;
cleanup)
    [ ! -f "$records/$PPID" ] || end_run "$records/$PPID"
    ;;
*)
    echo "run_temp: unknown step $mode" >&2
    exit 2
    ;;
esac
