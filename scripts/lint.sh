#!/usr/bin/env bash
# Static checks, before any test: the QML linter on every view (any warning fails) and
# clang-format on every C++ file (a file that does not match .clang-format fails).
#   bash scripts/lint.sh
# The linter reads the C++ types the module registers (App.qmltypes): the dev build is configured
# when it is not yet, and the type registration (with the libraries it reads) is brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/dev
qmllint=/usr/lib/qt6/bin/qmllint
status=0

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
[ -f "$build/CMakeCache.txt" ] || cmake --preset dev "${launcher[@]}" >/dev/null
cmake --build "$build" --target App_qmltyperegistration >/dev/null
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
