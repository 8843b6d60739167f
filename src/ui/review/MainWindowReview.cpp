// The main window's part in review mode: its word panel shows the words
// review mode draws, as word mode shows a word.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"

void TForm1::ChooseWordMode()
{
    if (ModeGroup->itemIndex() != 0) {
        ModeGroup->setItemIndex(0);
        ModeGroupClick(0);
    }
}

void TForm1::FocusNext()
{
    if (NextButton->isEnabled())
        NextButton->setFocus();
}

void TForm1::ClearLastWord()
{
    if (!FileErrorMemo->isHidden())
        FileErrorMemo->hide();
    if (app.Setting)
        app.Setting->SettingTheValues();
    OutLabel->hide();
    ExtraOutLabel->hide();
    CountLabel->hide();
    KrugLabel->hide();
    EKrugLabel->hide();
    ClearButton->setEnabled(true);
}

void TForm1::ShowCurrentWord()
{
    WordWindow->setFont(prefs.WordFont.font);
    HideAllMarks();
    WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
    ShowWord(true);
}

void TForm1::ShowNoWord(const QString& note)
{
    HideAllMarks();
    WriteWord(note, ToQColor(prefs.WordFont.color));
    m_transcription->ClearTranscriptionBox();
    DisableEntryButtons();
}

void TForm1::LeaveOtherWord()
{
    ClearTextOfOtherTail(drill.CurrentTail());
    HideMeaningFormOfOtherWord();
}
