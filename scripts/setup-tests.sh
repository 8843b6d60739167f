#!/usr/bin/env bash
# Installs what the test suite, the benchmarks, the fuzzers and the package
# build need on top of scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/install-packages.sh \
  sqlite3 python3 xdotool imagemagick poppler-utils \
  `# the screen-reader test walks the window's AT-SPI tree` \
  python3-pyatspi at-spi2-core dbus \
  libbenchmark-dev clang libclang-rt-14-dev \
  `# the sync tests keep a folder in step between two Syncthing instances, asked through its REST API` \
  syncthing curl \
  `# the Debian package: built by dpkg-buildpackage, checked by lintian and the validators` \
  debhelper dpkg-dev fakeroot file lintian desktop-file-utils appstream
