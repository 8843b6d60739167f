// The store in the data folder as the program opens it: a store that lacks
// one of its tables gets it, rows untouched; anything but a regular file in
// the store's place is refused, and nothing is made anywhere else.
#include <QtTest>

#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Demo.h"
#include "testutil.h"

namespace {

QStringList Rows(Database& db, const QString& sql)
{
    Query q(db);
    q.SQL << sql;
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.columnCount(); ++c)
            cells << (q.asString(c).isNull() ? QString("NULL") : q.asString(c));
        rows << cells.join('|');
    }
    return rows;
}

// Each table with its indexes, as sqlite_master lists them.
QStringList Schema(Database& db, const QString& table)
{
    return Rows(db,
                "Select type, name, sql from sqlite_master where tbl_name='" + table
                    + "' order by type, name");
}

}   // namespace

class TestDataStore : public QObject {
    Q_OBJECT
private slots:
    // A store with one table only gets the other, with the indexes a new
    // store has; the table that was there keeps its rows and its own shape.
    void storeWithOneTableGetsTheOther_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("missing");
        QTest::newRow("voc only") << "voc"
                                  << "phrases";
        QTest::newRow("phrases only") << "phrases"
                                      << "voc";
    }
    void storeWithOneTableGetsTheOther()
    {
        QFETCH(QString, kept);
        QFETCH(QString, missing);
        // How a new store looks.
        QTemporaryDir fresh;
        QStringList newSchema;
        {
            Database db;
            QVERIFY(OpenDataFolderDatabase(db, fresh.path() + "/"));
            newSchema = Schema(db, missing);
        }
        QVERIFY(newSchema.size() > 1);   // the table and its indexes

        QTemporaryDir tmp;
        const QString folder = tmp.path() + "/";
        QStringList before, keptSchema;
        {
            Database db;
            db.open(folder + "LexorinDB.db");
            // The kept table as another program may have made it: no indexes,
            // rows with marks and odd values.
            if (kept == "voc") {
                db.exec("Create table voc (TN integer, Tail text, WNomer integer, Word text, "
                        "Transcription text, Type text, Root integer, Conspect boolean, "
                        "Mark integer default 0)");
                db.exec("Insert into voc values (3, 'abc', 1, 'don''t ', 'x', 'O', NULL, 1, 2)");
                db.exec("Insert into voc values (3, 'abc', 2, 'two', NULL, 'D', 1, 0, 1)");
            } else {
                db.exec("Create table phrases (NomerHvosta integer, NomerSlova integer, "
                        "Slovo text, Meaning integer, PNomer integer, Phrase text, "
                        "Konspekt boolean)");
                db.exec("Insert into phrases values (3, 1, 'one', 1, 1, 'One ''a'' day', 1)");
            }
            before = Rows(db, "Select rowid, * from " + kept + " order by rowid");
            keptSchema = Schema(db, kept);
        }

        Database db;
        QStringList repaired;
        QVERIFY(!OpenDataFolderDatabase(db, folder, &repaired));   // not a new store
        QCOMPARE(repaired, QStringList {missing});
        QCOMPARE(Schema(db, missing), newSchema);
        QCOMPARE(Schema(db, kept), keptSchema);
        QCOMPARE(Rows(db, "Select rowid, * from " + kept + " order by rowid"), before);
        QCOMPARE(Rows(db, "Select count(*) from " + missing), QStringList {"0"});
        // The drill's join runs.
        Rows(db, "Select Word, Phrase from voc, phrases where voc.TN=phrases.NomerHvosta");
        db.close();
        // Whole now: the next opening makes nothing.
        QVERIFY(!OpenDataFolderDatabase(db, folder, &repaired));
        QVERIFY(repaired.isEmpty());
        // What the learner is told names the store and the table.
        const LearnerMessage m = RepairedStoreMessage(db.path(), {missing});
        for (const QString& text : {m.ru, m.en})
            QVERIFY(text.contains(folder + "LexorinDB.db") && text.contains(missing));
        QVERIFY(m.ru != m.en);
    }

    // A link (even a dangling one), a folder or a FIFO in the store's place
    // is an unusable store: a clear message in both languages, and nothing
    // made at the link's target or anywhere else.
    void somethingElseInTheStoresPlaceIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a store") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
    }
    void somethingElseInTheStoresPlaceIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString folder = tmp.path() + "/Lexorin/";
        const QString store = folder + "LexorinDB.db";
        const QString target = tmp.path() + "/elsewhere/LexorinDB.db";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(tmp.path() + "/elsewhere"));
        QByteArray targetBytes;
        if (kind == "dangling" || kind == "link") {
            if (kind == "link") {
                Database other;
                QVERIFY(OpenDataFolderDatabase(other, tmp.path() + "/elsewhere/"));
                other.close();
                targetBytes = ReadBytes(target);
            }
            QVERIFY(QFile::link(target, store));
        } else {
            QVERIFY(MakeSpecialFile(kind, store));
        }
        const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        Database db;
        bool refused = false;
        try {
            OpenDataFolderDatabase(db, folder);
        } catch (const DbError& e) {
            refused = true;
            for (bool russian : {true, false})
                QVERIFY2(e.message(russian).contains(store), qPrintable(e.message(russian)));
            QVERIFY(e.message(true) != e.message(false));
            if (kind == "dangling" || kind == "link") {
                QVERIFY2(e.message(false).contains("a link stands in its place"),
                         qPrintable(e.message(false)));
                QVERIFY(e.message(true).contains(QString::fromUtf8("ссылка")));
            }
        }
        QVERIFY(refused);
        QVERIFY(!db.isOpen());
        // Nothing made or changed: not at the target, not beside the link.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList {"LexorinDB.db"});
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(target));
        if (kind == "link")
            QCOMPARE(ReadBytes(target), targetBytes);
        QCOMPARE(QDir(tmp.path() + "/elsewhere").entryList(QDir::Files),
                 kind == "link" ? QStringList {"LexorinDB.db"} : QStringList());
    }

    // Only the store's own place must be a regular file: a data folder
    // reached through a linked folder (a home on another disk) serves.
    void storeBehindALinkedFolderOpens()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.path() + "/real"));
        QVERIFY(QFile::link(tmp.path() + "/real", tmp.path() + "/home"));
        Database db;
        QVERIFY(OpenDataFolderDatabase(db, tmp.path() + "/home/Lexorin/"));
        db.exec("Insert into voc (TN, Tail, WNomer, Word) values (1, 'a', 1, 'w')");
        db.close();
        QVERIFY(QFileInfo(tmp.path() + "/real/Lexorin/LexorinDB.db").isFile());
        QVERIFY(!OpenDataFolderDatabase(db, tmp.path() + "/home/Lexorin/"));
    }
};

QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
