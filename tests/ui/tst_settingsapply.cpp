// The settings file applied at start-up and written at exit.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <sqlite3.h>

#include "app/Fonts.h"
#include "app/SettingsFile.h"
#include "drill/Drill.h"
#include "ui/options/FontForm.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "uitest.h"

// Runs the program on a settings file in a temporary data folder and checks both directions: what
// Start() carries from LXSettings.txt into the windows, App().prefs and the drill, and what
// closing the main window writes back. The usual path is a DataFixture with a store, a
// SettingsData encoded into the file, Start(), checks on widgets found by name, then close() and
// another look at the file. The file must be in place before Start(). App() and MessageBoxHook are
// shared by the tests, so cleanup() ends the run and clears the hook, and a test that starts twice
// calls EndWindowTest() in between.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Gives the entries in the order shown, so comparing with a literal list checks order and count as
// well as the texts. An empty box gives an empty list.
static QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The same for a list widget. Check marks are not part of the result; tests that care about them
// look at checkState() themselves.
static QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Three tails with their folders.
static void ThreeTails(DataFixture& d)
{
    // Names are given in lower case here, while the tests expect upper case in the boxes:
    // "...bb/Second story" is shown as "...BB/SECOND STORY". Only the second title differs from
    // its short name, so a mix-up of the two shows.
    d.makeDb({{1, "aa"}, {2, "bb"}, {3, "cc"}});
    d.makeTailFolder("aa", "...aa");
    d.makeTailFolder("bb", "...bb/Second story");
    d.makeTailFolder("cc", "...cc");
}

// A file as the program writes it for the three tails.
static SettingsData Sample()
{
    // Starts from FittingSettings() and sets just what the three tails need, so a test can spoil
    // one value and leave the rest valid.
    SettingsData s = FittingSettings();
    s.mode = 0;
    s.field = 0;
    s.wordBoxIndex = 1;
    s.activeTails = "*AA,BB/SECOND STORY,CC";
    // The tail box has two fixed entries before the tails, so index 3 is the second tail,
    // BB/SECOND STORY. The first tail, at index 2, is what a rejected index falls back to, so the
    // two cases can be told apart.
    s.tailIndex = 3;
    // One digit for each tail in the order of the line above: here the second tail alone is
    // checked.
    s.tailChecks = "010";
    return s;
}

static QStringList FileLines(const QString& path)
{
    // The last line is ended by CR LF too, so the split leaves an empty string at the end: a file
    // of 44 lines gives 45 entries. Indexes count from 0.
    return DecodeWin1251(ReadBytes(path)).split("\r\n");
}

class TestSettingsApply : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        EndWindowTest();
        // The hooks set by the tests capture their local lists by reference, so none may stay in
        // place for the next test.
        MessageBoxHook = nullptr;
    }

    // Alt+F4 ends the run as Close does, also with no window manager to
    // turn it into a close request; typed in another window it closes only
    // that window.
    void altF4ClosesTheWindowItIsTypedIn()
    {
        DataFixture d;
        ThreeTails(d);
        TForm1* f = Start();
        App().Setting->show();
        QApplication::setActiveWindow(App().Setting);
        // Keyboard focus needs an active window, which is why the Settings window is made active
        // first. The comparison after this proves that the key really goes to its button.
        Child<QPushButton>(App().Setting, "OKButton")->setFocus();
        QCOMPARE(QApplication::focusWidget(), (QWidget*)Child<QPushButton>(App().Setting, "OKButton"));
        QTest::keyClick(Child<QPushButton>(App().Setting, "OKButton"), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(App().Setting->isHidden());
        QVERIFY(f->isVisible());
        // Closing the Settings window is not the end of the run, so no settings file may exist
        // yet.
        QVERIFY(!QFile::exists(d.folder() + "LXSettings.txt"));
        QApplication::setActiveWindow(f);
        Child<QPushButton>(f, "NextButton")->setFocus();
        // Keys held down from before (a window closed with them) close
        // nothing: F4 repeating, or pressed with no Alt press seen.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, QString(), true);
        // sendEvent() delivers the bare F4 press. QTest::keyClick() with AltModifier sends a press
        // of Alt before it, which is the difference the checks here turn on.
        QApplication::sendEvent(Child<QPushButton>(f, "NextButton"), &repeated);
        QVERIFY(f->isVisible());
        QKeyEvent held(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        QApplication::sendEvent(Child<QPushButton>(f, "NextButton"), &held);
        QVERIFY(f->isVisible());
        // Now Alt is seen going down before F4, so the main window closes and the run ends with
        // the file written.
        QTest::keyClick(Child<QPushButton>(f, "NextButton"), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!f->isVisible());
        QCOMPARE(FileLines(d.folder() + "LXSettings.txt").size(), 45);
    }

    // Everything set in one run comes back in the next one.
    void writtenAtCloseRestoredAtStart()
    {
        DataFixture d;
        ThreeTails(d);
        TForm1* f = Start();
        // The values set from here on are chosen to be told apart from the defaults or from each
        // other, so that a setting lost or swapped on the way through the file shows in the second
        // half of the test.
        f->move(10, 20);
        f->resize(760, 450);
        Child<RadioGroup>(f, "ModeGroup")->setItemIndex(1);
        Child<RadioGroup>(f, "FieldGroup")->setItemIndex(1);
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(0);
        Child<QComboBox>(f, "TailBox")->setCurrentIndex(1);
        // Checked, unchecked, checked: this must become "101" in the file, in the order of the
        // list.
        Child<QListWidget>(App().Setting, "TailsBox")->item(0)->setCheckState(Qt::Checked);
        Child<QListWidget>(App().Setting, "TailsBox")->item(1)->setCheckState(Qt::Unchecked);
        Child<QListWidget>(App().Setting, "TailsBox")->item(2)->setCheckState(Qt::Checked);
        f->Transcription().SetBoxOpen(false);
        // The vocabularies that go with " весь".
        Child<QCheckBox>(App().Setting, "OSBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "DSBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "IdiomBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "KromeUsvoennogoBox")->setChecked(false);
        Child<QCheckBox>(App().Setting, "KromeStubbornBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "QCheck")->setChecked(false);
        Child<QCheckBox>(App().Setting, "ZCheck")->setChecked(true);
        Child<QCheckBox>(App().Setting, "GCheck")->setChecked(true);
        Child<QCheckBox>(App().Setting, "XCheck")->setChecked(false);
        Child<QCheckBox>(App().Setting, "FrazeLimitBox")->setChecked(true);
        Child<QComboBox>(App().Setting, "FrazeLimitNumber")->setCurrentIndex(4);
        // The fonts and colours are put straight into App().prefs, without going through a dialog;
        // what is tested is their way to the file and back.
        App().prefs.WordFont.font = QFont("DejaVu Sans");
        App().prefs.WordFont.font.setPointSize(17);
        App().prefs.WordFont.font.setItalic(true);
        App().prefs.WordFont.color = 0x123456;
        App().prefs.PhraseFont.font = QFont("Liberation Serif");
        App().prefs.PhraseFont.font.setPointSize(13);
        App().prefs.PhraseFont.font.setBold(true);
        App().prefs.PhraseFont.font.setItalic(true);
        App().prefs.PhraseFont.color = 0x00FF00;
        App().prefs.HighlightColor = 0x0000FF;
        App().prefs.ScreenVariableFont.font.setFamily("DejaVu Serif");
        App().prefs.ScreenVariableFont.font.setPointSize(15);
        App().prefs.ScreenFixedFont.font.setFamily("DejaVu Sans Mono");
        App().prefs.ScreenFixedFont.font.setPointSize(9);
        App().prefs.PrintVariableFont.font.setFamily("Liberation Sans");
        App().prefs.PrintFixedFont.font.setFamily("Liberation Mono");
        Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->setChecked(false);
        // The language goes last, so everything above was set while the interface still had its
        // starting language and must survive the switch.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QVERIFY(!App().prefs.RussianInterface);
        f->close();

        const QStringList lines = FileLines(d.folder() + "LXSettings.txt");
        QCOMPARE(lines.size(), 45);   // 44 lines, each ended by CR LF
        QCOMPARE(lines.at(10), QString("*AA,BB/SECOND STORY,CC"));
        QCOMPARE(lines.at(18), QString("101"));
        // Takes down the first run while the fixture stays, so the second Start() finds the same
        // folder and has the file as its one source for these settings.
        EndWindowTest();

        f = Start();
        QVERIFY(!App().prefs.RussianInterface);
        QCOMPARE(f->pos(), QPoint(10, 20));
        QCOMPARE(f->size(), QSize(760, 450));
        QCOMPARE(Child<RadioGroup>(f, "ModeGroup")->itemIndex(), 1);
        QCOMPARE(Child<RadioGroup>(f, "FieldGroup")->itemIndex(), 1);
        // The field chosen in the main window also has to reach the radio button in Settings and
        // the drill itself, not just the group it was set in.
        QVERIFY(Child<QRadioButton>(App().Setting, "ConspectBox")->isChecked());
        QVERIFY(App().drill.ConspectField());
        QVERIFY(!App().drill.StubbornField());
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), 0);
        // The two fixed entries are in English here because the language came back from the file
        // before the box was filled or relabelled; the tails follow from index 2.
        QCOMPARE(Items(Child<QComboBox>(f, "TailBox")),
                 QStringList({" any tail", "  list", "...AA", "...BB/SECOND STORY", "...CC"}));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 1);
        QCOMPARE(App().Setting->SavedTailIndex, 1);
        QCOMPARE(Items(Child<QListWidget>(App().Setting, "TailsBox")),
                 QStringList({"...AA", "...BB/SECOND STORY", "...CC"}));
        QCOMPARE(Items(Child<QListWidget>(App().TailsForm, "LeftListBox")),
                 Items(Child<QListWidget>(App().Setting, "TailsBox")));
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(0)->checkState(), Qt::Checked);
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(2)->checkState(), Qt::Checked);
        // " список" has its tail condition before any OK: the checked tails only.
        QVERIFY(App().Setting->TailsCondition.contains("aa", Qt::CaseInsensitive));
        QVERIFY(App().Setting->TailsCondition.contains("cc", Qt::CaseInsensitive));
        QVERIFY(!App().Setting->TailsCondition.contains("bb", Qt::CaseInsensitive));
        QVERIFY(!f->Transcription().BoxOpen());
        QVERIFY(Child<QCheckBox>(App().Setting, "OSBox")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "DSBox")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "IdiomBox")->isChecked());
        QVERIFY(!Child<QCheckBox>(App().Setting, "KromeUsvoennogoBox")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "KromeStubbornBox")->isChecked());
        QVERIFY(!Child<QCheckBox>(App().Setting, "QCheck")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "ZCheck")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "GCheck")->isChecked());
        QVERIFY(!Child<QCheckBox>(App().Setting, "XCheck")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "FrazeLimitBox")->isChecked());
        // isHidden() tells whether the box itself was hidden. isVisible() would be false for it as
        // long as the Settings window is not open.
        QVERIFY(!Child<QComboBox>(App().Setting, "FrazeLimitNumber")->isHidden());
        QCOMPARE(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->currentIndex(), 4);
        // family() returns the name asked for, not the face found for it, so these checks also
        // hold on a machine without the fonts.
        QCOMPARE(App().prefs.WordFont.font.family(), QString("DejaVu Sans"));
        QCOMPARE(App().prefs.WordFont.font.pointSize(), 17);
        QCOMPARE(App().prefs.WordFont.color, 0x123456);
        QVERIFY(!App().prefs.WordFont.font.bold());
        QVERIFY(App().prefs.WordFont.font.italic());
        QCOMPARE(App().prefs.PhraseFont.font.family(), QString("Liberation Serif"));
        QCOMPARE(App().prefs.PhraseFont.font.pointSize(), 13);
        QCOMPARE(App().prefs.PhraseFont.color, 0x00FF00);
        QVERIFY(App().prefs.PhraseFont.font.bold());
        QVERIFY(App().prefs.PhraseFont.font.italic());
        QCOMPARE(App().prefs.HighlightColor, 0x0000FF);
        QCOMPARE(App().prefs.ScreenVariableFont.font.family(), QString("DejaVu Serif"));
        QCOMPARE(App().prefs.ScreenVariableFont.font.pointSize(), 15);
        // It is not enough that the preferences hold the fonts: the grid must use the variable one
        // and the text window the fixed one right after the start.
        QCOMPARE(Child<QTableWidget>(f, "Grid")->font().family(), QString("DejaVu Serif"));
        QCOMPARE(Child<QTableWidget>(f, "Grid")->font().pointSize(), 15);
        QCOMPARE(App().prefs.ScreenFixedFont.font.family(), QString("DejaVu Sans Mono"));
        QCOMPARE(App().prefs.ScreenFixedFont.font.pointSize(), 9);
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->font().family(), QString("DejaVu Sans Mono"));
        QCOMPARE(App().prefs.PrintVariableFont.font.family(), QString("Liberation Sans"));
        QCOMPARE(App().prefs.PrintFixedFont.font.family(), QString("Liberation Mono"));
        QVERIFY(!Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->isChecked());
        QCOMPARE(Child<RadioGroup>(App().FontForm, "LanguageGroup")->itemIndex(), 1);
        QCOMPARE(Child<QPushButton>(f, "NextButton")->text(), QString("Next"));

        // Unchanged, the next exit writes the same file again.
        const QByteArray first = ReadBytes(d.folder() + "LXSettings.txt");
        f->close();
        QCOMPARE(ReadBytes(d.folder() + "LXSettings.txt"), first);
    }

    void rejectedFileGivesTheDefaults()
    {
        DataFixture d;
        ThreeTails(d);
        QByteArray bytes = EncodeSettingsFile(Sample());
        // The match starts at the CR, so at + 2 is the 7, at + 3 the 6 and at + 4 the 8 of the
        // width line. If the line were missing, indexOf() would give -1 and the check below would
        // stop the test.
        const int at = bytes.indexOf("\r\n768\r\n");
        QVERIFY(at > 0);
        bytes[at + 4] = '9';   // 769: the checksum no longer matches
        WriteBytes(d.folder() + "LXSettings.txt", bytes);
        TForm1* f = Start();
        const QRect screen = f->screen()->geometry();
        // The window is centred as 756 by 480, while its own size is 8 less across and 38 less
        // down, 748 by 442. On a screen of 800 by 600 the corner is at (22, 60).
        QCOMPARE(f->pos(), QPoint((screen.width() - 756) / 2, (screen.height() - 480) / 2));
        QCOMPARE(f->size(), QSize(748, 442));
        // Sample() asks for index 3. Index 2, the first tail, shows that nothing of the rejected
        // file was used, not even lines that were fine by themselves.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 2);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...AA"));
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), U(" из ОС"));
    }

    void geometryOffScreenIsCentredWithItsSize()
    {
        DataFixture d;
        ThreeTails(d);
        QScreen* screen = QGuiApplication::primaryScreen();
        const int W = screen->geometry().width();
        const int H = screen->geometry().height();
        SettingsData s = Sample();
        // With the width of 768 the right edge lies at W + 68. On a screen 800 wide the window
        // would reach from 100 to 868.
        s.left = W - 700;   // the right edge past the screen's
        s.top = 5;
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(s));
        TForm1* f = Start();
        // Only the position is given up: the corner comes from the file's own 768 by 488, and the
        // size stays 760 by 450. At 800 by 600 that is (16, 56).
        QCOMPARE(f->pos(), QPoint((W - 768) / 2, (H - 488) / 2));
        QCOMPARE(f->size(), QSize(760, 450));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...BB/SECOND STORY"));
    }

    // Positions, sizes and font sizes no screen can show are rejected values:
    // the window is centred at its designed size, the fonts keep their
    // defaults, and nothing out of range is written back.
    void outOfRangeValuesAreRejected_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fontSize");
        // 10 + 2147483647 does not fit an int, so this row also catches a range check that adds
        // position and size before comparing.
        QTest::newRow("huge size") << 10 << 20 << 2147483647 << 2147483647 << 14;
        QTest::newRow("huge position") << 2147483647 << 2147483647 << 768 << 488 << 14;
        // The lowest int is written as a difference because 2147483648 is itself too large for an
        // int literal.
        QTest::newRow("lowest position") << -2147483647 - 1 << -2147483647 - 1 << 768 << 488 << 14;
        QTest::newRow("negative size") << 10 << 20 << -5 << -5 << 14;
        QTest::newRow("huge font") << 10 << 20 << 768 << 488 << 2147483647;
        QTest::newRow("tiny font") << 10 << 20 << 768 << 488 << 1;
        // Sizes of 6 to 72 are accepted below, so 73 is the first one too many.
        QTest::newRow("font of 73") << 10 << 20 << 768 << 488 << 73;
    }
    void outOfRangeValuesAreRejected()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fontSize);
        DataFixture d;
        ThreeTails(d);
        SettingsData s = Sample();
        s.left = left;
        s.top = top;
        s.width = width;
        s.height = height;
        // One size goes to all four fonts, so each of them has to pass the range check by itself.
        s.wordFont.size = s.phraseFont.size = fontSize;
        s.screenVariableSize = s.screenFixedSize = fontSize;
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(s));
        TForm1* f = Start();
        const QRect screen = f->screen()->geometry();
        // The rows with a bad font keep a good geometry, and only they have both this width and
        // this left edge. They must open where the file says: a bad font size does not spoil the
        // position.
        if (width == 768 && left == 10) {
            QCOMPARE(f->pos(), QPoint(10, 20));
            QCOMPARE(f->size(), QSize(760, 450));
        } else {
            // The screen's own corner is added because a screen need not start at (0, 0).
            QCOMPARE(f->pos(),
                     QPoint(screen.x() + (screen.width() - 756) / 2,
                            screen.y() + (screen.height() - 480) / 2));
            QCOMPARE(f->size(), QSize(748, 442));
        }
        // 14 is the one font size in the table that is in range, so just those rows can ask for
        // the exact value. For the others it is enough that the size ended up between 6 and 72.
        const bool fontKept = fontSize == 14;
        for (const LxFont* font : {&App().prefs.WordFont, &App().prefs.PhraseFont,
                                   &App().prefs.ScreenVariableFont, &App().prefs.ScreenFixedFont}) {
            QVERIFY(font->font.pointSize() >= 6 && font->font.pointSize() <= 72);
            if (fontKept)
                QCOMPARE(font->font.pointSize(), 14);
        }
        // The text still shows the chosen tail: the other values were applied.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...BB/SECOND STORY"));
        f->close();
        // The file is read again after the close, because a bad value that was corrected on the
        // screen alone would come back at the next start.
        const std::optional<SettingsData> back = ReadSettingsFile(d.folder() + "LXSettings.txt");
        QVERIFY(back);
        QVERIFY(back->width > 0 && back->width <= screen.width());
        QVERIFY(back->height > 0 && back->height <= screen.height());
        QVERIFY(back->left >= 0 && back->left < screen.width());
        QVERIFY(back->top >= 0 && back->top < screen.height());
        for (int size :
             {back->wordFont.size, back->phraseFont.size, back->screenVariableSize, back->screenFixedSize})
            QVERIFY2(size >= 6 && size <= 72, qPrintable(QString::number(size)));
    }

    // A start that could not read the store leaves the tail settings of the
    // file alone: the active tails, the tail index and the check marks.
    void unreadableStoreKeepsTheTailSettings_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("voc missing") << "no voc";
        QTest::newRow("locked by another program") << "locked";
    }
    void unreadableStoreKeepsTheTailSettings()
    {
        QFETCH(QString, damage);
        DataFixture d;
        ThreeTails(d);
        const SettingsData s = Sample();
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(s));
        sqlite3* other = nullptr;
        if (damage == "garbage") {
            QByteArray bytes = ReadBytes(d.dbPath());
            // An SQLite file begins with a 16-byte header string. The replacement is 16 characters
            // long as well, so the file keeps its length and just stops being recognised as a
            // database.
            bytes.replace(0, 16, "not a database!!");
            QVERIFY(WriteBytes(d.dbPath(), bytes));
        } else if (damage == "no voc") {
            // The connection lives in this branch only, so it is out of the way before the program
            // opens the store.
            Database db;
            db.open(d.dbPath());
            db.exec("Drop table voc");
        } else {
            // Another copy of the program holds the store for the whole start.
            QCOMPARE(sqlite3_open(d.dbPath().toUtf8().constData(), &other), SQLITE_OK);
            // The transaction is left open on purpose: it is rolled back after the program has
            // closed, so the exit meets the lock as well as the start.
            QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; Update voc set Mark=0", nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        // The start gives up on the lock after the busy timeout, made short.
        TForm1* f = Start(other ? 100 : Database::BusyTimeoutMs);
        f->close();
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        const std::optional<SettingsData> back = ReadSettingsFile(d.folder() + "LXSettings.txt");
        QVERIFY(back);
        // Had the exit taken these from the empty boxes of the failed start, the learner's choice
        // of tails would be lost. They must equal what was written before the start.
        QCOMPARE(back->activeTails, s.activeTails);
        QCOMPARE(back->tailIndex, s.tailIndex);
        QCOMPARE(back->tailChecks, s.tailChecks);
        // A value that has nothing to do with tails has to survive as well.
        QCOMPARE(back->wordFont.face, s.wordFont.face);
    }

    void activeTailsLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("tailBox");
        QTest::addColumn<QStringList>("tailsBox");
        const QString any = U(" любой"), list = U(" список");
        // The line decides the order and the choice: "cc" comes first and is found in spite of its
        // lower case, and BB, which the line does not name, is left out. Index 3 is then "...AA".
        QTest::newRow("order of the line")
            << "*cc,AA" << 3 << QStringList({any, list, "...CC", "...AA"}) << QStringList({"...CC", "...AA"});
        // With a single tail there is nothing to choose between, so the two fixed entries are gone
        // and index 0 is the tail itself.
        QTest::newRow("one tail stands alone")
            << "*BB/SECOND STORY" << 0 << QStringList({"...BB/SECOND STORY"})
            << QStringList({"...BB/SECOND STORY"});
        // Of the three names just CC exists in the store. What counts is the tails left after
        // dropping, so the box shows it alone, as in the row above.
        QTest::newRow("unknown tails dropped")
            << "*ZZ,CC,GONE/X" << 0 << QStringList({"...CC"}) << QStringList({"...CC"});
        // No tail at all is not treated like one tail: the fixed entries stay, and the list in
        // Settings is empty.
        QTest::newRow("none left") << "*ZZ" << 0 << QStringList({any, list}) << QStringList();
        // Without the leading "*" the line is ignored and all three tails come from the store. The
        // index is still used: 2 is "...AA".
        QTest::newRow("not a tails line: from the database")
            << "AA,BB" << 2 << QStringList({any, list, "...AA", "...BB/SECOND STORY", "...CC"})
            << QStringList({"...AA", "...BB/SECOND STORY", "...CC"});
    }

    void activeTailsLine()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QStringList, tailBox);
        QFETCH(QStringList, tailsBox);
        DataFixture d;
        ThreeTails(d);
        SettingsData s = Sample();
        s.activeTails = line;
        s.tailIndex = index;
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(s));
        TForm1* f = Start();
        QCOMPARE(Items(Child<QComboBox>(f, "TailBox")), tailBox);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), index);
        QCOMPARE(Items(Child<QListWidget>(App().Setting, "TailsBox")), tailsBox);
        // The left list of the tails window is compared just for lines that start with "*", the
        // ones that name active tails.
        if (line.startsWith('*'))
            QCOMPARE(Items(Child<QListWidget>(App().TailsForm, "LeftListBox")), tailsBox);
    }

    // A tail index the tail box cannot show selects the first tail, and the
    // index shown is the one written back at exit.
    void tailIndexOutOfRange_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("tail");
        // Three tails and two fixed entries make indexes 0 to 4, so 99 is past the end and falls
        // back to 2, the first tail.
        QTest::newRow("99") << "*AA,BB/SECOND STORY,CC" << 99 << 2 << "...AA";
        QTest::newRow("-1") << "*AA,BB/SECOND STORY,CC" << -1 << 2 << "...AA";
        // 4 was right for three tails. With GONE dropped the box ends at index 3, so the choice
        // falls back to 2, which is "...CC" in the order of the line.
        QTest::newRow("a tail gone") << "*CC,GONE,AA" << 4 << 2 << "...CC";
        // One tail is left and stands alone, so the first tail is at index 0 here, not 2.
        QTest::newRow("one tail left") << "*GONE,BB/SECOND STORY" << 3 << 0 << "...BB/SECOND STORY";
    }
    void tailIndexOutOfRange()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(int, shown);
        QFETCH(QString, tail);
        DataFixture d;
        ThreeTails(d);
        SettingsData s = Sample();
        s.activeTails = line;
        s.tailIndex = index;
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(s));
        TForm1* f = Start();
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), shown);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), tail);
        // The saved index has to follow the correction too, not keep the number from the file.
        QCOMPARE(App().Setting->SavedTailIndex, shown);
        f->close();
        const std::optional<SettingsData> back = ReadSettingsFile(d.folder() + "LXSettings.txt");
        QVERIFY(back);
        QCOMPARE(back->tailIndex, shown);
    }

    // One active tail: the line names it without its dots, and the next start
    // lists it alone.
    void oneActiveTail()
    {
        DataFixture d;
        d.makeDb({{7, "solo"}});
        d.makeTailFolder("solo", "...solo/Lonely");
        TForm1* f = Start();
        QCOMPARE(Items(Child<QComboBox>(f, "TailBox")), QStringList({"...SOLO/LONELY"}));
        f->close();
        // The three dots belong to the shown name only; in the file the "*" stands before the
        // plain name. The line after it holds the tail index, 0 for a tail that stands alone.
        QCOMPARE(FileLines(d.folder() + "LXSettings.txt").at(10), QString("*SOLO/LONELY"));
        QCOMPARE(FileLines(d.folder() + "LXSettings.txt").at(11), QString("0"));
        EndWindowTest();
        // The second start reads the line just written, which shows that the program understands
        // its own form for a single tail.
        f = Start();
        QCOMPARE(Items(Child<QComboBox>(f, "TailBox")), QStringList({"...SOLO/LONELY"}));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 0);
        QVERIFY(Child<QPushButton>(f, "NovellaButton")->isEnabled());
    }

    void maximisedWindowWritesItsNormalGeometry()
    {
        DataFixture d;
        ThreeTails(d);
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(Sample()));
        TForm1* f = Start();
        QCOMPARE(f->pos(), QPoint(10, 20));
        f->showMaximized();
        // Maximising may take effect only after some events, so both checks wait. The second one
        // matters most: while the size was still 760 by 450, the test would pass without having
        // tested anything.
        QTRY_VERIFY(f->isMaximized());
        QTRY_VERIFY(f->size() != QSize(760, 450));
        f->close();
        const QStringList lines = FileLines(d.folder() + "LXSettings.txt");
        QCOMPARE(lines.mid(3, 4), QStringList({"10", "20", "768", "488"}));
    }

    void saveBoxUncheckedLeavesTheFile()
    {
        DataFixture d;
        ThreeTails(d);
        const QByteArray old = EncodeSettingsFile(Sample());
        WriteBytes(d.folder() + "LXSettings.txt", old);
        TForm1* f = Start();
        // The move makes sure that a file written in spite of the unchecked box would differ from
        // the old one.
        f->move(30, 40);
        Child<QCheckBox>(App().Setting, "SaveBox")->setChecked(false);
        f->close();
        QCOMPARE(ReadBytes(d.folder() + "LXSettings.txt"), old);
    }

    void writeErrorIsShownAndTheRunEnds()
    {
        DataFixture d;
        ThreeTails(d);
        // A folder in the file's place cannot be replaced by a file.
        QDir().mkpath(d.folder() + "LXSettings.txt/inside");
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        TForm1* f = Start();
        f->close();
        // The hook is set before Start(), so the count covers the whole run: the start passes over
        // the folder without a message, and the exit shows just one.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains("LXSettings.txt"));
        QVERIFY(!f->isVisible());
        QVERIFY(QFileInfo(d.folder() + "LXSettings.txt").isDir());
    }

    // A full disk at exit: the settings file on disk stays as it was, whole,
    // and the learner is told what was not saved and why.
    void fullDiskAtExitKeepsTheFileAndSaysSo_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << true;
        QTest::newRow("English") << false;
    }
    void fullDiskAtExitKeepsTheFileAndSaysSo()
    {
        QFETCH(bool, russian);
        DataFixture d;
        // Set up before ThreeTails() puts the first files into the folder. As the later local it
        // is also destroyed before the fixture that owns the folder.
        NearlyFullDisk disk(d.folder(), 1 << 20);
        ThreeTails(d);
        SettingsData s = Sample();
        s.russian = russian;
        const QByteArray old = EncodeSettingsFile(s);
        QVERIFY(WriteBytes(d.folder() + "LXSettings.txt", old));
        // The disk is filled only now, since the store and the old settings file needed room to be
        // written.
        QVERIFY(disk.fill(0));
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        TForm1* f = Start();
        // Gives the exit something new to save, so that an unchanged file means the write failed
        // and not that it wrote the same bytes.
        f->move(30, 40);
        f->close();
        QCOMPARE(ReadBytes(d.folder() + "LXSettings.txt"), old);
        // Exactly these two names: a half-written temporary file left beside them would fail here.
        QCOMPARE(disk.files(), (QStringList {"LexorinDB.db", "LXSettings.txt"}));
        QCOMPARE(shown.size(), 1);
        const QString& text = shown.first();
        QVERIFY2(text.startsWith(russian ? U("Настройки не сохранены.")
                                         : QString("The settings were not saved.")),
                 qPrintable(text));
        QVERIFY(text.contains(d.folder() + "LXSettings.txt"));
        // The reason is compared only where a small disk could be mounted; elsewhere the write
        // fails in another way, and the opening words and the path are checked alone.
        if (disk.mounted())
            QVERIFY2(text.endsWith(russian ? U(": на диске нет места.")
                                           : QString(": no space left on the disk.")),
                     qPrintable(text));
    }

    // A link in the store's place, even a dangling one: the store is refused
    // with a message in the interface's language, and nothing is made at the
    // link's target.
    void linkInTheStoresPlace_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << true;
        QTest::newRow("English") << false;
    }
    void linkInTheStoresPlace()
    {
        QFETCH(bool, russian);
        DataFixture d;
        QVERIFY(QDir().mkpath(d.folder()));
        QVERIFY(QDir().mkpath(d.tmp.path() + "/elsewhere"));
        const QString target = d.tmp.path() + "/elsewhere/LexorinDB.db";
        // link() takes the target first and the link's name second. The target is never created,
        // so the link points at nothing, and opening the store through it could make a new file
        // over there.
        QVERIFY(QFile::link(target, d.dbPath()));
        SettingsData s = Sample();
        s.russian = russian;
        const QByteArray old = EncodeSettingsFile(s);
        QVERIFY(WriteBytes(d.folder() + "LXSettings.txt", old));
        TForm1* f = Start();
        const QString message = App().ErrorForm->message();
        QVERIFY2(message.contains(d.dbPath()), qPrintable(message));
        QVERIFY2(message.contains(russian ? U("на её месте стоит ссылка")
                                          : QString("a link stands in its place")),
                 qPrintable(message));
        QVERIFY(!QFileInfo::exists(target));
        // Looks at the whole folder, hidden entries included, so that a side file next to the
        // target would be noticed as well as the target itself.
        QVERIFY(QDir(d.tmp.path() + "/elsewhere")
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // The link stays where it is: it is neither removed nor replaced by a store.
        QVERIFY(QFileInfo(d.dbPath()).isSymLink());
        f->close();
        // The tails the file names are kept for the store put right again.
        const std::optional<SettingsData> back = ReadSettingsFile(d.folder() + "LXSettings.txt");
        QVERIFY(back);
        QCOMPARE(back->activeTails, s.activeTails);
        // Asked again after the close, because the exit could reach for the store too.
        QVERIFY(!QFileInfo::exists(target));
    }

    // A store that lost one of its tables gets it back empty; the learner is
    // told, and the rows of the other table are untouched.
    void storeWithOneTableIsRepaired_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::newRow("phrases lost") << "phrases";
        QTest::newRow("words lost") << "voc";
    }
    void storeWithOneTableIsRepaired()
    {
        QFETCH(QString, dropped);
        DataFixture d;
        ThreeTails(d);
        {
            // The inner block ends the connection before Start() opens the same file.
            Database db;
            db.open(d.dbPath());
            db.exec("Drop table " + dropped);
        }
        const QString kept = dropped == "voc" ? "phrases" : "voc";
        const int keptRows = d.count("select count(*) from " + kept);
        // With no rows to begin with, the comparison after the start would hold even if the kept
        // table had been emptied.
        QVERIFY(keptRows > 0);
        TForm1* f = Start();
        const QString message = App().ErrorForm->message();
        // The message names both the table and the file, and it must be the program's own wording:
        // the database's raw error text is ruled out by the next check.
        QVERIFY2(message.contains(dropped) && message.contains(d.dbPath()), qPrintable(message));
        QVERIFY(!message.contains("no such table"));
        QCOMPARE(d.count("select count(*) from " + dropped), 0);
        QCOMPARE(d.count("select count(*) from " + kept), keptRows);
        // The tails can be compared only when voc is the table that was kept. The box then lists
        // all three, although phrases is empty.
        if (dropped == "phrases") {
            // The tails are all there, and the drill runs.
            QCOMPARE(Items(Child<QComboBox>(f, "TailBox")),
                     QStringList({U(" любой"), U(" список"), "...AA", "...BB/SECOND STORY", "...CC"}));
            // One step of the drill shows that an empty phrases table does not stop a word from
            // being shown.
            Child<QPushButton>(f, "NextButton")->click();
            QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("word"));
        }
        f->close();
    }
};

QTEST_MAIN(TestSettingsApply)
#include "tst_settingsapply.moc"
