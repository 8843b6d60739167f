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
#include "ui/MaskedForm.h"
#include "ui/MaskingForm.h"
#include "ui/SmallForms.h"
#include "ui/TextViews.h"
#include "ui/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

namespace {

// The word shown, marked with one of the dialog's buttons.
void Mark(TForm1* f, QPushButton* TMaskingForm::*button)
{
    QVERIFY(f->UsvoenoButton->isEnabled());
    f->UsvoenoButton->click();
    QVERIFY(App().MaskingForm->isVisible());
    (App().MaskingForm->*button)->click();
    QVERIFY(!App().MaskingForm->isVisible());
}

bool ErrorShown()
{
    return App().ErrorForm && App().ErrorForm->isVisible();
}

} // namespace

class TestMarks : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        EndWindowTest();
    }

    void dialogControlsAndCaptions_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QStringList>("buttons");   // Da, Net, Ubrannoe, StubbornDa, StubbornNet, Stubborn
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        const QStringList ru{U("Да"), U("Нет"), U("Усвоенные"), U("Да"), U("Нет"), U("Упрямые")};
        const QStringList en{"Yes", "No", "Learnt", "Yes", "No", "Stubborn"};
        QTest::newRow("ru none") << true << 0 << ru << U("Пометить как усвоенное?")
                                 << U("Пометить как \"упрямое\"?");
        QTest::newRow("ru learnt") << true << 1 << ru << U("Убрать пометку \"усвоено\"?")
                                   << U("Пометить как \"упрямое\"?");
        QTest::newRow("ru stubborn") << true << 2 << ru << U("Пометить как усвоенное?")
                                     << U("Убрать пометку \"упрямое\"?");
        QTest::newRow("en none") << false << 0 << en << "Mark as learnt?" << "Mark as \"stubborn\"?";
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
        f->UsvoenoButton->setEnabled(true);
        f->UsvoenoButton->click();
        TMaskingForm* m = App().MaskingForm;
        QVERIFY(m->isVisible());
        QCOMPARE(m->objectName(), QString("TMaskingForm"));
        QCOMPARE(m->windowTitle(), QString("Lexorin - Masking"));
        QCOMPARE(m->pos(), QPoint(f->x() + 179, f->y() + 26));
        QCOMPARE(m->WordLabel->text(), QString("beacon"));
        QCOMPARE(m->WordLabel->x() + m->WordLabel->width() / 2, m->width() / 2);
        QList<QPushButton*> row{m->DaButton,         m->NetButton,         m->UbrannoeButton,
                                m->StubbornDaButton, m->StubbornNetButton, m->StubbornButton};
        QStringList captions;
        for (int i = 0; i < row.size(); ++i) {
            captions << row[i]->text();
            QCOMPARE(row[i]->geometry().size(), QSize(75, 25));
            QCOMPARE(row[i]->x(), QList<int>({16, 118, 220})[i % 3]);
            QVERIFY(row[i]->y() > m->WordLabel->y());
        }
        QCOMPARE(captions, buttons);
        QVERIFY(m->StubbornDaButton->y() > m->DaButton->y());
        QTEST(m->Label1->text(), "label1");
        QTEST(m->Label2->text(), "label2");
        QVERIFY(qAbs(m->Label1->x() + m->Label1->width() / 2 - m->width() / 2) <= 1);
        QCOMPARE(m->focusWidget(), static_cast<QWidget*>(m->DaButton));
        // "No" closes it.
        m->StubbornNetButton->click();
        QVERIFY(!m->isVisible());
    }

    // A long word is shrunk until it fits the dialog.
    void longWordShrinks()
    {
        DemoFixture d;
        TForm1* f = Start();
        SetCurrent(App().drill, &RandomWord::Word, "a very long phrase that never fits the dialog at sixteen points");
        f->UsvoenoButton->setEnabled(true);
        f->UsvoenoButton->click();
        QVERIFY(App().MaskingForm->WordLabel->font().pointSize() < 16);
        QVERIFY(App().MaskingForm->WordLabel->width() <= App().MaskingForm->width() - 16);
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
        QVERIFY(f->UsvoenoLabel->isHidden());
        QVERIFY(f->UsvoenoButton->isEnabled());

        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(d.mark(word, number), 1);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
        QCOMPARE(f->UsvoenoLabel->palette().color(QPalette::WindowText), QColor(85, 85, 255));
        QCOMPARE(f->UsvoenoLabel->property("Tag").toInt(), 1);
        QCOMPARE(f->UsvoenoLabel->x(), f->WordWindow->x() + f->WordWindow->width() / 2
                                           - f->UsvoenoLabel->width() / 2 - 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 1);

        // Again: the mark goes.
        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(d.mark(word, number), 0);
        QVERIFY(f->UsvoenoLabel->isHidden());
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 0);
        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(d.mark(word, number), 1);
        QVERIFY(!ErrorShown());

        // The rest of this round, then a round without it (rows by number:
        // port is spelled twice).
        QCOMPARE(App().drill.DrillRows().recordCount(), rows - 1);
        auto step = [f] {
            Next(f);
            return App().drill.CurrentWordNumber();
        };
        QSet<int> thisRound{number};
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
        QVERIFY(!f->KrugLabel->isHidden());
    }

    // Stubborn replaces learnt; its label is grey; the label opens the browser
    // on the stubborn list, which follows later marks.
    void stubbornLabelAndBrowser()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "gale");
        QCOMPARE(Shown(f), QString("gale"));
        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(d.mark("gale", 5), 1);
        Mark(f, &TMaskingForm::StubbornDaButton);
        QCOMPARE(d.mark("gale", 5), 2);
        QCOMPARE(f->UsvoenoLabel->text(), U("упрямое"));
        QCOMPARE(f->UsvoenoLabel->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->property("Tag").toInt(), 2);

        f->UsvoenoLabel->click();
        QVERIFY(App().MaskedForm->isVisible());
        QVERIFY(App().MaskedForm->StubbornBox->isChecked());
        App().MaskedForm->SearchFieldOnlyBox->setChecked(false);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale"}));

        // With the browser open, marking another word refreshes its list.
        TypeWord(f, "dawn");
        QCOMPARE(Shown(f), QString("dawn"));
        Mark(f, &TMaskingForm::StubbornDaButton);
        QCOMPARE(d.mark("dawn", 18), 2);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale", "dawn"}));
        Mark(f, &TMaskingForm::StubbornDaButton);
        QCOMPARE(d.mark("dawn", 18), 0);
        QCOMPARE(App().MaskedForm->Items(), QStringList({"gale"}));

        // The dialog's own browser buttons.
        f->UsvoenoButton->click();
        App().MaskingForm->UbrannoeButton->click();
        QVERIFY(App().MaskedForm->RemovedBox->isChecked());
        QVERIFY(App().MaskingForm->isVisible());
        App().MaskingForm->StubbornButton->click();
        QVERIFY(App().MaskedForm->StubbornBox->isChecked());
    }

    // Under the coverage of stubborn words a stubborn word shows no label.
    void stubbornCoverageShowsNoLabel()
    {
        DemoFixture d;
        d.exec("update voc set Mark=2 where Tail='demo' and Word='fog'");
        TForm1* f = Start();
        f->FieldGroup->item(2)->click();
        QVERIFY(App().drill.StubbornField());
        QCOMPARE(Next(f), QString("fog"));
        QCOMPARE(App().drill.CurrentMark(), 2);
        QVERIFY(f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->property("Tag").toInt(), 2);
        QVERIFY(f->UsvoenoButton->isEnabled());
        // Taking the mark away there shows nothing either; learnt shows.
        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(d.mark("fog", 17), 1);
        QVERIFY(!f->UsvoenoLabel->isHidden());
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
        Mark(f, &TMaskingForm::DaButton);
        QVERIFY(!ErrorShown());
        QCOMPARE(d.mark("o'clock", number), 1);
        QCOMPARE(d.mark("o'clock", number == 40 ? 41 : 40), 0);
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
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
        Mark(f, &TMaskingForm::DaButton);
        QCOMPARE(App().drill.HistoryEntry(-1).Usvoeno, 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 0);
        QCOMPARE(Next(f), second);
        QVERIFY(f->UsvoenoLabel->isHidden());
        Back(f);
        QCOMPARE(Shown(f), first);
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
    }

    // The label is redrawn from its tag in the other language; the browser's
    // changes reach the current word.
    void languageAndBrowserChain()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "shore");
        Mark(f, &TMaskingForm::StubbornDaButton);
        f->UsvoenoButton->setEnabled(false);
        App().prefs.RussianInterface = false;
        f->SetUsvoeno(f->UsvoenoLabel->property("Tag").toInt());
        QCOMPARE(f->UsvoenoLabel->text(), QString("stubborn"));
        App().prefs.RussianInterface = true;
        f->ModifyUsvoenoChain("shore", 1);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QCOMPARE(App().drill.HistoryEntry(0).Usvoeno, 1);
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
        f->ModifyUsvoenoChain("shore", 0);
        QVERIFY(f->UsvoenoLabel->isHidden());
    }

    // Clearing closes the dialog.
    // Another copy of the program holds the store for longer than the old
    // five-second limit (its import of a large package, here a second
    // connection's exclusive transaction): a mark made meanwhile waits under
    // the wait cursor, the windows drawn, and is written when the other copy
    // lets go, without an error.
    void markWaitsForAnotherCopysImport()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        f->ClearAll();
        const QString word = Next(f);
        const int number = App().drill.CurrentWordNumber();
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(d.dbPath().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; Update phrases set Konspekt=1", nullptr,
                              nullptr, nullptr), SQLITE_OK);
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
        release.start(Database::BusyTimeoutMs + 1000);
        QElapsedTimer waited;
        waited.start();
        Mark(f, &TMaskingForm::DaButton);
        QVERIFY(waited.elapsed() > Database::BusyTimeoutMs);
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
        f->UsvoenoButton->click();
        App().MaskingForm->DaButton->click();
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
        f->UsvoenoButton->click();
        QVERIFY(App().MaskingForm->isVisible());
        f->ClearAll();
        QVERIFY(!App().MaskingForm->isVisible());
        QVERIFY(!f->UsvoenoButton->isEnabled());
    }
};

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
