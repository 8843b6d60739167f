// The review scheduler against the reference scheduler's answers
// (tests/fixtures/review/fsrs_vectors.txt, made by ts-fsrs 5).
#include <QtTest>
#include <cmath>

#include "review/Fsrs.h"
#include "review/Interval.h"
#include "review/ReviewPrefs.h"
#include "testutil.h"

using namespace review;

// Replays recorded review histories through Scheduler and compares each resulting card with the
// recorded one, then tests the edges that such data may not reach: retention out of range, clocks
// set back, times at the ends of 64 bits and days before 1970. Cards are plain values: next()
// takes one with a time and a grade and returns the following one, so tests chain calls or branch
// from a shared card. The last tests cover the interval texts and the reading of stored review
// settings.
class TestFsrs : public QObject {
    Q_OBJECT

    static bool closeTo(double a, double b)
    {
        // The tolerance is relative to b, the reference value: for b = 5 it is 0.000005. The floor
        // of 1e-12 keeps it above zero when b is 0. A NaN fails, since comparing it gives false.
        return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(b), 1e-12);
    }

private slots:
    // Every history of the file, review by review: state, step, stability,
    // difficulty, due, last review, reps and lapses as the reference has them.
    void equalsReference()
    {
        QFile f(FixturePath("review/fsrs_vectors.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        int histories = 0, reviews = 0;
        Scheduler scheduler;
        Card card;
        QSet<int> statesSeen;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> v = line.split(' ');
            // An "H" line opens a history: it gives the retention for a new scheduler and puts the
            // card back to a new one. Without the reset, the reviews would continue the previous
            // history.
            if (v[0] == "H") {
                scheduler = Scheduler(v[1].toDouble());
                card = Card();
                ++histories;
                continue;
            }
            // Field 0 is the tag, 1 and 2 are the time and the grade, and 3 to 10 are the eight
            // expected values.
            QCOMPARE(v.size(), 11);
            const qint64 now = v[1].toLongLong();
            const int rating = v[2].toInt();
            // Noted before next() changes the state. State and grade share one number, so state 2
            // with grade 3 is 23; four states by four grades make the 16 checked at the end.
            statesSeen.insert(card.state * 10 + rating);
            // The computed card, not the recorded one, goes into the next review, so small errors
            // would add up along a history.
            card = scheduler.next(card, now, rating);
            ++reviews;
            const QString where = QString("history %1, line: %2").arg(histories).arg(QString(line));
            QVERIFY2(card.state == v[3].toInt(), qPrintable(where));
            QVERIFY2(card.step == v[4].toInt(), qPrintable(where));
            QVERIFY2(closeTo(card.stability, v[5].toDouble()),
                     qPrintable(where + QString(" stability %1").arg(card.stability, 0, 'g', 17)));
            QVERIFY2(closeTo(card.difficulty, v[6].toDouble()),
                     qPrintable(where + QString(" difficulty %1").arg(card.difficulty, 0, 'g', 17)));
            QVERIFY2(card.due == v[7].toLongLong(), qPrintable(where + QString(" due %1").arg(card.due)));
            QVERIFY2(card.lastReview == v[8].toLongLong(), qPrintable(where));
            QVERIFY2(card.reps == v[9].toInt(), qPrintable(where));
            QVERIFY2(card.lapses == v[10].toInt(), qPrintable(where));
        }
        // A file cut short would pass the loop with little or nothing compared; these minimums
        // turn that into a failure.
        QVERIFY(histories > 3000);
        QVERIFY(reviews > 20000);
        // Every rating was given in every state.
        QCOMPARE(statesSeen.size(), 16);
    }

    // The retention is kept within the learner's range; a higher retention
    // never gives a longer interval.
    void retentionRange()
    {
        QCOMPARE(Scheduler(0.5).retention(), Scheduler::MinRetention);
        QCOMPARE(Scheduler(0.999).retention(), Scheduler::MaxRetention);
        Card c;
        const qint64 t0 = 1700000000;
        // -1 marks the first pass, which has nothing to compare with. The retentions must stay in
        // ascending order for the check below to hold.
        qint64 last = -1;
        for (double r : {0.70, 0.80, 0.90, 0.97}) {
            Scheduler s(r);
            Card a = s.next(c, t0, Easy);
            // The second review comes exactly when the first falls due, so the final due time
            // contains both intervals.
            qint64 due = s.next(a, a.due, Good).due;
            if (last >= 0)
                QVERIFY(due <= last);
            last = due;
        }
    }

    // A clock set back: the review counts at the last review's moment.
    void clockSetBack()
    {
        Scheduler s;
        const qint64 t0 = 1700000000;
        Card a = s.next(Card(), t0, Good);
        // An hour before the last review. The result must equal, in what Card's == compares, a
        // review given at t0 itself.
        Card b = s.next(a, t0 - 3600, Good);
        QCOMPARE(b.lastReview, t0);
        QCOMPARE(b, s.next(a, t0, Good));
    }

    // Times near the ends of the 64-bit range: every due time is held at the
    // end instead of overflowing into the past, for every grade and state.
    void extremeTimesSaturate_data()
    {
        QTest::addColumn<qint64>("last");
        QTest::newRow("64-bit end") << std::numeric_limits<qint64>::max();
        QTest::newRow("a day before it") << std::numeric_limits<qint64>::max() - 86400;
        QTest::newRow("a minute before it") << std::numeric_limits<qint64>::max() - 60;
    }
    void extremeTimesSaturate()
    {
        QFETCH(qint64, last);
        Scheduler s;
        Card learning = s.next(Card(), 1700000000, Good);
        // Two more Good grades, one and three days after the first, bring the card to the review
        // state; the next check makes sure of it, or both cards might test the same branch.
        Card review = s.next(s.next(learning, 1700000000 + 86400, Good), 1700000000 + 3 * 86400, Good);
        QCOMPARE(review.state, int(StateReview));
        for (Card c : {learning, review}) {
            // The review below comes at 1700000000, long before this moment, so it counts at
            // lastReview and the interval is added near the 64-bit end. A sum that wrapped round
            // would be negative and fail n.due >= last.
            c.lastReview = last;
            for (int g = Again; g <= Easy; ++g) {
                const Card n = s.next(c, 1700000000, g);
                QVERIFY2(n.due >= last, qPrintable(QString("grade %1: due %2").arg(g).arg(n.due)));
                QVERIFY(s.retrievability(n, std::numeric_limits<qint64>::min()) >= 0);
            }
            QVERIFY(s.retrievability(c, std::numeric_limits<qint64>::max()) >= 0);
            // The span from the lowest to the highest value does not fit in a signed 64-bit
            // number, so a plain subtraction would overflow.
            c.lastReview = std::numeric_limits<qint64>::min();
            QVERIFY(std::isfinite(s.retrievability(c, std::numeric_limits<qint64>::max())));
        }
    }

    // Calendar days of UTC, also before 1970.
    void daysBetween_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("days");
        // Seconds 86400 and 172799 are the first and last of one day, giving 0, though almost 24
        // hours lie between them; the next row gives 1 for a single second across midnight.
        QTest::newRow("same day") << qint64(86400) << qint64(86400 + 86399) << qint64(0);
        QTest::newRow("across midnight") << qint64(86399) << qint64(86400) << qint64(1);
        // Division must round down: -1 / 86400 truncated is 0, the same day as second 0, while
        // rounded down it is day -1, one day earlier.
        QTest::newRow("before 1970") << qint64(-1) << qint64(0) << qint64(1);
        QTest::newRow("a year") << qint64(0) << qint64(365 * 86400) << qint64(365);
    }
    void daysBetween()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(qint64, days);
        QCOMPARE(Scheduler::daysBetween(from, to), days);
    }

    // The intervals the grade buttons show.
    void intervalText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("a minute") << qint64(60) << "1 мин"
                                  << "1 min";
        // Anything shorter than a minute still shows as one minute, never as zero.
        QTest::newRow("under a minute") << qint64(5) << "1 мин"
                                        << "1 min";
        QTest::newRow("ten minutes") << qint64(600) << "10 мин"
                                     << "10 min";
        QTest::newRow("hours") << qint64(5 * 3600) << "5 ч"
                               << "5 h";
        QTest::newRow("days") << qint64(3 * 86400) << "3 дн"
                              << "3 d";
        // 37 days over a month of about 30 gives 1.2, with a decimal comma in Russian and a point
        // in English.
        QTest::newRow("a month and more") << qint64(37 * 86400) << "1,2 мес"
                                          << "1.2 mo";
        // 61 days come to about 2.0 months, and a zero after the point is dropped.
        QTest::newRow("two months") << qint64(61 * 86400) << "2 мес"
                                    << "2 mo";
        QTest::newRow("years") << qint64(548 * 86400) << "1,5 г"
                               << "1.5 y";
    }
    void intervalText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QCOMPARE(IntervalText(seconds, true), russian);
        QCOMPARE(IntervalText(seconds, false), english);
    }

    // The settings of review: defaults, the learner's range, damaged lines.
    void reviewPrefs()
    {
        QCOMPARE(DecodeReviewPrefs(""), ReviewPrefs());
        ReviewPrefs p;
        p.retention = 0.85;
        p.limits = {5, 300};
        QCOMPARE(DecodeReviewPrefs(EncodeReviewPrefs(p)), p);
        // Each damaged line is handled by itself: 1.5 is cut to the maximum, -3 is raised to 0,
        // and "x", not a number, falls back to 200.
        const ReviewPrefs clamped = DecodeReviewPrefs("retention=1.5\nnew_per_day=-3\nreviews_per_day=x\n");
        QCOMPARE(clamped.retention, Scheduler::MaxRetention);
        QCOMPARE(clamped.limits.newPerDay, 0);
        QCOMPARE(clamped.limits.reviewsPerDay, 200);
        // "nan" can be parsed as a double, and every ordering comparison with it is false, so a
        // range check alone may let it through; the default is expected instead.
        QCOMPARE(DecodeReviewPrefs("retention=nan\n").retention, Scheduler::DefaultRetention);
    }
};

QTEST_GUILESS_MAIN(TestFsrs)
#include "tst_fsrs.moc"
