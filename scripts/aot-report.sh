#!/usr/bin/env bash
# How much of the QML qmlcachegen turns into C++: runs each view's own qmlcachegen command (taken
# from the build's ninja file) with the compiler's log on, and counts the bindings and functions
# it tried and the ones it had to leave to the interpreter.
#   scripts/aot-report.sh [build-dir] [-v]     (-v also lists every failure's reason)
set -euo pipefail
build=${1:-build/dev}
verbose=${2:-}
[ -f "$build/build.ninja" ] || { echo "no $build/build.ninja: configure and build first" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
grep -E '^ *COMMAND = .*qmlcachegen .*\.qml$' "$build/build.ninja" | sed 's/^ *COMMAND = //' |
    sed -E "s| -o [^ ]+| -o $tmp/out.cpp|" > "$tmp/cmds"
tried=0 failed=0
: > "$tmp/fail"
while IFS= read -r cmd; do
    out=$(QT_LOGGING_RULES="qt.qml.compiler.aot=true" bash -c "$cmd" 2>&1 || true)
    t=$(grep -cE 'Compiling (binding|function)' <<<"$out" || true)
    f=$(grep -c 'Compilation failed' <<<"$out" || true)
    tried=$((tried + t)); failed=$((failed + f))
    grep 'Compilation failed' <<<"$out" >> "$tmp/fail" || true
done < "$tmp/cmds"
files=$(wc -l < "$tmp/cmds")
echo "qml files=$files tried=$tried compiled=$((tried - failed)) failed=$failed" \
     "share=$(( tried ? (100 * (tried - failed)) / tried : 0 ))%"
if [ "$verbose" = -v ]; then
    sed -E 's/.*Compilation failed: "//; s/"$//' "$tmp/fail"
else
    sed -E 's/.*warning: //; s/"$//' "$tmp/fail" | sed -E 's/[A-Za-z_0-9]+ of [A-Za-z_:0-9]+/<member>/' |
        cut -c1-110 | sort | uniq -c | sort -rn | head -15
fi
