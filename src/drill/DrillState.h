#pragma once
// The drill's run-time state: the current word, the work list, the history and
// the round counters. Reset at start-up and by the clear operations.
#include <QList>
#include <QString>
#include <QVector>

// One record of the work list and of the history.
struct RandomWord {
    QString Tail;            // tail name (up to 8 characters)
    QString Word;            // the word (up to 48 characters)
    QString Type;            // kind code: O, D, I, Q, V, Z, G, X
    QString Phrase;          // phrase in phrase mode
    QString Transcription;   // transcription code
    int WNomer = 0;          // word number in its tail
    int PNomer = 0;          // phrase number (in the history: the round)
    int Mark = 0;            // 0 none, 1 learnt, 2 stubborn
    int Root = 0;            // main word of a related word
    int Meaning = 0;         // meaning number of the phrase
    bool InConspect = false;
    int Next = -1;           // index of the next record in a work list, -1 none
};
using PWord = RandomWord*;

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

extern QVector<RandomWord> History;   // HistorySize slots once erased
extern int HistoryPos;

extern QList<RandomWord> WorkList;
extern bool WorkListStale;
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
extern int LookupIndex;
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
