// The examples of the current word: each press of Examples puts the next
// phrase of the word into the word window, the right button steps back; the
// labels above the word window tell whose examples, which one and the round.
#include "ui/main/MainWindow.h"
#include "ui/drill/WordPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/texts/MeaningPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "texts/ExamplesText.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"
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

}   // namespace

// Steps 6 to 8: the example the drill made current on display.
static void ShowExampleRow(TForm1* f, const ExampleView& view)
{
    f->Word().WriteAndBold();
    f->Meaning().MarkExampleMeaning();
    f->ShowCountLabel(view.index, view.count);
}

void TForm1::ExampleButtonClick()
{
    if (drill.ExamplesStartAnew()) {
        // A fresh walk: the rounds start again and the phrase and meaning are kept.
        WaitCursor wait;
        EKrugLabel->hide();
        KrugLabel->hide();
        // The examples of the current word.
        int rows = 0;
        try {
            rows = drill.StartExamples(store.db, app.Setting && app.Setting->SearchFieldPart().ConspectBox);
        } catch (const DbError& e) {
            wait.restore();
            ShowError(e.message());
            return;
        }
        if (rows > 0 && m_arrows->RightShown()) {
            m_arrows->ShowRight(false);
            m_arrows->ShowUp(true);
        }
        wait.restore();
        ProgonLabel->hide();
        // The word's label right of the arrows.
        int left = 180;
        if (m_arrows->RelatedShown())
            left = m_arrows->CountRight() + 10;
        else if (m_arrows->UpShown())
            left = 200;
        OutLabel->setText(ExamplesWordLabelText(drill.CurrentWord()));
        OutLabel->adjustSize();
        OutLabel->move(left, OutLabel->y());
        OutLabel->setCursor(Qt::PointingHandCursor);
        ExtraOutLabel->setText(ExamplesLabelText(prefs.RussianInterface));
        ExtraOutLabel->adjustSize();
        ExtraOutLabel->move(OutLabel->x() + OutLabel->width() + 4, ExtraOutLabel->y());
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
    // The first row, or the next, past the last into the next round.
    const std::optional<ExampleView> view = drill.NextExample();
    // No examples: said in dark red over the word window; the next press asks again.
    if (!view) {
        SetLabelColour(ExtraOutLabel, NoExamplesRed);
        ExtraOutLabel->setText(NoExamplesText(prefs.RussianInterface));
        ExtraOutLabel->adjustSize();
        ExtraOutLabel->move(WordWindow->x() + (WordWindow->width() - ExtraOutLabel->width()) / 2,
                            ExtraOutLabel->y());
        ExtraOutLabel->show();
        OutLabel->hide();
        return;
    }
    if (view->round > 1)
        ShowEKrug(view->round);
    ShowExampleRow(this, *view);
}

void TForm1::ExampleButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || OutLabel->isHidden())
        return;
    // One example back, before the first into the previous round.
    const std::optional<ExampleView> view = drill.PreviousExample();
    if (!view)
        return;
    if (view->round == 1)
        EKrugLabel->hide();
    else
        ShowEKrug(view->round);
    ShowExampleRow(this, *view);
}
