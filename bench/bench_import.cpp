// The import of a package (ImportPackage: the file read line by line, the
// rows parsed and written as they come, in one transaction), compared with
// the floor: the same rows, already parsed, through one prepared INSERT per
// table with bound values, in one transaction. Both write into a new
// database made by ensureSchema, so both pay for the same indexes and the
// same commit.
//
// `--big` measures a package just under the 64 MB limit instead (about four
// million short rows; `--big-mb=N` for another size), each side in a child
// process of its own that reports its times and its peak memory (VmHWM),
// the two sides in turn, three times each (`--runs=N`).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "BenchMemory.h"
#include "store/Database.h"
#include "store/Package.h"
#include "store/Tails.h"

namespace {

constexpr int PhrasesPerWord = 40;
const int Sizes[] = {100, 500, 2000};   // words; word numbers run 1 to 500 and then again

// A package of `words` words of every kind and PhrasesPerWord phrases each,
// with quotes and Cyrillic text, as Windows-1251 with CR LF.
QByteArray MakePackage(int words)
{
    static const char* types[] = {"O", "O", "O", "D", "D", "I", "Q", "V", "Z", "G", "X"};
    QString text = QStringLiteral("9\r\nbench\r\n");
    for (int i = 0; i < words; ++i) {
        const int n = i % 500 + 1;
        text += QStringLiteral("%1\\word%2'x\\'tr%1:n\\%3\\%4\\%5\r\n")
                    .arg(n)
                    .arg(i)
                    .arg(QLatin1String(types[i % 11]))
                    .arg(i % 7 == 0 ? QStringLiteral("_") : QString::number(i % 13 + 1))
                    .arg(i % 3 == 0 ? QStringLiteral("T") : QString());
    }
    text += QStringLiteral(".\r\n");
    for (int i = 0; i < words; ++i)
        for (int p = 1; p <= PhrasesPerWord; ++p)
            text += QStringLiteral("%1\\%2\\%3\\Фраза %4 don't stop the phrase number %3 of "
                                   "the word\\%5\r\n")
                        .arg(i % 500 + 1)
                        .arg(p % 4 + 1)
                        .arg(p)
                        .arg(i)
                        .arg(p % 5 == 0 ? QStringLiteral("T") : QString());
    text += QStringLiteral(".\r\n");
    return EncodeWin1251(text);
}

struct Input {
    QTemporaryDir dir;
    QString path;   // the package file
    Package parsed;   // its rows, for the floor
    qsizetype rows = 0;
};

Input& InputOf(int words)
{
    static std::map<int, std::unique_ptr<Input>> inputs;
    std::unique_ptr<Input>& in = inputs[words];
    if (!in) {
        in = std::make_unique<Input>();
        in->path = in->dir.filePath(QStringLiteral("bench.lxw"));
        const QByteArray bytes = MakePackage(words);
        QFile f(in->path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        in->parsed = *ParsePackage(bytes);
        in->rows = in->parsed.words.size() + in->parsed.phrases.size();
    }
    return *in;
}

// A new, empty database with both tables and their indexes.
std::unique_ptr<Database> NewDatabase(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    auto db = std::make_unique<Database>();
    db->open(path);
    db->ensureSchema();
    return db;
}

void BindText(sqlite3_stmt* s, int i, const std::optional<QString>& v)
{
    if (v)
        sqlite3_bind_text16(s, i, v->utf16(), int(v->size() * 2), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(s, i);
}

void BindInt(sqlite3_stmt* s, int i, const std::optional<int>& v)
{
    if (v)
        sqlite3_bind_int(s, i, *v);
    else
        sqlite3_bind_null(s, i);
}

// The floor: the parsed rows through one prepared, bound INSERT per table.
void FloorImport(Database& db, const Package& p)
{
    sqlite3* h = db.handle();
    db.begin();
    sqlite3_stmt* voc = nullptr;
    sqlite3_prepare_v2(h,
                       "Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                       "Conspect) values (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &voc, nullptr);
    for (const PackageWord& w : p.words) {
        sqlite3_bind_int(voc, 1, p.tn);
        BindText(voc, 2, p.tail);
        sqlite3_bind_int(voc, 3, w.wnomer);
        BindText(voc, 4, w.word);
        BindText(voc, 5, w.transcription);
        BindText(voc, 6, w.type);
        BindInt(voc, 7, w.root);
        sqlite3_bind_int(voc, 8, w.conspect ? 1 : 0);
        sqlite3_step(voc);
        sqlite3_reset(voc);
    }
    sqlite3_finalize(voc);
    sqlite3_stmt* phr = nullptr;
    sqlite3_prepare_v2(h,
                       "Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, "
                       "Phrase, Konspekt) values (?, ?, ?, ?, ?, ?, ?)",
                       -1, &phr, nullptr);
    for (const PackagePhrase& x : p.phrases) {
        sqlite3_bind_int(phr, 1, p.tn);
        sqlite3_bind_int(phr, 2, x.nomerSlova);
        BindText(phr, 3, x.slovo);
        BindInt(phr, 4, x.meaning);
        BindInt(phr, 5, x.pnomer);
        BindText(phr, 6, x.phrase);
        sqlite3_bind_int(phr, 7, x.konspekt ? 1 : 0);
        sqlite3_step(phr);
        sqlite3_reset(phr);
    }
    sqlite3_finalize(phr);
    db.commit();
}

void ProgramImport(Database& db, const Input& in)
{
    const ImportResult r = ImportPackage(db, in.path, TailList {});
    if (r.outcome != ImportOutcome::Imported)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(ImportMessage(r).en));
}

// Every row of both tables with the type of every value, in rowid order.
QStringList Dump(Database& db)
{
    QStringList rows;
    for (const char* table : {"voc", "phrases"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           (QByteArray("Select rowid, * from ") + table + " order by rowid").constData(), -1,
                           &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QString row = QLatin1String(table);
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row += QLatin1Char('|') + QString::number(sqlite3_column_type(s, c)) + QLatin1Char(':')
                    + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            rows << row;
        }
        sqlite3_finalize(s);
    }
    return rows;
}

double Seconds()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The best wall and CPU times of `run`, kept across calls.
struct Best {
    double wall = 1e9, cpu = 1e9;
    template <class Run> void measure(Run run)
    {
        const double wall0 = Seconds(), cpu0 = CpuSeconds();
        run();
        cpu = std::min(cpu, CpuSeconds() - cpu0);
        wall = std::min(wall, Seconds() - wall0);
    }
};

// Floor and import measured in turn, each into a new database, by their best
// times of 9: the ratio of wall times (the commit's writes to disk count on
// both sides), then that of CPU times (less moved by a busy machine).
void ReportRatio(int words)
{
    Input& in = InputOf(words);
    QTemporaryDir dir;
    Best floor, program;
    for (int i = 0; i < 9; ++i) {
        {
            auto db = NewDatabase(dir, QStringLiteral("floor.db"));
            floor.measure([&] { FloorImport(*db, in.parsed); });
        }
        {
            auto db = NewDatabase(dir, QStringLiteral("program.db"));
            program.measure([&] { ProgramImport(*db, in); });
        }
    }
    auto a = NewDatabase(dir, QStringLiteral("floor.db"));
    FloorImport(*a, in.parsed);
    auto b = NewDatabase(dir, QStringLiteral("program.db"));
    ProgramImport(*b, in);
    const bool same = Dump(*a) == Dump(*b);
    std::printf("%d words x %d phrases (%lld rows): ratio=%.2f (import %.1f ms / floor %.1f ms, "
                "best wall time of 9); CPU ratio %.2f (%.1f / %.1f ms); same rows: %s\n",
                words, PhrasesPerWord, (long long)in.rows, program.wall / floor.wall, program.wall * 1e3,
                floor.wall * 1e3, program.cpu / floor.cpu, program.cpu * 1e3, floor.cpu * 1e3,
                same ? "yes" : "NO");
}

void BM_Floor(benchmark::State& state)
{
    Input& in = InputOf(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = NewDatabase(dir, QStringLiteral("floor.db"));
        state.ResumeTiming();
        FloorImport(*db, in.parsed);
    }
    state.counters["rows"] = double(in.rows);
}
BENCHMARK(BM_Floor)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPackage(benchmark::State& state)
{
    Input& in = InputOf(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = NewDatabase(dir, QStringLiteral("program.db"));
        state.ResumeTiming();
        ProgramImport(*db, in);
    }
    state.counters["rows"] = double(in.rows);
}
BENCHMARK(BM_ImportPackage)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- --big

// A package of `bytes` bytes at most: 500 words, then short phrases (a few
// words each, every fourth with Cyrillic letters, every seventh with a
// quote) up to the size, as Windows-1251 with CR LF.
QByteArray MakeBigPackage(qint64 bytes)
{
    QByteArray out = "9\r\nbig\r\n";
    for (int n = 1; n <= 500; ++n)
        out += QByteArray::number(n) + "\\w" + QByteArray::number(n) + "\\'tr\\O\\_\\\r\n";
    out += ".\r\n";
    const QByteArray cyrillic = EncodeWin1251(QStringLiteral("фраза"));
    out.reserve(bytes);
    for (qint64 i = 0;; ++i) {
        QByteArray line = QByteArray::number(i % 500 + 1) + "\\" + QByteArray::number(i % 4 + 1) + "\\"
            + QByteArray::number(i % 9 + 1) + "\\";
        line += i % 4 == 0 ? cyrillic : QByteArray("a phrase");
        if (i % 7 == 0)
            line += " it's";
        line += i % 5 == 0 ? "\\T\r\n" : "\\\r\n";
        if (out.size() + line.size() + 3 > bytes)
            break;
        out += line;
    }
    out += ".\r\n";
    return out;
}

// The child: one import (or the floor: the package parsed first, outside
// the timing) into a new database in `folder`; prints wall and CPU seconds,
// the peak memory in KB and the rows written.
int RunChild(bool floor, const QString& package, const QString& folder)
{
    QFile::remove(folder + QStringLiteral("/child.db"));
    Database db;
    db.open(folder + QStringLiteral("/child.db"));
    db.ensureSchema();
    std::optional<Package> parsed;
    if (floor) {
        QFile f(package);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        parsed = ParsePackage(f.readAll());
        if (!parsed)
            return 2;
    }
    const double wall0 = Seconds(), cpu0 = CpuSeconds();
    if (floor) {
        FloorImport(db, *parsed);
    } else {
        const ImportResult r = ImportPackage(db, package, TailList {});
        if (r.outcome != ImportOutcome::Imported) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(ImportMessage(r).en));
            return 2;
        }
    }
    const double wall = Seconds() - wall0, cpu = CpuSeconds() - cpu0;
    Query q(db);
    q.SQL << QStringLiteral("Select (Select count(*) from voc) + (Select count(*) from phrases)");
    q.open();
    std::printf("%.6f %.6f %ld %d\n", wall, cpu, benchmemory::PeakKb(), q.asInteger(0));
    return 0;
}

struct ChildFigures {
    double wall = 0, cpu = 0;
    long peakKb = -1;
    long long rows = 0;
    bool ok = false;
};

ChildFigures RunChildProcess(const char* self, bool floor, const QString& package, const QString& folder)
{
    const QString command =
        QStringLiteral("'%1' --child %2 '%3' '%4'")
            .arg(QString::fromLocal8Bit(self), floor ? QStringLiteral("floor") : QStringLiteral("import"),
                 package, folder);
    ChildFigures c;
    FILE* out = popen(command.toLocal8Bit().constData(), "r");
    if (!out)
        return c;
    c.ok = std::fscanf(out, "%lf %lf %ld %lld", &c.wall, &c.cpu, &c.peakKb, &c.rows) == 4;
    c.ok = pclose(out) == 0 && c.ok;
    return c;
}

// The package of `megabytes` MB: floor and import in turn, each in a child
// process, `runs` times; the best times of each and the largest peak memory.
int ReportBig(const char* self, int megabytes, int runs)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("big.lxw"));
    qint64 rows = 0;
    qint64 size = 0;
    {
        const QByteArray bytes = MakeBigPackage((qint64(megabytes) << 20) - 1024);
        size = bytes.size();
        rows = bytes.count('\n') - 4;   // lines 1, 2 and the two "." lines
        QFile f(package);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 2;
    }
    ChildFigures floor, program;
    floor.wall = floor.cpu = program.wall = program.cpu = 1e9;
    for (int i = 0; i < runs; ++i) {
        for (bool isFloor : {true, false}) {
            const ChildFigures c = RunChildProcess(self, isFloor, package, dir.path());
            if (!c.ok || c.rows != rows) {
                std::fprintf(stderr, "%s child failed (%lld rows of %lld)\n", isFloor ? "floor" : "import",
                             c.rows, static_cast<long long>(rows));
                return 2;
            }
            ChildFigures& best = isFloor ? floor : program;
            best.wall = std::min(best.wall, c.wall);
            best.cpu = std::min(best.cpu, c.cpu);
            best.peakKb = std::max(best.peakKb, c.peakKb);
            std::printf("  run %d %-6s wall %8.1f ms, CPU %8.1f ms, peak %7.1f MB\n", i + 1,
                        isFloor ? "floor" : "import", c.wall * 1e3, c.cpu * 1e3, c.peakKb / 1024.0);
            std::fflush(stdout);
        }
    }
    std::printf("%.1f MB package (%lld rows): ratio=%.2f (import %.1f ms / floor %.1f ms, best wall "
                "time of %d); CPU ratio %.2f (%.1f / %.1f ms); peak memory: import %.1f MB, floor "
                "%.1f MB (the floor holds the parsed rows)\n",
                size / 1048576.0, static_cast<long long>(rows), program.wall / floor.wall, program.wall * 1e3,
                floor.wall * 1e3, runs, program.cpu / floor.cpu, program.cpu * 1e3, floor.cpu * 1e3,
                program.peakKb / 1024.0, floor.peakKb / 1024.0);
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return RunChild(std::strcmp(argv[2], "floor") == 0, QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
    }
    int bigMb = 0, runs = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--big")
            bigMb = 64;
        else if (a.startsWith("--big-mb="))
            bigMb = a.mid(9).toInt();
        else if (a.startsWith("--runs="))
            runs = std::max(1, a.mid(7).toInt());
    }
    if (bigMb > 0) {
        QCoreApplication app(argc, argv);
        return ReportBig(argv[0], bigMb, runs);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (int words : Sizes)
        ReportRatio(words);
    benchmark::Shutdown();
    return 0;
}
