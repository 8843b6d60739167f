// The examples of the current word: each press of Examples puts the next
// phrase of the word into the word window, the right button steps back; the
// labels above the word window tell whose examples, which one and the round.
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Globals.h"
#include "drill/DrillState.h"
#include "texts/ExamplesText.h"
#include "texts/MeaningExamplesState.h"
#include "ui/MeaningForm.h"
#include "ui/Settings.h"
#include "ui/Widgets.h"
#include "ui/Windows.h"

namespace {

const QColor ExamplesGrey(128, 128, 128);
const QColor NoExamplesRed(192, 0, 0);

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// Steps 6 to 8: the row on display becomes the current phrase.
static void ShowExampleRow(TForm1* f, int n)
{
    CurrentPhrase = f->Query2.asString("Phrase");
    CurrentMeaning = f->Query2.asInteger("Meaning");
    f->WriteAndBold();
    if (MeaningMarkPos > 0) {
        if (!f->DictWindow->isHidden())
            f->HighlightMeaning(f->DictWindow);
        else if (MeaningForm && MeaningForm->isVisible())
            f->HighlightMeaning(MeaningForm->DictWindow);
    }
    f->ShowCountLabel(ExampleIndex, n);
}

void TForm1::ExampleButtonClick()
{
    ExamplesFollowCurrentWord();
    if (ExamplesFresh) {
        // A fresh walk: the rounds start again and the phrase and meaning are kept.
        WaitCursor wait;
        ExamplesShown = true;
        EKrugLabel->hide();
        KrugLabel->hide();
        ExampleRound = 1;
        RoundChanged = true;
        SavedPhrase = LastPhrase;
        SavedMeaning = CurrentMeaning;
        // The examples of the current word.
        Query2.close();
        Query2.SQL = ExamplesQueryLines(CurrentWord, CurrentWordNumber,
                                        Setting && Setting->ConspectBox->isChecked());
        try {
            Query2.open();
        } catch (const DbError& e) {
            wait.restore();
            ShowError(e.message());
            return;
        }
        ExamplesKey = CurrentExamplesKey();
        const int rows = Query2.recordCount();
        if (rows > 0 && !RightStrelka->isHidden()) {
            RightStrelka->hide();
            UpStrelka->show();
        }
        wait.restore();
        ProgonLabel->hide();
        // The word's label right of the arrows.
        int left = 180;
        if (!Strelki->isHidden())
            left = StrelkiLabel->x() + StrelkiLabel->width() + 10;
        else if (!UpStrelka->isHidden())
            left = 200;
        OutLabel->setText(ExamplesWordLabelText(CurrentWord));
        OutLabel->adjustSize();
        OutLabel->move(left, OutLabel->y());
        OutLabel->setCursor(Qt::PointingHandCursor);
        ExtraOutLabel->setText(ExamplesLabelText(prefs.RussianInterface));
        ExtraOutLabel->adjustSize();
        ExtraOutLabel->move(OutLabel->x() + OutLabel->width() + 4, ExtraOutLabel->y());
        ExampleIndex = 1;
        ShowCountLabel(1, rows);
        if (rows > 0) {
            OutLabel->show();
            SetLabelColour(ExtraOutLabel, ExamplesGrey);
            ExtraOutLabel->show();
            if (!SameWordsLabel->isHidden())
                SetSameWordsLabel();
        }
        SetUsvoeno(0);
    }
    const int n = Query2.active() ? Query2.recordCount() : 0;
    // No examples: said in dark red over the word window; the next press asks again.
    if (n == 0) {
        SetLabelColour(ExtraOutLabel, NoExamplesRed);
        ExtraOutLabel->setText(NoExamplesText(prefs.RussianInterface));
        ExtraOutLabel->adjustSize();
        ExtraOutLabel->move(WordWindow->x() + (WordWindow->width() - ExtraOutLabel->width()) / 2,
                            ExtraOutLabel->y());
        ExtraOutLabel->show();
        OutLabel->hide();
        ExamplesFresh = true;
        return;
    }
    // The first row, or the next, past the last into the next round.
    ExampleWalk walk{n, Query2.recNo(), ExampleIndex, ExampleRound, ExamplesFresh};
    walk.forward();
    ExamplesFresh = false;
    Query2.moveTo(walk.row);
    ExampleIndex = walk.index;
    ExampleRound = walk.round;
    if (ExampleRound > 1)
        ShowEKrug(ExampleRound);
    ShowExampleRow(this, n);
}

void TForm1::ExampleButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || OutLabel->isHidden())
        return;
    ExamplesFollowCurrentWord();
    if (ExamplesFresh || !Query2.active())
        return;
    const int n = Query2.recordCount();
    if (n == 0)
        return;
    // One example back, before the first into the previous round.
    ExampleWalk walk{n, Query2.recNo(), ExampleIndex, ExampleRound, false};
    walk.back();
    Query2.moveTo(walk.row);
    ExampleIndex = walk.index;
    ExampleRound = walk.round;
    if (ExampleRound == 1)
        EKrugLabel->hide();
    else
        ShowEKrug(ExampleRound);
    ShowExampleRow(this, n);
}
