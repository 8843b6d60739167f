/*
 * Fetches the word stored under a root number within one tail, and takes the homonym digit from
 * the same row's transcription code.
 */
#include "texts/RootWord.h"

#include "store/Database.h"
#include "texts/Transcription.h"

QString RootWordByRootNumber(Database& db, int RootNumber, const QString& tail, int& homonymCount)
{
    Query q(db);
    q.SQL << QStringLiteral("Select Word, Transcription from voc where")
          << QStringLiteral("(WNomer=") + QString::number(RootNumber) + QStringLiteral(") and (Tail='")
            + TwoQuotes(tail) + QStringLiteral("')");
    q.open();
    // Reset before the row check, so a miss leaves 0 and not the caller's earlier count.
    homonymCount = 0;
    if (q.recordCount() == 0)
        return QString();
    q.first();
    homonymCount = HomonymDigit(q.asString(QStringLiteral("Transcription")));
    return q.asString(QStringLiteral("Word"));
}
