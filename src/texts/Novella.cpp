/*
 * Turns the text of a novella page into display text with style runs, a list of links and a map of
 * link words, and finds a head word among those links. ParseNovella emits the header lines first,
 * then walks the body once, recording tag runs and plain text runs separately by output position;
 * both are merged at the end. FindInNovella searches the links of a finished view and does not
 * read the page again.
 */
#include "texts/Novella.h"

#include "store/Tails.h"
#include "texts/TextWalk.h"

using namespace textwalk;

namespace {

enum NovellaKind { NoLook = 0, Bold, Italic, Link, DarkRed, Green, Red };

const QColor kHeadingColor(192, 112, 64);
const QColor kLinkColor(0, 0, 255);

bool LookOf(int kind, TextRun& t)
{
    // False means the kind has no look. Tags that are not recognised are opened with NoLook, so
    // they too take part in the pairing with closing tags.
    switch (kind) {
    case Bold:
        t = Look(true, false);
        return true;
    case Italic:
        t = Look(false, true);
        return true;
    case Link:
        t = Look(true, false, kLinkColor);
        return true;
    case DarkRed:
        t = Look(false, false, QColor(176, 32, 32));
        return true;
    case Green:
        t = Look(false, false, QColor(0, 160, 0));
        return true;
    case Red:
        t = Look(false, false, QColor(212, 0, 0));
        return true;
    default:
        return false;
    }
}

}   // namespace

QString NovellaFile(const QString& tail)
{
    return tail + QStringLiteral("/nov.htm");
}

// The indent is the longest stretch of blanks from index 299 up to "</pre>", ignoring stretches
// over 20. Stretches of 3, 25 and 8 give 8; a text too short to reach that index gives 1.
int NovellaIndent(const QString& P)
{
    const int from = 299;
    if (from >= P.size())
        return 1;
    int to = int(P.indexOf(QStringLiteral("</pre>"), from));
    if (to < 0)
        to = int(P.size());
    int best = 0, run = 0;
    for (int k = from; k < to; ++k) {
        if (P.at(k) == u' ') {
            ++run;
        } else {
            if (run <= 20 && run > best)
                best = run;
            run = 0;
        }
    }
    // A stretch that touches the end has no following character to close it, so it is compared
    // here.
    if (run <= 20 && run > best)
        best = run;
    return qMax(best, 1);
}

NovellaView ParseNovella(const QString& P)
{
    NovellaView v;
    v.base = BaseLook {RunFont::Fixed, 0};

    // Head: title, heading, body start.
    int afterTitle = 10;
    v.title = QuotedTitle(P, 10, &afterTitle);
    v.ShownTailTitle = QStringLiteral("    (\"") + v.title + QStringLiteral("\")");
    int pos = afterTitle;
    // The heading is the first "<b>" text after a tag ending in "=6>". If either is absent, the
    // heading stays empty and the search for "<p>" starts right after the title.
    const int six = int(P.indexOf(QStringLiteral("=6>"), pos));
    if (six >= 0) {
        const int b = int(P.indexOf(QStringLiteral("<b>"), six + 3));
        if (b >= 0) {
            int e = int(P.indexOf(u'<', b + 3));
            if (e < 0)
                e = int(P.size());
            v.ShownHeading = P.mid(b + 3, e - b - 3);
            pos = e;
        }
    }
    const int pTag = int(P.indexOf(QStringLiteral("<p>"), pos));
    v.indent = NovellaIndent(P);

    // Header lines.
    Emitter out;
    // The header goes out before any body text because link and run positions count from the start
    // of the whole output.
    PutHeadingLine(out, v.runs, v.indent, v.ShownHeading, v.ShownTailTitle,
                   Look(true, false, kHeadingColor, RunFont::Fixed, 1, true));
    out.put(u'\n');

    TagRuns tags;
    TextRunList texts;
    if (pTag >= 0) {
        v.hasBody = true;
        bool inLink = false;
        bool greenHold = false;   // inside a green run begun with no text run open
        int i = pTag + 3;
        const int n = int(P.size());
        while (i < n) {
            const QChar c = P.at(i);
            if (c == u'<') {
                const int j = TagEnd(P, i);
                if (j < 0)
                    break;   // cut inside a tag
                const QString tag = P.mid(i, j - i + 1);
                // Must come before the branch for closing tags, which would treat "</pre>" as an
                // ordinary one and read on.
                if (TagName(tag).endsWith(QStringLiteral("re")))
                    break;   // "</pre>": the body ends
                if (tag.size() > 1 && tag.at(1) == u'/') {
                    tags.closeLatestOrBefore(out.pos());
                    if (tag.startsWith(QStringLiteral("</a")))
                        inLink = false;
                    if (tag.startsWith(QStringLiteral("</f")))
                        greenHold = false;
                    i = j + 1;
                    continue;
                }
                // Tested ahead of the letter "a" below, so a named anchor is not taken for a link.
                // An anchor that is never closed ends the body.
                if (tag.startsWith(QStringLiteral("<a n"))) {
                    // Named anchor: the tag, its text and its closing tag go.
                    const int close = int(P.indexOf(QStringLiteral("</"), j + 1));
                    const int closeEnd = close < 0 ? -1 : TagEnd(P, close);
                    if (closeEnd < 0)
                        break;
                    i = closeEnd + 1;
                    continue;
                }
                const QChar letter = tag.size() > 1 ? tag.at(1) : QChar();
                int kind = NoLook;
                if (letter == u'b')
                    kind = Bold;
                else if (letter == u'i')
                    kind = Italic;
                else if (letter == u'f')
                    kind = FontTagKind(tag, DarkRed, Green, Red);
                else if (letter == u'a')
                    kind = Link;
                tags.open(out.pos(), kind);
                // Until a "</f" tag arrives, words inside this green stretch start no plain text
                // run.
                if (kind == Green && !texts.isOpen())
                    greenHold = true;
                if (kind == Link) {
                    inLink = true;
                    const QString digit = LastHomonymDigit(tag);
                    int e = int(P.indexOf(u'<', j + 1));
                    if (e < 0)
                        e = n;
                    // Only looked ahead at: the loop emits the link's text afterwards, so
                    // out.pos() is where the word will begin. The word is stored unconverted and
                    // cut to 32 characters. Past 100 links the list stops growing, but the map
                    // still gets its range.
                    const QString word = P.mid(j + 1, e - j - 1).left(32);
                    if (v.NovellaLinks.size() < 100)
                        v.NovellaLinks.append(NovellaLink {word, out.pos()});
                    v.map.setRange(out.line, out.column, out.column + int(word.size()), word + digit);
                }
                i = j + 1;
                continue;
            }
            if (c == u'\n') {
                // Text runs end at a line feed, so none spans two lines.
                texts.end(out.pos());
                out.put(c);
            } else {
                // Blanks, commas and hyphens cannot start a text run, but stay inside one that is
                // already open.
                const bool wordChar = c != u' ' && c != u',' && c != u'-';
                if (wordChar && !texts.isOpen() && !inLink && !greenHold)
                    texts.start(out.pos());
                out.put(Koi2Win(c));
            }
            ++i;
        }
    }
    // Both kinds of run must be closed before they are merged, or one reaching the end of the text
    // would lack its end position.
    texts.end(out.pos());
    tags.closeAll(out.pos());
    AppendRuns(v.runs, tags.runs, LookOf, texts.runs, Look(false, false, QColor(), RunFont::Variable, 0));
    v.text = out.text;
    v.ShownTextLength = out.pos();
    return v;
}

TextTarget FindInNovella(const NovellaView& view, const HeadWord& head)
{
    TextTarget t;
    t.HomonymCount = head.HomonymCount;
    for (const NovellaLink& link : view.NovellaLinks) {
        // An empty link word ends the whole search, not just this step.
        if (link.word.isEmpty())
            break;
        if (link.word != head.word)
            continue;
        // Counts down as FindMeaningEntry does: 0 and 1 both take the first match. Without a hit
        // the remainder is returned, so a count of 3 with one match comes back as 2.
        --t.HomonymCount;
        if (t.HomonymCount < 1) {
            t.found = true;
            t.position = link.position;
            t.selectionLength = t.position != 0 ? int(head.word.size()) : 0;
            return t;
        }
    }
    return t;
}
