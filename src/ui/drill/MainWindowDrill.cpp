// Word mode in the main window: Next and the back step, the drawing and
// display of a word, and the handlers of the mode, coverage, tail and
// material controls.
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/RelatedWords.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/TailItems.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

// Runs a function for chosen events of one object.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QEvent*)> hook) : QObject(parent), m_hook(std::move(hook))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return m_hook(e); }

private:
    std::function<bool(QEvent*)> m_hook;
};

// The options window's remembered tail box entry, restored when it is closed
// without OK.
void SetSavedTailIndex(LexorinApp& app, int index)
{
    if (app.Setting)
        app.Setting->SavedTailIndex = index;
}

}   // namespace

void TForm1::HideMeaningFormOfOtherWord()
{
    if (app.MeaningForm && app.MeaningForm->isVisible()
        && app.MeaningForm->toolTip() != drill.CurrentWord()) {
        app.MeaningForm->hide();
        drill.SetMeaningShown(false);
    }
}

void TForm1::WriteWordWindowLine(const QTextCharFormat& chars, const QString& text, bool blankFirstLine)
{
    QTextCursor c(WordWindow->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.setBlockCharFormat(chars);
    if (blankFirstLine)
        c.insertBlock(centred, chars);
    c.insertText(WordWindowText(text), chars);
}

QString WordWindowText(const QString& text)
{
    if (text.size() <= WordWindowChars)
        return text;
    return text.left(WordWindowChars) + QChar(0x2026);
}

void TForm1::WriteWord(const QString& text, const QColor& colour)
{
    QTextEdit* w = WordWindow;
    w->clear();
    w->setFont(prefs.WordFont.font);
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
    QTextCharFormat chars;
    chars.setFont(prefs.WordFont.font);
    chars.setForeground(colour);
    WriteWordWindowLine(chars, text, true);
}

DrillQuery TForm1::NewDrillQuery(SearchField f, bool phrase)
{
    drill.SetWorkListStale(false);
    drill.SetCurrentTailStem({});
    if (!m_selectors->ManyTailsSpecified())
        drill.SetCurrentTailStem(m_selectors->TailName(m_selectors->TailIndex()));
    else if (m_selectors->TailIndex() == 0 && m_selectors->TailCount() > 2)
        drill.SetCurrentTailStem(m_selectors->TailName(m_selectors->TailCount() - 1));
    f.CurrentTailStem = drill.CurrentTailStem();
    const RelatedRowsReader readRelated = [this](const QStringList& sql) {
        Query aux(store.db);
        aux.SQL = sql;
        aux.open();
        QList<RelatedRow> rows;
        for (aux.first(); !aux.eof(); aux.next())
            rows << RelatedRow {aux.asInteger("WNomer"), aux.asString("Tail")};
        return rows;
    };
    const DrillQuery query = phrase ? PhraseQuery(f, readRelated) : WordQuery(f, readRelated);
    if (query.TypedWord)
        drill.SetTypedWordCapital(query.TypedWordCapital);
    return query;
}

void TForm1::ShowDrilledEntry()
{
    m_marks->SetUsvoeno(drill.CurrentMark());
    m_transcription->ShowTranscription(drill.CurrentTranscription());
    const QString t = drill.CurrentType();
    if (IsRelatedType(t) && drill.CurrentRoot() != 0) {
        m_arrows->ShowUp(true);
        m_arrows->HideRelated();
    } else {
        m_arrows->ShowUp(false);
    }
    m_labels->ShowMarks();
    m_meaning->SetMeaningEnabled(t != "G");
}

void TForm1::DisableEntryButtons()
{
    DisableWordButtons();
    if (drill.CurrentTail().isEmpty())
        m_texts->SetListButtonsEnabled(false);
}

void TForm1::ShowHistoryRound(int PNomer)
{
    if (PNomer < 2) {
        m_labels->HideKrug();
    } else {
        drill.BackToRound(PNomer);
        m_labels->ShowKrug(drill.RoundNumber());
    }
}

void TForm1::ConnectDrill()
{
    connect(NextButton, &QPushButton::clicked, this, &TForm1::NextButtonClick);
    NextButton->installEventFilter(new EventHook(NextButton, [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease)
            NextButtonMouseUp(static_cast<QMouseEvent*>(e)->button());
        return false;
    }));
    connect(this, &TForm1::historyBackRequested, this, [this] { NextButtonMouseUp(Qt::RightButton); });
    connect(m_selectors, &DrillSelectors::modeClicked, this, &TForm1::ModeGroupClick);
    connect(m_selectors, &DrillSelectors::fieldClicked, this, &TForm1::FieldGroupClick);
    connect(m_selectors, &DrillSelectors::tailChosen, this, [this] { TailBoxChange(); });
    connect(m_selectors, &DrillSelectors::materialChanged, this, [this] { WordBoxChange(); });
    connect(m_selectors, &DrillSelectors::materialEntered, this, &TForm1::NextButtonClick);
}

SearchField TForm1::CurrentSearchField() const
{
    // The options window's part: its boxes and the conditions its OK built.
    SearchField f = app.Setting ? app.Setting->SearchFieldPart() : SearchField {};
    f.TailBoxNames = m_selectors->TailNames();
    f.TailBoxIndex = m_selectors->TailIndex();
    f.WordBoxText = m_selectors->MaterialText();
    f.Mode = m_selectors->Mode();
    // The special-kind pieces are recomputed before every step.
    PreparingExtraMarks(f);

    f.ConspectField = drill.ConspectField();
    f.StubbornField = drill.StubbornField();
    f.CurrentTailStem = drill.CurrentTailStem();
    f.LookupWord = area.LookupWord;
    f.ShownText = area.ShownText;
    return f;
}

void TForm1::NextButtonClick()
{
    DropFirstHint();
    if (m_review->InReviewMode()) {
        m_review->ReviewNext();
        return;
    }
    // The missing-file report goes; an empty material box means the main vocabulary.
    m_texts->HideFileErrors();
    if (m_selectors->MaterialText().isEmpty())
        m_selectors->SetMaterial(1);
    drill.HistoryStepForward();
    // A new word clears the labels of the previous one.
    ClearButton->setEnabled(true);
    if (!drill.RelatedMode()) {
        m_related->HideLabels();
        m_labels->HideCount();
    }
    drill.RestartExampleRounds();
    // The special-kind pieces are prepared with the search field
    // (CurrentSearchField) when the query is built.
    if (app.Setting)
        app.Setting->SettingTheValues();
    // The next related word, phrase or word.
    if (drill.RelatedMode())
        m_related->NextStrelki(true);
    else if (m_selectors->InPhraseMode())
        NextPhrase();
    else
        NextWord();
    m_texts->ClearTextOfOtherTail(drill.CurrentTail());
    // A typed word found fewer than twice sends the material back to the main vocabulary.
    if (m_selectors->MaterialIsTypedWord() && m_selectors->Mode() == 0 && !drill.TypedWordCapital()) {
        if (drill.DrillRowCount() < 2) {
            m_selectors->SetMaterial(1);
            drill.RestartRounds();
            m_labels->HideSameWords();
        } else {
            m_labels->SetSameWordsLabel();
        }
    } else {
        m_labels->HideSameWords();
    }
}

void TForm1::NextButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (!drill.RelatedMode() && !drill.HistoryBackAllowed())
        return;
    // One step back in the history.
    if (!drill.RelatedMode())
        drill.HistoryStepBack();
    m_related->HideLabels();
    m_labels->HideCount();
    m_marks->EnableButton(true);
    // The previous related word, phrase or word.
    if (drill.RelatedMode())
        m_related->NextStrelki(false);
    else if (m_selectors->InPhraseMode())
        NextPhrase();
    else
        NextWord();
    // A meaning box of another word goes.
    if (m_meaning->HideOfOtherWord())
        drill.SetMeaningShown(false);
    if (!drill.RelatedMode() && drill.HistoryPos() <= 0)
        m_texts->ClearTextOfOtherTail(drill.HistoryEntry(drill.HistoryPos()).Tail);
}

void TForm1::ShowWord(bool newWord)
{
    // The arrows of a main word with related words (the mark label and
    // transcription do not depend on them).
    const bool main = drill.CurrentType() == "O" || drill.CurrentType() == "G";
    if (main && drill.CurrentRoot() != 0) {
        m_arrows->ShowRelated(drill.CurrentRoot());
    } else {
        m_arrows->HideRelated();
    }
    ShowDrilledEntry();
    m_texts->SetTextButtonsEnabled(true);
    if (newWord)
        m_meaning->SetExamplesEnabled(true);
}

void TForm1::NextWord()
{
    // The word window in the word font, no marks.
    WordWindow->setFont(prefs.WordFont.font);
    WordWindow->setAlignment(Qt::AlignHCenter);
    m_labels->HideAllMarks();
    m_labels->HideEKrug();

    if (drill.HistoryPos() >= 1 || !area.LookupWord.isEmpty()) {
        // A round that has ended is announced once.
        if (drill.RoundNumber() > 1 && drill.RoundChanged()) {
            m_labels->ShowKrug(drill.RoundNumber());
            drill.RoundLabelShown();
        }
        m_labels->SetProgonLabel();
        // A stale work list, a look-up or the end of a browse of related words builds the list again.
        bool found = false;
        try {
            if (drill.WorkListStale() || !area.LookupWord.isEmpty() || drill.RelatedMode()) {
                WaitCursor wait;
                const DrillQuery query = NewDrillQuery(CurrentSearchField(), false);
                if (query.MaterialToOS)
                    m_selectors->SetMaterial(1);
                drill.RebuildWorkList(query.SQL);
            }
            // Draw the new word: in order in run-through or for a typed capital, else at random.
            PickRule rule;
            rule.InOrder = m_selectors->InProgonMode()
                || (m_selectors->Mode() == 0 && m_selectors->MaterialIsTypedWord()
                    && drill.TypedWordCapital());
            rule.Lookup = !area.LookupWord.isEmpty();
            rule.LookupIndex = area.LookupIndex;
            found = drill.DrawNewWord(rule, m_selectors->InPhraseMode(), !area.LookupWord.isEmpty());
        } catch (const DbError& e) {
            drill.SetWorkListStale(true);
            ShowError(e.message());
        }
        if (found) {
            WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
            ShowWord(true);
        } else {
            // Nothing to draw: say so and start afresh next time.
            WriteWord(m_selectors->MaterialIsTypedWord() ? QString::fromUtf8("Слово \"")
                              + m_selectors->MaterialText().toLower() + QString::fromUtf8("\" не найдено.")
                                                         : QStringLiteral("---"),
                      ToQColor(prefs.WordFont.color));
            m_transcription->ClearTranscriptionBox();
            m_labels->HideKrug();
            DisableEntryButtons();
            drill.SetWorkListStale(true);
        }
    } else {
        // Looking back: the word from the history.
        const RandomWord entry = drill.HistoryEntry(drill.HistoryPos());
        drill.MakeCurrent(entry);
        WriteWord(entry.Word, ToQColor(prefs.WordFont.color));
        ShowWord(false);
        ShowHistoryRound(entry.PNomer);
        m_labels->SetProgonLabel();
    }
    HideMeaningFormOfOtherWord();
    WordWindowInput();
}

void TForm1::ModeGroupClick(int index)
{
    // Review shows single words: another mode ends it.
    if (index != 0 && m_review->InReviewMode())
        m_review->SetReviewMode(false);
    if (index != drill.PreviousMode())
        ClearAll();
    drill.SetPreviousMode(index);
    // Run-through over several tails has no Next.
    if (index != 2)
        NextButton->setEnabled(true);
    else if (m_selectors->ManyTailsSpecified())
        NextButton->setEnabled(false);
    // The transcription box shares the word panel in word mode and run-through.
    m_transcription->FollowMode(index != 1, m_meaning->PanelGeometry().width());
    // Run-through works on the main vocabulary; leaving it restores the material.
    if (index == 2) {
        drill.SetPreviousWordBoxIndex(m_selectors->MaterialIndex());
        m_selectors->SetMaterial(1);
        m_labels->SetProgonCaption();
    } else {
        m_labels->HideProgon();
        if (drill.PreviousWordBoxIndex() != -2)
            m_selectors->SetMaterial(drill.PreviousWordBoxIndex() == -1 ? 1 : drill.PreviousWordBoxIndex());
    }
}

void TForm1::FieldGroupClick(int index)
{
    if ((index == 1) != drill.ConspectField() || (index == 2) != drill.StubbornField())
        ClearAll();
    drill.SetCoverage(index == 1, index == 2);
}

void TForm1::TailBoxChange()
{
    drill.SetCurrentTail({});
    if (m_selectors->MaterialIsTypedWord())
        m_selectors->SetMaterial(1);
    m_selectors->FocusMode();
    // The " список" entry opens the options window; a tail entry opens its texts.
    const bool several = m_selectors->TailCount() > 1;
    const int index = m_selectors->TailIndex();
    if (several && index == 1) {
        if (app.Setting) {
            app.Setting->SettingTheValues();
            app.Setting->show();
            app.Setting->raise();
        }
    } else if (!several || index >= 2) {
        m_texts->TextWindowClear();
        ClearAll();
        m_texts->SetTextButtonsEnabled(true);
        NextButton->setEnabled(true);
        drill.SetCurrentTail(m_selectors->TailName(index));
        SetSavedTailIndex(app, index);
    } else {
        ClearAll();
        m_texts->SetTextButtonsEnabled(false);
        if (m_selectors->InProgonMode())
            NextButton->setEnabled(false);
        SetSavedTailIndex(app, 0);
    }
    if (m_selectors->InProgonMode()) {
        m_selectors->SetMaterial(1);
        m_labels->SetProgonCaption();
    }
}

void TForm1::WordBoxChange()
{
    if (m_selectors->InProgonMode())
        m_labels->SetProgonCaption();
    ClearAll();
    // A chosen entry hands the focus back to the mode group.
    const QString text = m_selectors->MaterialText();
    if (WordBoxEntries(true).contains(text) || WordBoxEntries(false).contains(text))
        m_selectors->FocusMode();
}
