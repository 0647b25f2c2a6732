#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
#   bash scripts/test.sh            the dev build
#   bash scripts/test.sh --asan     the same suite built with AddressSanitizer and UBSan
# Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
if [ "${1:-}" = "--asan" ]; then
  preset=asan
  shift
fi
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout count relative to it, so another clone reuses the cache.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake --preset "$preset" "${launcher[@]}" >/dev/null
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen
# Sanitized tests run slower and heavier: fewer at a time. The sanitizer options come from the
# preset.
jobs="$(nproc)"
[ "$preset" = asan ] && jobs=$(( (jobs + 1) / 2 ))
ctest --preset "$preset" -j"$jobs" "$@"
