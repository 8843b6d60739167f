#pragma once
// The memory model that schedules reviews: FSRS-6 with its published default
// parameters or the learner's own (fitted by review/Optimizer.h), short-term learning steps of 1 and 10 minutes, a relearning step
// of 10 minutes, a maximum interval of 36,500 days and no fuzz. Its results
// equal those of the reference scheduler ts-fsrs 5 (generatorParameters())
// for the same reviews: tests/fixtures/review/fsrs_vectors.txt holds its
// answers, remade by scripts/make_fsrs_vectors.sh.
//
// Times are Unix seconds (UTC). Elapsed days between two reviews are counted
// in calendar days of UTC, as the reference does.
#include <QtGlobal>
#include <array>
#include <limits>
#include <vector>

namespace review {

// The 21 parameters of FSRS-6, and their published defaults.
using Parameters = std::array<double, 21>;
inline constexpr Parameters DefaultParameters = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                 1e-3,   1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The learning state of a card; the numbers are stored in review_state.State.
enum CardState : int { StateNew = 0, StateLearning = 1, StateReview = 2, StateRelearning = 3 };
// The learner's grade; the numbers are stored in review_log.Rating.
enum Rating : int { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// `t` plus `seconds`, held at the ends of the 64-bit range instead of
// overflowing (a damaged or far-future time).
inline qint64 AddSeconds(qint64 t, qint64 seconds)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(t, seconds, &sum))
        return seconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}
// `to` minus `from`, held at the ends of the range the same way.
inline qint64 SecondsBetween(qint64 from, qint64 to)
{
    qint64 diff = 0;
    if (__builtin_sub_overflow(to, from, &diff))
        return to > from ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return diff;
}

// What the model knows of one word after its reviews so far.
struct Card {
    int state = StateNew;
    int step = 0;   // the learning (or relearning) step reached
    double stability = 0;   // days until recall falls to 90 %
    double difficulty = 0;   // 1 .. 10
    qint64 due = 0;   // when the next review is due
    qint64 lastReview = 0;   // 0 while never reviewed
    int reps = 0;
    int lapses = 0;
    bool operator==(const Card&) const = default;
};

class Scheduler {
public:
    static constexpr double DefaultRetention = 0.90;
    static constexpr double MinRetention = 0.70;
    static constexpr double MaxRetention = 0.97;
    static constexpr int MaximumInterval = 36500;

    // retention: the share of reviews the learner wants to recall (kept within
    // MinRetention .. MaxRetention). w: the model's parameters.
    explicit Scheduler(double retention = DefaultRetention, const Parameters& w = DefaultParameters);

    double retention() const { return m_retention; }
    const Parameters& parameters() const { return w; }

    // The card after a review with `rating` at `now`. A `now` before the last
    // review counts as the moment of the last review (a clock set back).
    Card next(const Card& card, qint64 now, int rating) const;

    // The probability of recalling the card `days` days after its last review.
    double retrievability(const Card& card, qint64 now) const;

    // Calendar days of UTC from `from` to `to`.
    static qint64 daysBetween(qint64 from, qint64 to);

private:
    double initStability(int g) const;
    double initDifficulty(int g) const;
    double nextDifficulty(double d, int g) const;
    double recallStability(double d, double s, double r, int g) const;
    double recallGrowth(double d, double s, double r) const;
    double forgetStability(double d, double s, double r) const;
    double shortTermStability(double s, int g) const;
    double forgettingCurve(double elapsedDays, double s) const;
    int nextInterval(double s) const;
    // Stability and difficulty after a review `t` days after the last one.
    void nextMemory(const Card& card, double t, int g, double r, bool haveR, Card& out) const;
    // Places the card on a learning step, or in review with an interval.
    void applySteps(const Card& current, int g, int toState, qint64 now, Card& out) const;

    Parameters w;
    double m_retention;
    double m_decay;
    double m_factor;
    double m_intervalModifier;
    double m_expW8;   // constant factors, worked out once
    double m_initDifficultyEasy;
    std::vector<int> m_learningSteps {1, 10};   // minutes
    std::vector<int> m_relearningSteps {10};
};

}
