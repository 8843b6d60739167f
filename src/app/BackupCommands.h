#pragma once
// The command line's backups: lexorin --backup, --backups and --restore FILE,
// on the store of the data folder. Each reports to `out` (what was done) and
// `err` (what failed), in English, and returns 0 when it succeeded, 1 otherwise.
#include <QString>

class QTextStream;

// A backup now; prints its file (or the backup that already holds the store).
int BackupFromCommandLine(QTextStream& out, QTextStream& err);
// The backups, newest first: the file, its local time and counts, or damaged.
int ListBackupsFromCommandLine(QTextStream& out, QTextStream& err);
// Puts FILE in the store's place, as the restore window does; refuses a file
// that is not a whole store of this program.
int RestoreFromCommandLine(const QString& file, QTextStream& out, QTextStream& err);
