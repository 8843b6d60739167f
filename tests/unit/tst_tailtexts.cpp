// A tail added in one step: the text files beside its package copied into the
// data folder, the demo tail of a first start, and lexorin --import.
#include <QtTest>

#include "app/CommandLine.h"
#include "app/Globals.h"
#include "store/Database.h"
#include "store/Demo.h"
#include "store/TailTexts.h"
#include "store/Tails.h"
#include "testutil.h"

namespace {

// A folder that holds tiny.lxw and, as `layout` says, the tiny tail's texts in
// a folder "tiny" beside it ("folder"), loose beside it ("loose") or not at all.
QString MakeSource(const QString& root, const QString& layout, const QStringList& only = {})
{
    const QString package = root + "/tiny.lxw";
    WriteBytes(package, ReadBytes(FixturePath("packages/tiny.lxw")));
    const QDir texts(FixturePath("tails/tiny"));
    for (const QString& name : texts.entryList(QDir::Files)) {
        if (!only.isEmpty() && !only.contains(name.section('.', 0, 0)))
            continue;
        if (layout == "folder")
            WriteBytes(root + "/tiny/" + name, ReadBytes(texts.filePath(name)));
        else if (layout == "loose")
            WriteBytes(root + "/" + name, ReadBytes(texts.filePath(name)));
    }
    return package;
}

int Count(Database& db, const QString& sql)
{
    Query q(db);
    q.SQL = QStringList{sql};
    q.open();
    return q.asInteger("n");
}

} // namespace

class TestTailTexts : public QObject {
    Q_OBJECT
private slots:
    void copiesTheTextsBesideThePackage_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("missing");
        const QStringList all{"nov.htm", "os.html", "ds.htm", "cct.htm", "cos.htm", "cds.htm"};
        QTest::newRow("tail folder") << "folder" << QStringList() << all << QStringList();
        QTest::newRow("loose files") << "loose" << QStringList() << all << QStringList();
        QTest::newRow("some missing") << "folder" << QStringList{"nov", "cct"}
                                      << QStringList{"nov.htm", "cct.htm"}
                                      << QStringList{"os", "ds", "cos", "cds"};
    }
    void copiesTheTextsBesideThePackage()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, only);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, missing);
        QTemporaryDir src, data;
        const QString package = MakeSource(src.path(), layout, only);
        const TailTextsCopy r = CopyTailTexts(package, "tiny", data.path() + "/");
        QVERIFY(r.found);
        QCOMPARE(r.error, QString());
        QCOMPARE(r.copied, copied);
        QCOMPARE(r.missing, missing);
        for (const QString& name : copied)
            QCOMPARE(ReadBytes(data.path() + "/tiny/" + name),
                     ReadBytes(FixturePath("tails/tiny/" + name)));
        const QString report = TailTextsReport(r, false);
        QVERIFY(report.contains(copied.join(", ")));
        QCOMPARE(report.contains("Still missing"), !missing.isEmpty());
    }

    void nothingBesideThePackageCopiesNothing()
    {
        QTemporaryDir src, data;
        const TailTextsCopy r = CopyTailTexts(MakeSource(src.path(), "none"), "tiny", data.path());
        QVERIFY(!r.found);
        QVERIFY(r.copied.isEmpty());
        QVERIFY(!QFileInfo::exists(data.path() + "/tiny"));
    }

    void replacesTheOtherSpellingOfAFile()
    {
        QTemporaryDir src, data;
        WriteBytes(data.path() + "/tiny/nov.html", "old story");
        const TailTextsCopy r = CopyTailTexts(MakeSource(src.path(), "folder"), "tiny", data.path());
        QVERIFY(r.copied.contains("nov.htm"));
        QVERIFY(!QFileInfo::exists(data.path() + "/tiny/nov.html"));
    }

    void neverWritesThroughALink()
    {
        QTemporaryDir src, data, outside;
        const QString package = MakeSource(src.path(), "folder");
        // A file of the tail's folder linked to a file outside: the link is
        // replaced, the outside file keeps its bytes.
        WriteBytes(outside.path() + "/victim", "keep me");
        QDir().mkpath(data.path() + "/tiny");
        QVERIFY(QFile::link(outside.path() + "/victim", data.path() + "/tiny/nov.htm"));
        TailTextsCopy r = CopyTailTexts(package, "tiny", data.path());
        QCOMPARE(r.error, QString());
        QCOMPARE(ReadBytes(outside.path() + "/victim"), QByteArray("keep me"));
        QVERIFY(!QFileInfo(data.path() + "/tiny/nov.htm").isSymLink());
        QCOMPARE(ReadBytes(data.path() + "/tiny/nov.htm"), ReadBytes(FixturePath("tails/tiny/nov.htm")));

        // The tail's folder itself a link out of the data folder: refused.
        QTemporaryDir data2;
        QVERIFY(QFile::link(outside.path(), data2.path() + "/tiny"));
        r = CopyTailTexts(package, "tiny", data2.path());
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.copied.isEmpty());
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList{"victim"});
        QVERIFY(TailTextsReport(r, false).contains("the tail stays in the database"));
    }

    void aNewStoreGetsTheDemoTail()
    {
        QTemporaryDir data;
        Database db;
        QVERIFY(OpenDataFolderDatabase(db, data.path() + "/Lexorin/"));
        QString error;
        QVERIFY2(InstallDemoTail(db, data.path() + "/Lexorin/", error), qPrintable(error));
        QCOMPARE(Count(db, "select count(*) as n from voc where Tail='demo'"), 33);
        QCOMPARE(Count(db, "select count(*) as n from phrases"), 58);
        for (const QString& name : TailTextNames())
            QCOMPARE(ReadBytes(data.path() + "/Lexorin/demo/" + name + ".htm"),
                     ReadBytes(DemoPath("demo/" + name + ".htm")));
        db.close();
        // Opened again, the store exists: not new, so no second demo.
        QVERIFY(!OpenDataFolderDatabase(db, data.path() + "/Lexorin/"));
    }

    void importFromTheCommandLine()
    {
        QTemporaryDir home, src;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString package = MakeSource(src.path(), "folder");
        QString outText, errText;
        {
            QTextStream out(&outText), err(&errText);
            QCOMPARE(ImportFromCommandLine(package, out, err), 0);
        }
        QVERIFY2(outText.contains("Imported tail tiny"), qPrintable(outText));
        QVERIFY(outText.contains("nov.htm"));
        QVERIFY(QFileInfo::exists(home.path() + "/Lexorin/tiny/cds.htm"));
        QVERIFY(QFileInfo::exists(home.path() + "/Lexorin/LexorinDB.db"));
        // Again: refused, non-zero, said on the error stream.
        outText.clear();
        {
            QTextStream out(&outText), err(&errText);
            QCOMPARE(ImportFromCommandLine(package, out, err), 1);
            QCOMPARE(ImportFromCommandLine(src.path() + "/none.lxw", out, err), 1);
        }
        QVERIFY(errText.contains("already in the database"));
        QVERIFY(errText.contains("none.lxw"));
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(TestTailTexts)
#include "tst_tailtexts.moc"
