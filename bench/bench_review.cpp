// Review over a life's log: a store of 100,000 words (200 tails of 500) with
// a review log of 100,000, 1,000,000 or 5,000,000 rows, and each step of
// review mode against a floor that does the same work in bare SQL, both sides
// measured in turn in one process (best CPU time of the runs):
// - first word: Review + Next to the first word (ReviewQueue::build, next,
//   the word's card and its voc row read as the main window reads them)
//   against the same steps with the queue replaced by one bare statement that
//   finds the same first word (the words graded today counted through the
//   index of times, the day's limits applied, the most overdue due word) and
//   counts the review panel's figures shown with it;
// - grade: a grade with the next word read for the screen (Grade, the queue
//   told, the next key, its card and voc row, the card again for the grade
//   buttons' intervals) against a bare insert + upsert in one transaction and
//   the bare reads of the next word's voc row and card;
// - statistics: the statistics window's figures over every tail
//   (ReadStatistics, 30 days, and ReadMotivation, 365 days) against bare SQL
//   that computes the same figures;
// - check: lexorin --check's work (CheckStore) against integrity_check plus a
//   bare replay of the log (its ordered read, the scheduler run on each row);
// - rebuild: RebuildStates against the bare ordered read of the log, and the
//   search for words with log rows and no voc row (FindOrphans) against the
//   bare lookup of every state row in voc.
// The drawing of the word is the same on both sides of the first two and is
// left out of both, so their ratios are upper bounds of the window's.
//
//   build-bench/bench_review [--sizes 100000,1000000,5000000] [--runs 5]
//   build-bench/bench_review --upgrade OLD.db [--runs 3]
//
// --upgrade times the first start after the update (EnsureReviewTables) on
// fresh copies of a store whose log has no StateBefore yet.
//
// The stores are made once (a few seconds to a minute for 5 M rows) and kept
// beside the executable in review-stores/; the grades a run adds are removed
// at its end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "drill/Queries.h"
#include "drill/WorkList.h"
#include "review/ReviewStore.h"
#include "review/StoreCheck.h"
#include "review/Workload.h"
#include "store/Statement.h"
#include "store/Database.h"

using namespace review;

namespace {

constexpr int Tails = 200;
constexpr int WordsPerTail = 500;
constexpr int Words = Tails * WordsPerTail;
constexpr qint64 Day = 86400;
constexpr qint64 Now = 1765000000;
constexpr qint64 DayStart = Now - 40000;
// Shape of the stores; a store of another version is made anew.
constexpr int StoreVersion = 2;

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Best {
    double cpu = 1e9;
    template <class Run> void measure(Run run)
    {
        const double c0 = CpuSeconds();
        run();
        cpu = std::min(cpu, CpuSeconds() - c0);
    }
};

QString TailName(int t)
{
    return QStringLiteral("t%1").arg(t, 3, 10, QLatin1Char('0'));
}

QByteArray WordOf(int tn, int wnomer)
{
    return "word" + QByteArray::number(wnomer) + "x" + QByteArray::number(tn);
}

QString StoreFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath()
        + QStringLiteral("/review-stores");
}

// Writes the store: nine words in ten have rows/90,000 reviews (the tenth is
// new, never reviewed); a word's last review is 0 to
// 1,000 days ago, the gaps before it shrinking back in time (300 days, then
// each 1.5 times shorter, at least a day), as a learner's intervals grow. The
// rows of any recent span are therefore about as many at every size: only
// the history behind them grows. Rows are logged in time order.
void MakeStore(const QString& path, qint64 rows)
{
    QFile::remove(path);
    Database db;
    db.open(path);
    db.ensureSchema();
    EnsureReviewTables(db);
    const int perWord = int(std::max<qint64>(1, rows / (Words / 10 * 9)));
    struct Row {
        qint64 at;
        int word;
        int rating;
    };
    std::vector<Row> log;
    log.reserve(size_t(perWord) * Words);
    std::mt19937_64 rng(11);
    for (int w = 0; w < Words; ++w) {
        if (w % 10 == 9)
            continue;
        qint64 at = Now - qint64(rng() % quint64(1000 * Day));
        for (int j = 0; j < perWord; ++j) {
            const quint64 r = rng() % 100;
            log.push_back({at, w, r < 10 ? int(Again) : r < 25 ? int(Hard) : r < 90 ? int(Good) : int(Easy)});
            const double gap = std::max(double(Day), 300.0 * Day / std::pow(1.5, j));
            at -= qint64(gap * (0.8 + 0.4 * double(rng() % 1000) / 1000.0));
        }
    }
    std::sort(log.begin(), log.end(), [](const Row& a, const Row& b) { return a.at < b.at; });
    db.transaction([&] {
        Statement voc(db,
                      "insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                      "Conspect, Mark) values (?1, ?2, ?3, ?4, 'tr', 'O', 0, 0, 0)");
        for (int t = 1; t <= Tails; ++t)
            for (int w = 1; w <= WordsPerTail; ++w) {
                voc.bind(1, t).bind(2, TailName(t)).bind(3, w).bind(4, WordOf(t, w));
                voc.run();
            }
        Statement insert(db,
                         "insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                         "values (?1, ?2, ?3, ?4, ?5)");
        for (const Row& r : log) {
            const int tn = r.word / WordsPerTail + 1, wnomer = r.word % WordsPerTail + 1;
            insert.bind(1, tn).bind(2, wnomer).bind(3, WordOf(tn, wnomer)).bind(4, r.at).bind(5, r.rating);
            insert.run();
        }
    });
    RebuildStates(db, Scheduler());
}

// Removes the grades a run logged (all after Now) and replays their words.
void DropBenchGrades(Database& db)
{
    std::vector<WordKey> words;
    {
        Statement q(db, "Select distinct TN, WNomer, Word from review_log where ReviewedAt>?1");
        q.bind(1, Now);
        while (q.step())
            words.push_back({int(q.integer(0)), int(q.integer(1)), q.text(2)});
    }
    if (words.empty())
        return;
    db.transaction([&] {
        Statement del(db, "Delete from review_log where ReviewedAt>?1");
        del.bind(1, Now);
        del.run();
        for (const WordKey& k : words)
            ReplayWordState(db, Scheduler(), k);
    });
}

struct BenchStore {
    Database db;
    QStringList wordQuery;
    qint64 logRows = 0;

    explicit BenchStore(qint64 rows)
    {
        QDir().mkpath(StoreFolder());
        const QString path = StoreFolder() + QStringLiteral("/review-v%1-%2.db").arg(StoreVersion).arg(rows);
        if (!QFile::exists(path)) {
            std::printf("making the store of %lld log rows in %s\n", (long long)rows, qPrintable(path));
            std::fflush(stdout);
            const QString part = path + QStringLiteral(".part");
            MakeStore(part, rows);
            QFile::rename(part, path);
        }
        db.open(path);
        EnsureReviewTables(db);
        DropBenchGrades(db);
        Statement count(db, "Select count(*) from review_log");
        count.step();
        logRows = count.integer(0);
        SearchField f;
        // The tail box's two special entries (" любой", " список") name no tail.
        f.TailBoxNames << QString() << QString();
        for (int t = 1; t <= Tails; ++t)
            f.TailBoxNames << TailName(t);
        f.TailBoxIndex = 0;
        f.WordBoxText = QStringLiteral(" из ОС");
        wordQuery = PlainWordQuery(f);
    }
    ~BenchStore() { DropBenchGrades(db); }
};

// The word's voc row read as the main window reads the word it shows.
RandomWord ReadShownWord(Database& db, const WordKey& key)
{
    Query q(db);
    q.SQL << QStringLiteral("Select * from voc where TN=%1 and WNomer=%2 and Word='%3'")
                 .arg(key.tn)
                 .arg(key.wnomer)
                 .arg(TwoQuotes(key.word));
    q.open();
    WorkListRing one;
    BuildWorkList(one, q);
    return one.take(one.count());
}

sqlite3_stmt* Prepare(sqlite3* h, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n%s\n", sqlite3_errmsg(h), sql.constData());
        std::exit(1);
    }
    return st;
}

// ------------------------------------------------------------ first word

// The first word and the review panel's figures shown with it.
struct FirstWord {
    WordKey key;
    int due = 0, fresh = 0, reviewedToday = 0;
    bool operator==(const FirstWord&) const = default;
};

FirstWord ProgramFirstWord(BenchStore& s, const Scheduler& sched)
{
    ReviewQueue q;
    q.build(s.db, s.wordQuery, Now, DayStart, Limits {});
    FirstWord w;
    w.due = q.dueCount();
    w.fresh = q.newCount();
    w.reviewedToday = q.figures().reviewedToday;
    q.next(Now, w.key);
    benchmark::DoNotOptimize(LoadCard(s.db, w.key, sched));
    benchmark::DoNotOptimize(ReadShownWord(s.db, w.key));
    return w;
}

// One statement: the day's grades up to now through the index of times
// (the words graded, those first graded today, the grades of the search
// field's words), the limits applied, the due words of the search field up
// to the reviews left and the new ones up to the new words left, counted for
// the panel, and the first of them: the most overdue due word, or the first
// new word when none is due. With `counts` false, only what finds the first
// word (the floor before the panel's figures were counted on both sides).
FirstWord BareFirstWord(BenchStore& s, const Scheduler& sched, bool counts)
{
    const QByteArray words = s.wordQuery.join('\n').toUtf8();
    static QByteArray withCounts, wordOnly;
    QByteArray& sql = counts ? withCounts : wordOnly;
    if (sql.isEmpty()) {
        const QByteArray day =
            "With d as (Select TN, WNomer, Word, count(*) as n from review_log "
            "where ReviewedAt>=?1 and ReviewedAt<=?2 group by TN, WNomer, Word), "
            "f as (Select count(*) as graded, coalesce(sum(not exists (Select 1 from review_log e "
            "where e.TN=d.TN and e.WNomer=d.WNomer and e.Word=d.Word and e.ReviewedAt<?1)), 0) "
            "as fresh, coalesce(sum(n * exists (Select 1 from ("
            + words + ") v where v.TN=d.TN and v.WNomer=d.WNomer and v.Word=d.Word)), 0) as inField from d)";
        if (counts)
            sql = day + ", due as (Select s.TN, s.WNomer, s.Word from review_state s cross join (" + words
                + ") v on s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word where s.Due<=?2 "
                  "order by s.Due, s.TN, s.WNomer limit max(0, ?3 - (Select graded - fresh from f))), "
                  "new as (Select o.TN, o.WNomer, o.Word from voc o where not exists (Select 1 from "
                  "review_state s where s.TN=o.TN and s.WNomer=o.WNomer and s.Word=o.Word) and exists "
                  "(Select 1 from ("
                + words
                + ") v where v.TN=o.TN and v.WNomer=o.WNomer and v.Word=o.Word) order by o.TN, o.WNomer "
                  "limit max(0, ?4 - (Select fresh from f))) "
                  "Select (Select inField from f), (Select count(*) from due), (Select count(*) from new), "
                  "w.TN, w.WNomer, w.Word from (Select * from (Select * from due limit 1) union all "
                  "Select * from (Select * from new limit 1)) w limit 1";
        else
            sql = day
                + " Select (Select inField from f), 0, 0, s.TN, s.WNomer, s.Word from review_state s "
                  "cross join ("
                + words
                + ") v on s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word where s.Due<=?2 "
                  "and (Select graded - fresh from f) < ?3 order by s.Due, s.TN, s.WNomer limit 1";
    }
    sqlite3_stmt* st = Prepare(s.db.handle(), sql);
    sqlite3_bind_int64(st, 1, DayStart);
    sqlite3_bind_int64(st, 2, Now);
    sqlite3_bind_int(st, 3, Limits {}.reviewsPerDay);
    if (counts)
        sqlite3_bind_int(st, 4, Limits {}.newPerDay);
    FirstWord w;
    if (sqlite3_step(st) == SQLITE_ROW) {
        w.reviewedToday = sqlite3_column_int(st, 0);
        w.due = sqlite3_column_int(st, 1);
        w.fresh = sqlite3_column_int(st, 2);
        w.key = {sqlite3_column_int(st, 3), sqlite3_column_int(st, 4),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)))};
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(LoadCard(s.db, w.key, sched));
    benchmark::DoNotOptimize(ReadShownWord(s.db, w.key));
    return w;
}

// ------------------------------------------------------------ grade

// The grade of the word on show and the next word put on show, as the main
// window does them (the drawing left out).
void ProgramGrade(BenchStore& s, ReviewQueue& q, const Scheduler& sched, WordKey& shown, Card& shownCard,
                  qint64 at)
{
    const GradeResult r = Grade(s.db, sched, shown, at, Good, shownCard);
    q.graded(shown, r.card);
    q.next(at, shown);
    shownCard = LoadCard(s.db, shown, sched);
    benchmark::DoNotOptimize(ReadShownWord(s.db, shown));
    // The grade buttons' intervals.
    const Card c = LoadCard(s.db, shown, sched);
    for (int g = Again; g <= Easy; ++g)
        benchmark::DoNotOptimize(sched.next(c, at, g).due);
}

// The floor: a bare insert and upsert in one transaction, then the next
// word's voc row and card read bare, and the same intervals worked out.
void BareGrade(BenchStore& s, const Scheduler& sched, const WordKey& key, const WordKey& next, qint64 at)
{
    sqlite3* h = s.db.handle();
    const QByteArray word = key.word.toUtf8(), nextWord = next.word.toUtf8();
    sqlite3_exec(h, "begin immediate", nullptr, nullptr, nullptr);
    // Each statement takes the key as ?1 .. ?3 and the time as ?4.
    for (const char* sql : {"insert into review_log (TN, WNomer, Word, ReviewedAt, Rating, StateBefore) "
                            "values (?1, ?2, ?3, ?4, 3, 2)",
                            "insert or replace into review_state values "
                            "(?1, ?2, ?3, 2, 0, 5.5, 5.5, ?4, ?4, 3, 0)"}) {
        sqlite3_stmt* st = Prepare(h, sql);
        sqlite3_bind_int(st, 1, key.tn);
        sqlite3_bind_int(st, 2, key.wnomer);
        sqlite3_bind_text(st, 3, word.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 4, at);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_stmt* voc = Prepare(h, "Select * from voc where TN=?1 and WNomer=?2 and Word=?3");
    sqlite3_bind_int(voc, 1, next.tn);
    sqlite3_bind_int(voc, 2, next.wnomer);
    sqlite3_bind_text(voc, 3, nextWord.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(voc) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(voc); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(voc, c));
    sqlite3_finalize(voc);
    sqlite3_stmt* card = Prepare(h,
                                 "Select State, Step, Stability, Difficulty, Due, LastReview, Reps, "
                                 "Lapses from review_state where TN=?1 and WNomer=?2 and Word=?3");
    sqlite3_bind_int(card, 1, next.tn);
    sqlite3_bind_int(card, 2, next.wnomer);
    sqlite3_bind_text(card, 3, nextWord.constData(), -1, SQLITE_STATIC);
    Card c;
    if (sqlite3_step(card) == SQLITE_ROW) {
        c.state = sqlite3_column_int(card, 0);
        c.step = sqlite3_column_int(card, 1);
        c.stability = sqlite3_column_double(card, 2);
        c.difficulty = sqlite3_column_double(card, 3);
        c.due = sqlite3_column_int64(card, 4);
        c.lastReview = sqlite3_column_int64(card, 5);
        c.reps = sqlite3_column_int(card, 6);
        c.lapses = sqlite3_column_int(card, 7);
    }
    sqlite3_finalize(card);
    for (int g = Again; g <= Easy; ++g)
        benchmark::DoNotOptimize(sched.next(c, at, g).due);
}

// ------------------------------------------------------------ statistics

void ProgramStatistics(BenchStore& s, const Scheduler& sched)
{
    const Statistics st = ReadStatistics(s.db, sched, {}, Now, DayStart, 30);
    benchmark::DoNotOptimize(st.retention);
    const Motivation m = ReadMotivation(s.db, sched, Now, DayStart, 365);
    benchmark::DoNotOptimize(m.wordsInReview);
}

// Runs `sql` with ?1 = `a`, ?2 = `b`, every column of every row read.
qint64 BareRows(sqlite3* h, const QByteArray& sql, qint64 a, qint64 b)
{
    sqlite3_stmt* st = Prepare(h, sql);
    if (sqlite3_bind_parameter_count(st) >= 1)
        sqlite3_bind_int64(st, 1, a);
    if (sqlite3_bind_parameter_count(st) >= 2)
        sqlite3_bind_int64(st, 2, b);
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sum += sqlite3_column_int64(st, c);
    sqlite3_finalize(st);
    return sum;
}

// The same figures in bare SQL: the words by state, the reviews, the true
// retention and the due words by day, the tails' bars, the calendar, and
// the states in review (stability and recall worked out as the program does).
void BareStatistics(BenchStore& s, const Scheduler& sched)
{
    sqlite3* h = s.db.handle();
    const qint64 from = DayStart - 29 * Day, yearFrom = DayStart - 364 * Day;
    const QByteArray words = "(Select distinct TN, WNomer, Word from voc)";
    const QByteArray inVoc =
        " and exists (Select 1 from voc v where v.TN=l.TN and v.WNomer=l.WNomer and v.Word=l.Word)";
    benchmark::DoNotOptimize(
        BareRows(h,
                 "Select sum(s.State is null), sum(s.State in (1, 3)), sum(s.State=2) from " + words
                     + " v left join review_state s on s.TN=v.TN and "
                       "s.WNomer=v.WNomer and s.Word=v.Word",
                 0, 0));
    benchmark::DoNotOptimize(BareRows(h,
                                      "Select (ReviewedAt - ?1) / 86400, count(*), sum(StateBefore=2), "
                                      "sum(StateBefore=2 and Rating>=2) from review_log l where "
                                      "ReviewedAt>=?1 and ReviewedAt<=?2"
                                          + inVoc + " group by 1",
                                      from, Now));
    benchmark::DoNotOptimize(BareRows(h,
                                      "Select max(0, (s.Due - ?1) / 86400), count(*) from " + words
                                          + " v join review_state s on s.TN=v.TN and s.WNomer=v.WNomer and "
                                            "s.Word=v.Word where s.Due<?2 group by 1",
                                      DayStart, DayStart + 30 * Day));
    benchmark::DoNotOptimize(BareRows(h,
                                      "Select v.TN, count(*), sum(s.State=2) from (Select TN, WNomer, Word "
                                      "from voc group by TN, WNomer, Word) v left join review_state s on "
                                      "s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word group by v.TN",
                                      0, 0));
    benchmark::DoNotOptimize(BareRows(h,
                                      "Select (ReviewedAt - ?1) / 86400, count(*) from review_log where "
                                      "ReviewedAt>=?1 and ReviewedAt<=?2 group by 1",
                                      yearFrom, Now));
    sqlite3_stmt* st = Prepare(h, "Select Stability, LastReview from review_state where State=2");
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Card c;
        c.state = StateReview;
        c.stability = sqlite3_column_double(st, 0);
        c.lastReview = sqlite3_column_int64(st, 1);
        sum += c.stability + sched.retrievability(c, Now);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
}

// ------------------------------------------------------------ check, rebuild

// The whole log read in replay order, every column the rebuild reads.
qint64 BareLogRead(BenchStore& s, const Scheduler* replay)
{
    sqlite3_stmt* st = Prepare(s.db.handle(),
                               "Select TN, WNomer, Word, ReviewedAt, Rating, Id, StateBefore "
                               "from review_log order by TN, WNomer, Word, ReviewedAt, Id");
    qint64 sum = 0;
    Card card;
    qint64 tn = -1, wnomer = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint64 t = sqlite3_column_int64(st, 0), w = sqlite3_column_int64(st, 1);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        const qint64 at = sqlite3_column_int64(st, 3);
        const int rating = sqlite3_column_int(st, 4);
        sum += t + w + at + rating + sqlite3_column_int64(st, 5) + sqlite3_column_int(st, 6);
        if (replay) {
            if (t != tn || w != wnomer)
                card = Card();
            tn = t;
            wnomer = w;
            card = replay->next(card, at, rating);
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(card);
    return sum;
}

// The floor of the orphan search: every state row looked up in voc.
qint64 BareOrphans(BenchStore& s)
{
    return BareRows(s.db.handle(),
                    "Select count(*) from review_state s where not exists (Select 1 from "
                    "voc v where v.TN=s.TN and v.WNomer=s.WNomer and v.Word=s.Word)",
                    0, 0);
}

qint64 BareIntegrityCheck(BenchStore& s)
{
    return BareRows(s.db.handle(), "PRAGMA integrity_check(20)", 0, 0);
}

void Report(qint64 rows, int runs)
{
    BenchStore s(rows);
    const Scheduler sched;
    std::printf("%d words, %lld log rows:\n", Words, (long long)s.logRows);
    std::fflush(stdout);

    Best firstBare, firstWordOnly, first;
    for (int i = 0; i < runs * 2; ++i) {
        FirstWord a, b, c;
        firstBare.measure([&] { a = BareFirstWord(s, sched, true); });
        first.measure([&] { b = ProgramFirstWord(s, sched); });
        firstWordOnly.measure([&] { c = BareFirstWord(s, sched, false); });
        if (!(a == b) || !(c.key == b.key) || c.reviewedToday != b.reviewedToday) {
            std::fprintf(stderr,
                         "the floor found %s (due %d, new %d, reviewed %d), the queue %s (%d, %d, %d)\n",
                         qPrintable(a.key.word), a.due, a.fresh, a.reviewedToday, qPrintable(b.key.word),
                         b.due, b.fresh, b.reviewedToday);
            std::exit(1);
        }
    }
    std::printf(
        "  first word: ratio=%.2f (Review + Next %.2f ms / bare query with the panel's counts %.2f ms; "
        "target 1.5; against the bare query of the first word alone %.2f ms: %.2f)\n",
        first.cpu / firstBare.cpu, first.cpu * 1e3, firstBare.cpu * 1e3, firstWordOnly.cpu * 1e3,
        first.cpu / firstWordOnly.cpu);
    std::fflush(stdout);

    // Grades at Now + 1 on, each of the word on show; the floor grades the
    // same words one after another.
    constexpr int GradesPerRun = 20;
    Best gradeBare, grade;
    {
        ReviewQueue q;
        q.build(s.db, s.wordQuery, Now, DayStart, Limits {20, 5000});
        std::vector<WordKey> floorKeys;
        {
            ReviewQueue keys;
            keys.build(s.db, s.wordQuery, Now, DayStart, Limits {0, 5000});
            WordKey k;
            while (keys.next(Now, k))
                floorKeys.push_back(k);
        }
        WordKey shown;
        q.next(Now, shown);
        Card shownCard = LoadCard(s.db, shown, sched);
        qint64 at = Now + 1;
        size_t fk = floorKeys.size();
        for (int i = 0; i < runs; ++i) {
            gradeBare.measure([&] {
                for (int k = 0; k < GradesPerRun; ++k, --fk)
                    BareGrade(s, sched, floorKeys[fk - 1], floorKeys[fk - 2], at++);
            });
            grade.measure([&] {
                for (int k = 0; k < GradesPerRun; ++k)
                    ProgramGrade(s, q, sched, shown, shownCard, at++);
            });
        }
    }
    std::printf(
        "  grade: ratio=%.2f (grade + next word %.3f ms / bare insert+upsert+read %.3f ms; target 1.5)\n",
        grade.cpu / gradeBare.cpu, grade.cpu * 1e3 / GradesPerRun, gradeBare.cpu * 1e3 / GradesPerRun);
    std::fflush(stdout);
    DropBenchGrades(s.db);

    Best statsBare, stats;
    for (int i = 0; i < runs; ++i) {
        statsBare.measure([&] { BareStatistics(s, sched); });
        stats.measure([&] { ProgramStatistics(s, sched); });
    }
    std::printf("  statistics: ratio=%.2f (window's figures %.1f ms / bare SQL %.1f ms; target 2)\n",
                stats.cpu / statsBare.cpu, stats.cpu * 1e3, statsBare.cpu * 1e3);
    std::fflush(stdout);

    const int slowRuns = rows > 2000000 ? std::max(2, runs / 2) : runs;
    Best checkBare, checkFullBare, check, rebuildBare, rebuild, orphansBare, orphans;
    for (int i = 0; i < slowRuns; ++i) {
        checkBare.measure([&] {
            benchmark::DoNotOptimize(BareIntegrityCheck(s));
            benchmark::DoNotOptimize(BareLogRead(s, &sched));
        });
        // The check also compares every state with its replay and looks every
        // state's word up in voc: the floor of that work reads the states and
        // does the orphans' lookups besides.
        checkFullBare.measure([&] {
            benchmark::DoNotOptimize(BareIntegrityCheck(s));
            benchmark::DoNotOptimize(BareLogRead(s, &sched));
            benchmark::DoNotOptimize(BareRows(s.db.handle(), "Select * from review_state", 0, 0));
            benchmark::DoNotOptimize(BareOrphans(s));
        });
        check.measure([&] {
            CheckOptions o;
            o.now = Now;
            benchmark::DoNotOptimize(CheckStore(s.db, sched, o).review.logRows);
        });
        rebuildBare.measure([&] { benchmark::DoNotOptimize(BareLogRead(s, nullptr)); });
        rebuild.measure([&] { benchmark::DoNotOptimize(RebuildStates(s.db, sched).logRows); });
        orphansBare.measure([&] { benchmark::DoNotOptimize(BareOrphans(s)); });
        orphans.measure([&] {
            CheckReport r;
            FindOrphans(s.db, r);
            benchmark::DoNotOptimize(r.orphanWords);
        });
    }
    std::printf(
        "  check: ratio=%.2f (CheckStore %.0f ms / integrity_check + bare replay %.0f ms; target 1.2; "
        "against the floor that also reads the states and looks their words up in voc %.0f ms: %.2f)\n",
        check.cpu / checkBare.cpu, check.cpu * 1e3, checkBare.cpu * 1e3, checkFullBare.cpu * 1e3,
        check.cpu / checkFullBare.cpu);
    std::printf("  rebuild: ratio=%.2f (RebuildStates %.0f ms / bare ordered read %.0f ms; target 3)\n",
                rebuild.cpu / rebuildBare.cpu, rebuild.cpu * 1e3, rebuildBare.cpu * 1e3);
    std::printf("  orphans: ratio=%.2f (FindOrphans %.0f ms / bare lookups %.0f ms)\n",
                orphans.cpu / orphansBare.cpu, orphans.cpu * 1e3, orphansBare.cpu * 1e3);
    std::fflush(stdout);
}

}

// The first start after the update on a store whose log has no StateBefore
// (`old`, a store of an earlier version): EnsureReviewTables on a fresh copy
// of it, `runs` times (the copy not timed), best wall and CPU time.
int Upgrade(const QString& old, int runs)
{
    const QString copy = old + QStringLiteral(".upgrading");
    double bestWall = 1e9, bestCpu = 1e9;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(copy);
        if (!QFile::copy(old, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(old));
            return 1;
        }
        Database db;
        db.open(copy);
        timespec w0 {}, w1 {};
        clock_gettime(CLOCK_MONOTONIC, &w0);
        const double c0 = CpuSeconds();
        EnsureReviewTables(db);
        const double cpu = CpuSeconds() - c0;
        clock_gettime(CLOCK_MONOTONIC, &w1);
        const double wall = double(w1.tv_sec - w0.tv_sec) + double(w1.tv_nsec - w0.tv_nsec) * 1e-9;
        bestWall = std::min(bestWall, wall);
        bestCpu = std::min(bestCpu, cpu);
        std::printf("  upgrade: %.2f s wall, %.2f s CPU\n", wall, cpu);
        std::fflush(stdout);
    }
    QFile::remove(copy);
    std::printf("upgrade of %s: best %.2f s wall, %.2f s CPU\n", qPrintable(old), bestWall, bestCpu);
    return 0;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--upgrade")) {
            int runs = 3;
            for (int j = 1; j + 1 < argc; ++j)
                if (!std::strcmp(argv[j], "--runs"))
                    runs = std::max(1, std::atoi(argv[j + 1]));
            return Upgrade(QString::fromLocal8Bit(argv[i + 1]), runs);
        }
    std::vector<qint64> sizes {100000, 1000000, 5000000};
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) {
            sizes.clear();
            for (const QByteArray& n : QByteArray(argv[++i]).split(','))
                sizes.push_back(n.toLongLong());
        } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        }
    }
    for (qint64 rows : sizes)
        Report(rows, runs);
    benchmark::Shutdown();
    return 0;
}
