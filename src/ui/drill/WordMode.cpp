// Word mode in the main window: Next and the back step, the drawing and
// display of a word or phrase, the handlers of the mode, coverage, tail and
// material controls, and the word panel's part in review mode.
#include "ui/drill/WordMode.h"

#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/WordPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"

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
#include "app/InterfaceTexts.h"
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

void WordMode::HideMeaningFormOfOtherWord()
{
    if (app.MeaningForm && app.MeaningForm->isVisible()
        && app.MeaningForm->toolTip() != drill.CurrentWord()) {
        app.MeaningForm->hide();
        drill.SetMeaningShown(false);
    }
}

DrillQuery WordMode::NewDrillQuery(SearchField f, bool phrase)
{
    drill.SetWorkListStale(false);
    drill.SetCurrentTailStem({});
    if (!form.Selectors().ManyTailsSpecified())
        drill.SetCurrentTailStem(form.Selectors().TailName(form.Selectors().TailIndex()));
    else if (form.Selectors().TailIndex() == 0 && form.Selectors().TailCount() > 2)
        drill.SetCurrentTailStem(form.Selectors().TailName(form.Selectors().TailCount() - 1));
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

void WordMode::ShowDrilledEntry()
{
    form.Marks().SetUsvoeno(drill.CurrentMark());
    form.Transcription().ShowTranscription(drill.CurrentTranscription());
    const QString t = drill.CurrentType();
    if (IsRelatedType(t) && drill.CurrentRoot() != 0) {
        m_arrows.ShowUp(true);
        m_arrows.HideRelated();
    } else {
        m_arrows.ShowUp(false);
    }
    form.Labels().ShowMarks();
    form.Meaning().SetMeaningEnabled(t != "G");
}

void WordMode::DisableEntryButtons()
{
    form.DisableWordButtons();
    if (drill.CurrentTail().isEmpty())
        form.Texts().SetListButtonsEnabled(false);
}

void WordMode::ShowHistoryRound(int PNomer)
{
    if (PNomer < 2) {
        form.Labels().HideKrug();
    } else {
        drill.BackToRound(PNomer);
        form.Labels().ShowKrug(drill.RoundNumber());
    }
}

WordMode::WordMode(TForm1& form, QPushButton* next, RelatedArrows& arrows)
    : QObject(&form), TextPanelOwners(form), NextButton(next), m_arrows(arrows)
{
    connect(NextButton, &QPushButton::clicked, this, &WordMode::NextButtonClick);
    NextButton->installEventFilter(new EventHook(NextButton, [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease)
            NextButtonMouseUp(static_cast<QMouseEvent*>(e)->button());
        return false;
    }));
    connect(this, &WordMode::historyBackRequested, this, [this] { NextButtonMouseUp(Qt::RightButton); });
    connect(&form.Selectors(), &DrillSelectors::modeClicked, this, &WordMode::ModeGroupClick);
    connect(&form.Selectors(), &DrillSelectors::fieldClicked, this, &WordMode::FieldGroupClick);
    connect(&form.Selectors(), &DrillSelectors::tailChosen, this, [this] { TailBoxChange(); });
    connect(&form.Selectors(), &DrillSelectors::materialChanged, this, [this] { WordBoxChange(); });
    connect(&form.Selectors(), &DrillSelectors::materialEntered, this, &WordMode::NextButtonClick);
}

SearchField WordMode::CurrentSearchField() const
{
    // The options window's part: its boxes and the conditions its OK built.
    SearchField f = app.Setting ? app.Setting->SearchFieldPart() : SearchField {};
    f.TailBoxNames = form.Selectors().TailNames();
    f.TailBoxIndex = form.Selectors().TailIndex();
    f.WordBoxText = form.Selectors().MaterialText();
    f.Mode = form.Selectors().Mode();
    // The special-kind pieces are recomputed before every step.
    PreparingExtraMarks(f);

    f.ConspectField = drill.ConspectField();
    f.StubbornField = drill.StubbornField();
    f.CurrentTailStem = drill.CurrentTailStem();
    f.LookupWord = area.LookupWord;
    f.ShownText = area.ShownText;
    return f;
}

void WordMode::NextButtonClick()
{
    form.DropFirstHint();
    if (form.Review().InReviewMode()) {
        form.Review().ReviewNext();
        return;
    }
    // The missing-file report goes; an empty material box means the main vocabulary.
    form.Texts().HideFileErrors();
    if (form.Selectors().MaterialText().isEmpty())
        form.Selectors().SetMaterial(1);
    drill.HistoryStepForward();
    // A new word clears the labels of the previous one.
    form.SetClearEnabled(true);
    if (!drill.RelatedMode()) {
        form.Related().HideLabels();
        form.Labels().HideCount();
    }
    drill.RestartExampleRounds();
    // The special-kind pieces are prepared with the search field
    // (CurrentSearchField) when the query is built.
    if (app.Setting)
        app.Setting->SettingTheValues();
    // The next related word, phrase or word.
    Step(true);
    form.Texts().ClearTextOfOtherTail(drill.CurrentTail());
    // A typed word found fewer than twice sends the material back to the main vocabulary.
    if (form.Selectors().MaterialIsTypedWord() && form.Selectors().Mode() == 0 && !drill.TypedWordCapital()) {
        if (drill.DrillRowCount() < 2) {
            form.Selectors().SetMaterial(1);
            drill.RestartRounds();
            form.Labels().HideSameWords();
        } else {
            form.Labels().SetSameWordsLabel();
        }
    } else {
        form.Labels().HideSameWords();
    }
}

void WordMode::Step(bool forward)
{
    if (drill.RelatedMode())
        form.Related().NextStrelki(forward);
    else if (form.Selectors().InPhraseMode())
        NextPhrase();
    else
        NextWord();
}

void WordMode::NextButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (!drill.RelatedMode() && !drill.HistoryBackAllowed())
        return;
    // One step back in the history.
    if (!drill.RelatedMode())
        drill.HistoryStepBack();
    form.Related().HideLabels();
    form.Labels().HideCount();
    form.Marks().EnableButton(true);
    // The previous related word, phrase or word.
    Step(false);
    // A meaning box of another word goes.
    if (form.Meaning().HideOfOtherWord())
        drill.SetMeaningShown(false);
    if (!drill.RelatedMode() && drill.HistoryPos() <= 0)
        form.Texts().ClearTextOfOtherTail(drill.HistoryEntry(drill.HistoryPos()).Tail);
}

void WordMode::ShowWord(bool newWord)
{
    // The arrows of a main word with related words (the mark label and
    // transcription do not depend on them).
    const bool main = drill.CurrentType() == "O" || drill.CurrentType() == "G";
    if (main && drill.CurrentRoot() != 0) {
        m_arrows.ShowRelated(drill.CurrentRoot());
    } else {
        m_arrows.HideRelated();
    }
    ShowDrilledEntry();
    form.Texts().SetTextButtonsEnabled(true);
    if (newWord)
        form.Meaning().SetExamplesEnabled(true);
}

void WordMode::NextWord()
{
    // The word window in the word font, no marks.
    form.Word().UseWordFont();
    form.Word().CentreText();
    form.Labels().HideAllMarks();
    form.Labels().HideEKrug();

    if (drill.HistoryPos() >= 1 || !area.LookupWord.isEmpty()) {
        // A round that has ended is announced once.
        if (drill.RoundNumber() > 1 && drill.RoundChanged()) {
            form.Labels().ShowKrug(drill.RoundNumber());
            drill.RoundLabelShown();
        }
        form.Labels().SetProgonLabel();
        // A stale work list, a look-up or the end of a browse of related words builds the list again.
        bool found = false;
        try {
            if (drill.WorkListStale() || !area.LookupWord.isEmpty() || drill.RelatedMode()) {
                WaitCursor wait;
                const DrillQuery query = NewDrillQuery(CurrentSearchField(), false);
                if (query.MaterialToOS)
                    form.Selectors().SetMaterial(1);
                drill.RebuildWorkList(query.SQL);
            }
            // Draw the new word: in order in run-through or for a typed capital, else at random.
            PickRule rule;
            rule.InOrder = form.Selectors().InProgonMode()
                || (form.Selectors().Mode() == 0 && form.Selectors().MaterialIsTypedWord()
                    && drill.TypedWordCapital());
            rule.Lookup = !area.LookupWord.isEmpty();
            rule.LookupIndex = area.LookupIndex;
            found = drill.DrawNewWord(rule, form.Selectors().InPhraseMode(), !area.LookupWord.isEmpty());
        } catch (const DbError& e) {
            drill.SetWorkListStale(true);
            form.ShowError(e.message());
        }
        if (found) {
            form.Word().WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
            ShowWord(true);
        } else {
            // Nothing to draw: say so and start afresh next time.
            form.Word().WriteWord(form.Selectors().MaterialIsTypedWord() ? QString::fromUtf8("Слово \"")
                                          + form.Selectors().MaterialText().toLower()
                                          + QString::fromUtf8("\" не найдено.")
                                                                         : QStringLiteral("---"),
                                  ToQColor(prefs.WordFont.color));
            form.Transcription().ClearTranscriptionBox();
            form.Labels().HideKrug();
            DisableEntryButtons();
            drill.SetWorkListStale(true);
        }
    } else {
        // Looking back: the word from the history.
        const RandomWord entry = drill.HistoryEntry(drill.HistoryPos());
        drill.MakeCurrent(entry);
        form.Word().WriteWord(entry.Word, ToQColor(prefs.WordFont.color));
        ShowWord(false);
        ShowHistoryRound(entry.PNomer);
        form.Labels().SetProgonLabel();
    }
    HideMeaningFormOfOtherWord();
    form.Word().WordWindowInput();
}

void WordMode::ModeGroupClick(int index)
{
    // Review shows single words: another mode ends it.
    if (index != 0 && form.Review().InReviewMode())
        form.Review().SetReviewMode(false);
    if (index != drill.PreviousMode())
        form.ClearAll();
    drill.SetPreviousMode(index);
    // Run-through over several tails has no Next.
    if (index != 2)
        NextButton->setEnabled(true);
    else if (form.Selectors().ManyTailsSpecified())
        NextButton->setEnabled(false);
    // The transcription box shares the word panel in word mode and run-through.
    form.Transcription().FollowMode(index != 1, form.Meaning().PanelGeometry().width());
    // Run-through works on the main vocabulary; leaving it restores the material.
    if (index == 2) {
        drill.SetPreviousWordBoxIndex(form.Selectors().MaterialIndex());
        form.Selectors().SetMaterial(1);
        form.Labels().SetProgonCaption();
    } else {
        form.Labels().HideProgon();
        if (drill.PreviousWordBoxIndex() != -2)
            form.Selectors().SetMaterial(drill.PreviousWordBoxIndex() == -1 ? 1
                                                                            : drill.PreviousWordBoxIndex());
    }
}

void WordMode::FieldGroupClick(int index)
{
    if ((index == 1) != drill.ConspectField() || (index == 2) != drill.StubbornField())
        form.ClearAll();
    drill.SetCoverage(index == 1, index == 2);
}

void WordMode::TailBoxChange()
{
    drill.SetCurrentTail({});
    if (form.Selectors().MaterialIsTypedWord())
        form.Selectors().SetMaterial(1);
    form.Selectors().FocusMode();
    // The " список" entry opens the options window; a tail entry opens its texts.
    const bool several = form.Selectors().TailCount() > 1;
    const int index = form.Selectors().TailIndex();
    if (several && index == 1) {
        if (app.Setting) {
            app.Setting->SettingTheValues();
            app.Setting->show();
            app.Setting->raise();
        }
    } else if (!several || index >= 2) {
        form.Texts().TextWindowClear();
        form.ClearAll();
        form.Texts().SetTextButtonsEnabled(true);
        NextButton->setEnabled(true);
        drill.SetCurrentTail(form.Selectors().TailName(index));
        SetSavedTailIndex(app, index);
    } else {
        form.ClearAll();
        form.Texts().SetTextButtonsEnabled(false);
        if (form.Selectors().InProgonMode())
            NextButton->setEnabled(false);
        SetSavedTailIndex(app, 0);
    }
    if (form.Selectors().InProgonMode()) {
        form.Selectors().SetMaterial(1);
        form.Labels().SetProgonCaption();
    }
}

void WordMode::WordBoxChange()
{
    if (form.Selectors().InProgonMode())
        form.Labels().SetProgonCaption();
    form.ClearAll();
    // A chosen entry hands the focus back to the mode group.
    const QString text = form.Selectors().MaterialText();
    if (WordBoxEntries(true).contains(text) || WordBoxEntries(false).contains(text))
        form.Selectors().FocusMode();
}

void WordMode::NextPhrase()
{
    // The current phrase written and its word shown (phrase mode shows no
    // arrow of related words, only the up arrow of a related word).
    auto showPhrase = [this] {
        drill.SetHighlightDone(false);
        form.Word().WriteAndBold();
        ShowDrilledEntry();
    };
    form.Labels().HideEKrug();
    if (drill.HistoryPos() >= 1 || !area.LookupWord.isEmpty()) {
        const SearchField field = CurrentSearchField();
        const PhraseLimit limit {field.FrazeLimitBox, field.FrazeLimitNumber};
        // Before every attempt: the marks hidden and an ended round announced.
        auto step2 = [this] {
            form.Labels().HideAllMarks();
            if (drill.RoundNumber() > 1 && drill.RoundChanged()) {
                form.Labels().ShowKrug(drill.RoundNumber());
                drill.RoundLabelShown();
            }
        };
        bool found = false;
        try {
            // A stale work list is built again.
            if (drill.WorkListStale()) {
                WaitCursor wait;
                const DrillQuery query = NewDrillQuery(field, true);
                drill.RebuildPhraseWorkList(query.SQL, limit);
            }
            // Draw a phrase within the phrase limit.
            found = drill.DrawNewPhrase(limit, step2);
        } catch (const DbError& e) {
            drill.SetWorkListStale(true);
            form.ShowError(e.message());
        }
        if (found) {
            showPhrase();
            form.Texts().SetTextButtonsEnabled(true);
            form.Meaning().SetExamplesEnabled(true);
        } else {
            // Nothing to show (WorkListStale stays clear unless the query failed).
            step2();
            form.Labels().HideKrug();
            const QString text = form.Selectors().MaterialIsTypedWord()
                ? QString::fromUtf8("Фразы со словом \"") + form.Selectors().MaterialText()
                    + QString::fromUtf8("\" не найдены.")
                : QStringLiteral("-------");
            form.Word().WriteNoPhrase(text);
            form.Word().WordWindowInput();
            DisableEntryButtons();
        }
    } else {
        // Looking back: the phrase from the history.
        form.Labels().HideAllMarks();
        const RandomWord entry = drill.HistoryEntry(drill.HistoryPos());
        drill.MakePhraseCurrent(entry);
        showPhrase();
        form.Texts().SetListButtonsEnabled(true);
        ShowHistoryRound(entry.PNomer);
    }
    HideMeaningFormOfOtherWord();
}

void WordMode::SetNextEnabled(bool on)
{
    NextButton->setEnabled(on);
}

void WordMode::LookUpTypedWord(const QString& word)
{
    form.ClearAll();
    // Word mode, as the learner's click on its item would choose it.
    form.Selectors().ChooseMode(0);
    // The word goes in as typed material, so that word mode finds it in
    // whatever vocabulary it stands and keeps to it on the next steps (the
    // looked-up form of the texts would take only one vocabulary's row).
    form.Selectors().SetTypedMaterial(word);
    // As if Next had been pressed (whether or not the button is enabled).
    emit NextButton->clicked();
    form.activateWindow();
    form.setFocus();
}

void WordMode::ShowLookedUpWord()
{
    drill.SetLookedUp(true);
    if (LookedUpWordHook)
        LookedUpWordHook();
    // The header of the previous word's examples and its count go, as with Next.
    if (!drill.RelatedMode()) {
        form.Related().HideLabels();
        form.Labels().HideCount();
    }
    drill.RestartExampleRounds();
    NextWord();
    area.LookupWord.clear();
    drill.SetWorkListStale(true);
}

void WordMode::ChooseWordMode()
{
    if (form.Selectors().Mode() != 0) {
        form.Selectors().SetMode(0);
        ModeGroupClick(0);
    }
}

void WordMode::FocusNext()
{
    if (NextButton->isEnabled())
        NextButton->setFocus();
}

void WordMode::ClearLastWord()
{
    form.Texts().HideFileErrors();
    if (app.Setting)
        app.Setting->SettingTheValues();
    form.Related().HideLabels();
    form.Labels().HideCount();
    form.Labels().HideKrug();
    form.Labels().HideEKrug();
    form.SetClearEnabled(true);
}

void WordMode::ShowCurrentWord()
{
    form.Word().UseWordFont();
    form.Labels().HideAllMarks();
    form.Word().WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
    ShowWord(true);
}

void WordMode::ShowNoWord(const QString& note)
{
    form.Labels().HideAllMarks();
    form.Word().WriteWord(note, ToQColor(prefs.WordFont.color));
    form.Transcription().ClearTranscriptionBox();
    DisableEntryButtons();
}

void WordMode::LeaveOtherWord()
{
    form.Texts().ClearTextOfOtherTail(drill.CurrentTail());
    HideMeaningFormOfOtherWord();
}

void WordMode::PlaceNext(int left, int top, int width)
{
    NextButton->setGeometry(left, top, width, 25);
}

void WordMode::SetPointSizes()
{
    SetPointSizeFromN({NextButton}, 1056);
}

void WordMode::Retranslate(bool russian)
{
    NextButton->setText(UiText("main.NextButton", russian));
}

void WordMode::RetranslateHints(bool russian)
{
    const QString hint = Tr(russian, "Следующее слово (пробел; назад — Backspace или правая кнопка)",
                            "Next word (space bar; back: Backspace or the right button)");
    NextButton->setToolTip(hint);
    NextButton->setAccessibleDescription(hint);
}

bool WordMode::NextEnabled() const
{
    return NextButton->isEnabled();
}

bool WordMode::IsNextButton(const QWidget* w) const
{
    return w == NextButton;
}

void WordMode::ClickNext()
{
    NextButton->click();
}

void WordMode::TakeFocus()
{
    NextButton->setFocus();
}

QPushButton* WordMode::NextForSpeech() const
{
    return NextButton;
}
