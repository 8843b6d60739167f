#!/usr/bin/env bash
# Checks that the windows keep their controls to themselves: a window's
# controls are private members, and no file reaches a control through the
# application object (app.Setting->TailsBox) or through a pointer to the
# main window (app.Form1->TailBox, form->WordWindow in a file of another
# window), and that the main window's panels keep their controls: none is
# named outside the panel's own files, and that no window's accessor that
# returns one of its controls (EntryBox() { return DictWindow; }) is used by
# another window's file to change that control. Prints each finding as FILE:LINE: what; exits 1 on any.
#   window_reach.sh UI_FOLDER
set -u
UI=${1:?folder of the windows}
# The application object, whose members are the windows (no window's
# controls are public).
OPEN_CLASSES=(LexorinApp)
# The panels the main window is composed of: their controls are named only
# in the panel's own files (its header and the files of its methods).
PANEL_CLASSES=(ReviewBar RelatedArrows TranscriptionBars KindPictures ReviewMode UndoPanel StudyTexts MeaningPanel DrillSelectors RelatedWords MarkPanel DrillLabels TranscriptionPanel WordMode WordPanel)

# The control members of every class: "FILE CLASS SECTION NAME".
controls() {
  find "$UI" -name '*.h' | sort | while read -r h; do
    awk -v file="$h" '
      /^class [A-Za-z_0-9]+[^;]*\{[ \t]*$/ { cls = $2; section = "private"; next }
      /^};/ { cls = ""; next }
      cls != "" && /^[ \t]*(public|private|protected)( slots)?:/ {
        section = $1; sub(/:.*/, "", section); next }
      cls != "" && /^[ \t]*signals:/ { section = "signals"; next }
      cls != "" && /^[ \t]*[A-Z][A-Za-z_0-9]*\*[ \t]+[A-Za-z_0-9]+(\[[0-9]+\])?[ \t]*=[ \t]*(nullptr|\{\});/ {
        name = $2; sub(/[\[=;].*/, "", name)
        if (name !~ /^m_/) print file, cls, section, name
      }' "$h"
  done
}

LIST=$(controls)
failures=0
report() { echo "$1"; failures=$((failures + 1)); }

# 1. A control in a public section of a class that is not still open.
while read -r file cls section name; do
  [ -z "$file" ] && continue
  open=no
  for c in "${OPEN_CLASSES[@]}"; do [ "$c" = "$cls" ] && open=yes; done
  if [ "$section" = public ] && [ $open = no ]; then
    report "$file: $cls::$name is a public control"
  fi
done <<<"$LIST"

# 2. A control of any window reached through the application object, or
#    through the main window by a file that is not one of its own.
NAMES=$(awk '{print $4}' <<<"$LIST" | sort -u | paste -sd'|')
MAIN_NAMES=$(awk '$2 == "TForm1" {print $4}' <<<"$LIST" | sort -u | paste -sd'|')
if [ -n "$NAMES" ]; then
  while IFS= read -r hit; do
    report "$hit: a control of another window through the application object"
  done < <(grep -rnE --include='*.cpp' --include='*.h' "\bapp(\.|->)[A-Za-z_0-9]+->($NAMES)\b" "$UI" \
             | grep -vE '^[^:]+:[0-9]+:\s*//' | cut -d: -f1,2)
fi
if [ -n "$MAIN_NAMES" ]; then
  for f in $(find "$UI" -name '*.cpp' | sort); do
    grep -q 'TForm1::' "$f" && continue   # the main window's own files
    while IFS= read -r hit; do
      report "$f:$hit: a control of the main window outside its files"
    done < <(grep -nE "[A-Za-z_0-9)]->($MAIN_NAMES)\b" "$f" | grep -vE '^[0-9]+:\s*//' | cut -d: -f1)
  done
fi

# 3. A control of a panel named outside the panel's files: used through a
#    pointer (x->Strelki, Strelki->hide()) or indexed (GradeButtons[0]).
#    A window's own file may name its own control of the same name
#    (TMeaningForm's DictWindow beside the meaning panel's).
declare -A CLASS_NAMES=()
while read -r file cls section name; do
  [ -z "$file" ] && continue
  CLASS_NAMES[$cls]+=" $name "
done <<<"$LIST"
declare -A FILE_OWNERS=()
for f in $(find "$UI" -name '*.cpp' -o -name '*.h' | sort); do
  FILE_OWNERS[$f]=" $(grep -ohE "^class [A-Za-z_0-9]+|\b[A-Za-z_0-9]+::" "$f" | sed 's/^class //; s/::$//' | sort -u | paste -sd' ') "
done
for panel in "${PANEL_CLASSES[@]}"; do
  PANEL_NAMES=$(awk -v c="$panel" '$2 == c {print $4}' <<<"$LIST" | sort -u)
  [ -z "$PANEL_NAMES" ] && continue
  for f in "${!FILE_OWNERS[@]}"; do
    owners=${FILE_OWNERS[$f]}
    [[ "$owners" == *" $panel "* ]] && continue   # the panel's own files
    names=""
    for n in $PANEL_NAMES; do
      mine=no
      for owner in $owners; do
        [[ "${CLASS_NAMES[$owner]:-}" == *" $n "* ]] && { mine=yes; break; }
      done
      [ $mine = no ] && names+="${names:+|}$n"
    done
    [ -z "$names" ] && continue
    # A call of the same name (x.PhoneticSymbols()) is another class's method.
    while IFS= read -r hit; do
      report "$f:$hit: a control of the panel $panel outside it"
    done < <(grep -nE "(->|\.)($names)([^A-Za-z_0-9(]|$)|\b($names)[ \t]*(->|\[)" "$f" \
               | grep -vE '^[0-9]+:\s*//' | cut -d: -f1)
  done
done

# 4. A control handed out by its window's accessor and changed by another
#    window's file (app.MeaningForm->EntryBox()->setVerticalScrollBarPolicy).
ACCESSORS=$(find "$UI" -name '*.h' | sort | while read -r h; do
  awk -v file="$h" '
    /^class [A-Za-z_0-9]+[^;]*\{[ \t]*$/ { cls = $2; next }
    /^};/ { cls = ""; next }
    cls != "" && /^[ \t]*[A-Z][A-Za-z_0-9]*\*[ \t]+[A-Za-z_0-9]+\(\)[ \t]*(const)?[ \t]*\{[ \t]*return[ \t]+[A-Za-z_0-9]+;[ \t]*\}/ {
      name = $2; sub(/\(.*/, "", name)
      line = $0; sub(/.*return[ \t]+/, "", line); sub(/;.*/, "", line)
      print cls, name, line
    }' "$h"
done)
while read -r cls accessor member; do
  [ -z "$cls" ] && continue
  awk -v c="$cls" -v m="$member" '$2 == c && $4 == m { found = 1 } END { exit !found }' <<<"$LIST" || continue
  for f in $(find "$UI" -name '*.cpp' -o -name '*.h' | sort); do
    # The window's own files: its class, or a definition of one of its
    # methods (a constant of the class, TMeaningForm::BoxTag, is no sign).
    grep -qE "^class $cls\b|^[A-Za-z].*\b$cls::~?[A-Za-z_0-9]+\(" "$f" && continue
    while IFS= read -r hit; do
      report "$f:$hit: $cls's control $member changed through $accessor()"
    done < <(grep -nE "\b$accessor\(\)[ \t]*->" "$f" | grep -vE '^[0-9]+:\s*//' | cut -d: -f1)
  done
done <<<"$ACCESSORS"

[ $failures -eq 0 ] || { echo "$failures finding(s)"; exit 1; }
echo "window controls: no reach across windows"
