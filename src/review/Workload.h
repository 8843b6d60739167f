#pragma once
// Figures that help the learner choose a desired retention and keep going:
// the workload of the next year simulated at each retention, the calendar
// of the past year's reviews with its streaks, and how stability and recall
// are spread over the words in review.
#include <QList>
#include <QtGlobal>
#include <vector>

#include "review/Fsrs.h"

class Database;

namespace review {

// ---------------------------------------------------------------- workload

// What the simulation starts from: the cards of the learner's words that have
// been reviewed, and the new words still to come in at the daily limit.
struct WorkloadStart {
    std::vector<Card> cards;
    int newWords = 0;
    int newPerDay = 20;
};
// The cards of review_state that the model can use (learning, review,
// relearning) and the count of the store's words without a state. Throws DbError.
WorkloadStart ReadWorkloadStart(Database& db, int newPerDay);

struct Workload {
    double retention = 0;
    double reviewsPerDay = 0;   // the mean over the days simulated
    double remembered = 0;   // words expected to be recalled on the last day
    // Reviews per word remembered: the cost of what is known at the end.
    double workPerRemembered() const { return remembered > 0 ? reviewsPerDay * days / remembered : 0; }
    int days = 0;
    QList<double> reviewsOfDay;   // each day's reviews, day 0 first
};
// `days` days from `now` on: each card is reviewed when due, recalled with
// the model's probability at that moment (Good, else Again and its
// relearning step), scheduled at `retention` with the parameters `w`; new
// words come in `newPerDay` a day (Good at each learning step). Large
// collections are simulated on an evenly spread sample and scaled. The
// random draws come from `seed` and each card's place: the same start, the
// same figures.
Workload SimulateWorkload(const WorkloadStart& start, const Parameters& w, double retention, qint64 now,
                          int days = 365, quint64 seed = 2023);
// The retentions from MinRetention to MaxRetention in steps of 0.01.
QList<Workload> SimulateRetentions(const WorkloadStart& start, const Parameters& w, qint64 now,
                                   int days = 365, quint64 seed = 2023);
// The index of the retention with the least work per word remembered (-1: none).
int LeastWorkPerRemembered(const QList<Workload>& workloads);

// ---------------------------------------------------------------- motivation

struct Streaks {
    int current = 0;   // days with reviews up to today (or up to yesterday when today has none yet)
    int longest = 0;
};
// From reviews per day, oldest first, today last.
Streaks StreaksOf(const QList<int>& perDay);

// Words per bin: `edges` are the upper bounds of the bins but the last,
// which holds the rest.
struct Histogram {
    QList<double> edges;
    QList<int> counts;   // edges.size() + 1 bins
};
Histogram HistogramOf(const std::vector<double>& values, const QList<double>& edges);

struct Motivation {
    QList<int> calendar;   // reviews per day of the last `days` days, today last
    Streaks streaks;   // within the calendar
    Histogram stability;   // days, over the words in review
    Histogram recall;   // probability of recall now, over the words in review
    int wordsInReview = 0;
};
// The calendar reads only the rows of its days (the index of times); the
// distributions read review_state. `dayStart`: the start of the learner's
// today; days are 86,400 s apart. Throws DbError.
Motivation ReadMotivation(Database& db, const Scheduler& scheduler, qint64 now, qint64 dayStart,
                          int days = 365);

}
