#!/usr/bin/env bash
# dpkg-buildpackage -b -us -uc on a copy of the source tree (the files git
# knows, or every file but build folders outside a checkout); the .deb and
# the build log (build.log) go to OUT.
#   build-deb.sh OUT
set -euo pipefail
OUT=${1:?output folder}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
VERSION=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SRC="$WORK/lexorin-${VERSION%-*}"
mkdir -p "$SRC" "$OUT"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$SRC")
else
  (cd "$ROOT" && tar --exclude='./build*' --exclude='./.git' -cf - .) | (cd "$SRC" && tar -xf -)
fi
(cd "$SRC" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$OUT/build.log" 2>&1 \
  || { tail -40 "$OUT/build.log"; echo "dpkg-buildpackage failed (log: $OUT/build.log)"; exit 1; }
cp "$WORK"/lexorin_*.deb "$OUT"/
