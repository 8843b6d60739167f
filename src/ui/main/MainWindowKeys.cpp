// The main window's keys, as the key filter (KeyFilter.h) hands them over.
#include "ui/main/MainWindow.h"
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

bool IsOneOf(const QString& ch, const char* letters)
{
    return !ch.isEmpty() && QString::fromUtf8(letters).contains(ch);
}

}   // namespace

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
        m_review->ShowStatistics();
        return true;
    } else if (mods == Qt::ControlModifier && key == Qt::Key_P) {
        m_texts->PressPrint();
        return true;
    }
    if (!button)
        return false;
    if (button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

void TForm1::FormKeyPress(const QString& ch)
{
    QWidget* focus = QApplication::focusWidget();
    if (m_selectors->MaterialHasFocus(focus))
        return;

    if (ch == QChar(27)) {
        if (ClearButton->isEnabled())
            ClearButtonClick();
    } else if (ch == QChar(8)) {
        if (m_words->NextEnabled())
            emit m_words->historyBackRequested();
    } else if (ch == " ") {
        if (m_words->NextEnabled() && !m_words->IsNextButton(focus) && !m_meaning->IsExamplesButton(focus))
            m_words->ClickNext();
    } else if (IsOneOf(ch, "peпе")) {
        m_meaning->PressExamples();
    } else if (IsOneOf(ch, "uу")) {
        m_marks->ClickButton();
    } else if (IsOneOf(ch, "mzмз")) {
        m_meaning->PressMeaning();
    } else if (IsOneOf(ch, "nsнс")) {
        m_texts->PressNovella();
    } else if (IsOneOf(ch, "kcкц")) {
        m_texts->PressConspect();
    } else if (IsOneOf(ch, "vв")) {
        if (app.speech)
            app.speech->speakCurrent();
    } else if (IsOneOf(ch, "rр")) {
        m_review->SetReviewMode(!m_review->InReviewMode());
    } else if (m_review->InReviewMode() && ch.size() == 1 && ch[0] >= QLatin1Char('1')
               && ch[0] <= QLatin1Char('4')) {
        m_review->GradeShown(ch[0].unicode() - '0');
    } else if (IsOneOf(ch, "aа")) {
        if (m_arrows->RelatedShown())
            m_related->StrelkiClick();
    } else if (IsOneOf(ch, "oо")) {
        if (m_arrows->RightShown())
            m_related->RightStrelkaClick();
        else if (m_arrows->UpShown())
            m_related->UpStrelkaClick();
    } else if (IsOneOf(ch, "tт")) {
        m_transcription->Toggle();
    }

    // The focus moves on.
    focus = QApplication::focusWidget();
    const bool inText = m_texts->InText(focus);
    const bool inGrid = m_texts->InGrid(focus);
    if (!IsOneOf(ch, "uу") && ch != " " && !m_meaning->IsExamplesButton(focus) && !inText && !inGrid)
        m_words->TakeFocus();
    else if (inText && !IsOneOf(ch, "nsнсpeпе"))
        m_words->TakeFocus();
    else if (inGrid && !IsOneOf(ch, "kcкц"))
        m_words->TakeFocus();
}
