#pragma once
// The fonts window: the word and phrase fonts with their colours and the
// highlight colour (edited on working copies until OK), the screen and print
// fonts of the text files (in force at once), the bibliography switch of the
// printouts and the interface language.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/Fonts.h"

class LexorinApp;

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class RadioGroup;

// What a font chooser offers.
enum class FontChooserKind {
    Screen,   // screen fonts, unrestricted
    ScreenScalable,   // scalable (outline) screen fonts only
    ScreenFixed,   // fixed-pitch screen fonts only
    Printer,   // printer fonts, unrestricted
    PrinterFixed,   // fixed-pitch printer fonts only
};

// Font chooser preset with `font`; returns true and the chosen font (face,
// size, style; a chooser that offers colours may change the colour too) when
// accepted. Unset: QFontDialog. Tests set it so that nothing blocks.
extern std::function<bool(QWidget* parent, LxFont& font, FontChooserKind kind)> ChooseFontHook;
bool ChooseFont(QWidget* parent, LxFont& font, FontChooserKind kind);

// Colour chooser preset with `color`; true and the chosen colour when
// accepted. Unset: QColorDialog.
extern std::function<bool(QWidget* parent, ColorValue& color)> ChooseColorHook;
bool ChooseColor(QWidget* parent, ColorValue& color);

// A font's editable properties, kept to undo the window's changes.
struct TSavedFont {
    ColorValue Color = 0;
    QString Name;
    int Size = 0;
    bool Bold = false;
    bool Italic = false;
};
TSavedFont SaveFont(const LxFont& f);
void RestoreFont(LxFont& f, const TSavedFont& saved);

class TFontForm : public QWidget {
    Q_OBJECT
public:
    explicit TFontForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows

    // The sample phrase and its highlighted word (characters 13 to 23).
    static constexpr const char* SamplePhrase = " One word is highlighted.";
    static constexpr int HighlightFrom = 13;
    static constexpr int HighlightTo = 23;

    bool Bibliography() const;   // BibliographyCheckBox: printouts carry the source line
    void SetBibliography(bool on);
    void ShowLanguage(bool russian);   // LanguageGroup's item, without a click
    // The button that opens the speech window ("SpeechButton"), in the free
    // corner left of the command row: `open` runs on its click, and the
    // button goes when `owner` goes.
    void AddVoiceButton(QObject* owner, const std::function<void()>& open);

    // --- Working state while the window is open ---
    LxFont WorkWordFont;
    LxFont WorkPhraseFont;
    ColorValue WorkHighlightColor = 0;
    TSavedFont SavedWordFont;
    TSavedFont SavedPhraseFont;
    ColorValue SavedHighlightColor = 0;
    bool SavedBibliography = true;

    // Sets every text of the window in the current interface language.
    void Retranslate();

    // --- Operations and handlers ---
    void FormShow();   // each showing: fresh working state, samples
    void ShowSampleWord();
    void ShowSamplePhrase();
    void WordFontButtonClick();
    void WordColorButtonClick();
    void PhraseFontButtonClick();
    void PhraseColorButtonClick();
    void HighlightButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
    void CloseButtonClick();
    void DefaultButtonClick();
    void ScreenVariableButtonClick();
    void ScreenFixedButtonClick();
    void PrintVariableButtonClick();
    void PrintFixedButtonClick();
    void LanguageGroupClick(int index);

signals:
    void shown();   // each showing, before the window's own work on it

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void RetranslateVoiceButton();

    // The controls (their objectNames are their names).
    // --- Controls ---
    QLabel* Label1 = nullptr;
    QTextEdit* SampleWordWindow = nullptr;
    QPushButton* WordFontButton = nullptr;
    QPushButton* WordColorButton = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* SamplePhraseWindow = nullptr;
    QPushButton* PhraseFontButton = nullptr;
    QPushButton* PhraseColorButton = nullptr;
    QPushButton* HighlightButton = nullptr;
    QCheckBox* BibliographyCheckBox = nullptr;   // read by printing
    RadioGroup* LanguageGroup = nullptr;   // 0 Russian, 1 English
    QGroupBox* FilesGroup = nullptr;
    QLabel* ToScreenLabel = nullptr;
    QLabel* ToPrintLabel = nullptr;
    QPushButton* ScreenVariableButton = nullptr;
    QPushButton* ScreenFixedButton = nullptr;
    QPushButton* PrintVariableButton = nullptr;
    QPushButton* PrintFixedButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DefaultButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPointer<QPushButton> m_voiceButton;   // the last one added
};

// Rewrites the texts of every window for the current RussianInterface.
void ChangeInterface(LexorinApp& app);
// Qt's own texts (standard buttons, the file chooser, the print dialog) in
// the interface's language: Debian's Qt translations, when installed.
void ApplyQtTranslations(LexorinApp& app);
