/*
 * Runs one sync from the command line and remembers its folder in a small key=value file beside
 * the review settings. A run settles on a folder, finds the store, checks the folder against it,
 * and only then keeps the folder, opens the store and merges. Results go to `out` and faults to
 * `err`, both in English.
 */
#include "sync/SyncCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "store/Database.h"
#include "store/FileRead.h"
#include "store/FileWrite.h"
#include "store/KeyValueLines.h"
#include "sync/Sync.h"

namespace syncing {

QString SyncConfPath()
{
    return QFileInfo(ReviewPrefsPath()).absolutePath() + QStringLiteral("/sync.conf");
}

QString KeptSyncFolder()
{
    // Stays empty when the file can't be read or has no folder line, which the caller takes as no
    // folder kept.
    QString folder;
    if (const std::optional<QByteArray> text = ReadRegularFile(SyncConfPath(), 4096))
        ForEachKeyValue(*text, [&](const QByteArray& key, const QByteArray& value) {
            if (key == "folder")
                folder = QString::fromUtf8(value);
        });
    return folder;
}

QString KeepSyncFolder(const QString& folder, bool russian)
{
    // The settings directory must exist before the write; a fault in making it skips the write. An
    // empty return means success.
    FileFault fault = MakeFolder(QFileInfo(SyncConfPath()).absolutePath());
    if (!fault)
        fault = WriteFileWhole(SyncConfPath(), "folder=" + folder.toUtf8() + "\n");
    return fault ? FileFaultText(fault, russian) : QString();
}

int SyncFromCommandLine(const QString& given, QTextStream& out, QTextStream& err)
{
    // A relative path is resolved now, so the kept value holds from any later working directory:
    // "../s/" given in /home/u becomes "/home/s".
    QString folder =
        given.isEmpty() ? KeptSyncFolder() : QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    if (folder.isEmpty()) {
        err << "lexorin: no sync folder is kept: give one, lexorin --sync FOLDER" << Qt::endl;
        return 1;
    }
    const std::optional<CommandStore> store = FindCommandStore("sync", err);
    if (!store)
        return 1;
    const QString dataFolder = QFileInfo(store->path).absolutePath() + QLatin1Char('/');
    if (!QFileInfo(folder).isDir()) {
        err << "lexorin: the sync folder " << folder << " is not there" << Qt::endl;
        return 1;
    }
    if (DataFolderInside(dataFolder, folder)) {
        err << "lexorin: " << DataFolderInsideMessage(dataFolder, folder).en << Qt::endl;
        return 1;
    }
    // Coming after the checks, this never lets a refused folder replace the kept one. Failing to
    // keep it is reported, but the sync goes on.
    if (!given.isEmpty() && KeptSyncFolder() != folder) {
        const QString fault = KeepSyncFolder(folder, false);
        if (!fault.isEmpty())
            err << "lexorin: the sync folder is not kept: " << fault << Qt::endl;
    }
    Database db;
    try {
        db.open(store->path);
    } catch (const DbError& e) {
        err << "lexorin: " << e.message() << Qt::endl;
        return 1;
    }
    Sync sync(db, dataFolder, folder);
    const MergeResult result = sync.merge();
    out << "Syncing with " << folder << Qt::endl;
    for (const LearnerMessage& line : MergeSummary(result))
        out << line.en << Qt::endl;
    if (result.flushed > 0)
        out << "This computer's journal: " << result.flushed << (result.flushed == 1 ? " event" : " events")
            << " written" << Qt::endl;
    for (const LackingTail& tail : result.lacking)
        out << LackingTailText(tail).en << Qt::endl;
    for (const LearnerMessage& problem : result.problems)
        err << "lexorin: " << problem.en << Qt::endl;
    // The status follows `ok` alone; problems printed above don't change it here.
    return result.ok ? 0 : 1;
}

}
