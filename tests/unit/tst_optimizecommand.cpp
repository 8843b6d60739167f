// lexorin --optimize run as the learner runs it, on stores of the data
// folder: an empty log, a tiny one, a large one, and stores it cannot use.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "optimizertest.h"
#include "review/OptimizeCommand.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "store/Database.h"

using namespace review;

class TestOptimizeCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    QString m_exe;

    QString dbPath() const { return m_data.path() + "/Lexorin/LexorinDB.db"; }

    int run(const QStringList& args, QString* output)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_data.path());
        env.insert("XDG_CONFIG_HOME", m_data.path() + "/config");
        p.setProcessEnvironment(env);
        p.start(m_exe, args);
        p.waitForFinished(300000);
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A store with the given words (tail 1) and their reviews.
    void makeStore(const std::vector<LogWord>& words)
    {
        QFile::remove(dbPath());
        QDir().mkpath(m_data.path() + "/Lexorin");
        Database db;
        db.open(dbPath());
        db.ensureSchema();
        EnsureReviewTables(db);
        db.transaction([&] {
            Statement insert(db,
                             "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                             "values (1, ?1, ?2, ?3, ?4)");
            Statement word(db,
                           "Insert into voc (TN, Tail, WNomer, Word, Type, Root, Mark) "
                           "values (1, 'opt', ?1, ?2, 'O', 0, 0)");
            for (size_t i = 0; i < words.size(); ++i) {
                word.bind(1, qint64(i)).bind(2, QString("w%1").arg(i));
                word.run();
                for (const auto& [t, r] : words[i]) {
                    insert.bind(1, qint64(i)).bind(2, QString("w%1").arg(i)).bind(3, t).bind(4, r);
                    insert.run();
                }
            }
        });
    }

    // The count the statement gives; -1 when it fails (a missing table).
    int count(const QString& sql)
    {
        try {
            Database db;
            db.open(dbPath());
            Statement q(db, sql.toUtf8().constData());
            return q.step() ? int(q.integer(0)) : -1;
        } catch (const DbError&) {
            return -1;
        }
    }

private slots:
    void initTestCase()
    {
        m_exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        if (m_exe.isEmpty())
            QSKIP("LEXORIN_EXE not set");
    }

    // Nothing to fit: the defaults stay, nothing is kept, exit 0.
    void emptyAndTinyLogs_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << 0;
        QTest::newRow("tiny") << 3;
    }
    void emptyAndTinyLogs()
    {
        QFETCH(int, words);
        std::vector<LogWord> log;
        for (int i = 0; i < words; ++i)
            log.push_back({{1765000000 + i, 3}, {1765000000 + 86400 * 3, 3}, {1765000000 + 86400 * 9, 1}});
        makeStore(log);
        QString out;
        QCOMPARE(run({"--optimize"}, &out), 0);
        QVERIFY2(out.contains("too few reviews to fit: the defaults"), qPrintable(out));
        QVERIFY2(out.contains("Current parameters: nothing to measure them on"), qPrintable(out));
        QVERIFY2(out.contains("the current ones are kept"), qPrintable(out));
        QVERIFY2(out.contains(QString("Review state rebuilt: %1 words").arg(words)), qPrintable(out));
        QCOMPARE(count("select count(*) from review_parameters"), -1);   // no table made
        QCOMPARE(count("select count(*) from review_state"), words);
    }

    // A learner's 10,000 reviews: the new parameters fit better and are kept,
    // the states follow them, a second run keeps them, and --check replays
    // the log with them too.
    void largeLog()
    {
        const std::vector<LogWord> log = ReadLogWords("good_10000");
        QVERIFY(log.size() > 100);
        makeStore(log);
        QString out;
        QCOMPARE(run({"--optimize"}, &out), 0);
        QVERIFY2(out.contains("New parameters (fitted):"), qPrintable(out));
        QVERIFY2(out.contains("they are kept"), qPrintable(out));
        QCOMPARE(count("select count(*) from review_parameters"), 1);

        Database db;
        db.open(dbPath());
        const Parameters kept = StoredParameters(db);
        QVERIFY(kept != DefaultParameters);
        TrainingSet set;
        for (const LogWord& w : log)
            set.addWord(w);
        QVERIFY(FitsBetter(Evaluate(set, kept), Evaluate(set, DefaultParameters)));
        // The printed parameters are the kept ones.
        QVERIFY2(out.contains(QString::number(kept[20], 'g', 17)), qPrintable(out));
        // A word's state is its log replayed with the kept parameters.
        const Scheduler scheduler(Scheduler::DefaultRetention, kept);
        Card card;
        for (const auto& [t, r] : log[0])
            card = scheduler.next(card, t, r);
        QCOMPARE(LoadCard(db, {1, 0, "w0"}), card);

        QCOMPARE(run({"--optimize"}, &out), 0);
        QVERIFY2(out.contains("the current ones are kept"), qPrintable(out));
        QCOMPARE(count("select count(*) from review_parameters"), 1);
        run({"--check"}, &out);
        QVERIFY2(out.contains("The review state agrees with the log."), qPrintable(out));
    }

    // No store, or a file that is no database: exit 1, nothing made.
    void unusableStore()
    {
        QString out;
        QFile::remove(dbPath());
        QCOMPARE(run({"--optimize"}, &out), 1);
        QVERIFY2(out.contains("no store to optimize"), qPrintable(out));
        QVERIFY(!QFile::exists(dbPath()));
        QDir().mkpath(m_data.path() + "/Lexorin");
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        QCOMPARE(run({"--optimize"}, &out), 1);
        QVERIFY2(out.startsWith("lexorin: ") || out.contains("\nlexorin: "), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestOptimizeCommand)
#include "tst_optimizecommand.moc"
