/*
 * Keeps the mark and example state in globals, and sets ExamplesFresh once the stored key differs
 * from the current word's key.
 */
#include "texts/MeaningExamplesState.h"

#include "drill/DrillState.h"

int MeaningMarkPos = 0;
ConspectMeaningTable ConspectMeaningNumbers{};
bool ExamplesShown = false;
int ExampleIndex = 1;
QString ExamplesKey;

QString CurrentExamplesKey()
{
    return CurrentTail + u'\n' + QString::number(CurrentWordNumber) + u'\n' + CurrentWord;
}

void ExamplesFollowCurrentWord()
{
    if (!ExamplesFresh && ExamplesKey != CurrentExamplesKey())
        ExamplesFresh = true;
}
