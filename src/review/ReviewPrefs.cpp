/*
 * Turns the review settings into "key=value" text and back without opening the file itself;
 * decoding starts from the defaults, so an unknown key or an unreadable number leaves them
 * standing.
 */
#include "review/ReviewPrefs.h"

#include "store/KeyValueLines.h"

#include <QStandardPaths>
#include <algorithm>

QString ReviewPrefsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lexorin/review.conf";
}

ReviewPrefs DecodeReviewPrefs(const QByteArray& text)
{
    ReviewPrefs prefs;
    ForEachKeyValue(text, [&](const QByteArray& key, const QByteArray& value) {
        bool ok = false;
        if (key == "retention") {
            const double r = value.toDouble(&ok);
            if (ok && r == r)
                prefs.retention =
                    std::clamp(r, review::Scheduler::MinRetention, review::Scheduler::MaxRetention);
        } else if (key == "new_per_day") {
            const int n = value.toInt(&ok);
            // Here 20000 becomes 9999 and -5 becomes 0, while a number too big for int fails toInt
            // and changes nothing.
            if (ok)
                prefs.limits.newPerDay = std::clamp(n, 0, MaxNewPerDay);
        } else if (key == "reviews_per_day") {
            const int n = value.toInt(&ok);
            if (ok)
                prefs.limits.reviewsPerDay = std::clamp(n, 0, MaxReviewsPerDay);
        }
    });
    return prefs;
}

QByteArray EncodeReviewPrefs(const ReviewPrefs& prefs)
{
    // Two decimals are kept, so a retention of 0.912 is written as 0.91.
    return "# Lexorin review settings\n"
           "retention="
        + QByteArray::number(prefs.retention, 'f', 2)
        + "\nnew_per_day=" + QByteArray::number(prefs.limits.newPerDay)
        + "\nreviews_per_day=" + QByteArray::number(prefs.limits.reviewsPerDay) + "\n";
}
