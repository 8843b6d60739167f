// Review mode on the demo tail: the R key and the Review button, words shown
// by Next and graded with the keys 1 to 4 (their log and state rows in the
// store), the interval on each grade button, the figures of the day, nothing
// due, the statistics window and the store check, in both languages.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

#include "review/ReviewStore.h"
#include "ui/SmallForms.h"
#include "ui/StatisticsForm.h"
#include "ui/FontForm.h"
#include "ui/Widgets.h"
#include "demofixture.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

class TestReview : public QObject {
    Q_OBJECT

    static QPushButton* GradeButton(TForm1* f, const char* name)
    {
        return f->findChild<QPushButton*>(name);
    }

private slots:
    void cleanup()
    {
        MessageBoxHook = nullptr;
        ModalHook = nullptr;
        EndWindowTest();
    }

    // R turns review on; Next shows a new word; the keys grade it and the
    // next word follows; the log and state rows are the word's; R turns it off
    // and word mode goes on as before.
    void gradeWithKeys()
    {
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = Start();
        QVERIFY(!f->ReviewPanel->isVisible());
        Type("r");
        QVERIFY(f->InReviewMode());
        QVERIFY(f->ReviewPanel->isVisible());
        QVERIFY(f->ReviewButton->isChecked());
        QVERIFY(!GradeButton(f, "GoodButton")->isEnabled());

        const QString first = Next(f);
        QVERIFY(!first.isEmpty() && first != "---");
        QVERIFY(GradeButton(f, "GoodButton")->isEnabled());
        QCOMPARE(GradeButton(f, "AgainButton")->text(), U("Снова · 1 мин"));
        QCOMPARE(GradeButton(f, "HardButton")->text(), U("Трудно · 6 мин"));
        QCOMPARE(GradeButton(f, "GoodButton")->text(), U("Хорошо · 10 мин"));
        QCOMPARE(GradeButton(f, "EasyButton")->text(), U("Легко · 8 дн"));
        QVERIFY(f->MeaningButton->isEnabled());   // studied as any word

        Type("3");
        const QString second = Shown(f);
        QVERIFY(second != first);
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1' and Rating=3")
                                .arg(TwoQuotes(first))), 1);
        QCOMPARE(data.count(QString("select State from review_state where Word='%1'")
                                .arg(TwoQuotes(first))), 1);
        QCOMPARE(data.count(QString("select Step from review_state where Word='%1'")
                                .arg(TwoQuotes(first))), 1);
        Type("4");
        QCOMPARE(data.count(QString("select State from review_state where Word='%1'")
                                .arg(TwoQuotes(second))), 2);
        QCOMPARE(data.count("select count(*) from review_log"), 2);
        QVERIFY(f->ReviewLabel->text().contains(U("повторено сегодня: 2")));
        // The drill's marks and the word list are not review's.
        QCOMPARE(data.count("select count(*) from voc where Mark<>0"), 0);

        // Keys 1 to 4 outside review mode grade nothing.
        Type("r");
        QVERIFY(!f->InReviewMode());
        QVERIFY(!f->ReviewPanel->isVisible());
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
        f->ReviewButton->click();
        const QString word = Next(f);
        const review::WordKey key = *App().review.shown;
        {
            Database other;
            other.open(data.dbPath());
            review::Grade(other, review::Scheduler(), key, App().review.now(), review::Easy);
        }
        Type("3");
        QCOMPARE(messages, QStringList{U("Это слово уже оценено в другой копии программы.")});
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1'")
                                .arg(TwoQuotes(word))), 1);
        QCOMPARE(data.count(QString("select Rating from review_log where Word='%1'")
                                .arg(TwoQuotes(word))), 4);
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
        f->ReviewButton->click();
        const QString word = Next(f);
        App().review.clock = [] { return qint64(5); };
        Type("3");
        QVERIFY(App().ErrorForm->isVisible());
        QVERIFY2(App().ErrorForm->message().startsWith(U("Часы компьютера показывают время, которого не бывает")),
                 qPrintable(App().ErrorForm->message()));
        QCOMPARE(data.count("select count(*) from review_log"), 0);
        App().ErrorForm->hide();
        App().review.clock = nullptr;
        Type("3");
        QCOMPARE(data.count(QString("select count(*) from review_log where Word='%1'").arg(TwoQuotes(word))), 1);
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
                                           "времени: %1 (последняя — ").arg(rows)),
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
        ReviewPrefs prefs;
        prefs.limits.newPerDay = 1;
        App().review.setPrefs(prefs);
        f->ReviewButton->click();
        QVERIFY(f->InReviewMode());
        const QString word = Next(f);
        GradeButton(f, "AgainButton")->click();
        QCOMPARE(Shown(f), U("Повторять пока нечего"));
        QVERIFY(!GradeButton(f, "AgainButton")->isEnabled());
        QVERIFY2(f->ReviewLabel->text().contains(U("следующее слово — в ")),
                 qPrintable(f->ReviewLabel->text()));
        // The step is over: the word is back.
        Database db;
        db.open(data.dbPath());
        db.exec("update review_state set Due=Due-60");
        App().review.forgetQueue();
        QCOMPARE(Next(f), word);
    }

    void englishInterface()
    {
        DemoFixture data;
        TForm1* f = Start();
        App().FontForm->LanguageGroup->item(1)->click();
        QCOMPARE(f->ReviewButton->text(), QString("Review"));
        f->ReviewButton->click();
        Next(f);
        QCOMPARE(GradeButton(f, "AgainButton")->text(), QString("Again · 1 min"));
        QCOMPARE(GradeButton(f, "EasyButton")->text(), QString("Easy · 8 d"));
        QVERIFY(f->ReviewLabel->text().startsWith("Due: 0 · new: "));
        QCOMPARE(GradeButton(f, "GoodButton")->toolTip(), QString("Key 3"));
        App().FontForm->LanguageGroup->item(0)->click();
        QCOMPARE(GradeButton(f, "AgainButton")->text(), U("Снова · 1 мин"));
    }

    // The statistics window on an empty review log and after grades; the
    // store check's report.
    void statisticsWindow()
    {
        DemoFixture data;
        TForm1* f = Start();
        f->ShowStatistics();
        auto* stats = f->findChild<TStatisticsForm*>("StatisticsForm");
        QVERIFY(stats);
        QVERIFY(stats->isVisible());
        QVERIFY(stats->EmptyLabel->isVisible());
        QCOMPARE(stats->Figures().reviewWords + stats->Figures().learningWords, 0);
        QVERIFY(stats->Figures().newWords > 10);
        QVERIFY(stats->width() >= TStatisticsForm::DesignedWidth - 1);

        f->ReviewButton->click();
        Next(f);
        Type("4");
        Type("1");
        stats->Refresh();
        QVERIFY(!stats->EmptyLabel->isVisible());
        QCOMPARE(stats->Figures().reviewWords, 1);
        QCOMPARE(stats->Figures().learningWords, 1);
        QCOMPARE(stats->Figures().reviewsPerDay.last(), 2);
        QVERIFY(stats->CountsLabel->text().contains(U("на повторении: 1")));
        stats->ScopeBox->setCurrentIndex(1);
        QCOMPARE(stats->Figures().tails.size(), 1);
        QCOMPARE(stats->Figures().tails[0].inReview, 1);

        // The check finds the state as the log has it, and mends a changed row.
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        data.exec("update review_state set Stability=1234");
        stats->CheckButton->click();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(U("исправлено 2")), qPrintable(shown[0]));
        QVERIFY(shown[0].contains(U("База цела.")));
        QCOMPARE(data.count("select count(*) from review_state where Stability=1234"), 0);

        // The language switches the window too.
        App().FontForm->LanguageGroup->item(1)->click();
        QCOMPARE(stats->CheckButton->text(), QString("Check the store"));
        QCOMPARE(stats->windowTitle(), QString("Review statistics"));
    }

    // The retention set in the window is saved beside the speech settings and
    // the state follows the log at that retention.
    void settingsSaved()
    {
        DemoFixture data;
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        TForm1* f = Start();
        f->ShowStatistics();
        auto* stats = f->findChild<TStatisticsForm*>("StatisticsForm");
        stats->NewLimitBox->setValue(7);
        emit stats->NewLimitBox->editingFinished();
        stats->RetentionBox->setValue(0.8);
        emit stats->RetentionBox->editingFinished();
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

QTEST_MAIN(TestReview)
#include "tst_review.moc"
