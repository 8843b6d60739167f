// A backup of the store (MakeBackup: the engine's online backup on
// connections of its own, the copy's check, its sync and rename) against its
// floor, a bare sqlite3_backup of the same file into a new file in one step,
// measured in turn in one process (best wall time of 3), at two sizes: a
// store of 20,000 words and the 200-tail store of 100,000 words with ten
// phrases and ten review-log rows each (1 M log rows). `--small` runs only
// the first. The copy's check is the engine's quick_check; the full
// integrity_check (what a restore runs) is timed beside it for comparison.
//
// Then the longest pause of an event loop (a 1 ms timer) while the backup
// runs in a worker thread, as the windows run it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "../tests/storegen.h"
#include "store/Backup.h"

namespace {

struct Best {
    double seconds = 1e9;
    template <class Run> void measure(Run run)
    {
        QElapsedTimer t;
        t.start();
        run();
        seconds = std::min(seconds, double(t.nsecsElapsed()) * 1e-9);
    }
};

// The floor: one step of the engine's backup into a new file, nothing else.
void BareBackup(const QString& store, const QString& copy)
{
    QFile::remove(copy);
    sqlite3* src = nullptr;
    sqlite3* dest = nullptr;
    sqlite3_open_v2(QFile::encodeName(store).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(copy).constData(), &dest);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dest);
    sqlite3_close(src);
}

BackupResult ProgramBackup(const QString& store, const QString& folder)
{
    // Each run copies anew: the record of the last backup's content goes.
    QDir(folder).removeRecursively();
    BackupRequest r;
    r.storePath = store;
    r.folder = folder;
    r.prune = false;
    return MakeBackup(r);
}

double IntegrityCheck(const QString& path)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return double(t.nsecsElapsed()) * 1e-9;
}

// The longest gap between two ticks of a 1 ms timer while a backup runs in
// a worker thread.
double LongestPauseMs(const QString& store, const QString& folder, double* backupSeconds)
{
    QDir(folder).removeRecursively();
    BackupRequest r;
    r.storePath = store;
    r.folder = folder;
    r.prune = false;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QElapsedTimer since, whole;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, since.nsecsElapsed());
        since.restart();
    });
    QThread* worker = QThread::create([r] { MakeBackup(r); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    whole.start();
    since.start();
    tick.start();
    worker->start(QThread::LowPriority);
    loop.exec();
    *backupSeconds = double(whole.nsecsElapsed()) * 1e-9;
    worker->wait();
    delete worker;
    return double(longest) * 1e-6;
}

void Report(int words, int phrases, int logRows)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("LexorinDB.db");
    MakeGeneratedStore(store, words, phrases, logRows);
    const QString folder = dir.filePath("backups/");
    const QString copy = dir.filePath("bare.db");
    Best bare, program;
    BackupResult last;
    for (int i = 0; i < 3; ++i) {
        bare.measure([&] { BareBackup(store, copy); });
        program.measure([&] { last = ProgramBackup(store, folder); });
    }
    if (last.outcome != BackupOutcome::Made)
        std::printf("  the backup failed: %s\n", qPrintable(BackupMessage(last).en));
    const double integrity = IntegrityCheck(copy);
    double worker = 0;
    const double pause = LongestPauseMs(store, folder, &worker);
    std::printf("%d words, %lld phrases, %lld log rows, %.0f MB:\n", words, qlonglong(words) * phrases,
                qlonglong(words) * logRows, double(QFileInfo(store).size()) / 1e6);
    std::printf("  backup: ratio=%.2f (MakeBackup %.0f ms / bare sqlite3_backup %.0f ms; target 1.5)\n",
                program.seconds / bare.seconds, program.seconds * 1e3, bare.seconds * 1e3);
    std::printf("  (a full integrity_check of the copy instead: %.0f ms more, ratio %.2f)\n", integrity * 1e3,
                (program.seconds + integrity) / bare.seconds);
    std::printf(
        "  event loop meanwhile: longest pause %.1f ms (target 50) over a backup of %.0f ms in a worker\n",
        pause, worker * 1e3);
    QFile::remove(copy);
}

void BM_Backup(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("LexorinDB.db");
    MakeGeneratedStore(store, int(state.range(0)), 2, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramBackup(store, dir.filePath("backups/")).outcome);
}
BENCHMARK(BM_Backup)->Arg(20000)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool small = false;
    for (int i = 1; i < argc; ++i)
        small |= std::strcmp(argv[i], "--small") == 0;
    benchmark::Initialize(&argc, argv);
    Report(20000, 2, 2);
    if (!small)
        Report(100000, 10, 10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
