/*
 * Checks a store in a fixed order, mends its review tables from the log and turns the result into
 * lines for the learner or the console. CheckStore fills one StoreCheck as it goes, so a step that
 * fails leaves the findings before it in place, and CheckReportLines later reads that struct
 * without touching the database. The integrity test comes before anything that writes, and the
 * re-dating of future rows before the rebuild that replays the log. The command line entry makes a
 * backup attempt ahead of all this, while ReplayKeptHistory replays a single tail with the
 * learner's own scheduler settings.
 */
#include "review/StoreCheck.h"

#include <QDateTime>
#include <QTextStream>

#include "app/Globals.h"
#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/FileRead.h"

namespace {

// The stored name is lowered before the comparison but `name` is not, so callers must pass it in
// lower case. A view of the same name does not count. The aggregate gives one row even when
// nothing matches, so the value is read without an eof test.
bool HasTable(Database& db, const char* name)
{
    Query q(db);
    q.SQL << QStringLiteral("Select count(*) from sqlite_master where type='table' and lower(name)='%1'")
                 .arg(QString::fromLatin1(name));
    q.open();
    return q.asInteger(0) > 0;
}

}

// Two try blocks keep two kinds of failure apart: the inner one covers the steps that write and
// fills writeError, the outer one covers the reading around them and fills error. A DbError from
// either ends up in the result and is not thrown on to the caller.
StoreCheck CheckStore(Database& db, const review::Scheduler& scheduler, const CheckOptions& options)
{
    StoreCheck check;
    // Zero stands for the system clock. The time is taken once, so that the re-dating and the
    // later count of future rows use the same moment.
    check.now = options.now != 0 ? options.now : QDateTime::currentSecsSinceEpoch();
    try {
        Query q(db);
        q.SQL << QStringLiteral("PRAGMA integrity_check(20)");
        q.open();
        QStringList problems;
        for (q.first(); !q.eof(); q.next())
            problems << q.asString(0);
        // A sound store gives the single row "ok"; otherwise there is a row for each problem, at
        // most 20. Joined with line breaks, the text equals "ok" only in the first case.
        check.integrity = problems.join(QLatin1Char('\n'));
        check.vocTable = HasTable(db, "voc");
        check.phrasesTable = HasTable(db, "phrases");
        if (check.integrity != "ok")
            return check;   // a damaged file is not written to
        // Read before EnsureReviewTables, which makes missing tables: asked afterwards, the answer
        // would be true in every case. One table missing out of the two is enough for
        // reviewTablesMade.
        const bool hadReview = HasTable(db, "review_log") && HasTable(db, "review_state");
        try {
            review::EnsureReviewTables(db);
            check.reviewTablesMade = !hadReview;
            if (check.vocTable) {
                // Re-dating goes first so that the rebuild replays the log with its final times.
                // It replays the states of the words it moves itself, so those changes are not
                // counted again as corrections by the rebuild.
                if (options.redateFuture)
                    check.redated = review::RedateFuture(db, scheduler, check.now);
                check.review = review::RebuildStates(db, scheduler);
                check.rebuilt = true;
            }
        } catch (const DbError& e) {
            check.writeError = e.message();
            check.redated.clear();
            check.review = review::CheckReport();
            return check;
        }
        // The rebuild has found the words with log rows and no voc row.
        if (check.vocTable)
            check.future = review::CountFutureRows(db, check.now);
    } catch (const DbError& e) {
        // What was found before the error stays. If only the count of future rows fails, rebuilt
        // is already true and the rebuild's figures are still reported.
        check.error = e.message();
    }
    return check;
}

QStringList CheckReportLines(const StoreCheck& c, bool ru)
{
    QStringList lines;
    if (!c.error.isEmpty())
        lines << Tr(ru, "Проверка прервана ошибкой базы: %1", "The check stopped on a database error: %1")
                     .arg(c.error);
    // An empty text means that the integrity query gave no result, so neither line is written; the
    // error line above covers that case.
    if (c.integrity == "ok")
        lines << Tr(ru, "Целостность базы: в порядке.", "Store integrity: ok.");
    else if (!c.integrity.isEmpty())
        lines << Tr(ru, "База повреждена: %1", "The store is damaged: %1").arg(c.integrity);
    if (!c.vocTable)
        lines << Tr(ru, "Нет таблицы слов (voc).", "The table of words (voc) is missing.");
    if (!c.phrasesTable)
        lines << Tr(ru, "Нет таблицы фраз (phrases).", "The table of phrases (phrases) is missing.");
    if (c.reviewTablesMade)
        lines << Tr(ru, "Таблицы повторения созданы.", "The review tables were made.");
    // Without a finished rebuild the figures are still their initial zeros and would read as real
    // results, so none of them is shown.
    if (c.rebuilt) {
        const review::CheckReport& r = c.review;
        lines << Tr(ru, "Журнал повторений: %1 записей, %2 слов.", "Review log: %1 rows, %2 words.")
                     .arg(r.logRows)
                     .arg(r.words);
        if (r.statesAdded + r.statesChanged + r.statesRemoved == 0)
            lines << Tr(ru, "Состояние повторения совпадает с журналом.",
                        "The review state agrees with the log.");
        else
            lines << Tr(ru,
                        "Состояние повторения восстановлено по журналу: добавлено %1, исправлено %2, "
                        "удалено %3.",
                        "The review state was rebuilt from the log: %1 added, %2 corrected, %3 removed.")
                         .arg(r.statesAdded)
                         .arg(r.statesChanged)
                         .arg(r.statesRemoved);
        if (r.stateTableRemade)
            lines << Tr(ru, "Таблица состояния повторения потеряла свой ключ и создана заново.",
                        "The review state table had lost its key and was made anew.");
        if (r.damagedRows > 0) {
            QStringList ids;
            for (qint64 id : r.damagedSample)
                ids << QString::number(id);
            // The sample may hold fewer Ids than there are damaged rows, and the ellipsis says so:
            // 12 rows with 10 Ids sampled end in ", …", while 3 rows with 3 Ids do not. The tail
            // numbers below follow the same rule.
            lines << Tr(ru, "Повреждённых записей журнала: %1 (они сохранены, но не учтены; Id %2).",
                        "Damaged log rows: %1 (kept, not replayed; Id %2).")
                         .arg(r.damagedRows)
                         .arg(ids.join(QStringLiteral(", "))
                              + (r.damagedRows > ids.size() ? QStringLiteral(", …") : QString()));
        }
        if (r.keptTails > 0) {
            QStringList tns;
            for (int tn : r.keptTailSample)
                tns << QString::number(tn);
            lines << Tr(ru,
                        "Сохранённая история повторения хвостов, которых нет в базе: хвостов %1 "
                        "(номера %2), слов %3, записей %4.",
                        "Kept review history of tails not in the store: %1 tails (numbers %2), "
                        "%3 words, %4 rows.")
                         .arg(r.keptTails)
                         .arg(tns.join(QStringLiteral(", "))
                              + (r.keptTails > tns.size() ? QStringLiteral(", …") : QString()))
                         .arg(r.keptWords)
                         .arg(r.keptRows);
        }
        for (const review::Redated& d : c.redated)
            lines << Tr(ru, "Запись %1 (%2 %3 %4) перенесена с %5 на %6.",
                        "Row %1 (%2 %3 %4) re-dated from %5 to %6.")
                         .arg(d.id)
                         .arg(d.key.tn)
                         .arg(d.key.wnomer)
                         .arg(d.key.word)
                         .arg(review::TimeText(d.from))
                         .arg(review::TimeText(d.to));
        if (!c.redated.isEmpty())
            lines << Tr(ru, "Перенесено на текущее время записей журнала: %1.",
                        "Log rows re-dated to now: %1.")
                         .arg(c.redated.size());
        if (c.future.rows > 0)
            lines << Tr(ru,
                        "Записей журнала с датой позже текущего времени: %1 (последняя — %2; часы "
                        "компьютера, видимо, были переведены вперёд). Их переносит на текущее время "
                        "lexorin --check --redate-future.",
                        "Log rows dated after now: %1 (the latest at %2; the computer's clock was "
                        "probably set ahead). lexorin --check --redate-future re-dates them to now.")
                         .arg(c.future.rows)
                         .arg(review::TimeText(c.future.latest));
        if (r.orphanWords > 0) {
            lines << Tr(ru,
                        "Слов с записями журнала, но без слова в хвостах: %1 (%2 записей; они сохранены).",
                        "Words with log rows but no word in any tail: %1 (%2 rows; they are kept).")
                         .arg(r.orphanWords)
                         .arg(r.orphanRows);
            for (const review::WordKey& k : r.orphanSample)
                lines << QStringLiteral("  %1 %2 %3").arg(k.tn).arg(k.wnomer).arg(k.word);
        }
    }
    // Stands outside the rebuilt block because a failed write returns before rebuilt is set.
    if (!c.writeError.isEmpty())
        lines << Tr(ru, "Проверка не смогла записать то, что восстановила (%1): база осталась, как была.",
                    "The check could not write what it rebuilt (%1): the store is as it was.")
                     .arg(c.writeError);
    lines << (c.whole() ? Tr(ru, "База цела.", "The store is whole.")
                        : Tr(ru, "База не цела.", "The store is not whole."));
    return lines;
}

namespace {

// The learner's scheduler: the retention of the review settings file and the
// parameters kept in the store.
review::Scheduler LearnersScheduler(Database& db)
{
    // The default preferences stay in force when the settings file gives no text.
    ReviewPrefs prefs;
    if (const std::optional<QByteArray> text = ReadRegularFile(ReviewPrefsPath(), 4096))
        prefs = DecodeReviewPrefs(*text);
    return review::Scheduler(prefs.retention, review::StoredParameters(db));
}

}

void ReplayKeptHistory(Database& db, int tn)
{
    review::ReplayTail(db, LearnersScheduler(db), tn);
}

// Returns 0 only for a whole store with no write error; a store that is not found or does not open
// gives 1, like a failed check. The report goes to `out`, other messages to `err`.
int CheckFromCommandLine(bool redateFuture, QTextStream& out, QTextStream& err)
{
    const std::optional<CommandStore> store = FindCommandStore("check", err);
    if (!store)
        return 1;
    const QString& path = store->path;
    Database db;
    try {
        db.open(path);
    } catch (const DbError& e) {
        err << "lexorin: " << e.message() << Qt::endl;
        return 1;
    }
    // The check may rebuild the review state: the store as it was is kept first.
    BackupRequest backup;
    backup.storePath = path;
    backup.folder = BackupFolder(FindDataFolder());
    const BackupResult kept = MakeBackup(backup);
    // A backup that could not be made is reported but does not stop the check.
    if (kept.outcome == BackupOutcome::LowSpace || kept.outcome == BackupOutcome::Failed)
        err << "lexorin: " << BackupMessage(kept).en << Qt::endl;
    CheckOptions options;
    options.redateFuture = redateFuture;
    const StoreCheck check =
        CheckStore(db, review::Scheduler(store->prefs.retention, review::StoredParameters(db)), options);
    out << "Checking " << path << Qt::endl;
    for (const QString& line : CheckReportLines(check, false))
        out << line << Qt::endl;
    return check.whole() && check.writeError.isEmpty() ? 0 : 1;
}
