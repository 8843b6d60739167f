#!/usr/bin/env bash
# Builds the Debian package lexorin_<version>-1_<arch>.deb into build/deb/ (or
# $BUILD_DIR/deb/) from the program's own build: installs what is needed,
# builds, then packs the install tree with CPack's DEB generator.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/setup.sh
bash scripts/build.sh
(cd "$BUILD_DIR" && cpack -G DEB -B "$PWD/deb" >/dev/null)
ls "$BUILD_DIR"/deb/lexorin_*.deb
