#pragma once
// The drill's run-time state: the current word, the work list, the history and
// the round counters. Reset at start-up and by the clear operations.
#include <QList>
#include <QString>
#include <QVector>

#include "drill/WorkList.h"

// A node of the phrase-limit list: how many phrases of a word were shown this round.
struct PhraseCount {
    QString Word;
    int Count = 0;
};

constexpr int HistorySize = 101;

extern QString CurrentWord;
extern QString CurrentTail;
extern int CurrentWordNumber;
extern QString CurrentType;
extern int CurrentRoot;
extern int CurrentMark;
extern bool CurrentInConspect;
extern QString CurrentTranscription;
extern QString CurrentPhrase;
extern QString SavedPhrase;
extern QString LastPhrase;
extern int CurrentMeaning;
extern int SavedMeaning;

extern QVector<RandomWord> History;   // HistorySize slots once erased: entries -100 .. 0
extern int HistoryPos;                // 1 while new words are drawn, -100 .. 0 looking back

extern WorkListRing WorkList;         // its count() is the work-list count
extern bool WorkListStale;
extern bool RoundChanged;             // a round has ended: the round label is due
extern bool TypedWordCapital;         // the typed word ends in a capital Latin letter
extern bool ConspectField;            // coverage "Конспекты" chosen
extern bool StubbornField;            // coverage "«Упрямые»" chosen
extern QString CurrentTailStem;       // TailStem of the tail box's tail (capitals)
extern QList<PhraseCount> PhraseCountList;
extern bool PhraseListActive;

extern int RoundNumber;
extern int ExampleRound;
extern int RelatedRound;
extern bool ExamplesFresh;
extern bool LookedUp;
extern bool MeaningShown;
extern bool RelatedMode;
extern bool JumpedToMain;
extern QString LookupWord;
extern QString LookupIndex;           // a homonym digit "1" to "4", or empty
extern int PreviousMode;
extern int PreviousWordBoxIndex;

// The text view shown in the text area: 0 none; 1 novella, 2 conspect,
// 3 main vocabulary, 4x additional vocabulary.
constexpr int ShownNone = 0;
extern int ShownText;

// Gives the history a fresh set of HistorySize empty slots; HistoryPos := 1.
void BackForwardErase();
// Drops the work list unless it is already stale, then marks it stale; drops
// the phrase-limit list when it is active.
void ReleaseWorkLists();
