// One printed page of a main (OS) or additional (DS) vocabulary.
//
// The file is read character by character from ResumePosition; runs of text
// are drawn at columns derived from the headword line, and the leading blanks
// of a continuation line pick one of those columns. Pages break at blank lines
// between entries; the lines drawn after the last blank line that fitted are
// wiped and laid out again on the next page.
#include "print/PrintJob.h"

#include "store/Tails.h"

namespace {
// Zero is excluded, so a line beginning with 0 counts as unnumbered when its column is picked.
bool IsDigit1to9(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}
// Only these digits are taken as the homonym digit in LookupIndex; 0 and 5 to 9 are passed over.
bool IsDigit1to4(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('4');
}
}

void PrintLayout::OSDrawing(int& FirstST, int& LastST)
{
    // The flags argument has no effect here, because section markers are only recognised when ds
    // is true.
    VocabularyDrawing(false, QString(), FirstST, LastST);
}

// The first three characters of GXZ each decide whether one foldable section is printed ("1") or
// skipped (anything else).
void PrintLayout::DSDrawing(const QString& GXZ, int& FirstST, int& LastST)
{
    VocabularyDrawing(true, GXZ, FirstST, LastST);
}

// Moves y on by 100 units, more than the 60 of a text line. Italic and underline are switched off
// again, but the variable font, its size and the non-bold setting stay in force for the caller.
void PrintLayout::SectionHeading(const QString& text, int& y, int leftMargin)
{
    C.Font.Name = m_set.VariableFont;
    C.Font.Size = Size(1152);
    C.Font.Bold = false;
    C.Font.Italic = true;
    C.Font.Underline = true;
    C.TextOut(leftMargin, y, text);
    C.Font.Italic = C.Font.Underline = false;
    y += L(100);
}

// Lays out one page and leaves in ResumePosition where the next one starts, or 0 when the text is
// finished. FirstST is the first transcription slot used on this page; LastST is a value of
// TranscriptionCounter, so it is one past the last slot whose headword stays on the page. The
// column variables are local and start afresh on each page, while IdiomsSection and
// TranscriptionCounter carry over.
void PrintLayout::VocabularyDrawing(bool ds, const QString& GXZ, int& FirstST, int& LastST)
{
    const double s = PageScale;
    const int W = C.PageWidth();
    const int H = C.PageHeight();
    // Compared with y after a line advance, so it bounds the top of the next line and not the
    // bottom of the last one.
    const double limit = H - 50 * s;
    // Padding makes at(0) to at(2) valid for a short GXZ: "1" becomes "100", which prints the
    // first foldable section and folds the other two.
    const QString flags = GXZ.leftJustified(3, QLatin1Char('0'));
    const bool conspectVocabulary = m_suffix == QStringLiteral(" к конспекту");
    const bool firstPage = m_atDocumentStart;

    // Page set-up.
    ClearSpanTable();
    // Span slots are counted from 1; n is the slot that is open or will be opened next.
    int n = 1;
    C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
    const int leftMargin = W / 6;
    int x = leftMargin;
    int y = firstPage ? L(700) : L(260);
    LookupIndex.clear();
    int lastFitSlot = 0;
    FirstST = TranscriptionCounter;

    const int pageStart = firstPage ? DocumentStart() : ResumePosition;
    int p = pageStart;
    // A resume position is the newline that ended the last kept line, so it and the blank lines
    // after it are skipped to keep the page from starting with a gap.
    while (At(p) == QLatin1Char('\n'))
        ++p;

    QString pending;
    int meaningCol = leftMargin;
    // Continuation lines of a numbered meaning align with the text after "1. ", not with the
    // number.
    int numberedIndent = leftMargin + C.TextWidth(QStringLiteral("1. "));
    int italicCol = leftMargin, parenCol = leftMargin;
    bool italicTaken = false, italicSets = false;
    int headwordLength = 0, italicEnd = 0, parenStart = 0;
    bool parenOpen = false;
    int leading = 0;
    bool lineStart = true, column0 = true, headerWord = false, dropHigher = false;
    int resumeCandidate = pageStart;
    int bottomLastFit = y;
    bool fitted = false;   // a blank line fitted on this page
    // The last complete line that fitted, and the first line of the page: the
    // page is cut there when no blank line fitted (an entry taller than a page).
    int lineFitPos = 0, lineFitBottom = 0, lineFitSlot = 0;
    int firstLinePos = 0, firstLineBottom = 0, firstLineSlot = 0;
    int newlineRun = 0;
    bool headwordPrinted = false, noTranslationOpen = false;
    bool stop = false;

    // When both settings name the same font this is false, and the small offsets for fixed-pitch
    // text are not applied.
    auto isFixed = [&] { return C.Font.Name == m_set.FixedFont && C.Font.Name != m_set.VariableFont; };
    auto drawPending = [&](int dy) { DrawPending(x, y + dy, pending); };
    auto genericSkip = [&] {
        if (SkipTag(p))
            stop = true;   // the closing "</pre>": the vocabulary is finished
    };
    // Stops on the first of the two newlines with lineStart off, so the main loop handles it as
    // the end of a text line and the second as a blank line.
    auto skipToBlankLine = [&] {
        const int q = Find(QStringLiteral("\n\n"), p);
        p = q == 0 ? Len() + 1 : q;
        lineStart = false;
    };
    // Finds the next tag with a single character inside, such as "<b>". A closing tag like "</i>"
    // is passed over, as its third character is not ">".
    auto toNextThreeCharTag = [&] {
        int q = p;
        while (q <= Len() && !(At(q) == QLatin1Char('<') && At(q + 2) == QLatin1Char('>')))
            ++q;
        p = q;
    };

    // Lines below the limit are still laid out, because a page is left only at a blank line, at a
    // section marker without room, or at the end of the text. Whatever ran over is wiped
    // afterwards.
    while (!stop && p <= Len()) {
        QChar c = At(p);

        // ---- a line start
        if (lineStart) {
            if (c == QLatin1Char('\n')) {   // a blank line
                if (!pending.isEmpty())
                    drawPending(0);
                y += L(60);
                pending.clear();
                if (y > limit)
                    break;   // the page is full
                // The position is committed only once the blank line itself has fitted. It is the
                // newline ending the last text line, so further blank lines in a row commit the
                // same place.
                ResumePosition = resumeCandidate;
                fitted = true;
                // At scale 1, a text line at 1000 moves y to 1060 and the blank line to 1120; the
                // wipe then starts near 1070, below the kept text.
                bottomLastFit = y - L(50);
                lastFitSlot = TranscriptionCounter;
                ++p;
                ++newlineRun;
                column0 = true;
                leading = 0;
                continue;
            }
            // A conspect vocabulary may start its idioms without a marker: two or more blank lines
            // after a printed headword give newlineRun 3 or more. The tests for "i" leave a real
            // "<i" marker to the marker code below, so the heading is not printed twice.
            if (ds && conspectVocabulary && headwordPrinted && !IdiomsSection && newlineRun >= 3
                && At(p) != QLatin1Char('i') && At(p + 1) != QLatin1Char('i')
                && At(p + 2) != QLatin1Char('i')) {
                y -= L(60);
                SectionHeading(QStringLiteral("Идиомы"), y, leftMargin);
                IdiomsSection = true;
                if (At(p) == QLatin1Char('\n'))
                    y -= L(60);
            }
            newlineRun = 0;
            if (column0) {
                // A line starting in column 0 holds a headword or a header word; an indented line
                // continues the entry above.
                headerWord = c != QLatin1Char(' ');
                if (headerWord)
                    leading = 0;
            }
            column0 = false;
            while (At(p) == QLatin1Char(' ')) {
                pending += QLatin1Char(' ');
                ++leading;
                ++p;
            }
            if (p > Len())
                break;
            c = At(p);
            // The column is settled at the first text character or font tag. Other tags leave
            // lineStart set, so a line opening with "<i>" gets its column from the character after
            // the tag.
            if (c != QLatin1Char('<') || At(p + 1) == QLatin1Char('f')) {
                x = meaningCol;
                if (c == QLatin1Char('1'))
                    x -= L(24);
                // The file aligns by character count, the page by measured widths, so leading
                // blanks are translated into a stored column. Later tests override earlier ones.
                // With headwordLength 12, a line with 15 blanks goes to numberedIndent, unless it
                // starts with a digit from 1 to 9 and so opens a meaning of its own.
                if (leading == headwordLength + 3 && !IsDigit1to9(c))
                    x = numberedIndent;
                // With italicEnd 14, 15 blanks mean text just after the italics and one space, and
                // 18 the same place past a "1. ".
                if (italicEnd > 0 && (leading == italicEnd + 4 || leading == italicEnd + 1))
                    x = italicCol;
                // With parenStart 8, the additional vocabulary accepts 9 to 11 blanks, while the
                // main one accepts any count up to 11.
                if (parenStart > 0) {
                    const int d = leading - parenStart;
                    if (ds ? (d >= 1 && d <= 3) : d < 4)
                        x = parenCol;
                }
                pending.clear();
                C.Font.Name = m_set.VariableFont;
                lineStart = false;
            }
            // A line of blanks only is handled as a text line with nothing on it, not as a blank
            // line, so it does not commit a resume position by itself.
            if (c == QLatin1Char('\n'))
                continue;
        }
        if (c != QLatin1Char('\n'))
            newlineRun = 0;

        // ---- tags
        if (c == QLatin1Char('<')) {
            const QChar t = At(p + 1);
            if (ds && (StartsAt(p, QStringLiteral("</bl")) || StartsAt(p, QStringLiteral("<bl")))) {
                p = PastTag(p);
                continue;
            }
            if (t == QLatin1Char('/')) {
                // In a header word nothing is drawn yet: the text stays pending until the blank
                // after the word decides whether it is drawn or dropped.
                if (!headerWord) {
                    const bool fixed = isFixed();
                    drawPending(fixed ? L(5) : 0);
                    // italicCol is taken after the pending italics are drawn, when x stands at
                    // their end.
                    if (StartsAt(p, QStringLiteral("</i")) && italicSets) {
                        italicCol = x + C.TextWidth(QStringLiteral(" ")) + RoundEven(s);
                        italicTaken = true;
                        italicSets = false;
                    }
                    if (fixed)
                        x += L(4);
                    C.Font.Name = m_set.VariableFont;
                    // A "</f" that closes an open span keeps bold and italic as they are, so
                    // coloured words inside italics do not end them. Other closing tags reset
                    // both.
                    if (!(StartsAt(p, QStringLiteral("</f")) && EndSpan(n, x)))
                        C.Font.Bold = C.Font.Italic = false;
                }
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('B')) {
                const int w = C.TextWidth(pending);
                C.TextOut(x, y, pending);
                x += w + L(6);
                pending.clear();
                // The text of this tag is drawn later, when its closing tag arrives; the fixed
                // font set here is what makes that code lower the text by 5 units.
                if (!ds || !IdiomsSection)
                    C.Font.Name = m_set.FixedFont;
                C.Font.Bold = true;
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('a')) {
                if (At(p + 2) == QLatin1Char(' ') && At(p + 3) == QLatin1Char('h')) {
                    genericSkip();
                    continue;
                }
                const int afterTag = PastTag(p);
                if (!ds) {
                    LookupIndex.clear();
                    // There is no break, so the last matching digit in the tag wins: a tag
                    // containing "12" gives "2".
                    if (pending.isEmpty())
                        for (int q = p; q < afterTag && q <= Len(); ++q)
                            if (IsDigit1to4(At(q)))
                                LookupIndex = At(q);
                }
                p = PastTag(afterTag);   // this tag and the next one
                // The headword or text behind the anchor must still be treated as the beginning of
                // the line. column0 stays off, so headerWord keeps its value.
                lineStart = true;
                continue;
            }
            if (t == QLatin1Char('b')) {
                if (ds && noTranslationOpen) {
                    // The rest of the section is a plain list, one line each.
                    C.Font.Name = m_set.VariableFont;
                    C.Font.Bold = true;
                    p = PastTag(p);
                    // Runs to the next tag or the end of the text without returning to the main
                    // loop, so no resume position is committed inside the list.
                    while (p <= Len()) {
                        while (At(p) == QLatin1Char(' '))
                            ++p;
                        QString line;
                        while (p <= Len() && At(p) != QLatin1Char('\n') && At(p) != QLatin1Char('<'))
                            line += Koi2Win(At(p++));
                        C.TextOut(x, y, line);
                        y += L(60);
                        if (At(p) == QLatin1Char('\n') && At(p + 1) == QLatin1Char('\n'))
                            y += L(60);
                        if (p > Len() || At(p) == QLatin1Char('<'))
                            break;
                        ++p;
                    }
                    C.Font.Bold = false;
                    stop = true;
                    break;
                }
                // A headword.
                headerWord = false;
                C.Font.Name = (ds && IdiomsSection) ? m_set.VariableFont : m_set.FixedFont;
                C.Font.Bold = true;
                // These counts describe the current entry only; left over from the previous one,
                // they would send its continuation lines to wrong columns.
                headwordLength = italicEnd = parenStart = 0;
                parenOpen = false;
                dropHigher = false;
                p = PastTag(p);
                QString word;
                while (p <= Len() && At(p) != QLatin1Char('<')) {
                    word += At(p++);
                    // headwordLength counts characters up to where the meaning starts, tags
                    // excluded. In the main vocabulary, "cat", two blanks, a five-character
                    // bracket and two more blanks give 3 + 2 + 5 + 2 = 12.
                    ++headwordLength;
                }
                p = PastTag(p);
                int k = 0;
                while (At(p) == QLatin1Char(' ')) {
                    ++k;
                    ++headwordLength;
                    ++p;
                }
                // The bracketed transcription is only counted, not copied; its place on the page
                // is taken by what PrintTranscription measures below.
                if (!ds && At(p) == QLatin1Char('[')) {
                    while (p <= Len() && At(p) != QLatin1Char(']')) {
                        ++headwordLength;
                        ++p;
                    }
                    if (At(p) == QLatin1Char(']')) {
                        ++headwordLength;
                        ++p;
                    }
                    while (At(p) == QLatin1Char(' ')) {
                        ++k;
                        ++headwordLength;
                        ++p;
                    }
                }
                const int w = C.TextWidth(word);
                const bool withTranscription = !ds || !IdiomsSection;
                C.TextOut(x, y + (ds ? (IdiomsSection ? 0 : 5) : L(5)), word);
                x += w + L(20);
                if (withTranscription) {
                    // Used when no anchor before the headword gave a digit: the first digit from 1
                    // to 4 after "<a n" on the rest of the same line is taken.
                    if (!ds && LookupIndex.isEmpty()) {
                        int e = Find(QStringLiteral("\n"), p);
                        if (e == 0)
                            e = Len() + 1;
                        const int a = Find(QStringLiteral("<a n"), p);
                        if (a > 0 && a < e)
                            for (int q = a; q < e; ++q)
                                if (IsDigit1to4(At(q))) {
                                    LookupIndex = At(q);
                                    break;
                                }
                    }
                    const int before = x;
                    // The dummy pass may move x, which reserves room for the transcription before
                    // the meaning is placed. The counter then points at the next free slot.
                    if (TranscriptionCounter <= SavedTranscriptionSlots) {
                        SavedTranscriptions[TranscriptionCounter].Top = y;
                        SavedTranscriptions[TranscriptionCounter].Left = x;
                        SavedTranscriptions[TranscriptionCounter].Text.clear();
                        PrintTranscription(rdDummy, TranscriptionCounter, word, y, x);
                        ++TranscriptionCounter;
                    } else {
                        LookupIndex.clear();   // past the last slot: no transcription
                    }
                    if (!ds)
                        x += L(12 * k);
                    else if (!(x == before && At(p) == QLatin1Char(',')))
                        x += L(20);
                }
                meaningCol = x;
                if (ds && At(p) == QLatin1Char('-'))
                    meaningCol += L(31);
                C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
                lineStart = false;
                if (ds && At(p) == QLatin1Char(',')) {
                    // Drawn 17 units back, inside the gap already added after the headword or its
                    // transcription.
                    C.TextOut(x - L(17), y, QStringLiteral(","));
                    x += L(12);
                    ++p;
                }
                numberedIndent = C.TextWidth(QStringLiteral("1. ")) + meaningCol;
                if (At(p) == QLatin1Char('(')) {
                    parenOpen = true;
                    // Remembers the character column of the parenthesis, to be compared with the
                    // leading blanks of later lines.
                    parenStart = headwordLength;
                    x += L(10);
                    meaningCol = x;
                }
                headwordPrinted = true;
                continue;
            }
            if (t == QLatin1Char('f')) {
                // The text before the tag must be drawn first, so that x is where the coloured
                // span begins. The colour is read before the tag is skipped.
                drawPending(0);
                OpenSpan(n, x, y, FontTagColour(p));
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('h')) {
                pending.clear();
                C.Font = PrintFont {m_set.VariableFont, Size(1536), true, false, true};
                y += L(100);
                // Two opening tags are skipped before the heading text and two closing ones after
                // it.
                p = PastTag(PastTag(p));
                QString heading;
                while (p <= Len() && At(p) != QLatin1Char('<'))
                    heading += Koi2Win(At(p++));
                C.TextOut(x, y, heading);
                C.Font.Size = Size(1152);
                y += L(120);
                C.Font.Bold = C.Font.Italic = C.Font.Underline = false;
                p = PastTag(p);
                genericSkip();
                continue;
            }
            // In the additional vocabulary an "<i" tag with more than its name is a section
            // marker; the plain "<i>" is handled further down. The fourth and fifth characters
            // after the first double quote tell which section it is.
            if (t == QLatin1Char('i') && ds && At(p + 2) != QLatin1Char('>')) {
                // A section marker.
                const int quote = Find(QStringLiteral("\""), p);
                const QChar m4 = quote > 0 ? At(quote + 4) : QChar();
                const QChar m5 = quote > 0 ? At(quote + 5) : QChar();
                // Without room the page ends before the heading is drawn, and the marker is met
                // again on the next page.
                const bool room = y <= limit;
                auto heading = [&](const QString& text) {
                    SectionHeading(text, y, leftMargin);
                    p = PastTag(p);
                    // The file's own text between the marker and the next tag is skipped, since
                    // the heading drawn here replaces it.
                    const int lt = Find(QStringLiteral("<"), p);
                    p = lt == 0 ? Len() + 1 : lt;
                };
                auto foldable = [&](QChar flag, const QString& text) {
                    if (flag == QLatin1Char('1')) {
                        if (!room) {
                            // A lambda cannot break out of the page loop, so it sets stop; y is
                            // still beyond the limit, so the end-of-page code does not take this
                            // for the end of the text.
                            stop = true;
                            return;
                        }
                        heading(text);
                    } else {
                        skipToBlankLine();
                        // The end of the skipped block and the blank line after it add 120 units
                        // again, so a folded section moves y up by 60 in all.
                        y -= L(180);
                    }
                };
                if (m4 == QLatin1Char('c')) {
                    foldable(flags.at(1), QStringLiteral("Неупотребимые"));
                } else if (m4 == QLatin1Char('g') && m5 == QLatin1Char('a')) {
                    foldable(flags.at(0), QStringLiteral("Уже известные"));
                } else if (m4 == QLatin1Char('u')) {
                    foldable(flags.at(2), QStringLiteral("Взять на заметку"));
                } else if (m4 == QLatin1Char('g') && m5 == QLatin1Char('d')) {
                    if (!room)
                        break;
                    y += L(60);
                    heading(QStringLiteral("Идиомы"));
                    IdiomsSection = true;
                    toNextThreeCharTag();
                } else if (m4 == QLatin1Char('r') && m5 == QLatin1Char('d')) {
                    if (!room)
                        break;
                    // No extra gap is added when the heading is the first thing on the first page.
                    if (!(firstPage && y == L(700)))
                        y += L(60);
                    heading(QStringLiteral("Слова"));
                    toNextThreeCharTag();
                } else if (m4 == QLatin1Char('v')) {
                    // From here on, the next "<b" tag starts the plain list instead of a headword.
                    noTranslationOpen = true;
                    if (!room)
                        break;
                    y -= L(60);
                    heading(QStringLiteral("Без перевода"));
                    IdiomsSection = true;
                } else {
                    genericSkip();
                }
                continue;
            }
            if (t == QLatin1Char('i')) {
                drawPending(0);
                C.Font.Name = m_set.VariableFont;
                C.Font.Italic = true;
                italicSets = false;
                if (At(p - 1) == QLatin1Char('(')) {
                    italicSets = false;
                } else if ((At(p - 2) == QLatin1Char('.') && At(p - 3).isDigit())
                           || At(p - 2) == QLatin1Char(' ')) {
                    italicSets = true;
                    const int from = PastTag(p);
                    int e = Find(QStringLiteral("<"), from);
                    if (e == 0)
                        e = Len() + 1;
                    italicEnd = headwordLength + (e - from);
                } else {
                    // Elsewhere italics set the column only until one has been taken on this page.
                    italicSets = !italicTaken;
                }
                genericSkip();
                continue;
            }
            genericSkip();
            continue;
        }

        // ---- other characters
        if (c == QLatin1Char('\n')) {
            // Kept as a candidate only; it becomes ResumePosition if a blank line follows and
            // fits.
            resumeCandidate = p;
            drawPending(0);
            // Read after the pending text is drawn, so an open span is underlined up to the end of
            // that text before it goes on in the next line.
            const int lastX = C.PenX();
            y += L(60);
            x = leftMargin;
            CarrySpan(n, lastX, meaningCol);
            if (y <= limit) {
                lineFitPos = p;
                lineFitBottom = y;   // the top of the next line
                lineFitSlot = TranscriptionCounter;
            }
            if (firstLinePos == 0) {
                // Recorded even if the line overran the limit, so that a page always has a cut
                // that moves forward.
                firstLinePos = p;
                firstLineBottom = y;
                firstLineSlot = TranscriptionCounter;
            }
            lineStart = true;
            column0 = true;
            leading = 0;
            newlineRun = 1;
            ++p;
            continue;
        }
        // The first blank ends a header word that is not a headword. One ending in "]" is not
        // drawn; the others go to the left margin, and the meaning after them returns to its own
        // column.
        if (c == QLatin1Char(' ') && headerWord) {
            headerWord = false;
            x = leftMargin + L(10);
            C.Font.Name = m_set.VariableFont;
            if (At(p - 1) == QLatin1Char(']'))
                dropHigher = true;   // the word is dropped; later header words go one line higher
            else
                C.TextOut(x, dropHigher ? y - L(60) : y, pending);
            C.Font.Bold = C.Font.Italic = false;
            pending.clear();
            x = meaningCol;
            // leading holds the length of the header word, so col is the character column of the
            // text after it: 5 characters and 10 blanks give 15, compared as for an indented line.
            int col = leading;
            while (At(p) == QLatin1Char(' ')) {
                ++col;
                ++p;
            }
            if (col == headwordLength + 3 && !IsDigit1to9(At(p)))
                x = numberedIndent;
            continue;
        }
        pending += Koi2Win(c);
        if (parenOpen && c == QLatin1Char(')')) {
            parenOpen = false;
            int b = 0;
            while (At(p + 1 + b) == QLatin1Char(' '))
                ++b;
            // Includes the blanks after the parenthesis, so later lines align with the text that
            // follows them.
            parenCol = x + C.TextWidth(pending + QString(b, QLatin1Char(' ')));
        }
        if (headerWord)
            ++leading;
        // The blank in the text is still added on the next turn, so the gap after ")" becomes two
        // blanks wide.
        if (c == QLatin1Char(')') && At(p + 1) == QLatin1Char(' '))
            pending += QLatin1Char(' ');
        ++p;
    }
    // Text that ends without a newline still has its last run waiting here.
    if (!pending.isEmpty() && p > Len())
        drawPending(0);

    // ---- end of page
    LastST = lastFitSlot;
    int wipeFrom = ds ? bottomLastFit : bottomLastFit - L(2);
    // With y within the limit, the loop can only have ended at the end of the text or its closing
    // tag, so nothing is left to print.
    if (y <= limit) {
        ResumePosition = 0;
        LastST = TranscriptionCounter;   // every measured line stayed on the page
    } else if (!fitted) {
        // No blank line fitted: an entry taller than the page. Cut it at the
        // last line that fitted, or after the page's first line.
        if (lineFitPos > pageStart) {
            ResumePosition = lineFitPos;
            wipeFrom = lineFitBottom;
            LastST = lineFitSlot;
        } else if (firstLinePos > 0) {
            ResumePosition = firstLinePos;
            wipeFrom = firstLineBottom;
            LastST = firstLineSlot;
        } else {
            ResumePosition = 0;   // no line ended: the text ended on this page
            LastST = TranscriptionCounter;
        }
    }
    C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
    Underlining();
    // The wipe comes after Underlining, so underlines belonging to the lines moved to the next
    // page are removed with them. On the last page nothing is wiped.
    if (ResumePosition > 0)
        C.FillWhite(0, wipeFrom, W, H);
}
