// The optimizer against the reference optimizer's answers for simulated
// learners' logs (tests/fixtures/review/optimizer/, made by
// scripts/make_optimizer_fixtures.sh with @open-spaced-repetition/binding):
// the evaluation of given parameters, the pre-trained initial stabilities,
// and how well the fitted parameters fit compared with the reference's fit.
#include <QtTest>
#include <cmath>

#include "optimizertest.h"
#include "review/Optimizer.h"

using namespace review;

namespace {

struct Case {
    QString name;
    int reviews = 0;
    int items = 0;
    QMap<QString, std::optional<std::pair<double, double>>> evaluations;
    std::optional<std::array<double, 4>> pretrained;
    std::optional<Parameters> fitted;
};

QList<Case> ReadReference()
{
    QList<Case> cases;
    QFile f(FixturePath("review/optimizer/optimizer_reference.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> v = line.split(' ');
        if (v[0] == "L") {
            cases.append({QString(v[1]), v[2].toInt(), v[3].toInt(), {}, {}, {}});
        } else if (v[0] == "E") {
            if (v[2] == "none")
                cases.last().evaluations[QString(v[1])] = std::nullopt;
            else
                cases.last().evaluations[QString(v[1])] = std::pair {v[2].toDouble(), v[3].toDouble()};
        } else if (v[0] == "P" && v[1] != "none") {
            std::array<double, 4> p {};
            for (int i = 0; i < 4; ++i)
                p[i] = v[i + 1].toDouble();
            cases.last().pretrained = p;
        } else if (v[0] == "F" && v[1] != "none") {
            Parameters p {};
            for (int i = 0; i < 21; ++i)
                p[i] = v[i + 1].toDouble();
            cases.last().fitted = p;
        }
    }
    return cases;
}

TrainingSet ReadLog(const QString& name, int& reviews)
{
    TrainingSet set;
    reviews = 0;
    for (const LogWord& word : ReadLogWords(name)) {
        reviews += int(word.size());
        set.addWord(word);
    }
    return set;
}

// The largest logs take a while under the sanitizers: they run in the
// optimized builds only.
bool Heavy(const Case& c)
{
    return AddressSanitized && c.reviews > 20000;
}

const Parameters OtherParameters = {0.5, 2.0, 4.0, 12.0, 6.0, 0.6, 2.5, 0.02, 1.6, 0.2, 1.0,
                                    1.8, 0.1, 0.3, 1.9,  0.5, 2.2, 0.4, 0.3,  0.1, 0.3};

}

class TestOptimizer : public QObject {
    Q_OBJECT

private slots:
    void reference_data()
    {
        QTest::addColumn<int>("index");
        const QList<Case> cases = ReadReference();
        QVERIFY(cases.size() >= 15);
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].name)) << i;
    }

    // (a) the evaluation of given parameters equals the reference's to 1e-6;
    // (b) the pre-trained w0..w3 equal the reference's to 1e-4 relative;
    // (c) the fitted parameters fit no worse than the reference's fit (log
    // loss within 0.001, RMSE(bins) within 0.002).
    void reference()
    {
        QFETCH(int, index);
        const Case c = ReadReference()[index];
        if (Heavy(c))
            QSKIP("the largest logs run in the optimized builds only");
        int reviews = 0;
        const TrainingSet set = ReadLog(c.name, reviews);
        QCOMPARE(reviews, c.reviews);
        QCOMPARE(int(set.items.size()), c.items);

        const QMap<QString, Parameters> given = {{"defaults", DefaultParameters}, {"other", OtherParameters}};
        for (auto it = given.begin(); it != given.end(); ++it) {
            const Evaluation e = Evaluate(set, it.value());
            const auto& ref = c.evaluations.value(it.key());
            if (!ref) {
                QCOMPARE(e.items, 0);
                continue;
            }
            QVERIFY(e.items > 0);
            QVERIFY2(std::fabs(e.logLoss - ref->first) <= 1e-6,
                     qPrintable(QString("%1 log loss %2, reference %3")
                                    .arg(it.key())
                                    .arg(e.logLoss, 0, 'g', 10)
                                    .arg(ref->first, 0, 'g', 10)));
            QVERIFY2(std::fabs(e.rmseBins - ref->second) <= 1e-6,
                     qPrintable(QString("%1 RMSE(bins) %2, reference %3")
                                    .arg(it.key())
                                    .arg(e.rmseBins, 0, 'g', 10)
                                    .arg(ref->second, 0, 'g', 10)));
        }

        // The pre-trained parameters: a fit that takes no step.
        FitOptions still;
        still.learningRate = 0;
        const FitResult pre = FitParameters(set, still);
        QVERIFY(c.pretrained.has_value());
        for (int i = 0; i < 4; ++i) {
            const double ref = (*c.pretrained)[i];
            QVERIFY2(std::fabs(pre.parameters[i] - ref) <= 1e-4 * ref,
                     qPrintable(QString("w%1 %2, reference %3")
                                    .arg(i)
                                    .arg(pre.parameters[i], 0, 'g', 9)
                                    .arg(ref, 0, 'g', 9)));
        }

        // The pre-training alone gives the same stabilities.
        if (pre.outcome != FitResult::Defaults) {
            const std::optional<std::array<double, 4>> s0 = PretrainInitialStability(set);
            QVERIFY(s0.has_value());
            for (int i = 0; i < 4; ++i)
                QVERIFY(std::fabs((*s0)[i] - (*c.pretrained)[i]) <= 1e-4 * (*c.pretrained)[i]);
        }

        const FitResult fit = FitParameters(set);
        QVERIFY(ValidParameters(fit.parameters));
        const auto& refFit = c.evaluations.value("fitted");
        if (!refFit) {
            QCOMPARE(fit.outcome, FitResult::Defaults);
            QCOMPARE(fit.parameters, DefaultParameters);
            return;
        }
        const Evaluation mine = Evaluate(set, fit.parameters);
        const Evaluation theirs = Evaluate(set, *c.fitted);
        qDebug("%s: log loss %.6f (reference %.6f), RMSE(bins) %.6f (reference %.6f)", qPrintable(c.name),
               mine.logLoss, refFit->first, mine.rmseBins, refFit->second);
        QVERIFY2(std::fabs(theirs.logLoss - refFit->first) <= 1e-6, "the reference's fit, evaluated");
        QVERIFY2(mine.logLoss <= refFit->first + 0.001, "log loss");
        QVERIFY2(mine.rmseBins <= refFit->second + 0.002, "RMSE(bins)");
    }

    // The progress callback hears of every batch, in order, up to the whole;
    // false from it stops the fit, which then gives the defaults. The same
    // fit twice gives the same parameters (the seed is fixed).
    void progressAndCancel()
    {
        int reviews = 0;
        const TrainingSet set = ReadLog("good_10000", reviews);
        FitOptions options;
        int last = 0, total = 0;
        bool ordered = true;
        options.progress = [&](int done, int all) {
            ordered = ordered && done == last + 1;
            last = done;
            total = all;
            return true;
        };
        const FitResult full = FitParameters(set, options);
        QCOMPARE(full.outcome, FitResult::Trained);
        QVERIFY(ordered);
        QVERIFY(total > 5);
        QCOMPARE(last, total);
        QCOMPARE(FitParameters(set).parameters, full.parameters);

        int calls = 0;
        options.progress = [&](int, int) { return ++calls < 3; };
        const FitResult stopped = FitParameters(set, options);
        QCOMPARE(stopped.outcome, FitResult::Cancelled);
        QCOMPARE(stopped.parameters, DefaultParameters);
        QCOMPARE(calls, 3);
    }
};

QTEST_GUILESS_MAIN(TestOptimizer)
#include "tst_optimizer.moc"
