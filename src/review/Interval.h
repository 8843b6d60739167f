#pragma once
// How long until a review, as the grade buttons show it: "10 мин", "3 дн",
// "1,2 мес" (Russian) or "10 min", "3 d", "1.2 mo" (English).
#include <QString>
#include <QtGlobal>

QString IntervalText(qint64 seconds, bool russian);
