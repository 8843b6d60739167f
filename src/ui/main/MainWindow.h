#pragma once
// The main window: the word panel with the transcription box, the command
// buttons, the text area shared by the text views, and the selectors.
#include <QWidget>
#include <optional>

#include "drill/Drill.h"
#include "app/Preferences.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/StartUp.h"

class QLabel;
class QPushButton;
class QTextEdit;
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

    // --- Text and picture areas ---
    QTextEdit* WordWindow = nullptr;

    // --- Buttons ---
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

    // --- The selectors (mode, coverage, tail and material), and the buttons they govern ---
    DrillSelectors& Selectors() const { return *m_selectors; }
    void DisableStoryButtons();   // Novella and Conspect, for a list of tails

    // Shows a message in the error box without waiting.
    void ShowError(const QString& message);

    // --- Word mode and phrase mode, the word window (ui/drill) ---
    void DropFirstHint();   // the start's hint goes with the first word
    WordMode& Words() { return *m_words; }
    WordPanel& Word() { return *m_word; }
    // The related words, the marks, and the drill's labels and marks.
    RelatedWords& Related() { return *m_related; }
    MarkPanel& Marks() { return *m_marks; }
    DrillLabels& Labels() { return *m_labels; }

    // --- The text area and the meaning (ui/texts) ---
    StudyTexts& Texts() { return *m_texts; }
    MeaningPanel& Meaning() { return *m_meaning; }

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

    // --- Review mode and undo ---
    ReviewMode& Review() { return *m_review; }
    UndoPanel& Undo() { return *m_undo; }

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
    void SetReadingOrder();
    QLabel* FirstHint = nullptr;   // "Press Next or the space bar" until then

    void BuildTextAreas(StudyTextControls& texts, MeaningControls& meaning);
    struct WordLabels;   // the labels BuildLabels makes, handed to their panels
    WordLabels BuildLabels();
    void BuildPictures(const WordLabels& labels);
    // Returns Next.
    QPushButton* BuildButtons(StudyTextControls& texts, MeaningControls& meaning, const WordLabels& labels);
    void ConnectHandlers();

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
    WordMode* m_words = nullptr;   // the Next button's steps of word and phrase mode
    WordPanel* m_word = nullptr;   // what the word window shows
    bool m_shown = false;
    bool m_closed = false;
    int m_textAreaWidth = 582;
};
