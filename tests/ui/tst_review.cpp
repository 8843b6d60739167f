// Review mode on the demo tail: the R key and the Review button, words shown
// by Next and graded with the keys 1 to 4 (their log and state rows in the
// store), the interval on each grade button, the figures of the day, nothing
// due, the statistics window and the store check, in both languages.
#include <QScreen>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

#include "review/ReviewStore.h"
#include "texts/Novella.h"
#include "ui/common/SmallForms.h"
#include "ui/review/StatisticsForm.h"
#include "ui/options/FontForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Where a position of a text view lies on the screen (inside its viewport).
static QPoint PointOf(QTextEdit* view, int position)
{
    QTextCursor c(view->document());
    c.setPosition(position);
    return view->cursorRect(c).center();
}

class TestReview : public QObject {
    Q_OBJECT

    static QPushButton* GradeButton(TForm1* f, const char* name) { return f->findChild<QPushButton*>(name); }

    // Review mode with one new word a day, that word shown and graded Again:
    // nothing is due until its step is over. Returns the word.
    static QString OneNewWordGradedAgain(TForm1* f)
    {
        ReviewPrefs prefs;
        prefs.limits.newPerDay = 1;
        App().review.setPrefs(prefs);
        Child<QPushButton>(f, "ReviewButton")->click();
        const QString word = Next(f);
        GradeButton(f, "AgainButton")->click();
        return word;
    }

private slots:
    void cleanup()
    {
        MessageBoxHook = nullptr;
        ModalHook = nullptr;
        EndWindowTest();
    }

    // The first start on an older store with a long log: the log gets the
    // state before each row while a progress window is on the screen; then
    // the program starts as usual.
    void olderLogUpgradedWithProgressShown()
    {
        DemoFixture data;
        QVERIFY(data.imported);
        data.exec("CREATE TABLE review_log (Id integer PRIMARY KEY, TN integer NOT NULL, "
                  "WNomer integer NOT NULL, Word text NOT NULL, ReviewedAt integer NOT NULL, "
                  "Rating integer NOT NULL)");
        data.exec("CREATE INDEX review_log_word ON review_log(TN, WNomer, Word, ReviewedAt, Id, Rating)");
        data.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599999) "
                  "INSERT INTO review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                  "SELECT 1, i % 3000, 'w' || (i % 3000), 1700000000 + i * 60, 1 + i % 4 FROM n");
        struct Watch : QObject {
            bool shown = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->objectName() == QLatin1String("UpgradeProgress"))
                    shown = true;
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        TForm1* f = Start();
        qApp->removeEventFilter(&watch);
        QVERIFY(watch.shown);
        QVERIFY(f->isVisible());
        QCOMPARE(data.count("select count(*) from review_log where StateBefore is null"), 0);
        QCOMPARE(data.count("select count(*) from sqlite_master where name='review_log_replay'"), 1);
        QCOMPARE(data.count("select count(*) from sqlite_master where name='review_log_word'"), 0);
    }

    // R turns review on; Next shows a new word; the keys grade it and the
    // next word follows; the log and state rows are the word's; R turns it off
    // and word mode goes on as before.
    void gradeWithKeys()
    {
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = Start();
        QVERIFY(!Child<QWidget>(f, "ReviewPanel")->isVisible());
        Type("r");
        QVERIFY(f->Review().InReviewMode());
        QVERIFY(Child<QWidget>(f, "ReviewPanel")->isVisible());
        QVERIFY(Child<QPushButton>(f, "ReviewButton")->isChecked());
        QVERIFY(!GradeButton(f, "GoodButton")->isEnabled());

        const QString first = Next(f);
        QVERIFY(!first.isEmpty() && first != "---");
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());
        QCOMPARE(GradeButton(f, "AgainButton")->text(), U("Снова · 1 мин"));
        QCOMPARE(GradeButton(f, "HardButton")->text(), U("Трудно · 6 мин"));
        QCOMPARE(GradeButton(f, "GoodButton")->text(), U("Хорошо · 10 мин"));
        QCOMPARE(GradeButton(f, "EasyButton")->text(), U("Легко · 8 дн"));
        QVERIFY(Child<QPushButton>(f, "MeaningButton")->isEnabled());   // studied as any word

        Type("3");
        const QString second = Shown(f);
        QVERIFY(second != first);
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1' and Rating=3")
                                .arg(TwoQuotes(first))),
                 1);
        QCOMPARE(data.count(QString("select State from review_state where Word='%1'").arg(TwoQuotes(first))),
                 1);
        QCOMPARE(data.count(QString("select Step from review_state where Word='%1'").arg(TwoQuotes(first))),
                 1);
        Type("4");
        QCOMPARE(data.count(QString("select State from review_state where Word='%1'").arg(TwoQuotes(second))),
                 2);
        QCOMPARE(data.count("select count(*) from review_log"), 2);
        QVERIFY(Child<QLabel>(f, "ReviewLabel")->text().contains(U("повторено сегодня: 2")));
        // The drill's marks and the word list are not review's.
        QCOMPARE(data.count("select count(*) from voc where Mark<>0"), 0);

        // Keys 1 to 4 outside review mode grade nothing.
        Type("r");
        QVERIFY(!f->Review().InReviewMode());
        QVERIFY(!Child<QWidget>(f, "ReviewPanel")->isVisible());
        const QString drilled = Next(f);
        QVERIFY(!drilled.isEmpty() && drilled != "---");
        Type("3");
        QCOMPARE(data.count("select count(*) from review_log"), 2);
    }

    // Another copy of the program grades the word on show meanwhile (a second
    // connection to the store): the grade here is refused with a message in
    // the interface's language, nothing is logged for it, and the next word
    // follows.
    void wordGradedByAnotherCopy()
    {
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = Start();
        QStringList messages;
        MessageBoxHook = [&](QWidget*, const QString& text) { messages << text; };
        Child<QPushButton>(f, "ReviewButton")->click();
        const QString word = Next(f);
        const review::WordKey key = *App().review.shown;
        {
            Database other;
            other.open(data.dbPath());
            review::Grade(other, review::Scheduler(), key, App().review.now(), review::Easy);
        }
        Type("3");
        QCOMPARE(messages, QStringList {U("Это слово уже оценено в другой копии программы.")});
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1'").arg(TwoQuotes(word))),
                 1);
        QCOMPARE(data.count(QString("select Rating from review_log where Word='%1'").arg(TwoQuotes(word))),
                 4);
        QVERIFY(Shown(f) != word);
        QVERIFY(!App().ErrorForm || !App().ErrorForm->isVisible());
        // The next word is graded as before.
        Type("3");
        QCOMPARE(data.count("select count(*) from review_log"), 2);
    }

    // A clock that shows a time no clock can give (set through the review
    // mode's clock): the grade is refused with the window's error, in the
    // interface's language, and nothing is logged; with the clock right
    // again the word is graded.
    void impossibleClockRefusesTheGrade()
    {
        DemoFixture data;
        TForm1* f = Start();
        Child<QPushButton>(f, "ReviewButton")->click();
        const QString word = Next(f);
        App().review.clock = [] { return qint64(5); };
        Type("3");
        QVERIFY(App().ErrorForm->isVisible());
        QVERIFY2(App().ErrorForm->message().startsWith(
                     U("Часы компьютера показывают время, которого не бывает")),
                 qPrintable(App().ErrorForm->message()));
        QCOMPARE(data.count("select count(*) from review_log"), 0);
        App().ErrorForm->hide();
        App().review.clock = nullptr;
        Type("3");
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1'").arg(TwoQuotes(word))),
                 1);
    }

    // A store with grades dated ten years ahead (a sitting with the clock set
    // ahead): the start says how many and offers to re-date them; No leaves
    // them, Yes re-dates them to now and says so.
    void startOffersToRedateFutureGrades_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void startOffersToRedateFutureGrades()
    {
        QFETCH(bool, yes);
        DemoFixture data;
        const qint64 ahead = QDateTime::currentSecsSinceEpoch() + 3653 * 86400;
        {
            Database db;
            db.open(data.dbPath());
            review::EnsureReviewTables(db);
            db.exec(QString("insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) select TN, "
                            "WNomer, Word, %1 + WNomer, 3 from voc where Tail='demo' and WNomer<=3")
                        .arg(ahead));
        }
        QStringList questions, messages;
        ModalHook = [&](QDialog* dialog) {
            questions << static_cast<QMessageBox*>(dialog)->text();
            return int(yes ? QMessageBox::Yes : QMessageBox::No);
        };
        MessageBoxHook = [&](QWidget*, const QString& text) { messages << text; };
        Start();
        ModalHook = nullptr;
        QCOMPARE(questions.size(), 1);
        const int rows = data.count("select count(*) from review_log");
        QVERIFY(rows >= 3);
        QVERIFY2(questions[0].startsWith(U("В журнале повторения записей с датой позже текущего "
                                           "времени: %1 (последняя — ")
                                             .arg(rows)),
                 qPrintable(questions[0]));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (!yes) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(data.count(QString("select count(*) from review_log where ReviewedAt>%1").arg(now)),
                     rows);
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(U("Перенесено на текущее время записей журнала: %1.").arg(rows)),
                 qPrintable(messages[0]));
        QCOMPARE(data.count(QString("select count(*) from review_log where ReviewedAt>%1").arg(now)), 0);
        QCOMPARE(data.count(QString("select count(*) from review_state where Due>%1").arg(ahead)), 0);
        QCOMPARE(data.count("select count(*) from review_state"), rows);
    }

    // A word graded Again comes back when its step is over; until then the
    // window says that nothing is due and when the next word is.
    void nothingDue()
    {
        DemoFixture data;
        TForm1* f = Start();
        const QString word = OneNewWordGradedAgain(f);
        QVERIFY(f->Review().InReviewMode());
        QCOMPARE(Shown(f), U("Повторять пока нечего"));
        QVERIFY(!GradeButton(f, "AgainButton")->isEnabled());
        QVERIFY2(Child<QLabel>(f, "ReviewLabel")->text().contains(U("следующее слово — в ")),
                 qPrintable(Child<QLabel>(f, "ReviewLabel")->text()));
        // The step is over: the word is back.
        Database db;
        db.open(data.dbPath());
        db.exec("update review_state set Due=Due-60");
        App().review.forgetQueue();
        QCOMPARE(Next(f), word);
    }

    // A grade is for the review word on show, and only while it is on show:
    // whatever else fills the word window takes the grade keys and buttons
    // (and their intervals) away until Next brings the review word back.
    void gradeOnlyTheWordOnShow_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"history back", "novella word", "conspect key", "vocabulary word", "examples",
                                "related words", "typed material", "word not found"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void gradeOnlyTheWordOnShow()
    {
        QFETCH(QString, way);
        DemoFixture data;
        TForm1* f = Start();
        // Word mode first, so that the history holds words (both rows of port).
        TypeWord(f, "port");
        Next(f);
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(1);
        Type("r");
        QString word = Next(f);
        // A word with related words.
        if (way == "related words") {
            for (int i = 0; i < 20 && word != "tide"; ++i)
                word = Next(f);
            QCOMPARE(word, QString("tide"));
        }
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());

        if (way == "history back") {
            Type(QString(QChar(8)), Qt::Key_Backspace);
            QCOMPARE(Shown(f), QString("port"));
        } else if (way == "novella word") {
            Child<QPushButton>(f, "NovellaButton")->click();
            int at = -1;
            for (const NovellaLink& link : App().area.NovellaLinks)
                if (link.word != word && at < 0)
                    at = link.position;
            QVERIFY(at >= 0);
            QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                              PointOf(Child<QTextEdit>(f, "TextWindow"), at + 1));
        } else if (way == "conspect key") {
            Child<QPushButton>(f, "ConspectButton")->click();
            int row = -1;
            for (int r = 0; r < App().area.ConspectRows.size(); ++r)
                if (App().area.ConspectRows.at(r).isTwoWords())
                    row = r;
            QVERIFY(row >= 0);
            const QRect cell = Child<QTableWidget>(f, "Grid")->visualRect(
                Child<QTableWidget>(f, "Grid")->model()->index(row, 0));
            QTest::mouseClick(Child<QTableWidget>(f, "Grid")->viewport(), Qt::LeftButton, {},
                              QPoint(cell.center().x(), cell.top() + 4));
        } else if (way == "vocabulary word") {
            Child<QPushButton>(f, "OSButton")->click();
            const int at = int(Child<QTextEdit>(f, "TextWindow")
                                   ->toPlainText()
                                   .indexOf(word == "port" ? "wreck [" : "port ["));
            QVERIFY(at > 0);
            QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                              PointOf(Child<QTextEdit>(f, "TextWindow"), at + 1));
        } else if (way == "examples") {
            QVERIFY(Child<QPushButton>(f, "ExampleButton")->isEnabled());
            Type("p");
        } else if (way == "related words") {
            Child<ClickLabel>(f, "Strelki")->click();
            QVERIFY(App().drill.RelatedMode());
        } else if (way == "typed material") {
            Child<QComboBox>(f, "WordBox")->lineEdit()->setFocus();
            QTest::keyClicks(Child<QComboBox>(f, "WordBox")->lineEdit(), "gale");
            Child<QPushButton>(f, "NextButton")->setFocus();
        } else if (way == "word not found") {
            // A word of a text that the store no longer holds.
            data.exec("update voc set Word='gone' where Word='wreck'");
            App().area.LookupWord = "wreck";
            f->Words().ShowLookedUpWord();
        }
        QVERIFY2(Shown(f) != word, qPrintable(Shown(f)));

        for (int r = review::Again; r <= review::Easy; ++r) {
            Type(QString::number(r));
            for (const char* name : {"AgainButton", "HardButton", "GoodButton", "EasyButton"}) {
                QPushButton* b = GradeButton(f, name);
                QVERIFY2(!b->isEnabled(), name);
                QVERIFY2(!b->text().contains(U(" · ")), qPrintable(b->text()));
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        QCOMPARE(data.count("select count(*) from review_log"), 0);

        // Next brings the review word back, and it is graded.
        if (way == "typed material")
            Child<QComboBox>(f, "WordBox")->setCurrentIndex(1);
        QCOMPARE(Next(f), word);
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());
        QVERIFY(GradeButton(f, "GoodButton")->text().contains(U(" · ")));
        Type("3");
        QCOMPARE(data.count("select count(*) from review_log"), 1);
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1' and Rating=3")
                                .arg(TwoQuotes(word))),
                 1);
    }

    // Another program reads the store (a long read: its read transaction
    // open) while a grade is written, and the grade waits for it. Whatever
    // comes meanwhile, the key is acted on once and one grade is written:
    // the window losing the focus (the key then goes on up to the main
    // window, which has nothing focused), a grade button clicked or a grade
    // key typed, or a grade key that waited in the queue until the lock was
    // gone. Then the keys grade again.
    void oneKeyOneGrade_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the window loses the focus") << "focus";
        QTest::newRow("a grade button is clicked") << "button";
        QTest::newRow("a grade key is typed") << "key";
        QTest::newRow("a grade key is queued") << "queued";
    }
    void oneKeyOneGrade()
    {
        QFETCH(QString, meanwhile);
        DemoFixture data;
        TForm1* f = Start();
        Type("r");
        const QString first = Next(f);
        Child<QPushButton>(f, "NextButton")->setFocus();
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {"--hold-read", data.dbPath()});
        QVERIFY(reader.waitForReadyRead(10000));
        QCOMPARE(reader.readLine().trimmed(), QByteArray("reading"));

        QWidget other;   // another program's window
        other.resize(200, 100);
        QTimer poke;
        poke.setSingleShot(true);
        connect(&poke, &QTimer::timeout, [&] {
            if (meanwhile == "focus") {
                other.show();
                other.activateWindow();
            } else if (meanwhile == "button") {
                GradeButton(f, "EasyButton")->click();
            } else if (meanwhile == "key") {
                Type("4");
            }
        });
        poke.start(200);
        QTimer release;
        release.setSingleShot(true);
        connect(&release, &QTimer::timeout, [&] {
            reader.write("\n");
            reader.waitForBytesWritten(5000);
            if (meanwhile == "queued") {
                // The lock is gone: the key is handled after the statement.
                reader.waitForFinished(5000);
                QCoreApplication::postEvent(Child<QPushButton>(f, "NextButton"),
                                            new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, "4"));
                QCoreApplication::postEvent(Child<QPushButton>(f, "NextButton"),
                                            new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, "4"));
            }
        });
        release.start(900);
        Type("3");
        // Both came while the grade waited.
        QVERIFY(!poke.isActive() && !release.isActive());
        reader.waitForFinished(10000);
        QCOMPARE(reader.state(), QProcess::NotRunning);
        QCOMPARE(reader.exitCode(), 0);
        if (meanwhile == "focus")
            QVERIFY(QApplication::activeWindow() != f);
        QCOMPARE(App().ErrorForm->message(), QString());
        QCOMPARE(data.count("select count(*) from review_log"), 1);
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1' and Rating=3")
                                .arg(TwoQuotes(first))),
                 1);
        const QString second = Shown(f);
        QVERIFY(second != first);
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());
        QTest::qWait(300);   // the wait is over
        QCOMPARE(data.count("select count(*) from review_log"), 1);
        Type("2");
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1' and Rating=2")
                                .arg(TwoQuotes(second))),
                 1);
        QCOMPARE(data.count("select count(*) from review_log"), 2);
    }

    // With nothing due the panel names the next word's time, and the word is
    // shown when it falls due, without a press, its grades live; a date far
    // ahead waits as long (the timer never overflows).
    void wordShownWhenItFallsDue()
    {
        DemoFixture data;
        TForm1* f = Start();
        const QString word = OneNewWordGradedAgain(f);
        const QString nothing = U("Повторять пока нечего");
        QCOMPARE(Shown(f), nothing);

        // Its step ends far ahead: nothing comes.
        data.exec(QString("update review_state set Due=%1").arg(App().review.now() + 400 * 86400));
        App().review.forgetQueue();
        QCOMPARE(Next(f), nothing);
        QVERIFY(Child<QLabel>(f, "ReviewLabel")->text().contains(U("следующее слово — в ")));
        auto* timer = f->findChild<QTimer*>("ReviewDueTimer");
        QVERIFY(timer && timer->isActive());
        // An hour at a time (a coarse timer: within 5 %).
        QVERIFY(timer->remainingTime() > 3000 * 1000 && timer->remainingTime() <= 3780 * 1000);
        QTest::qWait(200);
        QCOMPARE(Shown(f), nothing);

        // It ends in two seconds.
        data.exec(QString("update review_state set Due=%1").arg(App().review.now() + 2));
        App().review.forgetQueue();
        QCOMPARE(Next(f), nothing);
        QVERIFY(!GradeButton(f, "GoodButton")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(Shown(f), word, 8000);
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());
        QVERIFY(GradeButton(f, "GoodButton")->text().contains(U(" · ")));
        Type("3");
        QCOMPARE(data.count("select count(*) from review_log"), 2);
    }

    void englishInterface()
    {
        DemoFixture data;
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QCOMPARE(Child<QPushButton>(f, "ReviewButton")->text(), QString("Review"));
        Child<QPushButton>(f, "ReviewButton")->click();
        Next(f);
        QCOMPARE(GradeButton(f, "AgainButton")->text(), QString("Again · 1 min"));
        QCOMPARE(GradeButton(f, "EasyButton")->text(), QString("Easy · 8 d"));
        QVERIFY(Child<QLabel>(f, "ReviewLabel")->text().startsWith("Due: 0 · new: "));
        QCOMPARE(GradeButton(f, "GoodButton")->toolTip(), QString("Key 3"));
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(0)->click();
        QCOMPARE(GradeButton(f, "AgainButton")->text(), U("Снова · 1 мин"));
    }

    // The statistics window on an empty review log and after grades; the
    // store check's report.
    void statisticsWindow()
    {
        DemoFixture data;
        TForm1* f = Start();
        f->Review().ShowStatistics();
        auto* stats = App().Statistics;
        QVERIFY(stats);
        QVERIFY(stats->isVisible());
        QVERIFY(Child<QLabel>(stats, "EmptyLabel")->isVisible());
        QCOMPARE(stats->Figures().reviewWords + stats->Figures().learningWords, 0);
        QVERIFY(stats->Figures().newWords > 10);
        // As designed, or as wide as the screen allows.
        QVERIFY(stats->width() >= qMin(TStatisticsForm::DesignedWidth - 1,
                                       stats->screen()->availableGeometry().width() - 8));

        Child<QPushButton>(f, "ReviewButton")->click();
        Next(f);
        Type("4");
        Type("1");
        stats->Refresh();
        QVERIFY(!Child<QLabel>(stats, "EmptyLabel")->isVisible());
        QCOMPARE(stats->Figures().reviewWords, 1);
        QCOMPARE(stats->Figures().learningWords, 1);
        QCOMPARE(stats->Figures().reviewsPerDay.last(), 2);
        QVERIFY(Child<QLabel>(stats, "CountsLabel")->text().contains(U("на повторении: 1")));
        Child<QComboBox>(stats, "ScopeBox")->setCurrentIndex(1);
        QCOMPARE(stats->Figures().tails.size(), 1);
        QCOMPARE(stats->Figures().tails[0].inReview, 1);

        // The check finds the state as the log has it, and mends a changed row.
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        data.exec("update review_state set Stability=1234");
        Child<QPushButton>(stats, "CheckButton")->click();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(U("исправлено 2")), qPrintable(shown[0]));
        QVERIFY(shown[0].contains(U("База цела.")));
        QCOMPARE(data.count("select count(*) from review_state where Stability=1234"), 0);

        // The language switches the window too.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QCOMPARE(Child<QPushButton>(stats, "CheckButton")->text(), QString("Check the store"));
        QCOMPARE(stats->windowTitle(), QString("Review statistics"));
    }

    // A review table the figures cannot be read from: the window says so
    // (no zeros, no "no reviews yet") and the engine's message is shown in a
    // box of the statistics window once it is on the screen, which stays
    // until the learner closes it (the error box would close as the window
    // takes the focus). The table mended, the figures are back.
    void statisticsThatCannotBeRead()
    {
        DemoFixture data;
        TForm1* f = Start();
        data.exec("drop table review_log");
        data.exec("create table review_log (Id integer primary key, TN integer)");
        for (int i = 0; i < 42; ++i)
            data.exec("insert into review_log (TN) values (1)");
        QStringList shown;
        bool overTheWindow = false;
        MessageBoxHook = [&](QWidget* parent, const QString& text) {
            shown << text;
            overTheWindow = parent && parent->objectName() == "StatisticsForm" && parent->isVisible();
        };
        f->Review().ShowStatistics();
        auto* stats = App().Statistics;
        QVERIFY(stats && stats->isVisible());
        QTRY_COMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("no such column"), qPrintable(shown[0]));
        QVERIFY(shown[0].startsWith(U("Статистику прочитать не удалось")));
        QVERIFY(overTheWindow);
        QCOMPARE(App().ErrorForm->message(), QString());
        QVERIFY(!Child<QLabel>(stats, "EmptyLabel")->text().contains(U("Повторений ещё не было")));
        QVERIFY(Child<QLabel>(stats, "EmptyLabel")->isVisibleTo(stats));
        QVERIFY2(Child<QLabel>(stats, "CountsLabel")->text().startsWith(U("Статистику прочитать не удалось")),
                 qPrintable(Child<QLabel>(stats, "CountsLabel")->text()));
        for (QChartView* chart :
             {Child<QChartView>(stats, "StateChart"), Child<QChartView>(stats, "ReviewsChart"),
              Child<QChartView>(stats, "ForecastChart"), Child<QChartView>(stats, "RetentionChart"),
              Child<QChartView>(stats, "TailsChart")})
            QVERIFY2(chart->chart()->series().isEmpty(), qPrintable(chart->objectName()));
        QTest::qWait(50);
        QCOMPARE(shown.size(), 1);

        data.exec("drop table review_log");
        {
            Database db;
            db.open(data.dbPath());
            review::EnsureReviewTables(db);
        }
        stats->Refresh();
        QVERIFY(Child<QLabel>(stats, "CountsLabel")->text().startsWith(U("Новых: ")));
        QVERIFY(Child<QLabel>(stats, "EmptyLabel")->text().contains(U("Повторений ещё не было")));
        QVERIFY(!Child<QChartView>(stats, "StateChart")->chart()->series().isEmpty());
        QTest::qWait(50);
        QCOMPARE(shown.size(), 1);
    }

    // The retention set in the window is saved beside the speech settings and
    // the state follows the log at that retention.
    void settingsSaved()
    {
        DemoFixture data;
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        TForm1* f = Start();
        f->Review().ShowStatistics();
        auto* stats = App().Statistics;
        Child<QSpinBox>(stats, "NewLimitBox")->setValue(7);
        emit Child<QSpinBox>(stats, "NewLimitBox")->editingFinished();
        Child<QDoubleSpinBox>(stats, "RetentionBox")->setValue(0.8);
        emit Child<QDoubleSpinBox>(stats, "RetentionBox")->editingFinished();
        QCOMPARE(App().review.prefs.limits.newPerDay, 7);
        QCOMPARE(App().review.scheduler.retention(), 0.8);
        const QByteArray saved = ReadBytes(config.path() + "/lexorin/review.conf");
        QVERIFY2(saved.contains("retention=0.80") && saved.contains("new_per_day=7"), saved.constData());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // lexorin --check: a whole store (exit 0, a state row mended), a store
    // without its phrases table (exit 1), no store (exit 1, nothing made).
    void checkCommand()
    {
        const QString exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        if (exe.isEmpty())
            QSKIP("LEXORIN_EXE not set");
        DemoFixture data;
        {
            Database db;
            db.open(data.dbPath());
            review::EnsureReviewTables(db);
            review::Grade(db, review::Scheduler(), {1, 1, "gone"}, 1765000000, 3);
            db.exec("delete from review_state");
            db.exec("insert into review_state values (1, 2, 'stray', 2, 0, 1, 5, 0, 0, 1, 0)");
        }
        auto run = [&](QString* output) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_DATA_HOME", data.tmp.path());
            p.setProcessEnvironment(env);
            p.start(exe, {"--check"});
            p.waitForFinished(60000);
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString out;
        QCOMPARE(run(&out), 0);
        QVERIFY2(out.contains("1 added, 0 corrected, 1 removed"), qPrintable(out));
        QVERIFY2(out.contains("Words with log rows but no word in any tail: 1 (1 rows; they are kept)"),
                 qPrintable(out));
        QVERIFY(out.contains("The store is whole."));
        QCOMPARE(data.count("select count(*) from review_log"), 1);
        data.exec("drop table phrases");
        QCOMPARE(run(&out), 1);
        QVERIFY2(out.contains("The table of phrases (phrases) is missing."), qPrintable(out));
        QFile::remove(data.dbPath());
        QCOMPARE(run(&out), 1);
        QVERIFY(!QFile::exists(data.dbPath()));
    }
};

// The other program of the lock tests: it opens a read transaction on the
// store, says so, and keeps it until a line (or the end) comes on its input.
static int HoldRead(const char* path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "Begin; Select count(*) from voc", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    std::fputs("reading\n", stdout);
    std::fflush(stdout);
    char line[16];
    const bool told = std::fgets(line, sizeof line, stdin) != nullptr;
    const int rc = sqlite3_exec(db, "Commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return told && rc == SQLITE_OK ? 0 : 3;
}

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-read") == 0)
        return HoldRead(argv[2]);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestReview test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_review.moc"
