// The interface language in every window, an English start, and the help window.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "app/InterfaceTexts.h"
#include "app/SettingsFile.h"
#include "drill/Drill.h"
#include "ui/drill/DrillLabels.h"
#include "ui/options/FontForm.h"
#include "ui/main/HelpForm.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "uitest.h"
#include "../unit/drilltest.h"

// The Russian literals are UTF-8 bytes; this spells out the decoding.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// The window of a table key's prefix; nullptr for the windows whose texts
// arrive with them.
static QWidget* WindowOf(const QString& prefix)
{
    // The pointers are read from App() on each call, because the windows exist only after a start.
    // A prefix without a window gives nullptr, and Differences passes over its keys.
    if (prefix == "main")
        return App().Form1;
    if (prefix == "options")
        return App().Setting;
    if (prefix == "tails")
        return App().TailsForm;
    if (prefix == "filesok")
        return App().FilesOKForm;
    if (prefix == "fonts")
        return App().FontForm;
    if (prefix == "masked")
        return App().MaskedForm;
    return nullptr;
}

// A button's text, whole where the button shows it cut with "…".
static QString Shown(const QAbstractButton* b)
{
    // The text counts as cut only if it ends with the ellipsis and is also the very text noted in
    // ElidedText. A caption that ends with "…" by itself, or one set after the cutting, is
    // returned as it stands.
    return b->text().endsWith(QChar(0x2026)) && b->property("ElidedText") == b->text()
        ? b->property("WholeText").toString()
        : b->text();
}

// The text a key stands for as the window shows it now.
static QString Shown(QWidget* window, const QString& key)
{
    // A key is window.object or window.object.item: "main.FieldGroup.2" is item 2 of FieldGroup in
    // the main window. The key needs at least one dot, since parts[1] is read unchecked.
    const QStringList parts = key.split('.');
    QWidget* w = window->findChild<QWidget*>(parts[1]);
    // Failures come back as text in angle brackets. They can't equal a table text, so they turn up
    // in the list of differences with the key, and the remaining keys are still compared.
    if (!w)
        return "<missing " + key + ">";
    if (parts.size() == 3) {
        const int i = parts[2].toInt();
        // A radio item is itself a button, so it goes through the overload above and a cut caption
        // is compared whole.
        if (auto* g = qobject_cast<RadioGroup*>(w))
            return Shown(g->item(i));
        if (auto* b = qobject_cast<QComboBox*>(w))
            return b->itemText(i);
        return "<no items " + key + ">";
    }
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return Shown(b);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return "<no text " + key + ">";
}

// Every text of the table that a window on hand shows, compared with the
// table for the given language. Returns the differences.
static QStringList Differences(bool russian)
{
    // An empty list means that all compared texts agree. Returning the differences, and not a
    // bool, lets a failed QCOMPARE print the texts concerned.
    QStringList out;
    for (const InterfaceText& t : InterfaceTextTable()) {
        const QString key = QString::fromLatin1(t.key);
        QWidget* window = WindowOf(key.section('.', 0, 0));
        // A key with no Russian text can be compared in English only; tableHasBothLanguages allows
        // that for a single key.
        if (!window || (russian && !t.ru))
            continue;
        const QString want = UiText(t.key, russian);
        const QString shown = Shown(window, key);
        if (shown != want)
            out << key + ": '" + shown + "' instead of '" + want + "'";
    }
    return out;
}

// With two tails the box holds " any tail", the list entry, "...AA" and "...BB", so index 3
// selects "...BB"; index 2 of the word box is " from DS". englishStart expects both.
static SettingsData EnglishFile()
{
    SettingsData s = FittingSettings();
    s.wordBoxIndex = 2;
    s.activeTails = "*AA,BB";
    s.tailIndex = 3;
    s.tailChecks = "00";
    s.russian = false;
    return s;
}

// Notes the texts of every window when the main window is first painted.
class FirstPaint : public QObject {
public:
    // Set at the first paint and never reset, so later paints can't overwrite the record.
    bool seen = false;
    QStringList differences;
    // This and the next start value differ from the 600 and 1 expected, so values that were never
    // noted can't pass.
    int countLabelLeft = -1;
    int languageItem = -2;
    // Installed on the application, the filter sees an event before its receiver does, so the
    // texts are noted before anything is drawn.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The order matters: Form1 may still be null during the start, and the cast is valid only
        // once isWidgetType() has answered yes, as objects other than widgets also receive events.
        // Comparing window() accepts a child of the main window too.
        if (!seen && e->type() == QEvent::Paint && App().Form1 && o->isWidgetType()
            && static_cast<QWidget*>(o)->window() == App().Form1) {
            seen = true;
            differences = Differences(false);
            countLabelLeft = Child<QLabel>(App().Form1, "CountLabel")->x();
            languageItem = Child<RadioGroup>(App().FontForm, "LanguageGroup")->itemIndex();
        }
        // False passes the event on, so the window is painted as usual.
        return false;
    }
};

// The table of interface texts is the measure for the language tests: Differences holds each
// window against it after a start and after each switch. The help tests instead depend on the
// current directory, which they change and cleanup restores.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        EndWindowTest();
        // Some tests move into a temporary folder or the repository; the next one must start from
        // the same place as the first.
        QDir::setCurrent(m_startDir);
    }

    // Runs once before the first test, while the current directory is still the one the program
    // was started in.
    void initTestCase() { m_startDir = QDir::currentPath(); }

    void tableHasBothLanguages()
    {
        for (const InterfaceText& t : InterfaceTextTable()) {
            // Rejects a null and an empty English text alike, and names the key on failure.
            QVERIFY2(t.en && *t.en, t.key);
            // UsvoenoLabel alone may lack a Russian text. The table's key is a plain C string, so
            // it is wrapped to compare the characters and not the pointers.
            QVERIFY2(t.ru || QByteArray(t.key) == "main.UsvoenoLabel", t.key);
        }
        QCOMPARE(UiItems("main.WordBox", true),
                 QStringList({U(" весь"), U(" из ОС"), U(" из ДС"), U(" идиомы")}));
    }

    // Both ways through the switch: every window's texts, the tail box's first
    // entries with its selection, the material box, the counter's place.
    void switchBackAndForth()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        TForm1* f = Start();
        // As designed, the stubborn coverage is in angle quotes and the
        // browser's box has a leading blank; the switch writes the table's texts.
        QCOMPARE(Differences(true),
                 QStringList({U("main.FieldGroup.2: '«Упрямые»' instead of '\"Упрямые\"'"),
                              U("masked.SearchFieldOnlyBox: ' Только' instead of 'Только'")}));
        // Neither selection is the first entry, so a switch that refilled the boxes and lost the
        // index would be noticed below.
        Child<QComboBox>(f, "TailBox")->setCurrentIndex(3);
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(2);
        // The round is set in the drill as well as shown in the label, so both agree when the
        // switch has to put the same round into English.
        DrillPoke(App().drill).RoundNumber = 2;
        f->Labels().ShowKrug(App().drill.RoundNumber());
        f->Labels().ShowCountLabel(3, 10);
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), U("2-й круг"));
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QVERIFY(!App().prefs.RussianInterface);
        // The two differences seen after the start are gone too, because the switch writes the
        // table's text into each of these places.
        QCOMPARE(Differences(false), QStringList());
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 3);
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), QString(" from DS"));
        // The counter's place depends on the language: 600 in English, 610 in Russian.
        QCOMPARE(Child<QLabel>(f, "CountLabel")->x(), 600);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), QString("learnt"));
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), QString("2-nd round"));
        // The two blanks before 10 belong to the expected text.
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), QString("(3 of  10)"));
        // The button's font size also changes with the language; the way back below expects the
        // size for 768.
        QCOMPARE(Child<QPushButton>(App().Setting, "UbrannoeButton")->font().pointSize(),
                 ScreenSizeFromN(960));
        // The texts that stay as designed.
        QCOMPARE(Child<QPushButton>(App().Setting, "OKButton")->text(), QString("OK"));
        QCOMPARE(Child<QPushButton>(App().FontForm, "DefaultButton")->text(), QString("Default"));
        QCOMPARE(Child<QPushButton>(App().FontForm, "ScreenFixedButton")->text(), QString("Fixed"));
        QCOMPARE(Child<QPushButton>(App().TailsForm, "RemoveButton")->text(), QString("->"));
        QCOMPARE(f->windowTitle(), QString("Lexorin 4.0"));
        QCOMPARE(App().HelpForm->windowTitle(), QString("Lexorin - Help"));
        // Picking the language in force changes nothing.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QVERIFY(!App().prefs.RussianInterface);

        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(0)->click();
        QVERIFY(App().prefs.RussianInterface);
        // Empty now, unlike after the start: the Russian texts come from the table this time and
        // no longer from the design.
        QCOMPARE(Differences(true), QStringList());
        // The first two entries are words and change with the language; the tails after them keep
        // their names, and the selection stays at 3.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->itemText(0), U(" любой"));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->itemText(1), U(" список"));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 3);
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), U(" из ДС"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->x(), 610);
        QCOMPARE(Child<QPushButton>(App().Setting, "UbrannoeButton")->font().pointSize(),
                 ScreenSizeFromN(768));
    }

    void singleTailIsLeftAlone()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        TForm1* f = Start();
        // With a single tail the box lacks the " any" and " list" entries. Entry 0 is then the
        // tail itself, and a switch that wrote its words there would destroy the name.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->count(), 1);
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QCOMPARE(Child<QComboBox>(f, "TailBox")->count(), 1);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->itemText(0), QString("...AA"));
    }

    // An English start: every window speaks English before the first drawing.
    void englishStart()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        // The settings must be in the folder before Start, which reads them.
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(EnglishFile()));
        FirstPaint watch;
        // Installed before Start, since the first paint may come while the program is still
        // starting.
        qApp->installEventFilter(&watch);
        TForm1* f = Start();
        // Runs the event loop until the paint has come, or fails after the time limit. The values
        // compared below are those noted at that moment, not the present ones.
        QTRY_VERIFY(watch.seen);
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.differences, QStringList());
        QCOMPARE(watch.countLabelLeft, 600);
        QCOMPARE(watch.languageItem, 1);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->itemText(0), QString(" any tail"));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...BB"));
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), QString(" from DS"));
    }

    void helpShowsThePageOfTheCurrentDirectory()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        QTemporaryDir here;
        // The current directory is changed before the start, and the page is put there for the
        // help window to find.
        QDir::setCurrent(here.path());
        WriteBytes(here.path() + "/help.html", "<html><body><p>First page</p></body></html>");
        TForm1* f = Start();
        QVERIFY(!App().HelpForm->isVisible());
        Child<QPushButton>(f, "HelpButton")->click();
        QVERIFY(App().HelpForm->isVisible());
        QVERIFY(Child<QTextBrowser>(App().HelpForm, "TheBrowser")->toPlainText().contains("First page"));
        // Each opening reads the file again.
        WriteBytes(here.path() + "/help.html", "<html><body><p>Second page</p></body></html>");
        // The window is already open here; the button must load the page anew and not merely raise
        // the window.
        Child<QPushButton>(f, "HelpButton")->click();
        QVERIFY(Child<QTextBrowser>(App().HelpForm, "TheBrowser")->toPlainText().contains("Second page"));
        // No page in the current directory: the installed page or the copy built
        // into the program, so help works wherever the program is started.
        QFile::remove(here.path() + "/help.html");
        Child<QPushButton>(f, "HelpButton")->click();
        QVERIFY(App().HelpForm->isVisible());
        // The fallback page holds both languages, so both headings are looked for.
        QVERIFY(Child<QTextBrowser>(App().HelpForm, "TheBrowser")->toPlainText().contains("Lexorin: help"));
        QVERIFY(
            Child<QTextBrowser>(App().HelpForm, "TheBrowser")->toPlainText().contains(U("Lexorin: справка")));
    }

    void theRepositoryHelpPageLoads()
    {
        QDir dir(FixturePath(""));
        // Two steps up from the fixture folder is where help.html is expected. The check below
        // prints the path if the page isn't there.
        dir.cdUp();
        dir.cdUp();
        QVERIFY2(QFileInfo::exists(dir.filePath("help.html")), qPrintable(dir.path()));
        DataFixture d;
        d.makeDb({{1, "aa"}});
        QDir::setCurrent(dir.path());
        TForm1* f = Start();
        Child<QPushButton>(f, "HelpButton")->click();
        const QString text = Child<QTextBrowser>(App().HelpForm, "TheBrowser")->toPlainText();
        QVERIFY(text.contains(U("Lexorin: справка")));
        QVERIFY(text.contains("Lexorin: help"));
    }

    void helpPlacement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("outer");   // left, top, outer width x height
        // The window fits; a top above 20 is brought down to 20.
        QTest::newRow("768 high: fits") << QSize(1024, 768) << QRect(118, 20, 828, 683);
        // Where the window doesn't fit, its size is the screen's less 40: 700 - 40 = 660 high
        // here, and 800 - 40 = 760 wide in the next row. A side that fits keeps its 828 or 683.
        QTest::newRow("700 high") << QSize(1024, 700) << QRect(118, 28, 828, 660);
        QTest::newRow("800 wide") << QSize(800, 768) << QRect(20, 20, 760, 683);
    }

    void helpPlacement()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, outer);
        // The form is built alone, without a start; the screen's size is passed in as numbers, so
        // the result doesn't depend on the real screen.
        THelpForm help;
        QCOMPARE(help.pos(), QPoint(127, 11));
        help.PlaceOnScreen(screen.width(), screen.height());
        QCOMPARE(help.pos(), outer.topLeft());
        // pos() includes the window frame but size() doesn't, so the outer size is first turned
        // into the client size.
        QCOMPARE(help.size(), ClientSizeOf(outer.width(), outer.height()));
        // The browser keeps fixed margins within the outer size: 828 - 17 = 811 and 683 - 38 =
        // 645, the size it also has before any placing.
        QCOMPARE(Child<QTextBrowser>(&help, "TheBrowser")->geometry(),
                 QRect(4, 6, outer.width() - 17, outer.height() - 38));
    }

    void browserFollowsTheWindow()
    {
        THelpForm help;
        QCOMPARE(Child<QTextBrowser>(&help, "TheBrowser")->geometry(), QRect(4, 6, 811, 645));
        help.resize(ClientSizeOf(600, 400));
        // A hidden widget may get its resize event only when it is shown, so the browser is
        // measured after show(): 600 - 17 = 583 and 400 - 38 = 362.
        help.show();
        QCOMPARE(Child<QTextBrowser>(&help, "TheBrowser")->size(), QSize(583, 362));
    }

private:
    // Written once by initTestCase and read by cleanup after each test.
    QString m_startDir;
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
