#pragma once
// A learner's first start: the data folder's database is created with its
// tables, and the demo tail built into the program is imported into it.
#include <QString>

class Database;

// Opens dataFolder + "LexorinDB.db". A database file that did not exist is
// created with both tables, and returns true; an existing one with neither
// table (an empty file) gets them too, one with either table is left alone.
// Throws DbError.
bool OpenDataFolderDatabase(Database& db, const QString& dataFolder);

// Imports the demo tail built into the program (its package and six texts)
// through the program's own import and copies its texts into the data folder.
// Returns false with `error` set when it could not.
bool InstallDemoTail(Database& db, const QString& dataFolder, QString& error);
