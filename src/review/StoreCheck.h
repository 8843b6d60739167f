#pragma once
// The check of a store (lexorin --check, and the statistics window's Check
// button): the engine's integrity check, the two tables of words and
// phrases, the review tables (made when missing), and review_state rebuilt
// from the log.
#include <QString>
#include <QStringList>

#include "review/ReviewStore.h"

class Database;

struct StoreCheck {
    QString integrity;   // "ok", or what the engine found
    bool vocTable = false;
    bool phrasesTable = false;
    bool reviewTablesMade = false;
    bool rebuilt = false;   // review_state was replayed from the log
    qint64 now = 0;   // the time the check ran at
    review::FutureRows future;   // log rows dated after it (after any re-dating)
    QList<review::Redated> redated;   // rows re-dated to now
    QString error;   // an engine error that stopped the check before it wrote
    // An engine error while the check wrote (the review tables made, rows
    // re-dated, the rebuilt states; a full disk): nothing it would have
    // written was, the store is as it was.
    QString writeError;
    review::CheckReport review;
    // Whole: the engine finds no damage and both tables of words and phrases are there.
    bool whole() const { return error.isEmpty() && integrity == "ok" && vocTable && phrasesTable; }
};

struct CheckOptions {
    qint64 now = 0;   // 0: the system's clock
    bool redateFuture = false;   // re-date log rows dated after now to now first
};
// Runs the check; never throws (an engine error lands in `error`, or in
// `writeError` when it came while the check wrote).
StoreCheck CheckStore(Database& db, const review::Scheduler& scheduler, const CheckOptions& options = {});

// The report for the learner, a line each, in the given language.
QStringList CheckReportLines(const StoreCheck& check, bool russian);

class QTextStream;
// lexorin --check: checks the store of the data folder (never creating one)
// at the learner's retention, reports to `out` in English, and returns 0
// when the store is whole and the check wrote what it had to, 1 otherwise. `redateFuture`: lexorin --check
// --redate-future, which re-dates log rows dated after now first.
int CheckFromCommandLine(bool redateFuture, QTextStream& out, QTextStream& err);

// lexorin --import's replay of a tail's kept review history, at the
// learner's retention (ReplayTail).
void ReplayKeptHistory(Database& db, int tn);
