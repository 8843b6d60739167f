/*
 * Turns a number of seconds into a short label, picking the unit by size and then rounding within
 * it; negative spans count as zero.
 */
#include "review/Interval.h"

#include <cmath>

namespace {

// One decimal, the Russian way with a comma; none when it is zero.
QString OneDecimal(double value, bool russian)
{
    // Rounded before the test for a whole number, so 2.96 gives "3", not "3.0".
    const double rounded = std::round(value * 10) / 10;
    QString text = QString::number(rounded, 'f', std::fmod(rounded, 1.0) == 0 ? 0 : 1);
    if (russian)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

}

QString IntervalText(qint64 seconds, bool russian)
{
    constexpr qint64 Minute = 60, Hour = 3600, Day = 86400;
    seconds = std::max<qint64>(0, seconds);
    if (seconds < Hour) {
        // Rounds to the nearest minute but shows at least 1, even for 0 seconds.
        const qint64 m = std::max<qint64>(1, (seconds + Minute / 2) / Minute);
        return QString::number(m) + (russian ? QString::fromUtf8(" мин") : QStringLiteral(" min"));
    }
    if (seconds < Day) {
        const qint64 h = (seconds + Hour / 2) / Hour;
        return QString::number(h) + (russian ? QString::fromUtf8(" ч") : QStringLiteral(" h"));
    }
    const double days = double(seconds) / Day;
    if (days < 30.5)
        return QString::number(qint64(std::llround(days)))
            + (russian ? QString::fromUtf8(" дн") : QStringLiteral(" d"));
    // Months are a twelfth of 365.25 days; from 30.5 days the label starts at "1 mo".
    if (days < 365)
        return OneDecimal(days / 30.4375, russian)
            + (russian ? QString::fromUtf8(" мес") : QStringLiteral(" mo"));
    return OneDecimal(days / 365.25, russian) + (russian ? QString::fromUtf8(" г") : QStringLiteral(" y"));
}
