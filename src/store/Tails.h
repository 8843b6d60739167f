#pragma once
// The list of tails, their titles and folders, and the reading of tail files.
#include <QList>
#include <QString>
#include <QStringList>

class Database;

struct TailEntry {
    QString name;   // tail name cut to 8 characters (may be empty)
};
// Tails of the database in TN order. Never empty once built: a database without
// a named tail still gives one entry with an empty name.
using TailList = QList<TailEntry>;

// dataFolder below is the data folder's path ending in "/" (Store::dataFolder).

// Rebuilds `tails` from the database (Query "Select Distinct TN, Tail from voc
// where Tail<>''" / "Order by TN") and returns the missing-file report lines
// (Russian only) for dataFolder. Throws DbError.
QStringList WhatTailsWeHave(Database& db, TailList& tails, const QString& dataFolder);

// The missing-file report alone for the given tails.
QStringList MissingFilesReport(const QString& dataFolder, const TailList& tails);

// Reads dataFolder + FN (FN ends in ".htm"; falls back to FN + "l"), decoding
// Windows-1251. Folder and file names are matched without regard to case.
// P receives the lines each followed by "\n", or stays empty when missing.
// Returns true when the file was read; otherwise `missingName`, when given,
// receives the last name tried (FN, or FN + "l" when no FN exists).
bool ReadAndMerge(const QString& dataFolder, QString FN, QString& P, QString* missingName = nullptr);

// The message for a missing file: "Файл <FN> не найден." or "File <FN> not found.".
QString FileNotFoundMessage(const QString& fileName, bool russian);

// The path of dataFolder + relative, each component matched without regard to
// letter case; empty when nothing matches.
QString FindCaseInsensitive(const QString& dataFolder, const QString& relative);

// Windows-1251 bytes to text (through a real code-page decoder).
QString DecodeWin1251(const QByteArray& bytes);
// Text to Windows-1251 bytes; characters the code page lacks become "?".
QByteArray EncodeWin1251(const QString& text);

// The KOI8-R letter fix-up of the Windows-1251 reading of a character.
QChar Koi2Win(QChar InputCharacter);
QString Koi2Win(const QString& text);

// Title of a tail from its nov file: the text between the first pair of double
// quotes from the 10th character on, else "..." + name. `capitals` converts
// Latin a-z to capitals, as every tail list shows a title; without it the
// quoted text stays as written. The fallback "..." + name is always in capitals.
// Title rule on given nov text (empty text: fallback).
QString TitleFromNovText(const QString& novText, const QString& name, bool capitals = true);

// Latin a-z to capitals, every other character unchanged.
QString LatinUpper(const QString& s);
QString LatinLower(const QString& s);
