#!/usr/bin/env bash
# Installs every Debian 12 package vantora needs to build, run, test and take screenshots.
# Idempotent: when everything is present it returns at once without touching apt.
# Further package names may be given as arguments (the fuzz script asks for clang).
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qttest
  qml6-module-qt-labs-settings qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
  qcoro-qt6-dev libsqlitecpp-dev libsqlite3-dev sqlite3
  libgtest-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-noto-cjk imagemagick
  desktop-file-utils appstream shared-mime-info librsvg2-bin
  # The lint step: the QML linter and the C++ formatter.
  qt6-declarative-dev-tools clang-format ccache
  # The accessibility check: a window manager on Xvfb, a private session bus, AT-SPI from Python.
  openbox dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool
)
PKGS+=("$@")

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
