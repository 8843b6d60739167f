/*
 * Reads a conspect file into heading lines and grid rows, and answers which row belongs to a head
 * word and what a click on a key brings up. ParseConspect packs each row's key into one string, a
 * two-word key as "2first,second" and a separator as "*". The methods of ConspectRow unpack it
 * again, and FindInConspect and ConspectKeyClick go through them. A change of the key format must
 * therefore be made in the parser and in those methods together. The text ending early is no
 * error: what was read up to there is returned.
 */
#include "texts/Conspect.h"

#include "app/Globals.h"
#include "store/Tails.h"
#include "texts/TextWalk.h"

using namespace textwalk;

namespace {

// The characters of `cell` outside tags; an unclosed "<" hides the rest.
QString OutsideTags(const QString& cell)
{
    QString out;
    bool inTag = false;
    for (QChar c : cell) {
        if (inTag) {
            if (c == u'>')
                inTag = false;
        } else if (c == u'<') {
            inTag = true;
        } else {
            out += c;
        }
    }
    return out;
}

// The earliest of "#", "BLE" and "ble" from `from` on: 0, 1, 2, or -1.
int NextRowMark(const QString& P, int from, int* at)
{
    const int hash = int(P.indexOf(u'#', from));
    const int upper = int(P.indexOf(QStringLiteral("BLE"), from));
    const int lower = int(P.indexOf(QStringLiteral("ble"), from));
    int which = -1;
    *at = -1;
    // The searches are case-sensitive, so "BLE" and "ble" are different marks. With "#" at 50,
    // "BLE" at 40 and "ble" at 90 the result is 1 and *at is 40.
    const int found[3] = {hash, upper, lower};
    for (int k = 0; k < 3; ++k)
        if (found[k] >= 0 && (*at < 0 || found[k] < *at)) {
            *at = found[k];
            which = k;
        }
    return which;
}

}   // namespace

bool ConspectRow::isTwoWords() const
{
    // Both signs are needed: a single key may begin with "2" or hold a comma without being a pair.
    return key.startsWith(u'2') && key.contains(u',');
}

QString ConspectRow::firstWord() const
{
    if (isTwoWords())
        return ConspectKeyWord(key.mid(1, key.indexOf(u',') - 1));
    return ConspectKeyWord(key);
}

QString ConspectRow::secondWord() const
{
    if (!isTwoWords())
        return {};
    return ConspectKeyWord(key.mid(key.indexOf(u',') + 1));
}

QString ConspectFile(const QString& tail)
{
    return tail + QStringLiteral("/cct.htm");
}

QString ConspectKeyWord(const QString& key)
{
    const int br = int(key.indexOf(u'['));
    QString w = br < 0 ? key : key.left(br);
    // Blanks at the end are cut from keys without a "[" as well, so both forms compare equal to
    // the head word.
    while (w.endsWith(u' '))
        w.chop(1);
    return w;
}

ConspectView ParseConspect(const QString& P)
{
    ConspectView v;
    const int n = int(P.size());
    int afterTitle = 10;
    v.title = QuotedTitle(P, 10, &afterTitle);
    v.ShownTailTitle = QStringLiteral("    (\"") + v.title + QStringLiteral("\")");

    // Without a heading the search for the table starts right after the title.
    int pos = afterTitle;
    const int h1 = int(P.indexOf(QStringLiteral("h1>")));
    if (h1 >= 0) {
        int e = int(P.indexOf(u'<', h1 + 3));
        if (e < 0)
            e = n;
        v.ShownHeading = P.mid(h1 + 3, e - h1 - 3);
        pos = e;
    }

    // The heading lines of ConspectWindow.
    Emitter out;
    PutHeadingLine(out, v.header.runs, 8, v.ShownHeading, v.ShownTailTitle,
                   Look(true, false, QColor(255, 138, 21), RunFont::Variable, 0));
    v.header.text = out.text;
    v.header.base = BaseLook {RunFont::Fixed, 960};

    // The search starts behind the heading, so a "#" further up in the file does not start the
    // table.
    const int hash = int(P.indexOf(u'#', pos));
    if (hash < 0)
        return v;
    v.hasTable = true;
    int i = hash + 1;
    while (v.rows.size() < ConspectRowLimit) {
        const int b = int(P.indexOf(QStringLiteral("<b>"), i));
        if (b < 0)
            break;
        ConspectRow row;
        // The digit is looked for between the row mark and the key, which is why i must stand just
        // behind the mark at the start of each round.
        row.code = LastHomonymDigit(P.mid(i, b - i));
        const int keyEnd = int(P.indexOf(u'<', b + 3));
        if (keyEnd < 0) {
            row.key = P.mid(b + 3);
            v.rows.append(row);
            break;
        }
        row.key = P.mid(b + 3, keyEnd - b - 3);
        const int td = int(P.indexOf(QStringLiteral("<td>"), keyEnd));
        // The link must lie in front of this row's text cell. Without this bound a link in the
        // cell, or in a later row, would be taken as the second key word.
        const int regionEnd = td < 0 ? n : td;
        // An optional second key word in a link before the text cell.
        const int a = int(P.indexOf(QStringLiteral("<a"), keyEnd));
        if (a >= 0 && a < regionEnd) {
            const int bb = int(P.indexOf(QStringLiteral("b>"), a));
            if (bb >= 0 && bb < regionEnd) {
                int e = int(P.indexOf(u'<', bb + 2));
                if (e < 0)
                    e = n;
                // A key "cat" with the link word "dog" becomes "2cat,dog".
                row.key = u'2' + row.key + u',' + P.mid(bb + 2, e - bb - 2);
            }
        }
        if (td < 0) {
            v.rows.append(row);
            break;
        }
        // One character inside each end of the cell is left out. With "<td>" at 100 and "</t" at
        // 120 the cell is 105 up to 119, 14 characters. An empty cell gives end below start and
        // leaves both texts empty.
        const int start = td + 5;
        const int close = int(P.indexOf(QStringLiteral("</t"), td + 4));
        const int end = close < 0 ? n : close - 1;
        if (end > start) {
            const QString cell = P.mid(start, end - start);
            row.markup = Koi2Win(cell);
            // Both strings must hold the same characters outside tags, since ExpandGridRows finds
            // breaks in text and counts them off in markup.
            row.text = Koi2Win(OutsideTags(cell));
        }
        v.rows.append(row);
        if (close < 0)
            break;
        int at = -1;
        const int mark = NextRowMark(P, close, &at);
        if (mark < 0 || mark == 2)
            break;   // no more rows, or the table's closing tag
        if (mark == 1) {
            // The loop tests the limit only before a row, so without this check a separator after
            // the last allowed row would exceed it.
            if (v.rows.size() < ConspectRowLimit) {
                ConspectRow sep;
                sep.key = QStringLiteral("*");
                v.rows.append(sep);
            }
            i = at + 3;
        } else {
            i = at + 1;
        }
    }
    return v;
}

int FindInConspect(const QList<ConspectRow>& rows, const HeadWord& head)
{
    // With a count of 2 the first match lowers it to 1 and the second to 0, which returns that
    // row. A count of 0 is not lowered and returns the first match.
    int count = head.HomonymCount;
    for (int r = 0; r < rows.size(); ++r) {
        const ConspectRow& row = rows.at(r);
        if (row.key.isEmpty())
            break;
        QString word;
        if (row.isTwoWords()) {
            // The second word is tried only when the first differs, so one row counts at most
            // once.
            word = row.firstWord();
            if (word != head.word)
                word = row.secondWord();
        } else {
            word = ConspectKeyWord(row.key);
        }
        if (word != head.word)
            continue;
        if (count > 0)
            --count;
        if (count == 0)
            return r;
    }
    return -1;
}

QString NotInConspectNote(bool phraseMode, bool russian)
{
    if (phraseMode)
        return Tr(russian, "в конспект не входит", "not in the conspect");
    return Tr(russian, "(в конспект не входит)", "(not in the conspect)");
}

ConspectLookup ConspectKeyClick(const ConspectRow& row, bool lowerHalf)
{
    ConspectLookup l;
    // Tested before the words are taken, because firstWord of a separator would return "*" as a
    // word to look up.
    if (row.key.isEmpty() || row.isSeparator())
        return l;
    l.LookupWord = row.isTwoWords() && lowerHalf ? row.secondWord() : row.firstWord();
    l.LookupIndex = row.code;
    // A key made up of nothing but a bracketed note has an empty word, and the click then brings
    // up nothing.
    l.valid = !l.LookupWord.isEmpty();
    return l;
}
