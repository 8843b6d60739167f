// The main window's keys, as the key filter (KeyFilter.h) hands them over.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedWords.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/common/Widgets.h"
#include "ui/speech/WordSpeech.h"

namespace {

// Each list holds the Latin and Cyrillic letters of one command, so the key works in either
// keyboard layout: "п" is found in "peпе". The match is case-sensitive and the lists are lower
// case. The empty check matters because every string contains the empty one.
bool IsOneOf(const QString& ch, const char* letters)
{
    return !ch.isEmpty() && QString::fromUtf8(letters).contains(ch);
}

}   // namespace

// Returns true when the key was a command, even if its button could not be pressed; false leaves
// the key to others.
bool TForm1::CommandKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // The windows of the command buttons, on keys no letter of the drill uses.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    QPushButton* button = nullptr;
    if (mods == Qt::NoModifier && key == Qt::Key_F1)
        button = HelpButton;
    else if (mods == Qt::NoModifier && key == Qt::Key_F2)
        button = OptionsButton;
    else if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        // The statistics open from the keyboard in any mode.
        m_parts->review->ShowStatistics();
        return true;
    } else if (mods == Qt::ControlModifier && key == Qt::Key_P) {
        m_parts->texts->PressPrint();
        return true;
    }
    if (!button)
        return false;
    // A click from code does nothing on a disabled button but still works on a hidden one, so
    // visibility has to be checked here.
    if (button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

// First runs the command of the key, then decides where the focus goes. At most one branch of the
// chain runs.
void TForm1::FormKeyPress(const QString& ch)
{
    QWidget* focus = QApplication::focusWidget();
    // In the material box letters are typed text, so no command may run and the focus must stay.
    if (m_parts->selectors->MaterialHasFocus(focus))
        return;

    if (ch == QChar(27)) {
        // Esc does what the Clear button does, and likewise nothing while that is disabled.
        if (ClearButton->isEnabled())
            ClearButtonClick();
    } else if (ch == QChar(8)) {
        if (m_parts->words->NextEnabled())
            emit m_parts->words->historyBackRequested();
    } else if (ch == " ") {
        // A focused button answers the space bar itself, so on Next a second click from here would
        // skip a word.
        if (m_parts->words->NextEnabled() && !m_parts->words->IsNextButton(focus)
            && !m_parts->meaning->IsExamplesButton(focus))
            m_parts->words->ClickNext();
    } else if (IsOneOf(ch, "peпе")) {
        m_parts->meaning->PressExamples();
    } else if (IsOneOf(ch, "uу")) {
        m_parts->marks->ClickButton();
    } else if (IsOneOf(ch, "mzмз")) {
        m_parts->meaning->PressMeaning();
    } else if (IsOneOf(ch, "nsнс")) {
        m_parts->texts->PressNovella();
    } else if (IsOneOf(ch, "kcкц")) {
        m_parts->texts->PressConspect();
    } else if (IsOneOf(ch, "vв")) {
        // The speech object can be absent; the window's destructor also resets it.
        if (app.speech)
            app.speech->speakCurrent();
    } else if (IsOneOf(ch, "rр")) {
        m_parts->review->SetReviewMode(!m_parts->review->InReviewMode());
    } else if (m_parts->review->InReviewMode() && ch.size() == 1 && ch[0] >= QLatin1Char('1')
               && ch[0] <= QLatin1Char('4')) {
        // The digit character becomes its number, '3' giving 3, and the condition above limits it
        // to 1 to 4. Outside review mode digits do nothing.
        m_parts->review->GradeShown(ch[0].unicode() - '0');
    } else if (IsOneOf(ch, "aа")) {
        if (m_parts->arrows->RelatedShown())
            m_parts->related->StrelkiClick();
    } else if (IsOneOf(ch, "oо")) {
        if (m_parts->arrows->RightShown())
            m_parts->related->RightStrelkaClick();
        else if (m_parts->arrows->UpShown())
            m_parts->related->UpStrelkaClick();
    } else if (IsOneOf(ch, "tт")) {
        m_parts->transcription->Toggle();
    }

    // The focus moves on.
    focus = QApplication::focusWidget();
    // The focus was read again because the command may have moved it, for example by opening a
    // text view.
    const bool inText = m_parts->texts->InText(focus);
    const bool inGrid = m_parts->texts->InGrid(focus);
    // In a text view only the novella and examples keys leave the focus there, and in the grid
    // only the conspect keys; any other key returns it to the word mode. So "v" in the text speaks
    // the word and moves the focus. Elsewhere "u", the space bar or a focused examples button keep
    // it in place.
    if (!IsOneOf(ch, "uу") && ch != " " && !m_parts->meaning->IsExamplesButton(focus) && !inText && !inGrid)
        m_parts->words->TakeFocus();
    else if (inText && !IsOneOf(ch, "nsнсpeпе"))
        m_parts->words->TakeFocus();
    else if (inGrid && !IsOneOf(ch, "kcкц"))
        m_parts->words->TakeFocus();
}
