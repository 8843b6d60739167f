#pragma once
// Backups of the store and their restore.
//
// A backup is a copy of the store made through the engine's online backup
// (never by copying the file) on connections of its own, so it may run in a
// worker thread while the windows use the store. It is written under a
// temporary name in the backup folder (DataFolder + "backups/"), synced,
// checked, and only then renamed to its final name, which carries its time
// (UTC) and the counts a restore list shows:
//     LexorinDB-20261219-171700Z-w100000-m523-l1000000.db
// The copy is a plain SQLite file (not compressed), so that it can be
// restored, or opened by any SQLite tool, as it is.
//
// state.txt in the folder records which backup holds which content of the
// store (so that the same content is never backed up twice), when the last
// restore was made and which backup holds the store it replaced (never pruned).
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "store/FileWrite.h"
#include "store/LearnerMessage.h"

// The figures a restore list shows; -1 when unknown.
struct BackupCounts {
    qint64 words = -1;   // rows of voc
    qint64 marks = -1;   // rows of voc with a mark
    qint64 logRows = -1;   // rows of review_log (0 in a store without it)
};

struct BackupFile {
    QString path;
    QDateTime made;   // UTC, from the name
    BackupCounts counts;
    qint64 bytes = 0;
    // Its head or its size says it is not a whole SQLite file (cut short,
    // overwritten), or it was kept aside as a damaged store: not restorable.
    bool damaged = false;
};

QString BackupFolder(const QString& dataFolder);
QString BackupFileName(const QDateTime& madeUtc, const BackupCounts& counts);
// The time and counts a backup's name carries; nullopt for any other name.
std::optional<BackupFile> ParseBackupFileName(const QString& fileName);

// The backups of the folder, newest first; each file's head is read (100
// bytes) to tell a damaged one, the store itself is never opened.
QList<BackupFile> ListBackups(const QString& folder);

enum class BackupOutcome {
    Made,   // a new backup at `path`
    Unchanged,   // the store is as the backup at `path` holds it: none made
    LowSpace,   // less free space than twice the store's size: skipped
    NoStore,   // no store file to back up
    Failed,   // the folder, the copy or its check failed: nothing left behind
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString path;
    FileFault fault;   // Failed: which file, which step, why
    QString error;   // Failed: the engine's message (the copy, the check)
    qint64 storeBytes = 0;
    qint64 freeBytes = 0;
    bool ok() const { return outcome == BackupOutcome::Made || outcome == BackupOutcome::Unchanged; }
};

// What the learner is told of a backup that was not made (empty otherwise).
LearnerMessage BackupMessage(const BackupResult& result);

struct BackupRequest {
    QString storePath;
    QString folder;   // the backup folder
    QDateTime now = QDateTime::currentDateTimeUtc();
    int pagesPerStep = 4096;   // the engine's pages copied per step
    // Called between steps of the copy; the copy goes on while it returns true.
    std::function<bool()> step;
    // The backup is skipped when free space is under this many times the store's size.
    double freeSpaceFactor = 2.0;
    bool prune = true;   // the tiers applied after a new backup
};

// Makes a backup (see the top of this file). Never throws.
BackupResult MakeBackup(const BackupRequest& request);

// The backups the tiers no longer keep, as of `now`: every backup of the last
// 48 hours, then the newest of each day for 14 days, of each week for 8
// weeks, of each month for 12 months; never `kept` (the file name of the
// backup of the store the last restore replaced). `list` newest first.
QStringList BackupsToPrune(const QList<BackupFile>& list, const QDateTime& now,
                           const QString& kept = QString());
// Removes them (and leftovers of copies that were cut short).
void PruneBackups(const QString& folder, const QDateTime& now);

// When the last restore was made (invalid: never), and the file name of the
// backup of the store it replaced (empty: none).
QDateTime LastRestore(const QString& folder);
QString KeptByRestore(const QString& folder);

// Whether the file is a whole store of this program: a regular file, an
// SQLite database the engine's integrity check finds whole, with the tables
// voc and phrases. Empty when it is; otherwise why not, in both languages.
LearnerMessage CheckStoreFile(const QString& path);

struct RestoreResult {
    bool restored = false;
    LearnerMessage message;   // why not, when not
    BackupResult before;   // the backup of the store it replaced
};

// Puts the backup (any whole store file) in the store's place: the file is
// checked, the current store backed up (a store too damaged to back up is
// kept in the folder under a damaged name), the backup copied beside the
// store, synced, checked and renamed over it in one step. No connection of
// this process may be open on the store. A restore never deletes a backup.
// Never throws.
RestoreResult RestoreBackup(const QString& storePath, const QString& backupPath, const QString& folder,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());

// A line of the restore list: the local time, the counts, damaged or not.
QString BackupListLine(const BackupFile& file, bool russian);
