// The review tables: made in a store of any age, one grade as one
// transaction (also when the grading process is killed), the state rebuilt
// from the log, the queue of a sitting, a tail's review rows erased, the
// statistics of an empty and of a used store.
//
// Run with the arguments --grader DB, this executable is the child that
// grades words in a loop until it is killed; with --hold DB read|write MS, a
// second copy that holds a read or write transaction on the store for MS
// milliseconds; with --grade-shown DB, a second copy that shows word 1
// (loads its card), waits for a line on its input and then grades it.
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "review/StoreCheck.h"
#include "store/Database.h"
#include "store/Package.h"
#include "reviewtest.h"
#include "testutil.h"

#include <sqlite3.h>

using namespace review;

namespace {

constexpr qint64 T0 = 1765000800;   // a moment of the learner's day
constexpr qint64 DayStart = T0 - 8 * 3600;

qint64 Count(Database& db, const QString& sql)
{
    Query q(db);
    q.SQL << sql;
    q.open();
    return q.asInteger(0);
}

QStringList WordsOf(const QString& tail)
{
    return {"Select * from voc where", "Tail='" + TwoQuotes(tail) + "'", "and Type='O'"};
}

// A package of words w'1 .. w'N (no phrases) of tail `tail` numbered `tn`.
QByteArray SmallPackage(int tn, const char* tail, int words)
{
    QByteArray out = QByteArray::number(tn) + "\r\n" + tail + "\r\n";
    for (int w = 1; w <= words; ++w)
        out += QByteArray::number(w) + "\\w'" + QByteArray::number(w) + "\\tr\\O\\_\\\r\n";
    return out + ".\r\n.\r\n";
}

int GraderMain(const QString& path)
{
    Database db;
    db.open(path);
    Scheduler s;
    QRandomGenerator rng(quint32(QCoreApplication::applicationPid()));
    qint64 now = T0;
    for (unsigned i = 0;; ++i) {
        const int w = 1 + int(rng.bounded(40));
        Grade(db, s, {1, w, QString("w'%1").arg(w)}, now, 1 + int(rng.bounded(4)));
        now += 600;
        if (i == 0) {
            fputs("graded\n", stdout);
            fflush(stdout);
        }
    }
}

// Holds a transaction on the store: "read" a read transaction, "write" the
// write lock with a change in it, for `ms` milliseconds, then commits.
int HolderMain(const QString& path, const QString& kind, int ms)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return 1;
    const char* begin = kind == "write" ? "BEGIN IMMEDIATE; Update voc set Mark=Mark where WNomer=1"
                                        : "BEGIN; Select count(*) from review_log";
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    fputs("held\n", stdout);
    fflush(stdout);
    QThread::msleep(ulong(ms));
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}

// A second copy of the program: shows word 1, and grades it Good when told.
int ShownGraderMain(const QString& path)
{
    Database db;
    db.open(path);
    db.setLockWait([](qint64) { return true; });
    Scheduler s;
    const WordKey key {1, 1, "w'1"};
    const Card shown = LoadCard(db, key, s);
    fputs("shown\n", stdout);
    fflush(stdout);
    char line[16];
    if (!fgets(line, sizeof line, stdin))
        return 2;
    const GradeResult r = Grade(db, s, key, T0, Good, shown);
    fputs(r.graded ? "graded\n" : "refused\n", stdout);
    fflush(stdout);
    return 0;
}

// Starts this executable as a child with `args`, waiting for its first line.
bool StartChild(QProcess& child, const QStringList& args, const QByteArray& line)
{
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted() || !child.waitForReadyRead(10000))
        return false;
    return child.readLine().trimmed() == line;
}

}

class TestReviewStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database db;
    Scheduler s;

private slots:
    void init()
    {
        db.close();
        QFile::remove(m_dir.filePath("r.db"));
        db.open(m_dir.filePath("r.db"));
        MakeOldStore(db, 50);
        EnsureReviewTables(db);
    }

    // A store of any age gets both tables; a second call changes nothing and
    // voc is never touched.
    void tablesMadeWhenMissing()
    {
        Database old;
        old.open(m_dir.filePath("old.db"));
        MakeOldStore(old, 3);
        const qint64 voc = Count(old, "select count(*) from voc");
        EnsureReviewTables(old);
        Grade(old, s, {1, 1, "w'1"}, T0, Good);
        EnsureReviewTables(old);
        QCOMPARE(Count(old,
                       "select count(*) from sqlite_master where type='table' and name in "
                       "('review_log', 'review_state')"),
                 2);
        QCOMPARE(Count(old, "select count(*) from review_log"), 1);
        QCOMPARE(Count(old, "select count(*) from voc"), voc);
    }

    // A grade writes its log row and its state row; the state is the
    // scheduler's card; a clock set back is logged at the last review.
    void gradeWritesLogAndState()
    {
        const WordKey k {1, 7, "w'7"};
        const Card a = Grade(db, s, k, T0, Good);
        QCOMPARE(a, s.next(Card(), T0, Good));
        QCOMPARE(LoadCard(db, k), a);
        const Card b = Grade(db, s, k, T0 - 100, Again);
        QCOMPARE(b.lastReview, T0);
        QCOMPARE(Count(db, "select count(*) from review_log where WNomer=7 and Word='w''7'"), 2);
        QCOMPARE(Count(db, "select max(ReviewedAt) from review_log"), T0);
        QCOMPARE(LoadCard(db, k), b);
        QCOMPARE(LoadCard(db, {1, 8, "w'8"}), Card());
    }

    // Another copy of the program holding a write lock, or a read lock, on
    // the store: a grade waits for it through the connection's lock wait (the
    // windows' wait cursor) and lands once it ends, as a mark does.
    void gradeWaitsForAnotherCopysLock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("write") << "write";
        QTest::newRow("read") << "read";
    }
    void gradeWaitsForAnotherCopysLock()
    {
        QFETCH(QString, kind);
        const WordKey k {1, 3, "w'3"};
        const Card first = Grade(db, s, k, T0, Good);   // the read lock of the state
        int steps = 0;
        db.setLockWait([&](qint64) {
            ++steps;
            return true;
        });
        QProcess other;
        QVERIFY(StartChild(other, {"--hold", m_dir.filePath("r.db"), kind, "600"}, "held"));
        QString error;
        GradeResult r;
        try {
            r = Grade(db, s, k, T0 + 86400, Good, first);
        } catch (const DbError& e) {
            error = e.message();
        }
        QVERIFY(other.waitForFinished(10000));
        db.setLockWait({});
        QCOMPARE(error, QString());
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(r.graded);
        QVERIFY(steps > 0);
        QCOMPARE(Count(db, "select count(*) from review_log where WNomer=3"), qint64(2));
        QCOMPARE(LoadCard(db, k), r.card);
    }

    // Two copies show the same word: the first grade lands, the second is
    // refused and writes nothing, whichever copy is first. Two connections of
    // one process first (a new word and a word in review), then two processes.
    void secondCopysGradeRefused_data()
    {
        QTest::addColumn<int>("reviewsBefore");
        QTest::newRow("new word") << 0;
        QTest::newRow("in review") << 3;
    }
    void secondCopysGradeRefused()
    {
        QFETCH(int, reviewsBefore);
        const WordKey k {1, 5, "w'5"};
        for (int i = 0; i < reviewsBefore; ++i)
            Grade(db, s, k, T0 - (10 - i) * 86400, Good);
        Database other;
        other.open(m_dir.filePath("r.db"));
        const Card mine = LoadCard(db, k, s);
        const Card theirs = LoadCard(other, k, s);
        const GradeResult first = Grade(other, s, k, T0, Easy, theirs);
        QVERIFY(first.graded);
        const GradeResult second = Grade(db, s, k, T0 + 1, Good, mine);
        QVERIFY(!second.graded);
        QCOMPARE(Count(db, "select count(*) from review_log where WNomer=5"), qint64(reviewsBefore + 1));
        QCOMPARE(LoadCard(db, k), first.card);
        // Shown again, the word is graded.
        QVERIFY(Grade(db, s, k, T0 + 2, Good, LoadCard(db, k, s)).graded);
    }
    void twoProcessesGradeOnce()
    {
        QProcess a, b;
        const QString path = m_dir.filePath("r.db");
        QVERIFY(StartChild(a, {"--grade-shown", path}, "shown"));
        QVERIFY(StartChild(b, {"--grade-shown", path}, "shown"));
        a.write("go\n");
        b.write("go\n");
        QVERIFY(a.waitForFinished(10000));
        QVERIFY(b.waitForFinished(10000));
        const QByteArray outs = a.readAll().trimmed() + " " + b.readAll().trimmed();
        QVERIFY2(outs == "graded refused" || outs == "refused graded", outs.constData());
        QCOMPARE(Count(db, "select count(*) from review_log where WNomer=1 and TN=1"), qint64(1));
    }

    // A state row that is no card (a stability of 0, a NULL, a negative or
    // impossible value, an unknown state) is replayed from the log before the
    // grade: the grade lands and the state equals its log again.
    void unreadableStateReplayedBeforeGrade_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("stability 0") << "update review_state set Stability=0";
        QTest::newRow("negative stability") << "update review_state set Stability=-2";
        QTest::newRow("difficulty 0") << "update review_state set Difficulty=0";
        QTest::newRow("unknown state") << "update review_state set State=9";
        QTest::newRow("state new") << "update review_state set State=0";
        QTest::newRow("text stability") << "update review_state set Stability='x'";
        QTest::newRow("no reps") << "update review_state set Reps=0";
        QTest::newRow("negative lapses") << "update review_state set Lapses=-1";
        QTest::newRow("last review before 2000") << "update review_state set LastReview=5, Due=6";
        QTest::newRow("last review past 9999")
            << "update review_state set LastReview=9223372036854775000, Due=9223372036854775807";
        QTest::newRow("NULL stability")
            << "create table t as select * from review_state; drop table review_state; "
               "create table review_state (TN, WNomer, Word, State, Step, Stability, Difficulty, "
               "Due, LastReview, Reps, Lapses, primary key (TN, WNomer, Word)); "
               "insert into review_state select * from t; drop table t; "
               "update review_state set Stability=NULL";
    }
    void unreadableStateReplayedBeforeGrade()
    {
        QFETCH(QString, damage);
        const WordKey k {1, 4, "w'4"};
        Grade(db, s, k, T0 - 5 * 86400, Good);
        Grade(db, s, k, T0 - 4 * 86400, Good);
        const Card good = LoadCard(db, k);
        db.exec(damage);
        QCOMPARE(LoadCard(db, k, s), good);
        const GradeResult r = Grade(db, s, k, T0, Good, good);
        QVERIFY(r.graded);
        QCOMPARE(r.card, s.next(good, T0, Good));
        QCOMPARE(LoadCard(db, k), r.card);
        // The state agrees with the log (a table without its types is made anew).
        const CheckReport check = RebuildStates(db, s);
        QCOMPARE(check.statesChanged + check.statesRemoved, 0);
        QCOMPARE(check.statesAdded, check.stateTableRemade ? 1 : 0);
        QCOMPARE(LoadCard(db, k), r.card);
    }

    // A clock that no clock can give (before 2000, past the year 9999) is
    // refused, in both languages, and nothing is written.
    void impossibleClockRefused_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::newRow("1970") << qint64(100);
        QTest::newRow("1999") << EarliestTime - 1;
        QTest::newRow("year 10000") << LatestTime + 1;
        QTest::newRow("64-bit end") << std::numeric_limits<qint64>::max();
        QTest::newRow("negative") << std::numeric_limits<qint64>::min();
    }
    void impossibleClockRefused()
    {
        QFETCH(qint64, now);
        QString ru, en;
        try {
            Grade(db, s, {1, 2, "w'2"}, now, Good, Card());
        } catch (const DbError& e) {
            ru = e.message(true);
            en = e.message(false);
        }
        QVERIFY2(en.startsWith("The computer's clock shows a time no clock can give"), qPrintable(en));
        QVERIFY(ru.startsWith(QString::fromUtf8("Часы компьютера")));
        QCOMPARE(Count(db, "select count(*) from review_log"), qint64(0));
        QVERIFY(Grade(db, s, {1, 2, "w'2"}, EarliestTime, Good, Card()).graded);
        QVERIFY(Grade(db, s, {1, 3, "w'3"}, LatestTime, Good, Card()).graded);
    }

    // A sitting with the clock ten years ahead: its grades are dated after
    // now and pin their words there. They are counted, re-dated to now in
    // their order (each change returned), the states replayed; later grades
    // are logged at their own time again. Rows past the year 9999 are
    // damaged, neither counted nor re-dated; a tail not in the store keeps
    // its history without states.
    void futureGradesRedated()
    {
        const qint64 ahead = T0 + 3653 * 86400;
        const WordKey k {1, 6, "w'6"};
        Grade(db, s, k, T0 - 86400, Good);
        Grade(db, s, k, ahead, Good);
        Grade(db, s, k, ahead + 600, Good);
        Grade(db, s, {1, 7, "w'7"}, ahead + 300, Easy);
        Grade(db, s, {9, 1, "gone"}, ahead + 900, Good);
        db.exec("insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values "
                "(1, 8, 'w''8', 9223372036854775000, 3)");
        QVERIFY(LoadCard(db, k).due > ahead);
        const FutureRows future = CountFutureRows(db, T0);
        QCOMPARE(future.rows, qint64(4));
        QCOMPARE(future.latest, ahead + 900);

        const QList<Redated> changes = RedateFuture(db, s, T0);
        QCOMPARE(changes.size(), 4);
        QStringList order;
        for (const Redated& r : changes) {
            order << QString("%1@%2").arg(r.key.word).arg(r.from - ahead);
            QCOMPARE(r.to, T0);
        }
        QCOMPARE(order, (QStringList {"w'6@0", "w'7@300", "w'6@600", "gone@900"}));
        QCOMPARE(CountFutureRows(db, T0).rows, qint64(0));
        QCOMPARE(Count(db, QString("select count(*) from review_log where ReviewedAt=%1").arg(T0)),
                 qint64(4));
        // The states are their logs' replays: due soon, not in ten years.
        Card replay = s.next(s.next(s.next(Card(), T0 - 86400, Good), T0, Good), T0, Good);
        QCOMPARE(LoadCard(db, k), replay);
        QVERIFY(LoadCard(db, k).due < T0 + 30 * 86400);
        QCOMPARE(Count(db, "select count(*) from review_state where TN=9"), qint64(0));
        const CheckReport check = RebuildStates(db, s);
        QCOMPARE(check.statesAdded + check.statesChanged + check.statesRemoved, 0);
        QCOMPARE(check.damagedRows, qint64(1));
        // The next grade is logged at its own time.
        const GradeResult next = Grade(db, s, k, T0 + 86400, Good, LoadCard(db, k));
        QVERIFY(next.graded);
        QCOMPARE(next.card.lastReview, T0 + 86400);
    }

    // The check's report: rows dated after now, damaged rows and the kept
    // history of a tail not in the store are told; with re-dating, each
    // re-dated row is told and none is left after now; the next check finds
    // the state agreeing with the log.
    void checkReportsWhatItKeptAndRedated()
    {
        const qint64 ahead = T0 + 3653 * 86400;
        Grade(db, s, {1, 2, "w'2"}, ahead, Good);
        Grade(db, s, {1, 3, "w'3"}, ahead + 60, Good);
        Grade(db, s, {9, 1, "gone"}, T0 - 600, Good);
        db.exec("insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values (1.5, 2, 'w''2', "
                "1765000000, 3)");
        CheckOptions options;
        options.now = T0;
        const QString first = CheckReportLines(CheckStore(db, s, options), false).join('\n');
        QVERIFY2(first.contains("Log rows dated after now: 2 (the latest at " + TimeText(ahead + 60)),
                 qPrintable(first));
        QVERIFY2(first.contains("Damaged log rows: 1 (kept, not replayed; Id 4)."), qPrintable(first));
        QVERIFY2(first.contains("Kept review history of tails not in the store: 1 tails (numbers 9), "
                                "1 words, 1 rows."),
                 qPrintable(first));
        QVERIFY(first.contains("The store is whole."));
        options.redateFuture = true;
        const QString second = CheckReportLines(CheckStore(db, s, options), false).join('\n');
        QVERIFY2(second.contains("Row 1 (1 2 w'2) re-dated from " + TimeText(ahead) + " to " + TimeText(T0)
                                 + "."),
                 qPrintable(second));
        QVERIFY(second.contains("Row 2 (1 3 w'3) re-dated from "));
        QVERIFY(second.contains("Log rows re-dated to now: 2."));
        QVERIFY(second.contains("The review state agrees with the log."));
        QVERIFY(!second.contains("dated after now"));
        const QString third = CheckReportLines(CheckStore(db, s, options), false).join('\n');
        QVERIFY(third.contains("The review state agrees with the log."));
        QVERIFY(!third.contains("re-dated"));
    }

    // A disk that fills up while the check writes its rebuild: the report
    // says that the rebuild could not be written and the store is as it was,
    // and still that the store is whole (its integrity is); once there is
    // room, the check writes it.
    void fullDiskDuringCheck()
    {
        NearlyFullDisk disk(QString(), 4 * 1024 * 1024);
        const QString path = disk.path() + "/full.db";
        Database d;
        d.open(path);
        MakeOldStore(d, 300);
        EnsureReviewTables(d);
        d.exec(QString("insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) select TN, WNomer, "
                       "Word, %1 + WNomer, 3 from voc")
                   .arg(T0));
        QVERIFY(disk.fill(0));
        const StoreCheck check = CheckStore(d, s);
        QVERIFY(!check.writeError.isEmpty());
        QCOMPARE(check.integrity, QString("ok"));
        QVERIFY(check.whole());
        const QStringList lines = CheckReportLines(check, false);
        QVERIFY2(lines.join('\n').contains("The check could not write what it rebuilt ("),
                 qPrintable(lines.join('\n')));
        if (disk.mounted())
            QVERIFY(lines.join('\n').contains("(database or disk is full): the store is as it was."));
        QCOMPARE(lines.last(), QString("The store is whole."));
        QVERIFY(!lines.join('\n').contains("not whole"));
        QVERIFY(CheckReportLines(check, true)
                    .join('\n')
                    .contains(QString::fromUtf8("Проверка не смогла записать то, что восстановила (")));
        QCOMPARE(Count(d, "select count(*) from review_state"), qint64(0));
        // Room again (the filler gone, or the file-size limit lifted).
        QFile::remove(disk.path() + "/.filler");
        if (!disk.mounted())
            disk.release();
        const StoreCheck again = CheckStore(d, s);
        QCOMPARE(again.writeError, QString());
        QCOMPARE(again.review.statesAdded, 600);
        d.close();
    }

    // The state is rebuilt from the log: wrong, missing and stray rows are
    // mended and counted; log rows of words that no tail has are kept and reported.
    void rebuildMendsStateAndReportsOrphans()
    {
        for (int i = 1; i <= 5; ++i)
            for (int r = 0; r < 4; ++r)
                Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 + r * 86400, Good + (r % 2));
        Grade(db, s, {1, 99, "gone"}, T0, Good);
        CheckReport clean = RebuildStates(db, s);
        FindOrphans(db, clean);
        QCOMPARE(clean.logRows, qint64(21));
        QCOMPARE(clean.words, 6);
        QCOMPARE(clean.statesAdded + clean.statesChanged + clean.statesRemoved, 0);
        QCOMPARE(clean.orphanWords, 1);
        QCOMPARE(clean.orphanSample.value(0), (WordKey {1, 99, "gone"}));

        const Card good = LoadCard(db, {1, 2, "w'2"});
        db.exec("update review_state set Stability=99 where WNomer=2 and TN=1");
        db.exec("delete from review_state where WNomer=3 and TN=1");
        db.exec("insert into review_state values (2, 4, 'x', 2, 0, 1, 5, 0, 0, 1, 0)");
        const CheckReport fixed = RebuildStates(db, s);
        QCOMPARE(fixed.statesChanged, 1);
        QCOMPARE(fixed.statesAdded, 1);
        QCOMPARE(fixed.statesRemoved, 1);
        QCOMPARE(LoadCard(db, {1, 2, "w'2"}), good);
        QCOMPARE(Count(db, "select count(*) from review_state"), 6);
        QCOMPARE(Count(db, "select count(*) from review_log"), 21);
        QCOMPARE(RebuildStates(db, s).statesChanged, 0);

        // Another retention gives other intervals: every word in review changes, no log row does.
        const CheckReport retention = RebuildStates(db, Scheduler(0.8));
        QCOMPARE(retention.statesChanged, 5);   // the word still in learning keeps its state
        QCOMPARE(Count(db, "select count(*) from review_log"), 21);
    }

    // Hostile review tables: a log row whose key is no word's key (a real or
    // out-of-range number, a text number, a blob word), or whose time or
    // grade none gives, is reported as damaged, kept, and never replayed onto
    // the word it would land on; a state table that lost its key, or state
    // rows with such keys, are mended; a second check changes nothing.
    void hostileTablesReachAFixedPoint_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<bool>("remade");
        const QString log = "insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values ";
        const QString t = QString::number(T0);
        QTest::newRow("TN 1.5") << log + "(1.5, 3, 'w''3', " + t + ", 1)" << 1 << false;
        QTest::newRow("TN 2^32+1") << log + "(4294967297, 3, 'w''3', " + t + ", 1)" << 1 << false;
        QTest::newRow("WNomer 2^32+3") << log + "(1, 4294967299, 'w''3', " + t + ", 1)" << 1 << false;
        QTest::newRow("negative TN past int") << log + "(-4294967295, 3, 'w''3', " + t + ", 1)" << 1 << false;
        QTest::newRow("text TN") << log + "('one', 3, 'w''3', " + t + ", 1)" << 1 << false;
        QTest::newRow("blob word") << log + "(1, 3, cast('w''3' as blob), " + t + ", 1)" << 1 << false;
        QTest::newRow("time past 9999") << log + "(1, 3, 'w''3', 9223372036854775000, 1)" << 1 << false;
        QTest::newRow("time before 2000") << log + "(1, 3, 'w''3', 5, 1)" << 1 << false;
        QTest::newRow("real time") << log + "(1, 3, 'w''3', " + t + ".5, 1)" << 1 << false;
        QTest::newRow("text time") << log + "(1, 3, 'w''3', 'soon', 1)" << 1 << false;
        QTest::newRow("grade 7") << log + "(1, 3, 'w''3', " + t + ", 7)" << 1 << false;
        QTest::newRow("grade 0") << log + "(1, 3, 'w''3', " + t + ", 0)" << 1 << false;
        const QString copyState = "create table t as select * from review_state; drop table review_state; ";
        QTest::newRow("state without key") << copyState
                + "create table review_state (TN integer NOT NULL, WNomer integer NOT NULL, "
                  "Word text NOT NULL, State integer NOT NULL, Step integer NOT NULL, "
                  "Stability real NOT NULL, Difficulty real NOT NULL, Due integer NOT NULL, "
                  "LastReview integer NOT NULL, Reps integer NOT NULL, Lapses integer NOT NULL); "
                  "insert into review_state select * from t; insert into review_state select * from t; "
                  "drop table t" << 0 << true;
        QTest::newRow("state without rowid") << copyState
                + "create table review_state (TN integer NOT NULL, WNomer integer NOT NULL, "
                  "Word text NOT NULL, State integer NOT NULL, Step integer NOT NULL, "
                  "Stability real NOT NULL, Difficulty real NOT NULL, Due integer NOT NULL, "
                  "LastReview integer NOT NULL, Reps integer NOT NULL, Lapses integer NOT NULL, "
                  "primary key (TN, WNomer, Word)) without rowid; "
                  "insert into review_state select * from t; drop table t"
                                             << 0 << true;
        QTest::newRow("state without types") << copyState
                + "create table review_state (TN, WNomer, Word, State, Step, Stability, "
                  "Difficulty, Due, LastReview, Reps, Lapses, primary key (TN, WNomer, Word)); "
                  "insert into review_state select * from t; "
                  "insert into review_state select '1', WNomer, Word, State, Step, Stability, "
                  "Difficulty, Due, LastReview, Reps, Lapses from t; drop table t"
                                             << 0 << true;
        const QString state = "insert into review_state values (";
        const QString card = ", 3, 'w''3', 2, 0, 1, 5, " + t + ", " + t + ", 1, 0)";
        QTest::newRow("state text TN") << state + "'one'" + card << 0 << false;
        QTest::newRow("state TN 2^32+1") << state + "4294967297" + card << 0 << false;
        QTest::newRow("state TN 1.5") << state + "1.5" + card << 0 << false;
        QTest::newRow("state blob word")
            << "insert into review_state values (1, 3, cast('w''3' as blob), 2, 0, 1, 5, " + t + ", " + t
                + ", 1, 0)"
            << 0 << false;
    }
    void hostileTablesReachAFixedPoint()
    {
        QFETCH(QString, sql);
        QFETCH(int, damaged);
        QFETCH(bool, remade);
        const WordKey k {1, 3, "w'3"};
        Grade(db, s, k, T0 - 3 * 86400, Good);
        Grade(db, s, k, T0 - 2 * 86400, Good);
        const Card good = LoadCard(db, k);
        db.exec(sql);
        const qint64 logRows = Count(db, "select count(*) from review_log");
        const CheckReport first = RebuildStates(db, s);
        QCOMPARE(first.damagedRows, qint64(damaged));
        QCOMPARE(first.stateTableRemade, remade);
        QCOMPARE(first.words, 1);
        QCOMPARE(LoadCard(db, k), good);
        QCOMPARE(Count(db, "select count(*) from review_state"), qint64(1));
        QCOMPARE(Count(db, "select count(*) from review_log"), logRows);
        const CheckReport second = RebuildStates(db, s);
        QCOMPARE(second.statesAdded + second.statesChanged + second.statesRemoved, 0);
        QVERIFY(!second.stateTableRemade);
        QCOMPARE(second.damagedRows, qint64(damaged));
        QCOMPARE(LoadCard(db, k), good);
        // A grade afterwards lands on the word, and the check still agrees.
        QVERIFY(Grade(db, s, k, T0, Again, good).graded);
        const CheckReport third = RebuildStates(db, s);
        QCOMPARE(third.statesAdded + third.statesChanged + third.statesRemoved, 0);
    }

    // Erasing a tail deletes its review states and keeps its log rows (the
    // check reports them as the kept history of a tail not in the store, and
    // makes no states of them); importing the tail again brings the history
    // back: the states replayed as they were. The other tail is untouched.
    void erasedTailKeepsItsHistory()
    {
        for (int i = 1; i <= 3; ++i) {
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 - 3 * 86400, Good);
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 - 2 * 86400, Good);
        }
        Grade(db, s, {2, 1, "w'1"}, T0, Good);
        const Card before = LoadCard(db, {1, 2, "w'2"});
        EraseTail(db, "ab");
        QCOMPARE(Count(db, "select count(*) from voc where TN=1"), qint64(0));
        QCOMPARE(Count(db, "select count(*) from review_log where TN=1"), qint64(6));
        QCOMPARE(Count(db, "select count(*) from review_state where TN=1"), qint64(0));
        QCOMPARE(Count(db, "select count(*) from review_log where TN=2"), qint64(1));
        QCOMPARE(Count(db, "select count(*) from review_state where TN=2"), qint64(1));
        for (int run = 0; run < 2; ++run) {
            CheckReport r = RebuildStates(db, s);
            FindOrphans(db, r);
            QCOMPARE(r.statesAdded + r.statesChanged + r.statesRemoved, 0);
            QCOMPARE(r.keptTails, 1);
            QCOMPARE(r.keptTailSample, QList<int> {1});
            QCOMPARE(r.keptWords, 3);
            QCOMPARE(r.keptRows, qint64(6));
            QCOMPARE(r.words, 1);
            QCOMPARE(r.orphanWords, 0);
        }
        const QString path = m_dir.filePath("ab.lxw");
        QVERIFY(WriteBytes(path, SmallPackage(1, "ab", 50)));
        const ReplayHistory replay = [&](Database& d, int tn) { ReplayTail(d, s, tn); };
        QCOMPARE(int(ImportPackage(db, path, TailList {}, {}, replay).outcome), int(ImportOutcome::Imported));
        QCOMPARE(Count(db, "select count(*) from review_state where TN=1"), qint64(3));
        QCOMPARE(LoadCard(db, {1, 2, "w'2"}), before);
        const CheckReport back = RebuildStates(db, s);
        QCOMPARE(back.statesAdded + back.statesChanged + back.statesRemoved, 0);
        QCOMPARE(back.keptTails, 0);
        QCOMPARE(back.words, 4);
    }

    // The rebuild reads the states in stored order, whatever order their
    // keys have: rows written in reverse key order, a wrong one, a stray
    // one, one whose key is no key, words alike but for their case or an
    // empty word, and words of no voc row; its orphan figures are
    // FindOrphans's.
    void rebuildOfStatesStoredOutOfKeyOrder()
    {
        db.exec("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
                "values (1, 'ab', 7, '', 'tr', 'O', 0, 0, 0), (1, 'ab', 7, 'W''7', 'tr', 'O', 0, 0, 0)");
        std::vector<WordKey> keys;
        for (int i = 1; i <= 30; ++i)
            keys.push_back({1 + i % 2, i, QString("w'%1").arg(i)});
        keys.push_back({1, 7, ""});
        keys.push_back({1, 7, "W'7"});
        keys.push_back({2, 99, "gone"});
        keys.push_back({1, 98, "gone too"});
        for (const WordKey& k : keys)
            for (int r = 0; r < 3; ++r)
                Grade(db, s, k, T0 + r * 86400 + k.wnomer, Hard + (k.wnomer + r) % 3);
        // Every state row written again in reverse key order.
        db.exec("Create table keep as select * from review_state order by TN desc, WNomer desc, Word desc;"
                "Delete from review_state; Insert into review_state select * from keep; Drop table keep;"
                "Update review_state set Stability=Stability + 1 where WNomer=5;"
                "Insert into review_state values (2, 40, 'stray', 2, 0, 3, 5, 1, 1, 1, 0);"
                "Insert into review_state values ('x', 41, 'no key', 2, 0, 3, 5, 1, 1, 1, 0)");
        const CheckReport r = RebuildStates(db, s);
        QCOMPARE(r.words, int(keys.size()));
        QCOMPARE(r.statesAdded, 0);
        QCOMPARE(r.statesChanged, 1);
        QCOMPARE(r.statesRemoved, 2);
        QCOMPARE(r.orphanWords, 2);
        QCOMPARE(r.orphanRows, qint64(6));
        QCOMPARE(r.orphanSample, (QList<WordKey> {{1, 98, "gone too"}, {2, 99, "gone"}}));
        CheckReport again = RebuildStates(db, s);
        QCOMPARE(again.statesAdded + again.statesChanged + again.statesRemoved, 0);
        FindOrphans(db, again);
        QCOMPARE(again.orphanWords, r.orphanWords);
        QCOMPARE(again.orphanRows, r.orphanRows);
        QCOMPARE(again.orphanSample, r.orphanSample);
        for (const WordKey& k : keys) {
            Card c;
            for (int g = 0; g < 3; ++g)
                c = s.next(c, T0 + g * 86400 + k.wnomer, Hard + (k.wnomer + g) % 3);
            QCOMPARE(LoadCard(db, k), c);
        }
    }

    // A package that replaces its tail keeps the tail's review rows, also
    // under a new tail number; rows of words the new package lacks are kept
    // and reported, never deleted.
    void replacementCarriesReviewRows_data()
    {
        QTest::addColumn<int>("tn");
        QTest::newRow("same number") << 1;
        QTest::newRow("new number") << 7;
    }
    void replacementCarriesReviewRows()
    {
        QFETCH(int, tn);
        for (int i = 1; i <= 3; ++i)
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0, Good);
        const QString path = m_dir.filePath("ab-new.lxw");
        QVERIFY(WriteBytes(path, SmallPackage(tn, "ab", 2)));
        QCOMPARE(int(ImportPackage(db, path, TailList {}).outcome), int(ImportOutcome::Imported));
        QCOMPARE(Count(db, "select count(*) from voc where Tail='ab'"), 2);
        QCOMPARE(Count(db, QString("select count(*) from review_log where TN=%1").arg(tn)), 3);
        QCOMPARE(Count(db, QString("select count(*) from review_state where TN=%1").arg(tn)), 3);
        QCOMPARE(LoadCard(db, {tn, 2, "w'2"}), s.next(Card(), T0, Good));
        CheckReport r = RebuildStates(db, s);
        FindOrphans(db, r);
        QCOMPARE(r.statesChanged + r.statesAdded + r.statesRemoved, 0);
        QCOMPARE(r.orphanWords, 1);
        QCOMPARE(r.orphanSample.value(0), (WordKey {tn, 3, "w'3"}));
        QCOMPARE(Count(db, "select count(*) from review_log where TN=2"), 0);
    }

    // A sitting: due words first (most overdue first), then new words up to
    // the daily limit; a word graded Again in learning comes back after its
    // step; nothing due tells when the next word falls due.
    void queueOfASitting()
    {
        // Words 1 .. 3 reviewed long ago and due at different times.
        for (int i = 1; i <= 3; ++i)
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 - 40 * 86400, Easy);
        db.exec(QString("update review_state set Due=%1 - WNomer * 1000 where TN=1").arg(T0));
        ReviewQueue q;
        q.build(db, WordsOf("ab"), T0, DayStart, Limits {2, 200});
        QCOMPARE(q.figures().dueNow, 3);
        QCOMPARE(q.figures().newLeft, 2);
        QStringList order;
        WordKey k;
        const qint64 now = T0;
        while (q.next(now, k)) {
            order << k.word;
            const Card c = Grade(db, s, k, now, k.word == "w'4" ? Again : Easy);
            q.graded(k, c);
            QVERIFY(order.size() < 10);
        }
        QCOMPARE(order, (QStringList {"w'3", "w'2", "w'1", "w'4", "w'5"}));
        // w'4, graded Again, comes back when its step of a minute is over.
        QCOMPARE(q.nextDue(db, now), now + 60);
        QVERIFY(!q.next(now + 59, k));
        QVERIFY(q.next(now + 60, k));
        QCOMPARE(k.word, QString("w'4"));
        q.graded(k, Grade(db, s, k, now + 60, Good));
        // A new queue the same day: the daily limit of new words is used up.
        q.build(db, WordsOf("ab"), now + 3600, DayStart, Limits {2, 200});
        QCOMPARE(q.figures().newLeft, 0);
        QCOMPARE(q.figures().reviewedToday, 6);   // six grades of five words
        QVERIFY(q.nextDue(db, now + 3600) > now + 3600);
        // The next day brings new words again.
        q.build(db, WordsOf("ab"), now + 86400, DayStart + 86400, Limits {2, 200});
        QCOMPARE(q.figures().newLeft, 2);
        // Another tail's search field has nothing due; the day's limit of new
        // words counts the two new words of the first tail.
        q.build(db, WordsOf("cd"), now, DayStart, Limits {20, 200});
        QCOMPARE(q.figures().dueNow, 0);
        QCOMPARE(q.figures().newLeft, 18);
    }

    // "Reviewed today" is the day's grades up to now, of the search field's
    // words: the same during the sitting, after a restart (a new queue) and
    // in the statistics window for the same words. Grades dated after now (a
    // clock set back) count for no day and use up no new words.
    void reviewedTodayIsOneFigure()
    {
        const QStringList words {"Select * from voc where", "Tail='ab'", "and WNomer<=10"};
        Grade(db, s, {1, 1, "w'1"}, T0 - 86400, Good);   // yesterday
        Grade(db, s, {1, 9, "w'9"}, T0 + 3600, Good);   // after now
        Grade(db, s, {2, 1, "w'1"}, T0 - 60, Good);   // another tail, today
        ReviewQueue q;
        q.build(db, words, T0, DayStart, Limits {3, 200});
        QCOMPARE(q.figures().reviewedToday, 0);
        QCOMPARE(q.figures().newLeft, 2);   // the other tail's new word counts for the day
        WordKey k;
        int grades = 0;
        qint64 now = T0;
        while (q.next(now, k) && grades < 8) {
            q.graded(k, Grade(db, s, k, now, Good));
            ++grades;
            now += 600;
        }
        QVERIFY(grades >= 4);   // the two new words came back from their steps
        QCOMPARE(q.figures().reviewedToday, grades);
        ReviewQueue restarted;
        restarted.build(db, words, now, DayStart, Limits {3, 200});
        QCOMPARE(restarted.figures().reviewedToday, grades);
        const Statistics st = ReadStatistics(db, s, words, now, DayStart);
        QCOMPARE(st.reviewsPerDay.last(), grades);
        QCOMPARE(st.reviewsPerDay[28], 1);   // yesterday's
        // The statistics count the words of the search field, as the panel does.
        QCOMPARE(st.newWords + st.learningWords + st.reviewWords, 10);
        QCOMPARE(st.newWords, 10 - 4);
        // Every word, for the other choice of the window.
        QCOMPARE(ReadStatistics(db, s, {}, now, DayStart).newWords, 100 - 5);
        // The grade after now counts once its time has come: an hour on, the
        // sitting's grades of that hour (every ten minutes) and it.
        QCOMPARE(ReadStatistics(db, s, words, T0 + 3600, DayStart).reviewsPerDay.last(),
                 std::min(grades, 7) + 1);
        QCOMPARE(ReadStatistics(db, s, words, T0 - 1, DayStart).reviewsPerDay.last(), 0);
    }

    // The daily review limit holds back the rest of the due words.
    void reviewLimit()
    {
        for (int i = 1; i <= 10; ++i)
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 - 40 * 86400, Good);
        ReviewQueue q;
        q.build(db, WordsOf("ab"), T0, DayStart, Limits {0, 4});
        QCOMPARE(q.figures().dueNow, 4);
        QCOMPARE(q.figures().newLeft, 0);
    }

    void statistics()
    {
        const Statistics empty = ReadStatistics(db, s, {}, T0, DayStart);
        QCOMPARE(empty.newWords, 100);
        QCOMPARE(empty.reviewWords + empty.learningWords, 0);
        QCOMPARE(empty.reviewsPerDay.size(), 30);
        QCOMPARE(empty.retention, -1.0);
        QCOMPARE(empty.tails.size(), 2);

        // Word 1 into review, then recalled and forgotten in review.
        const WordKey k {1, 1, "w'1"};
        Grade(db, s, k, T0 - 20 * 86400, Easy);
        Grade(db, s, k, T0 - 10 * 86400, Good);
        Grade(db, s, k, T0 - 1 * 86400, Again);
        Grade(db, s, {1, 2, "w'2"}, T0, Again);
        const Statistics st = ReadStatistics(db, s, WordsOf("ab"), T0, DayStart);
        QCOMPARE(st.newWords, 48);
        QCOMPARE(st.learningWords, 2);
        QCOMPARE(st.retention, 0.5);
        int reviews = 0;
        for (int n : st.reviewsPerDay)
            reviews += n;
        QCOMPARE(reviews, 4);
        QCOMPARE(st.reviewsPerDay.last(), 1);
        QCOMPARE(st.tails.size(), 1);
        QCOMPARE(st.tails[0].tail, QString("ab"));
        QCOMPARE(st.tails[0].words, 50);
    }

    // A grader killed at random moments leaves every word's state equal to
    // the replay of its log: the grade lands whole or not at all.
    void killedGradeLeavesLogAndStateTogether()
    {
        const QString path = m_dir.filePath("kill.db");
        {
            Database d;
            d.open(path);
            MakeOldStore(d, 40);
            EnsureReviewTables(d);
        }
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        for (int round = 0; round < 15; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--grader", path});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(10000), "the grader did not start grading");
            QThread::usleep(rng.bounded(50000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            Database d;
            d.open(path);
            const CheckReport r = RebuildStates(d, s);
            QVERIFY(r.logRows > 0);
            QVERIFY2(r.statesAdded + r.statesChanged + r.statesRemoved == 0,
                     qPrintable(QString("round %1: %2 added, %3 changed, %4 removed")
                                    .arg(round)
                                    .arg(r.statesAdded)
                                    .arg(r.statesChanged)
                                    .arg(r.statesRemoved)));
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--grader") == 0)
        return GraderMain(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "--hold") == 0)
        return HolderMain(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), atoi(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "--grade-shown") == 0)
        return ShownGraderMain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestReviewStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reviewstore.moc"
