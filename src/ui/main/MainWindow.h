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
#include "ui/main/LexorinApp.h"
#include "ui/main/StartUp.h"
#include "ui/common/TailItems.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolButton;
class ClickLabel;
class RadioGroup;
class QColor;
class QTextCharFormat;
struct DrillQuery;
struct SettingsData;
class WordSpeech;
class RelatedArrows;
class KindPictures;
class TranscriptionPanel;
class ReviewMode;
class UndoPanel;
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
    QTextEdit* TextWindow = nullptr;
    QTextEdit* ConspectWindow = nullptr;
    QTextEdit* DictWindow = nullptr;
    QTableWidget* Grid = nullptr;
    QTableWidget* DummyGrid = nullptr;
    QPlainTextEdit* FileErrorMemo = nullptr;
    QLabel* PhoneticSymbols = nullptr;
    QLabel* PhoneticSymbolsBW = nullptr;
    QLabel* PhoneticSymbolsPrint = nullptr;
    QLabel* ConspectFrame = nullptr;

    // --- Status labels ---
    ClickLabel* OutLabel = nullptr;
    ClickLabel* ExtraOutLabel = nullptr;
    QLabel* CountLabel = nullptr;
    ClickLabel* UsvoenoLabel = nullptr;
    QLabel* ProgonLabel = nullptr;
    QLabel* SameWordsLabel = nullptr;
    QLabel* KrugLabel = nullptr;
    QLabel* EKrugLabel = nullptr;

    // --- Small pictures ---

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
    QPushButton* UsvoenoButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* OSButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* DSButton = nullptr;
    QToolButton* BarBtn = nullptr;

    // WhatTailsWeHave: the lines of the missing-file report; engine errors go
    // to the error box (and nothing comes back).
    std::optional<QStringList> RebuildTails();

    // --- Layout ---
    void AdjustAllSizes();   // from the current window size
    void AdjustAllSizes(int outerWidth, int outerHeight);
    int TextAreaWidth() const { return m_textAreaWidth; }
    TranscriptionPanel& Transcription() { return *m_transcription; }   // the box beside the word window
    void SetProgonLabel();

    // --- Clearing ---
    void ClearAll();
    void ClearWord();
    void TextWindowClear();
    void HideConspect();
    void DictWindowHide();
    void ClearButtonClick();
    void TextWindowEnter();
    void HideRightStrelka();   // completed by the related-words code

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
    void ShowKrug(int KrugNumber);
    void ShowEKrug(int EKrugNumber);
    void ShowCountLabel(int What, int OutOfWhat);
    void SetSameWordsLabel();
    void PlaceSameWordsLabel();   // its place only: by the word window and the labels on show
    void HideAllMarks();   // kind pictures, arrows and the conspect frame
    void ShowMarks();
    // ProgonLabel's caption by the material box (selecting entry 1 for
    // anything but one vocabulary), with the tail; then SetProgonLabel.
    void SetProgonCaption();
    void ConnectDrill();   // the handlers of word mode's controls
    // The search field of the next query: the main window's selectors, the
    // options window and the drill state.
    SearchField CurrentSearchField() const;
    // Phrase mode, related words and the mark label, called by word mode.
    void NextPhrase();   // phrase mode: the next phrase
    void NextStrelki(bool Vpered);   // related words: one step
    void ShowRelatedWord(const RelatedView& view, bool stepped);   // ... and its display
    void SetUsvoeno(int Kind);   // the mark label; enables the Mark button
    void PlaceUsvoenoLabel();   // its place only: over the word, or after the caption
    // The labels above the word window after a resize: those on show keep the
    // places they were given beside the arrows; the round labels, the mark
    // label and the same-words label follow the word window.
    void PlaceWordLabels();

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
    // --- Marks chain ---
    // The marked-words browser changed the mark of every row of Slovo: the
    // history entries of that word and the current word take Mark.
    void ModifyUsvoenoChain(const QString& Slovo, int Mark);

    // --- Phrase mode ---
    // NextPhrase (above) is phrase mode's step. WriteAndBold writes
    // CurrentPhrase (as stored) into the word window with CurrentWord
    // highlighted and the source line below it; CurrentPhrase becomes the
    // phrase as shown, LastPhrase the phrase as stored, HighlightDone is set
    // when something was coloured.
    void WriteAndBold();

    // --- Marks and related words ---
    // The Mark button opens the mark dialog; the mark label opens the
    // marked-words browser on the list of the mark it shows (its "Tag").
    void UsvoenoButtonClick();
    void UsvoenoLabelClick();
    void StrelkiClick();   // Strelki or StrelkiLabel: browse the related words
    void UpStrelkaClick();   // name the main word of the shown word in OutLabel
    void RightStrelkaClick();   // show the named main word in place of the related one
    void OutLabelClick();   // back to the drilled word
    // What a click on OutLabel does: true while it names the main word
    // (RightStrelkaClick, when RightStrelka shows), otherwise OutLabelClick.
    bool OutLabelJumps = false;
    // Ends the browse and the jump (ClearAll): Next, disabled by a browse of a
    // single related word, is enabled again.
    void EndRelatedStates();
    void ConnectMarks();
    void ConnectRelated();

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
    // The round, position and mark labels re-captioned in the current language.
    void RelabelStateLabels();
    // The text views take the screen fonts now in force and are shown again.
    void RepaintAll();
    void HelpButtonClick();

    // --- Speech (MainWindowSpeech.cpp) ---
    void SetSpeech(WordSpeech* speech);   // owned by the application object from now on
    WordSpeech* Speech() const;
    SpokenWordView SpokenWord() const;   // the controls the speech follows
    void SpeakCurrent();   // the speak key: the word or phrase shown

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

    void BuildTextAreas();
    ClickLabel* BuildLabels();   // returns the related words' count
    void BuildPictures(ClickLabel* relatedCount);
    void BuildSelectors();
    void BuildButtons();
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
    // The word window: WordFont in `colour`, an empty first line and `text`
    // centred on the second.
    void WriteWord(const QString& text, const QColor& colour);
    // Writes `text` centred in `chars` into the word window, on a new line
    // after the first one when `blankFirstLine`.
    void WriteWordWindowLine(const QTextCharFormat& chars, const QString& text, bool blankFirstLine);

    ReviewMode* m_review = nullptr;   // the Review button, the review panel and the sitting's word on show
    UndoPanel* m_undo = nullptr;   // undo and redo, and the line that tells of them
    TranscriptionPanel* m_transcription = nullptr;   // the transcription box and its bars
    KindPictures* m_kinds = nullptr;   // the shown word's kind left of the word window
    RelatedArrows* m_arrows = nullptr;   // the related words' arrows left of the word window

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
