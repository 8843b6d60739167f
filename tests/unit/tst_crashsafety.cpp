// A learner loses neither marks nor material when the program dies in the
// middle of writing: child processes importing a package or writing the
// settings file are killed with SIGKILL at random moments, and what they
// leave behind is checked.
//
// Run with the argument --settings-writer PATH, this executable is the child
// that writes the settings file in a loop.
#include <QtTest>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "app/SettingsFile.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "testutil.h"

namespace {

constexpr int ImportRounds = 20;
constexpr int SettingsRounds = 40;

// ---------------------------------------------------------------- packages

// A package of `words` words and `phrasesPerWord` phrases each, Windows-1251
// (plain ASCII here) with CR LF. Texts hold quotes so the import must double them.
QByteArray MakePackage(int tn, const QString& tail, int words, int phrasesPerWord, int variant)
{
    static const char* types[] = {"O", "O", "O", "D", "I", "Q", "Z", "G", "X"};
    QByteArray out;
    out += QByteArray::number(tn) + "\r\n" + tail.toLatin1() + "\r\n";
    for (int w = 1; w <= words; ++w) {
        out += QByteArray::number(w) + "\\word" + QByteArray::number(w) + "v" + QByteArray::number(variant)
            + (w % 7 == 0 ? "'s" : "") + "\\tr'a:n" + QByteArray::number(w) + "\\" + types[w % 9] + "\\"
            + (w % 4 == 0 ? QByteArray("_") : QByteArray::number(w % 13)) + "\\" + (w % 3 == 0 ? "T" : "")
            + "\r\n";
    }
    out += ".\r\n";
    for (int w = 1; w <= words; ++w)
        for (int p = 1; p <= phrasesPerWord; ++p)
            out += QByteArray::number(w) + "\\" + QByteArray::number(p % 3 + 1) + "\\" + QByteArray::number(p)
                + "\\Phrase " + QByteArray::number(p) + " of word " + QByteArray::number(w) + " (variant "
                + QByteArray::number(variant) + "): the keeper's beacon burnt all night long over the cape.\\"
                + (p % 5 == 0 ? "T" : "") + "\r\n";
    out += ".\r\n";
    return out;
}

// ---------------------------------------------------------------- database state

// A digest of every row of both tables, marks included, in a fixed order.
QByteArray StoreDigest(const QString& dbPath)
{
    Database db;
    db.open(dbPath);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const char* sql[] = {
        "select TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark from voc "
        "order by TN, Tail, WNomer, rowid",
        "select NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, Konspekt from phrases "
        "order by NomerHvosta, NomerSlova, Meaning, PNomer, rowid",
    };
    for (const char* text : sql) {
        try {
            Statement stmt(db, text);
            while (stmt.step()) {
                for (int c = 0; c < stmt.columnCount(); ++c) {
                    hash.addData(QByteArray::number(int(stmt.type(c))) + ':');
                    hash.addData(stmt.blobView(c));
                    hash.addData("|");
                }
                hash.addData("\n");
            }
        } catch (const DbError& e) {
            return "statement failed: " + e.message().toUtf8();
        }
        hash.addData("--\n");
    }
    return hash.result().toHex();
}

QString IntegrityCheck(const QString& dbPath)
{
    Database db;
    db.open(dbPath);
    Query q(db);
    q.SQL << "PRAGMA integrity_check";
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next())
        lines << q.asString(0);
    return lines.join('\n');
}

int Count(const QString& dbPath, const QString& sql)
{
    Database db;
    db.open(dbPath);
    Query q(db);
    q.SQL << sql;
    q.open();
    return q.asInteger(0);
}

bool CopyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString LexorinExe()
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
}

// Starts `lexorin --import package` on the data folder `dataFolder`, a folder
// named "Lexorin" (the program's data folder under XDG_DATA_HOME, its parent).
void StartImport(QProcess& p, const QString& dataFolder, const QString& package)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QFileInfo(dataFolder).path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(LexorinExe(), {"--import", package});
}

// Runs an import to its end; returns its exit code (-1 when it crashed).
int RunImport(const QString& dataFolder, const QString& package)
{
    QProcess p;
    StartImport(p, dataFolder, package);
    if (!p.waitForFinished(120000))
        return -2;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// ---------------------------------------------------------------- settings

SettingsData SettingsA()
{
    return SettingsData {};
}

SettingsData SettingsB()
{
    return SampleSettings();
}

// The child: writes B, A, B, A, ... until it is killed.
int SettingsWriterMain(const QString& path)
{
    const SettingsData data[2] = {SettingsB(), SettingsA()};
    for (unsigned i = 0;; ++i) {
        FileFault fault;
        if (!WriteSettingsFile(path, data[i % 2], &fault)) {
            fprintf(stderr, "write failed: %s\n", qPrintable(FileFaultText(fault, false)));
            return 1;
        }
        if (i == 0) {
            fputs("written\n", stdout);
            fflush(stdout);
        }
    }
}

}   // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

    // One killed import after another on copies of the same store.
    void killImports(const QString& base, const QString& package, const QString& tail,
                     const QString& markedTail);

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(LexorinExe()).isExecutable(), "LEXORIN_EXE names no executable");
    }

    void killedImportKeepsOldStateOrWholeTail_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("new tail beside marked tails") << "fresh";
        QTest::newRow("re-import over a marked tail") << "big";
    }

    void killedImportKeepsOldStateOrWholeTail()
    {
        QFETCH(QString, tail);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The store before: two tails imported earlier, with learnt and stubborn marks.
        const QString base = tmp.filePath("base/Lexorin");
        QVERIFY(WriteBytes(tmp.filePath("keep.lxw"), MakePackage(1, "keep", 60, 3, 0)));
        QVERIFY(WriteBytes(tmp.filePath("big.lxw"), MakePackage(2, "big", 80, 4, 0)));
        QCOMPARE(RunImport(base, tmp.filePath("keep.lxw")), 0);
        QCOMPARE(RunImport(base, tmp.filePath("big.lxw")), 0);
        {
            Database db;
            db.open(base + "/LexorinDB.db");
            db.exec("update voc set Mark=1 where WNomer % 3 = 0");
            db.exec("update voc set Mark=2 where WNomer % 5 = 0");
        }
        QVERIFY(Count(base + "/LexorinDB.db", "select count(*) from voc where Mark<>0") > 0);

        // The new package: a large tail, so that the import takes a while. Its
        // file name differs from the tail it names, so a re-import of "big" is
        // not refused as a tail already in the database.
        const QString package = tmp.filePath(tail + "pkg.lxw");
        QVERIFY(WriteBytes(package, MakePackage(tail == "big" ? 2 : 3, tail, 500, 100, 1)));

        killImports(base, package, tail, tail == "big" ? "keep" : "big");
    }

    // Under an address-space limit a line of a package near the size cap
    // cannot be held (the import holds one line at a time, never the file):
    // lexorin --import says so and exits with 1 (no abort) after writing
    // thousands of rows, and the store is exactly as it was.
    void importUnderAMemoryLimitFailsCleanly()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString base = tmp.filePath("base/Lexorin");
        QVERIFY(WriteBytes(tmp.filePath("keep.lxw"), MakePackage(1, "keep", 60, 3, 0)));
        QCOMPARE(RunImport(base, tmp.filePath("keep.lxw")), 0);
        {
            Database db;
            db.open(base + "/LexorinDB.db");
            db.exec("update voc set Mark=2 where WNomer % 5 = 0");
        }
        const QByteArray before = StoreDigest(base + "/LexorinDB.db");
        QByteArray huge = MakePackage(4, "huge", 500, 20, 2);
        huge.chop(3);   // the closing ".", to add one more phrase
        huge += "1\\1\\1\\" + QByteArray(62 << 20, 'q') + "\\\r\n.\r\n";
        QVERIFY2(huge.size() > (62 << 20) && huge.size() < (64 << 20),
                 qPrintable(QString::number(huge.size())));
        QVERIFY(WriteBytes(tmp.filePath("huge.lxw"), huge));
        huge = QByteArray();

        QProcess p;
        p.setChildProcessModifier([] {
            struct rlimit limit { };
            limit.rlim_cur = limit.rlim_max = rlim_t(192) << 20;
            ::setrlimit(RLIMIT_AS, &limit);
        });
        StartImport(p, base, tmp.filePath("huge.lxw"));
        QVERIFY(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("Not enough memory"), qPrintable(err));
        QCOMPARE(StoreDigest(base + "/LexorinDB.db"), before);
        QCOMPARE(IntegrityCheck(base + "/LexorinDB.db"), QString("ok"));
    }

    void killedSettingsWriteLeavesOldOrNewFile()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString path = tmp.filePath("LXSettings.txt");
        const QByteArray a = EncodeSettingsFile(SettingsA());
        const QByteArray b = EncodeSettingsFile(SettingsB());
        QVERIFY(a != b);
        QVERIFY(WriteSettingsFile(path, SettingsA()));

        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int sawA = 0, sawB = 0;
        for (int round = 0; round < SettingsRounds; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--settings-writer", path});
            QVERIFY(child.waitForStarted());
            // The first rounds may die before the first write; later ones are
            // killed while the loop runs.
            if (round >= SettingsRounds / 4)
                QVERIFY2(child.waitForReadyRead(10000), "the writer did not start writing");
            QThread::usleep(rng.bounded(30000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());

            const QByteArray bytes = ReadBytes(path);
            const std::optional<SettingsData> decoded = DecodeSettingsFile(bytes);
            QVERIFY2(decoded, qPrintable(QString("round %1: the file is rejected").arg(round)));
            QVERIFY2(bytes == a || bytes == b,
                     qPrintable(QString("round %1: the file is neither the old nor the new one").arg(round)));
            QCOMPARE(EncodeSettingsFile(*decoded), bytes);
            (bytes == a ? sawA : sawB)++;
        }
        qInfo("settings rounds: %d left the one file, %d the other; %lld temporary files left "
              "behind",
              sawA, sawB, qlonglong(QDir(tmp.path()).entryList({"LXSettings.txt.*"}, QDir::Files).size()));
        QVERIFY(sawB > 0);   // some kills did land inside the write loop

        // A killed write may leave its temporary file behind; the settings file
        // itself stays readable and the next write still succeeds.
        QVERIFY(WriteSettingsFile(path, SettingsB()));
        QCOMPARE(ReadBytes(path), b);
    }
};

void TestCrashSafety::killImports(const QString& base, const QString& package, const QString& tail,
                                  const QString& markedTail)
{
    const QString baseDb = base + "/LexorinDB.db";
    const QByteArray before = StoreDigest(baseDb);
    const int markedBefore = Count(baseDb,
                                   QString("select count(*) from voc where Tail='%1' and "
                                           "Mark<>0")
                                       .arg(markedTail));
    QVERIFY(markedBefore > 0);

    // The whole new tail, and how long the import takes when nobody kills it.
    const QString round = QFileInfo(QFileInfo(base).path()).path() + "/round/Lexorin";
    QVERIFY(QDir().mkpath(round));
    const QString db = round + "/LexorinDB.db";
    QVERIFY(CopyFile(baseDb, db));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(RunImport(round, package), 0);
    const qint64 fullMs = timer.elapsed();
    const QByteArray after = StoreDigest(db);
    QVERIFY(after != before);
    QCOMPARE(Count(db, QString("select count(*) from voc where Tail='%1'").arg(tail)), 500);
    QCOMPARE(Count(db,
                   "select count(*) from phrases where NomerHvosta="
                       + QString::number(tail == "big" ? 2 : 3)),
             500 * 100);
    qInfo("an import without a kill takes %lld ms", fullMs);
    QVERIFY2(fullMs >= 100, "the import is too quick for kills to land inside it");

    QRandomGenerator rng(QRandomGenerator::global()->generate());
    int keptOld = 0, gotNew = 0;
    for (int r = 0; r < ImportRounds; ++r) {
        // A fresh copy of the store; no journal of the previous round.
        for (const QString& f : QDir(round).entryList({"LexorinDB.db*"}, QDir::Files))
            QFile::remove(round + "/" + f);
        QVERIFY(CopyFile(baseDb, db));

        // Delays spread over the whole import, its end included.
        const int delay = int(rng.bounded(quint32(fullMs * 13 / 10 + 1)));
        QProcess child;
        StartImport(child, round, package);
        QVERIFY(child.waitForStarted());
        QThread::msleep(delay);
        child.kill();
        QVERIFY(child.waitForFinished(30000));

        const QString integrity = IntegrityCheck(db);
        QVERIFY2(integrity == "ok",
                 qPrintable(QString("round %1 (kill after %2 ms): %3").arg(r).arg(delay).arg(integrity)));
        const QByteArray now = StoreDigest(db);
        QVERIFY2(now == before || now == after,
                 qPrintable(QString("round %1 (kill after %2 ms): the store is neither the old "
                                    "one nor the old one with the whole new tail")
                                .arg(r)
                                .arg(delay)));
        (now == before ? keptOld : gotNew)++;
        QCOMPARE(Count(db, QString("select count(*) from voc where Tail='%1' and Mark<>0").arg(markedTail)),
                 markedBefore);
    }
    qInfo("import rounds: %d kept the old store, %d had the whole new tail", keptOld, gotNew);
    QVERIFY2(keptOld > 0, "no kill landed inside the import");
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--settings-writer") == 0)
        return SettingsWriterMain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafety.moc"
