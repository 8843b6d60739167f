#pragma once
// What the backup tests share: a store's rows as a digest, its integrity,
// a statement run on it, the backups' final names, and a data folder for the
// program run (testutil.h runs it).
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "storegen.h"
#include "testutil.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/Statement.h"

// Every row of the store's tables, in rowid order.
inline QByteArray Digest(const QString& path)
{
    Database db;
    db.open(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* table : {"voc", "phrases", "review_log"}) {
        try {
            Statement st(db, QByteArray("SELECT * FROM ") + table + " ORDER BY rowid");
            while (st.step())
                for (int c = 0; c < st.columnCount(); ++c) {
                    hash.addData(QByteArray::number(int(st.type(c))) + ':');
                    hash.addData(st.blobView(c));
                    hash.addData("|");
                }
        } catch (const DbError&) {
            hash.addData(QByteArray("no ") + table);
        }
    }
    return hash.result().toHex();
}

inline QString Integrity(const QString& path)
{
    Database db;
    db.open(path);
    Query q(db);
    q.SQL << "PRAGMA integrity_check";
    q.open();
    return q.asString(0);
}

inline void Exec(const QString& path, const QString& sql)
{
    Database db;
    db.open(path);
    db.exec(sql);
}

inline QStringList FinalNames(const QString& folder)
{
    QStringList names;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ParseBackupFileName(n))
            names << n;
    return names;
}

// A data folder (HOME/Lexorin/) holding a generated store, for the program run.
struct Home {
    QTemporaryDir home;
    QString data = home.filePath("Lexorin/");
    QString store = data + "LexorinDB.db";
    Home(int words, int phrases, int logRows)
    {
        QDir().mkpath(data);
        MakeGeneratedStore(store, words, phrases, logRows);
    }
    int run(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
    {
        return RunLexorin(home.path(), args, out, err);
    }
    // How long the command takes whole (at least 50 ms).
    qint64 timed(const QStringList& args)
    {
        QElapsedTimer clock;
        clock.start();
        const int rc = run(args);
        return rc == 0 ? qMax<qint64>(clock.elapsed(), 50) : -1;
    }
    // Starts the command and kills it within `whole` ms; true when it was
    // killed before it ended.
    bool killWithin(const QStringList& args, qint64 whole, QRandomGenerator& rng)
    {
        QProcess p;
        StartLexorin(p, home.path(), args);
        if (!p.waitForStarted())
            return false;
        QThread::msleep(rng.bounded(quint32(whole)));
        p.kill();
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::CrashExit;
    }
    // Every file under a backup's final name is a whole store.
    bool backupsWhole() const
    {
        for (const QString& n : FinalNames(data + "backups"))
            if (!CheckStoreFile(data + "backups/" + n).isEmpty())
                return false;
        return true;
    }
};
