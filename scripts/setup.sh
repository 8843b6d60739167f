#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lexorin needs.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The statistics window's charts.
  qt6-charts-dev
  # The speech module and its offline engine; the module's CMake package
  # needs Qt6QmlIntegration, which comes with qt6-declarative-dev.
  qt6-speech-dev qt6-speech-flite-plugin qt6-declarative-dev
  libsqlite3-dev sqlite3 python3
  fonts-liberation fonts-liberation2
  # Qt's own texts (dialogs, the file chooser) in Russian; the file type of packages.
  qt6-translations-l10n shared-mime-info
  xvfb xauth xdotool imagemagick poppler-utils
  # The screen-reader test walks the window's AT-SPI tree.
  python3-pyatspi at-spi2-core dbus
  libbenchmark-dev clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
