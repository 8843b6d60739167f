/*
 * Looks up a head word's entry in the text of a vocabulary file, turns it into display text with
 * formatting runs, and works out where the "*" mark goes. ChooseMeaningHead supplies the word and
 * homonym digit; ExtractMeaning finds the entry with FindMeaningEntry, sizes the indent from
 * LongestLine, then walks the tags once. Run positions refer to the growing body text and are
 * shifted when the leading lines are put in front. For the mark, the rows from ConspectRowsOfWord
 * go through NumberConspectMeanings and MeaningToMark to PlanMeaningMark. Results are returned by
 * value, and no state is kept between calls.
 */
#include "texts/Meaning.h"

#include "store/Database.h"
#include "store/Tails.h"

namespace {

constexpr int FileHeadLength = 200;   // the file's head, never searched for entries
// Formatting tags beyond this limit get no run, but are still put on the stack of open tags so
// that later closing tags pair up correctly.
constexpr int MaxRuns = 20;

// The homonym digit at the end of a transcription code ("=N"), 0 without one.
int CodeHomonym(const QString& code)
{
    // At least two characters must stand before the "=": "ab=2" gives 2, while "a=2" gives 0.
    if (code.size() > 3 && code.at(code.size() - 2) == u'=' && code.back().isDigit())
        return code.back().digitValue();
    return 0;
}

bool IsQorV(QChar type)
{
    return type == u'Q' || type == u'V';
}

QChar At(const QString& s, int i)
{
    // Outside the text this yields a null character, which equals no letter, so lookahead near
    // either end needs no bounds check of its own.
    return (i >= 0 && i < s.size()) ? s.at(i) : QChar();
}

// Copying stops before "<b", "<?b", "<?p", "<?m" and "<h" (the next entry, a line
// break, a paragraph, an image, a rule or a heading).
bool StopsEntry(const QString& s, int i)
{
    // With "/" in the place of "?", closing tags such as "</b>" and "</pre>" stop the copy too.
    // The test is case-sensitive: "<B>" does not stop the entry but begins a bold run or a forms
    // group.
    const QChar c1 = At(s, i + 1), c2 = At(s, i + 2);
    return c1 == u'b' || c1 == u'h' || c2 == u'b' || c2 == u'p' || c2 == u'm';
}

MeaningRun MakeRun(MeaningRun::Kind kind, int start)
{
    // The length stays 0 here; ExtractMeaning sets it when the closing tag arrives or the entry
    // ends.
    MeaningRun r;
    r.kind = kind;
    r.start = start;
    switch (kind) {
    case MeaningRun::Italic:
        r.colour = QColor(144, 80, 0);
        r.italic = true;
        break;
    case MeaningRun::Bold:
        r.colour = QColor(64, 64, 128);
        break;
    case MeaningRun::Red:
        r.colour = QColor(255, 0, 0);
        break;
    case MeaningRun::Green:
        r.colour = QColor(40, 96, 40);
        break;
    case MeaningRun::Brown:
        r.colour = QColor(130, 50, 50);
        break;
    case MeaningRun::PlainColour:
        r.colour = MeaningBaseColour();
        break;
    case MeaningRun::HeadLine:
        r.colour = QColor(56, 144, 56);
        break;
    }
    return r;
}

// Longest line after the head word (in characters, tags left out, letters
// fixed up), from the text after the transcription up to the next "<b".
QString LongestLine(const QString& s, int from)
{
    const int n = int(s.size());
    int i = from;
    // Whatever is attached to the head word goes first, then the blanks, then a bracketed
    // transcription, so that none of them adds to the measured width.
    while (i < n && s.at(i) != u' ')
        ++i;
    while (i < n && s.at(i) == u' ')
        ++i;
    if (i < n && i > 0 && s.at(i) == u'[' && s.at(i - 1) == u' ') {
        // Without a closing bracket this runs to the end of the text, and the result is an empty
        // line.
        while (i < n && s.at(i) != u']')
            ++i;
        if (i < n)
            ++i;
        while (i < n && s.at(i) == u' ')
            ++i;
    }
    QString line, longest;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'<') {
            if (At(s, i + 1) == u'b')
                break;
            const int close = int(s.indexOf(u'>', i));
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        if (c == u'\n') {
            if (line.size() > longest.size())
                longest = line;
            line.clear();
        } else {
            line += Koi2Win(c);
        }
        ++i;
    }
    return longest;
}

}   // namespace

bool MeaningUsesRootWord(QChar type)
{
    return IsQorV(type);
}

int RootNumberOfWord(Database& db, const QString& word)
{
    Query q(db);
    q.SQL << QStringLiteral("Select Root from voc where Word=?1");
    q.Values << word;
    q.open();
    return q.recordCount() > 0 ? q.asInteger(QStringLiteral("Root")) : 0;
}

QList<PhraseRowInfo> ConspectRowsOfWord(Database& db, int wordNumber, const QString& word)
{
    // The word's first row; the rows end before the first later row of
    // another word number.
    const QString first = QStringLiteral("(select min(rowid) from phrases where NomerSlova=?1 and Slovo=?2)");
    // Both bounds come from the word's first row. With rowids 10 and 11 for number 5, 12 for
    // number 7 and 13 for number 5 again, only 10 and 11 are returned. Later rows of the same
    // number stay in even if Slovo differs. The large constant is the greatest 64-bit rowid, used
    // when no other number follows. For an absent word the lower bound is null, so no row matches.
    Query q(db);
    q.SQL << QStringLiteral("Select NomerSlova, Slovo, Meaning, Konspekt from phrases")
          << QStringLiteral("where rowid >= ") + first
          << QStringLiteral("and rowid < coalesce((select min(rowid) from phrases where rowid > ") + first
            + QStringLiteral(" and NomerSlova <> ?1), 9223372036854775807)")
          << QStringLiteral("order by rowid");
    q.Values << wordNumber << word;
    q.open();
    QList<PhraseRowInfo> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append(
            PhraseRowInfo {q.asInteger(QStringLiteral("NomerSlova")), q.asString(QStringLiteral("Slovo")),
                           q.asInteger(QStringLiteral("Meaning")), q.asInteger(QStringLiteral("Konspekt"))});
    return rows;
}

QString MeaningFileName(const QString& tail, QChar type, bool conspectCoverage)
{
    const bool main = type == u'O' || IsQorV(type);
    QString stem = main ? "os" : "ds";
    if (conspectCoverage)
        stem.prepend(u'c');
    return tail + "/" + stem + ".htm";
}

MeaningHead ChooseMeaningHead(const QString& word, QChar type, const QString& code, const QString& rootWord,
                              const QString& rootCode)
{
    // An unknown root word gives an empty head word, which FindMeaningEntry answers with -1.
    if (IsQorV(type))
        return {rootWord, rootWord.isEmpty() ? 0 : CodeHomonym(rootCode)};
    return {word, CodeHomonym(code)};
}

QString MeaningNotFoundLine()
{
    return QString::fromUtf8("       Словник не содержит перевода.");
}

int MeaningIndent(int boxWidth, int longestLineWidth)
{
    // For a box of 582 and a line of 400 this is 182 / 2 = 91, then 91 / 8 = 11, so the indent is
    // 12. A line wider than the box can make the result negative, hence the lower limit of 1.
    const int q = ((boxWidth - longestLineWidth) / 2) / 8;
    return std::max(1, q + 1);
}

int FindMeaningEntry(const QString& s, const QString& headWord, int homonym)
{
    // An empty word would otherwise match the first "<b>" directly followed by another tag.
    if (headWord.isEmpty())
        return -1;
    // The count drops at each match and the entry is taken once it is below 1. So 0 and 1 both
    // take the first match, and 2 takes the second.
    int count = homonym;
    int i = FileHeadLength;
    while (i < s.size()) {
        const int open = int(s.indexOf(QLatin1String("<b>"), i));
        if (open < 0)
            return -1;
        const int start = open + 3;
        int end = int(s.indexOf(u'<', start));
        if (end < 0)
            end = int(s.size());
        // The head word must fill the whole stretch up to the next tag, in the same case; a longer
        // word that merely begins with it is passed over.
        if (end - start == headWord.size() && QStringView(s).mid(start, end - start) == headWord) {
            --count;
            if (count < 1) {
                // just after the tag that ends the head word
                const int close = int(s.indexOf(u'>', end));
                // An unfinished tag puts the position at the end of the text, which gives an empty
                // entry rather than "not found".
                return close < 0 ? int(s.size()) : close + 1;
            }
        }
        // Resuming at the "<" that ended this candidate lets a "<b>" standing right there be
        // examined as well.
        i = end;
    }
    return -1;
}

MeaningEntry ExtractMeaning(const QString& s, const MeaningRequest& req)
{
    MeaningEntry out;
    out.hint = req.headWord;
    const int after = FindMeaningEntry(s, req.headWord, req.homonym);
    if (after < 0) {
        out.text = "\n" + MeaningNotFoundLine();
        out.alignment = MeaningAlignment::Unchanged;
        out.lineCount = 2;
        return out;
    }
    out.found = true;
    const QString& head = req.headWord;
    const QChar type = req.type;
    // Such entries are shown without a head line. Phrase mode and root word entries get one, built
    // after the walk.
    const bool wordish = req.mode != DrillMode::Phrase && !IsQorV(type);

    // Indent from the longest line of the entry.
    const QString longest = LongestLine(s, after);
    const int w = req.measure ? req.measure(longest) : int(longest.size()) * 8;
    out.indent = MeaningIndent(req.boxWidth, w);
    const QString indent(out.indent, u' ');

    // Blanks as wide as the head word stand in for it on the first line; later lines start with
    // the indent alone.
    QString T = indent + QString(head.size(), u' ');
    if (type != u'O' && !IsQorV(type))
        T += QStringLiteral("   ");

    struct Open {
        int run;
        bool paren;
    };   // run -1: beyond the run limit
    QList<MeaningRun> runs;
    // A stack of open formatting tags. It stores indexes into `runs`, which stay valid while that
    // list grows.
    QList<Open> open;
    QString forms;

    const int n = int(s.size());
    // source column of `after`
    int col = 0;
    // Tags count towards the column, here and in the walk below, because it is a column of the
    // file and not of the displayed text.
    for (int k = after - 1; k >= 0 && s.at(k) != u'\n'; --k)
        ++col;

    int i = after;
    while (i < n) {
        const QChar c = s.at(i);
        const int off = i - after;
        if (c == u'<') {
            if (StopsEntry(s, i))
                break;
            const int close = int(s.indexOf(u'>', i));
            if (close < 0)
                break;
            const QStringView name = QStringView(s).mid(i + 1, close - i - 1);
            if (name.startsWith(u'/')) {
                const QChar k = name.size() > 1 ? name.at(1) : QChar();
                // A closing tag ends the most recently opened run, whatever kind that run is.
                if ((k == u'i' || k == u'B' || k == u'f') && !open.isEmpty()) {
                    const Open o = open.takeLast();
                    if (o.run >= 0) {
                        MeaningRun& r = runs[o.run];
                        int end = int(T.size());
                        // Italics that fill a pair of brackets take in the brackets too. For
                        // "(<i>abc</i>)" with "(" at 10, the run first covers 11 to 13; it becomes
                        // start 10 and length 5. The ")" is only appended on the next step.
                        if (r.kind == MeaningRun::Italic && o.paren && At(s, close + 1) == u')') {
                            r.start -= 1;
                            end += 1;
                        }
                        r.length = end - r.start;
                    }
                }
                col += close + 1 - i;
                i = close + 1;
                continue;
            }
            // The forms are collected apart and leave blanks in the text:
            // "<B><i>ab</i></B>/<B><i>cd</i></B>" adds "ab/cd" to `forms` and five blanks to T.
            // This test must precede the general tag handling, which would open a bold and an
            // italic run instead.
            if (name.startsWith(u'B') && QStringView(s).mid(close + 1, 3) == u"<i>") {
                // A forms group: "<B><i>form</i></B>" joined by "/".
                if (!forms.isEmpty() && !forms.endsWith(u')'))
                    forms += u' ';
                int k = close + 4;
                for (;;) {
                    while (k < n && s.at(k) != u'<' && s.at(k) != u'\n') {
                        forms += s.at(k);
                        T += u' ';
                        ++k;
                    }
                    // A form cut short by a line feed or another tag ends the group, and the main
                    // loop goes on from that character.
                    if (QStringView(s).mid(k, 8) != u"</i></B>")
                        break;
                    k += 8;
                    if (QStringView(s).mid(k, 7) != u"/<B><i>")
                        break;
                    forms += u'/';
                    T += u' ';
                    k += 7;
                }
                col += k - i;
                i = k;
                continue;
            }
            MeaningRun::Kind kind = MeaningRun::PlainColour;
            bool starts = true;
            if (name.startsWith(u'i')) {
                kind = MeaningRun::Italic;
            } else if (name.startsWith(u'B')) {
                kind = MeaningRun::Bold;
            } else if (name.startsWith(u'f')) {
                const int eq = int(name.indexOf(u'='));
                // The first character after "=" decides: "=red" gives Red, while a quoted value
                // begins with a quotation mark and falls to PlainColour.
                const QChar letter = (eq >= 0 && eq + 1 < name.size()) ? name.at(eq + 1) : QChar();
                kind = letter == u'r' ? MeaningRun::Red
                    : letter == u'g'  ? MeaningRun::Green
                    : letter == u'b'  ? MeaningRun::Brown
                                      : MeaningRun::PlainColour;
            } else {
                starts = false;   // "<a" and every other tag: dropped
            }
            if (starts) {
                if (runs.size() < MaxRuns) {
                    runs.append(MakeRun(kind, int(T.size())));
                    open.append({int(runs.size()) - 1, kind == MeaningRun::Italic && At(s, i - 1) == u'('});
                } else {
                    // This placeholder absorbs the matching closing tag, which would otherwise end
                    // an earlier run too soon.
                    open.append({-1, false});
                }
            }
            col += close + 1 - i;
            i = close + 1;
            continue;
        }
        if (off == 1 && c == u'-') {
            // the dash of " - " when no transcription follows the word; the
            // character after it goes too, unless it begins a tag
            const bool takeNext = i + 1 < n && s.at(i + 1) != u'<';
            // A line feed taken together with the dash adds no line break to the text, but the
            // source column still starts again at 0.
            col = (takeNext && s.at(i + 1) == u'\n') ? 0 : col + (takeNext ? 2 : 1);
            i += takeNext ? 2 : 1;
            continue;
        }
        // Only a bracket one place after the head word's tag, or within the first five columns of
        // a source line, counts as a transcription; others are copied as text. Each character
        // becomes one blank, so what follows keeps its place.
        if (c == u'[' && (off == 1 || col < 5)) {
            // A transcription: blanks up to and over the blanks after it. It
            // never reaches past the end of its line or into a tag.
            while (i < n && s.at(i) != u' ' && s.at(i) != u'\n' && s.at(i) != u'<') {
                T += u' ';
                ++i;
                ++col;
            }
            while (i < n && s.at(i) == u' ') {
                T += u' ';
                ++i;
                ++col;
            }
            continue;
        }
        if (c == u'\n') {
            T += u'\n';
            T += indent;
            col = 0;
        } else {
            T += Koi2Win(c);
            ++col;
        }
        ++i;
    }
    // Runs still open when the entry ends reach to its end.
    for (const Open& o : open)
        if (o.run >= 0)
            runs[o.run].length = int(T.size()) - runs[o.run].start;

    out.forms = forms;
    // Forms no longer than the head word are still returned in `forms`, but appear neither in the
    // head line nor in the word window.
    const bool formsLonger = forms.size() > head.size();
    out.formsToWordWindow =
        formsLonger && req.mode != DrillMode::Phrase && !req.examplesShown && !IsQorV(type);

    // Trailing blanks and line feeds go.
    int end = int(T.size());
    while (end > 0 && (T.at(end - 1) == u' ' || T.at(end - 1) == u'\n'))
        --end;
    // Trimming comes before the line count, so empty lines at the end affect neither the layout
    // choice below nor the alignment.
    T.truncate(end);
    out.lineCount = 1 + int(T.count(u'\n'));

    QString prefix;
    int shift = 0;   // how far the runs move (negative: characters cut in front)
    QList<MeaningRun> outRuns;
    out.alignment = MeaningAlignment::Left;
    if (wordish) {
        if (out.lineCount <= 10)
            prefix = "\n";
        // A single line loses its leading blanks so that it can be centred, and the runs move with
        // it. With 5 blanks cut and two line feeds in front, the shift is 2 - 5 = -3, and a run
        // starting at 5 moves to 2.
        if (out.lineCount == 1) {
            prefix += "\n";
            int lead = 0;
            while (lead < T.size() && (T.at(lead) == u' ' || T.at(lead) == u'\n'))
                ++lead;
            T.remove(0, lead);
            shift = -lead;
            out.alignment = MeaningAlignment::Centre;
        }
    } else {
        prefix = " " + head;
        if (formsLonger)
            prefix += " " + forms;
        // The run skips the leading blank and is measured before the line feed is added, so it
        // covers just the head word and the forms. It is also first in the list, ahead of the
        // entry's own runs.
        MeaningRun h = MakeRun(MeaningRun::HeadLine, 1);
        h.length = int(prefix.size()) - 1;
        outRuns.append(h);
        prefix += "\n";
    }
    shift += int(prefix.size());
    out.text = prefix + T;
    const int textEnd = int(out.text.size());
    for (MeaningRun r : runs) {
        int a = r.start + shift, b = r.start + r.length + shift;
        // Runs may reach into blanks trimmed at either end. Clamping keeps them inside the entry
        // text, possibly with length 0, and off the prefix.
        a = std::clamp(a, int(prefix.size()), textEnd);
        b = std::clamp(b, a, textEnd);
        r.start = a;
        r.length = b - a;
        outRuns.append(r);
    }
    out.runs = outRuns;
    return out;
}

// ------------------------------------------------------------------- the mark

ConspectMeaningTable NumberConspectMeanings(const QList<PhraseRowInfo>& rows, int wordNumber,
                                            const QString& word)
{
    ConspectMeaningTable t {};
    t[0] = 1;
    int i = 0;
    while (i < rows.size() && !(rows[i].nomerSlova == wordNumber && rows[i].slovo == word))
        ++i;
    int next = 0;
    // Only the number is compared from here on, so rows with another Slovo still belong to the
    // word. Rows (meaning, konspekt) of (1,1), (1,0), (2,0), (3,1) give meaning 1 the number 1,
    // meaning 3 the number 2 and meaning 2 none.
    while (i < rows.size() && rows[i].nomerSlova == wordNumber) {
        const int m = rows[i].meaning;
        if (rows[i].konspekt == 1) {
            // A meaning outside the table still uses up a number, so the ones after it keep their
            // count.
            ++next;
            if (m >= 1 && m <= MaxConspectMeaning)
                t[m] = next;
        }
        // Starts at the group's first row, which matches itself, so the outer loop always moves
        // on.
        while (i < rows.size() && rows[i].nomerSlova == wordNumber && rows[i].meaning == m)
            ++i;
    }
    return t;
}

int MeaningToMark(int currentMeaning, bool conspectCoverage, const ConspectMeaningTable& table)
{
    if (!conspectCoverage)
        return currentMeaning;
    if (currentMeaning < 1 || currentMeaning > MaxConspectMeaning)
        return 0;
    return table[currentMeaning];
}

namespace {
// Index in `text` of the position-th (1-based) character that is not a line feed.
int IndexOfPosition(const QString& text, int position)
{
    // Counting begins at 1, so a position of 0 or less is never reached and gives -1. In "\nab"
    // position 2 is index 2.
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            continue;
        if (++seen == position)
            return i;
    }
    return -1;
}
}   // namespace

MeaningMarkPlan PlanMeaningMark(const QString& text, int markPos, int meaning)
{
    MeaningMarkPlan plan;
    plan.markPos = markPos;
    if (markPos > 0) {
        const int at = IndexOfPosition(text, markPos);
        // The old mark is cleared only if a "*" still stands there; text replaced since then is
        // left alone.
        if (at >= 0 && text.at(at) == u'*') {
            plan.clearIndex = at;
            plan.markPos = 0;
        }
    }
    if (meaning <= 0 || meaning > 99)
        return plan;
    // A single digit is searched with its full stop, a two-digit number without one; the first
    // occurrence in the text is used.
    const QString number = meaning < 10 ? QString::number(meaning) + "." : QString::number(meaning);
    const int p = int(text.indexOf(number));
    if (p < 0)
        return plan;
    // two places before the number, line feeds not counted
    const int numberPos = p + 1 - int(QStringView(text).left(p).count(u'\n'));
    // In "\n  1. abc" the number is at index 3 and position 3, so the star takes position 1, which
    // is index 1, and the caret index is 4.
    const int starPos = numberPos - 2;
    if (starPos < 1)
        return plan;
    // This index can equal clearIndex when the same meaning is marked again, so the old mark has
    // to be cleared before the new one is set.
    plan.starIndex = IndexOfPosition(text, starPos);
    plan.caretIndex = p + 1;
    plan.markPos = starPos;
    return plan;
}
