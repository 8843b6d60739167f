#pragma once
// Word mode and phrase mode in the main window: the Next button (a left
// click the next word or phrase, the right button and Backspace one step
// back in the history), the drawing and display of a word, the handlers of
// the mode, coverage, tail and material selectors, and the word panel's part
// in review mode (it shows review's words as word mode shows a word). It
// calls the main window's other panels through the window's accessors.
#include <QObject>
#include <QString>
#include <functional>

#include "drill/SearchField.h"
#include "ui/texts/TextPanelOwners.h"

class QPushButton;
class QWidget;
class RelatedArrows;
struct DrillQuery;

class WordMode : public QObject, private TextPanelOwners {
    Q_OBJECT
public:
    // `next`: the Next button ("NextButton"), built by the main window in its place.
    WordMode(TForm1& form, QPushButton* next, RelatedArrows& arrows);

    // --- The Next button ---
    void PlaceNext(int left, int top, int width);
    void SetPointSizes();   // the size rule on the Next button
    void Retranslate(bool russian);   // its caption
    void RetranslateHints(bool russian);   // its hint, which names its keys
    bool NextEnabled() const;
    bool IsNextButton(const QWidget* w) const;
    void ClickNext();   // a key's press of the button
    void TakeFocus();   // the focus on Next, enabled or not
    QPushButton* NextForSpeech() const;   // speech speaks the new word after Next

    void NextButtonClick();
    void NextButtonMouseUp(Qt::MouseButton button);
    void NextWord();
    void NextPhrase();   // phrase mode: the next phrase
    void ModeGroupClick(int index);
    void FieldGroupClick(int index);
    void TailBoxChange();
    void WordBoxChange();
    // The search field of the next query: the main window's selectors, the
    // options window and the drill state.
    SearchField CurrentSearchField() const;
    void SetNextEnabled(bool on);
    // The marked-words browser's Look: `word` as typed material in word mode, as by Next.
    void LookUpTypedWord(const QString& word);
    // Word mode brings up LookupWord / LookupIndex (set by the caller); then
    // LookupWord is emptied and the work list marked for rebuilding.
    void ShowLookedUpWord();
    // Called with LookupWord and LookupIndex set, just before word mode runs.
    std::function<void()> LookedUpWordHook;

    // --- For review mode ---
    void ChooseWordMode();   // word mode, as the learner's click chooses it
    void FocusNext();   // Next takes the focus when enabled (the space bar presses it)
    // Before another word: the missing-file report and the last word's labels
    // go, the options window's values are taken, Clear is enabled.
    void ClearLastWord();
    void ShowCurrentWord();   // the drill's current word in the word font, as a new word
    void ShowNoWord(const QString& note);   // `note` in the word window, the word's buttons off
    void LeaveOtherWord();   // the text of another tail and the meaning of another word go

signals:
    // Backspace: one word back in the history (the right button on Next).
    void historyBackRequested();

private:
    // A step of the mode in force: a related word (`forward` or back), else
    // the phrase or word the history or the draw gives.
    void Step(bool forward);
    // The detached meaning window keeps the head word of its entry in its hint.
    void HideMeaningFormOfOtherWord();
    // The drill query of word or phrase mode for the search field `f`: clears
    // WorkListStale, sets CurrentTailStem by the tail box and remembers a typed
    // word's capital.
    DrillQuery NewDrillQuery(SearchField f, bool phrase);
    // The mark label, transcription, up arrow of a related word, kind picture
    // and Meaning button of the current word or phrase.
    void ShowDrilledEntry();
    // Word mode's display of the current word: its main word's arrows, then
    // ShowDrilledEntry and the buttons.
    void ShowWord(bool newWord);
    // Nothing drawn: the buttons of a shown word go, and with no tail chosen
    // those of the vocabulary lists too.
    void DisableEntryButtons();
    // The round label of a history entry's round (hidden below round 2).
    void ShowHistoryRound(int PNomer);

    // The control (its objectName is its name).
    QPushButton* NextButton = nullptr;

    RelatedArrows& m_arrows;   // the related words' arrows left of the word window
};
