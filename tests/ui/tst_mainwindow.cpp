// The main window: start-up, layout, clearing and keys.
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "drill/WorkList.h"
#include "ui/common/Placeholders.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "uitest.h"
#include "../unit/drilltest.h"

// Runs the main window and its companion forms under Qt Test, reading their controls through
// Child<> by object name. Each test first declares a DataFixture and puts into it the database and
// tail folders it needs, and then calls Start(), because start-up reads what it finds there.
// Results are checked on three sides: the controls, the drill and forms held by App(), and the
// database through the fixture's count(). App() is shared by all tests, so EndWindowTest() follows
// each of them. U() turns UTF-8 literals into QString for the Cyrillic texts.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// A slot with a _data twin runs once for each row the twin adds, with a fresh DataFixture and
// Start() each time, so a row can't rely on what an earlier one left in the window.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row, also when a failed check has returned
    // early. The test's local DataFixture is already destroyed by then.
    void cleanup() { EndWindowTest(); }

    void windowsInTheirOrder()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        Start();
        const QList<QPair<QWidget*, QPair<const char*, const char*>>> windows = {
            {(QWidget*)App().Form1, {"TForm1", "Lexorin 4.0"}},
            {(QWidget*)App().Setting, {"TSetting", "Lexorin - Options"}},
            {(QWidget*)App().ErrorForm, {"TErrorForm", "Error"}},
            {(QWidget*)App().MaskingForm, {"TMaskingForm", "Lexorin - Masking"}},
            {(QWidget*)App().MaskedForm, {"TMaskedForm", "Lexorin - the marked"}},
            {(QWidget*)App().TailsForm, {"TTailsForm", "XBOCTbI"}},
            {(QWidget*)App().FilesOKForm, {"TFilesOKForm", "Checked"}},
            {(QWidget*)App().FontForm, {"TFontForm", "Lexorin - Fonts"}},
            {(QWidget*)App().MeaningForm, {"TMeaningForm", "MeaningForm"}},
            {(QWidget*)App().HelpForm, {"THelpForm", "Lexorin - Help"}},
            {(QWidget*)App().ErrorTailsForm, {"TErrorTailsForm", "Errors"}},
        };
        for (const auto& w : windows) {
            QVERIFY(w.first);
            QCOMPARE(w.first->objectName(), QString(w.second.first));
            QCOMPARE(w.first->windowTitle(), QString(w.second.second));
            // One comparison covers both cases: Form1 must be on the screen, and the ten other
            // windows, the error box among them, must exist but stay hidden.
            QCOMPARE(w.first->isVisible(), w.first == App().Form1);
        }
        // Every picture of the window is there and has its designed size.
        for (QLabel* l :
             {Child<QLabel>(App().Form1, "ImageO"), Child<QLabel>(App().Form1, "ImageG"),
              Child<QLabel>(App().Form1, "ImageX"), (QLabel*)Child<ClickLabel>(App().Form1, "Strelki")})
            QCOMPARE(l->pixmap().size(), l->size());
        QVERIFY(!Child<QToolButton>(App().Form1, "CloseBar")->icon().isNull());
        QCOMPARE(QPixmap(":/assets/OpenBar.png").size(), QSize(12, 72));
    }

    // Covers the state of a first screen with two tails whose folders are complete: place and
    // size, the tail list, which buttons are on, and the drill's starting values.
    void startWithoutSettings()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        d.makeTailFolder("aa", "...aa");
        d.makeTailFolder("bb", "...bb/Second story");
        TForm1* f = Start();
        const QRect screen = f->screen()->geometry();
        // The window is centred by its outer size, frame included: on a 1920 by 1080 screen this
        // gives (582, 300). The next check uses the client size, which is 8 narrower and 38 lower.
        QCOMPARE(f->pos(), QPoint((screen.width() - 756) / 2, (screen.height() - 480) / 2));
        QCOMPARE(f->size(), QSize(748, 442));
        QStringList items;
        for (int i = 0; i < Child<QComboBox>(f, "TailBox")->count(); ++i)
            items << Child<QComboBox>(f, "TailBox")->itemText(i);
        // With more than one tail the box begins with two general entries, "any" and "list", so
        // the tails start at index 2, which is also the entry selected at start. Titles appear in
        // capitals whatever their case in the tail's file.
        QCOMPARE(items, QStringList({U(" любой"), U(" список"), "...AA", "...BB/SECOND STORY"}));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 2);
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), U(" из ОС"));
        // The options list holds the tails alone, without the two general entries, hence 2 here
        // against 4 in the main window's box.
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->count(), 2);
        QVERIFY(Child<QCheckBox>(App().Setting, "SaveBox")->isChecked());
        QVERIFY(Child<QPlainTextEdit>(f, "FileErrorMemo")->isHidden());
        QVERIFY(!App().ErrorForm->isVisible());
        // First screen: only the always-on buttons and those of a single tail.
        for (QPushButton* b :
             {Child<QPushButton>(f, "NextButton"), Child<QPushButton>(f, "HelpButton"),
              Child<QPushButton>(f, "OptionsButton"), Child<QPushButton>(f, "CloseButton"),
              Child<QPushButton>(f, "NovellaButton"), Child<QPushButton>(f, "ConspectButton"),
              Child<QPushButton>(f, "OSButton"), Child<QPushButton>(f, "DSButton")})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // These stay off while no word is shown. ClearButton is off because nothing is on show
        // yet; in missingFolderAndFile() the report alone is enough to turn it on.
        for (QPushButton* b : {Child<QPushButton>(f, "MeaningButton"), Child<QPushButton>(f, "ExampleButton"),
                               Child<QPushButton>(f, "ClearButton"), Child<QPushButton>(f, "UsvoenoButton"),
                               Child<QPushButton>(f, "PrintButton")})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(Child<QLabel>(f, "ProgonLabel")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QVERIFY(!Child<QLabel>(f, "TranscriptionWindow")->isHidden());
        // The two bars are alternatives: CloseBar shows while the transcription box is open,
        // OpenBar while it is closed. The box starts open.
        QVERIFY(!Child<QToolButton>(f, "CloseBar")->isHidden());
        QVERIFY(Child<QToolButton>(f, "OpenBar")->isHidden());
        // The history has its full size from the start instead of growing, and the position begins
        // at 1, so an unused history can't be recognised by an empty list.
        QCOMPARE(App().drill.History().size(), HistorySize);
        QCOMPARE(App().drill.HistoryPos(), 1);
        // Control fonts follow the size rule (96 dpi here).
        QCOMPARE(Child<QPushButton>(f, "NextButton")->font().pointSize(), ScreenSizeFromN(1056));
        // The expected size goes through the same ScreenSizeFromN(), so these two checks pin the
        // argument each control uses, not a number of points.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->font().pointSize(), ScreenSizeFromN(1536));
    }

    // With one tail the two general entries are left out, so the box holds that tail alone at
    // index 0 and there is no choice of several tails. The buttons that need one definite tail are
    // therefore on.
    void singleTail()
    {
        DataFixture d;
        // The sole tail has number 4, which shows that its place in the lists doesn't follow from
        // its number.
        d.makeDb({{4, "aa"}});
        d.makeTailFolder("aa", "...aa");
        TForm1* f = Start();
        QCOMPARE(Child<QComboBox>(f, "TailBox")->count(), 1);
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...AA"));
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->count(), 1);
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(0)->text(), QString("...AA"));
        QVERIFY(!f->Selectors().ManyTailsSpecified());
        for (QPushButton* b :
             {Child<QPushButton>(f, "NovellaButton"), Child<QPushButton>(f, "ConspectButton"),
              Child<QPushButton>(f, "OSButton"), Child<QPushButton>(f, "DSButton")})
            QVERIFY(b->isEnabled());
    }

    // A first start: the demo tail is the one active tail, in the main
    // window's box and in the options window's list, checked there.
    void firstStartListsTheDemoTail()
    {
        // There is no makeDb() here: with no database file to open, start-up creates one and puts
        // the demo tail into it.
        DataFixture d;
        TForm1* f = Start();
        QCOMPARE(Child<QComboBox>(f, "TailBox")->count(), 1);
        const QString title = Child<QComboBox>(f, "TailBox")->itemText(0);
        QVERIFY2(title.startsWith("...DEMO"), qPrintable(title));
        App().Setting->show();
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->count(), 1);
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(0)->text(), title);
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->item(0)->checkState(), Qt::Checked);
        // OK is pressed with nothing changed in the options, so applying them must keep the
        // selection as it was.
        Child<QPushButton>(App().Setting, "OKButton")->click();
        // The options' OK leaves the demo tail drilled.
        Child<QPushButton>(f, "NextButton")->click();
        // CurrentTail() gives the tail's name in the database, in small letters, not the title
        // shown in the box.
        QCOMPARE(App().drill.CurrentTail(), QString("demo"));
    }

    // A title wider than the narrow box is whole in the opened list and in
    // the hint.
    void longTailTitleFitsTheList()
    {
        DataFixture d;
        d.makeDb({{4, "aa"}});
        d.makeTailFolder("aa", "...AA/A RATHER LONG STORY TITLE");
        TForm1* f = Start();
        const QString title = Child<QComboBox>(f, "TailBox")->currentText();
        QCOMPARE(title, QString("...AA/A RATHER LONG STORY TITLE"));
        // The event carries the same point twice, in the box's own coordinates and in the
        // screen's. Sending it directly brings up the hint at once, with no hovering delay, so its
        // text can be read on the next line.
        QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5),
                        Child<QComboBox>(f, "TailBox")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Child<QComboBox>(f, "TailBox"), &hint);
        QCOMPARE(QToolTip::text(), title);
        // The box itself must not grow with the title, so the extra room has to come from the
        // opened list.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->width(), 93);
        QTest::mouseClick(Child<QComboBox>(f, "TailBox"), Qt::LeftButton);   // opens the list
        // Strictly greater, since an entry needs some space beside its text; a width equal to the
        // text's would leave none.
        QVERIFY(Child<QComboBox>(f, "TailBox")->view()->minimumWidth()
                > Child<QComboBox>(f, "TailBox")->view()->fontMetrics().horizontalAdvance(title));
        // An open popup holds the mouse and keyboard, so it is closed before the test ends.
        Child<QComboBox>(f, "TailBox")->hidePopup();
    }

    // Two kinds of loss at once: tail aa has no folder at all, and bb has a folder with one file
    // short.
    void missingFolderAndFile()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        // The list names the files to make and leaves out cds, the one the report must then
        // mention.
        d.makeTailFolder("bb", "...bb", {"nov", "os", "ds", "cct", "cos"});
        TForm1* f = Start();
        const QStringList lines = Child<QPlainTextEdit>(f, "FileErrorMemo")->toPlainText().split('\n');
        // The report has one line per problem, in the order of the tails. A missing folder gives a
        // single line for the folder, not one for each file that would be in it.
        QCOMPARE(lines,
                 QStringList({
                     U("Не найдена папка '") + d.folder() + "aa'",
                     U(" В папке \"") + d.folder()
                         + U("bb\" не найден файл \"cds\" (доп. словник к конспекту)"),
                 }));
        QVERIFY(!Child<QPlainTextEdit>(f, "FileErrorMemo")->isHidden());
        QVERIFY(Child<QPushButton>(f, "ClearButton")->isEnabled());
        // The missing nov file of aa gives the fallback title and the error box.
        QCOMPARE(Child<QComboBox>(f, "TailBox")->itemText(2), QString("...AA"));
        // The error box names the file relative to the data folder, while the report above gives
        // the full path.
        QCOMPARE(App().ErrorForm->message(), U("Файл aa/nov.html не найден."));
    }

    void freshDataFolderGetsTheDemo()
    {
        DataFixture d;
        // The fixture chooses a folder without creating it. If the folder were already there, the
        // checks below wouldn't show that start-up makes it.
        QVERIFY(!QFileInfo::exists(d.folder()));
        TForm1* f = Start();
        QVERIFY(f->store.db.isOpen());
        QVERIFY(QFileInfo::exists(d.dbPath()));
        // These totals belong to the demo's contents and have to change along with it. The phrases
        // are counted without a tail condition, which works because a fresh store holds nothing
        // but the demo.
        QCOMPARE(d.count("select count(*) from voc where Tail='demo'"), 33);
        QCOMPARE(d.count("select count(*) from phrases"), 58);
        QVERIFY(QFileInfo::exists(d.folder() + "demo/nov.htm"));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentText(), QString("...DEMO/BEACON"));
        // A new learner sees no error and no missing-file report.
        QVERIFY(!App().ErrorForm->isVisible());
        QVERIFY(App().ErrorForm->message().isEmpty());
        QVERIFY(Child<QPlainTextEdit>(f, "FileErrorMemo")->isHidden());
        // The first Next already shows a word of the demo.
        Child<QPushButton>(f, "NextButton")->click();
        QVERIFY(!Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
    }

    void anExistingStoreNeverGetsTheDemo()
    {
        DataFixture d;
        // This makes a database with its tables but no words. The demo depends on the database
        // file being absent, not on its tables being empty.
        d.makeDb({});
        Start();
        QCOMPARE(d.count("select count(*) from voc"), 0);
        QVERIFY(!QFileInfo::exists(d.folder() + "demo"));
    }

    // A database file without the two tables (empty, or made by another
    // program) gets them as a new one does, silently; one with a single table
    // gets the other with its indexes, leaves the one it has as it is, and
    // the learner is told.
    void databaseWithoutTablesGetsThem_data()
    {
        // Each row gives the SQL run on an empty file before start-up, the tables expected
        // afterwards without the review ones, the indexes expected on voc and phrases, and whether
        // the learner gets a message.
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("indexes");
        QTest::addColumn<bool>("told");
        QTest::newRow("0 bytes") << "" << 2 << 6 << false;
        // The foreign table is kept and counted too: other, voc and phrases make 3.
        QTest::newRow("another table only") << "create table other (x)" << 3 << 6 << false;
        // Just voc is added here, and its 4 indexes with it. The existing phrases table has none
        // and gets none, so the total is 4 and not 6.
        QTest::newRow("phrases only") << "create table phrases (NomerHvosta integer)" << 2 << 4 << true;
    }
    void databaseWithoutTablesGetsThem()
    {
        QFETCH(QString, made);
        QFETCH(int, tables);
        QFETCH(int, indexes);
        QFETCH(bool, told);
        DataFixture d;
        // SQLite opens a file of 0 bytes as an empty database. Because the file exists, this start
        // isn't taken for a first one and no demo is added, as the check for 0 words below
        // confirms.
        QVERIFY(WriteBytes(d.dbPath(), QByteArray()));
        // The block ends the life of this connection before Start() opens the same file.
        if (!made.isEmpty()) {
            Database db;
            db.open(d.dbPath());
            db.exec(made);
        }
        TForm1* f = Start();
        QVERIFY(f->store.db.isOpen());
        // The review tables come beside them, in a store of any age.
        QCOMPARE(d.count("select count(*) from sqlite_master where type='table' and name not like "
                         "'review%'"),
                 tables);
        QCOMPARE(d.count("select count(*) from sqlite_master where type='table' and name in "
                         "('review_log', 'review_state')"),
                 2);
        QCOMPARE(d.count("select count(*) from voc"), 0);
        // Limiting the count to these two tables keeps any index of the review tables out of it.
        QCOMPARE(d.count("select count(*) from sqlite_master where type='index' and tbl_name in "
                         "('voc', 'phrases')"),
                 indexes);
        if (told)
            QVERIFY2(App().ErrorForm->message().contains(QString::fromUtf8("не было таблицы voc")),
                     qPrintable(App().ErrorForm->message()));
        else
            QVERIFY(App().ErrorForm->message().isEmpty());
    }

    // The material box takes no more than the longest text the drill can use.
    void materialBoxIsCapped()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        TForm1* f = Start();
        Child<QComboBox>(f, "WordBox")->setFocus();
        // The box starts with a text of its own, which would otherwise take up part of the
        // permitted length.
        Child<QComboBox>(f, "WordBox")->lineEdit()->clear();
        // 400 must stay above PhraseLength, or the typing would never reach the cap and the test
        // would prove nothing.
        QTest::keyClicks(Child<QComboBox>(f, "WordBox")->lineEdit(), QString(400, 'a'));
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), QString(PhraseLength, 'a'));
    }

    // The error box grows to show an engine message whole.
    void errorBoxShowsTheWholeMessage()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        Start();
        // The same box shows all three in turn, a short message between two longer ones, so it has
        // to adapt in both directions.
        for (const QString& message :
             {QString("attempt to write a readonly database"), QString("short"),
              QString("The tail number 7 belongs to the tail \"abcdefgh\" in the database")}) {
            App().ErrorForm->ShowMessage(message);
            QCOMPARE(App().ErrorForm->message(), message);
            const QRect label = Child<QLabel>(App().ErrorForm, "Label1")->geometry();
            QVERIFY2(label.left() >= 0 && label.right() < App().ErrorForm->width(), qPrintable(message));
            // The label must be as wide as the text set on one line, so that nothing is cut off.
            QVERIFY(Child<QLabel>(App().ErrorForm, "Label1")->fontMetrics().horizontalAdvance(message)
                    <= label.width());
            QVERIFY(Child<QPushButton>(App().ErrorForm, "OKButton")->geometry().right()
                    < App().ErrorForm->width());
            // ShowMessage() returns while the box is still open, so the box is hidden by hand
            // before the next message.
            App().ErrorForm->hide();
        }
    }

    // A message wider than the screen: the box takes the screen's width at
    // most, the text wraps and scrolls, and the OK button stays on the screen.
    void errorBoxIsCappedAtTheScreen_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("scrolls");
        QString words, path;
        while (words.size() < 40000)
            words += "no such column in the table of the words ";
        // A path has no blanks to break at, so it tests wrapping inside a long run of characters.
        // Its 11 characters repeated 400 times give exactly 4,400.
        while (path.size() < 4400)
            path += "/abcdefghij";
        QTest::newRow("4,400 characters of words") << words.left(4400) << false;
        QTest::newRow("4,400 characters of a path") << path.left(4400) << false;
        QTest::newRow("taller than the screen") << words << true;
    }
    void errorBoxIsCappedAtTheScreen()
    {
        QFETCH(QString, message);
        QFETCH(bool, scrolls);
        DataFixture d;
        d.makeDb({{1, "aa"}});
        Start();
        App().Setting->move(900, 700);   // the box's usual place would be off the screen
        App().ErrorForm->ShowMessage(message);
        TErrorForm* box = App().ErrorForm;
        const QRect screen = box->screen()->availableGeometry();
        QCOMPARE(box->message(), message);
        QVERIFY2(box->width() <= screen.width(), qPrintable(QString::number(box->width())));
        // The frame is included here, unlike in the width check above, so the title bar and
        // borders must fit on the screen as well.
        QVERIFY(screen.contains(box->frameGeometry()));
        // The button's place is turned into screen coordinates, since it is compared with the
        // screen's rectangle.
        const QRect ok(Child<QPushButton>(box, "OKButton")->mapToGlobal(QPoint(0, 0)),
                       Child<QPushButton>(box, "OKButton")->size());
        QVERIFY(screen.contains(ok));
        QVERIFY(Child<QPushButton>(box, "OKButton")->y()
                >= Child<QScrollArea>(box, "MessageArea")->geometry().bottom());
        // Wrapped to the box's width; scrolled when taller than the screen allows.
        QVERIFY(Child<QLabel>(box, "Label1")->wordWrap());
        QCOMPARE(Child<QScrollArea>(box, "MessageArea")->objectName(), QString("MessageArea"));
        QVERIFY(Child<QScrollArea>(box, "MessageArea")->geometry().right() < box->width());
        // The label gets its final width when the scroll area handles its pending layout events,
        // so the check is repeated for a while instead of being made once.
        QTRY_COMPARE(Child<QLabel>(box, "Label1")->width(),
                     Child<QScrollArea>(box, "MessageArea")->viewport()->width());
        // The scroll bar has a range above 0 exactly when the text is taller than the area, which
        // is what the row's flag states. Sideways there must be no range in any row.
        QCOMPARE(Child<QScrollArea>(box, "MessageArea")->verticalScrollBar()->maximum() > 0, scrolls);
        QCOMPARE(Child<QScrollArea>(box, "MessageArea")->horizontalScrollBar()->maximum(), 0);
        // Without scrolling, the area must be exactly as high as the wrapped text: less would hide
        // lines, more would leave an empty strip.
        if (!scrolls)
            QCOMPARE(Child<QScrollArea>(box, "MessageArea")->viewport()->height(),
                     Child<QLabel>(box, "Label1")->heightForWidth(Child<QLabel>(box, "Label1")->width()));

        // A short message afterwards: the box is small again.
        box->hide();
        box->ShowMessage("short");
        QCOMPARE(box->size(), ClientSizeOf(218, 103));
        QCOMPARE(Child<QPushButton>(box, "OKButton")->pos(), QPoint(65, 42));
        // The form is reused, so the wrapping and the scroll bar left by the long message have to
        // be undone for a short one.
        QVERIFY(!Child<QLabel>(box, "Label1")->wordWrap());
        QVERIFY(!Child<QScrollArea>(box, "MessageArea")->verticalScrollBar()->isVisible());
    }

    void buttonRow_data()
    {
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("width");
        // W = 756 - 174 = 582: B = 70, G = (582 - 490 - 20) / 6 = 12, so the buttons are 82 apart.
        // The first starts at 149 + 10 = 159 and the last ends at 721, 10 before the text area's
        // right edge.
        QTest::newRow("minimum") << 756 << QList<int> {159, 241, 323, 405, 487, 569, 651} << 70;
        // W = 826: B = 104, G = (826 - 728 - 20) / 6 = 13.
        QTest::newRow("wider") << 1000 << QList<int> {159, 276, 393, 510, 627, 744, 861} << 104;
    }
    void buttonRow()
    {
        QFETCH(int, outerWidth);
        QFETCH(QList<int>, lefts);
        QFETCH(int, width);
        DataFixture d;
        TForm1* f = Start();
        // resize() takes the client size, so the frame is subtracted to get the outer width that
        // the row is written in.
        f->resize(outerWidth - TForm1::FrameWidth, 480 - TForm1::FrameHeight);
        QCOMPARE(f->TextAreaWidth(), outerWidth - 174);
        const QList<QPushButton*> row = {Child<QPushButton>(f, "NextButton"),
                                         Child<QPushButton>(f, "MeaningButton"),
                                         Child<QPushButton>(f, "ExampleButton"),
                                         Child<QPushButton>(f, "NovellaButton"),
                                         Child<QPushButton>(f, "ConspectButton"),
                                         Child<QPushButton>(f, "ClearButton"),
                                         Child<QPushButton>(f, "UsvoenoButton")};
        for (int i = 0; i < row.size(); ++i) {
            QCOMPARE(row[i]->x(), lefts[i]);
            QCOMPARE(row[i]->width(), width);
            QCOMPARE(row[i]->y(), 116);
        }
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->geometry(), QRect(149, 154, outerWidth - 174, 480 - 202));
        // The boxes above the text hang on its right edge. At the minimum width, where the text
        // area is 582, the transcription box starts at 451, the word window is 280 wide and
        // CloseBar stands at 718.
        QCOMPARE(Child<QLabel>(f, "TranscriptionWindow")->x(), 149 + outerWidth - 174 - 280);
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), outerWidth - 174 - 302);
        QCOMPARE(Child<QToolButton>(f, "CloseBar")->x(), Child<QLabel>(f, "TranscriptionWindow")->x() + 267);
    }

    void transcriptionBoxByModeAndKey()
    {
        DataFixture d;
        TForm1* f = Start();
        const int W = f->TextAreaWidth();
        // The focus must be on a button: in the material box the letter would be typed as text
        // instead of acting as a key command.
        Child<QPushButton>(f, "NextButton")->setFocus();
        Type("t", Qt::Key_T);
        QVERIFY(!f->Transcription().BoxOpen());
        QVERIFY(Child<QLabel>(f, "TranscriptionWindow")->isHidden());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W);   // widened by 302
        QVERIFY(!Child<QToolButton>(f, "OpenBar")->isHidden());
        // OpenBar takes the very place CloseBar had: 13 before the right edge is the same as 267
        // into a box that starts 280 before it.
        QCOMPARE(Child<QToolButton>(f, "OpenBar")->x(), 149 + W - 13);
        Type(U("т"));
        QVERIFY(f->Transcription().BoxOpen());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W - 302);
        // Phrase mode: the panel covers the box; back in word mode it is narrowed again.
        Child<RadioGroup>(f, "ModeGroup")->setItemIndex(1);
        // The sizes are recomputed by hand after each change of mode. The box's open state
        // outlives phrase mode, so on the return the word window is narrowed with no further key.
        f->AdjustAllSizes();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W);
        Child<RadioGroup>(f, "ModeGroup")->setItemIndex(0);
        f->AdjustAllSizes();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W - 302);
        QVERIFY(!Child<QLabel>(f, "TranscriptionWindow")->isHidden());
    }

    // Each row is a typed character, the button it should reach and the number of clicks. A row
    // with 0 clicks shows that the capital letter is not taken for the small one.
    void keyTable_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("e") << "e"
                           << "ExampleButton" << 1;
        QTest::newRow("E does nothing") << "E"
                                        << "ExampleButton" << 0;
        // This letter looks like the Latin e but is a different character, so it needs a row of
        // its own; a learner with the Russian layout on gets this one.
        QTest::newRow("cyrillic e") << U("е") << "ExampleButton" << 1;
        QTest::newRow("p") << "p"
                           << "ExampleButton" << 1;
        QTest::newRow("u") << "u"
                           << "UsvoenoButton" << 1;
        QTest::newRow("m") << "m"
                           << "MeaningButton" << 1;
        QTest::newRow("cyrillic z") << U("з") << "MeaningButton" << 1;
        QTest::newRow("s") << "s"
                           << "NovellaButton" << 1;
        QTest::newRow("c") << "c"
                           << "ConspectButton" << 1;
        QTest::newRow("K does nothing") << "K"
                                        << "ConspectButton" << 0;
        QTest::newRow("blank") << " "
                               << "NextButton" << 1;
    }
    void keyTable()
    {
        QFETCH(QString, ch);
        QFETCH(QString, button);
        QFETCH(int, clicks);
        DataFixture d;
        d.makeDb({});
        TForm1* f = Start();
        auto* b = f->findChild<QPushButton*>(button);
        QVERIFY(b);
        // A disabled button ignores click(). With all of them on, a count of 0 can only come from
        // the key being ignored.
        for (QPushButton* x : {Child<QPushButton>(f, "ExampleButton"), Child<QPushButton>(f, "UsvoenoButton"),
                               Child<QPushButton>(f, "MeaningButton"), Child<QPushButton>(f, "NovellaButton"),
                               Child<QPushButton>(f, "ConspectButton"), Child<QPushButton>(f, "NextButton")})
            x->setEnabled(true);
        QSignalSpy spy(b, &QPushButton::clicked);
        // Options is not the target of any row, so a move of the focus to Next can be noticed. The
        // ignored capitals move it too, as the check at the end shows.
        Child<QPushButton>(f, "OptionsButton")->setFocus();
        Type(ch);
        QCOMPARE(spy.count(), clicks);
        // The focus goes to Next after anything but u and blank.
        if (ch != "u" && ch != " ")
            QCOMPARE(QApplication::focusWidget(), (QWidget*)Child<QPushButton>(f, "NextButton"));
        else
            QCOMPARE(QApplication::focusWidget(), (QWidget*)Child<QPushButton>(f, "OptionsButton"));
    }

    void keysWhileTyping()
    {
        DataFixture d;
        TForm1* f = Start();
        // The button is turned on so that the count of 0 below shows the letter was kept from it,
        // not that it was off.
        Child<QPushButton>(f, "ExampleButton")->setEnabled(true);
        QSignalSpy spy(Child<QPushButton>(f, "ExampleButton"), &QPushButton::clicked);
        Child<QComboBox>(f, "WordBox")->setFocus();
        Type("e");
        QCOMPARE(spy.count(), 0);
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), U(" из ОСe"));   // the box got the letter
        // Blank on the focused Next button clicks it once, by the button itself.
        QSignalSpy next(Child<QPushButton>(f, "NextButton"), &QPushButton::clicked);
        Child<QPushButton>(f, "NextButton")->setFocus();
        // A button reacts to the blank when the key is released, so both press and release are
        // sent. A count of 2 would mean the window's own key handling had clicked it as well.
        QTest::keyClick(Child<QPushButton>(f, "NextButton"), Qt::Key_Space);
        QCOMPARE(next.count(), 1);
    }

    // Three layers are set up by hand and three presses of Esc take them off from the top: the
    // report with the meaning panel, then the text, then the word. After the first two presses the
    // layer below is checked to be still there.
    void escPeelsLayers()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});   // no folders: the report is on show
        TForm1* f = Start();
        QVERIFY(!Child<QPlainTextEdit>(f, "FileErrorMemo")->isHidden());
        Child<QTextEdit>(f, "WordWindow")->setPlainText("apple");
        SetCurrent(App().drill, &RandomWord::Word, "apple");
        Child<QTextEdit>(f, "TextWindow")->setPlainText("novella text");
        App().area.ShownText = 1;
        Child<QTextEdit>(f, "DictWindow")->show();
        // DrillPoke writes state that the drill itself offers for reading, so the panel and the
        // drill agree that a meaning is shown without one being looked up.
        DrillPoke(App().drill).MeaningShown = true;
        Child<QPushButton>(f, "MeaningButton")->setEnabled(true);
        Child<QPushButton>(f, "NextButton")->setFocus();

        Type(QString(QChar(27)), Qt::Key_Escape);   // report and meaning panel
        QVERIFY(Child<QPlainTextEdit>(f, "FileErrorMemo")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isHidden());
        QVERIFY(!App().drill.MeaningShown());
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->toPlainText(), QString("novella text"));

        Type(QString(QChar(27)), Qt::Key_Escape);   // the text view
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->toPlainText().isEmpty());
        QCOMPARE(App().area.ShownText, ShownNone);
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("apple"));
        // Clearing stays possible while the word is left; it goes off with the last layer.
        QVERIFY(Child<QPushButton>(f, "ClearButton")->isEnabled());

        Type(QString(QChar(27)), Qt::Key_Escape);   // the word itself
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QVERIFY(App().drill.CurrentWord().isEmpty());
        QVERIFY(!Child<QPushButton>(f, "MeaningButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "ClearButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "NovellaButton")->isEnabled());   // a single tail stays selected
    }

    void clearAllResetsTheDrill()
    {
        DataFixture d;
        TForm1* f = Start();
        // Each value is first moved away from its reset state. Otherwise the checks after
        // ClearAll() could pass on values that a fresh start had already set.
        DrillPoke(App().drill).RoundNumber = 3;
        SetCurrent(App().drill, &RandomWord::WNomer, 12);
        // An empty entry is enough, since the list is later checked just for being empty.
        DrillPoke(App().drill).WorkList << RandomWord {};
        DrillPoke(App().drill).WorkListStale = false;
        DrillPoke(App().drill).PhraseListActive = true;
        DrillPoke(App().drill).PhraseCountList << PhraseCount {"apple", 2};
        DrillPoke(App().drill).LookedUp = true;
        DrillPoke(App().drill).RelatedMode = true;
        DrillPoke(App().drill).HistoryPos = 7;
        Child<QLabel>(f, "KrugLabel")->show();
        Child<QLabel>(f, "ImageO")->show();
        f->ClearAll();
        QCOMPARE(App().drill.RoundNumber(), 1);
        QCOMPARE(App().drill.CurrentWordNumber(), 0);
        QVERIFY(App().drill.WorkList().isEmpty());
        // The emptied list is also marked stale, the opposite of the value set above, so that it
        // isn't taken for a valid list with no words.
        QVERIFY(App().drill.WorkListStale());
        QVERIFY(App().drill.PhraseCountList().isEmpty());
        QVERIFY(!App().drill.PhraseListActive());
        QVERIFY(!App().drill.LookedUp());
        QVERIFY(!App().drill.RelatedMode());
        // The position goes back from 7 to 1, the value it has at start-up, not to 0.
        QCOMPARE(App().drill.HistoryPos(), 1);
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        QVERIFY(Child<QLabel>(f, "ImageO")->isHidden());
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included below it, or the program
// wouldn't link.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
