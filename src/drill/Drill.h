#pragma once
// The drill: the current word and its record, the work list, the history,
// the rounds, the phrase limit list, the typed word, the related-words browse
// and the examples walk, with the steps of word mode, phrase mode and the
// related words as its methods. One object for the whole run, made by the
// start function and handed to the windows; a test makes its own on a
// temporary database. Nothing here touches a window: the main window adds
// the display.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "drill/WorkList.h"
#include "store/Database.h"

// A node of the phrase-limit list: how many phrases of a word were shown this round.
struct PhraseCount {
    QString Word;
    int Count = 0;
};

// The phrase limit of the search field: on, and at most Limit (1 to 5)
// phrases of one word in a round.
struct PhraseLimit {
    bool On = false;
    int Limit = 3;
};

constexpr int HistorySize = 101;

// A related word (D, Q, I or V): one with a main word above it.
bool IsRelatedType(const QString& type);

// What the word window shows of a related word of the browse: the word made
// current, where it stands among the main word's related words, the round.
struct RelatedView {
    RandomWord word;   // an empty record when the stored count disagrees with the rows
    int pos = 1;   // 1-based, for the count label
    int count = 0;   // the related words found
    int round = 1;   // the browse's round: a round label from 2 on
    bool single = false;   // the main word has one related word: no Next, the singular caption
};

// What the word window shows of a main word jumped to: the main word (its
// own mark, while the drill keeps the related word's Root and Mark), and the
// kept related word whose name leads back. The mark button is off.
struct MainWordView {
    RandomWord word;
    QString keptWord;
};

// What the word window shows of an example: the phrase made current with its
// meaning, its 1-based number among `count`, the examples round.
struct ExampleView {
    QString phrase;
    int meaning = 0;
    int index = 1;
    int count = 0;
    int round = 1;
};

// What the return to the kept word brings back.
struct KeptWordView {
    bool fromBrowse = false;   // a browse was left: the arrows to related words again
    bool markShown = false;   // the kept word's mark is to be shown (`mark`)
    int mark = 0;
    bool upArrow = false;   // a related word with a main word: the up arrow
};

// Builds `list` from the rows of the open phrase query, first to last: the
// first row always becomes a record, each later row only when its phrase is
// not empty. Tail, Word (cut), WNomer, Transcription (cut), the first
// character of Type, Root, Phrase (cut to PhraseLength), Meaning, Usvoeno :=
// Mark, Conspect := (Konspekt = 1), PNomer 0. Throws DbError when a column
// is missing.
void BuildPhraseRecords(WorkListRing& list, Query& q);

struct DrillPoke;

class Drill {
    friend struct DrillPoke;   // the tests' access to set up a state

public:
    // A drill without a drill query of its own (a test's, which hands its
    // query to each step), or one whose drill query runs on `db`.
    Drill() = default;
    explicit Drill(Database& db) : m_rows(std::in_place, db) { }

    // --- The current word (and, in phrase mode, its phrase and meaning) ---
    const RandomWord& Current() const { return m_current; }
    const QString& CurrentWord() const { return m_current.Word; }
    const QString& CurrentTail() const { return m_current.Tail; }
    int CurrentWordNumber() const { return m_current.WNomer; }
    const QString& CurrentType() const { return m_current.WordType; }
    int CurrentRoot() const { return m_current.Root; }
    int CurrentMark() const { return m_current.Usvoeno; }
    bool CurrentInConspect() const { return m_current.Conspect; }
    const QString& CurrentTranscription() const { return m_current.Transcription; }
    const QString& CurrentPhrase() const { return m_current.Phrase; }
    int CurrentMeaning() const { return m_current.Meaning; }
    // The current phrase as stored, before the display cut it
    const QString& LastPhrase() const { return m_lastPhrase; }

    // The word kept while a related word, a main word or examples stand in
    // its place: its fields as KeepCurrentWord copied them, the phrase and
    // the meaning kept by the jump and the examples.
    const RandomWord& Kept() const { return m_kept; }

    // The current word's mark changed (the mark dialog, the marked-words
    // browser, an undo), and the kept word's.
    void MarkCurrent(int mark) { m_current.Usvoeno = mark; }
    void MarkKept(int mark) { m_kept.Usvoeno = mark; }
    // The tail of the current word: the tail box's, or none.
    void SetCurrentTail(const QString& tail) { m_current.Tail = tail; }
    // The phrase display wrote the current phrase: it is kept as stored in
    // LastPhrase and becomes the text shown.
    void PhraseShown(const QString& shown);
    // A cleared word window: no word (its text, transcription, meaning,
    // number and Root), the tail, type, mark and conspect flag as they were.
    void ClearCurrentWord();
    // The start: no current word (as ClearCurrentWord), tail, mark or
    // conspect flag; no phrase or meaning kept, no last phrase; the browse
    // in its first round.
    void ClearWords();

    // --- History of shown words ---
    // HistorySize slots once erased: entries -100 .. 0
    const QVector<RandomWord>& History() const { return m_history; }
    // 1 while new words are drawn, -100 .. 0 looking back
    int HistoryPos() const { return m_historyPos; }

    // --- Work list and rounds ---
    // Its count() is the work-list count
    const WorkListRing& WorkList() const { return m_workList; }
    bool WorkListStale() const { return m_workListStale; }
    // A round has ended: the round label is due
    bool RoundChanged() const { return m_roundChanged; }
    // The typed word ends in a capital Latin letter
    bool TypedWordCapital() const { return m_typedWordCapital; }
    // Coverage "Конспекты" chosen
    bool ConspectField() const { return m_conspectField; }
    // Coverage "«Упрямые»" chosen
    bool StubbornField() const { return m_stubbornField; }
    // The tail name of the tail box's tail
    const QString& CurrentTailStem() const { return m_currentTailStem; }
    const QList<PhraseCount>& PhraseCountList() const { return m_phraseCountList; }
    bool PhraseListActive() const { return m_phraseListActive; }

    // 1 only after the first reset
    int RoundNumber() const { return m_roundNumber; }
    int ExampleRound() const { return m_exampleRound; }
    int RelatedRound() const { return m_relatedRound; }
    bool ExamplesFresh() const { return m_examplesFresh; }
    bool LookedUp() const { return m_lookedUp; }
    bool MeaningShown() const { return m_meaningShown; }
    bool RelatedMode() const { return m_relatedMode; }
    bool JumpedToMain() const { return m_jumpedToMain; }
    int PreviousMode() const { return m_previousMode; }
    int PreviousWordBoxIndex() const { return m_previousWordBoxIndex; }

    // The phrase display (WriteAndBold) coloured something; callers clear it
    // first when they need it.
    bool HighlightDone() const { return m_highlightDone; }

    // --- The related-words browse ---
    // 1-based position of the shown row in the browse
    int RelatedPos() const { return m_relatedPos; }

    // --- The examples walk in the word window ---
    // Examples are being stepped through
    bool ExamplesShown() const { return m_examplesShown; }
    // The 1-based number of the example shown
    int ExampleIndex() const { return m_exampleIndex; }
    // The word (tail, number and word) the examples query holds
    const QString& ExamplesKey() const { return m_examplesKey; }

    // The window's flags, kept here for the steps that read them: the
    // meaning box shows the current word's entry, the phrase display coloured
    // something, a word was looked up in a text, the mode and material last
    // chosen, the typed word's capital, the coverage chosen, the tail stem of
    // the search field.
    void SetMeaningShown(bool shown) { m_meaningShown = shown; }
    void SetHighlightDone(bool done) { m_highlightDone = done; }
    void SetLookedUp(bool lookedUp) { m_lookedUp = lookedUp; }
    void SetPreviousMode(int mode) { m_previousMode = mode; }
    void SetPreviousWordBoxIndex(int index) { m_previousWordBoxIndex = index; }
    void SetTypedWordCapital(bool capital) { m_typedWordCapital = capital; }
    void SetCoverage(bool conspect, bool stubborn)
    {
        m_conspectField = conspect;
        m_stubbornField = stubborn;
    }
    void SetCurrentTailStem(const QString& stem) { m_currentTailStem = stem; }
    // The work list no longer fits the search field (or, false, it is being built for it).
    void SetWorkListStale(bool stale) { m_workListStale = stale; }
    // The round label was shown: no round change is due.
    void RoundLabelShown() { m_roundChanged = false; }
    // A word of the history is shown: its round becomes the round.
    void BackToRound(int round) { m_roundNumber = round; }
    // A typed word found fewer than twice: the rounds start again on a list built anew.
    void RestartRounds()
    {
        m_roundNumber = 0;
        m_workListStale = true;
    }
    // A new word or text: the examples' rounds start again.
    void RestartExampleRounds() { m_exampleRound = 1; }
    // The clear operations: round 1 of every kind, no current word, the work
    // lists dropped, the examples fresh, nothing looked up, the history erased.
    void ClearDrill();
    // A mark changed: the history's entries that `which` picks take it.
    void MarkInHistory(const std::function<bool(const RandomWord&)>& which, int mark);
    // The mark dialog marked the word shown: the history's entry on show
    // (entry 0 while new words are drawn) takes the mark when it is the current word.
    void MarkShownHistoryEntry(int mark);

    // Gives the history a fresh set of HistorySize empty slots; HistoryPos := 1.
    void BackForwardErase();
    // Drops the work list unless it is already stale, then marks it stale;
    // drops the phrase-limit list when it is active.
    void ReleaseWorkLists();

    // Word mode.

    // Runs `sql` on the query object (closed first), holding its rows as
    // keys, and builds WorkList from all its rows; clears WorkListStale.
    // Throws DbError (WorkListStale then stays set).
    void RebuildWorkList(Query& q, const QStringList& sql);
    // Draws a new word from WorkList (the query q is the open drill query):
    // picks by `rule`, makes the record current, stores it in the history
    // unless `phraseMode`, unlinks it, and when the list is empty and no word
    // is looked up (`lookingUp` false), ends the round (RoundNumber + 1,
    // RoundChanged) and builds the list again from the rows of q without
    // running it again. Returns false, touching nothing, when there is
    // nothing to pick.
    bool DrawNewWord(Query& q, const PickRule& rule, bool phraseMode, bool lookingUp);
    // The current-word state from a record, and a record of the current word.
    void MakeCurrent(const RandomWord& r);
    RandomWord CurrentRecord() const;

    // History entry k, k from -100 (oldest) to 0 (newest).
    const RandomWord& HistoryEntry(int k);
    // Shifts the history one place back (entry k + 1 into entry k) and stores
    // r as entry 0.
    void PushHistory(const RandomWord& r);
    // Whether a back step may show an older entry: HistoryPos >= -99, the
    // entry to be shown is not empty and, from new words, entry 0 is not
    // empty either.
    bool HistoryBackAllowed();
    // The back step's move: from new words (HistoryPos 1) to entry -1, else
    // one entry older.
    void HistoryStepBack();
    // The forward step's move while looking back: one entry newer; 1 = new words.
    void HistoryStepForward();

    // Builds WorkList again from the rows of the open query q without running it.
    void RefillWorkList(Query& q) { BuildWorkList(m_workList, q); }
    // The same steps on the drill's own drill query.
    void RebuildWorkList(const QStringList& sql) { RebuildWorkList(rows(), sql); }
    bool DrawNewWord(const PickRule& rule, bool phraseMode, bool lookingUp)
    {
        return DrawNewWord(rows(), rule, phraseMode, lookingUp);
    }
    // The rows the drill query found (0 before it ran), and the query itself
    // to read them.
    int DrillRowCount() const { return m_rows ? m_rows->recordCount() : 0; }
    Query& DrillRows() { return rows(); }
    // A mark was set: the drill query, when it ran, runs again so that the
    // next round has the new marks (the ring keeps the rows it was built
    // from). A refusal marks the work list stale and throws DbError.
    void RerunDrillQuery();

    // Phrase mode.

    // Builds `list` from the rows of the open phrase query (BuildPhraseRecords);
    // then, with the limit on, the phrase count list starts empty and
    // PhraseListActive is set.
    void BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit);
    // Runs `sql` on the query object (closed first), holding its rows as
    // keys, and builds the phrase work list from its rows; clears
    // WorkListStale. Throws DbError (WorkListStale then stays set).
    void RebuildPhraseWorkList(Query& q, const QStringList& sql, const PhraseLimit& limit);
    // Counts one more phrase of `word` in the phrase count list (exact,
    // case-sensitive comparison; a word not there yet gets a node with a
    // count of one) and tells whether the count is within `limit`.
    bool CountPhraseOf(const QString& word, int limit);
    // Draws a new phrase from WorkList (q is the open phrase query). Each
    // attempt first calls `attempt` (the display's round label); the record
    // at a pick number from `pick` (1 .. count) is then, under the limit,
    // counted: a record over the limit is removed from the round unseen and
    // the draw starts again. The accepted record becomes current
    // (CurrentPhrase the stored phrase, CurrentMeaning its meaning), goes into
    // the history with PNomer := RoundNumber, and is unlinked. Whenever the
    // list runs empty the round ends: RoundNumber + 1, RoundChanged, and the
    // list is built again from the rows of q without running it (which also
    // empties the count list). Returns false, touching nothing, when there is
    // nothing to pick.
    bool DrawNewPhrase(Query& q, const PhraseLimit& limit, const std::function<void()>& attempt = {},
                       const std::function<int(int)>& pick = RandomPickNumber);
    // The same steps on the drill's own drill query.
    void RebuildPhraseWorkList(const QStringList& sql, const PhraseLimit& limit)
    {
        RebuildPhraseWorkList(rows(), sql, limit);
    }
    bool DrawNewPhrase(const PhraseLimit& limit, const std::function<void()>& attempt = {})
    {
        return DrawNewPhrase(rows(), limit, attempt);
    }
    // The current state of a phrase record: the word's fields with the phrase
    // and its meaning.
    void MakePhraseCurrent(const RandomWord& r);

    // Related words.

    // The related words (D, Q, I, V) of the current word, read whole from the
    // store. Throws DbError.
    QList<RandomWord> RelatedWordsOfCurrent(Database& db) const;
    // Starts a browse over `rows`: the round 1, the round label due, the
    // current word kept for the way back, the first row made current.
    RelatedView StartRelated(QList<RandomWord> rows);
    // The browse's row at RelatedPos made current again (no step).
    RelatedView RelatedWordShown();
    // One step of the browse (StepRelated), its row made current.
    RelatedView StepRelatedWords(bool forward);
    // The jump from the current (related) word to its main word: reads the
    // main word (throws DbError; nothing when it is not in the store), keeps
    // the related word (in phrase mode its last phrase too) and makes the main
    // word's fields current, Root and Mark excepted.
    std::optional<MainWordView> JumpToMain(Database& db, bool phraseMode);
    // Back from a browse or a jump to the kept word: the rounds of examples
    // and browse start again; in phrase mode the kept phrase and meaning
    // return, in word mode the meaning is cleared and the browse ends.
    KeptWordView ReturnToKept(bool phraseMode);
    // Ends a browse and a jump; tells whether a browse was on.
    bool EndRelated();

    // Keeps the current word's fields (tail, word, number, type, mark,
    // conspect flag, transcription, meaning and Root) in the kept word.
    void KeepCurrentWord();
    // Sets the current word's fields back from the kept word (Root and tail
    // excluded: the caller decides whether the kept Root returns).
    void RestoreKeptWord();

    // Examples.

    // Whether the next press of Examples starts the walk anew: another word
    // became current since the examples were read, or none were read.
    bool ExamplesStartAnew();
    // A fresh walk of the current word's examples: its rounds start again,
    // the phrase and meaning are kept, then the examples are read whole
    // (the conspect ones only with `conspectBox`). Returns how many; throws
    // DbError, with no examples kept.
    int StartExamples(Database& db, bool conspectBox);
    // The first example, or the next, past the last into the next round, made
    // current. Without examples nothing is shown and the next press starts anew.
    std::optional<ExampleView> NextExample();
    // One example back, before the first into the previous round, made
    // current; nothing when the walk has not started or found none.
    std::optional<ExampleView> PreviousExample();

    // The key of the current word (tail, number and word).
    QString CurrentExamplesKey() const;
    // Another word became current since the examples query ran: the next
    // press starts its examples anew (ExamplesFresh := true).
    void ExamplesFollowCurrentWord();

private:
    RandomWord& historySlot(int k);
    // The word's own fields of r (word, number, type, transcription, conspect
    // flag) made current; the tail, Root, mark, phrase and meaning stay.
    void TakeWordOf(const RandomWord& r);
    // The drill's own drill query (word and phrase mode); made with the drill.
    Query& rows()
    {
        Q_ASSERT(m_rows);
        return *m_rows;
    }
    std::optional<Query> m_rows;
    QString m_lastPhrase;
    QVector<RandomWord> m_history;
    int m_historyPos = 1;
    WorkListRing m_workList;
    bool m_workListStale = true;
    bool m_roundChanged = false;
    bool m_typedWordCapital = false;
    bool m_conspectField = false;
    bool m_stubbornField = false;
    QString m_currentTailStem;
    QList<PhraseCount> m_phraseCountList;
    bool m_phraseListActive = false;
    int m_roundNumber = 0;
    int m_exampleRound = 1;
    int m_relatedRound = 1;
    bool m_examplesFresh = true;
    bool m_lookedUp = false;
    bool m_meaningShown = false;
    bool m_relatedMode = false;
    bool m_jumpedToMain = false;
    int m_previousMode = 0;
    int m_previousWordBoxIndex = -2;
    bool m_highlightDone = false;
    int m_relatedPos = 0;
    bool m_examplesShown = false;
    int m_exampleIndex = 1;
    QString m_examplesKey;
    RandomWord m_current;
    RandomWord m_kept;
    // The browse's row at RelatedPos made current.
    RelatedView ShowRelatedRow();
    // The rows of the related-words browse, read when it started.
    QList<RandomWord> m_relatedRows;
    // The examples walked (Phrase and Meaning of each) and the row shown.
    QList<RandomWord> m_exampleRows;
    int m_exampleRow = 0;
    // The example at m_exampleRow made current.
    ExampleView ShowExampleRow();

    // The list ran empty: the next round, from the rows of the same query.
    void EndPhraseRound(Query& q, const PhraseLimit& limit);
    // Where each word's node is in PhraseCountList.
    QHash<QString, qsizetype> m_phraseCountIndex;
};
