#pragma once
// The main window: the word panel with the transcription box, the command
// buttons, the text area shared by the text views, and the selectors.
#include <QImage>
#include <QList>
#include <QWidget>
#include <optional>

#include "drill/Drill.h"
#include "app/Preferences.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"

class QLabel;
class QPushButton;
class QTextEdit;
class ClickLabel;
struct SettingsData;
class RelatedArrows;
class KindPictures;
class TranscriptionBars;
class ReviewMode;
class UndoPanel;
class StudyTexts;
class MeaningPanel;
struct StudyTextControls;
struct MeaningControls;
class DrillSelectors;
class KeyFilter;
class WordMode;
class WordPanel;
struct SpokenWordView;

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

    // --- Buttons ---
    QPushButton* ClearButton = nullptr;
    QPushButton* UsvoenoButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* CloseButton = nullptr;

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
    void SetProgonLabel();
    void ClearTranscriptionBox();   // fills the box's inside with BackColor
    void UpdateTranscriptionWindow();   // shows Transcription.Image()

    // --- Clearing ---
    void ClearAll();
    void ClearWord();
    void ClearButtonClick();
    // For the text area: the Clear button, and Meaning, Examples and Mark
    // off; after the text area was cleared, the buttons by what is left.
    void SetClearEnabled(bool on);
    void DisableWordButtons();
    void FollowTextCleared();
    void HideRightStrelka();   // completed by the related-words code

    // --- Keyboard ---
    // The window's view of a typed character; returns nothing, never consumes it.
    void FormKeyPress(const QString& ch);
    bool CommandKeyPress(int key, Qt::KeyboardModifiers modifiers);   // F1, F2, F3, Ctrl+P

    // --- The selectors (mode, coverage, tail and material), and the buttons they govern ---
    DrillSelectors& Selectors() const { return *m_selectors; }
    void DisableStoryButtons();   // Novella and Conspect, for a list of tails

    // Shows a message in the error box without waiting.
    void ShowError(const QString& message);

    // --- Word mode and phrase mode, the word window (ui/drill) ---
    WordMode& Words() { return *m_words; }
    WordPanel& Word() { return *m_word; }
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
    // Related words and the mark label, called by word mode.
    void NextStrelki(bool Vpered);   // related words: one step
    void ShowRelatedWord(const RelatedView& view, bool stepped);   // ... and its display
    void SetUsvoeno(int Kind);   // the mark label; enables the Mark button
    void PlaceUsvoenoLabel();   // its place only: over the word, or after the caption
    // The labels above the word window after a resize: those on show keep the
    // places they were given beside the arrows; the round labels, the mark
    // label and the same-words label follow the word window.
    void PlaceWordLabels();

    // --- The text area and the meaning (ui/texts) ---
    StudyTexts& Texts() { return *m_texts; }
    MeaningPanel& Meaning() { return *m_meaning; }
    // --- Marks chain ---
    // The marked-words browser changed the mark of every row of Slovo: the
    // history entries of that word and the current word take Mark.
    void ModifyUsvoenoChain(const QString& Slovo, int Mark);

    // The transcription box is in view: shown and not covered by the word
    // panel (phrase mode widens the panel over an open box).
    bool TranscriptionBoxInView() const;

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

    // Speech (app.speech) follows these controls (MainWindowSpeech.cpp).
    SpokenWordView SpokenWord() const;

    // --- Hints, names for screen readers, the reading order (MainWindowHints.cpp) ---
    void RetranslateHints();
    void DropFirstHint();   // the start's hint goes with the first word
    QLabel* FirstHint = nullptr;   // "Press Next or the space bar" until then
    void NameTranscription(const QString& code);
    void SetReadingOrder();
    // A package named on the command line: the learner is asked, then the
    // tails window imports it with its texts.
    void OfferPackage(const QString& path);

    // --- Review mode and undo ---
    ReviewMode& Review() { return *m_review; }
    UndoPanel& Undo() { return *m_undo; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildTextAreas(StudyTextControls& texts, MeaningControls& meaning);
    ClickLabel* BuildLabels();   // returns the related words' count
    void BuildPictures(ClickLabel* relatedCount);
    QPushButton* BuildButtons(StudyTextControls& texts, MeaningControls& meaning);   // returns Next
    void ConnectHandlers();

    ReviewMode* m_review = nullptr;   // the Review button, the review panel and the sitting's word on show
    UndoPanel* m_undo = nullptr;   // undo and redo, and the line that tells of them
    TranscriptionBars* m_bars = nullptr;   // open and close the transcription box
    KindPictures* m_kinds = nullptr;   // the shown word's kind left of the word window
    RelatedArrows* m_arrows = nullptr;   // the related words' arrows left of the word window
    StudyTexts* m_texts = nullptr;   // the text views, their buttons and the conspect's grid
    MeaningPanel* m_meaning = nullptr;   // the meaning panel, Meaning and Examples

    DrillSelectors* m_selectors = nullptr;   // mode, coverage, tail and material, left of the word
    WordMode* m_words = nullptr;   // the Next button's steps of word and phrase mode
    WordPanel* m_word = nullptr;   // what the word window shows
    KeyFilter* m_keys = nullptr;   // sees every key of the program first
    bool m_shown = false;
    bool m_closed = false;
    int m_textAreaWidth = 582;
};
