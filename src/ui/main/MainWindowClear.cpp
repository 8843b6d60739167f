// The clear operations: back one step (Clear button, Esc) or all the way.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/RelatedWords.h"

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

// Step 3 of the clear operations: the drill's labels and kind pictures.
static void HideDrillLabels(TForm1* f)
{
    f->Marks().HideLabel();
    f->Labels().HideAll();
    f->Related().HideLabels();
}

// Steps shared by ClearAll and ClearWord: 2 to 7 and the first two sentences of 8.
static void ClearWordState(TForm1* f)
{
    f->Transcription().ClearTranscriptionBox();
    HideDrillLabels(f);
    f->drill.ClearDrill();
    if (f->Selectors().ManyTailsSpecified())
        f->Texts().SetTextButtonsEnabled(false);
    f->DisableWordButtons();
}

void TForm1::ClearAll()
{
    WordWindow->clear();
    m_parts->meaning->DictWindowHide();
    if (app.MeaningForm)
        app.MeaningForm->hide();
    drill.SetMeaningShown(false);
    ClearWordState(this);
    m_parts->arrows->HideRelated();
    m_parts->kinds->HideAll();
    if (area.ShownText == ShownNone)
        ClearButton->setEnabled(false);
    m_parts->related->EndRelatedStates();
    m_parts->labels->SetProgonLabel();
    if (app.MaskingForm && app.MaskingForm->isVisible())
        app.MaskingForm->close();
}

void TForm1::ClearWord()
{
    WordWindow->clear();
    ClearWordState(this);
    m_parts->arrows->HideRelated();
    m_parts->kinds->HideAll();
}

void TForm1::SetClearEnabled(bool on)
{
    ClearButton->setEnabled(on);
}

void TForm1::DisableWordButtons()
{
    m_parts->meaning->SetMeaningEnabled(false);
    m_parts->marks->EnableButton(false);
    m_parts->meaning->SetExamplesEnabled(false);
}

void TForm1::FollowTextCleared()
{
    const bool off = m_parts->selectors->ManyTailsSpecified() && WordWindow->toPlainText().isEmpty();
    m_parts->texts->SetTextButtonsEnabled(!off);
    if (!m_parts->related->NameShown() && WordWindow->toPlainText().isEmpty())
        ClearButton->setEnabled(false);
}

void TForm1::ClearButtonClick()
{
    // The missing-file report goes together with the next layer.
    m_parts->texts->HideFileErrors();
    // A word picked in a text view.
    if (drill.LookedUp()) {
        if (!m_parts->arrows->RightShown() && !m_parts->related->NameShown()
            && !m_parts->related->CaptionShown())
            ClearWord();
        else if (m_parts->arrows->RightShown())
            m_parts->related->HideRightStrelka();
        else
            m_parts->related->ClickName();
        return;
    }
    // The meaning.
    if (m_parts->meaning->PanelShown()) {
        m_parts->meaning->DictWindowHide();
        drill.SetMeaningShown(false);
        return;
    }
    if (app.MeaningForm && app.MeaningForm->isVisible()) {
        app.MeaningForm->hide();
        return;
    }
    // The text view.
    if (m_parts->texts->TextShown()) {
        m_parts->texts->TextWindowClear();
        return;
    }
    // Related words.
    if (m_parts->arrows->RightShown()) {
        m_parts->related->HideRightStrelka();
        return;
    }
    if (m_parts->related->NameShown() || m_parts->related->CaptionShown()) {
        m_parts->related->ClickName();
        return;
    }
    // The word itself. A typed word is no selected item either: the box
    // keeps the index of the item chosen before it, under the typed text.
    ClearAll();
    if (m_parts->selectors->MaterialIndex() < 0 || m_parts->selectors->MaterialIsTypedWord())
        m_parts->selectors->SetMaterial(1);
    drill.SetCurrentTail({});
}
