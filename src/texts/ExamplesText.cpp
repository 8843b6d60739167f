#include "texts/ExamplesText.h"

#include "drill/WorkList.h"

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
