#!/usr/bin/env bash
# The include check that the build runs on every core folder: a file that
# includes across the layers fails it, naming the file and the header; what
# the layer may include passes.
#   layers_test.sh CMAKE CHECK_SCRIPT
set -u
CMAKE=${1:?cmake}
CHECK=${2:?CheckLayers.cmake}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0

# check FOLDER LAYER ALLOWED EXPECT(pass|fail) [TEXT the message must hold]...
check() {
  local folder=$1 layer=$2 allowed=$3 expect=$4
  shift 4
  local out status
  out=$("$CMAKE" -DFOLDER="$folder" -DLAYER="$layer" -DALLOWED="$allowed" -DSTAMP="$TMP/stamp/$layer" \
        -P "$CHECK" 2>&1)
  status=$?
  if [ "$expect" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $layer with [$allowed] was refused:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ "$expect" = fail ] && [ $status -eq 0 ]; then
    echo "FAIL: $layer with [$allowed] passed"; failures=$((failures + 1)); return
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" <<<"$out"; then
      echo "FAIL: $layer: the message lacks \"$text\":"; echo "$out"; failures=$((failures + 1))
    fi
  done
}

mkdir -p "$TMP/drill" "$TMP/texts"
cat > "$TMP/drill/Good.cpp" <<'CPP'
#include "drill/Drill.h"
#include "store/Database.h"
#include <QString>
#include <vector>
CPP
check "$TMP/drill" drill store pass
[ -f "$TMP/stamp/drill" ] || { echo "FAIL: no stamp after a pass"; failures=$((failures + 1)); }

# A window's header, another core folder's, and one reached through "../".
cat > "$TMP/drill/Bad.cpp" <<'CPP'
#include "drill/Drill.h"
#include "ui/MainWindow.h"
#  include <review/Review.h>
#include "../texts/TextArea.h"
CPP
check "$TMP/drill" drill store fail "drill/Bad.cpp includes ui/MainWindow.h" \
  "drill/Bad.cpp includes review/Review.h" "drill/Bad.cpp includes texts/TextArea.h"

# A layer allowed one header of a folder may include that one only.
cat > "$TMP/texts/One.cpp" <<'CPP'
#include "app/Globals.h"
CPP
check "$TMP/texts" texts "drill,store,app/Globals.h" pass
cat > "$TMP/texts/Other.cpp" <<'CPP'
#include "app/Preferences.h"
CPP
check "$TMP/texts" texts "drill,store,app/Globals.h" fail "texts/Other.cpp includes app/Preferences.h"

# A folder is not its subfolder: the speech core may not reach its engine.
mkdir -p "$TMP/speech/engine"
cat > "$TMP/speech/Core.cpp" <<'CPP'
#include "speech/Speaker.h"
#include "speech/engine/QtSpeaker.h"
CPP
check "$TMP/speech" speech store fail "speech/Core.cpp includes speech/engine/QtSpeaker.h"
cat > "$TMP/speech/engine/Engine.cpp" <<'CPP'
#include "speech/engine/QtSpeaker.h"
#include "speech/Speaker.h"
#include "texts/SpokenText.h"
CPP
check "$TMP/speech/engine" speech/engine "speech,texts" pass

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "layer check: 6 cases passed"
