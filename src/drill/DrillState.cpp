/*
 * Defines the drill's shared globals with their start values, plus two functions that put the
 * history and the lists back to empty. History has no slots until BackForwardErase has run, so
 * that call must come before a slot is indexed.
 */
#include "drill/DrillState.h"

QString CurrentWord;
QString CurrentTail;
int CurrentWordNumber = 0;
QString CurrentType;
int CurrentRoot = 0;
int CurrentMark = 0;
bool CurrentInConspect = false;
QString CurrentTranscription;
QString CurrentPhrase;
QString SavedPhrase;
QString LastPhrase;
int CurrentMeaning = 0;
int SavedMeaning = 0;

QVector<RandomWord> History;
int HistoryPos = 1;

WorkListRing WorkList;
bool WorkListStale = true;
bool RoundChanged = false;
bool TypedWordCapital = false;
bool ConspectField = false;
bool StubbornField = false;
QString CurrentTailStem;
QList<PhraseCount> PhraseCountList;
bool PhraseListActive = false;

int RoundNumber = 0;   // 1 only after the first reset
int ExampleRound = 1;
int RelatedRound = 1;
bool ExamplesFresh = true;
bool LookedUp = false;
bool MeaningShown = false;
bool RelatedMode = false;
bool JumpedToMain = false;
QString LookupWord;
QString LookupIndex;
int PreviousMode = 0;
int PreviousWordBoxIndex = -2;

int ShownText = ShownNone;

void BackForwardErase()
{
    History = QVector<RandomWord>(HistorySize);
    HistoryPos = 1;
}

// Each flag tells whether its list still needs dropping, so a second call clears nothing and
// leaves the flags as they are.
void ReleaseWorkLists()
{
    if (!WorkListStale)
        WorkList.clear();
    WorkListStale = true;
    if (PhraseListActive)
        PhraseCountList.clear();
    PhraseListActive = false;
}
