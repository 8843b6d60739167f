#pragma once
// The review tables of the store: review_log, every grade the learner gave
// (the truth), and review_state, each word's card derived from its log rows
// (replayed in ReviewedAt, then Id order, at the learner's retention). A word
// is known by its tail number, word number and word, as its mark is.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "review/Fsrs.h"
#include "store/LearnerMessage.h"

class Database;

namespace review {

struct WordKey {
    int tn = 0;
    int wnomer = 0;
    QString word;
    bool operator==(const WordKey&) const = default;
};

// What a long piece of work has done of its whole (in its own units), told
// every few thousand rows; the caller may draw its windows meanwhile.
using UpgradeProgress = std::function<void(qint64 done, qint64 total)>;

// Makes review_log and review_state, with their indexes, when missing; a
// store of any age. Never touches voc or phrases. A log of an older store
// gets the state before each row, in one transaction (all or nothing),
// telling `progress` how far it is. Throws DbError.
void EnsureReviewTables(Database& db, const UpgradeProgress& progress = {});

// The times a clock can give: from 2000-01-01 to the end of the year 9999
// (UTC). A log row dated outside them is damaged, and a grade at such a
// `now` is refused.
constexpr qint64 EarliestTime = 946684800;
constexpr qint64 LatestTime = 253402300799;
constexpr bool PossibleTime(qint64 t)
{
    return t >= EarliestTime && t <= LatestTime;
}
// What a grade at an impossible time says (the clock, `now`).
LearnerMessage ImpossibleClockMessage(qint64 now);

// The word's card as review_state holds it; a new card when it has none. A
// state row that cannot be read as a card (a NULL, NaN, negative or
// impossible value, an unknown state) gives the replay of the word's log at
// the scheduler's retention instead.
Card LoadCard(Database& db, const WordKey& key, const Scheduler& scheduler = Scheduler());

struct GradeResult {
    bool graded = false;   // false: another copy graded the word since it was shown; nothing written
    Card card;
    qint64 logId = 0;   // the log row written (its Id) and its time
    qint64 at = 0;
};
// Grades the word at `now`: its log row and its state row in one write
// transaction (the write lock taken at its start, so that it waits for
// another copy's write as every change does), so that both land or neither.
// `asShown`: the card LoadCard gave when the word was shown; when the word's
// card has had a grade since (another copy of the program), nothing is
// written. A `now` before the word's last review is logged at the last review
// (a clock set back). Throws DbError, also (ImpossibleClockMessage) for a
// `now` that no clock can give.
GradeResult Grade(Database& db, const Scheduler& scheduler, const WordKey& key, qint64 now, int rating,
                  const Card& asShown);
// The same, against whatever card the word has now.
Card Grade(Database& db, const Scheduler& scheduler, const WordKey& key, qint64 now, int rating);

// What a rebuild of review_state found and changed.
struct CheckReport {
    qint64 logRows = 0;
    int words = 0;   // words of the store's tails with log rows replayed
    int statesAdded = 0;   // state rows that were missing
    int statesChanged = 0;   // state rows that differed from their log
    int statesRemoved = 0;   // state rows with no log rows
    int orphanWords = 0;   // words with log rows and no voc row
    qint64 orphanRows = 0;
    QList<WordKey> orphanSample;   // the first of them, for the report
    // Log rows kept but never replayed: a key that is not two integers within
    // int and a text, a time no clock gives, a grade other than 1 .. 4.
    qint64 damagedRows = 0;
    QList<qint64> damagedSample;   // the Ids of the first of them
    // The kept history of tails not in the store (an erased tail's): log
    // rows of tail numbers that no word carries; they have no state rows.
    int keptTails = 0;
    int keptWords = 0;
    qint64 keptRows = 0;
    QList<int> keptTailSample;   // the first of those tail numbers
    bool stateTableRemade = false;   // review_state had lost its key or shape
    // Log rows whose StateBefore (the state of the word's card before the
    // row, which the statistics read) was missing or not the replay's.
    qint64 statesBeforeMended = 0;
};

// Replays the whole log into review_state at the scheduler's retention, in one
// transaction: a state for every word of the store's tails with usable log
// rows, none for others. A review_state without its key is made anew. Log
// rows are never altered or deleted. A second run changes nothing. The
// report's orphan figures are filled as FindOrphans fills them. Throws DbError.
CheckReport RebuildStates(Database& db, const Scheduler& scheduler);
// Replays the states of the words with log rows of tail number `tn` (a tail
// imported again gets its kept history back), as RebuildStates would. Throws DbError.
void ReplayTail(Database& db, const Scheduler& scheduler, int tn);
// The word's state replayed from its log, written over whatever state rows
// it had (none when no usable log row is left). Throws DbError.
void ReplayWordState(Database& db, const Scheduler& scheduler, const WordKey& key);
// The states of the words replayed, as ReplayWordState does each, with one
// set of statements for all: a word of a tail not in the store gets none (its
// log rows are kept history). Call inside a transaction. Throws DbError.
void ReplayWords(Database& db, const Scheduler& scheduler, const std::vector<WordKey>& keys);
// The log rows dated after `now` (and before the end of the year 9999: later
// ones are damaged): a clock that was set ahead when they were logged.
struct FutureRows {
    qint64 rows = 0;
    qint64 latest = 0;   // the latest of their times
};
FutureRows CountFutureRows(Database& db, qint64 now);
// One log row re-dated.
struct Redated {
    qint64 id = 0;
    WordKey key;
    qint64 from = 0;
    qint64 to = 0;
};
// Re-dates every log row dated after `now` to `now`, in one write transaction,
// and replays the states of their words. Rows dated alike replay in Id order,
// the order they were logged in, so the re-dated rows keep their order.
// Returns each change, in the log's order. Throws DbError.
QList<Redated> RedateFuture(Database& db, const Scheduler& scheduler, qint64 now);
// A time as the learner reads it (local, to the second).
QString TimeText(qint64 t);

// Fills the report's orphan figures afresh: the words with log rows and no
// voc row (their state rows, which every word with log rows has after a
// rebuild).
void FindOrphans(Database& db, CheckReport& report);

// The learner's daily limits.
struct Limits {
    int newPerDay = 20;
    int reviewsPerDay = 200;
};

// Today's figures of the review mode.
struct DayFigures {
    int dueNow = 0;   // due words of the search field, within today's limit
    int newLeft = 0;   // new words still to be seen today
    int reviewedToday = 0;   // grades logged today (up to now) of the search field's words
};

// The review queue: the keys of the words to show, not their records.
// The daily limits count the grades of the learner's day up to now, of every
// word: a new word is one whose first grade is today; a grade dated after
// now (a clock set back) counts for no day yet.
// Due words of the search field come first (most overdue first), then new
// words (never reviewed, in stored order) up to what is left of the daily
// limit. Words graded into a learning step come back when their step is over.
class ReviewQueue {
public:
    // wordQuery: the lines of word mode's query of the search field
    // ("Select * from voc where" ...). dayStart: the start of the learner's
    // day. Throws DbError.
    void build(Database& db, const QStringList& wordQuery, qint64 now, qint64 dayStart, const Limits& limits);
    void clear();
    bool built() const { return m_built; }

    // The next word to show at `now`, or false when nothing is due.
    bool next(qint64 now, WordKey& key);
    // After a grade: a word left in a learning step comes back in this sitting.
    void graded(const WordKey& key, const Card& card);

    int dueCount() const { return int(m_due.size() - m_duePos) + learningDue(); }
    int newCount() const { return int(m_new.size() - m_newPos); }
    DayFigures figures() const { return m_figures; }
    // When the next word of the search field falls due after `now` (0: none).
    qint64 nextDue(Database& db, qint64 now) const;

private:
    int learningDue() const;
    struct Learning {
        qint64 due;
        WordKey key;
    };
    std::vector<WordKey> m_due;
    std::vector<WordKey> m_new;
    size_t m_duePos = 0;
    size_t m_newPos = 0;
    std::vector<Learning> m_learning;   // by due time
    QStringList m_wordQuery;
    qint64 m_now = 0;
    DayFigures m_figures;
    bool m_built = false;
};

// Counts of the review tables for the statistics window. `wordQuery`: the
// lines of the query of the words to count, as ReviewQueue::build takes them
// (empty: every word of the store). A day's reviews are the grades logged that
// day, never those dated after `now`: today's are the review panel's
// "reviewed today" for the same words.
struct Statistics {
    int newWords = 0;
    int learningWords = 0;
    int reviewWords = 0;
    QList<int> reviewsPerDay;   // the last `days` days, oldest first, today last
    QList<int> duePerDay;   // from today (overdue words included) on
    QList<double> retentionPerDay;   // true retention per day (-1: no review that day)
    double retention = -1;   // over the whole span (-1: none)
    struct TailBar {
        QString tail;
        int words = 0;
        int inReview = 0;
    };
    QList<TailBar> tails;
};
// `dayStart`: the start of the learner's today; days are 86,400 s apart.
Statistics ReadStatistics(Database& db, const Scheduler& scheduler, const QStringList& wordQuery, qint64 now,
                          qint64 dayStart, int days = 30);

}
