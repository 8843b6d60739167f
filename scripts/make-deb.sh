#!/usr/bin/env bash
# Builds the Debian package the Debian way (debian/: dh with CMake, Debian's
# build flags and hardening) from a clean copy of the source tree, and puts
# lexorin_<version>_<arch>.deb into build/deb/ (or $BUILD_DIR/deb/).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/setup.sh
bash scripts/install-packages.sh debhelper dpkg-dev fakeroot
OUT="$ROOT/$BUILD_DIR/deb"
bash scripts/build-deb.sh "$OUT"
ls "$OUT"/lexorin_*.deb
