// The fonts window: controls, samples, choosers and the file fonts.
#include "ui/options/FontForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

// Builds a fixed-size window for choosing fonts and colours, and applies the choices by two
// routes. The word font, phrase font and highlight colour are copied from the preferences into
// working copies on showing, edited by the choosers, drawn in two sample boxes and written back by
// OK. The file fonts and the interface language are changed in the preferences directly, so Cancel
// does not bring them back. FormShow must run before editing starts, since it takes both the
// working copies and the snapshot that Cancel restores. The font and colour choosers go through
// two replaceable hooks.
std::function<bool(QWidget*, LxFont&, FontChooserKind)> ChooseFontHook;
std::function<bool(QWidget*, ColorValue&)> ChooseColorHook;

// Edits the font in place and returns true only on acceptance, so callers can pass a working copy
// or a preference directly and redraw on true. A set hook replaces the dialog entirely and its
// result is passed on as it is.
bool ChooseFont(QWidget* parent, LxFont& font, FontChooserKind kind)
{
    if (ChooseFontHook)
        return ChooseFontHook(parent, font, kind);
    // Left empty for Screen and Printer, which puts no restriction on the fonts listed.
    QFontDialog::FontDialogOptions options;
    switch (kind) {
    case FontChooserKind::ScreenScalable:
        options = QFontDialog::ScalableFonts;
        break;
    case FontChooserKind::ScreenFixed:
    case FontChooserKind::PrinterFixed:
        options = QFontDialog::MonospacedFonts;
        break;
    case FontChooserKind::Screen:
    case FontChooserKind::Printer:
        break;
    }
    bool ok = false;
    // The dialog opens on the current font and reports acceptance through ok. What it returns
    // after a cancel is not used, so a cancelled choice leaves the caller's font untouched.
    const QFont chosen = QFontDialog::getFont(&ok, font.font, parent, QString(), options);
    if (!ok)
        return false;
    // Only the QFont part is replaced; the colour stored beside it stays, as this dialog is not
    // used to choose one.
    font.font = chosen;
    return true;
}

bool ChooseColor(QWidget* parent, ColorValue& color)
{
    if (ChooseColorHook)
        return ChooseColorHook(parent, color);
    // A cancelled colour dialog returns an invalid QColor, which is the only sign of cancelling;
    // the caller's colour is then left alone.
    const QColor chosen = QColorDialog::getColor(ToQColor(color), parent);
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

// The values follow the field order of TSavedFont. A font sized in pixels has no point size and
// gives -1 here, which RestoreFont has to allow for.
TSavedFont SaveFont(const LxFont& f)
{
    return {f.color, f.font.family(), f.font.pointSize(), f.font.bold(), f.font.italic()};
}

// Changes only the saved properties, so other attributes of the QFont, such as underline, keep the
// values they have at the time.
void RestoreFont(LxFont& f, const TSavedFont& s)
{
    f.color = s.Color;
    f.font.setFamily(s.Name);
    // setPointSize needs a positive number. A stored 0 (the default of TSavedFont) or -1 (a
    // pixel-sized font) therefore leaves the current size as it is.
    if (s.Size > 0)
        f.font.setPointSize(s.Size);
    f.font.setBold(s.Bold);
    f.font.setItalic(s.Italic);
}

namespace {

// A size in pixels keeps the text in step with the controls, whose places and sizes are given in
// pixels too, whatever the screen's dots per inch.
QFont PixelFont(const char* face, int px, bool bold = false)
{
    QFont f(QString::fromLatin1(face));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Hands back the same pointer with its own type, so a control can be created, named, placed and
// assigned in one expression. The coordinates are relative to the control's parent.
template <class W> W* Placed(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// Makes a display-only text box: no typing, scroll bars or keyboard focus. Read-only stops the
// user but not a QTextCursor, which is how WriteCentred still fills it.
QTextEdit* Sample(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* e = Placed(new QTextEdit(parent), name, l, t, w, h);
    e->setReadOnly(true);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setFocusPolicy(Qt::NoFocus);
    // A margin of one pixel leaves nearly all of the box, only 30 pixels high, to the sample text.
    e->document()->setDocumentMargin(1);
    QPalette p = e->palette();
    // The background is taken from BackColor when the box is built; redrawing a sample does not
    // read it again.
    p.setColor(QPalette::Base, BackColor());
    e->setPalette(p);
    return e;
}

// A QFont carries no colour, so the colour has to travel as the foreground of the character
// format.
QTextCharFormat FormatOf(const LxFont& f)
{
    QTextCharFormat format;
    format.setFont(f.font);
    format.setForeground(ToQColor(f.color));
    return format;
}

// Empties the box and writes one centred line in the font.
QTextCursor WriteCentred(QTextEdit* box, const LxFont& f, const QString& line)
{
    // Clearing first leaves a single empty block, so the formats below apply to the whole content
    // and repeated calls do not pile up lines.
    box->clear();
    box->setFont(f.font);
    QTextCursor c(box->document());
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(block);
    // The block's own character format covers the line while it is still empty; the inserted text
    // gets the same format explicitly.
    c.setBlockCharFormat(FormatOf(f));
    c.insertText(line, FormatOf(f));
    // The cursor now stands behind the inserted text, in the same block, which lets
    // ShowSamplePhrase find the start of the line from it.
    return c;
}

}   // namespace

// A fixed single border with the system menu only.
static constexpr Qt::WindowFlags FontsFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// BuildControls has to come before Retranslate, which uses the control pointers without checking
// them. The working copies are filled here as well so that they hold real values before the first
// showing; FormShow loads them again each time.
TFontForm::TFontForm(LexorinApp& app, QWidget* parent) : QWidget(parent, FontsFlags), app(app)
{
    setObjectName("TFontForm");
    setWindowTitle("Lexorin - Fonts");
    setFixedSize(384, 251);
    BuildControls();
    Retranslate();
    WorkWordFont = app.prefs.WordFont;
    WorkPhraseFont = app.prefs.PhraseFont;
    WorkHighlightColor = app.prefs.HighlightColor;
}

// Creates and connects the controls once. Buttons whose text depends on the language stay blank
// here until Retranslate, while OK, Default and the four Variable and Fixed buttons get their
// fixed texts now.
void TFontForm::BuildControls()
{
    const QFont labels = PixelFont("Arial", 13, true);
    const QFont buttons = PixelFont("Arial", 13);
    auto button = [&](QWidget* parent, const char* name, int l, int t, int w, int h) {
        auto* b = Placed(new QPushButton(parent), name, l, t, w, h);
        b->setFont(buttons);
        b->setAutoDefault(false);
        return b;
    };

    Label1 = Placed(new QLabel(this), "Label1", 12, 22, 83, 16);
    Label1->setFont(labels);
    SampleWordWindow = Sample(this, "SampleWordWindow", 110, 14, 127, 30);
    WordFontButton = button(this, "WordFontButton", 251, 18, 55, 24);
    WordColorButton = button(this, "WordColorButton", 315, 18, 55, 24);

    Label2 = Placed(new QLabel(this), "Label2", 12, 62, 87, 16);
    Label2->setFont(labels);
    SamplePhraseWindow = Sample(this, "SamplePhraseWindow", 110, 55, 261, 30);
    PhraseFontButton = button(this, "PhraseFontButton", 111, 93, 70, 24);
    PhraseColorButton = button(this, "PhraseColorButton", 190, 93, 70, 24);
    HighlightButton = button(this, "HighlightButton", 271, 93, 100, 24);

    BibliographyCheckBox = Placed(new QCheckBox(this), "BibliographyCheckBox", 15, 96, 79, 17);
    BibliographyCheckBox->setFont(PixelFont("Arial", 9));
    // The box itself holds this setting: Bibliography reads it directly, and OK copies nothing for
    // it.
    BibliographyCheckBox->setChecked(true);

    LanguageGroup = new RadioGroup("Interface", {"Russian", "English"}, this);
    Placed(LanguageGroup, "LanguageGroup", 12, 129, 86, 72);
    LanguageGroup->setFont(PixelFont("Arial", 11));
    LanguageGroup->setItemIndex(0);

    FilesGroup = Placed(new QGroupBox(this), "FilesGroup", 111, 129, 261, 72);
    FilesGroup->setFont(PixelFont("Arial", 11));
    ToScreenLabel = new QLabel(FilesGroup);
    ToScreenLabel->setObjectName("ToScreenLabel");
    // Only the position is set, because the width depends on the translated text; Retranslate
    // sizes both labels with adjustSize.
    ToScreenLabel->move(25, 21);
    ToPrintLabel = new QLabel(FilesGroup);
    ToPrintLabel->setObjectName("ToPrintLabel");
    ToPrintLabel->move(25, 46);
    auto flat = [&](const char* name, int l, int t, const char* text) {
        // These buttons are children of FilesGroup, so their coordinates count from the group's
        // corner: left 89 here is 111 + 89 = 200 in the window.
        QPushButton* b = button(FilesGroup, name, l, t, 54, 20);
        b->setFlat(true);
        b->setText(QString::fromLatin1(text));
        return b;
    };
    ScreenVariableButton = flat("ScreenVariableButton", 89, 19, "Variable");
    ScreenFixedButton = flat("ScreenFixedButton", 151, 19, "Fixed");
    PrintVariableButton = flat("PrintVariableButton", 89, 44, "Variable");
    PrintFixedButton = flat("PrintFixedButton", 151, 44, "Fixed");

    OKButton = button(this, "OKButton", 62, 215, 70, 24);
    OKButton->setText("OK");
    CancelButton = button(this, "CancelButton", 142, 215, 70, 24);
    DefaultButton = button(this, "DefaultButton", 222, 215, 70, 24);
    DefaultButton->setText("Default");
    CloseButton = button(this, "CloseButton", 302, 215, 70, 24);

    connect(WordFontButton, &QPushButton::clicked, this, &TFontForm::WordFontButtonClick);
    connect(WordColorButton, &QPushButton::clicked, this, &TFontForm::WordColorButtonClick);
    connect(PhraseFontButton, &QPushButton::clicked, this, &TFontForm::PhraseFontButtonClick);
    connect(PhraseColorButton, &QPushButton::clicked, this, &TFontForm::PhraseColorButtonClick);
    connect(HighlightButton, &QPushButton::clicked, this, &TFontForm::HighlightButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TFontForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TFontForm::CancelButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TFontForm::CloseButtonClick);
    connect(DefaultButton, &QPushButton::clicked, this, &TFontForm::DefaultButtonClick);
    connect(ScreenVariableButton, &QPushButton::clicked, this, &TFontForm::ScreenVariableButtonClick);
    connect(ScreenFixedButton, &QPushButton::clicked, this, &TFontForm::ScreenFixedButtonClick);
    connect(PrintVariableButton, &QPushButton::clicked, this, &TFontForm::PrintVariableButtonClick);
    connect(PrintFixedButton, &QPushButton::clicked, this, &TFontForm::PrintFixedButtonClick);
    connect(LanguageGroup, &RadioGroup::clicked, this, &TFontForm::LanguageGroupClick);
}

// Can be called again whenever the language changes, since it only replaces texts on existing
// controls. A new control with a translated text needs its line here, or it keeps the old language
// after a switch.
void TFontForm::Retranslate()
{
    Label1->setText(UiText("fonts.Label1", app.prefs.RussianInterface));
    Label2->setText(UiText("fonts.Label2", app.prefs.RussianInterface));
    WordFontButton->setText(UiText("fonts.WordFontButton", app.prefs.RussianInterface));
    PhraseFontButton->setText(UiText("fonts.PhraseFontButton", app.prefs.RussianInterface));
    WordColorButton->setText(UiText("fonts.WordColorButton", app.prefs.RussianInterface));
    PhraseColorButton->setText(UiText("fonts.PhraseColorButton", app.prefs.RussianInterface));
    HighlightButton->setText(UiText("fonts.HighlightButton", app.prefs.RussianInterface));
    BibliographyCheckBox->setText(UiText("fonts.BibliographyCheckBox", app.prefs.RussianInterface));
    CancelButton->setText(UiText("fonts.CancelButton", app.prefs.RussianInterface));
    CloseButton->setText(UiText("fonts.CloseButton", app.prefs.RussianInterface));
    FilesGroup->setTitle(UiText("fonts.FilesGroup", app.prefs.RussianInterface));
    ToScreenLabel->setText(UiText("fonts.ToScreenLabel", app.prefs.RussianInterface));
    // The label was placed without a size, so it has to be fitted after each change of text, or a
    // longer translation would be cut off.
    ToScreenLabel->adjustSize();
    ToPrintLabel->setText(UiText("fonts.ToPrintLabel", app.prefs.RussianInterface));
    ToPrintLabel->adjustSize();
    RetranslateVoiceButton();
}

// The button is a child of this window, but its life is also tied to the owner. A second call adds
// another button at the same place, and only the newest is retranslated.
void TFontForm::AddVoiceButton(QObject* owner, const std::function<void()>& open)
{
    auto* b = new QPushButton(this);
    b->setObjectName("SpeechButton");
    b->setGeometry(12, 215, 44, 24);
    // The font of the command row beside it, never the desktop's default.
    b->setFont(FontN("Arial", 960));
    b->setAutoDefault(false);
    // With the owner as context object, Qt drops the connection when the owner is destroyed, so
    // open is not run for an owner that is gone.
    connect(b, &QPushButton::clicked, owner, open);
    // The QPointer turns null if the button has already been deleted, and deleting null does
    // nothing. With this window as the context, the connection also ends if the window goes first.
    connect(owner, &QObject::destroyed, this, [button = QPointer<QPushButton>(b)] { delete button.data(); });
    m_voiceButton = b;
    RetranslateVoiceButton();
}

void TFontForm::RetranslateVoiceButton()
{
    // Retranslate and showEvent call this whether or not a button was added. The QPointer is also
    // null once the button has gone with its owner.
    if (!m_voiceButton)
        return;
    m_voiceButton->setText(app.prefs.tr("Голос", "Voice"));
    m_voiceButton->setToolTip(app.prefs.tr("Озвучивание слов", "Speaking the words"));
}

// The signal goes out first, so directly connected slots finish before the voice button's text and
// the samples are refreshed.
void TFontForm::showEvent(QShowEvent* e)
{
    emit shown();
    RetranslateVoiceButton();
    QWidget::showEvent(e);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would overwrite choices not yet confirmed with OK.
    if (!e->spontaneous())
        FormShow();
}

void TFontForm::FormShow()
{
    // Fonts of the samples and the command row.
    SampleWordWindow->setFont(FontN("Courier New", 1344, true));
    SamplePhraseWindow->setFont(FontN("Arial", 960, true));
    for (QPushButton* b : {OKButton, CancelButton, DefaultButton, CloseButton})
        b->setFont(FontN("Arial", 960));
    // A fresh working state and what Cancel goes back to.
    WorkWordFont = app.prefs.WordFont;
    WorkPhraseFont = app.prefs.PhraseFont;
    WorkHighlightColor = app.prefs.HighlightColor;
    // The snapshot is taken from the copies just loaded, so Cancel returns to the preferences as
    // they were at this showing, not to the state before the last click.
    SavedWordFont = SaveFont(WorkWordFont);
    SavedPhraseFont = SaveFont(WorkPhraseFont);
    SavedHighlightColor = WorkHighlightColor;
    // Taken from the check box, since the window has no separate working copy of this switch.
    SavedBibliography = BibliographyCheckBox->isChecked();
    // The samples in the working fonts.
    ShowSampleWord();
    ShowSamplePhrase();
}

void TFontForm::ShowSampleWord()
{
    WriteCentred(SampleWordWindow, WorkWordFont, QStringLiteral("word"));
}

// Writes the whole line in the phrase font and colour first, then recolours the highlighted word
// on top. The order matters, because WriteCentred empties the box.
void TFontForm::ShowSamplePhrase()
{
    QTextCursor c = WriteCentred(SamplePhraseWindow, WorkPhraseFont, QString::fromLatin1(SamplePhrase));
    const int start = c.block().position();
    QTextCharFormat highlight;
    highlight.setForeground(ToQColor(WorkHighlightColor));
    c.setPosition(start + HighlightFrom);
    // A selection ends before its end position, hence the + 1: with 13 and 23 it runs from 13 to
    // 24 and covers the eleven letters of "highlighted" without the full stop at 24.
    c.setPosition(start + HighlightTo + 1, QTextCursor::KeepAnchor);
    // Merging changes only the foreground, the one property set in this format, so the word keeps
    // the phrase's face, size and style.
    c.mergeCharFormat(highlight);
    // No selection is left.
    c.clearSelection();
    c.movePosition(QTextCursor::Start);
    // The cursor used so far is separate from the box's own; handing it over puts the box's cursor
    // at the start with nothing selected.
    SamplePhraseWindow->setTextCursor(c);
}

// The chooser writes straight into the working copy, so the sample is redrawn only after an
// accepted choice and the preferences stay untouched until OK.
void TFontForm::WordFontButtonClick()
{
    if (ChooseFont(this, WorkWordFont, FontChooserKind::Screen))
        ShowSampleWord();
}

void TFontForm::WordColorButtonClick()
{
    if (ChooseColor(this, WorkWordFont.color))
        ShowSampleWord();
}

void TFontForm::PhraseFontButtonClick()
{
    if (ChooseFont(this, WorkPhraseFont, FontChooserKind::Screen))
        ShowSamplePhrase();
}

void TFontForm::PhraseColorButtonClick()
{
    if (ChooseColor(this, WorkPhraseFont.color))
        ShowSamplePhrase();
}

// The highlight colour appears only in the phrase sample, so that is the one redrawn.
void TFontForm::HighlightButtonClick()
{
    if (ChooseColor(this, WorkHighlightColor))
        ShowSamplePhrase();
}

// The only place where the working fonts and highlight colour reach the preferences. Closing in
// another way leaves these three as they were.
void TFontForm::OKButtonClick()
{
    app.prefs.WordFont = WorkWordFont;
    app.prefs.PhraseFont = WorkPhraseFont;
    app.prefs.HighlightColor = WorkHighlightColor;
    close();
}

// Puts the state of this showing back and leaves the window open, with the samples redrawn to
// match. File fonts and language are not in the snapshot and keep any change already made.
void TFontForm::CancelButtonClick()
{
    RestoreFont(WorkWordFont, SavedWordFont);
    RestoreFont(WorkPhraseFont, SavedPhraseFont);
    WorkHighlightColor = SavedHighlightColor;
    BibliographyCheckBox->setChecked(SavedBibliography);
    ShowSampleWord();
    ShowSamplePhrase();
}

void TFontForm::CloseButtonClick()
{
    // The working state is dropped with the window: the next showing takes a
    // fresh one from the font set.
    close();
}

// Works on both routes at once: Cancel can still take back the word, phrase, highlight and
// bibliography defaults, but not the file fonts set further down.
void TFontForm::DefaultButtonClick()
{
    // The word, the phrase and the highlight (working copies until OK).
    WorkWordFont.font.setFamily("Courier New");
    WorkWordFont.font.setPointSize(14);
    WorkWordFont.font.setBold(true);
    WorkWordFont.font.setItalic(false);
    WorkWordFont.color = 5399080;
    WorkPhraseFont.font.setFamily("Arial");
    WorkPhraseFont.font.setPointSize(12);
    WorkPhraseFont.font.setBold(true);
    WorkPhraseFont.font.setItalic(false);
    WorkPhraseFont.color = 857523;
    WorkHighlightColor = 8741123;
    ShowSampleWord();
    ShowSamplePhrase();
    BibliographyCheckBox->setChecked(true);
    // The file fonts, at once.
    app.prefs.ScreenVariableFont.font.setFamily("Times New Roman");
    app.prefs.ScreenVariableFont.font.setPointSize(ScreenSizeFromN(1152));
    app.prefs.ScreenFixedFont.font.setFamily("Courier New");
    app.prefs.ScreenFixedFont.font.setPointSize(ScreenSizeFromN(1056));
    // The print fonts get only a family here and keep their present size, unlike the screen fonts
    // above.
    app.prefs.PrintVariableFont.font.setFamily("Times New Roman");
    app.prefs.PrintFixedFont.font.setFamily("Courier New");
    // The main window may not exist, so the pointer is checked; the file fonts are set in either
    // case.
    if (app.Form1)
        app.Form1->RepaintAll();
}

// The chooser edits the preference itself, so an accepted font is in force without OK, and the
// main window is repainted to show it.
void TFontForm::ScreenVariableButtonClick()
{
    if (!ChooseFont(this, app.prefs.ScreenVariableFont, FontChooserKind::ScreenScalable))
        return;
    if (app.Form1)
        app.Form1->RepaintAll();
}

void TFontForm::ScreenFixedButtonClick()
{
    if (!ChooseFont(this, app.prefs.ScreenFixedFont, FontChooserKind::ScreenFixed))
        return;
    if (app.Form1)
        app.Form1->RepaintAll();
}

// The result can be ignored: an accepted font is already in the preferences, a cancelled one has
// changed nothing, and no repaint follows for a print font.
void TFontForm::PrintVariableButtonClick()
{
    ChooseFont(this, app.prefs.PrintVariableFont, FontChooserKind::Printer);
}

void TFontForm::PrintFixedButtonClick()
{
    ChooseFont(this, app.prefs.PrintFixedFont, FontChooserKind::PrinterFixed);
}

// Index 0 means Russian and any other index English. Choosing the language already in use returns
// early and spares rewriting the texts of every window.
void TFontForm::LanguageGroupClick(int index)
{
    const bool russian = index == 0;
    if (russian == app.prefs.RussianInterface)
        return;
    // Must be set before ChangeInterface, which takes the language from this preference.
    app.prefs.RussianInterface = russian;
    ChangeInterface(app);
}

bool TFontForm::Bibliography() const
{
    return BibliographyCheckBox->isChecked();
}

void TFontForm::SetBibliography(bool on)
{
    BibliographyCheckBox->setChecked(on);
}

// Moves the selection only; neither the preference nor the texts change here. The indexes must
// match those read by LanguageGroupClick.
void TFontForm::ShowLanguage(bool russian)
{
    LanguageGroup->setItemIndex(russian ? 0 : 1);
}
