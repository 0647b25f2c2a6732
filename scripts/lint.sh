#!/usr/bin/env bash
# Static checks, before any test: the QML linter on every view (any warning fails) and
# clang-format on every C++ file (a file that does not match .clang-format fails).
#   bash scripts/lint.sh            both checks; the QML types come from the dev build
#   BUILD_DIR=build/asan bash scripts/lint.sh
# The linter reads the types the build registers (App.qmltypes), so a build must exist first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build/dev}"
qmllint="${QMLLINT:-/usr/lib/qt6/bin/qmllint}"
status=0

if [ ! -f "$build/src/app/Vantora/qmldir" ]; then
  echo "lint: no QML module under $build/src/app (build first)" >&2
  exit 2
fi
mapfile -t views < <(git ls-files -co --exclude-standard 'src/*.qml')
# qmllint prints warnings but exits 0 on some of them: any output line that is a finding fails.
report="$("$qmllint" -I "$build/src/app" "${views[@]}" 2>&1 || true)"
if grep -qE '^(Warning|Error|Info):' <<<"$report"; then
  echo "$report"
  echo "lint: qmllint found $(grep -cE '^(Warning|Error):' <<<"$report") warnings" >&2
  status=1
fi

mapfile -t sources < <(git ls-files -co --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "lint: clang-format rejects the files above (run clang-format -i on them)" >&2
  status=1
fi
exit "$status"
