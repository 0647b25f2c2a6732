#!/usr/bin/env bash
# Takes a picture of vantora's first screen.
#   scripts/screenshot.sh OUT.png [LANG] [THEME]    LANG: zh | en, THEME: dark | light | system
# Runs under xvfb-run when it is installed (a real X window), else offscreen. Uses fresh data and
# settings folders with the chosen language and theme. VANTORA_BIN overrides the program path.
# SHOT_SIZE=1440x900 sizes the window (default 460x860); SHOT_ROUTE=/stockedit opens that page
# over the first screen; SHOT_FOCUS=drawerButton gives that control (object name) the keyboard focus,
# as Tab would, so its focus mark shows.
set -euo pipefail
out=$(realpath -m "${1:?usage: screenshot.sh OUT.png [zh|en] [dark|light|system]}")
lang=${2:-${VANTORA_LANG:-zh}}
theme=${3:-${VANTORA_THEME:-dark}}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VANTORA_BIN:-$root/build/dev/vantora}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config"
printf '[General]\nlanguageCodeKey=%s\nthemeCodeKey=%s\n' "$lang" "$theme" > "$tmp/config/preferences.ini"

# SHOT_DATA_DIR: a data folder to start from (copied, never changed).
if [ -n "${SHOT_DATA_DIR:-}" ]; then cp -r "$SHOT_DATA_DIR" "$tmp/data"; fi
export VANTORA_DATA_DIR="$tmp/data" VANTORA_CONFIG_DIR="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export VANTORA_WINDOW_SIZE=${SHOT_SIZE:-460x860} VANTORA_OPEN_ROUTE=${SHOT_ROUTE:-}
args=(--screenshot "$out")
if [ -n "${SHOT_FOCUS:-}" ]; then args+=(--shot-focus "$SHOT_FOCUS"); fi
if command -v xvfb-run >/dev/null && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1200x24" "$bin" "${args[@]}"
else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bin" "${args[@]}"
fi
echo "$out"
