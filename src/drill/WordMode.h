#pragma once
// Word mode on the drill state (drill/DrillState.h), without windows: the
// rebuild of the work list from the drill query, the pick of a new word with
// the end of a round, and the history of shown words with its back and
// forward steps. The main window adds the display.
#include <QStringList>

#include "drill/DrillState.h"

class Query;

// Runs `sql` on the query object (closed first) and builds WorkList from all
// its rows; clears WorkListStale. Throws DbError (WorkListStale then stays set).
void RebuildWorkList(Query& q, const QStringList& sql);

// Draws a new word from WorkList (the query q is the open drill query):
// picks by `rule`, makes the record current, stores it in the history unless
// `phraseMode`, unlinks it, and when the list is empty and no word is looked
// up, ends the round (RoundNumber + 1, RoundChanged) and builds the list again
// from the rows of q without running it again. Returns false, touching
// nothing, when there is nothing to pick.
bool DrawNewWord(Query& q, const PickRule& rule, bool phraseMode);

// The current-word state from a record, and a record of the current word.
void MakeCurrent(const RandomWord& r);
RandomWord CurrentRecord();

// History entry k, k from -100 (oldest) to 0 (newest).
RandomWord& HistoryEntry(int k);
// Shifts the history one place back (entry k + 1 into entry k) and stores r
// as entry 0.
void PushHistory(const RandomWord& r);
// Whether a back step may show an older entry: HistoryPos >= -99, the entry
// to be shown is not empty and, from new words, entry 0 is not empty either.
bool HistoryBackAllowed();
// The back step's move: from new words (HistoryPos 1) to entry -1, else one
// entry older.
void HistoryStepBack();
// The forward step's move while looking back: one entry newer; 1 = new words.
void HistoryStepForward();
