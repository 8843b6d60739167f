// Review at the scale of years of use: a store of WORDS words (200 tails)
// with ten review-log rows per word, and three figures, each the program's
// work against its floor, measured in turn in one process (best CPU of 7):
// - the review queue (ReviewQueue::build: today's counts, the due words of
//   the search field, the new words) against a bare query that selects the
//   same due rows;
// - one grade (Grade: the card read, the scheduler, the log row and the
//   state row in one transaction) against a bare insert and upsert in one
//   transaction;
// - the rebuild of review_state from the whole log (RebuildStates, what
//   lexorin --check does) against a bare ordered read of the log (every
//   column it selects read), and the search for log rows of words no tail
//   has (FindOrphans) against the bare lookup of every state row in voc.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>

#include "drill/Queries.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "store/Database.h"

using namespace review;

namespace {

constexpr int Tails = 200;
constexpr int LogRowsPerWord = 10;
constexpr qint64 Now = 1765000000;
constexpr qint64 DayStart = Now - 40000;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Best {
    double cpu = 1e9;
    template <class Run>
    void measure(Run run)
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

// A store of `words` words in 200 tails with their review log and states.
struct ReviewBenchStore {
    QTemporaryDir dir;
    Database db;
    QStringList wordQuery;
    int words;
    qint64 logRows = 0;

    explicit ReviewBenchStore(int words)
        : words(words)
    {
        db.open(dir.filePath("LexorinDB.db"));
        db.ensureSchema();
        EnsureReviewTables(db);
        const int perTail = words / Tails;
        db.begin();
        {
            Statement voc(db, "insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                              "Conspect, Mark) values (?1, ?2, ?3, ?4, 'tr', 'O', 0, 0, 0)");
            Statement log(db, "insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                              "values (?1, ?2, ?3, ?4, ?5)");
            std::mt19937 rng(7);
            for (int t = 1; t <= Tails; ++t)
                for (int w = 1; w <= perTail; ++w) {
                    const QByteArray word = "word" + QByteArray::number(w) + "x" + QByteArray::number(t);
                    voc.bind(1, t).bind(2, TailName(t)).bind(3, w).bind(4, word);
                    voc.run();
                    // Nine in ten words have a history ending 0 to 200 days ago.
                    if (w % 10 == 0)
                        continue;
                    qint64 at = Now - 400 * 86400 + qint64(rng() % (86400 * 30));
                    for (int i = 0; i < LogRowsPerWord; ++i) {
                        log.bind(1, t).bind(2, w).bind(3, word).bind(4, at).bind(5, 1 + int(rng() % 4));
                        log.run();
                        at += qint64(rng() % (86400 * 40));
                        ++logRows;
                    }
                }
        }
        db.commit();
        RebuildStates(db, Scheduler());
        SearchField f;
        // The tail box's two special entries (" любой", " список") name no tail.
        f.TailBoxNames << QString() << QString();
        for (int t = 1; t <= Tails; ++t)
            f.TailBoxNames << TailName(t);
        f.TailBoxIndex = 0;
        f.WordBoxText = QStringLiteral(" из ОС");
        wordQuery = PlainWordQuery(f);
    }
};

ReviewBenchStore& StoreOf(int words)
{
    static std::map<int, std::unique_ptr<ReviewBenchStore>> stores;
    auto& s = stores[words];
    if (!s)
        s = std::make_unique<ReviewBenchStore>(words);
    return *s;
}

// The floor of the queue: the due rows of the search field, most overdue
// first, as many as the day's limit, stepped and read.
int BareDueRows(ReviewBenchStore& s)
{
    const QByteArray sql = "Select s.TN, s.WNomer, s.Word from (" + s.wordQuery.join('\n').toUtf8()
        + ") v join review_state s on s.TN=v.TN and s.WNomer=v.WNomer and s.Word=v.Word "
          "where s.Due<=?1 order by s.Due, s.TN, s.WNomer limit 200";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db.handle(), sql.constData(), -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, Now);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        n += sqlite3_column_int(st, 0);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    return n;
}

void ProgramQueue(ReviewBenchStore& s)
{
    ReviewQueue q;
    q.build(s.db, s.wordQuery, Now, DayStart, Limits{});
    benchmark::DoNotOptimize(q.dueCount());
}

// The floor of a grade: one log row and one state row in one transaction.
void BareGrade(ReviewBenchStore& s, int i)
{
    sqlite3* h = s.db.handle();
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* log = nullptr;
    sqlite3_prepare_v2(h, "insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values "
                          "(?1, ?2, ?3, ?4, 3)", -1, &log, nullptr);
    sqlite3_bind_int(log, 1, 1);
    sqlite3_bind_int(log, 2, 1);
    sqlite3_bind_text(log, 3, "word1x1", -1, SQLITE_STATIC);
    sqlite3_bind_int64(log, 4, Now + i);
    sqlite3_step(log);
    sqlite3_finalize(log);
    sqlite3_stmt* state = nullptr;
    sqlite3_prepare_v2(h, "insert or replace into review_state values "
                          "(?1, ?2, ?3, 2, 0, 5.5, 5.5, ?4, ?4, 3, 0)", -1, &state, nullptr);
    sqlite3_bind_int(state, 1, 1);
    sqlite3_bind_int(state, 2, 1);
    sqlite3_bind_text(state, 3, "word1x1", -1, SQLITE_STATIC);
    sqlite3_bind_int64(state, 4, Now + i);
    sqlite3_step(state);
    sqlite3_finalize(state);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
}

void ProgramGrade(ReviewBenchStore& s, int i)
{
    static const Scheduler scheduler;
    benchmark::DoNotOptimize(Grade(s.db, scheduler, {1, 2, QStringLiteral("word2x1")}, Now + i, 3));
}

// The floor of the rebuild: the whole log read in replay order.
qint64 BareLogRead(ReviewBenchStore& s)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db.handle(), "Select TN, WNomer, Word, ReviewedAt, Rating from review_log "
                                      "order by TN, WNomer, Word, ReviewedAt, Id", -1, &st, nullptr);
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 3)
            + sqlite3_column_int(st, 4);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    return sum;
}

// The floor of the orphan search: every state row looked up in voc.
int BareOrphans(ReviewBenchStore& s)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.db.handle(), "Select count(*) from review_state s where not exists "
                                      "(Select 1 from voc v where v.TN=s.TN and v.WNomer=s.WNomer "
                                      "and v.Word=s.Word)", -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

void ReportRatios(int words)
{
    ReviewBenchStore& s = StoreOf(words);
    Best bareQueue, queue, bareGrade, grade, bareRead, rebuild, bareOrphans, orphans;
    for (int i = 0; i < 7; ++i) {
        bareQueue.measure([&] { benchmark::DoNotOptimize(BareDueRows(s)); });
        queue.measure([&] { ProgramQueue(s); });
        bareGrade.measure([&] { for (int k = 0; k < 20; ++k) BareGrade(s, i * 20 + k); });
        grade.measure([&] { for (int k = 0; k < 20; ++k) ProgramGrade(s, i * 20 + k); });
        bareRead.measure([&] { benchmark::DoNotOptimize(BareLogRead(s)); });
        rebuild.measure([&] { RebuildStates(s.db, Scheduler()); });
        bareOrphans.measure([&] { benchmark::DoNotOptimize(BareOrphans(s)); });
        orphans.measure([&] {
            CheckReport r;
            FindOrphans(s.db, r);
            benchmark::DoNotOptimize(r.orphanWords);
        });
    }
    std::printf("%d words, %lld log rows:\n", words, (long long)s.logRows);
    std::printf("  queue: ratio=%.2f (build %.2f ms / bare due rows %.2f ms; target 1.5)\n",
                queue.cpu / bareQueue.cpu, queue.cpu * 1e3, bareQueue.cpu * 1e3);
    std::printf("  grade: ratio=%.2f (grade %.3f ms / bare insert+upsert %.3f ms; target 1.5)\n",
                grade.cpu / bareGrade.cpu, grade.cpu * 1e3 / 20, bareGrade.cpu * 1e3 / 20);
    std::printf("  rebuild: ratio=%.2f (rebuild %.0f ms / bare ordered read %.0f ms; target 3)\n",
                rebuild.cpu / bareRead.cpu, rebuild.cpu * 1e3, bareRead.cpu * 1e3);
    std::printf("  orphans: ratio=%.2f (search %.0f ms / bare lookups %.0f ms)\n",
                orphans.cpu / bareOrphans.cpu, orphans.cpu * 1e3, bareOrphans.cpu * 1e3);
}

void BM_Queue(benchmark::State& state)
{
    ReviewBenchStore& s = StoreOf(int(state.range(0)));
    for (auto _ : state)
        ProgramQueue(s);
}
BENCHMARK(BM_Queue)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state)
{
    ReviewBenchStore& s = StoreOf(int(state.range(0)));
    for (auto _ : state)
        RebuildStates(s.db, Scheduler());
    state.counters["log_rows"] = double(s.logRows);
}
BENCHMARK(BM_Rebuild)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int words : {20000, 100000})
        ReportRatios(words);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
