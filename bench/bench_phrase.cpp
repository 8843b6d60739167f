// The first Next of phrase mode over a large store, against the bare SQLite
// query that steps the same rows and picks one; the first Next of word mode
// likewise; and the peak memory of each, every side in a process of its own.
//
//   build-bench/bench_phrase [--store DIR] [--runs N] [--sizes 100000,300000,1000000]
//
// The store is bench/make_store.py's (200 tails of 500 words with 10 phrases
// each, imported with `lexorin --import`); with --store DIR it is made in DIR
// once and reused, otherwise in a temporary folder. A size of phrases is the
// phrase query over the first size / 5000 tails (the tail box on " любой"
// listing those tails), material " весь" with the special kinds Z, G and X
// on, so that every phrase of those tails is in it.
//
// - first press: what Next does on a stale work list, in a new drill with a
//   new query object: the phrase query run holding its rows as keys, the work
//   list built, one phrase picked and read (RebuildPhraseWorkList,
//   DrawNewPhrase); word mode likewise over the whole store's " весь"
//   (RebuildWorkList, DrawNewWord).
// - floor: the same SQL text prepared and stepped over every row, one row
//   picked on the way (reservoir sampling) and its columns copied.
// The two run alternately N times in this process; each line gives their best
// CPU times and the ratio. Peak memory (VmHWM) is measured in child processes:
// one press, one floor, and the program itself (the windows started on the
// store, one Next pressed in word or phrase mode).
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "BenchMemory.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "store/Database.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/options/Settings.h"
#include "ui/main/Start.h"
#include "ui/common/Widgets.h"
#include "../tests/ui/childwidget.h"

namespace {

constexpr int PhrasesPerTail = 5000;
constexpr int StoreTails = 200;

QString TailName(int t)
{
    return QStringLiteral("t%1").arg(t, 3, 10, QLatin1Char('0'));
}

double CpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double WallMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The peak resident memory of this process so far, in MB.
double PeakMb()
{
    const long kb = benchmemory::PeakKb();
    return kb < 0 ? 0 : double(kb) / 1024.0;
}

// The search field over the first `tails` tails: tail box on " любой",
// material " весь", every special kind on in phrase mode.
SearchField Field(int tails, bool phrase)
{
    SearchField f;
    f.TailBoxNames << QString() << QString();
    for (int t = 1; t <= tails; ++t)
        f.TailBoxNames << TailName(t);
    f.TailBoxIndex = 0;
    f.WordBoxText = QStringLiteral(" весь");
    f.Mode = phrase ? 1 : 0;
    f.ZCheck = f.GCheck = f.XCheck = phrase;
    PreparingExtraMarks(f);
    return f;
}

QStringList PhraseSql(int tails)
{
    return PhraseQuery(Field(tails, true), nullptr).SQL;
}

QStringList WordSql()
{
    return WordQuery(Field(StoreTails, false), nullptr).SQL;
}

// The floor: prepare, step every row, keep one picked at random on the way
// (row i replaces the kept one with chance 1/i) with its columns copied.
int StepAndPick(sqlite3* db, const QStringList& sql)
{
    const QByteArray text = sql.join(QLatin1Char('\n')).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    auto state =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
    QStringList picked;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        if (state % unsigned(rows) == 0) {
            picked.clear();
            for (int c = 0; c < n; ++c)
                picked << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                            sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The first Next on a stale list: a new drill and a new query object.
int PhrasePress(Database& db, const QStringList& sql)
{
    Drill drill;
    drill.ClearDrill();
    Query q(db);
    drill.RebuildPhraseWorkList(q, sql, PhraseLimit {});
    drill.DrawNewPhrase(q, PhraseLimit {});
    return drill.WorkList().count() + 1;
}

int WordPress(Database& db, const QStringList& sql)
{
    Drill drill;
    drill.ClearDrill();
    Query q(db);
    drill.RebuildWorkList(q, sql);
    drill.DrawNewWord(q, PickRule {}, false, false);
    return drill.WorkList().count() + 1;
}

struct Best {
    double cpu = 1e18, wall = 1e18;
    void add(double c, double w)
    {
        cpu = std::min(cpu, c);
        wall = std::min(wall, w);
    }
};

template <typename F> void Time(Best& best, F f)
{
    const double c = CpuMs(), w = WallMs();
    f();
    best.add(CpuMs() - c, WallMs() - w);
}

QString DbPath(const QString& dir)
{
    return dir + QStringLiteral("/Lexorin/LexorinDB.db");
}

// ---------------------------------------------------------------- children

// One measured step in a process of its own; prints "ms=... peak=..." (MB).
int MeasuredChild(const QString& kind, const QString& dir, int size)
{
    if (kind.startsWith(QLatin1String("program")))
        return -1;   // handled with an application object, below
    Database db;
    db.open(DbPath(dir));
    const bool phrase = kind.endsWith(QLatin1String("phrase"));
    const QStringList sql = phrase ? PhraseSql(size / PhrasesPerTail) : WordSql();
    const double w = WallMs();
    int rows = 0;
    if (kind.startsWith(QLatin1String("floor")))
        rows = StepAndPick(db.handle(), sql);
    else
        rows = phrase ? PhrasePress(db, sql) : WordPress(db, sql);
    std::printf("ms=%.1f peak=%.1f rows=%d\n", WallMs() - w, PeakMb(), rows);
    return 0;
}

// The program: its windows started on the store, the tail box on " любой",
// the material " весь", one Next in word or phrase mode (special kinds on).
int ProgramChild(int argc, char** argv, const QString& kind, const QString& dir)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", dir.toLocal8Bit());
    QApplication app(argc, argv);
    std::unique_ptr<LexorinApp> lexorin = StartWindows();
    TForm1* f = lexorin->Form1;
    QApplication::processEvents();
    const double started = PeakMb();
    Child<QComboBox>(f, "TailBox")->setCurrentIndex(0);
    f->Words().TailBoxChange();
    Child<QComboBox>(f, "WordBox")->setCurrentIndex(0);
    f->Words().WordBoxChange();
    if (kind == QLatin1String("program-phrase")) {
        Child<QCheckBox>(lexorin->Setting, "ZCheck")->setChecked(true);
        Child<QCheckBox>(lexorin->Setting, "GCheck")->setChecked(true);
        Child<QCheckBox>(lexorin->Setting, "XCheck")->setChecked(true);
        Child<RadioGroup>(f, "ModeGroup")->item(1)->click();
    }
    const double w = WallMs();
    Child<QPushButton>(f, "NextButton")->click();
    const double ms = WallMs() - w;
    std::printf("ms=%.1f peak=%.1f started=%.1f rows=%d shown=%s\n", ms, PeakMb(), started,
                lexorin->drill.DrillRowCount(), qPrintable(lexorin->drill.CurrentWord()));
    lexorin.reset();
    return 0;
}

struct ChildResult {
    double ms = 0, peak = 0, started = 0;
    int rows = 0;
    bool ok = false;
};

ChildResult RunChild(const QString& kind, const QString& dir, int size)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), kind, QStringLiteral("--store"), dir, QStringLiteral("--size"),
             QString::number(size)});
    ChildResult r;
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        return r;
    for (const QByteArray& field : p.readAllStandardOutput().trimmed().split(' ')) {
        const int eq = field.indexOf('=');
        const QByteArray key = field.left(eq), value = field.mid(eq + 1);
        if (key == "ms")
            r.ms = value.toDouble();
        if (key == "peak")
            r.peak = value.toDouble();
        if (key == "started")
            r.started = value.toDouble();
        if (key == "rows")
            r.rows = value.toInt();
    }
    r.ok = true;
    return r;
}

bool MakeStore(const QString& dir)
{
    if (QFile::exists(dir + QStringLiteral("/made.txt")) && QFile::exists(DbPath(dir)))
        return true;
    std::printf("making the store in %s (bench/make_store.py) ...\n", qPrintable(dir));
    std::fflush(stdout);
    const int rc =
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(LEXORIN_SOURCE_DIR) + QStringLiteral("/bench/make_store.py"), dir,
                           QStringLiteral("--tails"), QString::number(StoreTails),
                           QStringLiteral("--lexorin"), QStringLiteral(LEXORIN_EXE_PATH)});
    return rc == 0;
}

}   // namespace

int main(int argc, char** argv)
{
    QString store, child;
    int runs = 5, size = 0;
    QList<int> sizes {100000, 300000, 1000000};
    bool memory = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const QByteArray next = i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        if (a == "--store") {
            store = QString::fromLocal8Bit(next);
            ++i;
        } else if (a == "--runs") {
            runs = next.toInt();
            ++i;
        } else if (a == "--child") {
            child = QString::fromLatin1(next);
            ++i;
        } else if (a == "--size") {
            size = next.toInt();
            ++i;
        } else if (a == "--no-memory") {
            memory = false;
        } else if (a == "--sizes") {
            sizes.clear();
            for (const QByteArray& s : next.split(','))
                sizes << s.toInt();
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: bench_phrase [--store DIR] [--runs N] [--sizes A,B,...] [--no-memory]\n");
            return 2;
        }
    }
    if (!child.isEmpty()) {
        if (child.startsWith(QLatin1String("program")))
            return ProgramChild(argc, argv, child, store);
        QCoreApplication app(argc, argv);
        return MeasuredChild(child, store, size);
    }

    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> temporary;
    if (store.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        store = temporary->path();
    }
    if (!MakeStore(store)) {
        std::fprintf(stderr, "bench_phrase: the store could not be made in %s\n", qPrintable(store));
        return 1;
    }
    Database db;
    db.open(DbPath(store));
    std::printf("store: %s, best of %d runs each, the two sides in turn\n", qPrintable(DbPath(store)), runs);

    double largest = 0;
    for (const int phrases : sizes) {
        const QStringList sql = PhraseSql(phrases / PhrasesPerTail);
        Best floor, press;
        int rows = 0, records = 0;
        for (int i = 0; i < runs; ++i) {
            Time(floor, [&] { rows = StepAndPick(db.handle(), sql); });
            Time(press, [&] { records = PhrasePress(db, sql); });
        }
        largest = std::max(largest, press.cpu / floor.cpu);
        std::printf("phrases=%d (rows %d, records %d): first press %.1f ms / floor %.1f ms = %.2f "
                    "(best CPU; wall %.1f / %.1f ms = %.2f)\n",
                    phrases, rows, records, press.cpu, floor.cpu, press.cpu / floor.cpu, press.wall,
                    floor.wall, press.wall / floor.wall);
        if (memory) {
            const ChildResult p = RunChild(QStringLiteral("press-phrase"), store, phrases);
            const ChildResult f = RunChild(QStringLiteral("floor-phrase"), store, phrases);
            std::printf("  peak memory, a process of its own: first press %.1f MB (%.0f ms), floor %.1f MB "
                        "(%.0f ms)\n",
                        p.peak, p.ms, f.peak, f.ms);
        }
        std::fflush(stdout);
    }

    {
        const QStringList sql = WordSql();
        Best floor, press;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            Time(floor, [&] { rows = StepAndPick(db.handle(), sql); });
            Time(press, [&] { WordPress(db, sql); });
        }
        std::printf("word mode (rows %d): first press %.1f ms / floor %.1f ms = %.2f "
                    "(best CPU; wall %.1f / %.1f ms = %.2f)\n",
                    rows, press.cpu, floor.cpu, press.cpu / floor.cpu, press.wall, floor.wall,
                    press.wall / floor.wall);
        if (memory) {
            // A process each: the first query on a new connection, as after start-up.
            Best childPress, childFloor;
            for (int i = 0; i < 3; ++i) {
                const ChildResult f = RunChild(QStringLiteral("floor-word"), store, 0);
                const ChildResult p = RunChild(QStringLiteral("press-word"), store, 0);
                childFloor.add(f.ms, f.ms);
                childPress.add(p.ms, p.ms);
            }
            std::printf("  in a new process (best wall of 3): first press %.1f ms / floor %.1f ms = %.2f\n",
                        childPress.wall, childFloor.wall, childPress.wall / childFloor.wall);
        }
    }

    if (memory) {
        for (const char* kind : {"program-word", "program-phrase"}) {
            const ChildResult r = RunChild(QString::fromLatin1(kind), store, 0);
            if (!r.ok) {
                std::printf("%s: the program did not run\n", kind);
                continue;
            }
            std::printf("%s: the windows started (peak %.1f MB), then the first Next: %.0f ms wall, "
                        "%d rows, peak memory %.1f MB\n",
                        kind, r.started, r.ms, r.rows, r.peak);
        }
    }
    std::printf("ratio=%.2f (the largest phrase-mode first press / floor, best CPU of %d)\n", largest, runs);
    return 0;
}
