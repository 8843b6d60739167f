#!/usr/bin/env bash
# Renders the phonetic glyph strips into src/assets from Liberation Serif
# (fonts-liberation2, which carries the IPA symbols). Run by hand when the
# strips are to be redrawn; the normal build never runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FONT=${1:-/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf}
cmake -S . -B "$BUILD_DIR" -DLEXORIN_TOOLS=ON >/dev/null
cmake --build "$BUILD_DIR" -j1 --target make_glyphs
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/make_glyphs" src/assets "$FONT"
# Leave the build folder as the normal build expects it.
cmake -S . -B "$BUILD_DIR" -DLEXORIN_TOOLS=OFF >/dev/null
