#pragma once
// The examples of a word without the window: the label texts (the query and
// the walk are the drill's, drill/Examples.h).
#include <QString>
#include <QStringList>

#include "drill/Examples.h"

// CountLabel: "(" + i + " из " + n + ")" or "(" + i + " of  " + n + ")".
QString CountLabelText(int what, int outOfWhat, bool russian);
// ExtraOutLabel: "-  примеры" / "-  examples".
QString ExamplesLabelText(bool russian);
// ExtraOutLabel without examples: "примеров не найдено" / "no examples".
QString NoExamplesText(bool russian);
// OutLabel: the word with its first character upper-cased, in double quotes.
QString ExamplesWordLabelText(const QString& word);
