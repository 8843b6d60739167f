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

// The tiny tail's package and texts in a folder "tiny" beside it, its main
// vocabulary a page long: on a disk with one page left, the novella is
// copied and the vocabulary is not.
QString MakeSourceWithLongList(const QString& root)
{
    const QString package = MakeSource(root, "folder");
    QFile::remove(root + "/tiny/os.html");
    WriteBytes(root + "/tiny/os.htm", "<html>" + QByteArray(3000, 'w') + "</html>\n");
    return package;
}

int Count(Database& db, const QString& sql)
{
    Query q(db);
    q.SQL = QStringList {sql};
    q.open();
    return q.asInteger("n");
}

}   // namespace

class TestTailTexts : public QObject {
    Q_OBJECT
private slots:
    void copiesTheTextsBesideThePackage_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("missing");
        const QStringList all {"nov.htm", "os.html", "ds.htm", "cct.htm", "cos.htm", "cds.htm"};
        QTest::newRow("tail folder") << "folder" << QStringList() << all << QStringList();
        QTest::newRow("loose files") << "loose" << QStringList() << all << QStringList();
        QTest::newRow("some missing")
            << "folder" << QStringList {"nov", "cct"} << QStringList {"nov.htm", "cct.htm"}
            << QStringList {"os", "ds", "cos", "cds"};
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
        QVERIFY(!r.fault);
        QCOMPARE(r.copied, copied);
        QCOMPARE(r.missing, missing);
        for (const QString& name : copied)
            QCOMPARE(ReadBytes(data.path() + "/tiny/" + name), ReadBytes(FixturePath("tails/tiny/" + name)));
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
        QVERIFY(!r.fault);
        QCOMPARE(ReadBytes(outside.path() + "/victim"), QByteArray("keep me"));
        QVERIFY(!QFileInfo(data.path() + "/tiny/nov.htm").isSymLink());
        QCOMPARE(ReadBytes(data.path() + "/tiny/nov.htm"), ReadBytes(FixturePath("tails/tiny/nov.htm")));

        // The tail's folder itself a link out of the data folder: refused.
        QTemporaryDir data2;
        QVERIFY(QFile::link(outside.path(), data2.path() + "/tiny"));
        r = CopyTailTexts(package, "tiny", data2.path());
        QVERIFY(r.fault);
        QVERIFY(r.copied.isEmpty());
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList {"victim"});
        QVERIFY(TailTextsReport(r, false).contains("the tail stays in the database"));
    }

    // A disk that fills up while the texts are copied: each text in the
    // tail's folder is whole or absent (an old one left as it was), the
    // copying stops at the file that did not fit, and the report names it
    // and the reason in either language.
    void fullDiskLeavesTextsWholeOrAbsent()
    {
        QTemporaryDir src, data;
        const QString package = MakeSourceWithLongList(src.path());
        NearlyFullDisk disk(data.path() + "/tiny");
        QVERIFY(WriteBytes(disk.path() + "/os.htm", "old list"));
        QVERIFY(disk.fill(disk.mounted() ? 4096 : 1000));
        const TailTextsCopy r = CopyTailTexts(package, "tiny", data.path());
        QVERIFY(r.fault);
        QCOMPARE(r.fault.path, disk.path() + "/os.htm");
        QCOMPARE(r.copied, QStringList {"nov.htm"});
        QCOMPARE(r.missing, (QStringList {"os", "ds", "cct", "cos", "cds"}));
        QCOMPARE(disk.files(), (QStringList {"nov.htm", "os.htm"}));
        QCOMPARE(ReadBytes(disk.path() + "/nov.htm"), ReadBytes(src.path() + "/tiny/nov.htm"));
        QCOMPARE(ReadBytes(disk.path() + "/os.htm"), QByteArray("old list"));
        const QString ru = TailTextsReport(r, true);
        const QString en = TailTextsReport(r, false);
        for (const QString& report : {ru, en})
            QVERIFY2(report.contains(disk.path() + "/os.htm"), qPrintable(report));
        QVERIFY2(en.contains("Copied into the tail's folder: nov.htm."), qPrintable(en));
        QVERIFY(en.contains("the tail stays in the database"));
        QVERIFY2(ru.contains(QString::fromUtf8("хвост остался в базе")), qPrintable(ru));
        if (disk.mounted()) {
            QVERIFY2(en.endsWith(": no space left on the disk."), qPrintable(en));
            QVERIFY2(ru.endsWith(QString::fromUtf8(": на диске нет места.")), qPrintable(ru));
        }
    }

    // lexorin --import reports a text it could not copy, and fails.
    void importFromTheCommandLineFailsWhenATextIsNotCopied()
    {
        QTemporaryDir home, src;
        const QString package = MakeSourceWithLongList(src.path());
        NearlyFullDisk disk(home.path() + "/Lexorin/tiny");
        if (!disk.mounted())
            QSKIP("needs a small file system of its own for the tail's folder (root)");
        QVERIFY(disk.fill(4096));
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QString outText, errText;
        int rc;
        {
            QTextStream out(&outText), err(&errText);
            rc = ImportFromCommandLine(package, out, err);
        }
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(rc, 1);
        QVERIFY2(errText.contains(disk.path() + "/os.htm") && errText.contains("no space left"),
                 qPrintable(errText));
        QVERIFY2(!outText.contains("os.htm,") && !outText.contains(", os.htm"), qPrintable(outText));
        QCOMPARE(disk.files(), QStringList {"nov.htm"});
    }

    void aNewStoreGetsTheDemoTail()
    {
        QTemporaryDir data;
        Database db;
        QVERIFY(OpenDataFolderDatabase(db, data.path() + "/Lexorin/"));
        LearnerMessage error;
        QVERIFY2(InstallDemoTail(db, data.path() + "/Lexorin/", error), qPrintable(error.en));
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
