// lexorin --backup and --restore killed at random moments, twenty times
// each: the store stays whole, and so does every backup. Slow by what it does.
#include <QtTest>

#include "backuptest.h"
#include "testutil.h"

namespace {

constexpr int KillRounds = 20;

}   // namespace

class TestBackupKills : public QObject {
    Q_OBJECT

private slots:
    // lexorin --backup killed at random moments: the store is untouched and
    // whole, and every file under a backup's name is a whole store.
    void killedBackupLeavesNoPartialBackup()
    {
        if (Exe().isEmpty())
            QSKIP("LEXORIN_EXE not set");
        Home h(20000, 6, 5);
        const QByteArray before = Digest(h.store);
        const qint64 whole = h.timed({"--backup"});
        QVERIFY(whole > 0);
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int killed = 0;
        for (int round = 0; round < KillRounds; ++round) {
            Exec(h.store,
                 QString("UPDATE voc SET Mark = %1 WHERE rowid = 1").arg(round + 2));   // new content
            killed += h.killWithin({"--backup"}, whole, rng);
            QCOMPARE(Integrity(h.store), QString("ok"));
            QVERIFY2(h.backupsWhole(), qPrintable(QString("round %1").arg(round)));
        }
        Exec(h.store, "UPDATE voc SET Mark = 1 WHERE rowid = 1");
        QCOMPARE(Digest(h.store), before);
        qInfo("backup: %lld ms whole, %d of %d rounds killed in the middle", whole, killed, KillRounds);
        QVERIFY(killed >= KillRounds / 2);
        // The next backup clears what the killed ones left.
        QCOMPARE(h.run({"--backup"}), 0);
        QCOMPARE(QDir(h.data + "backups").entryList({".*.tmp"}, QDir::Files | QDir::Hidden), QStringList {});
    }

    // lexorin --restore killed at random moments: the store is the old one or
    // the restored one, whole; no backup is lost or left partial.
    void killedRestoreLeavesOldOrRestoredStore()
    {
        if (Exe().isEmpty())
            QSKIP("LEXORIN_EXE not set");
        Home h(20000, 6, 5);
        QString out;
        QCOMPARE(h.run({"--backup"}, &out), 0);
        const QString backup = out.trimmed();
        const QByteArray restored = Digest(backup);
        Exec(h.store, "DELETE FROM review_log WHERE Id % 2 = 0; UPDATE voc SET Mark = 2");
        const QByteArray old = Digest(h.store);
        const QString oldCopy = h.home.filePath("old.db");
        QVERIFY(QFile::copy(h.store, oldCopy));
        const qint64 whole = h.timed({"--restore", backup});
        QVERIFY(whole > 0);
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int sawOld = 0, sawRestored = 0;
        for (int round = 0; round < KillRounds; ++round) {
            QFile::remove(h.store);
            QVERIFY(QFile::copy(oldCopy, h.store));
            h.killWithin({"--restore", backup}, whole, rng);
            QCOMPARE(Integrity(h.store), QString("ok"));
            const QByteArray now = Digest(h.store);
            QVERIFY2(now == old || now == restored, qPrintable(QString("round %1").arg(round)));
            (now == old ? sawOld : sawRestored)++;
            QVERIFY(QFileInfo(backup).isFile());
            QVERIFY2(h.backupsWhole(), qPrintable(QString("round %1").arg(round)));
        }
        qInfo("restore: %lld ms whole; %d rounds left the old store, %d the restored one", whole, sawOld,
              sawRestored);
        QVERIFY(sawOld > 0);
    }
};

QTEST_GUILESS_MAIN(TestBackupKills)
#include "tst_backupkills.moc"
