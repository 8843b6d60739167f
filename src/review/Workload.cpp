/*
 * Forecasts how much reviewing a collection will take, and turns the log and the card states into
 * figures for the learner. ReadWorkloadStart loads what SimulateWorkload plays through the
 * scheduler at one retention; SimulateRetentions repeats that over a range, and
 * LeastWorkPerRemembered picks an index from the resulting list. The simulation uses no database
 * and no clock, so equal arguments and seed give equal results. ReadMotivation stands apart: it
 * reads the store and passes its values to StreaksOf and HistogramOf.
 */
#include "review/Workload.h"

#include <algorithm>
#include <cmath>

#include "store/Statement.h"
#include "store/Database.h"

namespace review {

namespace {

constexpr qint64 Day = 86400;
// At most this many cards are simulated; a larger collection is sampled.
constexpr double SampleSize = 2000;

// A small generator of its own (splitmix64), so that the draws are the same
// on every machine and library.
class Draws {
public:
    explicit Draws(quint64 seed) : m_state(seed) { }
    double uniform()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2 to the
        // 53rd, so the result is at least 0 and below 1.
        return double(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    quint64 m_state;
};

// Reviews one card from `t` until `end`, counting each review on its day;
// returns its probability of recall at `end`.
double Run(const Scheduler& scheduler, Card card, qint64 t, qint64 now, qint64 end, Draws& draws,
           std::vector<double>& perDay, double weight)
{
    while (t < end) {
        // New and learning cards are always rated Good and use no draw. For the others a draw
        // below the recall probability is a success: at 0.9, a draw of 0.85 gives Good and 0.93
        // gives Again.
        int rating = Good;
        if (card.state == StateReview || card.state == StateRelearning)
            rating = draws.uniform() < scheduler.retrievability(card, t) ? Good : Again;
        card = scheduler.next(card, t, rating);
        // Callers start no earlier than `now` and the loop stops before `end`, which keeps the
        // index within perDay.
        perDay[size_t((t - now) / Day)] += weight;
        // Moves on by at least one second even when the card is due at once, so the loop ends.
        t = std::max(card.due, t + 1);
    }
    return scheduler.retrievability(card, end);
}

}

WorkloadStart ReadWorkloadStart(Database& db, int newPerDay)
{
    WorkloadStart start;
    start.newPerDay = std::max(0, newPerDay);
    // The fixed order gives each card the same place in every run, on which sampling and random
    // draws depend.
    Statement q(db,
                "Select State, Step, Stability, Difficulty, Due, LastReview, Reps, Lapses "
                "from review_state where State in (1, 2, 3) order by TN, WNomer, Word");
    while (q.step()) {
        Card c;
        c.state = int(q.integer(0));
        c.step = int(q.integer(1));
        c.stability = q.real(2);
        c.difficulty = q.real(3);
        c.due = q.integer(4);
        c.lastReview = q.integer(5);
        c.reps = int(q.integer(6));
        c.lapses = int(q.integer(7));
        // A row that is no card is left out (the check mends it).
        if (c.stability > 0 && c.stability <= Scheduler::MaximumInterval && c.difficulty >= 1
            && c.difficulty <= 10 && c.step >= 0 && c.step <= 100 && c.due >= c.lastReview)
            start.cards.push_back(c);
    }
    // A word on several voc rows with the same number counts once.
    Statement fresh(db,
                    "Select count(*) from (Select distinct TN, WNomer, Word from voc) v where "
                    "not exists (Select 1 from review_state s where s.TN=v.TN and "
                    "s.WNomer=v.WNomer and s.Word=v.Word)");
    fresh.step();
    start.newWords = int(fresh.integer(0));
    return start;
}

Workload SimulateWorkload(const WorkloadStart& start, const Parameters& w, double retention, qint64 now,
                          int days, quint64 seed)
{
    Workload out;
    out.retention = retention;
    out.days = std::max(1, days);
    const Scheduler scheduler(retention, w);
    const qint64 end = now + qint64(out.days) * Day;
    std::vector<double> perDay(size_t(out.days), 0.0);
    // With 300 new words, 10 a day and 7 days, 70 come in. The product is taken in 64 bits so that
    // it cannot overflow an int.
    const qint64 newIn = std::min<qint64>(start.newWords, qint64(start.newPerDay) * out.days);
    const double all = double(start.cards.size()) + double(newIn);
    // Every card stands for `weight` cards of the collection.
    const double weight = std::max(1.0, all / SampleSize);
    const size_t cards = start.cards.size();
    quint64 place = 0;
    for (double x = 0; x < double(cards); x += weight, ++place) {
        const Card& c = start.cards[size_t(x)];
        // Each card has its own generator, seeded by its place, so one card using more draws does
        // not shift the luck of the next. Runs at different retentions thus start from the same
        // seeds.
        Draws draws(seed ^ (place * 0xD1B54A32D192ED03ull));
        // An overdue card is first reviewed at `now`, not at its past due time.
        out.remembered += weight * Run(scheduler, c, std::max(c.due, now), now, end, draws, perDay, weight);
    }
    // New words, `newPerDay` a day from today on, the first seen at the day's start.
    qint64 cameIn = 0;
    double owed = 0;   // new words come in, not yet simulated
    for (int d = 0; d < out.days && cameIn < newIn; ++d) {
        const qint64 today = std::min<qint64>(start.newPerDay, newIn - cameIn);
        cameIn += today;
        owed += double(today);
        // The remainder is carried to the next day. With 4 words a day and a weight of 2.5, the
        // first day runs one card and keeps 1.5; the second has 5.5, runs two and keeps 0.5.
        for (; owed >= weight; owed -= weight, ++place) {
            Draws draws(seed ^ (place * 0xD1B54A32D192ED03ull));
            out.remembered += weight * Run(scheduler, Card(), now + d * Day, now, end, draws, perDay, weight);
        }
    }
    double total = 0;
    for (double n : perDay) {
        out.reviewsOfDay << n;
        total += n;
    }
    out.reviewsPerDay = total / out.days;
    return out;
}

QList<Workload> SimulateRetentions(const WorkloadStart& start, const Parameters& w, qint64 now, int days,
                                   quint64 seed)
{
    QList<Workload> out;
    // Counting in whole percent avoids the drift of adding 0.01 repeatedly, and rounding keeps a
    // product just under a whole number from losing a step.
    const int from = int(std::lround(Scheduler::MinRetention * 100));
    const int to = int(std::lround(Scheduler::MaxRetention * 100));
    for (int r = from; r <= to; ++r)
        out << SimulateWorkload(start, w, r / 100.0, now, days, seed);
    return out;
}

int LeastWorkPerRemembered(const QList<Workload>& workloads)
{
    // Stays -1 when no workload remembers anything. On a tie the earlier entry wins.
    int best = -1;
    for (int i = 0; i < workloads.size(); ++i)
        if (workloads[i].remembered > 0
            && (best < 0 || workloads[i].workPerRemembered() < workloads[best].workPerRemembered()))
            best = i;
    return best;
}

Streaks StreaksOf(const QList<int>& perDay)
{
    Streaks s;
    int run = 0;
    for (int n : perDay) {
        run = n > 0 ? run + 1 : 0;
        s.longest = std::max(s.longest, run);
    }
    // Today without reviews yet does not break the streak that ended yesterday.
    int i = int(perDay.size()) - 1;
    // For 3, 0, 2, 4, 0 the last day is skipped, and both the current and the longest streak are
    // 2.
    if (i >= 0 && perDay[i] == 0)
        --i;
    for (; i >= 0 && perDay[i] > 0; --i)
        ++s.current;
    return s;
}

Histogram HistogramOf(const std::vector<double>& values, const QList<double>& edges)
{
    Histogram h;
    h.edges = edges;
    for (int i = 0; i <= edges.size(); ++i)
        h.counts << 0;
    for (double v : values) {
        // Finds the first edge not below the value, so a value on an edge belongs to the bin that
        // edge closes: with edges 1, 7, 30, 7 goes to bin 1 and 8 to bin 2. Values above the last
        // edge fill the extra bin. The edges must ascend.
        const auto bin = std::lower_bound(edges.begin(), edges.end(), v) - edges.begin();
        ++h.counts[int(bin)];
    }
    return h;
}

Motivation ReadMotivation(Database& db, const Scheduler& scheduler, qint64 now, qint64 dayStart, int days)
{
    Motivation m;
    for (int i = 0; i < days; ++i)
        m.calendar << 0;
    // Places today at the last index: for 7 days the calendar starts 6 days before dayStart.
    const qint64 from = dayStart - qint64(days - 1) * Day;
    {
        Statement q(db,
                    "Select (ReviewedAt - ?1) / 86400, count(*) from review_log where "
                    "ReviewedAt>=?1 and ReviewedAt<=?2 and typeof(ReviewedAt)='integer' "
                    "and Rating between 1 and 4 group by 1");
        q.bind(1, from).bind(2, now);
        while (q.step()) {
            const qint64 i = q.integer(0);
            // The index reaches `days` when `now` lies a full 86400 seconds or more past dayStart.
            if (i >= 0 && i < days)
                m.calendar[int(i)] += int(q.integer(1));
        }
    }
    m.streaks = StreaksOf(m.calendar);
    std::vector<double> stability, recall;
    {
        Statement q(db, "Select Stability, LastReview from review_state where State=2");
        while (q.step()) {
            Card c;
            c.state = StateReview;
            c.stability = q.real(0);
            c.lastReview = q.integer(1);
            if (!(c.stability > 0))
                continue;
            // Both lists grow together, so the two histograms cover the same words and each sums
            // to wordsInReview.
            stability.push_back(c.stability);
            recall.push_back(scheduler.retrievability(c, now));
        }
    }
    m.wordsInReview = int(stability.size());
    m.stability = HistogramOf(stability, {1, 7, 30, 90, 180, 365, 730});
    m.recall = HistogramOf(recall, {0.5, 0.6, 0.7, 0.8, 0.9, 0.95});
    return m;
}

}
