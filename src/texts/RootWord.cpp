#include "texts/RootWord.h"

#include "drill/DrillState.h"
#include "store/Database.h"
#include "texts/TextAreaState.h"
#include "texts/TextRuns.h"

QString RootWordByRootNumber(Database& db, int RootNumber, const QString& tail)
{
    Query q(db);
    q.SQL << QStringLiteral("Select Word, Transcription from voc where")
          << QStringLiteral("(WNomer=") + QString::number(RootNumber) + QStringLiteral(") and (Tail='")
                 + TwoQuotes(tail) + QStringLiteral("')");
    q.open();
    HomonymCount = 0;
    if (q.recordCount() == 0)
        return QString();
    q.first();
    HomonymCount = HomonymDigitOfCode(q.asString(QStringLiteral("Transcription")));
    return q.asString(QStringLiteral("Word"));
}

QString RootWordByRootNumber(Database& db, int RootNumber)
{
    return RootWordByRootNumber(db, RootNumber, CurrentTail);
}
