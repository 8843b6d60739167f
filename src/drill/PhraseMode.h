#pragma once
// Phrase mode on the drill state (drill/DrillState.h), without windows: the
// phrase work list, the phrase limit with its count list, and the draw of a
// new phrase with the end of a round. The main window adds the display
// (WriteAndBold) and the labels.
#include <QStringList>
#include <functional>

#include "drill/DrillState.h"

class Query;

// WriteAndBold coloured something; callers clear it first when they need it.
extern bool HighlightDone;

// The phrase limit of the search field: on, and at most Limit (1 to 5)
// phrases of one word in a round.
struct PhraseLimit {
    bool On = false;
    int Limit = 3;
};

// Builds the list from the rows of the open phrase query, first to last: the
// first row always becomes a record, each later row only when its phrase is
// not empty. Tail, Word (cut), WNomer, Transcription (cut), the first
// character of Type, Root, Phrase (cut to PhraseLength), Meaning, Usvoeno :=
// Mark, Conspect := (Konspekt = 1), PNomer 0. Then, with the limit on, the
// phrase count list starts empty and PhraseListActive is set. Throws DbError
// when a column is missing.
void BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit);

// Runs `sql` on the query object (closed first) and builds the phrase work
// list from its rows; clears WorkListStale. Throws DbError (WorkListStale then
// stays set).
void RebuildPhraseWorkList(Query& q, const QStringList& sql, const PhraseLimit& limit);

// Counts one more phrase of `word` in the phrase count list (exact,
// case-sensitive comparison; a word not there yet gets a node with count 1)
// and tells whether the count is within `limit`.
bool CountPhraseOf(const QString& word, int limit);

// Draws a new phrase from WorkList (q is the open phrase query). Each attempt
// first calls `attempt` (the display's round label); the record at a pick
// number from `pick` (1 .. count) is then, under the limit, counted: a record
// over the limit is removed from the round unseen and the draw starts again.
// The accepted record becomes current (CurrentPhrase the stored phrase,
// CurrentMeaning its meaning), goes into the history with PNomer :=
// RoundNumber, and is unlinked. Whenever the list runs empty the round ends:
// RoundNumber + 1, RoundChanged, and the list is built again from the rows of
// q without running it (which also empties the count list). Returns false,
// touching nothing, when there is nothing to pick.
bool DrawNewPhrase(Query& q, const PhraseLimit& limit,
                   const std::function<void()>& attempt = {},
                   const std::function<int(int)>& pick = RandomPickNumber);

// The current state of a phrase record: the word's fields with the phrase
// and its meaning.
void MakePhraseCurrent(const RandomWord& r);
