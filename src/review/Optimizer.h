#pragma once
// Fits the scheduler's 21 FSRS-6 parameters to the learner's review log, and
// measures how well any parameters fit it. The method is the reference
// optimizer's, fsrs-rs 6.5 (as the npm package @open-spaced-repetition/binding
// 0.5.0 runs it): the outlier filter on the first long-term interval, the
// initial stabilities pre-trained on the first reviews, recency weights,
// weighted binary cross-entropy with an L2 pull toward the initial
// parameters, Adam with cosine annealing, the parameters' bounds after every
// step. The gradients are worked out exactly (forward mode) through each
// item's review sequence. tests/unit/tst_optimizer.cpp checks the results
// against the reference's, written by scripts/make_optimizer_fixtures.sh.
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "review/Fsrs.h"

class Database;

namespace review {

// One review of a training item: its grade (1..4) and the calendar days of
// UTC since the review before it (0 for a word's first review).
struct TrainingReview {
    int rating = 0;
    int deltaT = 0;
};

// The items the model is trained and measured on. Each word's reviews lie one
// after another in `reviews`, in replay order; every review after the first
// whose day differs from the review before it is the target of one item,
// which holds all of the word's reviews before it as its history. Reviews
// on the day of the review before them stay in the history, never targets.
struct TrainingSet {
    struct Item {
        quint32 start = 0;   // the word's first review in `reviews`
        quint32 length = 0;   // reviews of the item, the target last
    };
    std::vector<TrainingReview> reviews;
    std::vector<Item> items;

    // Adds one word's reviews: (Unix seconds, rating) in replay order.
    void addWord(const std::vector<std::pair<qint64, int>>& word);
    const TrainingReview* begin(const Item& item) const { return reviews.data() + item.start; }
    const TrainingReview& target(const Item& item) const { return reviews[item.start + item.length - 1]; }
};

// The training items of the store's review_log (words in key order, each
// replayed in ReviewedAt, then Id order). Throws DbError.
TrainingSet ReadTrainingSet(Database& db);

// How well parameters fit the items that pass the outlier filter: the mean
// log loss and the calibration error RMSE(bins) (predictions and recalls
// averaged per bin of interval, review count and lapse count).
struct Evaluation {
    double logLoss = 0;
    double rmseBins = 0;
    int items = 0;   // items measured; 0: none (the figures mean nothing)
};
Evaluation Evaluate(const TrainingSet& set, const Parameters& w);

// The parameters brought within their bounds (one relearning step).
Parameters ClipParameters(const Parameters& w);
// Whether stored parameters can be used: finite and within their bounds.
bool ValidParameters(const Parameters& w);

// The initial stabilities w0..w3 fitted to the first long-term reviews that
// pass the outlier filter; none when there is no such review.
std::optional<std::array<double, 4>> PretrainInitialStability(const TrainingSet& set);

struct FitOptions {
    int epochs = 5;
    int batchSize = 512;
    double learningRate = 0.04;
    double gamma = 1;   // strength of the pull toward the initial parameters
    int maxSeqLen = 256;   // longer items are measured, not trained on
    quint64 seed = 2023;
    // Called after every batch with (batches done, batches in all); false stops the fit.
    std::function<bool(int, int)> progress;
};

struct FitResult {
    enum Outcome {
        Defaults,   // too few items (or no first long-term review): the defaults
        Pretrained,   // few items: the pre-trained w0..w3 with the defaults
        Trained,
        Cancelled,   // the progress callback stopped it: `parameters` are the defaults
    };
    Outcome outcome = Defaults;
    Parameters parameters = DefaultParameters;
    int trainItems = 0;   // items that passed the outlier filter
};
FitResult FitParameters(const TrainingSet& set, const FitOptions& options = {});

}
