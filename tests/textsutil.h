#pragma once
// Helpers of the text-view tests: turning readable Russian fixtures into what
// ReadAndMerge gives for a KOI8-R file (its bytes read as Windows-1251), and
// checks that hold for any parse result.
#include <QHash>
#include <QString>
#include <QtTest>

#include "store/Tails.h"
#include "texts/TextRuns.h"

// The Windows-1251 reading of the KOI8-R bytes of `text`: every Cyrillic
// letter becomes the character that Koi2Win turns back into it.
inline QString AsRead(const QString& text)
{
    static const QHash<QChar, QChar> back = [] {
        QHash<QChar, QChar> m;
        for (char16_t u = 0x0410; u <= 0x044F; ++u)
            m.insert(Koi2Win(QChar(u)), QChar(u));
        m.insert(Koi2Win(QChar(0x0408)), QChar(0x0408));
        m.insert(Koi2Win(QChar(0x0456)), QChar(0x0456));
        return m;
    }();
    QString out = text;
    for (QChar& c : out)
        c = back.value(c, c);
    return out;
}

// Runs lie inside the text and are not empty.
inline bool RunsInsideText(const ParsedText& t)
{
    for (const TextRun& r : t.runs)
        if (r.start < 0 || r.length <= 0 || r.start + r.length > t.text.size())
            return false;
    return true;
}

// The text of the first run with the given start, or empty.
inline const TextRun* RunAt(const ParsedText& t, int start, const std::function<bool(const TextRun&)>& pred)
{
    for (const TextRun& r : t.runs)
        if (r.start == start && pred(r))
            return &r;
    return nullptr;
}

// Line and column of a character position of the display text.
inline QPair<int, int> LineColumn(const QString& text, int pos)
{
    int line = 0, col = 0;
    for (int k = 0; k < pos && k < text.size(); ++k) {
        if (text.at(k) == u'\n') {
            ++line;
            col = 0;
        } else {
            ++col;
        }
    }
    return {line, col};
}
