// The examples of the current word: each press of Examples puts the next
// phrase of the word into the word window, the right button steps back; the
// labels above the word window tell whose examples, which one and the round.
#include "ui/main/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "texts/ExamplesText.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"
#include "ui/texts/MeaningForm.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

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
    f->drill.CurrentPhrase = f->Query2.asString("Phrase");
    f->drill.CurrentMeaning = f->Query2.asInteger("Meaning");
    f->WriteAndBold();
    if (f->area.MeaningMarkPos > 0) {
        if (!f->DictWindow->isHidden())
            f->HighlightMeaning(f->DictWindow);
        else if (f->app.MeaningForm && f->app.MeaningForm->isVisible())
            f->HighlightMeaning(f->app.MeaningForm->EntryBox());
    }
    f->ShowCountLabel(f->drill.ExampleIndex, n);
}

void TForm1::ExampleButtonClick()
{
    drill.ExamplesFollowCurrentWord();
    if (drill.ExamplesFresh) {
        // A fresh walk: the rounds start again and the phrase and meaning are kept.
        WaitCursor wait;
        drill.ExamplesShown = true;
        EKrugLabel->hide();
        KrugLabel->hide();
        drill.ExampleRound = 1;
        drill.RoundChanged = true;
        drill.SavedPhrase = drill.LastPhrase;
        drill.SavedMeaning = drill.CurrentMeaning;
        // The examples of the current word.
        Query2.close();
        Query2.SQL = ExamplesQueryLines(drill.CurrentWord, drill.CurrentWordNumber,
                                        app.Setting && app.Setting->SearchFieldPart().ConspectBox);
        try {
            Query2.open();
        } catch (const DbError& e) {
            wait.restore();
            ShowError(e.message());
            return;
        }
        drill.ExamplesKey = drill.CurrentExamplesKey();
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
        OutLabel->setText(ExamplesWordLabelText(drill.CurrentWord));
        OutLabel->adjustSize();
        OutLabel->move(left, OutLabel->y());
        OutLabel->setCursor(Qt::PointingHandCursor);
        ExtraOutLabel->setText(ExamplesLabelText(prefs.RussianInterface));
        ExtraOutLabel->adjustSize();
        ExtraOutLabel->move(OutLabel->x() + OutLabel->width() + 4, ExtraOutLabel->y());
        drill.ExampleIndex = 1;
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
        drill.ExamplesFresh = true;
        return;
    }
    // The first row, or the next, past the last into the next round.
    ExampleWalk walk{n, Query2.recNo(), drill.ExampleIndex, drill.ExampleRound, drill.ExamplesFresh};
    walk.forward();
    drill.ExamplesFresh = false;
    Query2.moveTo(walk.row);
    drill.ExampleIndex = walk.index;
    drill.ExampleRound = walk.round;
    if (drill.ExampleRound > 1)
        ShowEKrug(drill.ExampleRound);
    ShowExampleRow(this, n);
}

void TForm1::ExampleButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || OutLabel->isHidden())
        return;
    drill.ExamplesFollowCurrentWord();
    if (drill.ExamplesFresh || !Query2.active())
        return;
    const int n = Query2.recordCount();
    if (n == 0)
        return;
    // One example back, before the first into the previous round.
    ExampleWalk walk{n, Query2.recNo(), drill.ExampleIndex, drill.ExampleRound, false};
    walk.back();
    Query2.moveTo(walk.row);
    drill.ExampleIndex = walk.index;
    drill.ExampleRound = walk.round;
    if (drill.ExampleRound == 1)
        EKrugLabel->hide();
    else
        ShowEKrug(drill.ExampleRound);
    ShowExampleRow(this, n);
}
