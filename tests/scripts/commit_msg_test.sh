#!/bin/sh
# scripts/commit-msg on a table of messages, each judged as git keeps it: the blanks at a line's
# end (a Windows line end's CR among them), comment lines and the blank lines before the subject
# do not count. Then the hook installed in a new repository: a message with Windows line ends
# is committed as git keeps it, without its CRs, and one whose body follows the subject at once
# is refused for that.
# Usage: commit_msg_test.sh <source folder>
set -eu
hook=$(cd "$1" && pwd)/scripts/commit-msg
test_name="commit-msg test"
. "$1/tests/support/script_test.sh"

# NAME, the message (printf's format), the exit status and the words the hook should end with
# (nothing: it says nothing).
check() {
  printf "$2" >"$work/message"
  status=0
  said=$(sh "$hook" "$work/message" 2>&1) || status=$?
  [ "$status" -eq "$3" ] || fail "$1: exit status $status, not $3 ($said)"
  case "$said" in
    *"$4"*) ;;
    *) fail "$1: said \"$said\", not \"$4\"" ;;
  esac
  [ -n "$4" ] || [ -z "$said" ] || fail "$1: said \"$said\""
}

subject72=$(printf '%072d' 0)
check "subject and body" 'Subject\n\nThe body.\n' 0 ""
check "subject alone" 'Subject\n' 0 ""
check "Windows line ends" 'Subject\r\n\r\nThe body.\r\n' 0 ""
check "Windows line ends, no blank line" 'Subject\r\nThe body.\r\n' 1 "the second line is not blank"
check "no blank line" 'Subject\nThe body.\n' 1 "the second line is not blank"
check "blanks on the second line" 'Subject\n  \t\nThe body.\n' 0 ""
check "72 characters and blanks after them" "$subject72  \\r\\n" 0 ""
check "73 characters" "${subject72}x\\n" 1 "the subject has 73 characters"
check "blank lines and comments first" '\n# a comment\n\nSubject\n\nThe body.\n' 0 ""
check "comments only" '# nothing\n\n' 1 "the subject (first line) is empty"
check "the diff below the scissors" 'Subject\r\n\r\nThe body.\r\n# ------------------------ >8 ------------------------\r\ndiff\r\n' 0 ""

# The hook in a repository of its own, installed as README.md says.
if command -v git >/dev/null; then
  repo=$work/repo
  git init -q "$repo"
  ln -s "$hook" "$repo/.git/hooks/commit-msg"
  commit() { git -C "$repo" -c user.name=t -c user.email=t@example.org commit -q --allow-empty -F "$1" 2>&1; }
  printf 'Subject\r\n\r\nThe body.\r\n' >"$work/crlf"
  said=$(commit "$work/crlf") || fail "git commit with Windows line ends refused: $said"
  [ "$(git -C "$repo" log -1 --format=%B)" = "$(printf 'Subject\n\nThe body.')" ] ||
    fail "git kept: $(git -C "$repo" log -1 --format=%B | od -An -c)"
  printf 'Subject\r\nThe body.\r\n' >"$work/crlf"
  if said=$(commit "$work/crlf"); then
    fail "git commit without the blank line taken"
  else
    case "$said" in
      *"the second line is not blank"*) ;;
      *) fail "git commit without the blank line: said \"$said\"" ;;
    esac
  fi
else
  fail "git is not installed"
fi

passed
