#pragma once
// The main window: the word panel with the transcription box, the command
// buttons, the text area shared by the text views, and the selectors.
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "drill/Drill.h"
#include "drill/SearchField.h"
#include "app/Preferences.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"
#include "ui/common/TailItems.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class RadioGroup;
class QColor;
class QTextCharFormat;
struct DrillQuery;
struct SettingsData;
class WordSpeech;
class ReviewBar;
class RelatedArrows;
class RelatedWords;
class MarkPanel;
class DrillLabels;
class KindPictures;
class TranscriptionBars;
class TimedNote;
struct SpokenWordView;
namespace review {
struct WordKey;
}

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
    LearnerMessage StartupError;   // store failure of FormCreate, shown by FormShow
        // in the language the settings choose
    LearnerMessage StartupNote;   // tables FormCreate made in a damaged store
    bool TailsLostAtStart = false;   // the store had no voc table: one was made
    // false while the start could not read the tails from the store (or found
    // it without its words): the tail settings of the file are then kept at
    // exit, not overwritten with blanks.
    bool StoreReadAtStart = false;
    bool TranscriptionBoxOpen = true;   // saved with the settings

    // --- Text and picture areas ---
    QTextEdit* WordWindow = nullptr;
    QLabel* TranscriptionWindow = nullptr;
    TranscriptionBox Transcription;   // the 280 x 75 picture shown by TranscriptionWindow
    QTextEdit* TextWindow = nullptr;
    QTextEdit* ConspectWindow = nullptr;
    QTextEdit* DictWindow = nullptr;
    QTableWidget* Grid = nullptr;
    QTableWidget* DummyGrid = nullptr;
    QPlainTextEdit* FileErrorMemo = nullptr;
    QLabel* PhoneticSymbols = nullptr;
    QLabel* PhoneticSymbolsBW = nullptr;
    QLabel* PhoneticSymbolsPrint = nullptr;

    // --- Selectors and buttons ---
    RadioGroup* ModeGroup = nullptr;   // 0 word, 1 phrase, 2 run-through
    RadioGroup* FieldGroup = nullptr;   // 0 stories, 1 conspects, 2 stubborn
    QGroupBox* TailGroup = nullptr;
    QComboBox* TailBox = nullptr;
    QGroupBox* WordGroup = nullptr;
    QComboBox* WordBox = nullptr;   // editable
    QPushButton* NextButton = nullptr;
    QPushButton* MeaningButton = nullptr;
    QPushButton* ExampleButton = nullptr;
    QPushButton* NovellaButton = nullptr;
    QPushButton* ConspectButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* OSButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* DSButton = nullptr;
    QToolButton* BarBtn = nullptr;

    // --- Start-up and shutdown ---
    void FormCreate();
    void FormShow();   // runs once, at the first showing
    void FormClose();
    // Settings file: reading returns false when the file is missing or rejected
    // (the defaults apply); writing runs at close when SaveBox is checked.
    bool ReadSettings();
    void WriteSettings();
    void SetControlFonts();   // the size rule on the controls
    void TailBoxContentFromDB();
    // WhatTailsWeHave: the lines of the missing-file report; engine errors go
    // to the error box (and nothing comes back).
    std::optional<QStringList> RebuildTails();
    // At the start: log rows dated after now (a clock that was set ahead) are
    // told, with the offer to re-date them to now.
    void OfferToRedateFutureGrades();

    // --- Layout and the transcription box ---
    void AdjustAllSizes();   // from the current window size
    void AdjustAllSizes(int outerWidth, int outerHeight);
    int TextAreaWidth() const { return m_textAreaWidth; }
    void ShowOpenBar();
    void HideOpenBars();
    void OpenBarClick();
    void CloseBarClick();
    void ClearTranscriptionBox();   // fills the box's inside with BackColor
    void UpdateTranscriptionWindow();   // shows Transcription.Image()

    // --- Clearing ---
    void ClearAll();
    void ClearWord();
    void TextWindowClear();
    void HideConspect();
    void DictWindowHide();
    void ClearButtonClick();
    void TextWindowEnter();

    // --- Keyboard ---
    // The window's view of a typed character; returns nothing, never consumes it.
    void FormKeyPress(const QString& ch);
    bool CommandKeyPress(int key, Qt::KeyboardModifiers modifiers);   // F1, F2, F3, Ctrl+P
    // Enter in TextWindow / ConspectWindow: true when consumed.
    bool TextWindowKeyPress(QTextEdit* view, int key);
    void WordWindowInput();

    // --- Queries on the selectors ---
    bool ManyTailsSpecified() const;
    bool InPhraseMode() const;
    bool InProgonMode() const;

    // --- The selectors, as the other windows see them ---
    int TailIndex() const;   // the tail box's entry (-1: none)
    int TailCount() const;
    QStringList TailNames() const;   // one per tail box entry (empty for the leading two)
    QString TailTitle() const;   // the tail box's entry as shown
    QList<ShownTail> ActiveTails() const;   // the entries that stand for tails
    // The tails window's new set: the tail box holds `tails` in this order
    // on its first entry, after the two leading entries unless the learner
    // chose one tail alone.
    void SetActiveTails(const QList<ShownTail>& tails, bool alone);
    void SelectTailEntry(int index);   // without running the change handler
    void RunTailBoxChange();   // the change handler, as the learner's choice runs it
    int FieldIndex() const;
    void ChooseField(int index);   // another item, as the learner's click chooses it
    QString MaterialText() const;   // the material box's text
    void SetMaterial(int index);   // without running the change handler
    void SetTypedMaterial(const QString& text);   // a text of no entry, likewise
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
    bool WordBoxKeyPress(int key);   // Enter: NextButtonClick; true when consumed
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

    // --- Study text views ---
    // The novella, the vocabulary lists and the conspect in the text area, and
    // the clicks that bring a word of theirs up.
    void NovellaButtonClick();
    void OSButtonClick();
    void DSButtonClick();
    // `GXZ`: three characters, "1" unfolds the section of already known words
    // (G), unusable words (X), words just for note (Z).
    void ShowDS(const QString& GXZ);
    void ConspectButtonClick();
    void BarBtnClick();
    // A left press in TextWindow, ConspectWindow or DictWindow (Enter arrives
    // through textWindowMouseDownRequested): the word mapped at TextWindow's caret.
    // Returns true when the press rebuilt the text (a folded section line):
    // the press is then spent and must not reach the rebuilt text.
    bool TextWindowMouseDown(QTextEdit* view, QPoint position);
    // The conspect grid: a click, Enter, the hand cursor over keys, focus out.
    void GridMouseUp(QPoint position);
    bool GridKeyPress(int key);   // true when the key was swallowed
    void GridMouseMove(QPoint position);
    void GridExit();
    // Word mode brings up LookupWord / LookupIndex (set by the caller); then
    // LookupWord is emptied and the work list marked for rebuilding.
    void ShowLookedUpWord();
    // Called with LookupWord and LookupIndex set, just before word mode runs.
    std::function<void()> LookedUpWordHook;
    bool ConspectCoverage() const;   // FieldGroup item "Конспекты"
    // Helpers of the views.
    void ConnectTextViews();   // run once by the constructor
    QString TextViewTail();   // the tail a view shows; sets the hint
    bool ReadViewFile(const QString& tail, const QString& FN, QString& P);
    void ShowVocabulary(bool mainList, const QString& GXZ);
    // The views themselves, run by the handlers above through GuardedView.
    void OpenNovella();
    void OpenConspect();
    void OpenVocabulary(bool mainList, const QString& GXZ);
    // Runs a view: memory running out on the way (a text too long for the
    // memory left) closes the view and tells the learner; nothing else changes.
    void GuardedView(const std::function<void()>& view);
    void LayOutConspectGrid();
    void NoteNotInConspect();

    // --- Print ---
    // Prints the text on display (ShownText, ShownFile, ShownTailTitle and
    // ShownHeading of the text-area state).
    void PrintButtonClick();
    // --- Phrase mode ---
    // NextPhrase (above) is phrase mode's step. WriteAndBold writes
    // CurrentPhrase (as stored) into the word window with CurrentWord
    // highlighted and the source line below it; CurrentPhrase becomes the
    // phrase as shown, LastPhrase the phrase as stored, HighlightDone is set
    // when something was coloured.
    void WriteAndBold();
    // The transcription box is in view: shown and not covered by the word
    // panel (phrase mode widens the panel over an open box).
    bool TranscriptionBoxInView() const;

    // --- Meaning and examples ---
    void ConnectMeaningAndExamples();   // run once by the constructor
    // Meaning button: left click shows the entry in DictWindow (a second press
    // marks the current example's meaning); the right button uses the detached
    // window MeaningForm.
    void MeaningButtonClick();
    void MeaningButtonMouseUp(Qt::MouseButton button);
    // Fills MeaningWindow (DictWindow or MeaningForm's box) with the current
    // word's entry; returns the lines of the box's text (0: nothing shown).
    int ShowMeaning(QTextEdit* MeaningWindow);
    // Moves the "*" mark to the meaning of the current example in ThisWindow.
    void HighlightMeaning(QTextEdit* ThisWindow);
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

    // --- Speech (MainWindowSpeech.cpp) ---
    void SetSpeech(WordSpeech* speech);   // owned by the application object from now on
    WordSpeech* Speech() const;
    SpokenWordView SpokenWord() const;   // the controls the speech follows
    void SpeakCurrent();   // the speak key: the word or phrase shown

    // --- Hints, names for screen readers, the reading order (MainWindowHints.cpp) ---
    void RetranslateHints();
    void DropFirstHint();   // the start's hint goes with the first word
    QLabel* FirstHint = nullptr;   // "Press Next or the space bar" until then
    void NameTranscription(const QString& code);
    void SetReadingOrder();
    // A package named on the command line: the learner is asked, then the
    // tails window imports it with its texts.
    void OfferPackage(const QString& path);

    // --- Review mode (MainWindowReview.cpp) ---
    QPushButton* ReviewButton = nullptr;   // review mode on and off (key R)
    bool InReviewMode() const;
    void SetReviewMode(bool on);
    void ReviewNext();   // Next in review mode
    // A sync merge changed the store: the marks of the words on show and the
    // drill's list, the review queue and figures follow it (MainWindowSync.cpp).
    void FollowMerge();
    void GradeShown(int rating);   // grades the word on show, then the next one
    void ShowStatistics();

    // --- Undo (MainWindowUndo.cpp) ---
    void UndoLast();   // Ctrl+Z: the learner's last action of the sitting
    void RedoLast();   // Ctrl+Shift+Z, Ctrl+Y: the last action undone

    // A text of another tail than `tail` leaves the text area.
    void ClearTextOfOtherTail(const QString& tail);

signals:
    // Backspace: one word back in the history (the right button on Next).
    void historyBackRequested();
    // Enter in a text view: a left mouse press at the caret's position.
    void textWindowMouseDownRequested(QTextEdit* view, QPoint position);
    // The conspect list is on show and the window was resized: clear the view as
    // by the Clear button and show the conspect again.
    void conspectRedrawRequested();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTextAreas();
    struct WordLabels;   // the labels BuildLabels makes, handed to their panels
    WordLabels BuildLabels();
    void BuildPictures(const WordLabels& labels);
    void BuildSelectors();
    void BuildButtons(const WordLabels& labels);
    void ConnectHandlers();

    // Word and phrase mode (MainWindowDrill.cpp; WriteWord also serves the
    // related words).
    bool MaterialIsTypedWord() const;   // the material box holds a typed word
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

    // Undo: the label; one step; the windows after it.
    void BuildUndo();
    void UndoStep(bool undo);
    void FollowUndoStep(const review::UndoEntry& entry, bool undone);
    void FollowMarks(const QList<review::MarkedRow>& rows, bool undone);
    void ShowUndoNote(const QString& text);
    // An undone grade's word on show again, ready to be graded.
    void ShowReviewWordAgain(const review::WordKey& key);
    TimedNote* m_undoNote = nullptr;   // "UndoLabel": what was undone or redone (or why not)

    // Review mode.
    void BuildReview();
    void LayOutReview(int W);
    void RetranslateReview();
    bool BuildReviewQueue(bool* rebuilt = nullptr);
    bool ShowReviewWord(const review::WordKey& key);
    // ReviewNext, showing `first` when it can be shown.
    void ReviewNextFrom(const std::optional<review::WordKey>& first);
    void ShowGradeIntervals();
    void ShowReviewFigures();
    // The review word is on show while the drill's current word is the one
    // ReviewNext made current and the word window holds what ReviewNext
    // wrote (a note may follow it); whatever else fills the word window takes
    // the grades away until Next brings the word back.
    bool ReviewWordOnShow() const;
    bool ReviewOwnsWordWindow() const;
    void FollowWordWindow();   // each change of the word window
    // With nothing to show, the next word is shown when it falls due (at
    // `due`, Unix seconds), without a press.
    void WaitForDueWord(qint64 due);
    void ReviewWordFallsDue();
    QTimer* m_reviewDueTimer = nullptr;
    TranscriptionBars* m_bars = nullptr;   // open and close the transcription box
    KindPictures* m_kinds = nullptr;   // the shown word's kind left of the word window
    RelatedArrows* m_arrows = nullptr;   // the related words' arrows left of the word window
    RelatedWords* m_related = nullptr;   // the browse and the jump, OutLabel and ExtraOutLabel
    MarkPanel* m_marks = nullptr;   // the mark label and the Mark button
    DrillLabels* m_labels = nullptr;   // the round, count, run-through and same-words labels
    ReviewBar* m_reviewBar = nullptr;   // above the text area in review mode (objectName "ReviewPanel")
    qint64 m_reviewDueAt = 0;
    RandomWord m_reviewWord;   // the drill's current word as ReviewNext left it
    QString m_reviewWindowText;   // the word window's text as ReviewNext left it
    bool m_grading = false;   // a grade is being written

    // The key presses acted on whose way up through the parents may not be
    // over (an event goes on to the parents of the widget it was delivered
    // to first while none takes it): each is acted on once. Forgotten at the
    // next key release or shortcut check outside the handling of a key.
    struct KeyInHand {
        const QEvent* event;
        QPointer<QWidget> receiver;   // the widget it was delivered to first
    };
    QList<KeyInHand> m_keysInHand;
    int m_actingOnKey = 0;   // depth of FormKeyPress calls from the key filter
    bool m_altDown = false;   // the program saw Alt go down and not yet up
    bool m_shown = false;
    bool m_closed = false;
    int m_textAreaWidth = 582;
};
