#pragma once
// The main window: the word panel with the transcription box, the command
// buttons, the text area shared by the text views, and the selectors.
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "drill/Drill.h"
#include "drill/SearchField.h"
#include "app/Preferences.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/StartUp.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QColor;
class QTextCharFormat;
struct DrillQuery;
struct SettingsData;
class RelatedArrows;
class RelatedWords;
class MarkPanel;
class DrillLabels;
class KindPictures;
class TranscriptionPanel;
class ReviewMode;
class UndoPanel;
class StudyTexts;
class MeaningPanel;
struct StudyTextControls;
struct MeaningControls;
class DrillSelectors;
class KeyFilter;
struct SpokenWordView;

// The word window shows at most this many characters of a word or phrase,
// then "…": a longer text without a blank (a damaged store's) would take
// minutes to lay out. The whole stays the current word or phrase.
constexpr int WordWindowChars = 3000;
QString WordWindowText(const QString& text);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Outer window size = client size + these (frame and caption).
    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 38;
    static constexpr int DesignedClientWidth = 748;
    static constexpr int DesignedClientHeight = 442;

    explicit TForm1(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows
    ~TForm1() override;

    // --- The program's owners (the application object's), used all the time ---
    Store& store;   // the database, its tails and the data folder
    Preferences& prefs;   // language, fonts and colours (settings file, fonts window)
    Drill& drill;   // the current word, the work list, the history and the rounds
    TextArea& area;   // what the text area shows, and the word looked up in it

    // --- Text and picture areas ---
    QTextEdit* WordWindow = nullptr;

    // --- Buttons ---
    QPushButton* NextButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // WhatTailsWeHave: the lines of the missing-file report; engine errors go
    // to the error box (and nothing comes back).
    std::optional<QStringList> RebuildTails();

    // --- Layout ---
    void AdjustAllSizes();   // from the current window size
    void AdjustAllSizes(int outerWidth, int outerHeight);
    int TextAreaWidth() const { return m_textAreaWidth; }
    TranscriptionPanel& Transcription() { return *m_transcription; }   // the box beside the word window

    // --- Clearing ---
    void ClearAll();
    void ClearWord();
    void ClearButtonClick();
    // For the text area: the Clear button, and Meaning, Examples and Mark
    // off; after the text area was cleared, the buttons by what is left.
    void SetClearEnabled(bool on);
    void DisableWordButtons();
    void FollowTextCleared();

    // --- Keyboard ---
    // The window's view of a typed character; returns nothing, never consumes it.
    void FormKeyPress(const QString& ch);
    bool CommandKeyPress(int key, Qt::KeyboardModifiers modifiers);   // F1, F2, F3, Ctrl+P
    void WordWindowInput();

    // --- The selectors (mode, coverage, tail and material), and the buttons they govern ---
    DrillSelectors& Selectors() const { return *m_selectors; }
    void SetNextEnabled(bool on);
    void DisableStoryButtons();   // Novella and Conspect, for a list of tails
    // The marked-words browser's Look: `word` as typed material in word mode, as by Next.
    void LookUpTypedWord(const QString& word);

    // Shows a message in the error box without waiting.
    void ShowError(const QString& message);

    // --- Word mode ---
    void NextButtonClick();
    void NextButtonMouseUp(Qt::MouseButton button);
    void NextWord();
    void ModeGroupClick(int index);
    void FieldGroupClick(int index);
    void TailBoxChange();
    void WordBoxChange();
    void ConnectDrill();   // the handlers of word mode's controls
    // The search field of the next query: the main window's selectors, the
    // options window and the drill state.
    SearchField CurrentSearchField() const;
    void NextPhrase();   // phrase mode: the next phrase, called by word mode
    // The word window: WordFont in `colour`, an empty first line and `text`
    // centred on the second.
    void WriteWord(const QString& text, const QColor& colour);
    // The related words, the marks, and the drill's labels and marks.
    RelatedWords& Related() { return *m_related; }
    MarkPanel& Marks() { return *m_marks; }
    DrillLabels& Labels() { return *m_labels; }

    // --- The text area and the meaning (ui/texts) ---
    StudyTexts& Texts() { return *m_texts; }
    MeaningPanel& Meaning() { return *m_meaning; }
    // Word mode brings up LookupWord / LookupIndex (set by the caller); then
    // LookupWord is emptied and the work list marked for rebuilding.
    void ShowLookedUpWord();
    // Called with LookupWord and LookupIndex set, just before word mode runs.
    std::function<void()> LookedUpWordHook;
    void NoteNotInConspect();   // the head word is not in the conspect
    void AddFormsLine(const QString& forms);   // the word's forms below it in the word window

    // --- Phrase mode ---
    // NextPhrase (above) is phrase mode's step. WriteAndBold writes
    // CurrentPhrase (as stored) into the word window with CurrentWord
    // highlighted and the source line below it; CurrentPhrase becomes the
    // phrase as shown, LastPhrase the phrase as stored, HighlightDone is set
    // when something was coloured.
    void WriteAndBold();


    // Examples button: left click one example forward, the right button back.
    void ExampleButtonClick();
    void ExampleButtonMouseUp(Qt::MouseButton button);

    // --- Settings, fonts, language and help ---
    // The settings file's values applied to the windows in file order, and
    // collected from them (the normal, not maximised, geometry).
    void ApplySettings(const SettingsData& data);
    SettingsData CollectSettings() const;
    // Every text of the window in the current interface language.
    void Retranslate();
    // The text views take the screen fonts now in force and are shown again.
    void RepaintAll();
    void HelpButtonClick();

    // Speech (app.speech) follows these controls (MainWindowSpeech.cpp).
    SpokenWordView SpokenWord() const;

    // A package named on the command line: the learner is asked, then the
    // tails window imports it with its texts.
    void OfferPackage(const QString& path);

    // --- Review mode and undo, and the word panel for review's words (MainWindowReview.cpp) ---
    ReviewMode& Review() { return *m_review; }
    UndoPanel& Undo() { return *m_undo; }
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

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Start-up and shutdown (StartUp.cpp; the settings file: SettingsApply.cpp).
    void FormCreate();
    void FormShow();   // runs once, at the first showing
    void FormClose();
    bool ReadSettings();
    void WriteSettings();
    void SetControlFonts();   // the size rule on the controls
    void TailBoxContentFromDB();
    StartState m_start;   // what the start learnt, for the steps after it
    // Hints, names for screen readers, the reading order (MainWindowHints.cpp).
    void RetranslateHints();
    void DropFirstHint();   // the start's hint goes with the first word
    void SetReadingOrder();
    QLabel* FirstHint = nullptr;   // "Press Next or the space bar" until then

    void BuildTextAreas(StudyTextControls& texts, MeaningControls& meaning);
    struct WordLabels;   // the labels BuildLabels makes, handed to their panels
    WordLabels BuildLabels();
    void BuildPictures(const WordLabels& labels);
    void BuildButtons(StudyTextControls& texts, MeaningControls& meaning, const WordLabels& labels);
    void ConnectHandlers();

    // Word and phrase mode (MainWindowDrill.cpp; WriteWord also serves the
    // related words).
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
    // Writes `text` centred in `chars` into the word window, on a new line
    // after the first one when `blankFirstLine`.
    void WriteWordWindowLine(const QTextCharFormat& chars, const QString& text, bool blankFirstLine);

    ReviewMode* m_review = nullptr;   // the Review button, the review panel and the sitting's word on show
    UndoPanel* m_undo = nullptr;   // undo and redo, and the line that tells of them
    TranscriptionPanel* m_transcription = nullptr;   // the transcription box and its bars
    KindPictures* m_kinds = nullptr;   // the shown word's kind left of the word window
    RelatedArrows* m_arrows = nullptr;   // the related words' arrows left of the word window
    RelatedWords* m_related = nullptr;   // the browse and the jump, OutLabel and ExtraOutLabel
    MarkPanel* m_marks = nullptr;   // the mark label and the Mark button
    DrillLabels* m_labels = nullptr;   // the round, count, run-through and same-words labels
    StudyTexts* m_texts = nullptr;   // the text views, their buttons and the conspect's grid
    MeaningPanel* m_meaning = nullptr;   // the meaning panel, Meaning and Examples

    DrillSelectors* m_selectors = nullptr;   // mode, coverage, tail and material, left of the word
    KeyFilter* m_keys = nullptr;   // sees every key of the program first
    bool m_shown = false;
    bool m_closed = false;
    int m_textAreaWidth = 582;
};
