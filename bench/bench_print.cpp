// Printing the novella and the additional vocabulary to PDF from files of
// 30 KB, 300 KB and 1 MB (the demo's texts grown, see BenchTexts.h), against
// the floor: the same lines of the file drawn with QPainter::drawText on the
// same number of pages of the same PDF writer. Both sides are timed
// alternately in one process (best CPU time of N); the PDF bytes of each are
// counted; the peak memory of each is the peak resident size (VmHWM) of a
// child process of this program that starts, prints once, reports it and
// exits (`--child`). The closing lines give the ratios per document and size
// (`--ratios-only`, `--runs=N`, `--sizes=1..3` for the first sizes only).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchMemory.h"
#include "BenchTexts.h"
#include "app/Globals.h"
#include "print/PrintJob.h"
#include "store/Tails.h"

using namespace benchtexts;

namespace {

enum class Doc { Novella, AdditionalVocabulary };

const char* DocName(Doc d)
{
    return d == Doc::Novella ? "novella" : "additional vocabulary";
}

PrintView ViewOf(Doc d)
{
    PrintView v;
    if (d == Doc::Novella) {
        v.ShownText = 1;
        v.ShownFile = QStringLiteral("demo/nov.htm");
        v.ShownTailTitle = QStringLiteral("    (\"...DEMO/BEACON\")");
        v.ShownHeading = QStringLiteral("Огонь на мысу");
    } else {
        v.ShownText = 4111;
        v.ShownFile = QStringLiteral("demo/ds.htm");
        v.ShownTailTitle = QStringLiteral("\"...DEMO/BEACON\"");
    }
    return v;
}

// The print query's rows for the additional vocabulary: each bold head word
// of the file with the transcription in brackets after it.
QList<VocabularyRow> RowsOf(const QString& fileText)
{
    QList<VocabularyRow> rows;
    static const QRegularExpression entry(QStringLiteral("<b>([^<]+)</b> \\[([^\\]]+)\\]"));
    auto it = entry.globalMatch(fileText);
    while (it.hasNext()) {
        const auto m = it.next();
        rows.append({m.captured(1), m.captured(2)});
    }
    return rows;
}

struct Printed {
    int pages = 0;
    qint64 bytes = 0;
};

void SetUpWriter(QPdfWriter& pdf)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(1200);
}

// A PDF writer that counts the pages it is asked for.
class CountingPdf : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    bool newPage() override
    {
        ++pages;
        return QPdfWriter::newPage();
    }
    int pages = 1;
};

// The grown tail of the current size; its folder is the data folder.
std::unique_ptr<GrownTail> TheTail;

Printed PrintLexorin(Doc d)
{
    const PrintView view = ViewOf(d);
    QString text;
    ReadAndMerge(TheTail->folder, view.ShownFile, text);
    const QList<VocabularyRow> rows = d == Doc::AdditionalVocabulary ? RowsOf(text) : QList<VocabularyRow> {};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        CountingPdf pdf(&out);
        SetUpWriter(pdf);
        PrintToDevice(pdf, view, text, PrintSettings {}, rows);
        pages = pdf.pages;
    }
    return Printed {pages, out.size()};
}

// The floor: the file's lines, decoded, drawn with drawText, an equal share
// on each of `pages` pages.
Printed PrintFloor(Doc d, int pages)
{
    QFile f(TheTail->folder + ViewOf(d).ShownFile);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = DecodeWin1251(f.readAll()).split(QLatin1Char('\n'));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        SetUpWriter(pdf);
        QPainter painter(&pdf);
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(12);
        painter.setFont(font);
        const int perPage = int((lines.size() + pages - 1) / std::max(1, pages));
        const int step = painter.fontMetrics().height();
        int y = step;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 && i % perPage == 0) {
                pdf.newPage();
                y = step;
            }
            painter.drawText(QPoint(600, y), lines.at(i));
            y += step;
        }
    }
    return Printed {pages, out.size()};
}

void UseSize(qsizetype size)
{
    TheTail = std::make_unique<GrownTail>(size, true);
}

// Peak resident size in KB of this program run as a child that prints once
// and reports its own peak.
long ChildPeakKb(Doc d, int sizeIndex, bool floor, int pages)
{
    const QString command = QStringLiteral("'%1' --child %2 %3 %4 %5 2>/dev/null")
                                .arg(QCoreApplication::applicationFilePath(),
                                     floor ? QStringLiteral("floor") : QStringLiteral("lexorin"))
                                .arg(int(d))
                                .arg(sizeIndex)
                                .arg(pages);
    FILE* out = popen(command.toLocal8Bit().constData(), "r");
    if (!out)
        return -1;
    long kb = -1;
    if (std::fscanf(out, "%ld", &kb) != 1)
        kb = -1;
    return pclose(out) == 0 ? kb : -1;
}

int RunChild(char** argv)
{
    const bool floor = std::strcmp(argv[2], "floor") == 0;
    const Doc d = Doc(std::atoi(argv[3]));
    UseSize(Sizes[std::atoi(argv[4])]);
    if (floor)
        PrintFloor(d, std::atoi(argv[5]));
    else
        PrintLexorin(d);
    std::printf("%ld\n", benchmemory::PeakKb());
    return 0;
}

void BM_Print(benchmark::State& state, Doc d, int sizeIndex)
{
    UseSize(Sizes[sizeIndex]);
    Printed p;
    for (auto _ : state)
        p = PrintLexorin(d);
    state.counters["pages"] = p.pages;
    state.counters["pdf_bytes"] = double(p.bytes);
}

void BM_Floor(benchmark::State& state, Doc d, int sizeIndex)
{
    UseSize(Sizes[sizeIndex]);
    const int pages = PrintLexorin(d).pages;
    Printed p;
    for (auto _ : state)
        p = PrintFloor(d, pages);
    state.counters["pages"] = p.pages;
    state.counters["pdf_bytes"] = double(p.bytes);
}

void RegisterAll()
{
    for (Doc d : {Doc::Novella, Doc::AdditionalVocabulary})
        for (int s = 0; s < 3; ++s) {
            const std::string suffix = std::string("/") + DocName(d) + "/" + SizeName(Sizes[s]);
            benchmark::RegisterBenchmark(("BM_Floor" + suffix).c_str(), BM_Floor, d, s)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Print" + suffix).c_str(), BM_Print, d, s)
                ->Unit(benchmark::kMillisecond);
        }
}

void ReportRatios(int runs, int sizeCount)
{
    double worstTime = 0, worstPdf = 0, worstMemory = 0;
    for (int s = 0; s < sizeCount; ++s) {
        UseSize(Sizes[s]);
        for (Doc d : {Doc::Novella, Doc::AdditionalVocabulary}) {
            double print = 1e9, floor = 1e9;
            Printed lx, fl;
            for (int i = 0; i < runs; ++i) {
                double t = CpuSeconds();
                lx = PrintLexorin(d);
                print = std::min(print, CpuSeconds() - t);
                t = CpuSeconds();
                fl = PrintFloor(d, lx.pages);
                floor = std::min(floor, CpuSeconds() - t);
            }
            const long lxKb = ChildPeakKb(d, s, false, lx.pages);
            const long flKb = ChildPeakKb(d, s, true, lx.pages);
            const double pdf = double(lx.bytes) / double(fl.bytes), memory = double(lxKb) / double(flKb);
            worstTime = std::max(worstTime, print / floor);
            worstPdf = std::max(worstPdf, pdf);
            worstMemory = std::max(worstMemory, memory);
            std::printf("%-22s %6s (%7lld bytes): %4d pages, print %9.2f ms, floor %8.2f ms, ratio=%.2f; "
                        "PDF %lld / %lld bytes = %.2f; peak memory %ld / %ld KB = %.2f\n",
                        DocName(d), SizeName(Sizes[s]),
                        static_cast<long long>(TheTail->fileSize(ViewOf(d).ShownFile.mid(5))), lx.pages,
                        print * 1e3, floor * 1e3, print / floor, static_cast<long long>(lx.bytes),
                        static_cast<long long>(fl.bytes), pdf, lxKb, flKb, memory);
            std::fflush(stdout);
        }
    }
    std::printf("ratio=%.2f (the largest print/floor ratio, best CPU time of %d); PDF ratio %.2f; "
                "peak memory ratio %.2f\n",
                worstTime, runs, worstPdf, worstMemory);
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 6 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv);
    const RatioOptions options = ParseRatioOptions(argc, argv, 5);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    if (!options.ratiosOnly)
        benchmark::RunSpecifiedBenchmarks();
    ReportRatios(options.runs, options.sizeCount);
    benchmark::Shutdown();
    TheTail.reset();
    return 0;
}
