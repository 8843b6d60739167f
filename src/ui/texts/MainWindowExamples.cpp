// The examples of the current word: each press of Examples puts the next
// phrase of the word into the word window, the right button steps back; the
// labels above the word window tell whose examples, which one and the round.
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/WordPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/drill/RelatedWords.h"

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

}   // namespace

// Steps 6 to 8: the example the drill made current on display.
static void ShowExampleRow(TForm1* f, const ExampleView& view)
{
    f->Word().WriteAndBold();
    f->Meaning().MarkExampleMeaning();
    f->Labels().ShowCountLabel(view.index, view.count);
}

void MeaningPanel::ExampleButtonClick()
{
    if (drill.ExamplesStartAnew()) {
        // A fresh walk: the rounds start again and the phrase and meaning are kept.
        WaitCursor wait;
        form.Labels().HideEKrug();
        form.Labels().HideKrug();
        // The examples of the current word.
        int rows = 0;
        try {
            rows = drill.StartExamples(store.db, app.Setting && app.Setting->SearchFieldPart().ConspectBox);
        } catch (const DbError& e) {
            wait.restore();
            form.ShowError(e.message());
            return;
        }
        if (rows > 0 && m_arrows.RightShown()) {
            m_arrows.ShowRight(false);
            m_arrows.ShowUp(true);
        }
        wait.restore();
        form.Labels().HideProgon();
        // The word's label right of the arrows.
        int left = 180;
        if (m_arrows.RelatedShown())
            left = m_arrows.CountRight() + 10;
        else if (m_arrows.UpShown())
            left = 200;
        form.Related().SetHeader(ExamplesWordLabelText(drill.CurrentWord()), left,
                                 ExamplesLabelText(prefs.RussianInterface));
        form.Labels().ShowCountLabel(1, rows);
        if (rows > 0) {
            form.Related().ShowHeader(ExamplesGrey);
            if (form.Labels().SameWordsShown())
                form.Labels().SetSameWordsLabel();
        }
        form.Marks().SetUsvoeno(0);
    }
    // The first row, or the next, past the last into the next round.
    const std::optional<ExampleView> view = drill.NextExample();
    // No examples: said in dark red over the word window; the next press asks again.
    if (!view) {
        form.Related().ShowNote(NoExamplesText(prefs.RussianInterface), NoExamplesRed);
        form.Related().HideName();
        return;
    }
    if (view->round > 1)
        form.Labels().ShowEKrug(view->round);
    ShowExampleRow(&form, *view);
}

void MeaningPanel::ExampleButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || !form.Related().NameShown())
        return;
    // One example back, before the first into the previous round.
    const std::optional<ExampleView> view = drill.PreviousExample();
    if (!view)
        return;
    if (view->round == 1)
        form.Labels().HideEKrug();
    else
        form.Labels().ShowEKrug(view->round);
    ShowExampleRow(&form, *view);
}
