/*
 * Runs the backup, list and restore commands on the store file in the data folder. Each looks the
 * folder up anew, hands the work to the store layer and turns the result into printed lines and an
 * exit code, so no state is kept between them.
 */
#include "app/BackupCommands.h"

#include <QFileInfo>
#include <QTextStream>

#include "app/Globals.h"
#include "store/Backup.h"

namespace {

// Joins by plain concatenation, so dataFolder must end with a slash, as FindDataFolder returns it.
QString StorePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("LexorinDB.db");
}

}   // namespace

int BackupFromCommandLine(QTextStream& out, QTextStream& err)
{
    const QString dataFolder = FindDataFolder();
    BackupRequest request;
    request.storePath = StorePath(dataFolder);
    request.folder = BackupFolder(dataFolder);
    const BackupResult r = MakeBackup(request);
    switch (r.outcome) {
    case BackupOutcome::Made:
        out << r.path << Qt::endl;
        return 0;
    case BackupOutcome::Unchanged:
        out << r.path << Qt::endl;
        // Goes to err so that out holds just the path, as after a new backup.
        err << "lexorin: the store has not changed since this backup" << Qt::endl;
        return 0;
    case BackupOutcome::NoStore:
        err << "lexorin: no store to back up at " << request.storePath << Qt::endl;
        return 1;
    case BackupOutcome::LowSpace:
    case BackupOutcome::Failed:
        break;
    }
    err << "lexorin: " << BackupMessage(r).en << Qt::endl;
    return 1;
}

int ListBackupsFromCommandLine(QTextStream& out, QTextStream&)
{
    const QString folder = BackupFolder(FindDataFolder());
    const QList<BackupFile> list = ListBackups(folder);
    if (list.isEmpty())
        out << "No backups in " << folder << Qt::endl;
    for (const BackupFile& f : list)
        out << f.path << "  " << BackupListLine(f, false) << Qt::endl;
    return 0;
}

int RestoreFromCommandLine(const QString& file, QTextStream& out, QTextStream& err)
{
    const QString dataFolder = FindDataFolder();
    // Made absolute so that the closing message names the file in full.
    const QString path = QFileInfo(file).absoluteFilePath();
    const RestoreResult r = RestoreBackup(StorePath(dataFolder), path, BackupFolder(dataFolder));
    if (!r.restored) {
        err << "lexorin: " << r.message.en << Qt::endl;
        return 1;
    }
    // With these two outcomes a backup holds the former store, so its path can be named.
    if (r.before.outcome == BackupOutcome::Made || r.before.outcome == BackupOutcome::Unchanged)
        out << "The store as it was is kept in " << r.before.path << Qt::endl;
    out << "Restored " << StorePath(dataFolder) << " from " << path << Qt::endl;
    return 0;
}
