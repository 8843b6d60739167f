#pragma once
// The simulated learners' logs of tests/fixtures/review/optimizer/: one line
// per word, "t0 r0 gap1 r1 ...", t0 in Unix seconds, each gap the seconds
// since the review before, r the grade.
#include <QFile>
#include <utility>
#include <vector>

#include "testutil.h"

using LogWord = std::vector<std::pair<qint64, int>>;

inline std::vector<LogWord> ReadLogWords(const QString& name)
{
    std::vector<LogWord> words;
    QFile f(FixturePath("review/optimizer/log_" + name + ".txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    while (!f.atEnd()) {
        const QList<QByteArray> v = f.readLine().trimmed().split(' ');
        LogWord word;
        qint64 t = 0;
        for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
            t = i == 0 ? v[0].toLongLong() : t + v[i].toLongLong();
            word.push_back({t, v[i + 1].toInt()});
        }
        words.push_back(std::move(word));
    }
    return words;
}
