// Each review-log row keeps the state of its word's card before it
// (StateBefore), so that the statistics read only the rows of the days they
// show: the column filled in an older store, kept true by a grade, by every
// replay and by the rebuild; the statistics equal those of a replay of every
// word's whole history, on a log with damaged rows, rows of an older copy
// (no state kept) and rows outside the window; the first start after the
// update killed while it fills the column.
//
// Run with the arguments --upgrade DB, this executable is the child that
// opens the store, says so on its output and makes its review tables; with
// --rebuild DB it rebuilds the states (what lexorin --check rewrites); with
// --hold DB it holds the store's write lock until it is killed.
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "reviewtest.h"
#include "testutil.h"

using namespace review;

namespace {

constexpr qint64 Day = 86400;
constexpr qint64 Now = 1765000800;
constexpr qint64 DayStart = Now - 8 * 3600;
constexpr int Days = 30;

qint64 Count(Database& db, const QString& sql)
{
    Query q(db);
    q.SQL << sql;
    q.open();
    return q.asInteger(0);
}

// review_log as stores had it before the states were kept, with its index.
void MakeOldLogTable(Database& db)
{
    db.exec("CREATE TABLE review_log (Id integer PRIMARY KEY, TN integer NOT NULL, "
            "WNomer integer NOT NULL, Word text NOT NULL, ReviewedAt integer NOT NULL, "
            "Rating integer NOT NULL)");
    db.exec("CREATE INDEX review_log_word ON review_log(TN, WNomer, Word, ReviewedAt, Id, Rating)");
}

// A learner's log over 120 days, logged in time order: the words of both
// tails and of a tail no longer in the store (3), several reviews a day at
// times, a few damaged rows. Written without StateBefore, as an older copy
// of the program wrote it.
void WriteOldRows(Database& db, quint32 seed)
{
    QRandomGenerator rng(seed);
    struct Row {
        qint64 at;
        int tn, w, rating;
    };
    QList<Row> rows;
    for (int tn = 1; tn <= 3; ++tn)
        for (int w = 1; w <= 30; ++w) {
            qint64 at = Now - 120 * Day + qint64(rng.bounded(100 * 86400));
            while (at <= Now + 2 * Day) {   // a few after now: a clock set ahead
                rows << Row {at, tn, w, 1 + int(rng.bounded(4))};
                at += rng.bounded(4) == 0 ? qint64(rng.bounded(3600)) : qint64(rng.bounded(12 * 86400));
            }
        }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.at < b.at; });
    db.begin();
    for (const Row& r : rows)
        db.exec(QString("Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values "
                        "(%1, %2, 'w''%2', %3, %4)")
                    .arg(r.tn)
                    .arg(r.w)
                    .arg(r.at)
                    .arg(r.rating));
    // Damaged rows: a grade no learner gives, a time no clock gives, a key
    // that is not a word's.
    db.exec(QString("Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values "
                    "(1, 2, 'w''2', %1, 7), (1, 3, 'w''3', 5, 3), (1.5, 4, 'w''4', %1, 3)")
                .arg(Now - 3 * Day));
    db.commit();
}

// The figures of the window as they were worked out before the rows kept
// their states: every word with a review in the window has its whole
// history replayed, in replay order.
struct OldFigures {
    QList<int> reviewsPerDay;
    QList<double> retentionPerDay;
    double retention = -1;
};
OldFigures OldWay(Database& db, const QStringList& wordQuery)
{
    const Scheduler scheduler;
    const qint64 from = DayStart - qint64(Days - 1) * Day;
    OldFigures f;
    QList<int> passed, total;
    for (int i = 0; i < Days; ++i) {
        f.reviewsPerDay << 0;
        f.retentionPerDay << -1;
        passed << 0;
        total << 0;
    }
    const QString words = wordQuery.isEmpty() ? "voc" : "(" + wordQuery.join('\n') + ")";
    Query q(db);
    q.SQL << "Select TN, WNomer, Word, ReviewedAt, Rating, typeof(TN)='integer' and typeof(WNomer)="
             "'integer' and typeof(Word)='text' and typeof(ReviewedAt)='integer' and typeof(Rating)="
             "'integer' and ReviewedAt>=946684800 and Rating between 1 and 4, exists (Select 1 from "
            + words
            + " v where v.TN=l.TN and v.WNomer=l.WNomer and v.Word=l.Word) from review_log l "
              "order by TN, WNomer, Word, ReviewedAt, Id";
    q.open();
    QString key;
    Card card;
    for (q.first(); !q.eof(); q.next()) {
        if (!(q.asInteger(5) != 0))
            continue;
        const QString k = q.asString(0) + "/" + q.asString(1) + "/" + q.asString(2);
        if (k != key) {
            key = k;
            card = Card();
        }
        const qint64 at = q.asInteger(3);
        const int rating = int(q.asInteger(4));
        if ((q.asInteger(6) != 0) && at >= from && at <= Now) {
            const int i = int((at - from) / Day);
            ++f.reviewsPerDay[i];
            if (card.state == StateReview) {
                ++total[i];
                if (rating >= Hard)
                    ++passed[i];
            }
        }
        card = scheduler.next(card, at, rating);
    }
    int p = 0, t = 0;
    for (int i = 0; i < Days; ++i) {
        if (total[i] > 0)
            f.retentionPerDay[i] = double(passed[i]) / total[i];
        p += passed[i];
        t += total[i];
    }
    if (t > 0)
        f.retention = double(p) / t;
    return f;
}

// Each usable row's StateBefore against a replay of its word.
int WrongStates(Database& db)
{
    const Scheduler scheduler;
    Query q(db);
    q.SQL << "Select TN || '/' || WNomer || '/' || Word, ReviewedAt, Rating, coalesce(StateBefore, -1), "
             "typeof(TN)='integer' and ReviewedAt>=946684800 and Rating between 1 and 4 "
             "from review_log order by TN, WNomer, Word, ReviewedAt, Id";
    q.open();
    QString key;
    Card card;
    int wrong = 0;
    for (q.first(); !q.eof(); q.next()) {
        if (!(q.asInteger(4) != 0))
            continue;
        if (q.asString(0) != key) {
            key = q.asString(0);
            card = Card();
        }
        if (q.asInteger(3) != card.state)
            ++wrong;
        card = scheduler.next(card, q.asInteger(1), int(q.asInteger(2)));
    }
    return wrong;
}

}

// A large log of an older store: `words` words of tail 1 with `reviews`
// reviews each, a day apart, in time order, without StateBefore.
void WriteLargeOldLog(Database& db, int words, int reviews)
{
    db.transaction([&] {
        Statement voc(db,
                      "Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
                      "values (1, 'ab', ?1, ?2, 'tr', 'O', 0, 0, 0)");
        for (int w = 1; w <= words; ++w) {
            voc.bind(1, w).bind(2, QString("big%1").arg(w));
            voc.run();
        }
        Statement log(
            db, "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values (1, ?1, ?2, ?3, ?4)");
        for (int r = 0; r < reviews; ++r)
            for (int w = 1; w <= words; ++w) {
                log.bind(1, w)
                    .bind(2, QString("big%1").arg(w))
                    .bind(3, Now - (reviews - r) * Day + w)
                    .bind(4, 1 + (w * 7 + r * 3) % 4);
                log.run();
            }
    });
}

// Every log row's Id and StateBefore, in Id order.
QList<QPair<qint64, qint64>> StatesOf(Database& db)
{
    QList<QPair<qint64, qint64>> out;
    Statement q(db, "Select Id, coalesce(StateBefore, -1) from review_log order by Id");
    while (q.step())
        out.append({q.integer(0), q.integer(1)});
    return out;
}

bool HasStateColumn(Database& db)
{
    return Count(db, "select count(*) from pragma_table_info('review_log') where name='StateBefore'") > 0;
}

int UpgradeMain(const QString& path)
{
    Database db;
    db.open(path);
    fputs("open\n", stdout);
    fflush(stdout);
    EnsureReviewTables(db);
    fputs("done\n", stdout);
    return 0;
}

// The states and the log's kept states, whole, in key order.
QByteArray CardsOf(Database& db)
{
    Statement q(db,
                "Select group_concat(r, ';') from (Select quote(TN)||quote(WNomer)||quote(Word)||"
                "quote(State)||quote(Step)||quote(Stability)||quote(Difficulty)||quote(Due)||"
                "quote(LastReview)||quote(Reps)||quote(Lapses) as r from review_state "
                "order by TN, WNomer, Word)");
    q.step();
    return q.utf8(0);
}

int RebuildMain(const QString& path)
{
    Database db;
    db.open(path);
    fputs("open\n", stdout);
    fflush(stdout);
    RebuildStates(db, Scheduler());
    fputs("done\n", stdout);
    return 0;
}

int HoldMain(const QString& path)
{
    Database db;
    db.open(path);
    db.exec("Begin immediate");
    fputs("held\n", stdout);
    fflush(stdout);
    QThread::sleep(3600);
    return 0;
}

class TestLogStates : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database db;
    int m_n = 0;

    void openOldStore(quint32 seed)
    {
        db.close();
        db.open(m_dir.filePath(QString("s%1.db").arg(++m_n)));
        MakeOldStore(db, 30);
        MakeOldLogTable(db);
        WriteOldRows(db, seed);
    }

    void compareWithOldWay(const QStringList& wordQuery)
    {
        const OldFigures old = OldWay(db, wordQuery);
        const Statistics st = ReadStatistics(db, Scheduler(), wordQuery, Now, DayStart, Days);
        QCOMPARE(st.reviewsPerDay, old.reviewsPerDay);
        QCOMPARE(st.retentionPerDay, old.retentionPerDay);
        QCOMPARE(st.retention, old.retention);
        QVERIFY(old.retention > 0);
    }

private slots:
    // An older store: the column is added and every usable row gets the
    // state a replay gives it, damaged rows none; the index of replay order
    // carries it; a second call changes nothing.
    void olderStoreFilled()
    {
        openOldStore(1);
        const qint64 rows = Count(db, "select count(*) from review_log");
        EnsureReviewTables(db);
        QCOMPARE(Count(db, "select count(*) from review_log"), rows);
        QCOMPARE(WrongStates(db), 0);
        QCOMPARE(Count(db, "select count(*) from review_log where StateBefore is null"), 3);
        QCOMPARE(Count(db, "select count(*) from sqlite_master where name='review_log_replay'"), 1);
        QCOMPARE(Count(db, "select count(*) from sqlite_master where name='review_log_word'"), 0);
        QVERIFY(Count(db, "select count(*) from review_log where StateBefore=2") > 100);
        EnsureReviewTables(db);
        QCOMPARE(WrongStates(db), 0);
    }

    // The first start after the update on a large log: the column is filled
    // in one transaction, its progress told as it goes; a copy killed at
    // random moments meanwhile leaves the older store as it was (the next
    // start fills it) or the whole work done, never a part.
    void upgradeKilledIsAllOrNothing()
    {
        const QString old = m_dir.filePath("large-old.db");
        qint64 rows = 0;
        {
            Database d;
            d.open(old);
            MakeOldStore(d, 1);
            MakeOldLogTable(d);
            WriteLargeOldLog(d, 2000, 100);
            rows = Count(d, "select count(*) from review_log");
        }
        const QString whole = m_dir.filePath("large-whole.db");
        QVERIFY(QFile::copy(old, whole));
        QList<QPair<qint64, qint64>> expected;
        qint64 ms = 0;
        {
            Database d;
            d.open(whole);
            QList<QPair<qint64, qint64>> told;
            QElapsedTimer t;
            t.start();
            EnsureReviewTables(d, [&](qint64 done, qint64 total) { told.append({done, total}); });
            ms = t.elapsed();
            QVERIFY(told.size() > 10);
            for (int i = 1; i < told.size(); ++i)
                QVERIFY(told[i].first * told[i - 1].second >= told[i - 1].first * told[i].second);
            QCOMPARE(told.back().first, told.back().second);
            expected = StatesOf(d);
            QCOMPARE(qint64(expected.size()), rows);
            QCOMPARE(WrongStates(d), 0);
        }
        QRandomGenerator rng(29);
        int interrupted = 0;
        for (int k = 0; k < 6; ++k) {
            const QString path = m_dir.filePath(QString("large-kill%1.db").arg(k));
            QVERIFY(QFile::copy(old, path));
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--upgrade", path});
            QVERIFY(child.waitForReadyRead(10000));
            QThread::msleep(rng.bounded(quint32(ms * 5 / 4 + 1)));
            child.kill();
            child.waitForFinished(10000);
            Database d;
            d.open(path);
            QCOMPARE(Count(d, "select count(*) from pragma_integrity_check where integrity_check<>'ok'"), 0);
            QCOMPARE(Count(d, "select count(*) from review_log"), rows);
            if (!HasStateColumn(d)) {
                ++interrupted;
                QCOMPARE(Count(d, "select count(*) from sqlite_master where name='review_log_word'"), 1);
                QCOMPARE(Count(d, "select count(*) from sqlite_master where name='review_log_replay'"), 0);
            } else {
                QCOMPARE(StatesOf(d), expected);
            }
            EnsureReviewTables(d);   // the next start
            QCOMPARE(StatesOf(d), expected);
            QCOMPARE(Count(d, "select count(*) from sqlite_master where name='review_log_replay'"), 1);
        }
        QVERIFY2(interrupted > 0, "no kill came while the column was filled");
    }

    // The rebuild (lexorin --check) of damaged states on a large log, killed at
    // random moments, leaves the damaged states or the rebuilt ones, never a
    // mix, and the log as it was; while another process holds the write lock
    // it waits its busy time and then fails, changing nothing.
    void rebuildKilledOrLockedIsBeforeOrAfter()
    {
        const QString damaged = m_dir.filePath("rebuild-damaged.db");
        QByteArray log;
        {
            Database d;
            d.open(damaged);
            MakeOldStore(d, 1);
            MakeOldLogTable(d);
            WriteLargeOldLog(d, 2000, 100);
            EnsureReviewTables(d);
            // States gone, wrong and stray; kept states of the log wrong.
            d.exec("Delete from review_state where WNomer % 3 = 0");
            d.exec("Update review_state set Stability=Stability*2, Reps=Reps+5 where WNomer % 3 = 1");
            d.exec("Update review_log set StateBefore=0 where Id % 11 = 0");
            log = QByteArray::number(Count(d, "select count(*) from review_log"));
        }
        QByteArray before, after;
        QList<QPair<qint64, qint64>> logBefore, logAfter;
        qint64 ms = 0;
        {
            const QString whole = m_dir.filePath("rebuild-whole.db");
            QVERIFY(QFile::copy(damaged, whole));
            Database d;
            d.open(whole);
            before = CardsOf(d);
            logBefore = StatesOf(d);
            QElapsedTimer t;
            t.start();
            RebuildStates(d, Scheduler());
            ms = t.elapsed();
            after = CardsOf(d);
            logAfter = StatesOf(d);
            QVERIFY(before != after);
            QCOMPARE(WrongStates(d), 0);
        }
        QRandomGenerator rng(31);
        int interrupted = 0;
        for (int k = 0; k < 6; ++k) {
            const QString path = m_dir.filePath(QString("rebuild-kill%1.db").arg(k));
            QVERIFY(QFile::copy(damaged, path));
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--rebuild", path});
            QVERIFY(child.waitForReadyRead(10000));
            QThread::msleep(rng.bounded(quint32(ms * 5 / 4 + 1)));
            child.kill();
            child.waitForFinished(10000);
            Database d;
            d.open(path);
            QCOMPARE(Count(d, "select count(*) from pragma_integrity_check where integrity_check<>'ok'"), 0);
            QCOMPARE(QByteArray::number(Count(d, "select count(*) from review_log")), log);
            const QByteArray cards = CardsOf(d);
            QVERIFY(cards == before || cards == after);
            QCOMPARE(StatesOf(d), cards == before ? logBefore : logAfter);
            interrupted += cards == before;
        }
        QVERIFY2(interrupted > 0, "no kill came while the states were rebuilt");

        // Another process's write lock.
        {
            const QString path = m_dir.filePath("rebuild-locked.db");
            QVERIFY(QFile::copy(damaged, path));
            QProcess holder;
            holder.start(QCoreApplication::applicationFilePath(), {"--hold", path});
            QVERIFY(holder.waitForReadyRead(10000));
            Database d;
            d.open(path);
            d.setBusyTimeout(200);
            bool failed = false;
            try {
                RebuildStates(d, Scheduler());
            } catch (const DbError&) {
                failed = true;
            }
            holder.kill();
            holder.waitForFinished(10000);
            QVERIFY(failed);
            QCOMPARE(CardsOf(d), before);
        }
    }

    // The statistics of the window equal those of a replay of every word's
    // whole history: every word of the store, one tail; after the migration,
    // and before it is complete (rows of an older copy have no state: their
    // words are replayed).
    void statisticsEqualReplay_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("oldCopyRows");
        QTest::newRow("filled 1") << 1u << false;
        QTest::newRow("filled 2") << 2u << false;
        QTest::newRow("older copy's rows") << 3u << true;
    }
    void statisticsEqualReplay()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, oldCopyRows);
        openOldStore(seed);
        EnsureReviewTables(db);
        if (oldCopyRows) {
            // Rows a copy without the column logged: no state kept.
            db.exec("Update review_log set StateBefore=NULL where Id % 7 = 0");
            QVERIFY(Count(db,
                          QString("select count(*) from review_log where StateBefore is null and "
                                  "ReviewedAt>=%1")
                              .arg(DayStart - 29 * Day))
                    > 5);
        }
        compareWithOldWay({});
        compareWithOldWay({"Select * from voc where", "Tail='cd'", "and Type='O'"});
    }

    // A grade keeps the state before it; a rebuild mends rows whose state is
    // missing or wrong, and a second rebuild mends nothing.
    void gradeAndRebuildKeepStates()
    {
        openOldStore(4);
        const Scheduler s;
        RebuildStates(db, s);   // the states of the log, the column added on the way
        for (int i = 0; i < 5; ++i)
            Grade(db, s, {1, 5, "w'5"}, Now + 3 * Day + i * 3 * Day, i == 2 ? Again : Good);
        Grade(db, s, {2, 9, "w'9"}, Now + 3 * Day, Easy);
        QCOMPARE(WrongStates(db), 0);
        db.exec("Update review_log set StateBefore=NULL where Id % 5 = 0");
        db.exec("Update review_log set StateBefore=3 where Id % 5 = 1 and StateBefore<>3");
        const qint64 spoilt = WrongStates(db);
        QVERIFY(spoilt > 20);
        const CheckReport r = RebuildStates(db, s);
        QCOMPARE(r.statesBeforeMended, spoilt);
        QCOMPARE(WrongStates(db), 0);
        QCOMPARE(RebuildStates(db, s).statesBeforeMended, qint64(0));
    }

    // A replay of a word (an undone grade, a tail imported again, a re-dated
    // row) mends its rows' states too.
    void replayMendsStates()
    {
        openOldStore(5);
        EnsureReviewTables(db);
        const Scheduler s;
        db.exec("Update review_log set StateBefore=NULL where TN=1 and WNomer=6");
        db.exec("Update review_log set StateBefore=0 where TN=2");
        QVERIFY(WrongStates(db) > 20);
        ReplayWordState(db, s, {1, 6, "w'6"});
        ReplayTail(db, s, 2);
        QCOMPARE(WrongStates(db), 0);
        // Re-dating the rows after now reorders a word's rows.
        RedateFuture(db, s, Now);
        QCOMPARE(WrongStates(db), 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--upgrade") == 0)
        return UpgradeMain(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--rebuild") == 0)
        return RebuildMain(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return HoldMain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestLogStates test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logstates.moc"
