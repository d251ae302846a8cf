#!/usr/bin/env bash
# Each check of scripts/ run on a small tree that breaks every one of its
# rules: it must fail, and name each break, and nothing else (not_ids.cpp
# and the includes that go downwards must pass).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts
status=0
run() {  # name, command...
    local name=$1; shift
    local out rc
    out=$(cd "$here/$name" && "$@" . | LC_ALL=C sort); rc=${PIPESTATUS[0]}
    (cd "$here/$name" && "$@" . >/dev/null); rc=$?
    if [ $rc -ne 1 ]; then
        echo "$name: the check exited with $rc on a tree that breaks its rules"; status=1
    fi
    if ! diff -u <(LC_ALL=C sort "$here/$name/expected.txt") <(printf '%s\n' "$out"); then
        echo "$name: the check's findings differ from expected.txt (- expected, + found)"; status=1
    fi
}
run layering "$scripts/check-layering"
run ids python3 "$scripts/check-ids"
[ $status -eq 0 ] && echo "checks ok"
exit $status
