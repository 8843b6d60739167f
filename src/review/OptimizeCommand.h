#pragma once
// The parameters the learner keeps, in the store (so that a store copied to
// another machine carries them), and lexorin --optimize.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "review/Fsrs.h"
#include "review/Optimizer.h"
#include "review/ReviewPrefs.h"

class Database;
class QTextStream;

namespace review {

// One set of parameters kept: review_parameters holds a row for each, the
// last one in use. The defaults are in use while it has none.
struct KeptParameters {
    Parameters w = DefaultParameters;
    qint64 at = 0;   // when they were kept (Unix seconds)
    int reviews = 0;   // log rows they were fitted to
    double logLoss = 0;   // their fit then
    double rmseBins = 0;
};

// The parameters in use: the last row of review_parameters when it holds
// usable ones, else the defaults. Never throws (a store without the table,
// or one that cannot be read, has the defaults).
Parameters StoredParameters(Database& db);
// Makes review_parameters when missing. Throws DbError.
void EnsureParametersTable(Database& db);
// Adds the row (the table made when missing), in one statement: it lands
// whole or not at all. Throws DbError.
void KeepParameters(Database& db, const KeptParameters& kept);

// Every row of review_parameters that holds usable parameters, oldest
// first (none without the table). Throws DbError.
QList<KeptParameters> ParameterHistory(Database& db);

// Whether `fresh` fits better than `current`: a lower log loss, and an
// RMSE(bins) no higher.
bool FitsBetter(const Evaluation& fresh, const Evaluation& current);

}

// For the console commands: the store of the data folder (a regular file,
// never created) and the learner's settings of review; none, told to `err`
// ("no store to <verb> at ..."), when there is no store.
struct CommandStore {
    QString path;
    ReviewPrefs prefs;
};
std::optional<CommandStore> FindCommandStore(const char* verb, QTextStream& err);

// lexorin --optimize: fits the parameters to the log of the store of the data
// folder (never creating one), prints them and the fit of the current and
// the new ones, keeps the new ones when they fit better, rebuilds
// review_state with the parameters kept. Returns 0, or 1 when the store is
// unusable.
int OptimizeFromCommandLine(QTextStream& out, QTextStream& err);
