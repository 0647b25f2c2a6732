#!/usr/bin/env bash
# Installs what is missing, builds vantora and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
exec ./build/dev/vantora "$@"
