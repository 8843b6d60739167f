// The marked-words browser: its controls, the three lists by the search field
// or by every tail, moves between marks, Look, the hint and the refreshes
// other windows ask for.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "drill/Drill.h"
#include "ui/drill/MaskedForm.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include <QTextEdit>

#include "uitest.h"
#include "../unit/drilltest.h"

// Decodes UTF-8 bytes from the source into a QString, so the Cyrillic captions compare letter by
// letter with what the widgets show.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// The same text stands as a literal in the rows of start(), so the two must change together.
// hint() cuts it to 21 and 22 characters to test the length at which the hint appears, and "a "
// followed by a space puts it ahead of "apple" in alphabetical order.
static const QString kLong = "a rather long word line";   // 23 characters

// Each test builds its own DataFixture, calls start() and then drives the real windows through
// App(). The expected lists all come from the rows in start(), so adding or changing a row there
// shifts counts and orders across the tests.
class TestMasked : public QObject {
    Q_OBJECT

    // Tails AB and CD with words of every kind; two rows already marked.
    static void start(DataFixture& d, bool secondTail = true)
    {
        QDir().mkpath(d.folder());
        {
            // The inner block limits the life of this connection: it is destroyed before Start()
            // runs, and the program then works with its own database object on the finished data.
            Database db;
            db.open(d.dbPath());
            db.ensureSchema();
            struct Row {
                int tn;
                const char* tail;
                const char* word;
                const char* type;
                int mark;
                int conspect;
            };
            // Mark 0 is a remaining word, 1 a learnt one, 2 a stubborn one. With both tails that
            // gives nine remaining rows, seven in ab and two in cd, plus lemon as the one learnt
            // and pear as the one stubborn. "zebra" repeats within a tail under two types, "it's"
            // across the tails.
            QList<Row> rows = {
                {1, "ab", "zebra", "O", 0, 1},
                {1, "ab", "apple", "D", 0, 0},
                {1, "ab", "zebra", "D", 0, 0},
                {1, "ab", "it's", "O", 0, 1},
                {1, "ab", "mango", "Q", 0, 0},
                {1, "ab", "kiwi", "V", 0, 0},
                {1, "ab", "a rather long word line", "O", 0, 0},
                {1, "ab", "lemon", "O", 1, 0},
                {1, "ab", "pear", "O", 2, 0},
            };
            if (secondTail)
                rows += QList<Row> {{2, "cd", "it's", "I", 0, 0}, {2, "cd", "fig", "O", 0, 0}};
            // The number runs on over both tails, so it also records the stored order the tests
            // expect: the zebras are 1 and 3, pear is 9, and the cd rows are 10 and 11.
            int n = 0;
            // The word goes through TwoQuotes because "it's" would otherwise end the SQL literal
            // at its apostrophe.
            for (const Row& r : rows)
                db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Type, Mark, Conspect) values "
                                "(%1, '%2', %3, '%4', '%5', %6, %7)")
                            .arg(r.tn)
                            .arg(r.tail)
                            .arg(++n)
                            .arg(TwoQuotes(r.word))
                            .arg(r.type)
                            .arg(r.mark)
                            .arg(r.conspect));
        }
        d.makeTailFolder("ab", "...AB");
        if (secondTail)
            d.makeTailFolder("cd", "...CD");
        // The program starts last, when the rows and the tail folders it is to find are in place.
        Start();
    }
    // Opens the options window with every tail, vocabulary and Q ticked.
    static void openOptions()
    {
        // The window is opened through the main window's own button, as a user would do it.
        Child<QPushButton>(App().Form1, "OptionsButton")->click();
        QVERIFY(App().Setting->isVisible());
        Child<QPushButton>(App().Setting, "AllButton")->click();
        // setChecked gives the same result whatever state a box was in, where a click would only
        // flip it. Tests that need fewer kinds clear boxes after this call.
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "OSBox"), Child<QCheckBox>(App().Setting, "DSBox"),
              Child<QCheckBox>(App().Setting, "IdiomBox"), Child<QCheckBox>(App().Setting, "QCheck")})
            b->setChecked(true);
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "ZCheck"), Child<QCheckBox>(App().Setting, "GCheck"),
              Child<QCheckBox>(App().Setting, "XCheck")})
            b->setChecked(false);
        Child<QRadioButton>(App().Setting, "NovellaBox")->setChecked(true);
    }
    // Opens the browser on the remaining list as an entry point would.
    static void openRemained()
    {
        // List 0 is the remaining words, the rows with Mark=0. The list is chosen before the
        // window shows, and showing also sets the search-field box, so tests that want every tail
        // have to clear it afterwards.
        App().MaskedForm->SelectList(0);
        App().MaskedForm->show();
    }
    static void select(const QList<int>& rows)
    {
        // Extended selection lets lines add up, so the earlier selection is dropped first.
        Child<QListWidget>(App().MaskedForm, "ListBox1")->clearSelection();
        // Each row must exist: item() returns null past the end, and also for the -1 that row()
        // gives when a word is not listed.
        for (int r : rows)
            Child<QListWidget>(App().MaskedForm, "ListBox1")->item(r)->setSelected(true);
        // NoUpdate moves the current line without touching the selection. The plain call would
        // select that line alone, and select({0, 2}) would lose its second line.
        if (!rows.isEmpty())
            Child<QListWidget>(App().MaskedForm, "ListBox1")
                ->setCurrentRow(rows.first(), QItemSelectionModel::NoUpdate);
    }
    static int row(const QString& word) { return App().MaskedForm->Items().indexOf(word); }
    // Counts in the table itself, over every tail and type, so a test can see rows changed that
    // the browser does not list.
    static int marks(DataFixture& d, const QString& word, int mark)
    {
        return d.count(
            QString("select count(*) from voc where Word='%1' and Mark=%2").arg(TwoQuotes(word)).arg(mark));
    }
    // For zero the label has to be hidden, whatever its text; for other counts it must be unhidden
    // and hold the number. isHidden() reads the label's own flag, so the answer does not depend on
    // the browser window being on screen.
    static bool countShows(int n)
    {
        return n == 0 ? Child<QLabel>(App().MaskedForm, "CountLabel")->isHidden()
                      : !Child<QLabel>(App().MaskedForm, "CountLabel")->isHidden()
                && Child<QLabel>(App().MaskedForm, "CountLabel")->text() == QString::number(n);
    }

private slots:
    // Qt Test calls this after each test, a failed one included, so the windows do not carry over
    // into the next.
    void cleanup() { EndWindowTest(); }

    void controlsAndCaptions()
    {
        DataFixture d;
        start(d);
        TMaskedForm* m = App().MaskedForm;
        QCOMPARE(m->objectName(), QString("TMaskedForm"));
        QCOMPARE(m->windowTitle(), QString("Lexorin - the marked"));
        // Sizes and positions are compared as fixed pixels, so moving a control in the form means
        // changing the figures here too.
        QCOMPARE(m->size(), QSize(239, 314));
        for (const char* name :
             {"ListBox1", "CountLabel", "RemovedBox", "StubbornBox", "RemainedBox", "SendBackButton",
              "RemoveButton", "ToStubbornButton", "LookButton", "CloseButton", "SearchFieldOnlyBox", "Label1",
              "Panel1", "PoSlovnikamButton", "PoAlfavituButton"})
            QVERIFY2(m->findChild<QWidget*>(name), name);
        QCOMPARE(Child<QListWidget>(m, "ListBox1")->geometry(), QRect(10, 12, 128, 257));
        QCOMPARE(Child<QListWidget>(m, "ListBox1")->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(Child<QPushButton>(m, "LookButton")->geometry(), QRect(149, 210, 75, 25));
        QCOMPARE(Child<QFrame>(m, "Panel1")->geometry(), QRect(13, 275, 121, 36));
        QCOMPARE(Child<QRadioButton>(m, "PoAlfavituButton")->geometry(), QRect(9, 18, 110, 17));
        // QCOMPARE wants both sides of one type, hence the cast. The parent matters because radio
        // buttons exclude each other within one parent: the order pair sits in its own panel,
        // apart from the three list buttons.
        QCOMPARE(Child<QRadioButton>(m, "PoAlfavituButton")->parentWidget(),
                 (QWidget*)Child<QFrame>(m, "Panel1"));
        QVERIFY(Child<QRadioButton>(m, "RemovedBox")->font().bold()
                && Child<QRadioButton>(m, "RemovedBox")->font().family() == "Arial");
        QVERIFY(!Child<QPushButton>(m, "RemoveButton")->font().bold());
        QVERIFY(Child<QPushButton>(m, "LookButton")->font().pointSize()
                > Child<QPushButton>(m, "RemoveButton")->font().pointSize());
        QCOMPARE(Child<QLabel>(m, "CountLabel")->palette().color(QPalette::WindowText), QColor(171, 54, 33));

        // At creation: no class, stored order, the box set, actions off.
        QVERIFY(!Child<QRadioButton>(m, "RemovedBox")->isChecked()
                && !Child<QRadioButton>(m, "StubbornBox")->isChecked()
                && !Child<QRadioButton>(m, "RemainedBox")->isChecked());
        QVERIFY(Child<QRadioButton>(m, "PoSlovnikamButton")->isChecked()
                && Child<QCheckBox>(m, "SearchFieldOnlyBox")->isChecked());
        QVERIFY(Child<QLabel>(m, "CountLabel")->isHidden());
        for (QPushButton* b :
             {Child<QPushButton>(m, "SendBackButton"), Child<QPushButton>(m, "RemoveButton"),
              Child<QPushButton>(m, "ToStubbornButton"), Child<QPushButton>(m, "LookButton")})
            QVERIFY(!b->isEnabled());
        // The captions start out in Russian; the English ones are checked further down, after the
        // switch.
        QCOMPARE(Child<QRadioButton>(m, "StubbornBox")->text(), U("\" Упрямые\""));
        QCOMPARE(Child<QPushButton>(m, "ToStubbornButton")->text(), U("В \"упрямые\""));
        QCOMPARE(Child<QCheckBox>(m, "SearchFieldOnlyBox")->text(), U(" Только"));

        // The window already exists, so the flag is changed first and Retranslate then fills the
        // captions from it.
        App().prefs.RussianInterface = false;
        m->Retranslate();
        QCOMPARE(Child<QRadioButton>(m, "RemovedBox")->text(), QString("Learnt"));
        QCOMPARE(Child<QRadioButton>(m, "RemainedBox")->text(), QString("Remained"));
        QCOMPARE(Child<QPushButton>(m, "RemoveButton")->text(), QString("To \"learnt\""));
        QCOMPARE(Child<QPushButton>(m, "SendBackButton")->text(), QString("Restore"));
        QCOMPARE(Child<QCheckBox>(m, "SearchFieldOnlyBox")->text(), QString("Only in the"));
        QCOMPARE(Child<ClickLabel>(m, "Label1")->text(), QString("   search field"));
        QCOMPARE(Child<QRadioButton>(m, "PoAlfavituButton")->text(), QString("Alphabet order"));
    }

    // The options window's buttons choose the list and place the browser.
    void openedFromOptions()
    {
        DataFixture d;
        start(d);
        openOptions();
        Child<QPushButton>(App().Setting, "UbrannoeButton")->click();
        QVERIFY(App().MaskedForm->isVisible()
                && Child<QRadioButton>(App().MaskedForm, "RemovedBox")->isChecked());
        // The browser stands against the right edge of the options window with the tops level. The
        // frame width is used so that the window border counts as well.
        QCOMPARE(App().MaskedForm->pos(),
                 QPoint(App().Setting->x() + App().Setting->frameGeometry().width(), App().Setting->y()));
        QCOMPARE(App().MaskedForm->Items(), QStringList {"lemon"});
        QVERIFY(countShows(1));
        // The browser is already open here, so this button has to switch the list in place and
        // move the check from one radio button to the other.
        Child<QPushButton>(App().Setting, "StubbornButton")->click();
        QVERIFY(Child<QRadioButton>(App().MaskedForm, "StubbornBox")->isChecked()
                && !Child<QRadioButton>(App().MaskedForm, "RemovedBox")->isChecked());
        QCOMPARE(App().MaskedForm->Items(), QStringList {"pear"});

        // A search-field change refreshes the shown list.
        Child<QRadioButton>(App().MaskedForm, "RemainedBox")->click();
        QCOMPARE(App().MaskedForm->Items().size(), 9);
        // Clearing this box drops three of the nine lines: apple and the second zebra, both of
        // type D, and mango of type Q. kiwi, of type V, stays because the idiom box is still
        // ticked.
        Child<QCheckBox>(App().Setting, "DSBox")->click();
        QCOMPARE(App().MaskedForm->Items(), QStringList({"zebra", "it's", "kiwi", kLong, "it's", "fig"}));
        // ... not while the browser lists every tail.
        Child<QCheckBox>(App().MaskedForm, "SearchFieldOnlyBox")->click();
        // With the box clear the types no longer count either, so the three dropped words are back
        // although DSBox is still off.
        QCOMPARE(App().MaskedForm->Items().size(), 9);
        Child<QCheckBox>(App().Setting, "DSBox")->click();
        // LastQuery holds the query in pieces, first the mark and then the tails. No condition on
        // types among them shows that the list still ignores the options.
        QCOMPARE(App().MaskedForm->LastQuery(),
                 QStringList({"Select * from voc where Mark=0", " and ((Tail='ab') or (Tail='cd'))"}));
    }

    void noTailTicked()
    {
        DataFixture d;
        start(d);
        openOptions();
        Child<QPushButton>(App().Setting, "NoneButton")->click();
        Child<QPushButton>(App().Setting, "UbrannoeButton")->click();
        QVERIFY(App().MaskedForm->Items().isEmpty());
        QVERIFY(countShows(0));
        // With no tail ticked the query asks for the tail 'xxx', which no row has, so it runs as
        // usual and finds nothing. value() returns an empty string if the piece is absent, which
        // fails the comparison instead of stopping on an index.
        QCOMPARE(App().MaskedForm->LastQuery().value(1), QString(" and Tail='xxx'"));
        Child<QRadioButton>(App().MaskedForm, "RemainedBox")->click();
        QVERIFY(App().MaskedForm->Items().isEmpty());
        QVERIFY(countShows(0));
        // Ticking the tails again refills the open browser from the options window alone, with no
        // click in the browser.
        Child<QPushButton>(App().Setting, "AllButton")->click();
        QVERIFY(countShows(9));
    }

    void kindsFollowTheOptions_data()
    {
        QTest::addColumn<QList<bool>>("boxes");   // OS, DS, idioms, Q
        QTest::addColumn<QStringList>("words");
        // Q is ticked here, yet mango and kiwi stay out: next to another kind, type Q follows the
        // DS box and type V the idiom box.
        QTest::newRow("OS only") << QList<bool> {true, false, false, true}
                                 << QStringList({"zebra", "it's", kLong, "fig"});
        // When Q is the only box ticked, both of these types are listed.
        QTest::newRow("Q alone") << QList<bool> {false, false, false, true} << QStringList({"mango", "kiwi"});
        QTest::newRow("idioms with Q")
            << QList<bool> {false, false, true, true} << QStringList({"kiwi", "it's"});
        QTest::newRow("nothing") << QList<bool> {false, false, false, false} << QStringList();
    }
    void kindsFollowTheOptions()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(QStringList, words);
        DataFixture d;
        start(d);
        openOptions();
        openRemained();
        // The order of the four values must match the column in the data function. The browser is
        // already open, so the list compared below is the one left by its own refreshes.
        Child<QCheckBox>(App().Setting, "OSBox")->setChecked(boxes[0]);
        Child<QCheckBox>(App().Setting, "DSBox")->setChecked(boxes[1]);
        Child<QCheckBox>(App().Setting, "IdiomBox")->setChecked(boxes[2]);
        Child<QCheckBox>(App().Setting, "QCheck")->setChecked(boxes[3]);
        QCOMPARE(App().MaskedForm->Items(), words);
        QVERIFY(countShows(int(words.size())));
        // Conspects only.
        Child<QRadioButton>(App().Setting, "ConspectBox")->click();
        // contains() on a string list looks for a whole element, so the condition has to be a
        // separate piece of the query with exactly this text.
        QVERIFY(App().MaskedForm->LastQuery().contains("and Conspect=True"));
    }

    // A word in two vocabularies is listed twice; moving one line moves both rows.
    void moveBothRows()
    {
        DataFixture d;
        start(d);
        openOptions();
        openRemained();
        QCOMPARE(App().MaskedForm->Items().count("zebra"), 2);
        // The drill knows the word: the history and the current word follow the move.
        App().drill.BackForwardErase();
        // Two history entries are filled by hand, one with the word to be moved and one with
        // another word as a control.
        DrillPoke(App().drill).History[3].Word = "zebra";
        DrillPoke(App().drill).History[4].Word = "apple";
        SetCurrent(App().drill, &RandomWord::Word, "zebra");
        // Only the first of the two zebra lines is selected; the second has to follow because the
        // move goes by word.
        select({row("zebra")});
        QVERIFY(Child<QPushButton>(App().MaskedForm, "RemoveButton")->isEnabled());
        Child<QPushButton>(App().MaskedForm, "RemoveButton")->click();
        QCOMPARE(App().MaskedForm->Items().count("zebra"), 0);
        // Nine lines less the two zebras.
        QVERIFY(countShows(7));
        QCOMPARE(marks(d, "zebra", 1), 2);
        // The history entry and the current word take the new mark 1 by their text, while the
        // entry for apple keeps 0.
        QCOMPARE(App().drill.History()[3].Usvoeno, 1);
        QCOMPARE(App().drill.History()[4].Usvoeno, 0);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<QPushButton>(App().MaskedForm, "RemoveButton")->isEnabled()
                && !Child<QPushButton>(App().MaskedForm, "LookButton")->isEnabled());

        Child<QRadioButton>(App().MaskedForm, "RemovedBox")->click();
        // Stored order again: the zebras are rows 1 and 3, lemon is row 8.
        QCOMPARE(App().MaskedForm->Items(), QStringList({"zebra", "zebra", "lemon"}));
        // Restoring from the learnt list refills it.
        select({0, 2});
        QVERIFY(!Child<QPushButton>(App().MaskedForm, "LookButton")->isEnabled());
        // One zebra line and lemon are selected, and this restores three rows, which leaves the
        // learnt list empty.
        Child<QPushButton>(App().MaskedForm, "SendBackButton")->click();
        QVERIFY(App().MaskedForm->Items().isEmpty());
        QCOMPARE(marks(d, "zebra", 0), 2);
        QCOMPARE(marks(d, "lemon", 0), 1);
        QCOMPARE(App().drill.CurrentMark(), 0);
        QVERIFY(!Child<QPushButton>(App().MaskedForm, "SendBackButton")->isEnabled());
    }

    // An apostrophe is doubled; every row of the word moves, other tails included.
    void apostrophe()
    {
        DataFixture d;
        start(d);
        openOptions();
        Child<QCheckBox>(App().Setting, "OSBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "DSBox")->setChecked(false);
        Child<QCheckBox>(App().Setting, "IdiomBox")->setChecked(false);
        openRemained();
        QCOMPARE(App().MaskedForm->Items().count("it's"), 1);   // the idiom row of CD is outside
        select({row("it's")});
        Child<QPushButton>(App().MaskedForm, "ToStubbornButton")->click();
        QCOMPARE(marks(d, "it's", 2), 2);
        Child<QRadioButton>(App().MaskedForm, "StubbornBox")->click();
        // The idiom box is off, so the cd row is marked stubborn but not listed until the
        // search-field box is cleared below.
        QCOMPARE(App().MaskedForm->Items(), QStringList({"it's", "pear"}));
        Child<QCheckBox>(App().MaskedForm, "SearchFieldOnlyBox")->click();
        QCOMPARE(App().MaskedForm->Items(), QStringList({"it's", "pear", "it's"}));
    }

    void order()
    {
        DataFixture d;
        start(d);
        openOptions();
        openRemained();
        // Row numbers 1 to 7, then 10 and 11; lemon and pear, 8 and 9, carry marks and are absent.
        const QStringList stored {"zebra", "apple", "zebra", "it's", "mango", "kiwi", kLong, "it's", "fig"};
        QCOMPARE(App().MaskedForm->Items(), stored);
        Child<QRadioButton>(App().MaskedForm, "PoAlfavituButton")->click();
        QCOMPARE(App().MaskedForm->Items(),
                 QStringList({kLong, "apple", "fig", "it's", "it's", "kiwi", "mango", "zebra", "zebra"}));
        // The sort is done by the query, and its clause comes as the last piece.
        QCOMPARE(App().MaskedForm->LastQuery().last(), QString("Order by Word"));
        Child<QRadioButton>(App().MaskedForm, "PoSlovnikamButton")->click();
        QCOMPARE(App().MaskedForm->Items(), stored);
    }

    void buttonRules()
    {
        DataFixture d;
        start(d);
        openOptions();
        openRemained();
        TMaskedForm* m = App().MaskedForm;
        // Look works on one word only, so two selected lines switch it off, while the moves accept
        // several.
        select({0, 1});
        QVERIFY(!Child<QPushButton>(m, "LookButton")->isEnabled());
        QVERIFY(Child<QPushButton>(m, "RemoveButton")->isEnabled()
                && Child<QPushButton>(m, "ToStubbornButton")->isEnabled());
        // These words already have mark 0, so there is nothing to restore on this list.
        QVERIFY(!Child<QPushButton>(m, "SendBackButton")->isEnabled());
        select({1});
        QVERIFY(Child<QPushButton>(m, "LookButton")->isEnabled());

        // A click on the free area: first line current, nothing selected, actions off.
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(200, 5));
        // The list covers x from 10 to 137, so the click at x 200 reaches the form beside it.
        QVERIFY(Child<QListWidget>(m, "ListBox1")->selectedItems().isEmpty());
        QCOMPARE(Child<QListWidget>(m, "ListBox1")->currentRow(), 0);
        for (QPushButton* b :
             {Child<QPushButton>(m, "SendBackButton"), Child<QPushButton>(m, "RemoveButton"),
              Child<QPushButton>(m, "ToStubbornButton"), Child<QPushButton>(m, "LookButton")})
            QVERIFY(!b->isEnabled());

        // On the learnt list only Restore moves.
        Child<QRadioButton>(m, "RemovedBox")->click();
        select({0});
        QVERIFY(Child<QPushButton>(m, "SendBackButton")->isEnabled()
                && Child<QPushButton>(m, "LookButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(m, "RemoveButton")->isEnabled()
                && !Child<QPushButton>(m, "ToStubbornButton")->isEnabled());
        // A click on the label also drops the readiness of the actions, as the click on the free
        // area did.
        Child<ClickLabel>(m, "Label1")->click();
        QVERIFY(!Child<QPushButton>(m, "SendBackButton")->isEnabled());

        // Showing again disables the actions and sets the box.
        select({0});
        Child<QCheckBox>(m, "SearchFieldOnlyBox")->setChecked(false);
        m->hide();
        m->show();
        QVERIFY(Child<QCheckBox>(m, "SearchFieldOnlyBox")->isChecked());
        QVERIFY(!Child<QPushButton>(m, "SendBackButton")->isEnabled()
                && !Child<QPushButton>(m, "LookButton")->isEnabled());
        // Setting the box with the options window closed opens it.
        App().Setting->close();
        // setChecked does not emit clicked, so the box is first cleared this way and the click
        // after it then sets it as a user would.
        Child<QCheckBox>(m, "SearchFieldOnlyBox")->setChecked(false);
        Child<QCheckBox>(m, "SearchFieldOnlyBox")->click();
        QVERIFY(App().Setting->isVisible());
    }

    // The main window's tail box with one tail and the box clear: that tail's words.
    void singleTailEveryKind()
    {
        DataFixture d;
        start(d, false);
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->count(), 1);
        openRemained();
        // Showing the browser has set the box, so one click clears it.
        Child<QCheckBox>(App().MaskedForm, "SearchFieldOnlyBox")->click();
        QVERIFY(!Child<QCheckBox>(App().MaskedForm, "SearchFieldOnlyBox")->isChecked());
        QCOMPARE(App().MaskedForm->LastQuery(),
                 QStringList({"Select * from voc where Mark=0", " and ((Tail='ab'))"}));
        // All seven remaining words of the tail are expected, of types O, D, Q and V, with no
        // kinds ticked by this test beforehand.
        QCOMPARE(App().MaskedForm->Items(),
                 QStringList({"zebra", "apple", "zebra", "it's", "mango", "kiwi", kLong}));
    }

    void hint()
    {
        DataFixture d;
        start(d);
        openOptions();
        openRemained();
        TMaskedForm* m = App().MaskedForm;
        const int longRow = row(kLong);
        m->ListBox1MouseMove({}, 5, longRow * TMaskedForm::ItemHeight + 3);
        QCOMPARE(m->Hint(), kLong);
        QVERIFY(m->HintShown());
        // Through the list's own mouse moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 3), QPointF(5, 3), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Item views receive the mouse on their viewport, so the event goes there. sendEvent
        // delivers it at once, and the result can be read on the next line.
        QApplication::sendEvent(Child<QListWidget>(m, "ListBox1")->viewport(), &move);
        // The text follows the line under the mouse even when it is too short to be shown, so Hint
        // and HintShown are checked separately.
        QCOMPARE(m->Hint(), QString("zebra"));
        QVERIFY(!m->HintShown());
        // Below the last line the previous text stays.
        m->ListBox1MouseMove({}, 5, longRow * TMaskedForm::ItemHeight + 3);
        // The list has nine lines, so twelve line heights down is past the last one.
        m->ListBox1MouseMove({}, 5, 12 * TMaskedForm::ItemHeight);
        QCOMPARE(m->Hint(), kLong);
        // 21 characters: no hint.
        QListWidgetItem* item = Child<QListWidget>(m, "ListBox1")->item(0);
        // Only the list item is changed, not the table. The pair of 21 and 22 characters fixes the
        // limit exactly: the hint starts at 22.
        item->setText(kLong.left(21));
        m->ListBox1MouseMove({}, 5, 3);
        QVERIFY(!m->HintShown());
        item->setText(kLong.left(22));
        m->ListBox1MouseMove({}, 5, 3);
        QVERIFY(m->HintShown());
    }

    void look()
    {
        DataFixture d;
        start(d);
        openOptions();
        Child<RadioGroup>(App().Form1, "ModeGroup")->item(1)->click();   // phrase mode
        // The spies are made after the click into phrase mode, so the counts of one below belong
        // to Look alone.
        QSignalSpy next(Child<QPushButton>(App().Form1, "NextButton"), &QPushButton::clicked);
        QSignalSpy mode(Child<RadioGroup>(App().Form1, "ModeGroup"), &RadioGroup::clicked);
        openRemained();
        select({row("apple")});
        Child<QPushButton>(App().MaskedForm, "LookButton")->click();
        QVERIFY(!App().MaskedForm->isVisible() && !App().Setting->isVisible());
        // Look has to leave phrase mode by itself, and it does so through the group's own click,
        // once, followed by one click on Next.
        QCOMPARE(Child<RadioGroup>(App().Form1, "ModeGroup")->itemIndex(), 0);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(next.count(), 1);
        // Word mode showed the typed word; with a single row it goes back to
        // the main vocabularies for the next Next.
        QCOMPARE(App().drill.CurrentWord(), QString("apple"));
        QVERIFY(Child<QTextEdit>(App().Form1, "WordWindow")->toPlainText().contains("apple"));
        QCOMPARE(Child<QComboBox>(App().Form1, "WordBox")->currentIndex(), 1);
    }

    // Import, erase and moves of tails reload the chosen list, shown or not.
    void tailsWindowReloads()
    {
        DataFixture d;
        start(d);
        // pear is of type O, so this box must be ticked for it to be listed by the search field.
        Child<QCheckBox>(App().Setting, "OSBox")->setChecked(true);
        App().TailsForm->Open();
        openRemained();
        App().MaskedForm->hide();
        // The row is changed straight in the database, behind the browser's back, so pear can only
        // appear if the hidden list is read again.
        App().store.db.exec("update voc set Mark=0 where Word='pear'");
        App().TailsForm->NewSetOfTails();
        QVERIFY(App().MaskedForm->Items().contains("pear"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMasked)
#include "tst_masked.moc"
