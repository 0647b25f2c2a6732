#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each for a while.
#   bash scripts/fuzz.sh [seconds per target, default 600] [target ...]
# Findings (crash-*, leak-*, timeout-*) land in build/fuzz/findings/<target>/; the corpus grows in
# build/fuzz/corpus/<target>/, seeded from fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_quote_reply fuzz_directory_page fuzz_delta_links fuzz_deep_link
  fuzz_delta_codec)
bash scripts/install-deps.sh clang
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target#fuzz_}"
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== $target for ${seconds}s"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds"
done
