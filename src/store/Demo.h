#pragma once
// A learner's first start: the data folder's database is created with its
// tables, and the demo tail built into the program is imported into it.
#include <QString>
#include <QStringList>

#include "store/LearnerMessage.h"

class Database;

// Opens dataFolder + "LexorinDB.db". A database file that did not exist is
// created with both tables, and returns true; an existing one that lacks
// either table gets the missing one, rows left as they are. `repaired`, when
// given, receives the name of the table made in a store that kept the other
// one (a file with neither, such as an empty one, is a new store). Something other than a regular file in the store's place
// (a link, even a dangling one, a folder, a FIFO) makes the store unusable:
// nothing is created anywhere and DbError says so in both languages.
// Throws DbError.
bool OpenDataFolderDatabase(Database& db, const QString& dataFolder, QStringList* repaired = nullptr);

// What the learner is told about the table made in a store that had lost it.
LearnerMessage RepairedStoreMessage(const QString& file, const QStringList& tables);

// Imports the demo tail built into the program (its package and six texts)
// through the program's own import and copies its texts into the data folder.
// Returns false with `error` set when it could not: the store then holds none
// of the demo's rows, or all of them when only its texts could not be copied.
bool InstallDemoTail(Database& db, const QString& dataFolder, LearnerMessage& error);
