#!/usr/bin/env bash
# Installs what building and running Lexorin needs, and nothing more: the
# compiler, CMake and the libraries (the same as debian/control's
# Build-Depends), the fonts, plugins and texts the program loads at run time,
# and Xvfb for scripts/run.sh on a machine without a display.
# scripts/setup-tests.sh adds what the tests, benchmarks and package need.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh \
  build-essential cmake \
  qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev \
  qt6-charts-dev \
  `# the speech module (its CMake package needs Qt6QmlIntegration, from qt6-declarative-dev)` \
  qt6-speech-dev qt6-declarative-dev \
  `# loaded at run time: the offline voice, the fonts, Qt's Russian texts, the file type` \
  qt6-speech-flite-plugin fonts-liberation fonts-liberation2 qt6-translations-l10n \
  shared-mime-info qt6-qpa-plugins \
  xvfb xauth
