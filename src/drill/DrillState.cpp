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

QList<RandomWord> WorkList;
bool WorkListStale = true;
QList<PhraseCount> PhraseCountList;
bool PhraseListActive = false;

int RoundNumber = 1;
int ExampleRound = 1;
int RelatedRound = 1;
bool ExamplesFresh = true;
bool LookedUp = false;
bool MeaningShown = false;
bool RelatedMode = false;
bool JumpedToMain = false;
QString LookupWord;
int LookupIndex = 0;
int PreviousMode = 0;
int PreviousWordBoxIndex = -1;

int ShownText = ShownNone;

void BackForwardErase()
{
    History = QVector<RandomWord>(HistorySize);
    HistoryPos = 1;
}

void ReleaseWorkLists()
{
    if (!WorkListStale)
        WorkList.clear();
    WorkListStale = true;
    if (PhraseListActive)
        PhraseCountList.clear();
    PhraseListActive = false;
}
