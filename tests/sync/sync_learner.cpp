// A learner without a window, for the tests that run the real program beside
// it: grades, marks and undoes in the store of the data folder
// ($XDG_DATA_HOME/Lexorin) through the same core calls as the windows (the
// review mode's grade, the mark dialog's mark, the undo of a grade), with the
// settings of review of $XDG_CONFIG_HOME/lexorin/review.conf.
//
// One action a line on the standard input, its fields separated by tabs:
//   grade TN WNOMER WORD RATING UTC-SECONDS
//   mark TAIL WNOMER WORD MARK
//   undo                  (the last grade given by this run)
// Prints each action done; exits 1 at the first that fails.
#include <QCoreApplication>
#include <QList>
#include <QTextStream>
#include <cstdio>
#include <optional>

#include "review/OptimizeCommand.h"
#include "review/ReviewStore.h"
#include "review/Undo.h"
#include "store/Database.h"

namespace {

int Fail(QTextStream& err, const QString& line, const QString& why)
{
    err << "sync_learner: " << why << ": " << line << Qt::endl;
    return 1;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr), in(stdin);
    const std::optional<CommandStore> store = FindCommandStore("grade", err);
    if (!store)
        return 1;
    Database db;
    QList<review::UndoEntry> grades;
    try {
        db.open(store->path);
        review::EnsureReviewTables(db);
        const review::Scheduler scheduler(store->prefs.retention, review::StoredParameters(db));
        QString line;
        while (in.readLineInto(&line)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            bool ok = true;
            const auto number = [&](int i) {
                bool isNumber = false;
                const qint64 n = f.value(i).toLongLong(&isNumber);
                ok = ok && isNumber;
                return n;
            };
            if (f[0] == QLatin1String("grade") && f.size() == 6) {
                const review::WordKey key {int(number(1)), int(number(2)), f[3]};
                const int rating = int(number(4));
                const qint64 at = number(5);
                if (!ok)
                    return Fail(err, line, QStringLiteral("not a grade"));
                const review::Card shown = review::LoadCard(db, key, scheduler);
                const review::GradeResult result = review::Grade(db, scheduler, key, at, rating, shown);
                if (!result.graded)
                    return Fail(err, line, QStringLiteral("graded meanwhile"));
                grades.append(review::GradeEntry(key, result, rating));
                out << "graded " << key.word << " " << rating << " at " << result.at << Qt::endl;
            } else if (f[0] == QLatin1String("mark") && f.size() == 5) {
                const int wnomer = int(number(2));
                const int mark = int(number(4));
                if (!ok)
                    return Fail(err, line, QStringLiteral("not a mark"));
                const review::UndoEntry entry = review::SetMark(db, f[3], wnomer, f[1], mark);
                if (entry.rows.isEmpty())
                    return Fail(err, line, QStringLiteral("no such word"));
                out << "marked " << f[3] << " " << mark << Qt::endl;
            } else if (f[0] == QLatin1String("undo") && f.size() == 1) {
                if (grades.isEmpty())
                    return Fail(err, line, QStringLiteral("no grade to undo"));
                review::UndoEntry entry = grades.takeLast();
                const review::UndoOutcome outcome = review::Revert(db, scheduler, entry);
                if (!outcome.done)
                    return Fail(err, line, outcome.refusal.en);
                out << "undone the grade of " << entry.key.word << Qt::endl;
            } else {
                return Fail(err, line, QStringLiteral("not an action"));
            }
        }
    } catch (const DbError& e) {
        err << "sync_learner: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
