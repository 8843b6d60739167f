// The fonts window: samples, working copies, choosers, OK, Cancel, Close, Default.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "app/Fonts.h"
#include "drill/Drill.h"
#include "store/Package.h"
#include "ui/options/FontForm.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

// Lets the enum travel through the test data table: addColumn and QFETCH store a column's values
// by their metatype.
Q_DECLARE_METATYPE(FontChooserKind)

static QFont FontAt(QTextEdit* box, int i)
{
    // charFormat() describes the character before the cursor, so character i is read from position
    // i + 1: the first letter, i = 0, from position 1. The index must lie inside the text;
    // setPosition refuses a position past the end, and the cursor would then stay at the start.
    QTextCursor c(box->document());
    c.setPosition(i + 1);
    return c.charFormat().font();
}

// Two kinds of settings run through these tests. The word font, the phrase font and the highlight
// colour are edited in the form's Work copies and reach App().prefs with OK. The screen and print
// fonts of the files are written to App().prefs as soon as a chooser accepts. Each test clicks
// real buttons and reads the samples, the working copies and the preferences; the chooser dialogs
// are replaced by hooks.
class TestFontForm : public QObject {
    Q_OBJECT
private:
    // Owned by the test object: Open makes it and cleanup deletes it. It stays null in a test that
    // brings its own fixture, and deleting null does nothing.
    DataFixture* m_data = nullptr;
    // One entry for each font chooser opened, in order, so comparing the whole list also shows
    // that a click opened just one.
    QList<FontChooserKind> m_kinds;
    // The font as the form handed it to the chooser, copied before the hook replaces it. It has a
    // meaning only after a font chooser has run in the same test.
    LxFont m_offeredFont;

    // Goes the user's way to the fonts window, through the button in the options. Call it once in
    // a test: a second call would overwrite m_data and lose the first fixture.
    TForm1* Open()
    {
        // The fixture and its database come before Start, so the program starts with the data in
        // place.
        m_data = new DataFixture;
        m_data->makeDb({{1, "aa"}, {2, "bb"}});
        TForm1* f = Start();
        App().Setting->show();
        Child<QPushButton>(App().Setting, "FontButton")->click();
        return f;
    }

    // The choosers accept with the given font / colour.
    void Choose(const QString& face, int size, bool bold, ColorValue color)
    {
        // The hook runs long after Choose has returned, so face, size and bold are captured by
        // copy; references to the parameters would dangle. The captured this is needed for the two
        // records.
        ChooseFontHook = [=, this](QWidget*, LxFont& font, FontChooserKind kind) {
            m_kinds << kind;
            // Must precede the assignments below, since font is the caller's own object and the
            // preset would be lost.
            m_offeredFont = font;
            // A fresh QFont replaces the whole old one, so no attribute of the preset survives.
            // The colour beside it in LxFont is left alone.
            font.font = QFont(face);
            font.font.setPointSize(size);
            font.font.setBold(bold);
            // True stands for an accepted dialog and false for a declined one, as
            // declinedChooserChangesNothing uses it.
            return true;
        };
        // Accepts in the same way but keeps no record, so m_kinds counts font choosers only.
        ChooseColorHook = [=](QWidget*, ColorValue& c) {
            c = color;
            return true;
        };
    }

private slots:
    // QtTest calls this after each test function and each data row, also after a failed one, so no
    // window, hook or record passes into the next row.
    void cleanup()
    {
        // Ends the window test while the fixture still exists; the data must not go first.
        EndWindowTest();
        delete m_data;
        m_data = nullptr;
        ChooseFontHook = nullptr;
        ChooseColorHook = nullptr;
        // The choosers test compares the whole list, so an entry left from the row before would
        // fail the next one.
        m_kinds.clear();
    }

    void opensBesideTheOptionsWithItsSamples()
    {
        Open();
        QVERIFY(App().FontForm->isVisible());
        QCOMPARE(App().FontForm->pos(), App().Setting->pos() + QPoint(5, 25));
        QCOMPARE(App().FontForm->size(), QSize(384, 251));
        QCOMPARE(Child<QPushButton>(App().FontForm, "CancelButton")->font().pointSize(),
                 ScreenSizeFromN(960));
        QCOMPARE(Child<QTextEdit>(App().FontForm, "SampleWordWindow")->toPlainText(), QString("word"));
        // The alignment also holds vertical flags; the mask leaves the horizontal part alone to be
        // compared.
        QCOMPARE(Child<QTextEdit>(App().FontForm, "SampleWordWindow")
                         ->document()
                         ->firstBlock()
                         .blockFormat()
                         .alignment()
                     & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(FontAt(Child<QTextEdit>(App().FontForm, "SampleWordWindow"), 0).family(),
                 App().prefs.WordFont.font.family());
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SampleWordWindow"), 0),
                 ToQColor(App().prefs.WordFont.color));
        QTextEdit* phrase = Child<QTextEdit>(App().FontForm, "SamplePhraseWindow");
        QCOMPARE(phrase->toPlainText(), QString(" One word is highlighted."));
        // The sample has 25 characters with its leading blank at 0. "highlighted" begins at 13 and
        // its 11 letters end at 23, so the full stop at 24 is in the phrase colour again. The font
        // is the same all through; the highlight is a colour only.
        for (int i = 0; i < 25; ++i) {
            const bool high = i >= 13 && i <= 23;
            QCOMPARE(ColourAt(phrase, i),
                     ToQColor(high ? App().prefs.HighlightColor : App().prefs.PhraseFont.color));
            QCOMPARE(FontAt(phrase, i).family(), App().prefs.PhraseFont.font.family());
        }
        // The highlight has to come from the character colours, with no selection left over from
        // the painting of the sample.
        QVERIFY(!phrase->textCursor().hasSelection());
        QCOMPARE(Child<QGroupBox>(App().FontForm, "FilesGroup")->title(), QString::fromUtf8("Вывод файлов"));
        QVERIFY(Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->isChecked());
    }

    // The choosers each button opens, and what they are preset with.
    void choosers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<FontChooserKind>("kind");
        // The first two rows edit working copies, the other four edit the preferences directly.
        // The kinds differ as well: the fixed and the scalable screen fonts and the two printer
        // fonts each ask for a chooser of their own.
        QTest::newRow("word") << "WordFontButton" << FontChooserKind::Screen;
        QTest::newRow("phrase") << "PhraseFontButton" << FontChooserKind::Screen;
        QTest::newRow("screen variable") << "ScreenVariableButton" << FontChooserKind::ScreenScalable;
        QTest::newRow("screen fixed") << "ScreenFixedButton" << FontChooserKind::ScreenFixed;
        QTest::newRow("print variable") << "PrintVariableButton" << FontChooserKind::Printer;
        QTest::newRow("print fixed") << "PrintFixedButton" << FontChooserKind::PrinterFixed;
    }

    void choosers()
    {
        QFETCH(QString, button);
        QFETCH(FontChooserKind, kind);
        Open();
        // Maps each button to the font it has to change. Pointers let the same entry be read
        // before and after the click, and the map can be built only after Open, when the form
        // exists.
        const QMap<QString, LxFont*> edited = {
            {"WordFontButton", &App().FontForm->WorkWordFont},
            {"PhraseFontButton", &App().FontForm->WorkPhraseFont},
            {"ScreenVariableButton", &App().prefs.ScreenVariableFont},
            {"ScreenFixedButton", &App().prefs.ScreenFixedFont},
            {"PrintVariableButton", &App().prefs.PrintVariableFont},
            {"PrintFixedButton", &App().prefs.PrintFixedFont},
        };
        // A copy, not a reference: it must keep the old family while the click changes the font
        // behind the pointer.
        const LxFont before = *edited[button];
        Choose("DejaVu Sans", 19, false, 0);
        App().FontForm->findChild<QPushButton*>(button)->click();
        // A list of one: the click opened a single font chooser, and of the expected kind.
        QCOMPARE(m_kinds, QList<FontChooserKind>({kind}));
        QCOMPARE(m_offeredFont.font.family(), before.font.family());
        QCOMPARE(edited[button]->font.family(), QString("DejaVu Sans"));
        QCOMPARE(edited[button]->font.pointSize(), 19);
    }

    void declinedChooserChangesNothing()
    {
        Open();
        // Both hooks decline without touching their argument. One button of each sort is then
        // pressed: a file font, which would go to the preferences at once, and a colour, which
        // would go to a working copy.
        ChooseFontHook = [](QWidget*, LxFont&, FontChooserKind) { return false; };
        ChooseColorHook = [](QWidget*, ColorValue&) { return false; };
        const QString face = App().prefs.ScreenFixedFont.font.family();
        const ColorValue color = App().FontForm->WorkWordFont.color;
        Child<QPushButton>(App().FontForm, "ScreenFixedButton")->click();
        Child<QPushButton>(App().FontForm, "WordColorButton")->click();
        QCOMPARE(App().prefs.ScreenFixedFont.font.family(), face);
        QCOMPARE(App().FontForm->WorkWordFont.color, color);
    }

    // A colour changed and the window closed: the word font keeps its colour.
    void closeDropsTheWorkingState()
    {
        Open();
        const ColorValue old = App().prefs.WordFont.color;
        // A ColorValue has red in its lowest byte, so 0x0000FF is the QColor(255, 0, 0) expected
        // in the sample below.
        Choose("DejaVu Sans", 19, false, 0x0000FF);
        Child<QPushButton>(App().FontForm, "WordColorButton")->click();
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SampleWordWindow"), 0), QColor(255, 0, 0));
        Child<QPushButton>(App().FontForm, "CloseButton")->click();
        QVERIFY(!App().FontForm->isVisible());
        QCOMPARE(App().prefs.WordFont.color, old);
        // The second showing must load the working copies from the preferences again; otherwise
        // the colour dropped by Close would reappear here and a later OK would store it.
        Child<QPushButton>(App().Setting, "FontButton")->click();
        QCOMPARE(App().FontForm->WorkWordFont.color, old);
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SampleWordWindow"), 0), ToQColor(old));
    }

    void okTakesTheWorkingCopies()
    {
        Open();
        Choose("DejaVu Serif", 15, false, 0x00FF00);
        Child<QPushButton>(App().FontForm, "WordFontButton")->click();
        Child<QPushButton>(App().FontForm, "PhraseColorButton")->click();
        Child<QPushButton>(App().FontForm, "HighlightButton")->click();
        // Character 14 is the second letter of "highlighted", within the range 13 to 23. The
        // sample shows the new colour before OK is pressed.
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SamplePhraseWindow"), 14), QColor(0, 255, 0));
        Child<QPushButton>(App().FontForm, "OKButton")->click();
        QVERIFY(!App().FontForm->isVisible());
        // OK copies the working state into the preferences: the face from the font chooser, both
        // colours from the colour chooser.
        QCOMPARE(App().prefs.WordFont.font.family(), QString("DejaVu Serif"));
        QCOMPARE(App().prefs.PhraseFont.color, 0x00FF00);
        QCOMPARE(App().prefs.HighlightColor, 0x00FF00);
    }

    // Cancel goes back to the state of the showing; then OK keeps it.
    void cancelThenOk()
    {
        Open();
        // Both values are copied before the edits, since the preferences themselves are compared
        // with them at the end.
        const LxFont phrase = App().prefs.PhraseFont;
        const ColorValue highlight = App().prefs.HighlightColor;
        Choose("DejaVu Sans Mono", 21, false, 0x123456);
        Child<QPushButton>(App().FontForm, "PhraseFontButton")->click();
        Child<QPushButton>(App().FontForm, "HighlightButton")->click();
        Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->setChecked(false);
        // Character 2 is the "n" of "One", outside the highlighted word.
        QCOMPARE(FontAt(Child<QTextEdit>(App().FontForm, "SamplePhraseWindow"), 2).family(),
                 QString("DejaVu Sans Mono"));
        Child<QPushButton>(App().FontForm, "CancelButton")->click();
        // Unlike Close and OK, Cancel leaves the window open and only puts the values back, so the
        // samples and the check box can be read again.
        QVERIFY(App().FontForm->isVisible());
        QVERIFY(Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->isChecked());
        QCOMPARE(FontAt(Child<QTextEdit>(App().FontForm, "SamplePhraseWindow"), 2).family(),
                 phrase.font.family());
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SamplePhraseWindow"), 14), ToQColor(highlight));
        // OK stores whatever the working copies hold. The old values found in the preferences
        // therefore prove that Cancel restored the copies themselves and not just the samples.
        Child<QPushButton>(App().FontForm, "OKButton")->click();
        QCOMPARE(App().prefs.PhraseFont.font.family(), phrase.font.family());
        QCOMPARE(App().prefs.PhraseFont.font.pointSize(), phrase.font.pointSize());
        QCOMPARE(App().prefs.PhraseFont.font.bold(), phrase.font.bold());
        QCOMPARE(App().prefs.HighlightColor, highlight);
    }

    // Cancel leaves the file fonts and the language as they were changed.
    void cancelKeepsFileFontsAndLanguage()
    {
        TForm1* f = Open();
        Choose("DejaVu Sans Mono", 9, false, 0);
        Child<QPushButton>(App().FontForm, "ScreenFixedButton")->click();
        // The text window takes the new font with no OK, because a file font is applied on the
        // choice.
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->font().family(), QString("DejaVu Sans Mono"));
        // Item 1 is English and item 0 Russian; the switch works at the click.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QVERIFY(!App().prefs.RussianInterface);
        Child<QPushButton>(App().FontForm, "CancelButton")->click();
        QCOMPARE(App().prefs.ScreenFixedFont.font.family(), QString("DejaVu Sans Mono"));
        QVERIFY(!App().prefs.RussianInterface);
        // Cancel's own caption shows that the window still speaks English after it was pressed.
        QCOMPARE(Child<QPushButton>(App().FontForm, "CancelButton")->text(), QString("Cancel"));
    }

    // A screen font chosen while a text is on show: the same view comes back
    // in the new font.
    void fileFontRedrawsTheView_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shown");
        QTest::newRow("novella") << "NovellaButton" << 1;
        QTest::newRow("main vocabulary") << "OSButton" << 3;
        // "G" is no button name but a mark for the test below, which then opens this view by a
        // direct call.
        QTest::newRow("additional vocabulary, G unfolded") << "G" << 4100;
    }

    void fileFontRedrawsTheView()
    {
        QFETCH(QString, button);
        QFETCH(int, shown);
        // This test needs the imported demo texts, so it makes its own fixture and start and
        // repeats the last steps of Open by hand.
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        // Only the first seven characters count, as the entry may go on after the name of the
        // tail.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText().left(7), QString("...DEMO"));
        if (button == "G")
            f->Texts().ShowDS("100");
        else
            f->findChild<QPushButton*>(button)->click();
        QCOMPARE(App().area.ShownText, shown);
        // Kept from before the font change: equal text afterwards shows that the same view was
        // drawn again, unfolded where it was unfolded.
        const QString text = Child<QTextEdit>(f, "TextWindow")->toPlainText();
        QVERIFY(!text.isEmpty());
        App().Setting->show();
        Child<QPushButton>(App().Setting, "FontButton")->click();
        Choose("DejaVu Sans Mono", 9, false, 0);
        Child<QPushButton>(App().FontForm, "ScreenFixedButton")->click();
        QCOMPARE(App().area.ShownText, shown);
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->isVisible());
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->toPlainText(), text);
        // The document's default font is compared, not the widget's, since the redrawn text takes
        // its font from the document.
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->document()->defaultFont().family(),
                 QString("DejaVu Sans Mono"));
    }

    void defaultButton()
    {
        TForm1* f = Open();
        // Settings of each sort are first moved away from their defaults, so that Default has
        // something to bring back: a working font, a colour, a file font and the check box.
        Choose("DejaVu Serif", 20, false, 0x0000FF);
        Child<QPushButton>(App().FontForm, "WordFontButton")->click();
        Child<QPushButton>(App().FontForm, "WordColorButton")->click();
        Child<QPushButton>(App().FontForm, "ScreenVariableButton")->click();
        Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->setChecked(false);
        Child<QPushButton>(App().FontForm, "DefaultButton")->click();
        // A reference to the working copy: Default has filled it, and OK has not been pressed.
        const LxFont& w = App().FontForm->WorkWordFont;
        QCOMPARE(w.font.family(), QString("Courier New"));
        QCOMPARE(w.font.pointSize(), 14);
        QVERIFY(w.font.bold());
        QCOMPARE(w.color, 5399080);
        QCOMPARE(App().FontForm->WorkPhraseFont.font.family(), QString("Arial"));
        QCOMPARE(App().FontForm->WorkPhraseFont.font.pointSize(), 12);
        QCOMPARE(App().FontForm->WorkPhraseFont.color, 857523);
        QCOMPARE(App().FontForm->WorkHighlightColor, 8741123);
        QCOMPARE(ColourAt(Child<QTextEdit>(App().FontForm, "SampleWordWindow"), 0), ToQColor(5399080));
        QVERIFY(Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->isChecked());
        // The file fonts at once: the screen fixed font is 11 points at 96 dpi.
        QCOMPARE(App().prefs.ScreenFixedFont.font.family(), QString("Courier New"));
        // The point size depends on the screen's resolution, so it is computed for the present
        // screen; the next line fixes the rule with 1056 / 96 = 11.
        QCOMPARE(App().prefs.ScreenFixedFont.font.pointSize(), SizeFromN(1056, ScreenPixelsPerInch()));
        QCOMPARE(SizeFromN(1056, 96), 11);
        QCOMPARE(App().prefs.ScreenVariableFont.font.family(), QString("Times New Roman"));
        QCOMPARE(App().prefs.ScreenVariableFont.font.pointSize(), SizeFromN(1152, ScreenPixelsPerInch()));
        QCOMPARE(App().prefs.PrintVariableFont.font.family(), QString("Times New Roman"));
        QCOMPARE(App().prefs.PrintFixedFont.font.family(), QString("Courier New"));
        QCOMPARE(Child<QTableWidget>(f, "Grid")->font().family(), QString("Times New Roman"));
        // The grid's rows grow with its font, 26 pixels for 12 points. At 9 points this is 19.5,
        // rounded to 20; the 12.0 keeps the division from losing the fraction.
        QCOMPARE(Child<QTableWidget>(f, "Grid")->verticalHeader()->defaultSectionSize(),
                 qRound(App().prefs.ScreenVariableFont.font.pointSize() * 26 / 12.0));
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->font().pointSize(),
                 App().prefs.ScreenFixedFont.font.pointSize());
        // The word font itself changes only with OK.
        QCOMPARE(App().prefs.WordFont.color, 5399080);
        // The colour above equals the default anyway, so the face is the telling check: "DejaVu
        // Serif" was chosen but never stored.
        QVERIFY(App().prefs.WordFont.font.family() != QString("DejaVu Serif"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFontForm)
#include "tst_fontform.moc"
