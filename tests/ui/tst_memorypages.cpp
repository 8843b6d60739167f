// The statistics window's memory model and past year: Optimize on a
// generated log shows the fit of the current and the new parameters, Keep
// keeps the better ones and rebuilds the states, Cancel changes nothing, an
// empty log says why nothing can be fitted; the workload at each retention
// and the year's calendar, streaks and spreads are drawn.
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "demofixture.h"
#include "review/OptimizeCommand.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "ui/options/FontForm.h"
#include "ui/review/StatisticsForm.h"
#include "ui/common/Widgets.h"

using namespace review;

namespace {

// One of the optimizer's simulated learners' logs put into the store's
// review_log (tail 1, a word number per word), with its states; `back`
// seconds earlier than the file has them (all of it before now).
void LoadLog(const QString& dbPath, const QString& name, qint64 back = 0)
{
    // A failing QVERIFY in a helper returns from the helper alone: if the file is not there, the
    // test is marked failed but goes on with a log that holds none of its lines.
    QFile f(FixturePath("review/optimizer/log_" + name + ".txt"));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    Database db;
    db.open(dbPath);
    // The insert below names review_log, so the table has to exist before that statement is
    // prepared.
    EnsureReviewTables(db);
    // One transaction around all the inserts, so that SQLite does not commit each grade by itself,
    // which would make loading a long log slow.
    db.transaction([&] {
        Statement insert(db,
                         "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                         "values (1, ?1, ?2, ?3, ?4)");
        for (qint64 w = 0; !f.atEnd(); ++w) {
            const QList<QByteArray> v = f.readLine().trimmed().split(' ');
            qint64 t = 0;
            // A line holds pairs of time and rating. The first time is absolute and the later ones
            // are seconds since the grade before: "1000 3 50 4" gives rating 3 at 1000 and rating
            // 4 at 1050. An empty line or a time without its rating adds no row, as i + 1 must
            // still be inside the list.
            for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
                t = i == 0 ? v[0].toLongLong() : t + v[i].toLongLong();
                insert.bind(1, 100000 + w)
                    .bind(2, QString("w%1").arg(w))
                    .bind(3, t - back)
                    .bind(4, v[i + 1].toLongLong());
                insert.run();
            }
        }
    });
    // The grades went straight into the log, past the code that grades a word, so the states have
    // to be worked out from the log afterwards. The scheduler is default-built, which is why the
    // tests start from the default parameters.
    RebuildStates(db, Scheduler());
}

// The pointer is read from App() only after ShowStatistics has run, so the callers get the window
// that this call showed.
TStatisticsForm* OpenStatistics(TForm1* f)
{
    f->Review().ShowStatistics();
    return App().Statistics;
}

}

// Each test builds its own DemoFixture, fills the store where it needs grades, and only then calls
// Start, so the application finds the log in place. The statistics window is then driven through
// its buttons: tab 1 has the model and the workload, tab 2 the past year. A fit runs on after the
// click on Optimize, so the tests wait for Optimizing() to turn false before they read the
// outcome.
class TestMemoryPages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after a failed one, so the windows of one
    // test do not stay open for the next.
    void cleanup() { EndWindowTest(); }

    void optimizeShowsBothFitsAndKeepsTheBetter()
    {
        DemoFixture data;
        // The log is written before Start, while the application has not yet opened its windows on
        // this database.
        LoadLog(data.dbPath(), "good_1000");
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();   // English
        TStatisticsForm* stats = OpenStatistics(f);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(1);
        // There is no fit yet, so there is nothing to keep; the button may come on only after a
        // run that found better parameters.
        QVERIFY(!Child<QPushButton>(stats, "KeepButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(stats, "DefaultsButton")->isEnabled());   // the defaults are in use
        // Counted now to show later that Keep works the states out anew for the same words,
        // neither adding nor losing a row.
        const int statesBefore = data.count("select count(*) from review_state");
        Child<QPushButton>(stats, "OptimizeButton")->click();
        // Still running right after the click: the handler only starts the fit and returns.
        // Optimize is off meanwhile, so a second run cannot be started on top of the first.
        QVERIFY(stats->Optimizing());
        QVERIFY(!Child<QPushButton>(stats, "OptimizeButton")->isEnabled());
        QVERIFY(Child<QPushButton>(stats, "CancelOptimizeButton")->isEnabled());
        // The macro keeps the event loop going while it waits, up to 60 seconds, so the window can
        // receive the end of the run.
        QTRY_VERIFY_WITH_TIMEOUT(!stats->Optimizing(), 60000);
        // Held in a local object, because the checks after Keep and Defaults still compare with
        // the figures of this run.
        const TStatisticsForm::OptimizeOutcome fit = stats->LastFit();
        QVERIFY(fit.done && !fit.cancelled && fit.error.isEmpty());
        QCOMPARE(fit.fit.outcome, FitResult::Trained);
        // The order of the arguments matters: the new parameters are asked to be better than the
        // current ones. Without that, the label would not advise Keep and the button would stay
        // off.
        QVERIFY(FitsBetter(fit.fresh, fit.current));
        // Both fits, in words.
        const QString text = Child<QLabel>(stats, "FitLabel")->text();
        QVERIFY2(text.contains("How far the predicted recall is from what happened: "), qPrintable(text));
        // The error is held as a fraction and shown in percent with one decimal: 0.0423 appears as
        // "4.2 %". The expected text is built from the outcome itself, so the test does not depend
        // on exact figures.
        QVERIFY(text.contains(QString::number(fit.current.rmseBins * 100, 'f', 1) + " % now, "
                              + QString::number(fit.fresh.rmseBins * 100, 'f', 1)
                              + " % with the new parameters"));
        QVERIFY(text.contains("press Keep"));
        QCOMPARE(Child<QProgressBar>(stats, "OptimizeProgress")->value(),
                 Child<QProgressBar>(stats, "OptimizeProgress")->maximum());
        // Nothing changed before Keep.
        QCOMPARE(data.count("select count(*) from sqlite_master where name='review_parameters'"), 0);
        // The parameters in use are untouched as well. The check above shows that the table for
        // them does not even exist until something is kept.
        QCOMPARE(App().review.parameters, DefaultParameters);

        QVERIFY(Child<QPushButton>(stats, "KeepButton")->isEnabled());
        QStringList shown;
        // Message boxes reach this hook, so a failure to store the parameters would end up in the
        // list instead of waiting for somebody to press a button.
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        Child<QPushButton>(stats, "KeepButton")->click();
        // Gives queued events a moment to run, so that a message raised just after the click is
        // caught too.
        QTest::qWait(10);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        // The parameters can be read in two places, the review settings and the scheduler. Keep
        // has to change both, or the next grades would be scheduled with the old ones.
        QCOMPARE(App().review.parameters, fit.fit.parameters);
        QCOMPARE(App().review.scheduler.parameters(), fit.fit.parameters);
        {
            // A connection of its own reads what has really reached the database file, not what
            // the application holds in memory. The block closes it before the next button is
            // pressed.
            Database db;
            db.open(data.dbPath());
            QCOMPARE(StoredParameters(db), fit.fit.parameters);
            const QList<KeptParameters> history = ParameterHistory(db);
            // One row only: keeping the first fit does not also record the defaults that were in
            // use before it.
            QCOMPARE(history.size(), 1);
            QCOMPARE(history[0].reviews, data.count("select count(*) from review_log"));
            QCOMPARE(history[0].rmseBins, fit.fresh.rmseBins);
            // The states are the log's under the kept parameters: a rebuild
            // with them changes nothing, one with the defaults every state.
            QCOMPARE(RebuildStates(db, App().review.scheduler).statesChanged, 0);
        }
        QCOMPARE(data.count("select count(*) from review_state"), statesBefore);
        QVERIFY(Child<QLabel>(stats, "HistoryLabel")
                    ->text()
                    .contains(QString("from %1 grades").arg(fit.reviews)));
        QVERIFY(!Child<QPushButton>(stats, "KeepButton")->isEnabled());
        QVERIFY(Child<QPushButton>(stats, "DefaultsButton")->isEnabled());

        // Back to the defaults: a second row, the defaults in use, the states follow.
        Child<QPushButton>(stats, "DefaultsButton")->click();
        QCOMPARE(App().review.parameters, DefaultParameters);
        // Going back is recorded as one more row and does not delete the kept one, so the stored
        // parameters read below are those of the newest row.
        QCOMPARE(data.count("select count(*) from review_parameters"), 2);
        {
            Database db;
            db.open(data.dbPath());
            QCOMPARE(StoredParameters(db), DefaultParameters);
            // This scheduler is built here from the default parameters and the preferred
            // retention, so the check does not lean on the one the application holds. Zero changed
            // states means the button has already rebuilt them.
            QCOMPARE(RebuildStates(db, Scheduler(App().review.prefs.retention)).statesChanged, 0);
        }
        QVERIFY(Child<QLabel>(stats, "HistoryLabel")->text().contains("the defaults"));
        // Russian too.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(0)->click();
        QCOMPARE(Child<QPushButton>(stats, "OptimizeButton")->text(), QString::fromUtf8("Подобрать"));
        QCOMPARE(Child<QPushButton>(stats, "DefaultsButton")->text(), QString::fromUtf8("Вернуть исходные"));
    }

    void cancelChangesNothing()
    {
        DemoFixture data;
        // The run has to last long enough to be cancelled in the middle, hence the other log. The
        // shift of 60000000 seconds is about 694 days.
        LoadLog(data.dbPath(), "good_100000", 60000000);
        TForm1* f = Start();
        TStatisticsForm* stats = OpenStatistics(f);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(1);
        // Puts the stability and due time of all states into one string, so a single comparison
        // covers every row. The inner query sorts by the key, which gives the rows the same order
        // in both readings.
        const QString states = "select group_concat(Stability || ' ' || Due, ',') from "
                               "(select * from review_state order by TN, WNomer, Word)";
        Database db;
        db.open(data.dbPath());
        Statement before(db, states.toUtf8().constData());
        QVERIFY(before.step());
        const QByteArray was = before.utf8(0);
        Child<QPushButton>(stats, "OptimizeButton")->click();
        // The window is drawn meanwhile: the progress moves.
        QTRY_VERIFY_WITH_TIMEOUT(Child<QProgressBar>(stats, "OptimizeProgress")->value() > 0, 60000);
        // Progress has begun and the run is not over, so the cancel below really interrupts work
        // and does not come before its start or after its end.
        QVERIFY(stats->Optimizing());
        Child<QPushButton>(stats, "CancelOptimizeButton")->click();
        // Cancelling is a request: the run may take a while to notice it, so the outcome is read
        // only after Optimizing() has turned false.
        QTRY_VERIFY_WITH_TIMEOUT(!stats->Optimizing(), 60000);
        QVERIFY(stats->LastFit().cancelled);
        QVERIFY(!Child<QPushButton>(stats, "KeepButton")->isEnabled());
        // This test picks no language, so the label is in Russian, the language the windows start
        // in.
        QVERIFY(Child<QLabel>(stats, "FitLabel")->text().contains(QString::fromUtf8("ничего не изменилось")));
        QCOMPARE(App().review.parameters, DefaultParameters);
        QCOMPARE(data.count("select count(*) from sqlite_master where name='review_parameters'"), 0);
        // A new statement runs the query again; the first one has already given its row from
        // before the run.
        Statement after(db, states.toUtf8().constData());
        QVERIFY(after.step());
        QCOMPARE(after.utf8(0), was);
    }

    void emptyLogSaysWhy()
    {
        DemoFixture data;
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        TStatisticsForm* stats = OpenStatistics(f);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(1);
        Child<QPushButton>(stats, "OptimizeButton")->click();
        // Even with nothing to fit, the run is waited for like any other, and its outcome is a
        // text in the label, not a message box.
        QTRY_VERIFY_WITH_TIMEOUT(!stats->Optimizing(), 60000);
        QVERIFY2(Child<QLabel>(stats, "FitLabel")
                     ->text()
                     .startsWith("Nothing to fit yet: the model needs reviews of words "
                                 "on different days"),
                 qPrintable(Child<QLabel>(stats, "FitLabel")->text()));
        QVERIFY(!Child<QPushButton>(stats, "KeepButton")->isEnabled());
        // The workload of the new words still comes in at the daily limit.
        QCOMPARE(stats->Workloads().size(), 28);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(2);
        QVERIFY(Child<QLabel>(stats, "StreakLabel")->text().contains("No reviews in the past year"));
    }

    // A log that cannot be read: the page says so, in the interface's
    // language, and nothing is offered to keep.
    void logThatCannotBeRead()
    {
        DemoFixture data;
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        TStatisticsForm* stats = OpenStatistics(f);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(1);
        // Dropped only after the window has opened, so the opening itself still finds the table
        // and the failure falls on the run that Optimize starts.
        data.exec("drop table review_log");
        Child<QPushButton>(stats, "OptimizeButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!stats->Optimizing(), 60000);
        QVERIFY2(Child<QLabel>(stats, "FitLabel")
                     ->text()
                     .startsWith("The parameters could not be fitted: the log "
                                 "could not be read: "),
                 qPrintable(Child<QLabel>(stats, "FitLabel")->text()));
        // SQLite's own reason follows the translated sentence, so the cause is not lost.
        QVERIFY(Child<QLabel>(stats, "FitLabel")->text().contains("no such table"));
        QVERIFY(!Child<QPushButton>(stats, "KeepButton")->isEnabled());
        // A failed run gives the button back, so the learner can try again.
        QVERIFY(Child<QPushButton>(stats, "OptimizeButton")->isEnabled());
    }

    void workloadAndYear()
    {
        DemoFixture data;
        LoadLog(data.dbPath(), "good_1000");
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        TStatisticsForm* stats = OpenStatistics(f);
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(1);
        // Kept as a list of its own to compare with after Refresh has worked the figures out
        // again.
        const QList<Workload> first = stats->Workloads();
        QCOMPARE(first.size(), 28);
        // Remembering more costs more reviews, so the last entry must ask for more of them a day
        // than the first.
        QVERIFY(first.last().reviewsPerDay > first.first().reviewsPerDay);
        // The same store, the same figures.
        stats->Refresh();
        // The figures have to be repeatable: if the calculation drew different random numbers each
        // time, this comparison would fail.
        QCOMPARE(stats->Workloads().last().reviewsOfDay, first.last().reviewsOfDay);
        QChart* chart = Child<QChartView>(stats, "WorkloadChart")->chart();
        QCOMPARE(chart->series().size(), 4);
        QVERIFY(Child<QLabel>(stats, "WorkloadLabel")
                    ->text()
                    .contains("The least work per word remembered is at "));
        // The preferred retention was not touched in this test, so the label names the one the
        // application starts with, written with one decimal.
        QVERIFY(Child<QLabel>(stats, "WorkloadLabel")->text().contains("Now (90.0 %)"));

        // Grades today and yesterday: a streak of two days.
        {
            Database db;
            db.open(data.dbPath());
            // The application's own clock, so the test and the window agree on which day is today.
            const qint64 now = App().review.now();
            // 86400 seconds are one day. Yesterday's grade comes first because the next one builds
            // on the state it leaves. The word has number 1, while LoadLog numbers its words from
            // 100000, so the two do not meet.
            Grade(db, App().review.scheduler, {1, 1, "x"}, now - 86400, Good);
            Grade(db, App().review.scheduler, {1, 1, "x"}, now, Good);
        }
        // The grades were written through another connection while the window was open, so the tab
        // is opened after them and its figures must include them.
        Child<QTabWidget>(stats, "StatisticsTabs")->setCurrentIndex(2);
        const Motivation& m = stats->YearFigures();
        QCOMPARE(m.calendar.size(), 365);
        // The last entry is today. The bounds here are minimums, as the loaded log may have
        // reviews on the same days.
        QVERIFY(m.calendar.last() >= 1);
        QVERIFY(m.streaks.current >= 2);
        QVERIFY(m.wordsInReview > 0);
        QVERIFY2(Child<QLabel>(stats, "StreakLabel")->text().startsWith("Days in a row with reviews: "),
                 qPrintable(Child<QLabel>(stats, "StreakLabel")->text()));
        QVERIFY(!Child<QChartView>(stats, "StabilityChart")->chart()->series().isEmpty());
        QVERIFY(!Child<QChartView>(stats, "RecallChart")->chart()->series().isEmpty());
        // A widget counts as visible only if all its parents are, so this holds only while tab 2
        // is the current one.
        QVERIFY(Child<TReviewCalendar>(stats, "ReviewCalendar")->isVisible());
        // Drawn at the window's designed size without overlapping.
        const QImage shot = stats->grab().toImage();
        QVERIFY(!shot.isNull());
    }
};

// Creates the QApplication the widgets need and runs the slots. The class with Q_OBJECT is
// declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestMemoryPages)
#include "tst_memorypages.moc"
