#pragma once
// Package files (*.lxw): the words and phrases of one tail, and their import.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "store/LearnerMessage.h"
#include "store/Tails.h"

class Database;

struct PackageWord {
    int wnomer = 0;
    std::optional<QString> word, transcription, type;
    std::optional<int> root;
    bool conspect = false;
};

struct PackagePhrase {
    int nomerSlova = 0;
    QString slovo;   // word text remembered for nomerSlova
    std::optional<int> meaning, pnomer;
    std::optional<QString> phrase;
    bool konspekt = false;
};

struct Package {
    int tn = 0;
    QString tail;
    QList<PackageWord> words;
    QList<PackagePhrase> phrases;
};

// Parses the bytes of a package (Windows-1251, CR LF or LF), by the rules
// the import reads a package file with. nullopt: damaged.
// A tail name that is not made of lower-case Latin letters and digits, or is
// longer than the 8 characters the tail list keeps, is damage too, since the
// name becomes a folder name and the key of the tail; so is a byte that has
// no character in Windows-1251 (0x98), and a NUL byte.
std::optional<Package> ParsePackage(const QByteArray& bytes);

// The longest tail name a package may carry: the tail list keeps 8 characters.
constexpr int TailNameMaxLength = 8;

// The file name's stem: between the last path separator and the last ".".
QString PackageStem(const QString& path);

// Removes the tail's rows from voc and its phrases. Phrases belong to a tail
// only through its number: those of a number that another tail's rows still
// carry are left alone. Returns the tail numbers its rows carried. Throws
// DbError.
QList<int> DeleteThisTail(Database& db, const QString& ThisOne);

// The number of the tail's rows in voc: the words an erase would remove.
// Throws DbError.
int TailWordCount(Database& db, const QString& tail);

// DeleteThisTail as one transaction, with the review states of the tail's
// words; their review log rows are kept (the tail's history, back when the
// tail is imported again): the tail goes whole or stays whole (an engine
// error is rolled back and thrown again).
void EraseTail(Database& db, const QString& ThisOne);
// The same inside a transaction the caller holds.
void EraseTailRows(Database& db, const QString& ThisOne);

enum class ImportOutcome {
    Imported,
    AlreadyInDatabase,   // the file's stem names a tail of the database
    NumberTaken,   // the tail number is carried by another tail's rows
    Damaged,   // unreadable, not a regular file, malformed, or the engine failed
    TooLarge,   // larger than PackageFileMaxBytes
    OutOfMemory,   // memory ran out while the package was read or stored
};
struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Damaged;
    QString tail;   // line 2 of the package (when it could be read)
    QString error;   // engine message when the database failed (the outcome
        // is then Damaged and the whole import was rolled back)
    int number = 0;   // with NumberTaken: the tail number
    QString owner;   // with NumberTaken: the tail that carries it
    int words = 0;   // with Imported: the word rows and the phrase rows added
    int phrases = 0;
    bool replaced = false;   // with Imported: the tail had rows, which the package replaced
};

// How far an import is: the rows written so far and the bytes of the package
// read so far, of its size.
struct ImportStep {
    qint64 rows = 0;
    qint64 bytesRead = 0;
    qint64 bytesTotal = 0;
};
// Called when the import starts and after every few hundred rows. The
// connection is held meanwhile (Database::Hold): the windows may process
// events, but a statement would fail instead of landing inside the import.
using ImportProgress = std::function<void(const ImportStep&)>;

// Imports the package file into the database in one transaction: refused when
// its stem names a tail of `tails` (exact comparison), and when its tail number
// is carried by another tail's rows (NumberTaken); a damaged package (also one
// not a regular file), one over PackageFileMaxBytes, an engine error or memory
// running out changes nothing, so a tail that existed keeps its rows and marks.
// Never throws DbError or std::bad_alloc. A package that replaces a tail gives
// each new word row the mark of the old row of the same word number and word;
// other rows get the column's default 0. The file is read line by line and
// its rows written as they are read: what the import holds does not grow with
// the package (only a single line is held whole). The write lock is taken at
// the start: another copy's import is waited for there.
// `replayHistory`, when set, is called inside the import's transaction once the
// rows are in, with the tail's number: it replays the review states of the
// log rows kept of that number (an erased tail's history).
using ReplayHistory = std::function<void(Database& db, int tn)>;
ImportResult ImportPackage(Database& db, const QString& path, const TailList& tails,
                           const ImportProgress& progress = {}, const ReplayHistory& replayHistory = {});

// What the learner is told about an import that did not happen (empty for
// Imported): "The tail is already in the database", "File is damaged.", ...
// in both languages; an engine's message as the engine gave it.
LearnerMessage ImportMessage(const ImportResult& result);

// ImportPackage for a package whose tail the learner agreed to replace: the
// tail named by the package's stem is not refused; its rows are replaced,
// the marks and the review history of its words kept.
ImportResult ReplaceWithPackage(Database& db, const QString& path, const TailList& tails,
                                const ImportProgress& progress = {}, const ReplayHistory& replayHistory = {});
// The question after AlreadyInDatabase: its message, then whether to replace
// the tail with the package, keeping the marks and the review history.
LearnerMessage ReplaceTailQuestion(const ImportResult& result);
// What an import did (Imported): the words and phrases added, and where the
// tail is now: waiting in the reserve list, or still in the active one
// (`active`, a replaced tail that was active).
LearnerMessage ImportedMessage(const ImportResult& result, bool active);
