// Word mode's work list over a large store: the rebuild on Next with the tail
// box on " любой" (the drill query through Query, then the ring), compared
// with the bare SQLite prepare/step loop over the same SQL text, and a pick
// that does not rebuild.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "drill/Drill.h"
#include "drill/Queries.h"
#include "store/Database.h"

namespace {

constexpr int TailCount = 100;
constexpr int WordsPerTail = 500;

QString TailName(int t)
{
    return QStringLiteral("t%1").arg(t, 3, 10, QLatin1Char('0'));
}

// The store and the drill query of the default search field over every tail.
struct Store {
    QTemporaryDir dir;
    Database db;
    QStringList sql;
    QByteArray sqlText;

    Store()
    {
        // LEXORIN_BENCH_DB: an existing store with tails t001..t100 (bench_startup
        // --store DIR makes one: DIR/Lexorin/LexorinDB.db) instead of a generated one.
        const QString existing = qEnvironmentVariable("LEXORIN_BENCH_DB");
        if (!existing.isEmpty()) {
            db.open(existing);
            std::printf("store: %s\n", qPrintable(existing));
        } else {
            db.open(dir.filePath("LexorinDB.db"));
            db.ensureSchema();
            fill();
        }
        buildQuery();
    }

    void fill()
    {
        static const char* types[] = {"O", "O", "O", "D", "D", "I", "Q", "V", "Z", "G", "X"};
        db.begin();
        for (int t = 1; t <= TailCount; ++t)
            for (int w = 1; w <= WordsPerTail; ++w)
                db.exec(QStringLiteral("insert into voc (TN, Tail, WNomer, Word, Transcription, "
                                       "Type, Root, Conspect, Mark) values (%1, '%2', %3, "
                                       "'word%3x%1', 'tr''a:n%3', '%4', %5, %6, %7)")
                            .arg(t)
                            .arg(TailName(t))
                            .arg(w)
                            .arg(QString::fromLatin1(types[w % 11]))
                            .arg(w % 7)
                            .arg(w % 3 == 0 ? 1 : 0)
                            .arg(w % 10 == 0 ? 1 : 0));
        db.commit();
    }

    void buildQuery()
    {
        SearchField f;
        // The two leading entries (" любой", " список") stand for no tail.
        f.TailBoxNames << QString() << QString();
        for (int t = 1; t <= TailCount; ++t)
            f.TailBoxNames << TailName(t);
        f.TailBoxIndex = 0;
        f.WordBoxText = QStringLiteral(" весь");
        PreparingExtraMarks(f);
        sql = WordQuery(f, nullptr).SQL;
        sqlText = sql.join(QLatin1Char('\n')).toUtf8();
    }
};

Store& TheStore()
{
    static std::unique_ptr<Store> store(new Store);
    return *store;
}

// The floor: prepare, step every row and read the columns the work list
// takes, without copying them anywhere.
int BareLoop(sqlite3* handle, const QByteArray& text)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr);
    int rows = 0;
    long long sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                sink += sqlite3_column_bytes(stmt, c) + *sqlite3_column_text(stmt, c);
            else
                sink += sqlite3_column_int64(stmt, c);
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sink);
    return rows;
}

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The two measured in turn, several times, each by its best CPU time, so
// that the load of a shared machine falls on neither side.
void ReportRatio()
{
    Store& s = TheStore();
    Query q(s.db);
    Drill drill;
    double bare = 1e9, rebuild = 1e9;
    for (int i = 0; i < 7; ++i) {
        double start = CpuSeconds();
        BareLoop(s.db.handle(), s.sqlText);
        bare = std::min(bare, CpuSeconds() - start);
        start = CpuSeconds();
        drill.RebuildWorkList(q, s.sql);
        rebuild = std::min(rebuild, CpuSeconds() - start);
    }
    std::printf("ratio=%.3f (rebuild %.2f ms / bare query %.2f ms, best CPU time of 7, %d rows)\n",
                rebuild / bare, rebuild * 1e3, bare * 1e3, drill.WorkList().count());
}

void BM_BareQuery(benchmark::State& state)
{
    Store& s = TheStore();
    int rows = 0;
    for (auto _ : state)
        rows = BareLoop(s.db.handle(), s.sqlText);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);

// The rebuild of the work list on Next: the query through Query and the ring.
void BM_RebuildWorkList(benchmark::State& state)
{
    Store& s = TheStore();
    Drill drill;
    Query q(s.db);
    for (auto _ : state) {
        drill.SetWorkListStale(true);
        drill.RebuildWorkList(q, s.sql);
    }
    state.counters["rows"] = drill.WorkList().count();
}
BENCHMARK(BM_RebuildWorkList)->Unit(benchmark::kMillisecond);

// A pick without a rebuild: the random number, the walk from the head and
// the unlinking, the current word and the history. The list is refilled
// outside the timing when it runs low.
void BM_PickWithoutRebuild(benchmark::State& state)
{
    Store& s = TheStore();
    Drill drill;
    Query q(s.db);
    drill.RebuildWorkList(q, s.sql);
    const int full = drill.WorkList().count();
    drill.BackForwardErase();
    for (auto _ : state) {
        if (drill.WorkList().count() < full / 2) {
            state.PauseTiming();
            drill.RefillWorkList(q);
            state.ResumeTiming();
        }
        drill.DrawNewWord(q, PickRule {}, false, false);
    }
    state.counters["list"] = full;
}
BENCHMARK(BM_PickWithoutRebuild)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheStore();
    benchmark::RunSpecifiedBenchmarks();
    ReportRatio();
    benchmark::Shutdown();
    return 0;
}
