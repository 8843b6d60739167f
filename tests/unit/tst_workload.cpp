// The workload simulated at each desired retention, and the figures that
// show the learner's past year: the calendar, the streaks, the spread of
// stability and recall over the words in review.
#include <QTemporaryDir>
#include <QtTest>

#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "review/Workload.h"
#include "store/Database.h"

using namespace review;

namespace {

// Builds a learner's cards by formula, simulates a year of reviews from them, and checks how work
// and remembered words change with the desired retention. Streaks and histograms are checked on
// small lists, and the last test grades words in a temporary store and reads the year's figures
// and the simulation's start back from it. Time is passed in from this constant, not taken from
// the clock, so results do not depend on the day of the run.
constexpr qint64 Now = 1765000000;   // 2025-12-06
// In seconds, like the Unix times it is added to.
constexpr qint64 Day = 86400;

// Cards as a learner's review would leave them: `n` words graded over the
// past months, most of them Good.
WorkloadStart SomeCards(int n, int newWords)
{
    // Nothing here is random: start day, number of grades and failures all follow from i and k, so
    // equal arguments give equal cards.
    WorkloadStart start;
    const Scheduler scheduler;
    for (int i = 0; i < n; ++i) {
        Card c;
        // First grades spread over 97 days from 200 days before Now; card 100 starts at 100 % 97 =
        // 3, which is 197 days before.
        qint64 t = Now - 200 * Day + (i % 97) * Day;
        // Two to six grades a card, fewer if the next one would fall at Now or later.
        for (int k = 0; k < 2 + i % 5 && t < Now; ++k) {
            // Every seventh value of i + k is a failure: card 6 is graded Good, Again, Good.
            c = scheduler.next(c, t, (i + k) % 7 == 0 ? Again : Good);
            // Reviews come when due but at least ten minutes after the last, so t always moves on.
            t = std::max(c.due, t + 600);
        }
        start.cards.push_back(c);
    }
    start.newWords = newWords;
    start.newPerDay = 10;
    return start;
}

}

class TestWorkload : public QObject {
    Q_OBJECT

private slots:
    // The simulation draws random numbers from a seed, so the same start and seed must repeat
    // exactly, day by day.
    void sameStartSameFigures()
    {
        const WorkloadStart start = SomeCards(300, 200);
        const Workload a = SimulateWorkload(start, DefaultParameters, 0.9, Now);
        const Workload b = SimulateWorkload(start, DefaultParameters, 0.9, Now);
        QCOMPARE(a.reviewsOfDay, b.reviewsOfDay);
        QCOMPARE(a.remembered, b.remembered);
        QCOMPARE(a.days, 365);
        QCOMPARE(a.reviewsOfDay.size(), 365);
        QVERIFY(a.reviewsPerDay > 0);
        // Another seed draws differently.
        const Workload c = SimulateWorkload(start, DefaultParameters, 0.9, Now, 365, 7);
        QVERIFY(c.reviewsOfDay != a.reviewsOfDay);
    }

    // The rows cover reviewed words alone, new words alone, and a large mix of both.
    void moreRetentionMoreWork_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("newWords");
        QTest::newRow("reviewed words only") << 400 << 0;
        QTest::newRow("new words only") << 0 << 500;
        QTest::newRow("sampled collection") << 6000 << 3000;
    }
    void moreRetentionMoreWork()
    {
        QFETCH(int, cards);
        QFETCH(int, newWords);
        const WorkloadStart start = SomeCards(cards, newWords);
        const QList<Workload> all = SimulateRetentions(start, DefaultParameters, Now);
        // Retentions from 0.70 to 0.97 in steps of 0.01, both ends included, make 28 entries.
        QCOMPARE(all.size(), 28);
        QCOMPARE(all.first().retention, 0.70);
        QCOMPARE(all.last().retention, 0.97);
        // Every ten points of retention cost more reviews and keep more words.
        for (int i = 0; i + 10 < all.size(); i += 10) {
            // Ten entries are ten points, so 0.70 is compared with 0.80 and 0.80 with 0.90;
            // neighbouring retentions are not compared.
            QVERIFY2(all[i + 10].reviewsPerDay > all[i].reviewsPerDay,
                     qPrintable(QString::number(all[i].retention)));
            QVERIFY(all[i + 10].remembered > all[i].remembered);
        }
        QVERIFY(all.last().reviewsPerDay > all.first().reviewsPerDay * 1.5);
        // Never more words remembered than there are.
        const double words = cards + std::min(newWords, 365 * 10);
        for (const Workload& w : all)
            QVERIFY(w.remembered <= words * 1.001);
        // The result is an index into the list, or -1 when there is nothing to choose.
        const int best = LeastWorkPerRemembered(all);
        QVERIFY(best >= 0);
        for (const Workload& w : all)
            QVERIFY(all[best].workPerRemembered() <= w.workPerRemembered());
    }

    // With no cards and no new words every figure is zero, and no retention can be called the
    // best.
    void nothingToSimulate()
    {
        const QList<Workload> all = SimulateRetentions(WorkloadStart(), DefaultParameters, Now);
        for (const Workload& w : all) {
            QCOMPARE(w.reviewsPerDay, 0.0);
            QCOMPARE(w.remembered, 0.0);
        }
        QCOMPARE(LeastWorkPerRemembered(all), -1);
    }

    // The last number of each list is today.
    void streaks_data()
    {
        QTest::addColumn<QList<int>>("perDay");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("longest");
        QTest::newRow("none") << QList<int> {} << 0 << 0;
        QTest::newRow("no reviews") << QList<int> {0, 0, 0} << 0 << 0;
        QTest::newRow("today") << QList<int> {0, 0, 4} << 1 << 1;
        // A day without reviews yet does not break the streak: today's 0 is passed over and the
        // two days before count.
        QTest::newRow("up to yesterday") << QList<int> {1, 2, 0} << 2 << 2;
        // Yesterday is empty too, so the current streak is 0 while the longest stays 3.
        QTest::newRow("broken before yesterday") << QList<int> {3, 3, 3, 0, 0} << 0 << 3;
        QTest::newRow("longest earlier") << QList<int> {1, 1, 1, 1, 0, 2, 2} << 2 << 4;
        QTest::newRow("every day") << QList<int> {5, 5, 5, 5} << 4 << 4;
    }
    void streaks()
    {
        QFETCH(QList<int>, perDay);
        const Streaks s = StreaksOf(perDay);
        QTEST(s.current, "current");
        QTEST(s.longest, "longest");
    }

    void histogram()
    {
        // Each edge belongs to the bin below it and the last bin is open: 0.5 and 1, then 1.5 and
        // 7, then 8, then 100 and 1000.
        const Histogram h = HistogramOf({0.5, 1, 1.5, 7, 8, 100, 1000}, {1, 7, 30});
        QCOMPARE(h.counts, (QList<int> {2, 2, 1, 2}));
    }

    void motivationFromTheStore()
    {
        QTemporaryDir dir;
        Database db;
        db.open(dir.filePath("m.db"));
        db.ensureSchema();
        EnsureReviewTables(db);
        const Scheduler scheduler;
        // Cuts Now down to midnight UTC, 20800 seconds earlier, so the offsets below fall on known
        // days.
        const qint64 dayStart = Now - Now % Day;
        // Word 1: graded on the last three days; word 2: a year and more ago
        // (outside the calendar) and yesterday.
        const QList<std::pair<int, qint64>> grades = {{1, dayStart - 2 * Day + 100},
                                                      {1, dayStart - Day + 100},
                                                      {1, dayStart + 100},
                                                      {2, dayStart - 400 * Day},
                                                      {2, dayStart - Day + 200}};
        // The grades of each word are listed from old to new, so each builds on the card the one
        // before it left.
        for (const auto& [w, t] : grades)
            Grade(db, scheduler, {1, w, QString("w%1").arg(w)}, t, Good);
        // A damaged row counts for no day.
        db.exec("Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values (1, 3, 'w3', "
                + QString::number(dayStart + 50) + ", 9)");
        const Motivation m = ReadMotivation(db, scheduler, Now, dayStart);
        QCOMPARE(m.calendar.size(), 365);
        // Index 364 is today. Only word 1 counts, as the row with rating 9 is left out.
        QCOMPARE(m.calendar[364], 1);
        // Yesterday both words were graded.
        QCOMPARE(m.calendar[363], 2);
        QCOMPARE(m.calendar[362], 1);
        int sum = 0;
        for (int n : m.calendar)
            sum += n;
        // Of six log rows, the one 400 days old and the damaged one are missing.
        QCOMPARE(sum, 4);
        QCOMPARE(m.streaks.current, 3);
        QCOMPARE(m.streaks.longest, 3);
        // Both words are in review after their Good grades a day apart.
        int inReview = 0;
        for (int n : m.recall.counts)
            inReview += n;
        // Each word in review falls into exactly one recall bin, and below into one stability bin,
        // so both sums must equal the number of words.
        QCOMPARE(inReview, m.wordsInReview);
        int stable = 0;
        for (int n : m.stability.counts)
            stable += n;
        QCOMPARE(stable, m.wordsInReview);

        // The start of the simulation: the same cards, and the words without one.
        db.exec("Insert into voc (TN, Tail, WNomer, Word, Type, Root, Mark) values "
                "(1, 't', 1, 'w1', 'O', 0, 0), (1, 't', 5, 'w5', 'O', 0, 0)");
        const WorkloadStart start = ReadWorkloadStart(db, 15);
        // Words 1 and 2 have cards from their grades; the row written straight into the log for
        // word 3 made none.
        QCOMPARE(int(start.cards.size()), 2);
        // Of the two words in voc, w1 has a card, so only w5 is new.
        QCOMPARE(start.newWords, 1);
        QCOMPARE(start.newPerDay, 15);
    }
};

QTEST_MAIN(TestWorkload)
#include "tst_workload.moc"
