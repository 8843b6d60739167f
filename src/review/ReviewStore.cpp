#include "review/ReviewStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <sqlite3.h>

#include <QDateTime>

#include "store/Statement.h"
#include "store/Database.h"

namespace review {

namespace {

constexpr qint64 Day = 86400;

void WriteState(Statement& upsert, const WordKey& key, const Card& c)
{
    upsert.bind(1, key.tn)
        .bind(2, key.wnomer)
        .bind(3, key.word)
        .bind(4, c.state)
        .bind(5, c.step)
        .bind(6, c.stability)
        .bind(7, c.difficulty)
        .bind(8, c.due)
        .bind(9, c.lastReview)
        .bind(10, c.reps)
        .bind(11, c.lapses);
    upsert.run();
}

const char* const UpsertState =
    "Insert or replace into review_state (TN, WNomer, Word, State, Step, Stability, Difficulty, "
    "Due, LastReview, Reps, Lapses) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

const char* const DropState = "Delete from review_state where TN=?1 and WNomer=?2 and Word=?3";

// A log row's time and grade as a replay takes them: an integer time that a
// clock can give and a grade of 1 .. 4. Any other row is damaged.
bool UsableLogRow(const Statement& q, int at, int rating)
{
    return q.isInteger(at) && PossibleTime(q.integer(at)) && q.isInteger(rating) && q.integer(rating) >= Again
        && q.integer(rating) <= Easy;
}

// Whether the columns from `first` are a word's key: two integers within
// the range of int, then text.
bool UsableKey(const Statement& q, int first)
{
    auto small = [&](int c) {
        return q.isInteger(c) && q.integer(c) >= std::numeric_limits<int>::min()
            && q.integer(c) <= std::numeric_limits<int>::max();
    };
    return small(first) && small(first + 1) && q.isText(first + 2);
}

// The state row's card from column `first` on, when it is one: a known
// state past new, integers where integers belong, a stability and a
// difficulty the model can give, times a clock can give.
// The card of a state row's values from column `first` on, whose storage
// classes are known to be right (integers, and numbers for the stability
// and the difficulty), when the values are ones a card can hold.
bool CardOfValues(const Statement& q, int first, Card& c)
{
    const qint64 state = q.integer(first), step = q.integer(first + 1);
    const qint64 reps = q.integer(first + 6), lapses = q.integer(first + 7);
    const double stability = q.real(first + 2), difficulty = q.real(first + 3);
    const qint64 due = q.integer(first + 4), last = q.integer(first + 5);
    if (state < StateLearning || state > StateRelearning || step < 0 || step > 100
        || !(stability > 0 && stability <= Scheduler::MaximumInterval)
        || !(difficulty >= 1 && difficulty <= 10) || !PossibleTime(last) || due < last || reps < 1
        || reps > std::numeric_limits<int>::max() || lapses < 0 || lapses > reps)
        return false;
    c.state = int(state);
    c.step = int(step);
    c.stability = stability;
    c.difficulty = difficulty;
    c.due = due;
    c.lastReview = last;
    c.reps = int(reps);
    c.lapses = int(lapses);
    return true;
}

bool ReadCard(const Statement& q, int first, Card& c)
{
    for (int i : {0, 1, 4, 5, 6, 7})
        if (!q.isInteger(first + i))
            return false;
    if (!q.isNumber(first + 2) || !q.isNumber(first + 3))
        return false;
    return CardOfValues(q, first, c);
}

// The key from column `first` on, when it is one (as UsableKey), each
// column read once; the word's bytes stay the engine's until the next step.
bool ReadKey(const Statement& q, int first, qint64& tn, qint64& wnomer, QByteArrayView& word)
{
    if (!q.isInteger(first) || !q.isInteger(first + 1) || !q.isText(first + 2))
        return false;
    tn = q.integer(first);
    wnomer = q.integer(first + 1);
    word = q.textView(first + 2);
    return tn == qint64(int(tn)) && wnomer == qint64(int(wnomer));
}

// A key as the engine orders it: numbers, then the word's UTF-8 bytes.
struct RawKey {
    qint64 tn = 0, wnomer = 0;
    QByteArray word;
    int compare(const RawKey& o) const
    {
        if (tn != o.tn)
            return tn < o.tn ? -1 : 1;
        if (wnomer != o.wnomer)
            return wnomer < o.wnomer ? -1 : 1;
        const int c =
            memcmp(word.constData(), o.word.constData(), size_t(std::min(word.size(), o.word.size())));
        if (c != 0)
            return c;
        return word.size() == o.word.size() ? 0 : word.size() < o.word.size() ? -1 : 1;
    }
    bool operator<(const RawKey& o) const { return compare(o) < 0; }
};

bool SameCard(const Card& a, const Card& b)
{
    auto close = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(y)); };
    return a.state == b.state && a.step == b.step && close(a.stability, b.stability)
        && close(a.difficulty, b.difficulty) && a.due == b.due && a.lastReview == b.lastReview
        && a.reps == b.reps && a.lapses == b.lapses;
}

// The words of a word query (every word of the store when it is empty), as
// SQL text to stand in a FROM clause.
QByteArray WordsOfQuery(const QStringList& wordQuery)
{
    return wordQuery.isEmpty() ? QByteArray("voc") : "(" + wordQuery.join(QLatin1Char('\n')).toUtf8() + ")";
}

// Whether a word is one of a word query's words, each word asked once.
class WordScope {
public:
    WordScope(Database& db, const QStringList& wordQuery)
        : m_q(db,
              ("Select 1 from " + WordsOfQuery(wordQuery)
               + " v where v.TN=?1 and v.WNomer=?2 and v.Word=?3 limit 1")
                  .constData())
    {
    }
    bool contains(const RawKey& key)
    {
        const auto it = m_known.find(key);
        if (it != m_known.end())
            return it->second;
        const bool in = ask(key);
        m_known.emplace(key, in);
        return in;
    }
    // The same, asked of the engine each time (a word asked once).
    bool ask(const RawKey& key)
    {
        m_q.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
        const bool in = m_q.step();
        m_q.reset();
        return in;
    }

private:
    Statement m_q;
    std::map<RawKey, bool> m_known;
};

// The usable grades logged from `from` to `to` (both included), read through
// the index of times: only that span's rows.
struct SpanGrade {
    RawKey key;
    qint64 at;
    int rating;
    int before;   // the row's StateBefore (-1: not kept)
};
// Calls `visit` with each usable grade logged in [from, to], streamed from
// the time index: a month of a heavy log is never held in memory at once.
template <class Visit> void ForEachGradeBetween(Database& db, qint64 from, qint64 to, Visit visit)
{
    Statement q(db,
                "Select TN, WNomer, Word, ReviewedAt, Rating, StateBefore from review_log "
                "where ReviewedAt>=?1 and ReviewedAt<=?2");
    q.bind(1, from).bind(2, to);
    while (q.step())
        if (UsableKey(q, 0) && UsableLogRow(q, 3, 4))
            visit(SpanGrade {RawKey {q.integer(0), q.integer(1), q.utf8(2)}, q.integer(3), int(q.integer(4)),
                             q.isInteger(5) ? int(q.integer(5)) : -1});
}

}

namespace {

bool HasColumn(Database& db, const char* table, const char* column)
{
    Statement q(db, "Select 1 from pragma_table_info(?1) where lower(name)=lower(?2)");
    q.bind(1, QByteArray(table)).bind(2, QByteArray(column));
    return q.step();
}

bool HasIndex(Database& db, const char* name)
{
    Statement q(db, "Select 1 from sqlite_master where type='index' and name=?1");
    q.bind(1, QByteArray(name));
    return q.step();
}

// Each usable log row's StateBefore: the state of the word's card before
// the row, from a replay of the word's usable rows in replay order. The
// states a replay passes through follow from the grades and the learning
// steps alone, never from the parameters or the retention, so the default
// scheduler gives them. The log is read in replay order (through the index
// of an older store's log of words, which holds it, when it is there) and
// the rows are written in Id order. `progress` is told the rows read and
// written (of `total`).
void FillStatesBefore(Database& db, qint64 rows, qint64 total, const UpgradeProgress& progress)
{
    constexpr qint64 Every = 4096;   // rows between two words of progress
    auto tell = [&](qint64 done) {
        if (progress && done % Every == 0)
            progress(done, total);
    };
    // Each row's Id and the state before it, in one number (the state in
    // the lowest three bits): sorted, they are in Id order. An Id too far
    // from zero for that is kept beside.
    constexpr qint64 Packable = qint64(1) << 59;
    std::vector<qint64> states;
    std::vector<std::pair<qint64, int>> wide;
    states.reserve(size_t(rows));
    const Scheduler scheduler;
    qint64 read = 0;
    {
        Statement q(db,
                    "Select TN, WNomer, Word, ReviewedAt, Rating, Id from review_log "
                    "order by TN, WNomer, Word, ReviewedAt, Id");
        qint64 tn = 0, wnomer = 0;
        QByteArray word;
        bool any = false;
        Card card;
        while (q.step()) {
            tell(++read);
            if (!UsableKey(q, 0) || !UsableLogRow(q, 3, 4))
                continue;
            if (!any || q.integer(0) != tn || q.integer(1) != wnomer || !q.textEquals(2, word)) {
                tn = q.integer(0);
                wnomer = q.integer(1);
                word = q.utf8(2);
                any = true;
                card = Card();
            }
            const qint64 id = q.integer(5);
            if (id > -Packable && id < Packable)
                states.push_back(id * 8 + card.state);
            else
                wide.push_back({id, card.state});
            card = scheduler.next(card, q.integer(3), int(q.integer(4)));
        }
    }
    std::sort(states.begin(), states.end());
    Statement set(db, "Update review_log set StateBefore=?2 where Id=?1");
    qint64 written = rows;
    for (const qint64 v : states) {
        // The arithmetic shift rounds down: the Id of a negative one too.
        set.bind(1, v >> 3).bind(2, v & 7);
        set.run();
        tell(++written);
    }
    for (const auto& [id, state] : wide) {
        set.bind(1, id).bind(2, qint64(state));
        set.run();
    }
}

// While one lives: the engine's sorts may use helper threads, and `tick`
// runs every so often during a statement.
class IndexBuild {
public:
    IndexBuild(Database& db, std::function<void()> tick) : m_db(db), m_tick(std::move(tick))
    {
        {
            Statement threads(db, "Pragma threads");
            m_before = threads.step() ? threads.integer(0) : 0;
        }
        Statement set(db, "Pragma threads=4");
        set.step();
        sqlite3_progress_handler(db.handle(), 1000000, &IndexBuild::onTick, this);
    }
    ~IndexBuild()
    {
        sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
        try {
            Statement set(m_db, QByteArray("Pragma threads=") + QByteArray::number(m_before));
            set.step();
        } catch (const DbError&) {
        }
    }
    IndexBuild(const IndexBuild&) = delete;
    IndexBuild& operator=(const IndexBuild&) = delete;

private:
    // Called by the engine: nothing may be thrown through it.
    static int onTick(void* self) noexcept
    {
        try {
            static_cast<IndexBuild*>(self)->m_tick();
        } catch (...) {
        }
        return 0;
    }
    Database& m_db;
    std::function<void()> m_tick;
    qint64 m_before = 0;
};

// Runs `change` in a write transaction, or inside the one under way.
void InWriteTransaction(Database& db, const std::function<void()>& change)
{
    if (sqlite3_get_autocommit(db.handle()))
        db.writeTransaction(change);
    else
        change();
}

}

void EnsureReviewTables(Database& db, const UpgradeProgress& progress)
{
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS review_log (Id integer PRIMARY KEY, TN integer NOT NULL, "
        "WNomer integer NOT NULL, Word text NOT NULL, ReviewedAt integer NOT NULL, "
        "Rating integer NOT NULL, StateBefore integer);"
        "CREATE TABLE IF NOT EXISTS review_state (TN integer NOT NULL, WNomer integer NOT NULL, "
        "Word text NOT NULL, State integer NOT NULL, Step integer NOT NULL, Stability real NOT NULL, "
        "Difficulty real NOT NULL, Due integer NOT NULL, LastReview integer NOT NULL, "
        "Reps integer NOT NULL, Lapses integer NOT NULL, PRIMARY KEY (TN, WNomer, Word));"
        // The reviews of a day.
        "CREATE INDEX IF NOT EXISTS review_log_time ON review_log(ReviewedAt);"
        "CREATE INDEX IF NOT EXISTS review_state_due ON review_state(Due);"));
    if (HasColumn(db, "review_log", "StateBefore") && HasIndex(db, "review_log_replay"))
        return;
    // A store made before the log kept each row's state before it: the
    // column is added and filled from a replay of every word, and the index
    // of replay order is made with it, all in one transaction.
    InWriteTransaction(db, [&] {
        qint64 rows = 0;
        {
            Statement count(db, "Select count(*) from review_log");
            if (count.step())
                rows = count.integer(0);
        }
        // The work in rows: read and written for the column, read for the index.
        const qint64 total = 3 * rows;
        if (!HasColumn(db, "review_log", "StateBefore")) {
            db.exec(QStringLiteral("ALTER TABLE review_log ADD COLUMN StateBefore integer"));
            FillStatesBefore(db, rows, total, progress);
        }
        if (progress)
            progress(2 * rows, total);
        db.exec(QStringLiteral("DROP INDEX IF EXISTS review_log_word"));
        // A word's reviews in replay order, with what a replay and its check
        // read. The engine's sort may use helper threads (the learner waits
        // for it); the windows are drawn meanwhile.
        IndexBuild build(db, [&] {
            if (progress)
                progress(2 * rows, total);
        });
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS review_log_replay ON "
                               "review_log(TN, WNomer, Word, ReviewedAt, Id, Rating, StateBefore)"));
    });
    if (progress)
        progress(1, 1);
}

LearnerMessage ImpossibleClockMessage(qint64 now)
{
    const QString when = TimeText(now);
    return {QString::fromUtf8("Часы компьютера показывают время, которого не бывает (%1): оценка не "
                              "записана. Поставьте верное время.")
                .arg(when),
            QStringLiteral("The computer's clock shows a time no clock can give (%1): the grade is "
                           "not written. Set the right time.")
                .arg(when)};
}

namespace {

// A log row whose StateBefore is not what the replay says: its Id, the state.
using StateMends = std::vector<std::pair<qint64, int>>;

const char* const WordLog =
    "Select ReviewedAt, Rating, Id, StateBefore from review_log where TN=?1 and WNomer=?2 and "
    "Word=?3 and typeof(TN)='integer' and typeof(WNomer)='integer' and typeof(Word)='text' "
    "order by ReviewedAt, Id";

// The word's log replayed at the scheduler's retention (its usable rows
// only), through the prepared WordLog statement `q`; with `mends`, the rows
// whose StateBefore differs from the replay's.
Card ReplayWith(Statement& q, const Scheduler& scheduler, const WordKey& key, StateMends* mends = nullptr)
{
    q.reset();
    q.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
    Card card;
    while (q.step())
        if (UsableLogRow(q, 0, 1)) {
            if (mends && !(q.isInteger(3) && q.integer(3) == card.state))
                mends->push_back({q.integer(2), card.state});
            card = scheduler.next(card, q.integer(0), int(q.integer(1)));
        }
    return card;
}

void WriteStateMends(Database& db, const StateMends& mends)
{
    if (mends.empty())
        return;
    Statement set(db, "Update review_log set StateBefore=?2 where Id=?1");
    for (const auto& [id, state] : mends) {
        set.bind(1, id).bind(2, state);
        set.run();
    }
}

Card ReplayWord(Database& db, const Scheduler& scheduler, const WordKey& key, StateMends* mends = nullptr)
{
    Statement q(db, WordLog);
    return ReplayWith(q, scheduler, key, mends);
}

}

Card LoadCard(Database& db, const WordKey& key, const Scheduler& scheduler)
{
    Card card;
    {
        Statement q(db,
                    "Select State, Step, Stability, Difficulty, Due, LastReview, Reps, Lapses "
                    "from review_state where TN=?1 and WNomer=?2 and Word=?3");
        q.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
        if (!q.step())
            return Card();
        if (ReadCard(q, 0, card))
            return card;
    }
    // A state that is no card: the log says what it is.
    return ReplayWord(db, scheduler, key);
}

namespace {

// The grade; with `asShown`, only when the word's card has had no grade since.
GradeResult GradeWord(Database& db, const Scheduler& scheduler, const WordKey& key, qint64 now, int rating,
                      const Card* asShown)
{
    if (!PossibleTime(now))
        throw DbError(ImpossibleClockMessage(now));
    GradeResult after;
    db.writeTransaction([&] {
        const Card before = LoadCard(db, key, scheduler);
        if (asShown
            && (before.reps != asShown->reps || before.lastReview != asShown->lastReview
                || before.lapses != asShown->lapses))
            return;
        const qint64 at = std::max(now, before.lastReview);
        const Card card = scheduler.next(before, at, rating);
        Statement log(db,
                      "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating, StateBefore) "
                      "values (?1, ?2, ?3, ?4, ?5, ?6)");
        log.bind(1, key.tn)
            .bind(2, key.wnomer)
            .bind(3, key.word)
            .bind(4, at)
            .bind(5, rating)
            .bind(6, before.state);
        log.run();
        const qint64 logId = db.lastInsertId();
        // Every state row of the word goes, then its one row is written:
        // also in a table that has lost its key.
        Statement drop(db, DropState);
        drop.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
        drop.run();
        Statement state(db, UpsertState);
        WriteState(state, key, card);
        after = {true, card, logId, at};
    });
    return after;
}

}

GradeResult Grade(Database& db, const Scheduler& scheduler, const WordKey& key, qint64 now, int rating,
                  const Card& asShown)
{
    return GradeWord(db, scheduler, key, now, rating, &asShown);
}

Card Grade(Database& db, const Scheduler& scheduler, const WordKey& key, qint64 now, int rating)
{
    return GradeWord(db, scheduler, key, now, rating, nullptr).card;
}

namespace {

// Whether review_state is as EnsureReviewTables makes it: its columns, their
// types and NOT NULL, its key of TN, WNomer and Word, and its rowid.
bool StateTableAsMade(Database& db)
{
    static const char* const columns[] = {"tn",         "wnomer", "word",       "state", "step",  "stability",
                                          "difficulty", "due",    "lastreview", "reps",  "lapses"};
    static const char* const types[] = {"integer", "integer", "text",    "integer", "integer", "real",
                                        "real",    "integer", "integer", "integer", "integer"};
    Statement info(db,
                   "Select lower(name), lower(type), \"notnull\", pk from "
                   "pragma_table_info('review_state')");
    int i = 0;
    while (info.step()) {
        if (i >= 11 || info.utf8(0) != columns[i] || info.utf8(1) != types[i] || info.integer(2) != 1
            || info.integer(3) != (i < 3 ? i + 1 : 0))
            return false;
        ++i;
    }
    if (i != 11)
        return false;
    try {
        Statement rowid(db, "Select rowid from review_state limit 0");
    } catch (const DbError&) {
        return false;   // a table without rowid
    }
    return true;
}

}

namespace {

// Keys of a table read in one pass and sorted as the engine orders them:
// the words kept end to end in one buffer, each key a slice of it.
class SortedKeys {
public:
    struct Key {
        qint64 tn, wnomer;
        qsizetype at, size;
        size_t tag;   // the caller's number of the key's row
    };
    void add(qint64 tn, qint64 wnomer, QByteArrayView word, size_t tag = 0)
    {
        m_keys.push_back({tn, wnomer, m_words.size(), word.size(), tag});
        m_words.append(word);
    }
    // Sorts the keys, those alike kept in the order they were added.
    void sort()
    {
        std::stable_sort(m_keys.begin(), m_keys.end(),
                         [&](const Key& a, const Key& b) { return compare(a, b.tn, b.wnomer, word(b)) < 0; });
    }
    size_t size() const { return m_keys.size(); }
    const Key& operator[](size_t i) const { return m_keys[i]; }
    QByteArrayView word(const Key& k) const { return QByteArrayView(m_words.constData() + k.at, k.size); }
    int compare(const Key& a, qint64 tn, qint64 wnomer, QByteArrayView w) const
    {
        if (a.tn != tn)
            return a.tn < tn ? -1 : 1;
        if (a.wnomer != wnomer)
            return a.wnomer < wnomer ? -1 : 1;
        const QByteArrayView aw = word(a);
        const int c = memcmp(aw.data(), w.data(), size_t(std::min(aw.size(), w.size())));
        if (c != 0)
            return c;
        return aw.size() == w.size() ? 0 : aw.size() < w.size() ? -1 : 1;
    }

private:
    std::vector<Key> m_keys;
    QByteArray m_words;
};

}

CheckReport RebuildStates(Database& db, const Scheduler& scheduler)
{
    CheckReport report;
    db.writeTransaction([&] {
        // A log of an older store gets the column of states before its rows.
        EnsureReviewTables(db);
        if (!StateTableAsMade(db)) {
            // A state table that lost its key (or its shape) is made anew:
            // every state is written again from the log.
            db.exec(QStringLiteral("Drop table review_state"));
            EnsureReviewTables(db);
            report.stateTableRemade = true;
        }
        // The words of the store, read in one pass of voc and sorted (a
        // lookup of each state in voc would cost a search of its index
        // each): the tail numbers of the store (the history of other
        // numbers is kept, an erased tail's, without states) and the words
        // with log rows and no voc row (orphans).
        std::vector<qint64> tailNumbers;
        SortedKeys vocKeys;
        {
            Statement voc(db, "Select TN, WNomer, Word from voc");
            qint64 tn = 0, wnomer = 0;
            QByteArrayView word;
            while (voc.step()) {
                if (!voc.isInteger(0))
                    continue;
                if (ReadKey(voc, 0, tn, wnomer, word))
                    vocKeys.add(tn, wnomer, word);
                else
                    tn = voc.integer(0);
                if (tailNumbers.empty() || tailNumbers.back() != tn)
                    tailNumbers.push_back(tn);
            }
            std::sort(tailNumbers.begin(), tailNumbers.end());
            tailNumbers.erase(std::unique(tailNumbers.begin(), tailNumbers.end()), tailNumbers.end());
            vocKeys.sort();
        }
        auto tailInStore = [&](qint64 tn) {
            return std::binary_search(tailNumbers.begin(), tailNumbers.end(), tn);
        };
        size_t vocAt = 0;
        auto inVoc = [&](qint64 tn, qint64 wnomer, QByteArrayView word) {
            while (vocAt < vocKeys.size() && vocKeys.compare(vocKeys[vocAt], tn, wnomer, word) < 0)
                ++vocAt;
            return vocAt < vocKeys.size() && vocKeys.compare(vocKeys[vocAt], tn, wnomer, word) == 0;
        };
        std::vector<qint64> keptTails;

        // The states, read in stored order (a walk in key order would look
        // each row up from the key's index) and sorted by key; the log in
        // key order; both walked side by side.
        // A row whose key is not two integers within int and a text, or whose
        // time or grade is not one a clock or a learner gives, is damaged:
        // it is kept and counted, never replayed.
        struct Change {
            qint64 rowid;   // the row to remove (0: none)
            WordKey key;   // ... or the state to write
            Card card;
        };
        std::vector<Change> changes;
        SortedKeys stateKeys;
        struct StateRow {
            qint64 rowid;
            bool usable;
            Card card;
        };
        std::vector<StateRow> stateRows;
        {
            Statement states(db,
                             "Select rowid, TN, WNomer, Word, State, Step, Stability, Difficulty, "
                             "Due, LastReview, Reps, Lapses from review_state");
            qint64 tn = 0, wnomer = 0;
            QByteArrayView word;
            while (states.step()) {
                StateRow r {states.integer(0), false, {}};
                if (!ReadKey(states, 1, tn, wnomer, word)) {
                    changes.push_back({r.rowid, {}, {}});
                    ++report.statesRemoved;
                    continue;
                }
                r.usable = ReadCard(states, 4, r.card);
                stateKeys.add(tn, wnomer, word, stateRows.size());
                stateRows.push_back(r);
            }
        }
        stateKeys.sort();
        Statement log(db,
                      "Select TN, WNomer, Word, ReviewedAt, Rating, Id, StateBefore from review_log "
                      "order by TN, WNomer, Word, ReviewedAt, Id");
        auto damaged = [&] {
            ++report.damagedRows;
            if (report.damagedSample.size() < 20)
                report.damagedSample << log.integer(5);
        };
        // The current log row, each column read once.
        struct {
            qint64 tn, wnomer, at, rating, before;
            bool key, usable;
        } row {};
        StateMends mends;   // rows whose StateBefore is not the replay's
        bool haveLog = false;
        using T = Statement;
        constexpr quint32 KeyTypes = T::TypesOf({T::Integer, T::Integer, T::Text});
        constexpr quint32 KeyMask = (1u << 9) - 1;
        constexpr quint32 RowTypes = T::TypesOf({T::Integer, T::Integer, T::Text, T::Integer, T::Integer});
        constexpr quint32 RowMask = (1u << 15) - 1;
        constexpr int BeforeShift = 18;   // the storage class of StateBefore, the seventh column
        quint32 types = 0;
        auto stepLog = [&] {
            for (;;) {
                haveLog = log.step();
                if (!haveLog)
                    return;
                ++report.logRows;
                types = log.types(7);
                row.tn = log.integer(0);
                row.wnomer = log.integer(1);
                row.key = (types & KeyMask) == KeyTypes && row.tn == qint64(int(row.tn))
                    && row.wnomer == qint64(int(row.wnomer));
                if (row.key)
                    break;
                damaged();
            }
            row.at = log.integer(3);
            row.rating = log.integer(4);
            row.usable = (types & RowMask) == RowTypes && PossibleTime(row.at) && row.rating >= Again
                && row.rating <= Easy;
            row.before = ((types >> BeforeShift) & 7) == T::Integer ? log.integer(6) : -1;
        };
        stepLog();
        size_t stateAt = 0;
        // Walks the states up to `key` (all that are left without one):
        // those before it have no log rows and go; its own is compared.
        auto walkStates = [&](const RawKey* key, const Card* wanted) {
            bool met = false;
            while (stateAt < stateKeys.size()) {
                const SortedKeys::Key& k = stateKeys[stateAt];
                const StateRow& r = stateRows[k.tag];
                const int c = key ? stateKeys.compare(k, key->tn, key->wnomer, key->word) : -1;
                if (c > 0)
                    break;
                if (c < 0 || !wanted || met) {
                    changes.push_back({r.rowid, {}, {}});
                    ++report.statesRemoved;
                } else if (!r.usable || !SameCard(r.card, *wanted)) {
                    changes.push_back({0, {int(k.tn), int(k.wnomer), QString::fromUtf8(stateKeys.word(k))}, *wanted});
                    ++report.statesChanged;
                }
                met = met || c == 0;
                ++stateAt;
            }
            return met;
        };
        RawKey key;   // the word of the log rows walked, its bytes' room kept
        while (haveLog) {
            key.tn = row.tn;
            key.wnomer = row.wnomer;
            const QByteArrayView word = log.textView(2);
            key.word.resize(word.size());
            if (!word.isEmpty())
                memcpy(key.word.data(), word.data(), size_t(word.size()));
            Card card;
            int usable = 0;
            do {
                if (row.usable) {
                    if (row.before != card.state)
                        mends.push_back({log.integer(5), card.state});
                    card = scheduler.next(card, row.at, int(row.rating));
                    ++usable;
                } else {
                    damaged();
                }
                stepLog();
            } while (haveLog && row.wnomer == key.wnomer && row.tn == key.tn && log.textEquals(2, key.word));
            const bool kept = !tailInStore(key.tn);
            if (kept) {
                ++report.keptWords;
                report.keptRows += usable;
                if (keptTails.empty() || keptTails.back() != key.tn)
                    keptTails.push_back(key.tn);
            } else if (usable > 0) {
                ++report.words;
            }
            const bool wanted = !kept && usable > 0;
            if (!walkStates(&key, wanted ? &card : nullptr) && wanted) {
                changes.push_back({0, {int(key.tn), int(key.wnomer), QString::fromUtf8(key.word)}, card});
                ++report.statesAdded;
            }
            // A word given a state with no voc row: its log rows are kept.
            if (wanted && !inVoc(key.tn, key.wnomer, key.word)) {
                ++report.orphanWords;
                report.orphanRows += card.reps;
                if (report.orphanSample.size() < 20)
                    report.orphanSample << WordKey {int(key.tn), int(key.wnomer), QString::fromUtf8(key.word)};
            }
        }
        walkStates(nullptr, nullptr);
        log.reset();
        report.keptTails = int(keptTails.size());
        for (qint64 tn : keptTails)
            if (report.keptTailSample.size() < 20)
                report.keptTailSample << int(tn);
        report.statesBeforeMended = qint64(mends.size());
        WriteStateMends(db, mends);
        Statement upsert(db, UpsertState);
        Statement remove(db, "Delete from review_state where rowid=?1");
        for (const Change& ch : changes) {
            if (ch.rowid != 0) {
                remove.bind(1, ch.rowid);
                remove.run();
            } else {
                WriteState(upsert, ch.key, ch.card);
            }
        }
    });
    return report;
}

namespace {

// The word's state replayed from its log, written over whatever rows it had
// (none when no usable row is left).
void WriteReplayedState(Database& db, const Scheduler& scheduler, const WordKey& key, Statement& drop,
                        Statement& upsert)
{
    StateMends mends;
    const Card card = ReplayWord(db, scheduler, key, &mends);
    WriteStateMends(db, mends);
    drop.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
    drop.run();
    if (card.reps > 0)
        WriteState(upsert, key, card);
}

}

QString TimeText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

FutureRows CountFutureRows(Database& db, qint64 now)
{
    Statement q(db,
                "Select count(*), coalesce(max(ReviewedAt), 0) from review_log "
                "where ReviewedAt>?1 and ReviewedAt<=?2 and typeof(ReviewedAt)='integer'");
    q.bind(1, now).bind(2, LatestTime);
    q.step();
    return {q.integer(0), q.integer(1)};
}

QList<Redated> RedateFuture(Database& db, const Scheduler& scheduler, qint64 now)
{
    QList<Redated> changes;
    db.writeTransaction([&] {
        std::set<RawKey> words;
        {
            Statement q(db,
                        "Select Id, TN, WNomer, Word, ReviewedAt from review_log where ReviewedAt>?1 "
                        "and ReviewedAt<=?2 and typeof(ReviewedAt)='integer' order by ReviewedAt, Id");
            q.bind(1, now).bind(2, LatestTime);
            while (q.step()) {
                Redated r;
                r.id = q.integer(0);
                r.from = q.integer(4);
                r.to = now;
                if (UsableKey(q, 1)) {
                    r.key = {int(q.integer(1)), int(q.integer(2)), q.text(3)};
                    words.insert({q.integer(1), q.integer(2), q.utf8(3)});
                }
                changes << r;
            }
        }
        Statement update(db, "Update review_log set ReviewedAt=?2 where Id=?1");
        for (const Redated& r : changes) {
            update.bind(1, r.id).bind(2, now);
            update.run();
        }
        Statement inStore(db, "Select 1 from voc where TN=?1 limit 1");
        Statement drop(db, DropState);
        Statement upsert(db, UpsertState);
        for (const RawKey& w : words) {
            // A tail not in the store keeps its history without states.
            inStore.bind(1, w.tn);
            const bool kept = !inStore.step();
            inStore.reset();
            const WordKey key {int(w.tn), int(w.wnomer), QString::fromUtf8(w.word)};
            if (!kept) {
                WriteReplayedState(db, scheduler, key, drop, upsert);
            } else {
                drop.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
                drop.run();
            }
        }
    });
    return changes;
}

void ReplayTail(Database& db, const Scheduler& scheduler, int tn)
{
    std::vector<WordKey> words;
    {
        Statement q(db,
                    "Select distinct WNomer, Word from review_log where TN=?1 and "
                    "typeof(TN)='integer' and typeof(WNomer)='integer' and typeof(Word)='text'");
        q.bind(1, tn);
        while (q.step())
            if (q.integer(0) >= std::numeric_limits<int>::min()
                && q.integer(0) <= std::numeric_limits<int>::max())
                words.push_back({tn, int(q.integer(0)), q.text(1)});
    }
    Statement drop(db, DropState);
    Statement upsert(db, UpsertState);
    for (const WordKey& key : words)
        WriteReplayedState(db, scheduler, key, drop, upsert);
}

void ReplayWords(Database& db, const Scheduler& scheduler, const std::vector<WordKey>& keys)
{
    Statement log(db, WordLog);
    Statement inStore(db, "Select 1 from voc where TN=?1 limit 1");
    Statement drop(db, DropState);
    Statement upsert(db, UpsertState);
    std::map<int, bool> tails;
    for (const WordKey& key : keys) {
        auto tail = tails.find(key.tn);
        if (tail == tails.end()) {
            inStore.bind(1, key.tn);
            tail = tails.emplace(key.tn, inStore.step()).first;
            inStore.reset();
        }
        drop.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
        drop.run();
        if (!tail->second)
            continue;
        StateMends mends;
        const Card card = ReplayWith(log, scheduler, key, &mends);
        WriteStateMends(db, mends);
        if (card.reps > 0)
            WriteState(upsert, key, card);
    }
}

void ReplayWordState(Database& db, const Scheduler& scheduler, const WordKey& key)
{
    Statement drop(db, DropState);
    Statement upsert(db, UpsertState);
    WriteReplayedState(db, scheduler, key, drop, upsert);
}

void FindOrphans(Database& db, CheckReport& report)
{
    report.orphanWords = 0;
    report.orphanRows = 0;
    report.orphanSample.clear();
    // Words with log rows and no voc row: every such word has its state
    // row now, so the states are looked up, not the log rows.
    Statement orphans(db,
                      "Select TN, WNomer, Word, Reps from review_state s where not exists "
                      "(Select 1 from voc v where v.TN=s.TN and v.WNomer=s.WNomer and v.Word=s.Word) "
                      "order by TN, WNomer, Word");
    while (orphans.step()) {
        ++report.orphanWords;
        report.orphanRows += orphans.integer(3);
        if (report.orphanSample.size() < 20)
            report.orphanSample << WordKey {int(orphans.integer(0)), int(orphans.integer(1)),
                                            orphans.text(2)};
    }
}

// ---------------------------------------------------------------- queue

void ReviewQueue::clear()
{
    m_due.clear();
    m_new.clear();
    m_duePos = m_newPos = 0;
    m_learning.clear();
    m_figures = DayFigures();
    m_built = false;
}

void ReviewQueue::build(Database& db, const QStringList& wordQuery, qint64 now, qint64 dayStart,
                        const Limits& limits)
{
    clear();
    m_wordQuery = wordQuery;
    m_now = now;

    // One statement over the search field, prepared once (a field of many
    // tails costs about a millisecond to prepare): whether a word is one of
    // its words. The day's grades, the due words and the new words are each
    // walked by a statement of their own and asked of it.
    WordScope scope(db, wordQuery);

    // The grades of today up to now: their count for the search field's
    // words; for the limits, the words graded today, and of them those whose
    // first grade was today.
    std::set<RawKey> gradedToday;
    int reviewedToday = 0;
    ForEachGradeBetween(db, dayStart, now, [&](const SpanGrade& g) {
        if (scope.contains(g.key))
            ++reviewedToday;
        gradedToday.insert(g.key);
    });
    int newToday = 0;
    {
        Statement earlier(db,
                          "Select 1 from review_log where TN=?1 and WNomer=?2 and Word=?3 and "
                          "ReviewedAt<?4 limit 1");
        for (const RawKey& key : gradedToday) {
            earlier.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word).bind(4, dayStart);
            if (!earlier.step())
                ++newToday;
            earlier.reset();
        }
    }
    const int reviewsLeft = std::max(0, limits.reviewsPerDay - (int(gradedToday.size()) - newToday));
    const int newLeft = std::max(0, limits.newPerDay - newToday);

    // The states are walked in the order of their due times (the index of
    // due times), each looked up among the search field's words, until the
    // day's limit is reached: the engine would otherwise walk every word of
    // the search field and sort all the due ones.
    if (reviewsLeft > 0) {
        Statement dueRows(db,
                          "Select TN, WNomer, Word from review_state where Due<=?1 "
                          "order by Due, TN, WNomer");
        dueRows.bind(1, now);
        while (int(m_due.size()) < reviewsLeft && dueRows.step())
            if (scope.ask({dueRows.integer(0), dueRows.integer(1), dueRows.utf8(2)}))
                m_due.push_back({int(dueRows.integer(0)), int(dueRows.integer(1)), dueRows.text(2)});
    }

    // The words are walked in stored order (TN, WNomer), each without a state
    // looked up in the search field, until enough are found: the engine
    // would otherwise gather every word of the search field and sort them.
    if (newLeft > 0) {
        Statement newRows(db,
                          "Select o.TN, o.WNomer, o.Word from voc o where not exists (Select 1 "
                          "from review_state s where s.TN=o.TN and s.WNomer=o.WNomer and s.Word=o.Word) "
                          "order by o.TN, o.WNomer");
        while (int(m_new.size()) < newLeft && newRows.step())
            if (scope.ask({newRows.integer(0), newRows.integer(1), newRows.utf8(2)}))
                m_new.push_back({int(newRows.integer(0)), int(newRows.integer(1)), newRows.text(2)});
    }

    m_figures.reviewedToday = reviewedToday;
    m_figures.newLeft = int(m_new.size());
    m_figures.dueNow = int(m_due.size());
    m_built = true;
}

int ReviewQueue::learningDue() const
{
    return int(std::count_if(m_learning.begin(), m_learning.end(),
                             [&](const Learning& l) { return l.due <= m_now; }));
}

bool ReviewQueue::next(qint64 now, WordKey& key)
{
    m_now = now;
    auto takeLearning = [&](qint64 until) {
        if (m_learning.empty() || m_learning.front().due > until)
            return false;
        key = m_learning.front().key;
        m_learning.erase(m_learning.begin());
        return true;
    };
    if (takeLearning(now))
        return true;
    if (m_duePos < m_due.size()) {
        key = m_due[m_duePos++];
        return true;
    }
    if (m_newPos < m_new.size()) {
        key = m_new[m_newPos++];
        return true;
    }
    return false;
}

void ReviewQueue::graded(const WordKey& key, const Card& card)
{
    m_learning.erase(std::remove_if(m_learning.begin(), m_learning.end(),
                                    [&](const Learning& l) { return l.key == key; }),
                     m_learning.end());
    auto dropFrom = [&](std::vector<WordKey>& list, size_t from) {
        auto it = std::find(list.begin() + qsizetype(from), list.end(), key);
        if (it != list.end())
            list.erase(it);
    };
    dropFrom(m_due, m_duePos);
    dropFrom(m_new, m_newPos);
    ++m_figures.reviewedToday;
    if (card.state == StateLearning || card.state == StateRelearning) {
        const Learning l {card.due, key};
        auto at = std::upper_bound(m_learning.begin(), m_learning.end(), l,
                                   [](const Learning& a, const Learning& b) { return a.due < b.due; });
        m_learning.insert(at, l);
    }
}

qint64 ReviewQueue::nextDue(Database& db, qint64 now) const
{
    qint64 best = m_learning.empty() ? 0 : m_learning.front().due;
    const QByteArray sql = "Select min(s.Due) from (" + m_wordQuery.join(QLatin1Char('\n')).toUtf8()
        + ") v join review_state s on s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word "
          "where s.Due>?1";
    Statement q(db, sql.constData());
    q.bind(1, now);
    if (q.step() && q.integer(0) > 0 && (best == 0 || q.integer(0) < best))
        best = q.integer(0);
    return best;
}

// ---------------------------------------------------------------- statistics

Statistics ReadStatistics(Database& db, const Scheduler& scheduler, const QStringList& wordQuery, qint64 now,
                          qint64 dayStart, int days)
{
    Statistics st;
    const QByteArray words = "(Select distinct TN, WNomer, Word from " + WordsOfQuery(wordQuery) + ")";
    {
        const QByteArray sql = "Select coalesce(sum(s.State is null), 0), "
                               "coalesce(sum(s.State in (1, 3)), 0), coalesce(sum(s.State=2), 0) from "
            + words + " v left join review_state s on s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word";
        Statement q(db, sql.constData());
        q.step();
        st.newWords = int(q.integer(0));
        st.learningWords = int(q.integer(1));
        st.reviewWords = int(q.integer(2));
    }
    const qint64 from = dayStart - qint64(days - 1) * Day;
    for (int i = 0; i < days; ++i) {
        st.reviewsPerDay << 0;
        st.duePerDay << 0;
        st.retentionPerDay << -1;
    }
    // The span's grades of the words counted, each row once: its day, and
    // for the true retention (of the reviews given to words in review state,
    // the share not rated Again) the state of the word before it, which the
    // row keeps. A word with a row that does not keep it (logged by an older
    // copy of the program) has its whole log replayed instead.
    WordScope scope(db, wordQuery);
    QList<int> passed, total;
    for (int i = 0; i < days; ++i) {
        passed << 0;
        total << 0;
    }
    auto count = [&](qint64 at, int rating, int before) {
        const qint64 i = (at - from) / Day;
        if (at < from || i >= days || before != StateReview)
            return;
        ++total[int(i)];
        if (rating >= Hard)
            ++passed[int(i)];
    };
    // Two walks over the span's rows: the first finds the words to replay,
    // the second counts the others' rows.
    std::set<RawKey> replayed;
    ForEachGradeBetween(db, from, now, [&](const SpanGrade& g) {
        const qint64 i = (g.at - from) / Day;
        if (i >= 0 && i < days && scope.contains(g.key)) {
            ++st.reviewsPerDay[int(i)];
            if (g.before < 0)
                replayed.insert(g.key);
        }
    });
    ForEachGradeBetween(db, from, now, [&](const SpanGrade& g) {
        if (!replayed.count(g.key) && scope.contains(g.key))
            count(g.at, g.rating, g.before);
    });
    if (!replayed.empty()) {
        Statement q(db,
                    "Select ReviewedAt, Rating from review_log where TN=?1 and WNomer=?2 and "
                    "Word=?3 and typeof(TN)='integer' and typeof(WNomer)='integer' and "
                    "typeof(Word)='text' order by ReviewedAt, Id");
        for (const RawKey& key : replayed) {
            q.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word);
            Card card;
            while (q.step())
                if (UsableLogRow(q, 0, 1)) {
                    if (q.integer(0) <= now)
                        count(q.integer(0), int(q.integer(1)), card.state);
                    card = scheduler.next(card, q.integer(0), int(q.integer(1)));
                }
            q.reset();
        }
    }
    {
        int p = 0, t = 0;
        for (int i = 0; i < days; ++i) {
            if (total[i] > 0)
                st.retentionPerDay[i] = double(passed[i]) / total[i];
            p += passed[i];
            t += total[i];
        }
        if (t > 0)
            st.retention = double(p) / t;
    }
    {
        const QByteArray sql = "Select s.Due from " + words
            + " v join review_state s on s.TN=v.TN "
              "and s.WNomer=v.WNomer and s.Word=v.Word where s.Due<?1";
        Statement q(db, sql.constData());
        q.bind(1, AddSeconds(dayStart, qint64(days) * Day));
        while (q.step()) {
            // Overdue words count as due today.
            const qint64 i = std::max<qint64>(0, SecondsBetween(dayStart, q.integer(0)) / Day);
            ++st.duePerDay[int(std::min<qint64>(i, days - 1))];
        }
    }
    {
        const QByteArray sql = "Select v.Tail, count(*), coalesce(sum(s.State=2), 0) from "
                               "(Select TN, min(Tail) as Tail, WNomer, Word from "
            + WordsOfQuery(wordQuery)
            + " group by TN, WNomer, Word) v left join review_state s on s.TN=v.TN and "
              "s.WNomer=v.WNomer and s.Word=v.Word group by v.TN order by v.TN";
        Statement q(db, sql.constData());
        while (q.step())
            st.tails << Statistics::TailBar {q.text(0), int(q.integer(1)), int(q.integer(2))};
    }
    return st;
}

}
