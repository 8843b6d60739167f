/*
 * Implements the click map, the reading of a clicked cell, and the scanners and run builders
 * shared by the text parsers. Parsers write characters through an emitter and note positions in
 * it; those positions become formatting runs, with empty ones dropped on the way. Map cells filled
 * during parsing are later read back as a word to look up or a section to switch on.
 */
#include "texts/TextRuns.h"

#include "store/Tails.h"
#include "texts/TextWalk.h"
#include "texts/Transcription.h"

QString WordMap::cell(int line, int column) const
{
    if (line < 0 || line >= Lines || column < 0 || column >= Columns)
        return {};
    // Line and column share one key, line * 81 + column, so (2, 5) is 167. Keys cannot collide
    // because columns outside 0 to 80 are turned away first.
    return cells_.value(line * Columns + column);
}

void WordMap::set(int line, int column, const QString& value)
{
    if (line < 0 || line >= Lines || column < 0 || column >= Columns)
        return;
    // Empty cells are not stored, which lets isEmpty and appendToLine treat every stored cell as
    // filled.
    if (value.isEmpty())
        cells_.remove(line * Columns + column);
    else
        cells_.insert(line * Columns + column, value);
}

void WordMap::setRange(int line, int from, int to, const QString& value)
{
    if (line < 0 || line >= Lines)
        return;
    // The range is clipped to the table: -3 to 100 sets columns 0 to 80, and a `from` beyond `to`
    // sets nothing.
    for (int c = qMax(from, 0); c <= to && c < Columns; ++c)
        set(line, c, value);
}

void WordMap::appendToLine(int line, const QString& suffix)
{
    if (line < 0 || line >= Lines)
        return;
    // Only cells already filled get the suffix, so the line's words must be set first. A second
    // call adds to the first: "bank1" would become "bank12".
    for (int c = 0; c < Columns; ++c) {
        auto it = cells_.find(line * Columns + c);
        if (it != cells_.end())
            it.value() += suffix;
    }
}

bool SearchesRootWord(const QString& type)
{
    return type == u"D" || type == u"Q" || type == u"I" || type == u"V";
}

HeadWord HeadWordOf(const QString& type, const QString& word, const QString& transcriptionCode,
                    const std::function<HeadWord()>& rootWord)
{
    // Without a callback the head word is empty; the current word is not used in its place.
    if (SearchesRootWord(type))
        return rootWord ? rootWord() : HeadWord {};
    return HeadWord {word, HomonymDigit(transcriptionCode)};
}

WordMapClick InterpretWordMapCell(const QString& cell, int ShownText)
{
    WordMapClick click;
    if (cell.isEmpty())
        return click;
    if (cell.front() == u'*') {
        // The G, X and Z digits of ShownText (4GXZ).
        QString digits = QString::number(ShownText).mid(1, 3);
        // Pads short numbers: 3 has no digits after the first and gives "000", while 4010 gives
        // "010".
        while (digits.size() < 3)
            digits += u'0';
        // The clicked section's digit is set to "1" and the other two are kept, so "*G" on 4010
        // asks for "110".
        QString g = digits.mid(0, 1), x = digits.mid(1, 1), z = digits.mid(2, 1);
        const QString which = cell.mid(1, 1);
        if (which == u"G")
            g = QStringLiteral("1");
        else if (which == u"X")
            x = QStringLiteral("1");
        else if (which == u"Z")
            z = QStringLiteral("1");
        else
            return click;
        // The kind is set only after the letter is recognised, so "*" followed by anything else
        // stays Nothing.
        click.kind = WordMapClick::SectionSwitch;
        click.GXZ = g + x + z;
        return click;
    }
    click.kind = WordMapClick::Word;
    const QChar last = cell.back();
    // "bank2" is split into "bank" and "2", while "bank5" stays whole because 5 is no homonym
    // digit.
    if (last >= u'1' && last <= u'4') {
        click.LookupIndex = QString(last);
        click.LookupWord = cell.left(cell.size() - 1);
    } else {
        click.LookupWord = cell;
    }
    return click;
}

namespace textwalk {

QString QuotedTitle(const QString& P, int from, int* after)
{
    if (after)
        *after = from;
    if (from < 0 || from >= P.size())
        return {};
    const int q1 = int(P.indexOf(u'"', from));
    if (q1 < 0)
        return {};
    const int q2 = int(P.indexOf(u'"', q1 + 1));
    if (q2 < 0)
        return {};
    if (after)
        *after = q2 + 1;
    return P.mid(q1 + 1, q2 - q1 - 1);
}

QString TagName(const QString& tag)
{
    // Index 0 is taken to be the "<". The name ends only at a blank, tab, line feed or ">", so
    // "<br/>" gives "br/".
    int k = 1;
    if (k < tag.size() && tag.at(k) == u'/')
        ++k;
    int e = k;
    while (e < tag.size() && tag.at(e) != u' ' && tag.at(e) != u'>' && tag.at(e) != u'\n'
           && tag.at(e) != u'\t')
        ++e;
    return tag.mid(k, e - k);
}

QString LastHomonymDigit(const QString& s)
{
    for (int k = int(s.size()) - 1; k >= 0; --k)
        if (s.at(k) >= u'1' && s.at(k) <= u'4')
            return QString(s.at(k));
    return {};
}

int FontTagKind(const QString& tag, int b, int g, int r)
{
    // Only the first "=" counts, and the value must follow it unquoted and in lower case:
    // color=red gives `r`, color="red" gives 0.
    const int eq = int(tag.indexOf(u'='));
    if (eq < 0 || eq + 1 >= tag.size())
        return 0;
    switch (tag.at(eq + 1).unicode()) {
    case u'b':
        return b;
    case u'g':
        return g;
    case u'r':
        return r;
    default:
        return 0;
    }
}

void PutHeadingLine(Emitter& out, QList<TextRun>& runs, int indent, const QString& heading,
                    const QString& tailTitle, const TextRun& headingLook)
{
    out.put(u'\n');
    out.blanks(indent);
    const int headingStart = out.pos();
    out.put(Koi2Win(heading));
    const int headingEnd = out.pos();
    // The title begins with blanks, and the grey run leaves them out: with four blanks before the
    // "(" it starts 4 characters after the heading.
    const int titleStart = out.pos() + int(tailTitle.indexOf(u'('));
    out.put(tailTitle);
    const int titleEnd = out.pos();
    out.put(u'\n');
    AddRun(runs, headingStart, headingEnd, headingLook);
    AddRun(runs, titleStart, titleEnd, Look(true, false, QColor(170, 170, 170), RunFont::Variable, -2));
}

void AddRun(QList<TextRun>& out, int start, int end, TextRun look)
{
    // A run still open has end -1 and is dropped here too, so runs must be closed before they are
    // handed over.
    if (end <= start)
        return;
    look.start = start;
    look.length = end - start;
    out.append(look);
}

void AppendRuns(QList<TextRun>& out, const QList<Run>& tags, const std::function<bool(int, TextRun&)>& look,
                const QList<Run>& texts, const TextRun& textLook)
{
    // Tag runs go first because runs are applied in order: where a text run overlaps one, its font
    // replaces the tag's font while the tag's colour remains.
    for (const Run& r : tags) {
        TextRun t;
        if (r.kind == 0 || !look(r.kind, t))
            continue;
        AddRun(out, r.start, r.end, t);
    }
    for (const Run& r : texts)
        AddRun(out, r.start, r.end, textLook);
}

TextRun Look(bool bold, bool italic, QColor color, RunFont font, int sizeDelta, bool underline)
{
    // Start and length stay 0 here; AddRun fills them in on its own copy, so one look can serve
    // many runs.
    TextRun t;
    t.bold = bold;
    t.italic = italic;
    t.color = color;
    t.font = font;
    t.sizeDelta = sizeDelta;
    t.underline = underline;
    return t;
}

}   // namespace textwalk
