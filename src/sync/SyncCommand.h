#pragma once
// lexorin --sync [FOLDER]: one merge from a terminal, and the sync folder
// kept in sync.conf beside the review settings file.
#include <QString>

class QTextStream;

namespace syncing {

// <generic configuration folder>/lexorin/sync.conf: "folder=PATH".
QString SyncConfPath();
// The sync folder kept (empty: none).
QString KeptSyncFolder();
// Keeps `folder` as the sync folder, the file written whole. An empty
// message: kept.
QString KeepSyncFolder(const QString& folder, bool russian);

// Merges the journals of `folder` (empty: the folder kept) into the store of
// the data folder and writes this device's journal there; `folder` given is
// kept as the sync folder. Prints what was merged to `out`, what failed to
// `err`. Returns 0, or 1 when a journal could not be read, the store is
// unusable or there is no folder to sync with.
int SyncFromCommandLine(const QString& folder, QTextStream& out, QTextStream& err);

}
