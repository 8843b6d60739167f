// Backups of the store and their restore: the copy and its name, the same
// content never backed up twice, the tiers under a clock the test sets, the
// failures (a folder that cannot be used, a full disk), damaged and foreign
// files refused, and lexorin --backup, --backups and --restore
// (tst_backupkills kills them at random moments).
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "review/ReviewStore.h"
#include "backuptest.h"
#include "storegen.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "testutil.h"

namespace {

QDateTime Utc(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return t;
}

BackupResult Backup(const QString& store, const QString& folder, const QDateTime& now)
{
    BackupRequest r;
    r.storePath = store;
    r.folder = folder;
    r.now = now;
    return MakeBackup(r);
}

// A small tmpfs mounted on a folder of its own, unmounted when it goes.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted = ::geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options.constData())
                == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount(QFile::encodeName(dir.path()).constData());
    }
};

}   // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // A backup is a whole copy named by its time with its counts; the same
    // content is not copied again, a change is.
    void backupOnceForTheSameContent()
    {
        QTemporaryDir tmp;
        const QString store = tmp.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 1000, 2, 3);
        const QString folder = BackupFolder(tmp.path());
        const BackupResult first = Backup(store, folder, Utc("2026-03-01T10:00:00"));
        QCOMPARE(int(first.outcome), int(BackupOutcome::Made));
        QCOMPARE(QFileInfo(first.path).fileName(), QString("LexorinDB-20260301-100000Z-w1000-m143-l3000.db"));
        QVERIFY(CheckStoreFile(first.path).isEmpty());
        QCOMPARE(Digest(first.path), Digest(store));

        const BackupResult again = Backup(store, folder, Utc("2026-03-01T10:30:00"));
        QCOMPARE(int(again.outcome), int(BackupOutcome::Unchanged));
        QCOMPARE(again.path, first.path);

        Exec(store, "UPDATE voc SET Mark = 1 WHERE rowid <= 10");
        const BackupResult changed = Backup(store, folder, Utc("2026-03-01T11:00:00"));
        QCOMPARE(int(changed.outcome), int(BackupOutcome::Made));
        QVERIFY(changed.path != first.path);
        QCOMPARE(Digest(changed.path), Digest(store));

        const QList<BackupFile> list = ListBackups(folder);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].path, changed.path);
        QCOMPARE(list[0].counts.marks, qint64(143 + 10 - 2));   // rowids 1 and 8 were marked
        QVERIFY(!list[0].damaged && !list[1].damaged);
        QVERIFY(FinalNames(folder).size() == 2);
        QVERIFY(QDir(folder).entryList({".*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void tiers_data()
    {
        QTest::addColumn<QStringList>("made");   // newest first
        QTest::addColumn<QString>("kept");   // the backup a restore replaced
        QTest::addColumn<QStringList>("pruned");
        const auto at = [](const QString& t) { return QString("LexorinDB-%1Z-w1-m0-l0.db").arg(t); };
        // Now: Monday 2026-06-01 12:00 UTC.
        QTest::newRow("the last 48 hours whole")
            << QStringList {at("20260601-115900"), at("20260601-020000"), at("20260530-120100")} << QString()
            << QStringList {};
        QTest::newRow("one a day after 48 hours: the newest of the day")
            << QStringList {at("20260529-230000"), at("20260529-010000"), at("20260528-100000")} << QString()
            << QStringList {at("20260529-010000")};
        QTest::newRow("one a week after 14 days")
            << QStringList {at("20260519-120000"), at("20260514-120000"), at("20260513-120000"),
                            at("20260511-120000")}
            << QString() << QStringList {at("20260513-120000"), at("20260511-120000")};
        QTest::newRow("one a month after 8 weeks, none after 12 months")
            << QStringList {at("20260320-120000"), at("20260302-120000"), at("20260220-120000"),
                            at("20250701-120000"), at("20250530-120000")}
            << QString() << QStringList {at("20260302-120000"), at("20250530-120000")};
        QTest::newRow("the backup a restore replaced is never pruned")
            << QStringList {at("20260302-120000"), at("20260301-120000"), at("20240101-120000")}
            << at("20240101-120000") << QStringList {at("20260301-120000")};
    }

    void tiers()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, kept);
        QFETCH(QStringList, pruned);
        QList<BackupFile> list;
        for (const QString& name : made) {
            std::optional<BackupFile> f = ParseBackupFileName(name);
            QVERIFY2(f, qPrintable(name));
            f->path = "/backups/" + name;
            list << *f;
        }
        QStringList got = BackupsToPrune(list, Utc("2026-06-01T12:00:00"), kept);
        for (QString& p : got)
            p = QFileInfo(p).fileName();
        QCOMPARE(got, pruned);
    }

    // A backup every six hours for 400 days, the tiers applied after each:
    // what is left is every backup of the last 48 hours, one a day, a week
    // and a month further back, and nothing older than a year.
    void tiersOverAYear()
    {
        const QDateTime start = Utc("2025-01-01T00:00:00");
        QList<BackupFile> list;   // newest first
        QDateTime now = start;
        for (int i = 0; i < 400 * 4; ++i, now = now.addSecs(6 * 3600)) {
            BackupFile f;
            f.made = now;
            f.path = BackupFileName(now, {});
            list.prepend(f);
            const QStringList prune = BackupsToPrune(list, now);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const BackupFile& b) { return prune.contains(b.path); }),
                       list.end());
        }
        now = list.first().made;
        const auto count = [&](qint64 fromAge, qint64 toAge) {
            return std::count_if(list.begin(), list.end(), [&](const BackupFile& b) {
                const qint64 age = b.made.secsTo(now);
                return age >= fromAge && age < toAge;
            });
        };
        constexpr qint64 H = 3600, D = 86400;
        QCOMPARE(count(0, 48 * H), qsizetype(8));
        QVERIFY2(count(48 * H, 14 * D) >= 11 && count(48 * H, 14 * D) <= 13,
                 qPrintable(QString::number(count(48 * H, 14 * D))));
        QVERIFY(count(14 * D, 56 * D) >= 5 && count(14 * D, 56 * D) <= 7);
        QVERIFY(count(56 * D, 365 * D) >= 9 && count(56 * D, 365 * D) <= 11);
        QCOMPARE(count(365 * D, 1000 * D), qsizetype(0));
        // At most one a day beyond 48 hours.
        QSet<qint64> days;
        for (const BackupFile& b : list)
            if (b.made.secsTo(now) >= 48 * H) {
                QVERIFY2(!days.contains(b.made.date().toJulianDay()), qPrintable(b.path));
                days.insert(b.made.date().toJulianDay());
            }
    }

    // Something other than a folder in the backup folder's place: the backup
    // fails, says why in both languages, and the store is untouched.
    void refusedWhenTheFolderCannotBeUsed_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"file", "fifo", "dangling link", "link to a file", "read-only folder"})
            QTest::newRow(kind) << QString(kind);
    }

    void refusedWhenTheFolderCannotBeUsed()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString store = tmp.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 500, 1, 1);
        const QByteArray before = Digest(store);
        const QString folder = tmp.filePath("backups");
        if (kind == "file")
            QVERIFY(WriteBytes(folder, "x"));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(folder).constData(), 0600), 0);
        else if (kind == "dangling link")
            QVERIFY(QFile::link(tmp.filePath("nowhere"), folder));
        else if (kind == "link to a file")
            QVERIFY(WriteBytes(tmp.filePath("f"), "x") && QFile::link(tmp.filePath("f"), folder));
        else {
            if (::geteuid() == 0)
                QSKIP("root writes into a read-only folder");
            QVERIFY(QDir().mkdir(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        const BackupResult r = Backup(store, folder, QDateTime::currentDateTimeUtc());
        QCOMPARE(int(r.outcome), int(BackupOutcome::Failed));
        QVERIFY(r.fault);
        const LearnerMessage m = BackupMessage(r);
        QVERIFY(m.ru.contains(QString::fromUtf8("Резервная копия")) && m.en.contains("backup"));
        QCOMPARE(Digest(store), before);
        if (kind == "read-only folder") {
            QVERIFY(FinalNames(folder).isEmpty());
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // A file that is not a whole store of this program is listed as damaged
    // where its head tells it, and is never restored; the store stays.
    void damagedAndForeignFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("listedDamaged");
        QTest::addColumn<QString>("why");
        QTest::newRow("cut short") << "cut" << true << "damaged";
        QTest::newRow("a page overwritten") << "overwritten" << false << "damaged";
        QTest::newRow("a text file") << "text" << true << "not an SQLite database";
        QTest::newRow("an SQLite file without voc") << "foreign" << false << "no table voc";
        QTest::newRow("a fifo") << "fifo" << true << "not a regular file";
    }

    void damagedAndForeignFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, listedDamaged);
        QFETCH(QString, why);
        QTemporaryDir tmp;
        const QString store = tmp.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 2000, 2, 2);
        const QString folder = BackupFolder(tmp.path());
        const BackupResult made = Backup(store, folder, Utc("2026-03-01T10:00:00"));
        QVERIFY(made.ok());
        const QString bad = folder + "LexorinDB-20260301-110000Z-w1-m1-l1.db";
        QByteArray bytes = ReadBytes(made.path);
        if (kind == "cut") {
            bytes.truncate(bytes.size() / 2);
        } else if (kind == "overwritten") {
            // Every page but the first (the schema) is overwritten.
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(0x5a);
        } else if (kind == "text") {
            bytes = "just some text\n";
        } else if (kind == "foreign") {
            Exec(tmp.filePath("other.db"), "CREATE TABLE phrases (x); CREATE TABLE notes (y)");
            bytes = ReadBytes(tmp.filePath("other.db"));
        }
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        else
            QVERIFY(WriteBytes(bad, bytes));
        Exec(store, "UPDATE voc SET Mark = 2 WHERE rowid < 5");
        const QByteArray before = Digest(store);

        bool listed = false;
        for (const BackupFile& f : ListBackups(folder))
            if (f.path == bad) {
                listed = true;
                QCOMPARE(f.damaged, listedDamaged);
            }
        QVERIFY(listed);
        const LearnerMessage check = CheckStoreFile(bad);
        QVERIFY2(check.en.contains(why), qPrintable(check.en));
        QVERIFY(!check.ru.isEmpty());
        const int files = QDir(folder).entryList(QDir::Files | QDir::System).size();
        const RestoreResult r = RestoreBackup(store, bad, folder);
        QVERIFY(!r.restored);
        QCOMPARE(r.message.en, check.en);
        QCOMPARE(Digest(store), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System).size(), files);
    }

    // A restore backs the store up first, puts the backup in its place and
    // deletes no backup; the backup it made is kept by the tiers for ever.
    // A store from before the review tables takes them as any old store.
    void restoreReplacesTheStoreAndKeepsEveryBackup()
    {
        QTemporaryDir tmp;
        const QString store = tmp.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 1500, 2, 2);
        const QString folder = BackupFolder(tmp.path());
        const BackupResult a = Backup(store, folder, Utc("2026-03-01T10:00:00"));
        QVERIFY(a.ok());
        const QByteArray digestA = Digest(store);
        Exec(store, "DELETE FROM voc WHERE TN = 2; UPDATE voc SET Mark = 1");
        const QByteArray digestB = Digest(store);
        const QStringList namesBefore = FinalNames(folder);

        const RestoreResult r = RestoreBackup(store, a.path, folder, Utc("2026-03-02T10:00:00"));
        QVERIFY2(r.restored, qPrintable(r.message.en));
        QCOMPARE(int(r.before.outcome), int(BackupOutcome::Made));
        QCOMPARE(Digest(store), digestA);
        QCOMPARE(Digest(r.before.path), digestB);
        QCOMPARE(Integrity(store), QString("ok"));
        for (const QString& n : namesBefore)
            QVERIFY(FinalNames(folder).contains(n));
        QCOMPARE(FinalNames(folder).size(), namesBefore.size() + 1);
        QCOMPARE(LastRestore(folder), Utc("2026-03-02T10:00:00"));
        // The restored content is that backup's: not backed up again.
        QCOMPARE(int(Backup(store, folder, Utc("2026-03-02T10:30:00")).outcome),
                 int(BackupOutcome::Unchanged));
        // Two years on, the tiers keep only the store the restore replaced.
        PruneBackups(folder, Utc("2028-03-02T10:00:00"));
        QCOMPARE(FinalNames(folder), QStringList {QFileInfo(r.before.path).fileName()});

        // A store of an older program, without the review tables.
        const QString old = tmp.filePath("old.db");
        {
            Database db;
            db.open(old);
            db.ensureSchema();
            db.exec("INSERT INTO voc (TN, Tail, WNomer, Word) VALUES (1, 'old', 1, 'bank')");
        }
        const RestoreResult o = RestoreBackup(store, old, folder, Utc("2026-03-03T10:00:00"));
        QVERIFY2(o.restored, qPrintable(o.message.en));
        Database db;
        db.open(store);
        review::EnsureReviewTables(db);
        Query q(db);
        q.SQL << "SELECT count(*) FROM review_log";
        q.open();
        QCOMPARE(q.asInteger(0), 0);
    }

    // A store too damaged to back up is kept in the folder as it is, under a
    // damaged name, and the restore goes on.
    void aDamagedStoreIsKeptAsideByARestore()
    {
        QTemporaryDir tmp;
        const QString store = tmp.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 800, 1, 1);
        const QString folder = BackupFolder(tmp.path());
        const BackupResult a = Backup(store, folder, Utc("2026-03-01T10:00:00"));
        QByteArray bytes = ReadBytes(store);
        for (qsizetype i = 4096; i < bytes.size(); i += 97)
            bytes[i] = char(0xa5);
        QVERIFY(WriteBytes(store, bytes));
        const RestoreResult r = RestoreBackup(store, a.path, folder, Utc("2026-03-01T11:00:00"));
        QVERIFY2(r.restored, qPrintable(r.message.en));
        QVERIFY(r.before.path.contains("damaged"));
        QCOMPARE(ReadBytes(r.before.path), bytes);
        QCOMPARE(Digest(store), Digest(a.path));
        bool listedDamaged = false;
        for (const BackupFile& f : ListBackups(folder))
            listedDamaged |= f.path == r.before.path && f.damaged;
        QVERIFY(listedDamaged);
    }

    // On a nearly full file system the backup is skipped (less free space
    // than twice the store) or, past that rule, fails when the disk fills;
    // either way nothing is left in the folder and the store is untouched.
    void nearlyFullDiskIsRefusedCleanly()
    {
        SmallDisk disk(6 * 1024);
        if (!disk.mounted)
            QSKIP("mounting a small tmpfs needs root");
        const QString store = disk.dir.filePath("LexorinDB.db");
        MakeGeneratedStore(store, 6000, 2, 2);
        const qint64 size = QFileInfo(store).size();
        QVERIFY2(size > 3 << 20 && size < 6 << 20, qPrintable(QString::number(size)));
        const QByteArray before = Digest(store);
        const QString folder = BackupFolder(disk.dir.path());

        const BackupResult skipped = Backup(store, folder, QDateTime::currentDateTimeUtc());
        QCOMPARE(int(skipped.outcome), int(BackupOutcome::LowSpace));
        QVERIFY(BackupMessage(skipped).en.contains("free"));

        BackupRequest past;
        past.storePath = store;
        past.folder = folder;
        past.freeSpaceFactor = 0;
        const BackupResult full = MakeBackup(past);
        QCOMPARE(int(full.outcome), int(BackupOutcome::Failed));
        QCOMPARE(full.fault.reason, ENOSPC);
        QVERIFY(BackupMessage(full).en.contains("no space"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList {});
        QCOMPARE(Digest(store), before);
        QCOMPARE(Integrity(store), QString("ok"));
    }

    // lexorin --backup, --backups and --restore on good, damaged and foreign files.
    void commandLine()
    {
        if (Exe().isEmpty())
            QSKIP("LEXORIN_EXE not set");
        Home h(1000, 1, 1);
        const QTemporaryDir& home = h.home;
        const QString data = h.data;
        const QString store = h.store;
        QString out, err;
        QCOMPARE(h.run({"--backup"}, &out, &err), 0);
        const QString made = out.trimmed();
        QVERIFY2(made.startsWith(data + "backups/LexorinDB-") && QFileInfo(made).isFile(),
                 qPrintable(out + err));
        QCOMPARE(h.run({"--backup"}, &out, &err), 0);
        QCOMPARE(out.trimmed(), made);
        QVERIFY(err.contains("not changed"));

        Exec(store, "UPDATE voc SET Mark = 1");
        const QByteArray marked = Digest(store);
        QVERIFY(WriteBytes(data + "backups/LexorinDB-20200101-000000Z-w1-m0-l0.db", "cut"));
        QCOMPARE(h.run({"--backups"}, &out, &err), 0);
        const QStringList lines = out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(made) && lines[0].contains("words: 1000, marks: 143, log rows: 1000"),
                 qPrintable(out));
        QVERIFY(lines[1].endsWith("damaged"));

        QVERIFY(WriteBytes(home.filePath("notes.txt"), "not a store"));
        Exec(home.filePath("foreign.db"), "CREATE TABLE t (x)");
        const struct {
            QString file;
            QString why;
        } refused[] = {{data + "backups/LexorinDB-20200101-000000Z-w1-m0-l0.db", "not an SQLite database"},
                       {home.filePath("notes.txt"), "not an SQLite database"},
                       {home.filePath("foreign.db"), "no table voc"},
                       {home.filePath("missing.db"), "no file"}};
        for (const auto& r : refused) {
            QCOMPARE(h.run({"--restore", r.file}, &out, &err), 1);
            QVERIFY2(err.contains(r.why), qPrintable(err));
            QCOMPARE(Digest(store), marked);
        }
        QCOMPARE(h.run({"--restore", made}, &out, &err), 0);
        QVERIFY2(out.contains("Restored"), qPrintable(out + err));
        QCOMPARE(Digest(store), Digest(made));
        QCOMPARE(h.run({"--backups"}, &out, &err), 0);
        QCOMPARE(out.trimmed().split('\n').size(), 3);   // the store as it was is kept too

        // The store check may rebuild the review state: a backup comes first.
        Exec(store, "UPDATE voc SET Mark = 2 WHERE rowid = 3");
        QCOMPARE(h.run({"--check"}, &out, &err), 0);
        QCOMPARE(h.run({"--backups"}, &out, &err), 0);
        QVERIFY2(out.contains("marks: 144"), qPrintable(out));
        // The new backup's tiers pruned the damaged one of 2020.
        QCOMPARE(out.trimmed().split('\n').size(), 3);
        QVERIFY(!out.contains("damaged"));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
