/*
 * Stores fitted model parameters as rows of text and runs the console command that fits them. The
 * command finds the store, reads the review log into a training set, fits new parameters and
 * measures them and the current ones on that same set. A better fit is added as a new row, which
 * StoredParameters() then picks up as the last one. The review states are rebuilt at the end with
 * whichever parameters won, so the rebuild has to follow that choice.
 */
#include "review/OptimizeCommand.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "app/Globals.h"
#include "review/ReviewPrefs.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "store/Database.h"
#include "store/FileRead.h"

namespace review {

namespace {

// Ids grow with each insert, so the order of Id is the order of keeping; both readers below rely
// on it.
const char* const MakeTable =
    "Create table if not exists review_parameters (Id integer primary key autoincrement, "
    "KeptAt integer not null, Reviews integer not null, LogLoss real not null, "
    "RmseBins real not null, Parameters text not null)";

QString ParametersText(const Parameters& w)
{
    // 17 significant digits bring a double back exactly when read again. The single space between
    // numbers is what ParseParameters() splits on.
    QStringList parts;
    for (double x : w)
        parts << QString::number(x, 'g', 17);
    return parts.join(' ');
}

}

namespace {

bool HasParameterTable(Database& db)
{
    // Asking the schema first lets a store without the table count as having no rows, instead of
    // failing on the select.
    Statement table(db,
                    "Select count(*) from sqlite_master where type='table' "
                    "and name='review_parameters'");
    return table.step() && table.integer(0) > 0;
}

// The parameters of a row's text, when it holds 21 numbers the model can use.
std::optional<Parameters> ParseParameters(const QString& text)
{
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != int(DefaultParameters.size()))
        return std::nullopt;
    Parameters w {};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        w[size_t(i)] = parts[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Numbers that parse can still be unusable: this turns away non-finite values and those
    // outside the model's bounds.
    if (!ValidParameters(w))
        return std::nullopt;
    return w;
}

}

Parameters StoredParameters(Database& db)
{
    try {
        if (!HasParameterTable(db))
            return DefaultParameters;
        Statement last(db, "Select Parameters from review_parameters order by Id desc limit 1");
        if (!last.step())
            return DefaultParameters;
        // Only the newest row is tried: if its text is unusable, the defaults are used, not an
        // older row.
        return ParseParameters(last.text(0)).value_or(DefaultParameters);
    } catch (const DbError&) {
        return DefaultParameters;
    }
}

QList<KeptParameters> ParameterHistory(Database& db)
{
    QList<KeptParameters> out;
    if (!HasParameterTable(db))
        return out;
    Statement q(db,
                "Select KeptAt, Reviews, LogLoss, RmseBins, Parameters from review_parameters "
                "order by Id");
    // An unusable row is skipped, so the list can be shorter than the table.
    while (q.step())
        if (const std::optional<Parameters> w = ParseParameters(q.text(4)))
            out << KeptParameters {*w, q.integer(0), int(q.integer(1)), q.real(2), q.real(3)};
    return out;
}

void EnsureParametersTable(Database& db)
{
    db.exec(MakeTable);
}

void KeepParameters(Database& db, const KeptParameters& kept)
{
    // The table has to exist before the insert names it.
    EnsureParametersTable(db);
    Statement insert(db,
                     "Insert into review_parameters (KeptAt, Reviews, LogLoss, RmseBins, "
                     "Parameters) values (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, kept.at)
        .bind(2, kept.reviews)
        .bind(3, kept.logLoss)
        .bind(4, kept.rmseBins)
        .bind(5, ParametersText(kept.w));
    insert.run();
}

bool FitsBetter(const Evaluation& fresh, const Evaluation& current)
{
    // Equal log loss is not better, so fitting the same parameters again adds no row. A NaN figure
    // fails its comparison, which leaves the current parameters in use.
    return fresh.items > 0 && fresh.logLoss < current.logLoss && fresh.rmseBins <= current.rmseBins;
}

}

std::optional<CommandStore> FindCommandStore(const char* verb, QTextStream& err)
{
    CommandStore store {FindDataFolder() + QStringLiteral("LexorinDB.db"), {}};
    const QFileInfo info(store.path);
    // isFile() follows symbolic links, so a link to a regular file has to be refused separately.
    if (info.isSymLink() || !info.isFile()) {
        err << "lexorin: no store to " << verb << " at " << store.path << Qt::endl;
        return std::nullopt;
    }
    // When the settings can't be read, store.prefs keeps its default values.
    if (const std::optional<QByteArray> text = ReadRegularFile(ReviewPrefsPath(), 4096))
        store.prefs = DecodeReviewPrefs(*text);
    return store;
}

int OptimizeFromCommandLine(QTextStream& out, QTextStream& err)
{
    using namespace review;
    const std::optional<CommandStore> store = FindCommandStore("optimize", err);
    if (!store)
        return 1;
    const QString& path = store->path;
    const ReviewPrefs& prefs = store->prefs;
    Database db;
    try {
        db.open(path);
        EnsureReviewTables(db);
        out << "Optimizing " << path << Qt::endl;
        const TrainingSet set = ReadTrainingSet(db);
        // Read before anything is kept, so the comparison is with the parameters in use until now.
        const Parameters current = StoredParameters(db);
        const FitResult fit = FitParameters(set);
        const Evaluation before = Evaluate(set, current);
        const Evaluation after = Evaluate(set, fit.parameters);
        out << "Reviews: " << set.reviews.size() << ", training items: " << set.items.size() << " ("
            << fit.trainItems << " after the outlier filter)" << Qt::endl;
        // Whatever the outcome, the parameters are measured and compared the same way: even the
        // defaults, given for too few reviews, can replace the current ones if they fit better.
        const char* how = fit.outcome == FitResult::Trained ? "fitted"
            : fit.outcome == FitResult::Pretrained ? "initial stabilities fitted, the rest the defaults"
                                                   : "too few reviews to fit: the defaults";
        out << "New parameters (" << how << "):" << Qt::endl;
        out << ParametersText(fit.parameters) << Qt::endl;
        const auto fitLine = [&](const char* which, const Evaluation& e) {
            if (e.items == 0)
                out << which << ": nothing to measure them on" << Qt::endl;
            else
                out << which << ": log loss " << QString::number(e.logLoss, 'f', 6) << ", RMSE(bins) "
                    << QString::number(e.rmseBins, 'f', 6) << Qt::endl;
        };
        fitLine("Current parameters", before);
        fitLine("New parameters", after);
        Parameters kept = current;
        if (FitsBetter(after, before)) {
            KeepParameters(db,
                           {fit.parameters, QDateTime::currentSecsSinceEpoch(), int(set.reviews.size()),
                            after.logLoss, after.rmseBins});
            kept = fit.parameters;
            out << "The new parameters fit better: they are kept." << Qt::endl;
        } else {
            out << "The new parameters do not fit better: the current ones are kept." << Qt::endl;
        }
        // Runs even when the current parameters stay, and uses the learner's own retention.
        const CheckReport report = RebuildStates(db, Scheduler(prefs.retention, kept));
        out << "Review state rebuilt: " << report.words << " words, " << report.logRows << " log rows."
            << Qt::endl;
    } catch (const DbError& e) {
        err << "lexorin: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::bad_alloc&) {
        err << "lexorin: not enough memory to optimize" << Qt::endl;
        return 1;
    }
    return 0;
}
