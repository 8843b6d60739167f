#!/usr/bin/env bash
# The check that the windows keep their controls to themselves
# (window_reach.sh): each way of reaching another window's control fails it,
# naming the file; typed calls pass; and the program's windows pass.
#   window_reach_test.sh UI_FOLDER
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
UI=${1:?folder of the windows}
CHECK="$HERE/window_reach.sh"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0

# expect NAME pass|fail [TEXT the output must hold]...: the check on $TMP/NAME.
expect() {
  local name=$1 want=$2
  shift 2
  local out status
  out=$(bash "$CHECK" "$TMP/$name" 2>&1)
  status=$?
  if [ "$want" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $name was refused:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ "$want" = fail ] && [ $status -eq 0 ]; then
    echo "FAIL: $name passed"; failures=$((failures + 1)); return
  fi
  for text in "$@"; do
    grep -qF -- "$text" <<<"$out" || { echo "FAIL: $name: no \"$text\" in:"; echo "$out"; failures=$((failures + 1)); }
  done
}

# Two windows: the options window with private controls and a typed call,
# and the main window, whose controls are still public.
window() {
  mkdir -p "$TMP/$1/options" "$TMP/$1/main"
  cat > "$TMP/$1/options/Settings.h" <<'H'
class TSetting : public QWidget {
    Q_OBJECT
public:
    QStringList CheckedTailNames() const;
private:
    QListWidget* TailsBox = nullptr;
};
H
  cat > "$TMP/$1/main/MainWindow.h" <<'H'
class TForm1 : public QWidget {
    Q_OBJECT
public:
    void Show();
private:
    QTextEdit* WordWindow = nullptr;
};
H
  cat > "$TMP/$1/main/MainWindowBuild.cpp" <<'C'
void TForm1::Show() { WordWindow->clear(); }
C
}

window good
cat > "$TMP/good/main/Other.cpp" <<'C'
// app.Setting->TailsBox in a comment is no reach.
QStringList Tails(LexorinApp& app) { return app.Setting->CheckedTailNames(); }
C
expect good pass

window public
cat > "$TMP/public/options/Fonts.h" <<'H'
class TFontForm : public QWidget {
    Q_OBJECT
public:
    explicit TFontForm(QWidget* parent = nullptr);
    QPushButton* OKButton = nullptr;   // for the others to press
private:
    QLabel* Label1 = nullptr;
};
H
expect public fail "TFontForm::OKButton is a public control"

window throughapp
cat > "$TMP/throughapp/main/Other.cpp" <<'C'
bool FirstChecked(LexorinApp& app)
{
    return app.Setting->TailsBox->item(0)->checkState() == Qt::Checked;
}
C
expect throughapp fail "throughapp/main/Other.cpp:3" "through the application object"

window pointer
mkdir -p "$TMP/pointer/speech"
cat > "$TMP/pointer/speech/Speech.cpp" <<'C'
Speech::Speech(TForm1* form)
{
    form->WordWindow->installEventFilter(this);
}
C
expect pointer fail "pointer/speech/Speech.cpp:3" "a control of the main window outside its files"

# A panel of the main window and the main window's file that reaches into it.
panel() {
  window "$1"
  cat > "$TMP/$1/main/Arrows.h" <<'H'
class RelatedArrows : public QObject {
    Q_OBJECT
public:
    void HideRelated();
private:
    ClickLabel* Strelki = nullptr;
    QPushButton* Buttons[2] = {};
};
H
  cat > "$TMP/$1/main/Arrows.cpp" <<'C'
void RelatedArrows::HideRelated() { Strelki->hide(); Buttons[0]->hide(); }
C
}
panel panelcall
cat > "$TMP/panelcall/main/MainWindowDrill.cpp" <<'C'
// Strelki->hide() in a comment is no reach.
void TForm1::Clear() { m_arrows->HideRelated(); }
C
expect panelcall pass
panel panelreach
cat > "$TMP/panelreach/main/MainWindowDrill.cpp" <<'C'
void TForm1::Clear()
{
    m_arrows->Strelki->hide();
}
C
expect panelreach fail "panelreach/main/MainWindowDrill.cpp:3" "a control of the panel RelatedArrows outside it"
panel panelindex
cat > "$TMP/panelindex/main/MainWindowDrill.cpp" <<'C'
void TForm1::Clear() { Buttons[1]->click(); }
C
expect panelindex fail "panelindex/main/MainWindowDrill.cpp:1"
# A window's own control named as a panel's is its own; the panel's, reached
# from the same file, is not.
panel ownname
cat > "$TMP/ownname/main/Masked.h" <<'H'
class TMaskedForm : public QWidget {
    Q_OBJECT
private:
    QLabel* Strelki = nullptr;
};
H
cat > "$TMP/ownname/main/Masked.cpp" <<'C'
void TMaskedForm::Fill() { Strelki->show(); }
C
expect ownname pass
panel ownnamereach
cp "$TMP/ownname/main/Masked.h" "$TMP/ownnamereach/main/Masked.h"
cat > "$TMP/ownnamereach/main/Masked.cpp" <<'C'
void TMaskedForm::Fill() { Strelki->show(); }
void TMaskedForm::Press() { Buttons[0]->click(); }
C
expect ownnamereach fail "ownnamereach/main/Masked.cpp:2"

# A window that hands out its box: filling it through a typed call passes,
# changing the box through the accessor in another window's file fails.
accessor() {
  window "$1"
  cat > "$TMP/$1/options/Meaning.h" <<'H'
class TMeaningForm : public QWidget {
    Q_OBJECT
public:
    QTextEdit* EntryBox() const { return DictWindow; }
    void HideScrollBars();
private:
    QTextEdit* DictWindow = nullptr;
};
H
  cat > "$TMP/$1/options/Meaning.cpp" <<'C'
void TMeaningForm::HideScrollBars() { EntryBox()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }
C
}
accessor accessorcall
cat > "$TMP/accessorcall/main/MainWindowMeaning.cpp" <<'C'
// app.MeaningForm->EntryBox()->hide() in a comment is no reach.
void TForm1::Show() { ShowMeaning(app.MeaningForm->EntryBox()); app.MeaningForm->HideScrollBars(); }
C
expect accessorcall pass
accessor accessorreach
cat > "$TMP/accessorreach/main/MainWindowMeaning.cpp" <<'C'
void TForm1::Show()
{
    app.MeaningForm->EntryBox()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setProperty("Tag", TMeaningForm::BoxTag);
}
C
expect accessorreach fail "accessorreach/main/MainWindowMeaning.cpp:3" "TMeaningForm's control DictWindow changed through EntryBox()"

# A window's own control of the same name as a panel's is no reach.
panel samename
mkdir -p "$TMP/samename/texts"
cat > "$TMP/samename/texts/Meaning.h" <<'H'
class TMeaningForm : public QWidget {
    Q_OBJECT
private:
    ClickLabel* Strelki = nullptr;
};
H
cat > "$TMP/samename/texts/Meaning.cpp" <<'C'
TMeaningForm::TMeaningForm() { Strelki->hide(); }
C
expect samename pass

# The program's windows.
out=$(bash "$CHECK" "$UI" 2>&1) || { echo "FAIL: the windows reach across:"; echo "$out"; failures=$((failures + 1)); }

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "window reach check: all cases as expected"
