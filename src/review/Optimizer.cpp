#include "review/Optimizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "store/Statement.h"
#include "store/Database.h"

namespace review {

namespace {

constexpr int N = 21;
constexpr double SMin = 0.001;
constexpr double SMax = 36500;
constexpr double InitSMax = 100;

// The reference keeps its constants in single precision; its pre-training
// starts from them so.
double asFloat(double x)
{
    return double(float(x));
}

// The spread of each parameter over many learners: the L2 pull is measured in it.
constexpr Parameters ParameterSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
                                        0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};

// The bounds of each parameter, for one relearning step and short-term
// stability in use.
constexpr std::array<std::pair<double, double>, N> Bounds = {
    {{SMin, InitSMax}, {SMin, InitSMax}, {SMin, InitSMax}, {SMin, InitSMax}, {1, 10},      {0.001, 4},
     {0.001, 4},       {0.001, 0.75},    {0, 4.5},         {0, 0.8},         {0.001, 3.5}, {0.001, 5},
     {0.001, 0.25},    {0.001, 0.9},     {0, 4},           {0, 1},           {1, 6},       {0, 2},
     {0, 2},           {0.01, 0.8},      {0.1, 0.8}}};

// A value with its derivatives by the 21 parameters (forward mode).
struct Dual {
    double v = 0;
    std::array<double, N> d {};
    Dual() = default;
    Dual(double value) : v(value) { }   // a constant: no derivatives
};

Dual operator+(const Dual& a, const Dual& b)
{
    Dual r(a.v + b.v);
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] + b.d[i];
    return r;
}
Dual operator-(const Dual& a, const Dual& b)
{
    Dual r(a.v - b.v);
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] - b.d[i];
    return r;
}
Dual operator*(const Dual& a, const Dual& b)
{
    Dual r(a.v * b.v);
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] * b.v + b.d[i] * a.v;
    return r;
}
Dual operator/(const Dual& a, const Dual& b)
{
    Dual r(a.v / b.v);
    const double inv = 1 / b.v;
    for (int i = 0; i < N; ++i)
        r.d[i] = (a.d[i] - r.v * b.d[i]) * inv;
    return r;
}
Dual operator+(const Dual& a, double b)
{
    Dual r = a;
    r.v += b;
    return r;
}
Dual operator+(double a, const Dual& b)
{
    return b + a;
}
Dual operator-(const Dual& a, double b)
{
    return a + (-b);
}
Dual operator-(double a, const Dual& b)
{
    Dual r(a - b.v);
    for (int i = 0; i < N; ++i)
        r.d[i] = -b.d[i];
    return r;
}
Dual operator-(const Dual& a)
{
    return 0.0 - a;
}
Dual operator*(const Dual& a, double b)
{
    Dual r(a.v * b);
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] * b;
    return r;
}
Dual operator/(const Dual& a, double b)
{
    return a * (1 / b);
}
Dual operator/(double a, const Dual& b)
{
    const double v = a / b.v;
    Dual r(v);
    for (int i = 0; i < N; ++i)
        r.d[i] = -v / b.v * b.d[i];
    return r;
}
// A function of one value: f(a) with derivative `slope` at a.
Dual chain(const Dual& a, double value, double slope)
{
    Dual r(value);
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] * slope;
    return r;
}
Dual exp(const Dual& a)
{
    const double e = std::exp(a.v);
    return chain(a, e, e);
}
// a^b for a > 0.
Dual pow(const Dual& a, const Dual& b)
{
    const double la = std::log(a.v);
    Dual r(std::exp(b.v * la));
    const double da = r.v * b.v / a.v, db = r.v * la;
    for (int i = 0; i < N; ++i)
        r.d[i] = a.d[i] * da + b.d[i] * db;
    return r;
}

double value(double x)
{
    return x;
}
double value(const Dual& x)
{
    return x.v;
}

// Within [lo, hi]; a bound reached has no derivative, as in the reference.
template <class T> T clampTo(const T& x, double lo, double hi)
{
    if (value(x) < lo)
        return T(lo);
    if (value(x) > hi)
        return T(hi);
    return x;
}

// FSRS-6 as the reference trains it (no rounding of intermediate values).
template <class T> struct Model {
    const std::array<T, N>& w;
    T decay, factor, initDifficultyEasy;

    explicit Model(const std::array<T, N>& weights) : w(weights)
    {
        using std::exp;
        decay = -w[20];
        factor = exp(std::log(0.9) / decay) - 1.0;
        initDifficultyEasy = initDifficulty(4);
    }
    T curve(double t, const T& s) const
    {
        using std::pow;
        return pow(1.0 + factor * t / s, decay);
    }
    T initDifficulty(int g) const
    {
        using std::exp;
        return w[4] - exp(w[5] * double(g - 1)) + 1.0;
    }
    // The memory (S, D) after a word's first review.
    void first(int g, T& s, T& d) const
    {
        s = clampTo(w[g - 1], SMin, SMax);
        d = clampTo(initDifficulty(g), 1, 10);
    }
    // The memory after a review `t` days after the one before.
    void step(double t, int g, T& s, T& d) const
    {
        using std::exp;
        using std::pow;
        T ns;
        if (t == 0) {
            T sinc = exp(w[17] * (double(g - 3) + w[18])) * pow(s, -w[19]);
            if (g >= 2 && value(sinc) < 1)
                sinc = T(1.0);
            ns = s * sinc;
        } else {
            const T r = curve(t, s);
            if (g == 1) {
                const T fail = w[11] * pow(d, -w[12]) * (pow(s + 1.0, w[13]) - 1.0) * exp((1.0 - r) * w[14]);
                const T floor = s / exp(w[17] * w[18]);
                ns = value(floor) < value(fail) ? floor : fail;
            } else {
                T growth = exp(w[8]) * (11.0 - d) * pow(s, -w[9]) * (exp((1.0 - r) * w[10]) - 1.0);
                if (g == 2)
                    growth = growth * w[15];
                else if (g == 4)
                    growth = growth * w[16];
                ns = s * (growth + 1.0);
            }
        }
        const T delta = -w[6] * double(g - 3);
        const T next = d + delta * (10.0 - d) / 9.0;
        d = clampTo(w[7] * initDifficultyEasy + (1.0 - w[7]) * next, 1, 10);
        s = clampTo(ns, SMin, SMax);
    }
    // The predicted recall of the item's target.
    T predict(const TrainingReview* r, quint32 length) const
    {
        T s, d;
        first(r[0].rating, s, d);
        for (quint32 i = 1; i + 1 < length; ++i)
            step(r[i].deltaT, r[i].rating, s, d);
        return curve(r[length - 1].deltaT, s);
    }
};

// Calls `f(k, prediction)` for the items order[from .. to) in turn. Items of
// one word that follow one another, each longer than the one before, are
// prefixes of one review sequence: one walk along it predicts them all.
template <class T, class F>
void ForEachPrediction(const Model<T>& model, const TrainingSet& set, const std::vector<quint32>& order,
                       size_t from, size_t to, F&& f)
{
    size_t k = from;
    while (k < to) {
        const TrainingSet::Item& head = set.items[order[k]];
        const TrainingReview* r = set.begin(head);
        T s, d;
        model.first(r[0].rating, s, d);
        quint32 pos = 1;   // reviews taken into (s, d)
        do {
            const TrainingSet::Item& it = set.items[order[k]];
            for (; pos + 1 < it.length; ++pos)
                model.step(r[pos].deltaT, r[pos].rating, s, d);
            f(k, model.curve(r[it.length - 1].deltaT, s));
            ++k;
        } while (k < to && set.items[order[k]].start == head.start
                 && set.items[order[k]].length > set.items[order[k - 1]].length);
    }
}

int longTermCount(const TrainingReview* r, quint32 length)
{
    int n = 0;
    for (quint32 i = 0; i < length; ++i)
        n += r[i].deltaT > 0;
    return n;
}

// The items that pass the outlier filter, in the order the reference weighs
// them. Items whose only long-term review is the target are grouped by their
// first grade and their interval; per grade, the smallest groups (at least 20
// items or 5 % of the grade's items) go, and so does every group of fewer
// than 6 items or of an interval over 100 days (365 after Easy). The groups
// kept are the items the initial stabilities are fitted on; the other items
// stay unless their first long-term interval fell in a group that went.
struct Prepared {
    std::vector<quint32> init;   // indexes into set.items: the groups kept, smallest first
    std::vector<quint32> train;   // `init`, then the other items kept in the set's order
};

Prepared Prepare(const TrainingSet& set)
{
    std::map<int, std::map<int, std::vector<quint32>>> groups;   // first grade -> interval -> items
    for (quint32 i = 0; i < set.items.size(); ++i) {
        const TrainingSet::Item& it = set.items[i];
        const TrainingReview* r = set.begin(it);
        if (longTermCount(r, it.length) == 1)
            groups[r[0].rating][set.target(it).deltaT].push_back(i);
    }
    Prepared p;
    std::array<std::set<int>, 5> removed;
    for (auto& [rating, byInterval] : groups) {
        std::vector<std::pair<int, const std::vector<quint32>*>> sub;
        size_t total = 0;
        for (auto& [dt, list] : byInterval) {
            sub.push_back({dt, &list});
            total += list.size();
        }
        // Smallest first; of equal size, the shorter interval first.
        std::stable_sort(sub.begin(), sub.end(),
                         [](const auto& a, const auto& b) { return a.second->size() < b.second->size(); });
        const size_t threshold = std::max<size_t>(20, total / 20);
        size_t gone = 0;
        for (const auto& [dt, list] : sub) {
            if (gone + list->size() >= threshold) {
                if (list->size() >= 6 && dt <= (rating != 4 ? 100 : 365))
                    p.init.insert(p.init.end(), list->begin(), list->end());
                else
                    removed[rating].insert(dt);
            } else {
                gone += list->size();
                removed[rating].insert(dt);
            }
        }
    }
    p.train = p.init;
    for (quint32 i = 0; i < set.items.size(); ++i) {
        const TrainingSet::Item& it = set.items[i];
        const TrainingReview* r = set.begin(it);
        if (longTermCount(r, it.length) == 1)
            continue;
        int firstLong = 0;
        for (quint32 k = 0; k < it.length; ++k) {
            if (r[k].deltaT > 0) {
                firstLong = r[k].deltaT;
                break;
            }
        }
        if (!removed[r[0].rating].count(firstLong))
            p.train.push_back(i);
    }
    return p;
}

// The recency weight of the k-th of n items: later items weigh more.
double RecencyWeight(size_t k, size_t n)
{
    const double x = double(k) / std::max(1.0, double(n) - 1);
    return 0.25 + 0.75 * x * x * x;
}

// The same in single precision, as the reference works it out.
float RecencyWeightFloat(size_t k, size_t n)
{
    const float x = float(k) / std::max(1.0f, float(n) - 1.0f);
    return 0.25f + 0.75f * (x * x * x);
}

// The bin of an item for RMSE(bins): its interval, its count of long-term
// reviews and its lapses, each on a logarithmic scale.
quint64 BinOf(const TrainingReview* r, quint32 length)
{
    const double dt = r[length - 1].deltaT;
    const auto bin = [](double x, double base, double scale) {
        return qint64(std::round(scale * std::pow(base, std::floor(std::log(x) / std::log(base)))));
    };
    const qint64 dtBin = bin(dt, 3.62, 248);
    const qint64 lengthBin = bin(longTermCount(r, length) + 1.0, 1.89, 1.99);
    int lapses = 0;
    for (quint32 i = 0; i + 1 < length; ++i)
        lapses += r[i].rating == 1 && r[i].deltaT > 0;
    const qint64 lapseBin = lapses == 0 ? 0 : bin(lapses, 1.73, 1.65);
    return quint64(dtBin) << 32 | quint64(lengthBin) << 16 | quint64(lapseBin);
}

double AverageRecall(const TrainingSet& set, const std::vector<quint32>& items)
{
    if (items.empty())
        return 0;
    size_t recalled = 0;
    for (quint32 i : items)
        recalled += set.target(set.items[i]).rating > 1;
    return asFloat(double(recalled) / double(items.size()));
}

std::array<double, 4> SmoothAndFill(std::map<int, double> stability, const std::map<int, int>& counts);

// The number of kept first reviews per first grade.
std::map<int, int> FirstGradeCounts(const TrainingSet& set, const Prepared& p)
{
    std::map<int, int> counts;
    for (quint32 i : p.init)
        ++counts[set.begin(set.items[i])[0].rating];
    return counts;
}

std::optional<std::array<double, 4>> Pretrain(const TrainingSet& set, const Prepared& p)
{
    // Per first grade: per interval, the items and those recalled.
    std::map<int, std::map<int, std::pair<double, double>>> groups;
    for (quint32 i : p.init) {
        const TrainingSet::Item& it = set.items[i];
        const TrainingReview& t = set.target(it);
        auto& g = groups[set.begin(it)[0].rating][t.deltaT];
        g.first += 1;
        g.second += t.rating > 1;
    }
    const std::map<int, int> counts = FirstGradeCounts(set, p);
    if (groups.empty())
        return std::nullopt;
    const double averageRecall = AverageRecall(set, p.train);
    const double decay = -asFloat(DefaultParameters[20]);
    const double factor = std::pow(0.9, 1 / decay) - 1;
    std::map<int, double> stability;
    for (const auto& [rating, byInterval] : groups) {
        const double s0 = asFloat(DefaultParameters[rating - 1]);
        // The recall of each interval, smoothed toward the average recall.
        std::vector<std::array<double, 3>> points;   // interval, recall, count
        for (const auto& [dt, g] : byInterval)
            points.push_back({double(dt), (g.second + averageRecall) / (g.first + 1), g.first});
        const auto loss = [&](double s) {
            double sum = 0;
            for (const auto& [t, y, n] : points) {
                const double pr = std::pow(t / s * factor + 1, decay);
                sum += -(y * std::log(pr) + (1 - y) * std::log(1 - pr)) * n;
            }
            return sum + std::fabs(s - s0) / 16;
        };
        // Ternary search over the allowed stabilities.
        double lo = asFloat(SMin), hi = InitSMax, best = s0;
        for (int iter = 0; hi - lo > 2.220446049250313e-16 && iter < 1000; ++iter) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (loss(m1) < loss(m2))
                hi = m2;
            else
                lo = m1;
            best = (hi + lo) / 2;
        }
        stability[rating] = asFloat(best);
    }
    return SmoothAndFill(stability, counts);
}

// The initial stabilities of the grades that have first reviews, made
// monotonic and filled in for the grades that have none.
std::array<double, 4> SmoothAndFill(std::map<int, double> stability, const std::map<int, int>& counts)
{
    // A worse first grade never gives a greater stability: of an inverted
    // pair, the grade with fewer items takes the other's value.
    for (auto [small, big] : {std::pair {1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 4}, {1, 4}}) {
        if (stability.count(small) && stability.count(big) && stability[small] > stability[big]) {
            if (counts.at(small) > counts.at(big))
                stability[big] = stability[small];
            else
                stability[small] = stability[big];
        }
    }
    // The grades with no items are filled in on a log scale:
    // ln s2 = a ln s1 + (1 - a) ln s3 and ln s3 = (1 - b) ln s2 + b ln s4.
    const double a = 0.41, b = 0.54;
    std::array<std::optional<double>, 5> s;
    for (const auto& [rating, v] : stability)
        s[rating] = v;
    const auto mix = [](double x, double ex, double y, double ey) {
        return std::pow(x, ex) * std::pow(y, ey);
    };
    std::array<double, 4> out {};
    if (stability.size() == 1) {
        const auto& [rating, v] = *stability.begin();
        const double f = v / asFloat(DefaultParameters[rating - 1]);
        for (int i = 0; i < 4; ++i)
            out[i] = asFloat(DefaultParameters[i]) * f;
        std::sort(out.begin(), out.end());
    } else {
        if (stability.size() == 2) {
            if (!s[1] && !s[2]) {   // 3 and 4
                s[2] = mix(*s[3], 1 / (1 - b), *s[4], 1 - 1 / (1 - b));
                s[1] = mix(*s[2], 1 / a, *s[3], 1 - 1 / a);
            } else if (!s[1] && !s[3]) {   // 2 and 4
                s[3] = mix(*s[2], 1 - b, *s[4], b);
                s[1] = mix(*s[2], 1 / a, *s[3], 1 - 1 / a);
            } else if (!s[1] && !s[4]) {   // 2 and 3
                s[4] = mix(*s[2], 1 - 1 / b, *s[3], 1 / b);
                s[1] = mix(*s[2], 1 / a, *s[3], 1 - 1 / a);
            } else if (!s[2] && !s[3]) {   // 1 and 4
                const double k = a + b - a * b;
                s[2] = mix(*s[1], a / k, *s[4], 1 - a / k);
                s[3] = mix(*s[1], 1 - b / k, *s[4], b / k);
            } else if (!s[2] && !s[4]) {   // 1 and 3
                s[2] = mix(*s[1], a, *s[3], 1 - a);
                s[4] = mix(*s[2], 1 - 1 / b, *s[3], 1 / b);
            } else if (!s[3] && !s[4]) {   // 1 and 2
                s[3] = mix(*s[1], 1 - 1 / (1 - a), *s[2], 1 / (1 - a));
                s[4] = mix(*s[2], 1 - 1 / b, *s[3], 1 / b);
            }
        } else if (stability.size() == 3) {
            if (!s[1])
                s[1] = mix(*s[2], 1 / a, *s[3], 1 - 1 / a);
            else if (!s[2])
                s[2] = mix(*s[1], a, *s[3], 1 - a);
            else if (!s[3])
                s[3] = mix(*s[2], 1 - b, *s[4], b);
            else
                s[4] = mix(*s[2], 1 - 1 / b, *s[3], 1 / b);
        }
        for (int i = 0; i < 4; ++i)
            out[i] = *s[i + 1];
    }
    for (double& v : out)
        v = std::clamp(v, asFloat(SMin), InitSMax);
    return out;
}

// A small seeded generator (splitmix64), so that a fit is the same on every run.
struct Random {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    quint64 below(quint64 n) { return next() % n; }
};

double BinaryLoss(double p, bool recalled)
{
    return recalled ? -std::log(p) : -std::log(1 - p);
}

}

void TrainingSet::addWord(const std::vector<std::pair<qint64, int>>& word)
{
    if (word.empty())
        return;
    const quint32 start = quint32(reviews.size());
    for (size_t i = 0; i < word.size(); ++i) {
        const int rating = std::clamp(word[i].second, int(Again), int(Easy));
        const qint64 days =
            i == 0 ? 0 : std::max<qint64>(0, Scheduler::daysBetween(word[i - 1].first, word[i].first));
        reviews.push_back({rating, int(std::min<qint64>(days, 1 << 30))});
        if (i > 0 && days > 0)
            items.push_back({start, quint32(i + 1)});
    }
}

TrainingSet ReadTrainingSet(Database& db)
{
    TrainingSet set;
    Statement log(db,
                  "Select TN, WNomer, Word, ReviewedAt, Rating from review_log "
                  "order by TN, WNomer, Word, ReviewedAt, Id");
    std::vector<std::pair<qint64, int>> word;
    qint64 tn = 0, wnomer = 0;
    QByteArray key;
    bool have = log.step();
    while (have) {
        tn = log.integer(0);
        wnomer = log.integer(1);
        key = log.utf8(2);
        word.clear();
        do {
            word.push_back({log.integer(3), int(log.integer(4))});
            have = log.step();
        } while (have && log.integer(1) == wnomer && log.integer(0) == tn && log.textEquals(2, key));
        set.addWord(word);
    }
    return set;
}

Parameters ClipParameters(const Parameters& w)
{
    Parameters c;
    for (int i = 0; i < N; ++i)
        c[i] = std::clamp(w[i], Bounds[i].first, Bounds[i].second);
    return c;
}

bool ValidParameters(const Parameters& w)
{
    for (int i = 0; i < N; ++i) {
        if (!std::isfinite(w[i]) || w[i] < Bounds[i].first || w[i] > Bounds[i].second)
            return false;
    }
    return true;
}

Evaluation Evaluate(const TrainingSet& set, const Parameters& w)
{
    const Prepared p = Prepare(set);
    Evaluation e;
    if (p.train.empty())
        return e;
    const Model<double> model(w);
    // The sums are kept in single precision, item by item in the reference's
    // order, as the reference keeps them: over many items their rounding
    // shows in the sixth digit, and the figures are to be the reference's.
    // Per bin: predicted, recalled, count, weight.
    std::map<quint64, std::array<float, 4>> bins;
    float loss = 0, weights = 0;
    ForEachPrediction(model, set, p.train, 0, p.train.size(), [&](size_t k, double pr) {
        const TrainingSet::Item& it = set.items[p.train[k]];
        const bool recalled = set.target(it).rating > 1;
        const float weight = RecencyWeightFloat(k, p.train.size());
        loss += weight * float(BinaryLoss(pr, recalled));
        weights += weight;
        auto& b = bins[BinOf(set.begin(it), it.length)];
        b[0] += float(pr);
        b[1] += recalled ? 1.0f : 0.0f;
        b[2] += 1;
        b[3] += weight;
    });
    // Each bin's mean prediction against its mean recall, the bin weighed by
    // the weights of its items.
    double sq = 0, n = 0;
    for (const auto& [key, b] : bins) {
        const double diff = double(b[0]) / b[2] - double(b[1]) / b[2];
        sq += diff * diff * b[3];
        n += b[3];
    }
    e.items = int(p.train.size());
    e.logLoss = double(loss) / double(weights);
    e.rmseBins = std::sqrt(sq / n);
    return e;
}

std::optional<std::array<double, 4>> PretrainInitialStability(const TrainingSet& set)
{
    return Pretrain(set, Prepare(set));
}

FitResult FitParameters(const TrainingSet& set, const FitOptions& options)
{
    FitResult result;
    const Prepared p = Prepare(set);
    result.trainItems = int(p.train.size());
    if (p.train.size() < 8)
        return result;
    const std::optional<std::array<double, 4>> initial = Pretrain(set, p);
    if (!initial)
        return result;
    Parameters init = DefaultParameters;
    std::copy(initial->begin(), initial->end(), init.begin());
    result.parameters = init;
    result.outcome = FitResult::Pretrained;
    if (p.train.size() == p.init.size() || p.train.size() < 64)
        return result;

    // Recency weights by position in the set, then the items short enough to train on.
    std::vector<quint32> order;
    std::vector<double> weight;
    for (size_t k = 0; k < p.train.size(); ++k) {
        if (set.items[p.train[k]].length <= quint32(options.maxSeqLen)) {
            order.push_back(p.train[k]);
            weight.push_back(RecencyWeight(k, p.train.size()));
        }
    }
    if (order.empty())
        return result;

    const size_t batch = size_t(std::max(1, options.batchSize));
    const size_t batches = (order.size() + batch - 1) / batch;
    const int epochs = std::max(1, options.epochs);
    const int totalSteps = epochs * int(batches);
    const double totalItems = double(order.size());

    // The weighted loss of parameters over all training items (the pull left out).
    const auto trainLoss = [&](const Parameters& w) {
        const Model<double> model(w);
        double sum = 0, weights = 0;
        ForEachPrediction(model, set, order, 0, order.size(), [&](size_t k, double pr) {
            sum += weight[k] * BinaryLoss(pr, set.target(set.items[order[k]]).rating > 1);
            weights += weight[k];
        });
        return sum / weights;
    };

    Parameters w = init;
    Parameters best = init;
    double bestLoss = trainLoss(init);
    std::array<double, N> m {}, v {};
    const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-8;
    Random random {options.seed};
    std::vector<size_t> batchOrder(batches);
    for (size_t i = 0; i < batches; ++i)
        batchOrder[i] = i;
    int stepNo = 0;
    std::array<Dual, N> wd;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        // The batches are cut in the items' order (a word's items together,
        // walked along once) and taken in a new order every epoch.
        for (size_t i = batches; i > 1; --i)
            std::swap(batchOrder[i - 1], batchOrder[random.below(i)]);
        for (size_t b : batchOrder) {
            const size_t from = b * batch, to = std::min(order.size(), from + batch);
            for (int i = 0; i < N; ++i) {
                wd[i] = Dual(w[i]);
                wd[i].d[i] = 1;
            }
            const Model<Dual> model(wd);
            std::array<double, N> grad {};
            ForEachPrediction(model, set, order, from, to, [&](size_t k, const Dual& pr) {
                const bool recalled = set.target(set.items[order[k]]).rating > 1;
                // d(-log p)/dp = -1/p; d(-log(1 - p))/dp = 1/(1 - p).
                const double slope = weight[k] * (recalled ? -1 / pr.v : 1 / (1 - pr.v));
                for (int i = 0; i < N; ++i)
                    grad[i] += slope * pr.d[i];
            });
            // The pull toward the initial parameters, this batch's share of it.
            const double share = options.gamma * double(to - from) / totalItems;
            for (int i = 0; i < N; ++i)
                grad[i] += share * 2 * (w[i] - init[i]) / (ParameterSpread[i] * ParameterSpread[i]);
            // Adam, its rate annealed along a cosine over all the steps.
            const double rate =
                options.learningRate * 0.5 * (1 + std::cos(M_PI * double(stepNo) / double(totalSteps)));
            ++stepNo;
            const double c1 = 1 - std::pow(beta1, stepNo), c2 = 1 - std::pow(beta2, stepNo);
            for (int i = 0; i < N; ++i) {
                if (!std::isfinite(grad[i]))
                    continue;
                m[i] = beta1 * m[i] + (1 - beta1) * grad[i];
                v[i] = beta2 * v[i] + (1 - beta2) * grad[i] * grad[i];
                w[i] -= rate * (m[i] / c1) / (std::sqrt(v[i] / c2) + epsilon);
            }
            w = ClipParameters(w);
            if (options.progress && !options.progress(stepNo, totalSteps)) {
                result.outcome = FitResult::Cancelled;
                result.parameters = DefaultParameters;
                return result;
            }
        }
        const double l = trainLoss(w);
        if (l < bestLoss) {
            bestLoss = l;
            best = w;
        }
    }
    // The initial stabilities learnt are made monotonic and filled in again
    // from the grades that have first reviews, as after the pre-training.
    std::map<int, double> learnt;
    const std::map<int, int> counts = FirstGradeCounts(set, p);
    for (const auto& [rating, count] : counts)
        learnt[rating] = best[rating - 1];
    const std::array<double, 4> s0 = SmoothAndFill(learnt, counts);
    std::copy(s0.begin(), s0.end(), best.begin());
    result.parameters = ClipParameters(best);
    result.outcome = FitResult::Trained;
    return result;
}

}
