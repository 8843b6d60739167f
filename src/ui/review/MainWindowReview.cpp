// The main window's part in review mode: its word panel shows the words
// review mode draws, as word mode shows a word.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/options/Settings.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/RelatedWords.h"
#include "ui/review/ReviewBar.h"
#include "ui/review/StatisticsForm.h"
#include "ui/common/Widgets.h"

// Does nothing when word mode is already chosen. ModeGroupClick is called by hand to carry out the
// change that SetMode selects.
void TForm1::ChooseWordMode()
{
    if (m_selectors->Mode() != 0) {
        m_selectors->SetMode(0);
        ModeGroupClick(0);
    }
}

void TForm1::FocusNext()
{
    if (NextButton->isEnabled())
        NextButton->setFocus();
}

// ReviewNextFrom calls this before it looks for the next word, so the marks of the last one go
// even when none follows.
void TForm1::ClearLastWord()
{
    m_texts->HideFileErrors();
    if (app.Setting)
        app.Setting->SettingTheValues();
    m_related->HideLabels();
    m_labels->HideCount();
    m_labels->HideKrug();
    m_labels->HideEKrug();
    ClearButton->setEnabled(true);
}

// Shows whatever record the drill holds, so MakeCurrent must come first, as in ShowReviewWord.
void TForm1::ShowCurrentWord()
{
    WordWindow->setFont(prefs.WordFont.font);
    m_labels->HideAllMarks();
    WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
    ShowWord(true);
}

// ReviewNextFrom records the window's text afterwards, so the note counts as review's own and a
// word falling due may replace it.
void TForm1::ShowNoWord(const QString& note)
{
    m_labels->HideAllMarks();
    WriteWord(note, ToQColor(prefs.WordFont.color));
    m_transcription->ClearTranscriptionBox();
    DisableEntryButtons();
}

// Called once the new word is current, as the text is compared with its tail.
void TForm1::LeaveOtherWord()
{
    m_texts->ClearTextOfOtherTail(drill.CurrentTail());
    HideMeaningFormOfOtherWord();
}
