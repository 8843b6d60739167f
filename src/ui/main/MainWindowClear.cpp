// The clear operations: back one step (Clear button, Esc) or all the way.
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/RelatedArrows.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/Fonts.h"
#include "texts/Transcription.h"
#include "drill/Drill.h"
#include "ui/main/LexorinApp.h"
#include "ui/common/Placeholders.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

bool TForm1::ManyTailsSpecified() const
{
    return TailBox->currentIndex() < 2 && TailBox->count() > 1;
}

// Step 3 of the clear operations: the drill's labels and kind pictures.
static void HideDrillLabels(TForm1* f)
{
    for (QWidget* w :
         std::initializer_list<QWidget*> {f->UsvoenoLabel, f->KrugLabel, f->EKrugLabel, f->OutLabel,
                                          f->SameWordsLabel, f->ExtraOutLabel, f->CountLabel})
        w->hide();
}

// Steps shared by ClearAll and ClearWord: 2 to 7 and the first two sentences of 8.
static void ClearWordState(TForm1* f)
{
    f->Transcription().ClearTranscriptionBox();
    HideDrillLabels(f);
    f->drill.ClearDrill();
    if (f->ManyTailsSpecified())
        for (QPushButton* b : {f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton})
            b->setEnabled(false);
    f->MeaningButton->setEnabled(false);
    f->UsvoenoButton->setEnabled(false);
    f->ExampleButton->setEnabled(false);
}

void TForm1::ClearAll()
{
    WordWindow->clear();
    DictWindowHide();
    if (app.MeaningForm)
        app.MeaningForm->hide();
    drill.SetMeaningShown(false);
    ClearWordState(this);
    m_arrows->HideRelated();
    m_kinds->HideAll();
    if (area.ShownText == ShownNone)
        ClearButton->setEnabled(false);
    EndRelatedStates();
    SetProgonLabel();
    if (app.MaskingForm && app.MaskingForm->isVisible())
        app.MaskingForm->close();
}

void TForm1::ClearWord()
{
    WordWindow->clear();
    ClearWordState(this);
    m_arrows->HideRelated();
    m_kinds->HideAll();
}

void TForm1::HideConspect()
{
    Grid->hide();
    ConspectWindow->hide();
    BarBtn->hide();
}

void TForm1::DictWindowHide()
{
    DictWindow->setToolTip(QString());
    DictWindow->hide();
}

void TForm1::TextWindowClear()
{
    HideConspect();
    TextWindow->clear();
    QPalette p = TextWindow->palette();
    p.setColor(QPalette::Base, BackColor());
    TextWindow->setPalette(p);
    TextWindow->setToolTip(QString());
    area.ShownText = ShownNone;
    const bool off = ManyTailsSpecified() && WordWindow->toPlainText().isEmpty();
    for (QPushButton* b : {NovellaButton, ConspectButton, OSButton, DSButton})
        b->setEnabled(!off);
    if (OutLabel->isHidden() && WordWindow->toPlainText().isEmpty())
        ClearButton->setEnabled(false);
    PrintButton->setEnabled(false);
}

void TForm1::TextWindowEnter()
{
    DictWindowHide();
    if (!(app.MeaningForm && app.MeaningForm->isVisible()))
        drill.SetMeaningShown(false);
}

void TForm1::ClearButtonClick()
{
    // The missing-file report goes together with the next layer.
    if (!FileErrorMemo->isHidden())
        FileErrorMemo->hide();
    // A word picked in a text view.
    if (drill.LookedUp()) {
        if (!m_arrows->RightShown() && OutLabel->isHidden() && ExtraOutLabel->isHidden())
            ClearWord();
        else if (m_arrows->RightShown())
            HideRightStrelka();
        else
            OutLabel->click();
        return;
    }
    // The meaning.
    if (!DictWindow->isHidden()) {
        DictWindowHide();
        drill.SetMeaningShown(false);
        return;
    }
    if (app.MeaningForm && app.MeaningForm->isVisible()) {
        app.MeaningForm->hide();
        return;
    }
    // The text view.
    if (!TextWindow->document()->isEmpty() || !Grid->isHidden()) {
        TextWindowClear();
        return;
    }
    // Related words.
    if (m_arrows->RightShown()) {
        HideRightStrelka();
        return;
    }
    if (!OutLabel->isHidden() || !ExtraOutLabel->isHidden()) {
        OutLabel->click();
        return;
    }
    // The word itself. A typed word is no selected item either: the box
    // keeps the index of the item chosen before it, under the typed text.
    ClearAll();
    if (WordBox->currentIndex() < 0 || MaterialIsTypedWord())
        WordBox->setCurrentIndex(1);
    drill.SetCurrentTail({});
}
