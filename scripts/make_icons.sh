#!/usr/bin/env bash
# Renders the program's icon, dist/icons/org.lexorin.Lexorin.svg, into the PNG
# sizes the package installs (48, 64, 128 and 256 pixels).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || apt-get install -y -qq --no-install-recommends librsvg2-bin
for s in 48 64 128 256; do
  rsvg-convert -w $s -h $s dist/icons/org.lexorin.Lexorin.svg -o dist/icons/org.lexorin.Lexorin-$s.png
done
