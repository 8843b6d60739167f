// The review tables: made in a store of any age, one grade as one
// transaction (also when the grading process is killed), the state rebuilt
// from the log, the queue of a sitting, a tail's review rows erased, the
// statistics of an empty and of a used store.
//
// Run with the arguments --grader DB, this executable is the child that
// grades words in a loop until it is killed.
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "store/Database.h"
#include "store/Package.h"
#include "testutil.h"

using namespace review;

namespace {

constexpr qint64 T0 = 1765000800;   // a moment of the learner's day
constexpr qint64 DayStart = T0 - 8 * 3600;

// A store of the age before review: voc and phrases only, `words` words per
// tail in tails 1 "ab" and 2 "cd".
void MakeOldStore(Database& db, int words)
{
    db.ensureSchema();
    db.begin();
    for (int tn = 1; tn <= 2; ++tn)
        for (int i = 1; i <= words; ++i)
            db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                            "Conspect, Mark) values (%1, '%2', %3, 'w''%3', 'tr', 'O', 0, 0, 0)")
                        .arg(tn).arg(tn == 1 ? "ab" : "cd").arg(i));
    db.commit();
}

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
        QCOMPARE(Count(old, "select count(*) from sqlite_master where type='table' and name in "
                            "('review_log', 'review_state')"), 2);
        QCOMPARE(Count(old, "select count(*) from review_log"), 1);
        QCOMPARE(Count(old, "select count(*) from voc"), voc);
    }

    // A grade writes its log row and its state row; the state is the
    // scheduler's card; a clock set back is logged at the last review.
    void gradeWritesLogAndState()
    {
        const WordKey k{1, 7, "w'7"};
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

    // The state is rebuilt from the log: wrong, missing and stray rows are
    // mended and counted; log rows of words that no tail has are kept and reported.
    void rebuildMendsStateAndReportsOrphans()
    {
        for (int i = 1; i <= 5; ++i)
            for (int r = 0; r < 4; ++r)
                Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 + r * 86400, Good + (r % 2));
        Grade(db, s, {9, 1, "gone"}, T0, Good);
        CheckReport clean = RebuildStates(db, s);
        FindOrphans(db, clean);
        QCOMPARE(clean.logRows, qint64(21));
        QCOMPARE(clean.words, 6);
        QCOMPARE(clean.statesAdded + clean.statesChanged + clean.statesRemoved, 0);
        QCOMPARE(clean.orphanWords, 1);
        QCOMPARE(clean.orphanSample.value(0), (WordKey{9, 1, "gone"}));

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

    // Erasing a tail deletes its review rows and no others.
    void tailErased()
    {
        Grade(db, s, {1, 1, "w'1"}, T0, Good);
        Grade(db, s, {2, 1, "w'1"}, T0, Good);
        EraseTail(db, "ab");
        QCOMPARE(Count(db, "select count(*) from voc where TN=1"), 0);
        QCOMPARE(Count(db, "select count(*) from review_log where TN=1"), 0);
        QCOMPARE(Count(db, "select count(*) from review_state where TN=1"), 0);
        QCOMPARE(Count(db, "select count(*) from review_log where TN=2"), 1);
        QCOMPARE(Count(db, "select count(*) from review_state where TN=2"), 1);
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
        QCOMPARE(int(ImportPackage(db, path, TailList{}).outcome), int(ImportOutcome::Imported));
        QCOMPARE(Count(db, "select count(*) from voc where Tail='ab'"), 2);
        QCOMPARE(Count(db, QString("select count(*) from review_log where TN=%1").arg(tn)), 3);
        QCOMPARE(Count(db, QString("select count(*) from review_state where TN=%1").arg(tn)), 3);
        QCOMPARE(LoadCard(db, {tn, 2, "w'2"}), s.next(Card(), T0, Good));
        CheckReport r = RebuildStates(db, s);
        FindOrphans(db, r);
        QCOMPARE(r.statesChanged + r.statesAdded + r.statesRemoved, 0);
        QCOMPARE(r.orphanWords, 1);
        QCOMPARE(r.orphanSample.value(0), (WordKey{tn, 3, "w'3"}));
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
        q.build(db, WordsOf("ab"), T0, DayStart, Limits{2, 200});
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
        QCOMPARE(order, (QStringList{"w'3", "w'2", "w'1", "w'4", "w'5"}));
        // w'4, graded Again, comes back when its step of a minute is over.
        QCOMPARE(q.nextDue(db, now), now + 60);
        QVERIFY(!q.next(now + 59, k));
        QVERIFY(q.next(now + 60, k));
        QCOMPARE(k.word, QString("w'4"));
        q.graded(k, Grade(db, s, k, now + 60, Good));
        // A new queue the same day: the daily limit of new words is used up.
        q.build(db, WordsOf("ab"), now + 3600, DayStart, Limits{2, 200});
        QCOMPARE(q.figures().newLeft, 0);
        QCOMPARE(q.figures().reviewedToday, 5);
        QVERIFY(q.nextDue(db, now + 3600) > now + 3600);
        // The next day brings new words again.
        q.build(db, WordsOf("ab"), now + 86400, DayStart + 86400, Limits{2, 200});
        QCOMPARE(q.figures().newLeft, 2);
        // Another tail's search field has nothing due; the day's limit of new
        // words counts the two new words of the first tail.
        q.build(db, WordsOf("cd"), now, DayStart, Limits{20, 200});
        QCOMPARE(q.figures().dueNow, 0);
        QCOMPARE(q.figures().newLeft, 18);
    }

    // The daily review limit holds back the rest of the due words.
    void reviewLimit()
    {
        for (int i = 1; i <= 10; ++i)
            Grade(db, s, {1, i, QString("w'%1").arg(i)}, T0 - 40 * 86400, Good);
        ReviewQueue q;
        q.build(db, WordsOf("ab"), T0, DayStart, Limits{0, 4});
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
        const WordKey k{1, 1, "w'1"};
        Grade(db, s, k, T0 - 20 * 86400, Easy);
        Grade(db, s, k, T0 - 10 * 86400, Good);
        Grade(db, s, k, T0 - 1 * 86400, Again);
        Grade(db, s, {1, 2, "w'2"}, T0, Again);
        const Statistics st = ReadStatistics(db, s, {1}, T0, DayStart);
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
                     qPrintable(QString("round %1: %2 added, %3 changed, %4 removed").arg(round)
                                    .arg(r.statesAdded).arg(r.statesChanged).arg(r.statesRemoved)));
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--grader") == 0)
        return GraderMain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestReviewStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reviewstore.moc"
