/*
 * Works out what a review does to a card's memory and when the card is due again. The constructor
 * derives the curve's constants from the weights; next() counts the days since the last review,
 * has the memory formulas update stability and difficulty, and turns stability into a wait. Cards
 * outside the review state, and failed reviews, pass through nextMemory() and then applySteps(),
 * in that order, because the second reads the stability the first wrote. Passed reviews compare
 * the intervals of neighbouring grades instead.
 */
#include "review/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace review {

namespace {

constexpr double MinStability = 1e-3;
constexpr double MaxStability = 36500;
constexpr qint64 SecondsPerDay = 86400;

// Rounds to the nearest integer, halves up (toward +infinity), as the
// reference's arithmetic does.
double roundHalfUp(double x)
{
    const double f = std::floor(x);
    return x - f >= 0.5 ? f + 1 : f;
}

// Rounds to 8 decimals; the model keeps every intermediate value so.
double round8(double x)
{
    return roundHalfUp(x * 1e8) / 1e8;
}

double clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero: -1 / 86400 is 0, and the correction makes it -1, so
    // times before 1970 fall on the right day.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}

Scheduler::Scheduler(double retention, const Parameters& weights)
    : w(weights), m_retention(clamp(retention, MinRetention, MaxRetention))
{
    // The decay comes first, as the next two values are derived from it. The factor makes recall
    // 0.9 once the elapsed days equal the stability; the modifier solves the same curve for the
    // wanted retention. At 0.9 it is about 1, so a stability of 10 gives 10 days.
    m_decay = -w[20];
    m_factor = round8(std::exp(std::log(0.9) / m_decay) - 1);
    m_intervalModifier = round8((std::pow(m_retention, 1 / m_decay) - 1) / m_factor);
    m_expW8 = std::exp(w[8]);
    m_initDifficultyEasy = initDifficulty(Easy);
}

qint64 Scheduler::daysBetween(qint64 from, qint64 to)
{
    // Counts midnights passed, not spans of 24 hours: 23:59 to 00:01 is one day, 00:01 to 23:59 is
    // none.
    return floorDiv(to, SecondsPerDay) - floorDiv(from, SecondsPerDay);
}

double Scheduler::forgettingCurve(double elapsedDays, double s) const
{
    return round8(std::pow(1 + m_factor * elapsedDays / s, m_decay));
}

double Scheduler::retrievability(const Card& card, qint64 now) const
{
    if (card.state == StateNew || card.stability <= 0)
        return 0;
    // Unlike the scheduling, this counts fractions of a day and leaves the result unrounded.
    const double days = std::max<qint64>(0, SecondsBetween(card.lastReview, now)) / double(SecondsPerDay);
    return std::pow(1 + m_factor * days / card.stability, m_decay);
}

double Scheduler::initStability(int g) const
{
    return std::max(w[g - 1], 0.1);
}

double Scheduler::initDifficulty(int g) const
{
    // Left unclamped: nextMemory() limits it to 1 .. 10, while the mean reversion uses the raw
    // value, about -4.77 for Easy with the defaults.
    return round8(w[4] - std::exp((g - 1) * w[5]) + 1);
}

double Scheduler::nextDifficulty(double d, int g) const
{
    // Good leaves this at 0. With the defaults, Again at d = 5 gives 6.0388, damped by 5/9 to
    // 3.3549, for a next value of about 8.35.
    const double delta = -w[6] * (g - 3);
    // Linear damping: the change shrinks as the difficulty nears 10.
    const double next = d + round8(delta * (10 - d) / 9);
    // Mean reversion toward the difficulty of a first Easy.
    return clamp(round8(w[7] * m_initDifficultyEasy + (1 - w[7]) * next), 1, 10);
}

double Scheduler::recallStability(double d, double s, double r, int g) const
{
    const double hardPenalty = g == Hard ? w[15] : 1;
    const double easyBonus = g == Easy ? w[16] : 1;
    return round8(
        clamp(s * (1 + recallGrowth(d, s, r) * hardPenalty * easyBonus), MinStability, MaxStability));
}

double Scheduler::recallGrowth(double d, double s, double r) const
{
    // The last factor is 0 at r = 1 and rises as recall falls, so a late success adds more.
    return m_expW8 * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1);
}

double Scheduler::forgetStability(double d, double s, double r) const
{
    return round8(
        clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]),
              MinStability, MaxStability));
}

double Scheduler::shortTermStability(double s, int g) const
{
    const double sinc = std::pow(s, -w[19]) * std::exp(w[17] * (g - 3 + w[18]));
    // A pass on the same day can't shrink the stability. With the defaults, Good at s = 2.3065
    // gives a factor of about 0.9945, which is raised to 1.
    const double masked = g >= Hard ? std::max(sinc, 1.0) : sinc;
    return round8(clamp(s * masked, MinStability, MaxStability));
}

int Scheduler::nextInterval(double s) const
{
    const double days = std::max(1.0, roundHalfUp(s * m_intervalModifier));
    return int(std::min(days, double(MaximumInterval)));
}

void Scheduler::nextMemory(const Card& card, double t, int g, double r, bool haveR, Card& out) const
{
    const double d = card.difficulty;
    const double s = card.stability;
    if (d == 0 && s == 0) {
        out.difficulty = clamp(initDifficulty(g), 1, 10);
        out.stability = initStability(g);
        return;
    }
    if (!haveR && t != 0)
        r = forgettingCurve(t, s);
    // Tested before the grade: a same-day Again also follows the short-term rule, which doesn't
    // use r.
    if (t == 0) {
        out.stability = shortTermStability(s, g);
    } else if (g == Again) {
        const double afterFail = forgetStability(d, s, r);
        // Acts as a cap, not a lower limit: the smaller of this and afterFail is taken, though no
        // less than MinStability. With the defaults the cap is about s / 1.05.
        const double floor = round8(s / std::exp(w[17] * w[18]));
        out.stability = clamp(floor, MinStability, afterFail);
    } else {
        out.stability = recallStability(d, s, r, g);
    }
    out.difficulty = nextDifficulty(d, g);
}

void Scheduler::applySteps(const Card& current, int g, int toState, qint64 now, Card& out) const
{
    // The step the grade leads to: minutes to wait (0: none, go to review).
    const bool relearning = current.state == StateRelearning || current.state == StateReview;
    const std::vector<int>& steps = relearning ? m_relearningSteps : m_learningSteps;
    const int n = int(steps.size());
    const int cur = current.step;
    int minutes = 0;
    int nextStep = 0;
    // An empty list or a step past its end leaves minutes at 0, which sends the card to review.
    if (n > 0 && cur < n) {
        if (current.state == StateReview) {
            if (g == Again)
                minutes = steps[std::max(0, cur)];
        } else if (g == Again) {
            minutes = steps[0];
        } else if (g == Hard) {
            // Steps of 1 and 10 give 5.5, rounded to 6 minutes; a lone step of 10 gives 15. The
            // card stays on its step.
            minutes =
                n == 1 ? int(roundHalfUp(steps[0] * 1.5)) : int(roundHalfUp((steps[0] + steps[1]) / 2.0));
            nextStep = cur;
        } else if (g == Good && cur + 1 < n && steps[cur + 1] > 0) {
            minutes = steps[cur + 1];
            nextStep = cur + 1;
        }
    }
    if (minutes > 0 && minutes < 1440) {
        out.step = nextStep;
        out.state = toState;
        out.due = AddSeconds(now, qint64(minutes) * 60);
    } else if (minutes >= 1440) {
        out.state = StateReview;
        out.step = nextStep;
        out.due = AddSeconds(now, qint64(minutes) * 60);
    } else {
        out.state = StateReview;
        out.step = 0;
        out.due = AddSeconds(now, qint64(nextInterval(out.stability)) * SecondsPerDay);
    }
}

Card Scheduler::next(const Card& card, qint64 now, int rating) const
{
    const int g = std::clamp(rating, int(Again), int(Easy));
    now = std::max(now, card.lastReview);
    // Must be counted from `card`, since current.lastReview becomes `now` below.
    const qint64 elapsed =
        card.state != StateNew && card.lastReview != 0 ? daysBetween(card.lastReview, now) : 0;
    Card current = card;
    current.reps += 1;
    current.lastReview = now;
    Card out = current;

    if (card.state != StateReview) {
        nextMemory(current, double(elapsed), g, 0, false, out);
        applySteps(current, g, card.state == StateNew ? int(StateLearning) : card.state, now, out);
        return out;
    }

    // In review: the four answers are weighed together, so that a better grade
    // never gives a shorter interval.
    const double r = forgettingCurve(double(elapsed), current.stability);
    if (g == Again) {
        nextMemory(current, double(elapsed), g, r, true, out);
        applySteps(current, g, StateRelearning, now, out);
        out.lapses += 1;
        return out;
    }
    // Hard, Good and Easy share the growth of a recall; each grade's
    // stability is that growth weighed by its penalty or bonus.
    const double d = current.difficulty, s = current.stability;
    const double growth = recallGrowth(d, s, r);
    auto stability = [&](double weight) {
        return round8(clamp(s * (1 + growth * weight), MinStability, MaxStability));
    };
    Card hard = current, good = current, easy = current;
    if (elapsed == 0) {
        // A second review the same day: the short-term rule.
        nextMemory(current, 0, Hard, r, true, hard);
        nextMemory(current, 0, Good, r, true, good);
    } else {
        hard.stability = stability(w[15]);
        good.stability = stability(1);
        hard.difficulty = nextDifficulty(d, Hard);
        good.difficulty = nextDifficulty(d, Good);
    }
    int hardDays = nextInterval(hard.stability);
    int goodDays = nextInterval(good.stability);
    // Only the wait is adjusted, not the stability. If both come to 10 days, Hard keeps 10 and
    // Good gets 11; Easy then gets at least 12.
    hardDays = std::min(hardDays, goodDays);
    goodDays = std::max(goodDays, hardDays + 1);
    int days = g == Hard ? hardDays : goodDays;
    if (g == Easy) {
        if (elapsed == 0) {
            nextMemory(current, 0, Easy, r, true, easy);
        } else {
            easy.stability = stability(w[16]);
            easy.difficulty = nextDifficulty(d, Easy);
        }
        days = std::max(nextInterval(easy.stability), goodDays + 1);
    }
    out = g == Hard ? hard : g == Good ? good : easy;
    out.state = StateReview;
    out.step = 0;
    out.due = AddSeconds(now, qint64(days) * SecondsPerDay);
    return out;
}

}
