/*
 * Exercises Database and Query against a real SQLite file in a temporary folder. init() opens that
 * one file and empties both tables before each test function and data row, and cleanup() closes
 * it, so tests share the file but not rows. Most tests put rows in through insertWord() or plain
 * SQL, then read them back through a Query or count(). The locking tests add a second connection
 * to the same file, often on its own thread, to see how long a statement waits and what error it
 * ends with.
 */
#include <QtTest>

#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <thread>

#include "store/Database.h"

// The access layer: text kept exactly, SQL sent exactly as built, values bound.
class TestDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first: the connection is gone before the folder
    // is removed.
    Database m_db;

    // The condition goes into the SQL as it stands, so a caller must quote its own text values. An
    // aggregate without grouping gives one row even when nothing matches, so N can be read without
    // an eof() check.
    int count(const QString& where)
    {
        Query q(m_db);
        q.SQL << "Select count(*) as N from voc"
              << "where " + where;
        q.open();
        return q.asInteger("N");
    }
    // Word goes through TwoQuotes() because it sits inside an SQL literal. Mark, Root and
    // Transcription are left out and take whatever the schema gives them; TN and Tail are the same
    // for each row, so tests tell rows apart by WNomer or Word.
    void insertWord(int wnomer, const QString& word)
    {
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Type, Conspect) values (1, 'abc', "
                  + QString::number(wnomer) + ", '" + TwoQuotes(word) + "', 'O', 0)");
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db.open(m_dir.filePath("LexorinDB.db"));
        m_db.ensureSchema();
        // Has to follow ensureSchema(): on the first run the file is new and there is no table to
        // delete from. Later runs find the rows of the test before.
        m_db.exec("Delete from voc");
        m_db.exec("Delete from phrases");
    }
    void cleanup() { m_db.close(); }

    void twoQuotesDoublesEveryQuote()
    {
        QCOMPARE(TwoQuotes("don't"), QString("don''t"));
        // Each quote is doubled on its own, even next to another: two in front become four, the
        // one at the end becomes two.
        QCOMPARE(TwoQuotes("''x'"), QString("''''x''"));
        QCOMPARE(TwoQuotes("plain"), QString("plain"));
    }

    void trailingBlankKeptAndMatched()
    {
        insertWord(1, "end ");
        insertWord(2, "end");
        Query q(m_db);
        // The rows differ only in the trailing blank, so a comparison that trimmed or padded text
        // would find two rows instead of one.
        q.SQL << "Select Word, WNomer from voc where Word='end '";
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("Word"), QString("end "));
        QCOMPARE(q.asInteger("WNomer"), 1);
    }

    void storedValueComesBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("apostrophe") << "don't";
        // Outside a literal, :name and ?1 are SQLite parameters. Inside the quotes they must stay
        // plain text, with nothing bound to them.
        QTest::newRow("colon") << "a:b :name";
        QTest::newRow("exclamation") << "wow!";
        QTest::newRow("ampersand") << "R&D";
        QTest::newRow("braces") << "{fn now()} {x}";
        QTest::newRow("question mark") << "why? ?1";
        QTest::newRow("injection") << "'; drop table voc; --";
        QTest::newRow("cyrillic") << QString::fromUtf8("яблоко");
    }
    void storedValueComesBackExactly()
    {
        QFETCH(QString, value);
        insertWord(1, value);
        Query q(m_db);
        q.SQL << "Select * from voc"
              << "where Word='" + TwoQuotes(value) + "'";
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // The column is declared as Word and asked for as "word": lookup by name ignores case.
        QCOMPARE(q.asString("word"), value);
        // One row left in the table shows that the value ran as data: the row with "drop table" in
        // it would otherwise leave no table to count.
        QCOMPARE(count("1=1"), 1);
    }

    void importedRowsHaveMarkZeroAndBooleansMatchTrue()
    {
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Conspect) values (1, 'abc', 1, 'a', 1)");
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Conspect) values (1, 'abc', 2, 'b', 0)");
        // Neither insert names Mark, so both rows count here only if the column defaults to 0; a
        // NULL would not match Mark=0.
        QCOMPARE(count("Mark=0"), 2);
        QCOMPARE(count("Conspect=True"), 1);
        m_db.exec("Update voc set Mark=2 where WNomer=2");
        QCOMPARE(count("Mark=0"), 1);
        QCOMPARE(count("Mark=2 and Word='b'"), 1);
    }

    void integersNullsAndColumns()
    {
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word) values (12, 'abc', 345, '42')");
        Query q(m_db);
        q.SQL << "Select TN, Word, Root, Transcription from voc";
        q.open();
        QCOMPARE(q.asString("TN"), QString("12"));
        QCOMPARE(q.asInteger("tn"), 12);
        // The text '42' is converted to a number on reading, just as the integer 12 above is read
        // as text.
        QCOMPARE(q.asInteger("Word"), 42);
        QVERIFY(q.isNull("Root"));
        QCOMPARE(q.asString("Root"), QString());
        QCOMPARE(q.asInteger("Root"), 0);
        QCOMPARE(q.asString(3), QString());
        QCOMPARE(q.columnIndex("TRANSCRIPTION"), 3);
        // Mark exists in voc but not in this select. The index lookup answers -1 for such a
        // column, while reading its value throws.
        QCOMPARE(q.columnIndex("Mark"), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, q.asString("Mark"));
    }

    // Values bound to a query's parameters: a text with quotes and trailing
    // blanks matches itself exactly, an integer compares as a number, and a
    // parameter used twice takes the same value.
    void boundValues()
    {
        insertWord(1, "it's ");
        insertWord(2, "it's");
        insertWord(3, "' or ''='");
        Query q(m_db);
        // With ?2 as 0 the second condition holds for each row and only the word decides; any
        // other number must also equal WNomer. So "it's" with 2 finds row 2, but with 1 finds
        // nothing, since row 1 has a trailing blank.
        q.SQL << "Select WNomer from voc where Word=?1"
              << "and (WNomer=?2 or ?2=0) order by WNomer";
        const auto found = [&q](const QString& word, int number) {
            // Values are taken in order, the word as ?1 and the number as ?2. The same Query is
            // opened again with new values on each call, its SQL unchanged.
            q.Values = {word, number};
            q.open();
            QList<int> numbers;
            for (q.first(); !q.eof(); q.next())
                numbers << q.asInteger("WNomer");
            return numbers;
        };
        QCOMPARE(found("it's ", 0), QList<int> {1});
        QCOMPARE(found("it's", 2), QList<int> {2});
        QCOMPARE(found("it's", 1), QList<int> {});
        QCOMPARE(found("' or ''='", 0), QList<int> {3});
        QCOMPARE(found("x' or 1=1 or Word='", 0), QList<int> {});
    }

    void navigation()
    {
        for (int i = 1; i <= 3; ++i)
            insertWord(i, QString("w%1").arg(i));
        Query q(m_db);
        q.SQL << "Select WNomer from voc order by WNomer";
        q.open();
        QVERIFY(q.active());
        QCOMPARE(q.recordCount(), 3);
        QVERIFY(!q.eof());
        QVERIFY(!q.bof());
        QList<int> seen;
        while (!q.eof()) {
            seen << q.asInteger(0);
            q.next();
        }
        QCOMPARE(seen, (QList<int> {1, 2, 3}));
        // The next() that sets eof() does not leave the last row, so its fields can still be read.
        QCOMPARE(q.asInteger(0), 3);   // stays on the last row
        q.last();
        QVERIFY(!q.eof());
        seen.clear();
        while (!q.bof()) {
            seen << q.asInteger(0);
            q.prior();
        }
        QCOMPARE(seen, (QList<int> {3, 2, 1}));
        // Going back past the first row sets bof() but stays on record 0. Record numbers start at
        // 0, so moveTo(1) below lands on the second row, WNomer 2.
        QCOMPARE(q.recNo(), 0);
        q.moveTo(1);
        QCOMPARE(q.asInteger(0), 2);
        q.first();
        QCOMPARE(q.asInteger(0), 1);

        q.close();
        // The << operator adds to the text already there, so the old statement must be cleared
        // before a new one is built.
        q.SQL.clear();
        q.SQL << "Select WNomer from voc where WNomer=99";
        q.open();
        QCOMPARE(q.recordCount(), 0);
        // An empty result is at both ends at once, so loops in either direction run zero times.
        QVERIFY(q.eof());
        QVERIFY(q.bof());
    }

    void engineErrorsCarryTheEngineText()
    {
        Query q(m_db);
        q.SQL << "Select * from nowhere";
        try {
            q.open();
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("no such table"), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.exec("Update voc set Nothing=1"));
    }

    void ensureSchemaKeepsRows()
    {
        insertWord(1, "kept");
        m_db.ensureSchema();
        QCOMPARE(count("Word='kept'"), 1);
    }

    // A second connection (another copy of the program) holding a write lock
    // for a moment makes a change wait for it instead of failing at once.
    void changeWaitsForAnotherConnectionsLock()
    {
        insertWord(1, "w");
        std::atomic<bool> locked = false;
        std::atomic<int> commitRc = -1;
        const QByteArray path = m_dir.filePath("LexorinDB.db").toUtf8();
        std::thread other([&] {
            sqlite3* db = nullptr;
            sqlite3_open(path.constData(), &db);
            sqlite3_exec(db, "BEGIN IMMEDIATE; Update voc set Mark=2 where WNomer=1", nullptr, nullptr,
                         nullptr);
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            commitRc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        // Without this wait the update could run before the other thread has its lock, and the
        // test would pass without any contention.
        while (!locked)
            std::this_thread::yield();
        QString error;
        try {
            m_db.exec("Update voc set Mark=1 where WNomer=1");
        } catch (const DbError& e) {
            error = e.message();
        }
        // Joined before the checks, because a failing QCOMPARE returns from the function and
        // destroying a joinable std::thread ends the process. The join also makes commitRc final.
        other.join();
        QCOMPARE(error, QString());
        QCOMPARE(int(commitRc), SQLITE_OK);
        // The other connection commits Mark=2 first and the waiting update then writes 1, so 1 is
        // what remains.
        QCOMPARE(count("Mark=1"), 1);
        // Reading waits for the lock as well.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
        // BEGIN IMMEDIATE still lets readers in; outside WAL mode EXCLUSIVE keeps them out too, so
        // the count below has to wait. The Mark=0 written here is rolled back, which is why the
        // count still finds Mark=1.
        QCOMPARE(sqlite3_exec(db, "BEGIN EXCLUSIVE; Update voc set Mark=0", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        std::thread release([db] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        try {
            QCOMPARE(count("Mark=1"), 1);
        } catch (const DbError& e) {
            error = e.message();
        }
        release.join();
        sqlite3_close(db);
        QCOMPARE(error, QString());
    }

    // The busy timeout is the connection's own: five seconds unless set, and
    // a statement that meets another connection's lock fails once it is over.
    void busyTimeoutIsTheConnections()
    {
        insertWord(1, "w");
        QCOMPARE(m_db.busyTimeoutMs(), Database::BusyTimeoutMs);
        QCOMPARE(Database::BusyTimeoutMs, 5000);
        Database other;
        other.open(m_dir.filePath("LexorinDB.db"));
        QCOMPARE(other.busyTimeoutMs(), 5000);
        other.exec("BEGIN EXCLUSIVE");
        m_db.setBusyTimeout(150);
        QElapsedTimer waited;
        waited.start();
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.exec("Update voc set Mark=1"));
        // The 10 ms below the timeout of 150 leave room for timer rounding. The upper bound shows
        // that the wait followed the new value and not the default 5000.
        QVERIFY(waited.elapsed() >= 140);
        QVERIFY(waited.elapsed() < Database::BusyTimeoutMs);
        QCOMPARE(other.busyTimeoutMs(), 5000);
        // The exclusive lock must go before the count below, which would otherwise wait for it and
        // fail.
        other.rollback();
        m_db.setBusyTimeout(Database::BusyTimeoutMs);
        QCOMPARE(count("Mark=1"), 0);
    }

    // With a lock wait set, a statement waits for another connection's lock
    // as long as the wait says so (first until the other lets go, then not
    // past 300 ms), and nothing runs on the connection inside the wait.
    void lockWaitDecidesHowLong()
    {
        insertWord(1, "w");
        const QByteArray path = m_dir.filePath("LexorinDB.db").toUtf8();
        auto holdLock = [&path](int ms, std::atomic<bool>& locked) {
            // ms is copied because it ends when holdLock returns, while the thread runs on. path
            // and locked are held by reference and must outlive the thread.
            return std::thread([&path, ms, &locked] {
                sqlite3* db = nullptr;
                sqlite3_open(path.constData(), &db);
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
                locked = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            });
        };
        QList<qint64> steps;
        QString inside;
        qint64 limit = 10000;
        // Called repeatedly during a wait with the milliseconds waited so far; true goes on
        // waiting, false gives up. The exec inside tries to use the connection in the middle of
        // the wait, and its refusal is kept in inside.
        m_db.setLockWait([&](qint64 waited) {
            steps << waited;
            try {
                m_db.exec("Update voc set Mark=2");
            } catch (const DbError& e) {
                inside = e.message();
            }
            return waited < limit;
        });

        // Long enough: the change goes through once the lock is gone.
        std::atomic<bool> locked = false;
        std::thread other = holdLock(150, locked);
        while (!locked)
            std::this_thread::yield();
        m_db.exec("Update voc set Mark=1");
        other.join();
        QCOMPARE(count("Mark=1"), 1);
        QVERIFY(!steps.isEmpty());
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
        QCOMPARE(inside, StoreBusyMessage().en);
        QVERIFY(!m_db.held());

        // Given up: the change fails as the engine says, and the connection
        // is free again.
        steps.clear();
        limit = 300;
        // Reset before the new thread starts; done afterwards, it could wipe out the thread's own
        // true and leave the loop below spinning forever.
        locked = false;
        other = holdLock(2000, locked);
        while (!locked)
            std::this_thread::yield();
        QString error;
        try {
            m_db.exec("Update voc set Mark=0");
        } catch (const DbError& e) {
            error = e.message();
        }
        other.join();
        QCOMPARE(error, QString("database is locked"));
        // A step below 300 asks for more time and the first at 300 or above ends the wait, so that
        // one is the last recorded. Staying below 2000 shows the wait ended before the lock did.
        QVERIFY(steps.last() >= 300 && steps.last() < 2000);
        QCOMPARE(count("Mark=1"), 1);
        QVERIFY(!m_db.held());
    }

    // A held connection refuses every statement, in both languages, until
    // the hold ends.
    void heldConnectionRefusesStatements()
    {
        insertWord(1, "w");
        {
            // The hold lasts as long as this object, so the inner braces decide when the
            // connection is free for the update after them.
            Database::Hold hold(m_db);
            QVERIFY_THROWS_EXCEPTION(DbError, m_db.exec("Update voc set Mark=1"));
            Query q(m_db);
            q.SQL << "Select * from voc";
            try {
                q.open();
                QFAIL("a query ran on a held connection");
            } catch (const DbError& e) {
                QCOMPARE(e.message(true), StoreBusyMessage().ru);
                QVERIFY(!StoreBusyMessage().ru.isEmpty() && !StoreBusyMessage().en.isEmpty());
            }
        }
        m_db.exec("Update voc set Mark=1");
        QCOMPARE(count("Mark=1"), 1);
    }

    void rollbackUndoesTheTransaction()
    {
        insertWord(1, "before");
        m_db.begin();
        m_db.exec("Delete from voc");
        m_db.rollback();
        QCOMPARE(count("Word='before'"), 1);
    }
};

// Runs the private slots under a QCoreApplication, so no display is needed. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
