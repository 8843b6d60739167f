#pragma once
// The learner's settings of review: the retention the scheduler aims at and
// the daily limits. They live in a file of their own beside the speech
// preferences, so the settings file keeps its fixed format.
#include <QString>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"

struct ReviewPrefs {
    double retention = review::Scheduler::DefaultRetention;
    review::Limits limits;
    bool operator==(const ReviewPrefs& o) const
    {
        return retention == o.retention && limits.newPerDay == o.limits.newPerDay
            && limits.reviewsPerDay == o.limits.reviewsPerDay;
    }
};

constexpr int MaxNewPerDay = 9999;
constexpr int MaxReviewsPerDay = 99999;

// <generic configuration folder>/lexorin/review.conf
QString ReviewPrefsPath();

// The settings of the file: "key=value" lines. Defaults for a missing file
// or line; values out of range are brought into range.
ReviewPrefs DecodeReviewPrefs(const QByteArray& text);
QByteArray EncodeReviewPrefs(const ReviewPrefs& prefs);
