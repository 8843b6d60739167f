/*
 * Works out the geometry of the conspect grid and cuts its cells into styled lines. ExpandGridRows
 * measures the rows through the width callbacks, sets columns and heights, and writes "@" into the
 * markup where a line must end. ConspectCellLines later splits the markup at those marks, so it
 * must run on rows already expanded to show the wrapping. The remaining functions turn a font size
 * or a row height into offsets for placing the lines.
 */
#include "texts/ConspectLayout.h"

#include <cmath>

namespace {

int RoundEven(double x)
{
    return int(std::nearbyint(x));
}

// Break points of a plain cell text for the wrap width: indices before which
// a line ends.
QList<int> BreakPoints(const QString& text, int c, const std::function<int(const QString&)>& width)
{
    // With c = 7 and one unit per character, "one two three" breaks at 7: the blank there is the
    // last one seen before the line grows too wide, and the rest from 8 on fits.
    QList<int> breaks;
    const int len = int(text.size());
    int lineStart = 0;
    while (lineStart < len) {
        int j = lineStart;
        int lastBlank = -1;
        while (j < len && text.at(j) != u'\n' && width(text.mid(lineStart, j - lineStart)) <= c) {
            if (text.at(j) == u' ')
                lastBlank = j;
            ++j;
        }
        // The width is tested again because the inner loop can also reach the end of the text with
        // its last character making the line too wide.
        if (j >= len && width(text.mid(lineStart, j - lineStart)) <= c)
            break;
        if (j < len && text.at(j) == u'\n') {
            // The line feed stays in the text; its "@" goes in front of it, and ConspectCellLines
            // drops the line feed after the mark.
            breaks.append(j);
            lineStart = j + 1;
            continue;
        }
        // The line taken is wider than c: break at its last blank, else
        // before its last character (always moving on by one at least).
        if (lastBlank > lineStart) {
            // A blank at the very start of the line does not count, as breaking there would leave
            // an empty line.
            breaks.append(lastBlank);
            lineStart = lastBlank + 1;
        } else {
            // The text before j is already too wide, so the break goes before character j - 1.
            // With c = 4, "abcdefghij" stops at j = 5 and breaks at 4. The lower bound lineStart +
            // 1 keeps the outer loop moving even when a single character is wider than c.
            const int b = qMax(j - 1, lineStart + 1);
            if (b >= len)
                break;
            breaks.append(b);
            lineStart = b;
        }
    }
    return breaks;
}

// Inserts "@" into the markup before each plain character (counted outside
// tags) whose index is a break point.
QString InsertMarks(const QString& markup, const QList<int>& breaks)
{
    // For breaks {7}, "one <b>two</b> three" becomes "one <b>two</b>@ three". An "@" already in
    // the markup counts as a plain character, so the markup must come in unmarked or the indices
    // shift.
    QString out;
    int plain = 0;
    int next = 0;
    bool inTag = false;
    for (QChar c : markup) {
        if (inTag) {
            out += c;
            if (c == u'>')
                inTag = false;
            continue;
        }
        if (c == u'<') {
            inTag = true;
            out += c;
            continue;
        }
        while (next < breaks.size() && breaks.at(next) < plain)
            ++next;
        if (next < breaks.size() && breaks.at(next) == plain) {
            out += u'@';
            ++next;
        }
        out += c;
        ++plain;
    }
    return out;
}

}   // namespace

int ConspectDefaultRowHeight(int size)
{
    return RoundEven(size * 26.0 / 12.0);
}

ConspectLayout ExpandGridRows(QList<ConspectRow>& rows, const ConspectLayoutInput& in)
{
    ConspectLayout l;
    const int h = in.rowHeight;
    // Without a callback the width is the number of characters.
    const auto boldWidth = in.boldWidth ? in.boldWidth : [](const QString& s) { return int(s.size()); };
    const auto regularWidth =
        in.regularWidth ? in.regularWidth : [](const QString& s) { return int(s.size()); };
    l.rowCount = int(rows.size());
    l.rowHeights = QList<int>(rows.size(), h);

    int last = -1;
    for (int r = 0; r < rows.size(); ++r)
        if (!rows.at(r).key.isEmpty())
            last = r;
    QString longest;
    for (int r = 0; r <= last; ++r) {
        const ConspectRow& row = rows.at(r);
        QStringList words;
        if (row.isTwoWords()) {
            const int comma = int(row.key.indexOf(u','));
            words << row.key.mid(1, comma - 1) << row.key.mid(comma + 1);
        } else {
            words << row.key;
        }
        // The longest word is chosen by its number of characters, and only that one is measured in
        // pixels. A bracketed note counts, since it is part of the key.
        for (const QString& w : words)
            if (w.size() > longest.size())
                longest = w;
    }
    // A later layout with a bold width of 60 and a client width of 500 gives a key column of 80, a
    // text column of 418 and a wrap width of 393. The first layout wraps at a fixed 430.
    l.keyColumnWidth = boldWidth(longest) + (in.FirstGridLayout ? 10 : 20);
    l.textColumnWidth = in.clientWidth - l.keyColumnWidth - 2;
    l.wrapWidth = in.FirstGridLayout ? 430 : l.textColumnWidth - 25;

    for (int r = 0; r < rows.size(); ++r) {
        ConspectRow& row = rows[r];
        // A "<br>" only brings the row here; the breaks themselves come from the line feeds in its
        // text and from the width.
        if (regularWidth(row.text) > l.wrapWidth || row.markup.contains(QStringLiteral("<br>"))) {
            const QList<int> breaks = BreakPoints(row.text, l.wrapWidth, regularWidth);
            row.markup = InsertMarks(row.markup, breaks);
            l.rowHeights[r] = h * (1 + int(breaks.size()));
            // Five lines share the height of four: with h = 26 and 4 breaks, 130 becomes 104.
            // ConspectTextTop starts such a row higher up to match.
            if (l.rowHeights[r] == 5 * h)
                l.rowHeights[r] = 4 * h;
        }
        // A two-word key needs an upper and a lower half, so a row with one line of text is
        // doubled; taller rows have the room already.
        if (row.isTwoWords() && l.rowHeights[r] == h)
            l.rowHeights[r] = 2 * h;
    }
    return l;
}

QList<CellLine> ConspectCellLines(const QString& markup)
{
    // Starts with one empty line, so even empty markup returns a line.
    QList<CellLine> lines(1);
    CellSegment style;
    QString pending;
    bool skipping = false;
    // Pending text takes the style in force at this moment, so it must be flushed before a tag
    // changes the style or a mark starts a new line.
    auto flush = [&]() {
        if (pending.isEmpty())
            return;
        CellSegment s = style;
        s.text = pending;
        lines.last().append(s);
        pending.clear();
    };
    const int n = int(markup.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = markup.at(i);
        if (c == u'<') {
            flush();
            int e = int(markup.indexOf(u'>', i));
            // An unclosed tag swallows the rest of the markup.
            if (e < 0)
                e = n - 1;
            const QString tag = markup.mid(i, e - i + 1);
            i = e;
            // Must be tested before the general "</", which would otherwise clear bold and italic
            // and leave the colour on.
            if (tag.startsWith(QStringLiteral("</f"))) {
                style.color = QColor(0, 0, 0);
            } else if (tag.startsWith(QStringLiteral("</"))) {
                style.bold = false;
                style.italic = false;
            } else if (tag == QStringLiteral("<b>")) {
                style.bold = true;
            } else if (tag == QStringLiteral("<i>")) {
                style.italic = true;
            } else if (tag.startsWith(QStringLiteral("<f"))) {
                const int eq = int(tag.indexOf(u'='));
                // The letter right after "=" picks the colour; an unknown letter keeps the current
                // one.
                const QChar k = eq >= 0 && eq + 1 < tag.size() ? tag.at(eq + 1) : QChar();
                if (k == u'g')
                    style.color = QColor(0, 160, 0);
                else if (k == u'm')
                    style.color = QColor(176, 32, 32);
                else if (k == u'r')
                    style.color = QColor(212, 0, 0);
            }
            // Text before the tag has just been flushed, so an empty line here means nothing has
            // been drawn on it yet and blanks after the tag are still leading ones.
            if (lines.last().isEmpty())
                skipping = true;
            continue;
        }
        if (c == u'@') {
            flush();
            lines.append(CellLine());
            skipping = true;
            continue;
        }
        if (skipping && (c == u' ' || c == u'\n'))
            continue;
        skipping = false;
        pending += c;
    }
    flush();
    return lines;
}

int ConspectTextTop(int lines, bool twoWordKey, int size)
{
    // Such a row is two heights tall, so its single line starts lower: at size 12 it is 15 instead
    // of 3.
    if (lines == 1 && twoWordKey)
        lines = 9;
    int k = 0;
    switch (lines) {
    case 1:
        k = 3;
        break;
    case 2:
        k = 7;
        break;
    case 3:
        k = 10;
        break;
    case 4:
        k = 13;
        break;
    case 5:
        k = 6;
        break;
    case 9:
        k = 15;
        break;
    default:
        return 0;
    }
    return RoundEven(size * k / 12.0);
}

int ConspectLineStep(int rowHeight, int size)
{
    // Both branches meet closely at the default heights: size 10 has 22 - 4 = 18, and size 12 has
    // 26 - 8 = 18.
    return size < 11 ? rowHeight - 4 : rowHeight - RoundEven(size * 2.0 / 3.0);
}

int ConspectTextLeft(int size)
{
    return RoundEven(size * 2.0 / 3.0);
}
