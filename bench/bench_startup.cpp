// Start-up of the real lexorin on a large store, against an empty Qt window.
//
//   xvfb-run -a build/bench_startup [--store DIR] [--runs N]
//
// The store (100 tails of 500 words with 4 phrases each) is generated as
// packages and imported with the program's own import; each tail gets the
// demo's six HTML files with the tail's name in their titles, so the
// missing-file report stays empty. Without --store it lives in a temporary
// folder; with --store DIR it is made in DIR once and reused (bench_drill can
// then run on it: LEXORIN_BENCH_DB=DIR/Lexorin/LexorinDB.db).
//
// Both programs run with LEXORIN_EXIT_AFTER_SHOW=1 and XDG_DATA_HOME=DIR, one
// after the other, N times each after a warm-up; each is timed from spawn to
// exit (wall clock), with its CPU time and peak resident memory from wait4.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/Globals.h"
#include "store/Database.h"
#include "store/Package.h"
#include "store/Tails.h"

// Builds or reuses a store, then times two programs against it, one child process at a time. main
// settles the directory and has MakeStore fill it when no database is there; MakeStore writes each
// package, imports it and adds the HTML files for that tail. Spawn then runs a program on the
// store and returns a Run, which main collects in one vector per program. Summarise reduces each
// vector to a Summary for Print and for the closing ratios. A failure in building, warming up or
// measuring ends the program with 1, before any figures are printed.
extern char** environ;

namespace {

constexpr int TailCount = 100;
constexpr int WordsPerTail = 500;
constexpr int PhrasesPerWord = 4;
const char* const TailFiles[] = {"nov.htm", "os.htm", "ds.htm", "cct.htm", "cos.htm", "cds.htm"};

// Pads to three digits, so 7 gives "t007" and 100 gives "t100". The name serves as package file
// name, folder name and word suffix.
QString TailName(int t)
{
    return QStringLiteral("t%1").arg(t, 3, 10, QLatin1Char('0'));
}

// Layout: tail number, tail name, word lines, a lone ".", phrase lines, a lone "."; fields are
// split by backslashes and lines end in CRLF. The text depends only on the arguments and the
// constants, so every build gives the same packages.
QByteArray MakePackage(int tn, const QString& tail)
{
    static const char* types[] = {"O", "O", "O", "O", "D", "D", "I", "Q", "Z", "G", "X"};
    QByteArray out = QByteArray::number(tn) + "\r\n" + tail.toLatin1() + "\r\n";
    for (int w = 1; w <= WordsPerTail; ++w)
        out += QByteArray::number(w) + "\\word" + QByteArray::number(w) + tail.toLatin1() + "\\'w3:d"
            + QByteArray::number(w % 97) + "\\" + types[w % 11] + "\\"
            + (w % 11 == 4 || w % 11 == 5 ? QByteArray::number(w - 1) : QByteArray("0")) + "\\"
            + (w % 3 == 0 ? "T" : "") + "\r\n";
    out += ".\r\n";
    for (int w = 1; w <= WordsPerTail; ++w)
        for (int p = 1; p <= PhrasesPerWord; ++p)
            out += QByteArray::number(w) + "\\" + QByteArray::number(p % 2 + 1) + "\\" + QByteArray::number(p)
                + "\\The word" + QByteArray::number(w) + tail.toLatin1() + " stands in example number "
                + QByteArray::number(p) + ".\\" + (p == 1 && w % 3 == 0 ? "T" : "") + "\r\n";
    out += ".\r\n";
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as failure too, and Truncate replaces whatever an earlier attempt left
    // under that name.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Builds DIR/Lexorin with its database and tail folders. Returns false with a message.
bool MakeStore(const QString& dir, QString& error)
{
    const QString demo = QStringLiteral(LEXORIN_DEMO_DIR) + "/demo/";
    const QString data = dir + "/Lexorin/";
    const QString packages = dir + "/packages/";
    if (!QDir().mkpath(data) || !QDir().mkpath(packages)) {
        error = "cannot create " + data;
        return false;
    }
    Database db;
    try {
        db.open(data + "LexorinDB.db");
        db.ensureSchema();
        // The same list goes through the first scan, every import and the final check.
        TailList tails;
        WhatTailsWeHave(db, tails, data);
        for (int t = 1; t <= TailCount; ++t) {
            const QString name = TailName(t);
            const QString package = packages + name + ".lxw";
            if (!WriteFile(package, MakePackage(t, name))) {
                error = "cannot write " + package;
                return false;
            }
            const ImportResult r = ImportPackage(db, package, tails);
            if (r.outcome != ImportOutcome::Imported) {
                error = "import of " + package + " failed: " + ImportMessage(r).en;
                return false;
            }
            // The result is not tested here; if the folder is missing, WriteFile fails below and
            // reports it.
            QDir().mkpath(data + name);
            for (const char* file : TailFiles) {
                QFile in(demo + file);
                if (!in.open(QIODevice::ReadOnly)) {
                    error = "cannot read " + in.fileName();
                    return false;
                }
                QByteArray bytes = in.readAll();
                // The quote and the slash are part of the pattern, so other mentions of DEMO stay.
                // For t001, "...DEMO/ turns into "...T001/, in upper case although the folder name
                // is lower case.
                bytes.replace("\"...DEMO/", "\"..." + name.toUpper().toLatin1() + "/");
                if (!WriteFile(data + name + "/" + file, bytes)) {
                    error = "cannot write into " + data + name;
                    return false;
                }
            }
        }
        const QStringList report = WhatTailsWeHave(db, tails, data);
        if (!report.isEmpty()) {
            error = "missing-file report is not empty: " + report.first();
            return false;
        }
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
    return true;
}

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    long maxRssKb = 0;
    // Raw wait status, not an exit code: exit code 1 shows as 256 on Linux, and a signal is
    // non-zero as well. Zero means a normal exit with code 0; -1 means the program was never
    // started.
    int status = 0;
};

// Milliseconds from a clock that setting the system time does not move. Its origin is arbitrary,
// so only differences between two calls mean anything.
double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Blocks until the child has ended, so two measured programs never overlap.
Run Spawn(const QByteArray& exe, const QByteArray& dataHome)
{
    std::vector<QByteArray> env;
    // Inherited values of the two variables are dropped first, or the child would get duplicates.
    // The compared lengths include the "=", so a longer name with the same beginning is kept.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0
            && std::strncmp(*e, "LEXORIN_EXIT_AFTER_SHOW=", 24) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + dataHome);
    env.push_back("LEXORIN_EXIT_AFTER_SHOW=1");
    std::vector<char*> envp;
    // Pointers are taken only once env has stopped growing, and env must outlive the posix_spawn
    // call that reads them.
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray path = exe;
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output is discarded, so it neither mixes with the results nor costs terminal
    // time.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Run run;
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data()) != 0) {
        run.status = -1;
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    rusage usage {};
    int status = 0;
    // wait4 gives the usage of this one child, whereas getrusage with RUSAGE_CHILDREN would add up
    // all earlier runs.
    wait4(pid, &status, 0, &usage);
    run.wallMs = Now() - start;
    posix_spawn_file_actions_destroy(&actions);
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    run.maxRssKb = usage.ru_maxrss;
    run.status = status;
    return run;
}

// Takes a copy because it sorts. The input must not be empty. An even count averages the middle
// pair: 10, 20, 30, 40 gives 25.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary {
    double medianWall, bestWall, medianCpu, bestCpu;
    long maxRssKb;
};

// Needs at least one run. Best wall and best CPU time are picked separately and may come from
// different runs; memory is the highest peak seen.
Summary Summarise(const std::vector<Run>& runs)
{
    std::vector<double> wall, cpu;
    long rss = 0;
    for (const Run& r : runs) {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        rss = std::max(rss, r.maxRssKb);
    }
    return {Median(wall), *std::min_element(wall.begin(), wall.end()), Median(cpu),
            *std::min_element(cpu.begin(), cpu.end()), rss};
}

void Print(const char* name, const Summary& s)
{
    std::printf("%-13s wall median %7.1f ms, best %7.1f ms; CPU median %7.1f ms, best %7.1f ms; "
                "peak RSS %6.1f MB\n",
                name, s.medianWall, s.bestWall, s.medianCpu, s.bestCpu, s.maxRssKb / 1024.0);
}

}   // namespace

int main(int argc, char** argv)
{
    QString storeDir;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--store") && i + 1 < argc)
            storeDir = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_startup [--store DIR] [--runs N]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "bench_startup: no display; run it under xvfb-run -a\n");
        return 2;
    }

    // Deleted with its contents when main returns, so it must stay in scope until the last Spawn.
    QTemporaryDir temporary;
    if (storeDir.isEmpty())
        storeDir = temporary.path();
    // The XDG base directory rules have programs ignore a relative XDG_DATA_HOME.
    storeDir = QDir(storeDir).absolutePath();
    // The database file alone decides on reuse. A kept store retains the counts it was built with,
    // so changed constants need a fresh directory.
    if (!QFile::exists(storeDir + "/Lexorin/LexorinDB.db")) {
        const double start = Now();
        QString error;
        if (!MakeStore(storeDir, error)) {
            std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("store: %d tails x %d words, %d phrases each, made in %.1f s in %s\n", TailCount,
                    WordsPerTail, PhrasesPerWord, (Now() - start) / 1e3, qPrintable(storeDir));
    } else {
        std::printf("store: reusing %s\n", qPrintable(storeDir));
    }

    const QByteArray lexorin = LEXORIN_EXE_PATH;
    const QByteArray empty = LEXORIN_EMPTY_WINDOW_PATH;
    const QByteArray home = storeDir.toLocal8Bit();
    // Warm-up: the libraries and the store in the page cache for both.
    for (const QByteArray& exe : {empty, lexorin}) {
        const Run r = Spawn(exe, home);
        if (r.status != 0) {
            std::fprintf(stderr, "bench_startup: %s ended with status %d\n", exe.constData(), r.status);
            return 1;
        }
    }
    std::vector<Run> emptyRuns, lexorinRuns;
    // The programs alternate, so a slow drift in machine load touches both series alike.
    for (int i = 0; i < runs; ++i) {
        emptyRuns.push_back(Spawn(empty, home));
        lexorinRuns.push_back(Spawn(lexorin, home));
        if (emptyRuns.back().status != 0 || lexorinRuns.back().status != 0) {
            std::fprintf(stderr, "bench_startup: a run failed\n");
            return 1;
        }
    }
    const Summary e = Summarise(emptyRuns), l = Summarise(lexorinRuns);
    Print("empty window", e);
    Print("lexorin", l);
    // Ratios are lexorin over the empty window: medians of 150 ms and 100 ms print 1.500.
    std::printf("ratio=%.3f (median wall time, %d runs each; best-of ratio %.3f, CPU median "
                "ratio %.3f; peak RSS %.1f MB vs %.1f MB)\n",
                l.medianWall / e.medianWall, runs, l.bestWall / e.bestWall, l.medianCpu / e.medianCpu,
                l.maxRssKb / 1024.0, e.maxRssKb / 1024.0);
    return 0;
}
