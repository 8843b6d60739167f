/*
 * Builds the SQL that lists a word's phrases and steps a cursor through a given number of result
 * rows, counting a round at each wrap.
 */
#include "drill/Examples.h"

#include "store/Database.h"

QStringList ExamplesQueryLines(const QString& word, int wordNumber, bool conspectBox)
{
    QStringList sql;
    sql << "Select Meaning, PNomer, Phrase from voc, phrases";
    sql << "where (voc.TN=phrases.NomerHvosta) and (voc.WNomer=phrases.NomerSlova) and (Word='"
            + TwoQuotes(word) + "') and (WNomer=" + QString::number(wordNumber) + ") and (Phrase<>'')";
    if (conspectBox)
        sql << "and phrases.Konspekt=True";
    sql << "order by Meaning, PNomer";
    return sql;
}

void ExampleWalk::forward()
{
    if (count <= 0)
        return;
    if (fresh) {
        fresh = false;
        row = 0;
        index = 1;
        round = 1;
        return;
    }
    ++row;
    ++index;
    // With 3 rows, a press on row 2 (index 3) in round 1 gives row 0, index 1, round 2; back()
    // from there returns to row 2, index 3, round 1.
    if (row >= count) {
        row = 0;
        index = 1;
        ++round;
    }
}

void ExampleWalk::back()
{
    if (count <= 0)
        return;
    if (row > 0) {
        --row;
        if (index > 1)
            --index;
        return;
    }
    if (round > 1) {
        row = count - 1;
        index = count;
        --round;
    }
}
