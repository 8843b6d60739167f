#pragma once
// Helpers shared by the parsers of the tail texts: the growing display text
// with its map line and column, the numbered run tables, and small scanners
// that never read past the end of the text.
#include "texts/TextRuns.h"

#include <QList>
#include <QString>

namespace textwalk {

// The display text being built, with the map line and the column of the next
// character.
struct Emitter {
    QString text;
    int line = 0;
    int column = 0;

    int pos() const { return int(text.size()); }
    void put(QChar c)
    {
        text += c;
        if (c == u'\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    void put(const QString& s)
    {
        for (QChar c : s)
            put(c);
    }
    void blanks(int n)
    {
        for (int k = 0; k < n; ++k)
            put(u' ');
    }
    // The last `n` characters are all line feeds.
    bool endsWithLineFeeds(int n) const
    {
        if (text.size() < n)
            return false;
        for (int k = 1; k <= n; ++k)
            if (text.at(text.size() - k) != u'\n')
                return false;
        return true;
    }
};

// A numbered run: [start, end), end < 0 while open. Kind 0 has no look.
struct Run {
    int start = 0;
    int end = -1;
    int kind = 0;
    bool open() const { return end < 0; }
};

// Tag runs, numbered up from 1 in the order their tags open, at most 1000.
class TagRuns {
public:
    static constexpr int Limit = 1000;

    // Returns the run's index, or -1 when the table is full.
    int open(int pos, int kind)
    {
        if (runs.size() >= Limit)
            return -1;
        runs.append(Run {pos, -1, kind});
        return int(runs.size()) - 1;
    }
    void close(int index, int pos)
    {
        if (index >= 0 && index < runs.size() && runs[index].open())
            runs[index].end = pos;
    }
    // The latest run; when it is already closed and the one before it is
    // open, that one instead. A run already closed stays as it is.
    void closeLatestOrBefore(int pos)
    {
        const int n = int(runs.size());
        if (n == 0)
            return;
        if (!runs[n - 1].open() && n >= 2 && runs[n - 2].open())
            close(n - 2, pos);
        else
            close(n - 1, pos);
    }
    // The run before the latest when it is still open, else the latest.
    void closeBeforeLatestOrLatest(int pos)
    {
        const int n = int(runs.size());
        if (n == 0)
            return;
        if (n >= 2 && runs[n - 2].open())
            close(n - 2, pos);
        else
            close(n - 1, pos);
    }
    // Ends every run still open (the text ended).
    void closeAll(int pos)
    {
        for (Run& r : runs)
            if (r.open())
                r.end = pos;
    }

    QList<Run> runs;
};

// Text runs (numbered down from 1000 in the files' terms), at most 1000; at
// most one open at a time.
class TextRunList {
public:
    static constexpr int Limit = 1000;
    bool isOpen() const { return open_; }
    void start(int pos)
    {
        if (open_ || runs.size() >= Limit)
            return;
        runs.append(Run {pos, -1, 0});
        open_ = true;
    }
    void end(int pos)
    {
        if (!open_)
            return;
        runs.last().end = pos;
        open_ = false;
    }
    QList<Run> runs;

private:
    bool open_ = false;
};

// The text between the first two double quotes found from index `from` on;
// empty when there is no such pair. `after` receives the index after the
// closing quote (or `from` when there is none).
QString QuotedTitle(const QString& P, int from, int* after = nullptr);

// The index of the ">" closing the tag that starts at `lt`, or -1.
inline int TagEnd(const QString& P, int lt)
{
    return int(P.indexOf(u'>', lt));
}

// The name of a tag text ("<a href=..>" gives "a", "</pre>" gives "pre").
QString TagName(const QString& tag);

// The last digit "1" to "4" in `s`, or empty.
QString LastHomonymDigit(const QString& s);

// The kind of a font tag by the first character after its "=": "b", "g" and
// "r" give the kinds passed, anything else 0 (no look).
int FontTagKind(const QString& tag, int b, int g, int r);

// Appends the runs of `tags` whose kinds have a look, through `look`, then one
// run of `textLook` for every text run. Empty runs are left out.
void AppendRuns(QList<TextRun>& out, const QList<Run>& tags, const std::function<bool(int, TextRun&)>& look,
                const QList<Run>& texts, const TextRun& textLook);

// A run of the given look over [start, end) when not empty.
void AddRun(QList<TextRun>& out, int start, int end, TextRun look);

TextRun Look(bool bold, bool italic, QColor color = QColor(), RunFont font = RunFont::Unchanged,
             int sizeDelta = 0, bool underline = false);

// The heading line of a study text: a line feed, `indent` blanks, the heading
// (read as KOI8-R) and the tail title, and a line feed. Adds a run of
// `headingLook` over the heading and a grey one over the title from its "(".
void PutHeadingLine(Emitter& out, QList<TextRun>& runs, int indent, const QString& heading,
                    const QString& tailTitle, const TextRun& headingLook);

}   // namespace textwalk
