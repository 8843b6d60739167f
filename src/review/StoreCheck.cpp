#include "review/StoreCheck.h"

#include <QFileInfo>
#include <QTextStream>

#include "app/Globals.h"
#include "review/ReviewPrefs.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/FileRead.h"

namespace {

bool HasTable(Database& db, const char* name)
{
    Query q(db);
    q.SQL << QStringLiteral("Select count(*) from sqlite_master where type='table' and lower(name)='%1'")
                 .arg(QString::fromLatin1(name));
    q.open();
    return q.asInteger(0) > 0;
}

}

StoreCheck CheckStore(Database& db, const review::Scheduler& scheduler)
{
    StoreCheck check;
    try {
        Query q(db);
        q.SQL << QStringLiteral("PRAGMA integrity_check(20)");
        q.open();
        QStringList problems;
        for (q.first(); !q.eof(); q.next())
            problems << q.asString(0);
        check.integrity = problems.join(QLatin1Char('\n'));
        check.vocTable = HasTable(db, "voc");
        check.phrasesTable = HasTable(db, "phrases");
        if (check.integrity != "ok")
            return check;   // a damaged file is not written to
        const bool hadReview = HasTable(db, "review_log") && HasTable(db, "review_state");
        review::EnsureReviewTables(db);
        check.reviewTablesMade = !hadReview;
        if (check.vocTable) {
            check.review = review::RebuildStates(db, scheduler);
            review::FindOrphans(db, check.review);
            check.rebuilt = true;
        }
    } catch (const DbError& e) {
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
    if (c.rebuilt) {
        const review::CheckReport& r = c.review;
        lines << Tr(ru, "Журнал повторений: %1 записей, %2 слов.", "Review log: %1 rows, %2 words.")
                     .arg(r.logRows).arg(r.words);
        if (r.statesAdded + r.statesChanged + r.statesRemoved == 0)
            lines << Tr(ru, "Состояние повторения совпадает с журналом.",
                        "The review state agrees with the log.");
        else
            lines << Tr(ru, "Состояние повторения восстановлено по журналу: добавлено %1, исправлено %2, "
                            "удалено %3.",
                        "The review state was rebuilt from the log: %1 added, %2 corrected, %3 removed.")
                         .arg(r.statesAdded).arg(r.statesChanged).arg(r.statesRemoved);
        if (r.orphanWords > 0) {
            lines << Tr(ru, "Слов с записями журнала, но без слова в хвостах: %1 (%2 записей; они сохранены).",
                        "Words with log rows but no word in any tail: %1 (%2 rows; they are kept).")
                         .arg(r.orphanWords).arg(r.orphanRows);
            for (const review::WordKey& k : r.orphanSample)
                lines << QStringLiteral("  %1 %2 %3").arg(k.tn).arg(k.wnomer).arg(k.word);
        }
    }
    lines << (c.whole() ? Tr(ru, "База цела.", "The store is whole.")
                        : Tr(ru, "База не цела.", "The store is not whole."));
    return lines;
}

int CheckFromCommandLine(QTextStream& out, QTextStream& err)
{
    const QString path = FindDataFolder() + QStringLiteral("LexorinDB.db");
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) {
        err << "lexorin: no store to check at " << path << Qt::endl;
        return 1;
    }
    ReviewPrefs prefs;
    if (const std::optional<QByteArray> text = ReadRegularFile(ReviewPrefsPath(), 4096))
        prefs = DecodeReviewPrefs(*text);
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
    if (kept.outcome == BackupOutcome::LowSpace || kept.outcome == BackupOutcome::Failed)
        err << "lexorin: " << BackupMessage(kept).en << Qt::endl;
    const StoreCheck check = CheckStore(db, review::Scheduler(prefs.retention));
    out << "Checking " << path << Qt::endl;
    for (const QString& line : CheckReportLines(check, false))
        out << line << Qt::endl;
    return check.whole() ? 0 : 1;
}
