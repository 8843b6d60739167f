// Marks on the demo tail: the mark dialog, the mark label, the store and the
// drill following a changed mark, and the way to the marked-words browser.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTimer>
#include <sqlite3.h>

#include "drill/Drill.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/MaskedForm.h"
#include "ui/drill/MaskingForm.h"
#include "ui/common/SmallForms.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

namespace {

// The word shown, marked with one of the dialog's buttons.
void Mark(TForm1* f, const char* button)
{
    QVERIFY(Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
    Child<QPushButton>(f, "UsvoenoButton")->click();
    QVERIFY(App().MaskingForm->isVisible());
    Child<QPushButton>(App().MaskingForm, button)->click();
    QVERIFY(!App().MaskingForm->isVisible());
}

bool ErrorShown()
{
    return App().ErrorForm && App().ErrorForm->isVisible();
}

}   // namespace

class TestMarks : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    void dialogControlsAndCaptions_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QStringList>("buttons");   // Da, Net, Ubrannoe, StubbornDa, StubbornNet, Stubborn
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        const QStringList ru {U("Да"), U("Нет"), U("Усвоенные"), U("Да"), U("Нет"), U("Упрямые")};
        const QStringList en {"Yes", "No", "Learnt", "Yes", "No", "Stubborn"};
        QTest::newRow("ru none") << true << 0 << ru << U("Пометить как усвоенное?")
                                 << U("Пометить как \"упрямое\"?");
        QTest::newRow("ru learnt") << true << 1 << ru << U("Убрать пометку \"усвоено\"?")
                                   << U("Пометить как \"упрямое\"?");
        QTest::newRow("ru stubborn") << true << 2 << ru << U("Пометить как усвоенное?")
                                     << U("Убрать пометку \"упрямое\"?");
        QTest::newRow("en none") << false << 0 << en << "Mark as learnt?"
                                 << "Mark as \"stubborn\"?";
        QTest::newRow("en learnt") << false << 1 << en << "Erase the \"learnt\" mark?"
                                   << "Mark as \"stubborn\"?";
        QTest::newRow("en stubborn") << false << 2 << en << "Mark as learnt?"
                                     << "Erase the \"stubborn\" mark?";
    }
    void dialogControlsAndCaptions()
    {
        QFETCH(bool, russian);
        QFETCH(int, mark);
        QFETCH(QStringList, buttons);
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        App().prefs.RussianInterface = russian;
        SetCurrent(App().drill, &RandomWord::Word, "beacon");
        SetCurrent(App().drill, &RandomWord::Usvoeno, mark);
        Child<QPushButton>(f, "UsvoenoButton")->setEnabled(true);
        Child<QPushButton>(f, "UsvoenoButton")->click();
        TMaskingForm* m = App().MaskingForm;
        QVERIFY(m->isVisible());
        QCOMPARE(m->objectName(), QString("TMaskingForm"));
        QCOMPARE(m->windowTitle(), QString("Lexorin - Masking"));
        QCOMPARE(m->pos(), QPoint(f->x() + 179, f->y() + 26));
        QCOMPARE(Child<QLabel>(m, "WordLabel")->text(), QString("beacon"));
        QCOMPARE(Child<QLabel>(m, "WordLabel")->x() + Child<QLabel>(m, "WordLabel")->width() / 2,
                 m->width() / 2);
        QList<QPushButton*> row {Child<QPushButton>(m, "DaButton"),
                                 Child<QPushButton>(m, "NetButton"),
                                 Child<QPushButton>(m, "UbrannoeButton"),
                                 Child<QPushButton>(m, "StubbornDaButton"),
                                 Child<QPushButton>(m, "StubbornNetButton"),
                                 Child<QPushButton>(m, "StubbornButton")};
        QStringList captions;
        for (int i = 0; i < row.size(); ++i) {
            captions << row[i]->text();
            QCOMPARE(row[i]->geometry().size(), QSize(75, 25));
            QCOMPARE(row[i]->x(), QList<int>({16, 118, 220})[i % 3]);
            QVERIFY(row[i]->y() > Child<QLabel>(m, "WordLabel")->y());
        }
        QCOMPARE(captions, buttons);
        QVERIFY(Child<QPushButton>(m, "StubbornDaButton")->y() > Child<QPushButton>(m, "DaButton")->y());
        QTEST(Child<QLabel>(m, "Label1")->text(), "label1");
        QTEST(Child<QLabel>(m, "Label2")->text(), "label2");
        QVERIFY(
            qAbs(Child<QLabel>(m, "Label1")->x() + Child<QLabel>(m, "Label1")->width() / 2 - m->width() / 2)
            <= 1);
        QCOMPARE(m->focusWidget(), static_cast<QWidget*>(Child<QPushButton>(m, "DaButton")));
        // "No" closes it.
        Child<QPushButton>(m, "StubbornNetButton")->click();
        QVERIFY(!m->isVisible());
    }

    // A long word is shrunk until it fits the dialog.
    void longWordShrinks()
    {
        DemoFixture d;
        TForm1* f = Start();
        SetCurrent(App().drill, &RandomWord::Word,
                   "a very long phrase that never fits the dialog at sixteen points");
        Child<QPushButton>(f, "UsvoenoButton")->setEnabled(true);
        Child<QPushButton>(f, "UsvoenoButton")->click();
        QVERIFY(Child<QLabel>(App().MaskingForm, "WordLabel")->font().pointSize() < 16);
        QVERIFY(Child<QLabel>(App().MaskingForm, "WordLabel")->width() <= App().MaskingForm->width() - 16);
    }

    // Learnt: stored as 1, the blue label, and with "except the learnt" the
    // word is gone from the next round; the learnt button again takes it away.
    void learntLeavesTheNextRound()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        f->ClearAll();
        const QString word = Next(f);
        const int number = App().drill.CurrentWordNumber();
        const int rows = App().drill.DrillRows().recordCount();
        QVERIFY(rows > 3);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QVERIFY(Child<QPushButton>(f, "UsvoenoButton")->isEnabled());

        Mark(f, "DaButton");
        QCOMPARE(d.mark(word, number), 1);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->palette().color(QPalette::WindowText),
                 QColor(85, 85, 255));
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->property("Tag").toInt(), 1);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->x(),
                 Child<QTextEdit>(f, "WordWindow")->x() + Child<QTextEdit>(f, "WordWindow")->width() / 2
                     - Child<ClickLabel>(f, "UsvoenoLabel")->width() / 2 - 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 1);

        // Again: the mark goes.
        Mark(f, "DaButton");
        QCOMPARE(d.mark(word, number), 0);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 0);
        Mark(f, "DaButton");
        QCOMPARE(d.mark(word, number), 1);
        QVERIFY(!ErrorShown());

        // The rest of this round, then a round without it (rows by number:
        // port is spelled twice).
        QCOMPARE(App().drill.DrillRows().recordCount(), rows - 1);
        auto step = [f] {
            Next(f);
            return App().drill.CurrentWordNumber();
        };
        QSet<int> thisRound {number};
        for (int i = 1; i < rows; ++i)
            thisRound << step();
        QCOMPARE(thisRound.size(), rows);
        QSet<int> nextRound;
        for (int i = 0; i < rows - 1; ++i)
            nextRound << step();
        QVERIFY(!nextRound.contains(number));
        QCOMPARE(nextRound.size(), rows - 1);
        // And the round after that starts: still without it.
        QVERIFY(step() != number);
        QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
    }

    // Stubborn replaces learnt; its label is grey; the label opens the browser
    // on the stubborn list, which follows later marks.
    void stubbornLabelAndBrowser()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "gale");
        QCOMPARE(Shown(f), QString("gale"));
        Mark(f, "DaButton");
        QCOMPARE(d.mark("gale", 5), 1);
        Mark(f, "StubbornDaButton");
        QCOMPARE(d.mark("gale", 5), 2);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("упрямое"));
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->palette().color(QPalette::WindowText),
                 QColor(128, 128, 128));
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->property("Tag").toInt(), 2);

        Child<ClickLabel>(f, "UsvoenoLabel")->click();
        QVERIFY(App().MaskedForm->isVisible());
        QVERIFY(Child<QRadioButton>(App().MaskedForm, "StubbornBox")->isChecked());
        Child<QCheckBox>(App().MaskedForm, "SearchFieldOnlyBox")->setChecked(false);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale"}));

        // With the browser open, marking another word refreshes its list.
        TypeWord(f, "dawn");
        QCOMPARE(Shown(f), QString("dawn"));
        Mark(f, "StubbornDaButton");
        QCOMPARE(d.mark("dawn", 18), 2);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale", "dawn"}));
        Mark(f, "StubbornDaButton");
        QCOMPARE(d.mark("dawn", 18), 0);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale"}));

        // The dialog's own browser buttons.
        Child<QPushButton>(f, "UsvoenoButton")->click();
        Child<QPushButton>(App().MaskingForm, "UbrannoeButton")->click();
        QVERIFY(Child<QRadioButton>(App().MaskedForm, "RemovedBox")->isChecked());
        QVERIFY(App().MaskingForm->isVisible());
        Child<QPushButton>(App().MaskingForm, "StubbornButton")->click();
        QVERIFY(Child<QRadioButton>(App().MaskedForm, "StubbornBox")->isChecked());
    }

    // Under the coverage of stubborn words a stubborn word shows no label.
    void stubbornCoverageShowsNoLabel()
    {
        DemoFixture d;
        d.exec("update voc set Mark=2 where Tail='demo' and Word='fog'");
        TForm1* f = Start();
        Child<RadioGroup>(f, "FieldGroup")->item(2)->click();
        QVERIFY(App().drill.StubbornField());
        QCOMPARE(Next(f), QString("fog"));
        QCOMPARE(App().drill.CurrentMark(), 2);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->property("Tag").toInt(), 2);
        QVERIFY(Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
        // Taking the mark away there shows nothing either; learnt shows.
        Mark(f, "DaButton");
        QCOMPARE(d.mark("fog", 17), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
    }

    // A word with an apostrophe: only its own row is marked, with no error.
    void apostropheWord()
    {
        DemoFixture d;
        d.exec("insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
               "values (1, 'demo', 40, 'o''clock', '6kl*k', 'O', 0, 0, 0)");
        d.exec("insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
               "values (1, 'demo', 41, 'o''clock', '6kl*k', 'D', 0, 0, 0)");
        TForm1* f = Start();
        TypeWord(f, "o'clock");
        QCOMPARE(Shown(f), QString("o'clock"));
        const int number = App().drill.CurrentWordNumber();
        Mark(f, "DaButton");
        QVERIFY(!ErrorShown());
        QCOMPARE(d.mark("o'clock", number), 1);
        QCOMPARE(d.mark("o'clock", number == 40 ? 41 : 40), 0);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
    }

    // A mark set on a word shown from the history stays in the history.
    void markInTheHistory()
    {
        DemoFixture d;
        TForm1* f = Start();
        f->ClearAll();
        const QString first = Next(f);
        const QString second = Next(f);
        Back(f);
        QCOMPARE(Shown(f), first);
        Mark(f, "DaButton");
        QCOMPARE(App().drill.HistoryEntry(-1).Usvoeno, 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 0);
        QCOMPARE(Next(f), second);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        Back(f);
        QCOMPARE(Shown(f), first);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
    }

    // The label is redrawn from its tag in the other language; the browser's
    // changes reach the current word.
    void languageAndBrowserChain()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "shore");
        Mark(f, "StubbornDaButton");
        Child<QPushButton>(f, "UsvoenoButton")->setEnabled(false);
        App().prefs.RussianInterface = false;
        f->Marks().SetUsvoeno(Child<ClickLabel>(f, "UsvoenoLabel")->property("Tag").toInt());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), QString("stubborn"));
        App().prefs.RussianInterface = true;
        f->Marks().ModifyUsvoenoChain("shore", 1);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 1);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
        f->Marks().ModifyUsvoenoChain("shore", 0);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
    }

    // Clearing closes the dialog.
    // Another copy of the program holds the store for longer than the
    // connection's busy timeout (its import of a large package, here a second
    // connection's exclusive transaction): a mark made meanwhile waits under
    // the wait cursor, the windows drawn, and is written when the other copy
    // lets go, without an error. The timeout is made short (it is five
    // seconds in the program) so that the wait outlasting it takes little.
    void markWaitsForAnotherCopysImport()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        App().store.db.setBusyTimeout(200);
        const int busyTimeout = App().store.db.busyTimeoutMs();
        f->ClearAll();
        const QString word = Next(f);
        const int number = App().drill.CurrentWordNumber();
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(d.dbPath().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; Update phrases set Konspekt=1", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        bool waitCursor = false;
        int paints = 0;
        EventHook paintsSeen(nullptr, [&paints](QObject*, QEvent* e) {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        });
        f->installEventFilter(&paintsSeen);
        QTimer poke;   // fires while the mark waits: events are processed
        QObject::connect(&poke, &QTimer::timeout, [&] {
            waitCursor = waitCursor
                || (QApplication::overrideCursor()
                    && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            f->update();
        });
        poke.start(100);
        int paintsBeforeRelease = -1;
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&] {
            paintsBeforeRelease = paints;
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        release.start(busyTimeout + 300);
        QElapsedTimer waited;
        waited.start();
        Mark(f, "DaButton");
        QVERIFY(waited.elapsed() > busyTimeout);
        poke.stop();
        f->removeEventFilter(&paintsSeen);
        sqlite3_close(other);
        QVERIFY(!ErrorShown());
        QCOMPARE(d.mark(word, number), 1);
        QCOMPARE(d.count("select count(*) from phrases where Konspekt=0"), 0);   // theirs too
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(waitCursor);
        QVERIFY(paintsBeforeRelease > 0);
        // The wait cursor goes once the wait is over.
        QTRY_VERIFY(!QApplication::overrideCursor());
    }

    // Closing the main window while a mark waits for another copy ends the
    // wait: the mark is not made, and the window closes once the statement
    // has given up, not in the middle of it.
    void closingEndsTheWait()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        f->ClearAll();
        const QString word = Next(f);
        const int number = App().drill.CurrentWordNumber();
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(d.dbPath().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        bool openAfterClose = false;
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            f->close();
            openAfterClose = f->isVisible();
        });
        closer.start(300);
        QElapsedTimer waited;
        waited.start();
        Child<QPushButton>(f, "UsvoenoButton")->click();
        Child<QPushButton>(App().MaskingForm, "DaButton")->click();
        QVERIFY(waited.elapsed() < Database::BusyTimeoutMs);
        QVERIFY(openAfterClose);
        QTRY_VERIFY(!f->isVisible());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(d.mark(word, number), 0);
    }

    void clearAllClosesTheDialog()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "tide");
        Child<QPushButton>(f, "UsvoenoButton")->click();
        QVERIFY(App().MaskingForm->isVisible());
        f->ClearAll();
        QVERIFY(!App().MaskingForm->isVisible());
        QVERIFY(!Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
    }
};

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
