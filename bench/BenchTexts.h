#pragma once
// The demo tail's texts grown to a given size for the view and print
// benchmarks: the demo's head markup (up to the start of its list, story or
// table), its body repeated until the file reaches the size, and its tail
// markup (from the closing "</pre>" or the last table on).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace benchtexts {

inline QString DemoFolder()
{
    const QByteArray env = qgetenv("LEXORIN_DEMO");
    return env.isEmpty() ? QStringLiteral(LEXORIN_DEMO_DIR) : QString::fromLocal8Bit(env);
}

inline QByteArray ReadDemoFile(const QString& name)
{
    QFile f(DemoFolder() + QStringLiteral("/demo/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
    return f.readAll();
}

// The body starts after the line holding `startAfter` (the first occurrence)
// and ends where `endAt` begins (its last occurrence; case is ignored for
// both, the markers being ASCII).
inline QByteArray Grown(const QByteArray& file, const QByteArray& startAfter, const QByteArray& endAt,
                        qsizetype size)
{
    const QByteArray lower = file.toLower();
    const qsizetype s = lower.indexOf(startAfter.toLower());
    const qsizetype headEnd = lower.indexOf('\n', s) + 1;
    const qsizetype tailStart = lower.lastIndexOf(endAt.toLower());
    if (s < 0 || headEnd <= 0 || tailStart < headEnd) {
        std::fprintf(stderr, "demo file without its markers\n");
        std::exit(2);
    }
    const QByteArray head = file.left(headEnd);
    const QByteArray body = file.mid(headEnd, tailStart - headEnd);
    const QByteArray tail = file.mid(tailStart);
    QByteArray out = head;
    while (out.size() + tail.size() < size)
        out += body;
    return out + tail;
}

// nov.htm: the story after its heading's "<p>" line; os.htm and ds.htm: the
// list after "<pre>"; cct.htm: from the line after the heading to the last
// "</table>" line, the tables repeated. For printing, ds.htm repeats its
// sections up to the last one, "without translation", which ends a printout
// (the view reads on through every repeated section).
inline QByteArray GrownFile(const QString& name, qsizetype size, bool forPrint = false)
{
    const QByteArray file = ReadDemoFile(name);
    if (name == QStringLiteral("nov.htm"))
        return Grown(file, "<p>", "</pre>", size);
    if (name == QStringLiteral("cct.htm"))
        return Grown(file, "</center>", "</body>", size);
    if (forPrint && name == QStringLiteral("ds.htm"))
        return Grown(file, "<pre>", "<img src=\"../vq.gif\">", size);
    return Grown(file, "<pre>", "</pre>", size);
}

// A data folder with a tail folder "demo" whose files (by default the novella,
// the conspect and the two vocabularies) are grown to `size`.
struct GrownTail {
    QTemporaryDir dir;
    QString folder;   // the data folder, ending in "/"

    explicit GrownTail(qsizetype size, bool forPrint = false,
                       const QStringList& names = {QStringLiteral("nov.htm"), QStringLiteral("os.htm"),
                                                   QStringLiteral("ds.htm"), QStringLiteral("cct.htm")})
    {
        folder = dir.path() + QStringLiteral("/");
        QDir(dir.path()).mkdir(QStringLiteral("demo"));
        for (const QString& name : names) {
            QFile f(folder + QStringLiteral("demo/") + name);
            if (!f.open(QIODevice::WriteOnly) || f.write(GrownFile(name, size, forPrint)) < 0)
                std::exit(2);
        }
    }
    qint64 fileSize(const QString& name) const
    {
        return QFile(folder + QStringLiteral("demo/") + name).size();
    }
};

inline double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double WallSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr qsizetype Sizes[] = {30 * 1024, 300 * 1024, 1024 * 1024};

// The options of the closing ratio lines: `--ratios-only` (no Google
// Benchmark loops), `--runs=N` (each side N times), `--sizes=1..3` (the first
// sizes only).
struct RatioOptions {
    bool ratiosOnly = false;
    int runs = 0;
    int sizeCount = 3;
};

inline RatioOptions ParseRatioOptions(int argc, char** argv, int defaultRuns)
{
    RatioOptions o;
    o.runs = defaultRuns;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--ratios-only")
            o.ratiosOnly = true;
        else if (a.startsWith("--runs="))
            o.runs = std::max(1, a.mid(7).toInt());
        else if (a.startsWith("--sizes="))
            o.sizeCount = std::clamp(a.mid(8).toInt(), 1, 3);
    }
    return o;
}

inline const char* SizeName(qsizetype size)
{
    return size >= 1024 * 1024 ? "1MB" : size >= 300 * 1024 ? "300KB" : "30KB";
}

}   // namespace benchtexts
