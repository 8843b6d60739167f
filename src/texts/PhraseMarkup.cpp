/*
 * Turns a stored phrase into the strings and the coloured span a window needs, without touching
 * the window. The phrase is split at its source part, measured to decide between the long and
 * short layout, and then given a highlight: "#" marks in the phrase win, and only without them is
 * the current word searched for through its key. The highlight is counted in the shown phrase, so
 * the layout has to be settled first.
 */
#include "texts/PhraseMarkup.h"

#include <cmath>

namespace {

// Characters that end the highlighted word.
bool EndsWord(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'!':
    case u'"':
    case u'\'':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
        return true;
    default:
        return false;
    }
}

}   // namespace

QString PhraseKey(const QString& word)
{
    // Dropping the "y" lets inflected forms match: "happy" becomes "happ", which is found in
    // "happily". A word starting with "to " keeps its "y", as only one of the two cuts is made.
    QString key = word.toLower();
    if (key.size() >= 3 && key.startsWith(QLatin1String("to ")))
        key.remove(0, 3);
    else if (key.size() > 3 && key.endsWith(u'y'))
        key.chop(1);
    for (;;) {
        const int open = int(key.indexOf(u'['));
        if (open < 0)
            break;
        const int close = int(key.indexOf(u']', open));
        if (close < 0)
            break;
        // The character after the "]" goes too, so "look [sb] up" gives "look up" with a single
        // blank. The limit covers a "]" that ends the key.
        const int last = std::min(close + 1, int(key.size()) - 1);
        key.remove(open, last - open + 1);
    }
    return key;
}

QString PhraseSource(const QString& s, int from)
{
    QString out;
    const int n = int(s.size());
    for (int i = from; i < n; ++i) {
        const QChar c = s.at(i);
        if (c != u'\'') {
            out += c;
            continue;
        }
        const QChar before = i > 0 ? s.at(i - 1) : QChar();
        // The second to last character is the apostrophe just before the closing ">", so <A,'B'>
        // becomes <A, "B">. An apostrophe inside a word, as in "don't", stays.
        if (before == u' ' || i == n - 2)
            out += u'"';
        else if (before == u',')
            out += QLatin1String(" \"");
        else
            out += c;
    }
    return out;
}

PhraseMarkup MarkUpPhrase(const QString& s, const QString& word, bool bibliography, int windowWidth)
{
    PhraseMarkup m;
    // The source part begins at the first "<" after the first character.
    const int k = s.size() > 1 ? int(s.indexOf(u'<', 1)) : -1;
    const QString P = k >= 0 ? s.left(k) : s;
    if (k >= 0 && k < s.size() - 1 && bibliography) {
        m.source = PhraseSource(s, k);
        m.sourceLine = "(" + m.source.mid(1, m.source.size() - 2) + ")";
    }

    const int W = windowWidth;
    // A source part lowers the limit, since it needs room as well. At a width of 600 a phrase with
    // a source is long from 96 characters, one without from 201.
    m.longPhrase = (!m.source.isEmpty() && P.size() > int(std::trunc(W / 6.3))) || P.size() > (W / 6) * 2;

    if (P.contains(u'#')) {
        const int first = int(P.indexOf(u'#'));
        const int last = int(P.lastIndexOf(u'#'));
        m.shown = P;
        m.shown.remove(u'#');
        // Marks between the outer two are not counted, as they vanish from the shown text. For "a
        // #big# dog" the marks are at 2 and 6, which gives start 2 and length 3. A lone "#" gives
        // -1 and so no highlight.
        const int inner =
            last - first - 1 - int(QStringView(P).mid(first + 1, std::max(0, last - first - 1)).count(u'#'));
        if (inner > 0) {
            m.highlightStart = first;
            m.highlightLength = inner;
            m.highlightDone = true;
        }
    } else {
        m.shown = m.longPhrase ? " " + P : P;
        const QString key = PhraseKey(word);
        const QString t = m.shown.toLower();
        const int n = int(t.size());
        int match = -1;
        // An empty key has no first character to compare, so the search is left out.
        if (!key.isEmpty()) {
            int i = m.longPhrase ? 1 : 0;
            while (i < n - 1) {
                if (t.at(i) != key.at(0)) {
                    ++i;
                    continue;
                }
                int j = 1;
                while (j < key.size() && i + j < n && t.at(i + j) == key.at(j))
                    ++j;
                if (j == key.size()) {
                    match = i;
                    break;
                }
                i += j;   // resume at the character that differed
            }
        }
        if (match >= 0) {
            int end = match + int(key.size());
            // Carries the colour to the end of the word: "happ" found at 0 in "happily married"
            // ends at 7. The start is not moved back, so a match inside a word is coloured from
            // there on.
            while (end < n && !EndsWord(t.at(end)))
                ++end;
            m.highlightStart = match;
            m.highlightLength = end - match;
            m.highlightDone = true;
        }
    }
    m.text = m.longPhrase ? m.shown : "\n" + m.shown;
    return m;
}
