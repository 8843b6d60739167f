// The optimizer on simulated learners' logs of 10,000 and 100,000 reviews
// (tests/fixtures/review/optimizer/): the whole fit (FitParameters: the
// outlier filter, the pre-training, five epochs of Adam), the evaluation of
// the fit, and the process's peak memory. The floor is the reference
// optimizer's computeParameters on the same items: it runs in node, so
// bench/optimize_vs_reference.sh times both in turn, one fit each at a time
// (this program with --fit-once NAME), and prints their ratio; here the ratio
// is to the reference's time recorded when the fixtures were made.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <cstdio>
#include <cstring>
#include <map>

#include "BenchMemory.h"
#include "review/Optimizer.h"

using namespace review;

namespace {

const char* const Logs[] = {"good_10000", "good_100000", "irregular_100000"};

QString FixturePath(const QString& name)
{
    return QStringLiteral(LEXORIN_OPTIMIZER_FIXTURES "/") + name;
}

// The log's training set, read once.
const TrainingSet& SetOf(const QString& name)
{
    static std::map<QString, TrainingSet> sets;
    auto it = sets.find(name);
    if (it != sets.end())
        return it->second;
    TrainingSet set;
    QFile f(FixturePath("log_" + name + ".txt"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::vector<std::pair<qint64, int>> word;
        while (!f.atEnd()) {
            const QList<QByteArray> v = f.readLine().trimmed().split(' ');
            word.clear();
            qint64 t = 0;
            for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
                t = i == 0 ? v[0].toLongLong() : t + v[i].toLongLong();
                word.push_back({t, v[i + 1].toInt()});
            }
            set.addWord(word);
        }
    }
    return sets.emplace(name, std::move(set)).first->second;
}

// The seconds the reference's fit took when the fixtures were made.
double RecordedReferenceSeconds(const QString& name)
{
    QFile f(FixturePath("optimizer_reference.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    bool inCase = false;
    while (!f.atEnd()) {
        const QList<QByteArray> v = f.readLine().trimmed().split(' ');
        if (v[0] == "L")
            inCase = v.value(1) == name.toUtf8();
        else if (inCase && v[0] == "S")
            return v.value(1).toDouble();
    }
    return -1;
}

double FitSeconds(const TrainingSet& set)
{
    QElapsedTimer t;
    t.start();
    const FitResult fit = FitParameters(set);
    benchmark::DoNotOptimize(fit.parameters);
    return double(t.nsecsElapsed()) * 1e-9;
}

void ReportRatios()
{
    for (const char* name : Logs) {
        const TrainingSet& set = SetOf(name);
        double best = 1e9;
        for (int i = 0; i < 3; ++i)
            best = std::min(best, FitSeconds(set));
        const double reference = RecordedReferenceSeconds(name);
        std::printf("%s (%zu reviews, %zu items): fit %.3f s; ratio=%.2f to the reference's "
                    "recorded %.3f s (target 2)\n",
                    name, set.reviews.size(), set.items.size(), best, best / reference, reference);
    }
    std::printf("peak memory: %.1f MB (target 200)\n", double(benchmemory::PeakKb()) / 1024);
}

void BM_Fit(benchmark::State& state)
{
    const TrainingSet& set = SetOf(Logs[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(FitParameters(set).parameters);
    state.SetLabel(Logs[state.range(0)]);
    state.counters["reviews"] = double(set.reviews.size());
}
BENCHMARK(BM_Fit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Evaluate(benchmark::State& state)
{
    const TrainingSet& set = SetOf(Logs[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(set, DefaultParameters).logLoss);
    state.SetLabel(Logs[state.range(0)]);
}
BENCHMARK(BM_Evaluate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // --fit-once NAME: one fit of the log, its wall time and the peak memory
    // of this process, for bench/optimize_vs_reference.sh.
    if (argc == 3 && std::strcmp(argv[1], "--fit-once") == 0) {
        const TrainingSet& set = SetOf(QString::fromLocal8Bit(argv[2]));
        if (set.items.empty()) {
            std::fprintf(stderr, "no log %s\n", argv[2]);
            return 1;
        }
        const double seconds = FitSeconds(set);
        std::printf("%.4f %.1f\n", seconds, double(benchmemory::PeakKb()) / 1024);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    ReportRatios();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
