/*
 * Works out a word's next mark, the SQL linking main and related words, and the next position in a
 * related-words browse. Both queries share RootAndTail, since the Root of a related word holds the
 * WNomer of its main word and the tail must match too.
 */
#include "drill/MarksQuery.h"

#include "store/Database.h"

int ToggledMark(int kind, int currentMark)
{
    return currentMark == kind ? MarkNone : kind;
}

static QString RootAndTail(const char* column, int number, const QString& tail)
{
    return QStringLiteral("(") + QLatin1String(column) + QStringLiteral("=") + QString::number(number)
        + QStringLiteral(") and (Tail='") + TwoQuotes(tail) + QStringLiteral("')");
}

QStringList RelatedWordsQuery(int wordNumber, const QString& tail)
{
    return {QStringLiteral("Select * from voc where"), RootAndTail("Root", wordNumber, tail),
            QStringLiteral("and ((Type='D') or (Type='Q') or (Type='I') or (Type='V'))")};
}

QStringList MainWordQuery(int root, const QString& tail)
{
    return {QStringLiteral("Select * from voc where"), RootAndTail("WNomer", root, tail)};
}

QString FirstCapital(const QString& word)
{
    if (word.isEmpty())
        return word;
    return word.left(1).toUpper() + word.mid(1);
}

RelatedStep StepRelated(RelatedStep at, int rows, bool forward)
{
    if (rows <= 0)
        return at;
    if (forward) {
        // Testing with >= also brings a position beyond a shortened list back to 1. With 3 rows,
        // position 3 in round 1 steps to 1 in round 2, and backward from there to 3 in round 1.
        if (at.pos >= rows) {
            at.pos = 1;
            ++at.round;
        } else {
            ++at.pos;
        }
    } else if (at.pos <= 1) {
        if (at.round > 1) {
            at.pos = rows;
            --at.round;
        } else {
            at.pos = 1;
        }
    } else {
        --at.pos;
    }
    return at;
}
