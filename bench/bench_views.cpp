// The study-text views built from files of 30 KB, 300 KB and 1 MB (the demo's
// texts grown, see BenchTexts.h): the novella, the conspect, the main and the
// additional vocabulary, each from reading the file to a fully laid-out
// window painted once, against the floor QTextEdit::setPlainText of the same
// file decoded, laid out and painted the same way. The two sides are measured
// alternately in one process; the closing lines give the ratio of their best
// CPU times per view and size (`--ratios-only`, `--runs=N`, `--sizes=1..3`
// for the first sizes only). `--big` measures the main vocabulary and the
// conspect's main vocabulary at 1, 8 and 20 MB instead (`--big-sizes=1,8`
// for other sizes in MB), with the time per MB of each side, to show that
// both grow linearly, and the peak memory of each side: that of a child
// process of this program that shows the file once and reports its VmHWM
// (`--child view|floor VIEW FOLDER`).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "BenchMemory.h"
#include "BenchTexts.h"
#include "app/Preferences.h"
#include "store/Tails.h"
#include "texts/Conspect.h"
#include "texts/ConspectLayout.h"
#include "texts/Novella.h"
#include "texts/VocabularyList.h"
#include "ui/texts/TextViews.h"

using namespace benchtexts;

namespace {

enum class View { Novella, Conspect, MainVocabulary, AdditionalVocabulary, ConspectMainVocabulary };

const char* ViewName(View v)
{
    switch (v) {
    case View::Novella:
        return "novella";
    case View::Conspect:
        return "conspect";
    case View::MainVocabulary:
        return "main vocabulary";
    case View::AdditionalVocabulary:
        return "additional vocabulary";
    case View::ConspectMainVocabulary:
        return "conspect main vocab.";
    }
    return "";
}

QString FileOf(View v)
{
    switch (v) {
    case View::Novella:
        return QStringLiteral("demo/nov.htm");
    case View::Conspect:
        return QStringLiteral("demo/cct.htm");
    case View::MainVocabulary:
        return QStringLiteral("demo/os.htm");
    case View::AdditionalVocabulary:
        return QStringLiteral("demo/ds.htm");
    case View::ConspectMainVocabulary:
        return QStringLiteral("demo/cos.htm");
    }
    return {};
}

// Lays the whole document out and paints the window once.
void LayOutAndPaint(QTextEdit* edit, QImage& canvas)
{
    QTextDocument* doc = edit->document();
    benchmark::DoNotOptimize(doc->documentLayout()->blockBoundingRect(doc->lastBlock()));
    benchmark::DoNotOptimize(doc->size());
    edit->render(&canvas);
}

struct Windows {
    QTextEdit text;
    QTextEdit floor;
    QTableWidget grid;
    QImage canvas {900, 600, QImage::Format_RGB32};

    Windows()
    {
        for (QWidget* w :
             {static_cast<QWidget*>(&text), static_cast<QWidget*>(&floor), static_cast<QWidget*>(&grid)}) {
            w->resize(900, 600);
            w->show();
        }
        SetTextViewLook(&text);
        SetTextViewLook(&floor);
    }
};

// Made in main after the application and released before it.
std::unique_ptr<Windows> TheWindowsPtr;

// The font set of preferences not yet filled by the start, as the views see it.
const Preferences Defaults;

Windows& TheWindows()
{
    return *TheWindowsPtr;
}

// The grown tail of the current size; its folder is the data folder.
std::unique_ptr<GrownTail> TheTail;

// What the view's button does: the file read and parsed, the text window
// filled, laid out and painted (the conspect: its heading lines and the grid
// with its computed rows).
void ShowView(View v)
{
    Windows& w = TheWindows();
    QString P;
    ReadAndMerge(TheTail->folder, FileOf(v), P);
    w.text.clear();
    switch (v) {
    case View::Novella: {
        const NovellaView n = ParseNovella(P);
        ShowParsedText(Defaults, &w.text, n);
        break;
    }
    case View::Conspect: {
        ConspectView c = ParseConspect(P);
        ShowParsedText(Defaults, &w.text, c.header);
        const QFontMetrics bold(w.grid.font()), regular(w.grid.font());
        ConspectLayoutInput in;
        in.clientWidth = 880;
        in.boldWidth = [&bold](const QString& s) { return bold.horizontalAdvance(s); };
        in.regularWidth = [&regular](const QString& s) { return regular.horizontalAdvance(s); };
        const ConspectLayout layout = ExpandGridRows(c.rows, in);
        w.grid.setRowCount(0);
        w.grid.setColumnCount(2);
        w.grid.setRowCount(layout.rowCount);
        for (int r = 0; r < layout.rowCount && r < layout.rowHeights.size(); ++r)
            w.grid.setRowHeight(r, layout.rowHeights.at(r));
        w.grid.render(&w.canvas);
        break;
    }
    case View::MainVocabulary:
        ShowParsedText(Defaults, &w.text, ParseMainVocabulary(P, false));
        break;
    case View::AdditionalVocabulary:
        ShowParsedText(Defaults, &w.text, ParseAdditionalVocabulary(P, QStringLiteral("000"), false));
        break;
    case View::ConspectMainVocabulary:
        ShowParsedText(Defaults, &w.text, ParseMainVocabulary(P, true));
        break;
    }
    LayOutAndPaint(&w.text, w.canvas);
}

// The floor: the same file read and decoded, QTextEdit::setPlainText, laid
// out and painted.
void ShowFloor(View v)
{
    Windows& w = TheWindows();
    QFile f(TheTail->folder + FileOf(v));
    f.open(QIODevice::ReadOnly);
    w.floor.setPlainText(DecodeWin1251(f.readAll()));
    LayOutAndPaint(&w.floor, w.canvas);
}

void UseSize(qsizetype size)
{
    TheTail = std::make_unique<GrownTail>(size);
}

void BM_View(benchmark::State& state, View v, int sizeIndex)
{
    UseSize(Sizes[sizeIndex]);
    for (auto _ : state)
        ShowView(v);
    state.counters["bytes"] = double(TheTail->fileSize(FileOf(v).mid(5)));
}

void BM_Floor(benchmark::State& state, View v, int sizeIndex)
{
    UseSize(Sizes[sizeIndex]);
    for (auto _ : state)
        ShowFloor(v);
    state.counters["bytes"] = double(TheTail->fileSize(FileOf(v).mid(5)));
}

void RegisterAll()
{
    for (View v : {View::Novella, View::Conspect, View::MainVocabulary, View::AdditionalVocabulary})
        for (int s = 0; s < 3; ++s) {
            const std::string suffix = std::string("/") + ViewName(v) + "/" + SizeName(Sizes[s]);
            benchmark::RegisterBenchmark(("BM_Floor" + suffix).c_str(), BM_Floor, v, s)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_View" + suffix).c_str(), BM_View, v, s)
                ->Unit(benchmark::kMillisecond);
        }
}

// The floor and the view of `v` shown in turn, `runs` times; the best CPU
// time of each, in seconds: {view, floor}.
std::pair<double, double> BestOfTurns(View v, int runs)
{
    double view = 1e9, floor = 1e9;
    for (int i = 0; i < runs; ++i) {
        double t = CpuSeconds();
        ShowFloor(v);
        floor = std::min(floor, CpuSeconds() - t);
        t = CpuSeconds();
        ShowView(v);
        view = std::min(view, CpuSeconds() - t);
    }
    return {view, floor};
}

// Each view against its floor, in turn, `runs` times; the best CPU time of each.
void ReportRatios(int runs, int sizeCount)
{
    double worst = 0;
    for (int s = 0; s < sizeCount; ++s) {
        UseSize(Sizes[s]);
        for (View v : {View::Novella, View::Conspect, View::MainVocabulary, View::AdditionalVocabulary}) {
            const auto [view, floor] = BestOfTurns(v, runs);
            worst = std::max(worst, view / floor);
            std::printf("%-22s %6s (%7lld bytes): view %9.2f ms, floor %8.2f ms, ratio=%.2f\n", ViewName(v),
                        SizeName(Sizes[s]), static_cast<long long>(TheTail->fileSize(FileOf(v).mid(5))),
                        view * 1e3, floor * 1e3, view / floor);
            std::fflush(stdout);
        }
    }
    std::printf("ratio=%.2f (the largest view/floor ratio, best CPU time of %d)\n", worst, runs);
    std::fflush(stdout);
}

// Peak resident size in KB of this program run as a child that shows the
// view (or its floor) of the grown tail in `folder` once.
long ChildPeakKb(View v, bool floor, const QString& folder)
{
    const QString command = QStringLiteral("'%1' --child %2 %3 '%4' 2>/dev/null")
                                .arg(QCoreApplication::applicationFilePath(),
                                     floor ? QStringLiteral("floor") : QStringLiteral("view"))
                                .arg(int(v))
                                .arg(folder);
    FILE* out = popen(command.toLocal8Bit().constData(), "r");
    if (!out)
        return -1;
    long kb = -1;
    if (std::fscanf(out, "%ld", &kb) != 1)
        kb = -1;
    return pclose(out) == 0 ? kb : -1;
}

// The main vocabularies of large files: each view against its floor, in
// turn, `runs` times at each size (in MB); the best CPU times, their ratio
// and the time per MB of each side.
void ReportBigRatios(int runs, const QList<int>& sizesMb)
{
    double worst = 0;
    for (int mb : sizesMb) {
        TheTail =
            std::make_unique<GrownTail>(qsizetype(mb) << 20, false,
                                        QStringList {QStringLiteral("os.htm"), QStringLiteral("cos.htm")});
        for (View v : {View::MainVocabulary, View::ConspectMainVocabulary}) {
            const auto [view, floor] = BestOfTurns(v, runs);
            worst = std::max(worst, view / floor);
            const long viewKb = ChildPeakKb(v, false, TheTail->folder);
            const long floorKb = ChildPeakKb(v, true, TheTail->folder);
            std::printf("%-22s %3d MB (%9lld bytes): view %9.1f ms (%6.1f ms/MB), floor %8.1f ms "
                        "(%6.1f ms/MB), ratio=%.2f; peak memory %.1f / %.1f MB\n",
                        ViewName(v), mb, static_cast<long long>(TheTail->fileSize(FileOf(v).mid(5))),
                        view * 1e3, view * 1e3 / mb, floor * 1e3, floor * 1e3 / mb, view / floor,
                        double(viewKb) / 1024, double(floorKb) / 1024);
            std::fflush(stdout);
        }
    }
    std::printf("ratio=%.2f (the largest view/floor ratio, best CPU time of %d)\n", worst, runs);
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        TheWindowsPtr = std::make_unique<Windows>();
        TheTail = std::make_unique<GrownTail>(0, false, QStringList());
        TheTail->folder = QString::fromLocal8Bit(argv[4]);
        if (std::strcmp(argv[2], "floor") == 0)
            ShowFloor(View(std::atoi(argv[3])));
        else
            ShowView(View(std::atoi(argv[3])));
        std::printf("%ld\n", benchmemory::PeakKb());
        TheWindowsPtr.reset();
        TheTail.reset();
        return 0;
    }
    const RatioOptions options = ParseRatioOptions(argc, argv, 9);
    TheWindowsPtr = std::make_unique<Windows>();
    bool big = false;
    QList<int> bigSizes = {1, 8, 20};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--big") {
            big = true;
        } else if (a.startsWith("--big-sizes=")) {
            big = true;
            bigSizes.clear();
            for (const QByteArray& n : a.mid(12).split(','))
                if (n.toInt() > 0)
                    bigSizes << n.toInt();
        }
    }
    if (big) {
        int runs = 3;
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]).startsWith("--runs="))
                runs = options.runs;
        ReportBigRatios(runs, bigSizes);
        TheWindowsPtr.reset();
        TheTail.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    if (!options.ratiosOnly)
        benchmark::RunSpecifiedBenchmarks();
    ReportRatios(options.runs, options.sizeCount);
    benchmark::Shutdown();
    TheWindowsPtr.reset();
    TheTail.reset();
    return 0;
}
