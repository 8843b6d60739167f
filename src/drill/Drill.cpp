#include "drill/Drill.h"

void Drill::BackForwardErase()
{
    History = QVector<RandomWord>(HistorySize);
    HistoryPos = 1;
}

void Drill::ReleaseWorkLists()
{
    if (!WorkListStale)
        WorkList.clear();
    WorkListStale = true;
    if (PhraseListActive)
        PhraseCountList.clear();
    PhraseListActive = false;
}

QString Drill::CurrentExamplesKey() const
{
    return CurrentTail + u'\n' + QString::number(CurrentWordNumber) + u'\n' + CurrentWord;
}

void Drill::ExamplesFollowCurrentWord()
{
    if (!ExamplesFresh && ExamplesKey != CurrentExamplesKey())
        ExamplesFresh = true;
}
