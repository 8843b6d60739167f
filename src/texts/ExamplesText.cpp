#include "texts/ExamplesText.h"

#include "drill/WorkList.h"
#include "store/Database.h"

QStringList ExamplesQueryLines(const QString& word, int wordNumber, bool conspectBox)
{
    QStringList sql;
    sql << "Select Meaning, PNomer, Phrase from voc, phrases";
    sql << "where (voc.TN=phrases.NomerHvosta) and (voc.WNomer=phrases.NomerSlova) and (Word='"
               + TwoQuotes(word) + "') and (WNomer=" + QString::number(wordNumber)
               + ") and (Phrase<>'')";
    if (conspectBox)
        sql << "and phrases.Konspekt=True";
    sql << "order by Meaning, PNomer";
    return sql;
}

QString CountLabelText(int what, int outOfWhat, bool russian)
{
    return "(" + QString::number(what) + (russian ? QString::fromUtf8(" из ") : QString(" of  "))
           + QString::number(outOfWhat) + ")";
}

QString ExamplesLabelText(bool russian)
{
    return russian ? QString::fromUtf8("-  примеры") : QString("-  examples");
}

QString NoExamplesText(bool russian)
{
    return russian ? QString::fromUtf8("примеров не найдено") : QString("no examples");
}

QString ExamplesWordLabelText(const QString& word)
{
    // A word is never longer than the drill keeps one; a longer text (a
    // damaged store's) would make the label too wide to lay out.
    QString w = word.size() > WordLength ? word.left(WordLength) + QChar(0x2026) : word;
    if (!w.isEmpty())
        w[0] = w.at(0).toUpper();
    return "\"" + w + "\"";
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
