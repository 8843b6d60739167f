#pragma once
// The main window: the word panel with the transcription box, the command
// buttons, the text area shared by the text views, and the selectors.
#include <QWidget>
#include <memory>
#include <optional>

#include "drill/Drill.h"
#include "app/Preferences.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"

class QPushButton;
class QTextEdit;
struct SettingsData;
class RelatedWords;
class MarkPanel;
class DrillLabels;
class TranscriptionPanel;
class ReviewMode;
class UndoPanel;
class StudyTexts;
class MeaningPanel;
struct StudyTextControls;
struct MeaningControls;
class DrillSelectors;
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

    // --- The panels, each with its own controls ---
    WordMode& Words();   // Next: word and phrase mode
    WordPanel& Word();   // what the word window shows
    DrillSelectors& Selectors() const;   // mode, coverage, tail and material
    RelatedWords& Related();   // the related words' browse and the jump to a main word
    MarkPanel& Marks();   // the mark label and the Mark button
    DrillLabels& Labels();   // the round, count and run-through labels, the word's marks
    TranscriptionPanel& Transcription();   // the box beside the word window
    StudyTexts& Texts();   // the text views and their buttons
    MeaningPanel& Meaning();   // the meaning and the examples walk
    ReviewMode& Review();   // review mode
    UndoPanel& Undo();   // undo and redo

    // --- Layout ---
    void AdjustAllSizes();   // from the current window size
    void AdjustAllSizes(int outerWidth, int outerHeight);
    int TextAreaWidth() const { return m_textAreaWidth; }

    // --- Clearing, and the buttons the panels govern ---
    void ClearAll();
    void ClearWord();
    void ClearButtonClick();
    // For the text area: the Clear button, and Meaning, Examples and Mark
    // off; after the text area was cleared, the buttons by what is left.
    void SetClearEnabled(bool on);
    void DisableWordButtons();
    void FollowTextCleared();
    void DisableStoryButtons();   // Novella and Conspect, for a list of tails
    void DropFirstHint();   // the start's hint goes with the first word

    // --- Keyboard ---
    // The window's view of a typed character; returns nothing, never consumes it.
    void FormKeyPress(const QString& ch);
    bool CommandKeyPress(int key, Qt::KeyboardModifiers modifiers);   // F1, F2, F3, Ctrl+P

    // --- Settings, fonts, language, help, speech, errors ---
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
    // Shows a message in the error box without waiting.
    void ShowError(const QString& message);
    // WhatTailsWeHave: the lines of the missing-file report; engine errors go
    // to the error box (and nothing comes back).
    std::optional<QStringList> RebuildTails();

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
    // Hints, names for screen readers, the reading order (MainWindowHints.cpp).
    void RetranslateHints();
    void SetReadingOrder();

    void BuildTextAreas(StudyTextControls& texts, MeaningControls& meaning);
    struct WordLabels;   // the labels BuildLabels makes, handed to their panels
    WordLabels BuildLabels();
    void BuildPictures(const WordLabels& labels);
    // Returns Next.
    QPushButton* BuildButtons(StudyTextControls& texts, MeaningControls& meaning, const WordLabels& labels);
    void ConnectHandlers();

    // Its own controls (their objectNames are their names): the word window,
    // lent to the panels that place or write it, and the command buttons.
    QTextEdit* WordWindow = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* OptionsButton = nullptr;
    QPushButton* CloseButton = nullptr;
    struct Parts;   // the panels (MainWindowParts.h)
    std::unique_ptr<Parts> m_parts;
    bool m_shown = false;
    bool m_closed = false;
    int m_textAreaWidth = 582;
};
