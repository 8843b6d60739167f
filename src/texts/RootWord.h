#pragma once
// The main word a related word hangs on.
#include <QString>

class Database;

// The word with WNomer = RootNumber in `tail` (first row), or empty when the
// store has none. Sets `homonymCount` from that row's transcription code: its
// homonym digit, or 0. Throws DbError.
QString RootWordByRootNumber(Database& db, int RootNumber, const QString& tail, int& homonymCount);
