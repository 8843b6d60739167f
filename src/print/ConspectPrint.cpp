// The printed conspect: each table of the file is parsed on its own into
// rows of a key and a marked-up text, the texts are wrapped into lines, and
// the rows are drawn as a ruled two-column table; a table that does not fit
// goes on on the next page.
#include "print/PrintJob.h"

#include "store/Tails.h"

// Fills the row slots from table ConspectTableNumber, starting at its row ConspectRowSkip. True
// means there is more to print: either rows beyond the slots (m_tableHasMoreRows) or an upper-case
// table end. False means a lower-case table end or a piece of the row structure that was not
// found. Rows stored before a false return stay in RowCount, so they can still be drawn.
bool PrintLayout::NewBreakingToLines()
{
    for (int k = 0; k < ConspectRowSlots; ++k) {
        RowKey[k].clear();
        RowMarkup[k].clear();
        RowText[k].clear();
        RowHeights[k] = 0;
    }
    RowCount = 0;
    m_tableHasMoreRows = false;

    int p = 10;
    // Positions count from 1 and Find gives 0 for no match. Table 1 needs no search, and each
    // higher number moves on by one "<TA".
    for (int t = 2; t <= ConspectTableNumber; ++t) {
        const int q = Find(QStringLiteral("<TA"), p + 1);
        if (q == 0)
            return false;
        p = q;
    }
    p = Find(QStringLiteral("#"), p);
    if (p == 0)
        return false;

    int row = 0;   // row of the table, counted from its first
    while (p > 0 && p <= Len()) {
        // Skipped rows are still parsed, because the next row is found only from the end of the
        // one before. With a skip of 40, row 42 goes to slot 2.
        const bool store = row >= ConspectRowSkip;
        const int k = row - ConspectRowSkip;
        if (store && k >= ConspectRowSlots) {
            m_tableHasMoreRows = true;   // these rows are printed by the next pass
            return true;
        }
        const int b = Find(QStringLiteral("<b>"), p);
        if (b == 0)
            return false;
        p = b + 3;
        QString key;
        while (p <= Len() && At(p) != QLatin1Char('<'))
            key += At(p++);
        const int td = Find(QStringLiteral("<td>"), p);
        if (td == 0)
            return false;
        // A second key counts only when its "<a" and "b>" both come before the "<td>" of the text.
        // The two are then packed into one string with a leading "2" and a comma, as in "2abc,de",
        // which GridDrawing and DrawTheCell recognise by the first character.
        const int a = Find(QStringLiteral("<a"), p);
        if (a > 0 && a < td) {
            const int bb = Find(QStringLiteral("b>"), a);
            if (bb > 0 && bb < td) {
                key = QLatin1Char('2') + key + QLatin1Char(',');
                for (int q = bb + 2; q <= Len() && At(q) != QLatin1Char('<'); ++q)
                    key += At(q);
            }
        }
        int e = Find(QStringLiteral("</t"), td + 4);
        if (e == 0)
            e = Len() + 1;
        QString markup, text;
        bool inTag = false;
        // One character after "<td>" and one before "</t" are left out. With td = 100 and e = 120,
        // positions 105 to 118 are copied.
        for (int q = td + 5; q < e - 1; ++q) {
            const QChar c = Koi2Win(At(q));
            markup += c;
            // The flag is set before the text test and cleared after it, so both angle brackets
            // stay out of RowText while RowMarkup keeps the whole tag.
            if (c == QLatin1Char('<'))
                inTag = true;
            if (!inTag)
                text += c;
            if (c == QLatin1Char('>'))
                inTag = false;
        }
        if (store) {
            RowKey[k] = key;
            RowMarkup[k] = markup;
            RowText[k] = text;
            RowCount = k + 1;
        }
        ++row;
        // On to the next row, or the end of the table.
        const int hash = Find(QStringLiteral("#"), e);
        const int lower = Find(QStringLiteral("ble"), e);
        const int upper = Find(QStringLiteral("BLE"), e);
        int next = 0;
        // The nearest marker decides: "#" opens another row, "BLE" ends a table with more to come,
        // "ble" ends the last one. Zeros must be passed over, or a missing marker would win as the
        // smallest.
        for (int cand : {hash, lower, upper})
            if (cand > 0 && (next == 0 || cand < next))
                next = cand;
        if (next == 0)
            return false;
        if (next == upper)
            return true;
        if (next == lower)
            return false;
        p = hash;
    }
    return false;
}

// Wraps, fits and draws the rows from ConspectContinueRow on, then records where the next page
// resumes. Wrapping rewrites RowMarkup and a cut row keeps just its drawn lines, so a continued
// table needs its rows parsed again by NewBreakingToLines before the next call.
void PrintLayout::GridDrawing()
{
    const double s = PageScale;
    const int W = C.PageWidth();
    const int H = C.PageHeight();
    C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
    const int keyColumnWidth = RoundEven(GridPrintFactor * m_set.GridKeyColumnWidth * s);
    const int textColumnWidth = W * 8 / 10 - keyColumnWidth;
    const int line = RoundEven(GridPrintFactor * m_set.GridRowHeight * s);
    const int wrap = textColumnWidth - L(120);

    const int from = std::clamp(ConspectContinueRow, 0, ConspectRowSlots);
    for (int r = from; r < RowCount; ++r)
        RowHeights[r] = line;

    // Wrapping: "@" marks a line break in the markup.
    for (int r = from; r < RowCount; ++r) {
        const QString plain = RowText[r];
        const QString markup = RowMarkup[r];
        // A row that fits is wrapped only if it has a "<br>", yet the break itself is taken at a
        // line feed in the plain text, since tags are absent there.
        if (!(C.TextWidth(plain) > wrap || markup.contains(QStringLiteral("<br>"))))
            continue;
        QString out;
        // pp walks the plain text and mp the markup; count is the number of plain characters
        // already copied from the markup, which keeps the two in step.
        int pp = 0, mp = 0, count = 0;
        while (true) {
            int brk = -1, lastBlank = -1, i = pp;
            QString taken;
            while (i < plain.size()) {
                const QChar ch = plain.at(i);
                if (ch == QLatin1Char('\n')) {
                    brk = i;
                    break;
                }
                taken += ch;
                if (ch == QLatin1Char(' '))
                    lastBlank = i;
                // For "aaa bbb ccc" that gets too wide at index 9, the last blank gives brk = 7
                // and the next line starts at 8. The pp + 1 makes even a single overwide character
                // advance the loop.
                if (C.TextWidth(taken) > wrap) {
                    // Too wide: break at the last blank, or before this
                    // character when the line has none.
                    brk = lastBlank >= pp ? lastBlank : std::max(i, pp + 1);
                    break;
                }
                ++i;
            }
            if (brk < 0) {
                out += markup.mid(mp);
                break;
            }
            // Tags are copied whole without raising count, because brk is an index into the plain
            // text.
            while (mp < markup.size() && count < brk) {
                if (markup.at(mp) == QLatin1Char('<')) {
                    while (mp < markup.size() && markup.at(mp) != QLatin1Char('>'))
                        out += markup.at(mp++);
                    if (mp < markup.size())
                        out += markup.at(mp++);
                } else {
                    out += markup.at(mp++);
                    ++count;
                }
            }
            const bool atBlank = brk < plain.size()
                && (plain.at(brk) == QLatin1Char(' ') || plain.at(brk) == QLatin1Char('\n'));
            // A closing tag right at the break is pulled in front of the "@", so that a style or
            // span ends on the line it belongs to. A blank after it is copied too and must be
            // counted, or later breaks would slip by one.
            if (markup.mid(mp, 2) == QStringLiteral("</")) {
                while (mp < markup.size() && markup.at(mp) != QLatin1Char('>'))
                    out += markup.at(mp++);
                if (mp < markup.size())
                    out += markup.at(mp++);
                if (mp < markup.size() && markup.at(mp) == QLatin1Char(' ')) {
                    out += markup.at(mp++);
                    ++count;
                }
            }
            out += QLatin1Char('@');
            RowHeights[r] += line;
            pp = atBlank ? brk + 1 : brk;
            // The blank or line feed of the break stays in the markup after
            // "@" and is skipped when the cell is drawn.
            if (mp >= markup.size())
                break;
        }
        RowMarkup[r] = out;
        // Five lines share the height of four: DrawTheCell steps down by less than a full row
        // height per line, and it has its own starting offset for five.
        if (RowHeights[r] == 5 * line)
            RowHeights[r] = 4 * line;
    }
    // Two key words are drawn one above the other, so such a row needs two lines of height even
    // when its text has one.
    for (int r = from; r < RowCount; ++r)
        if (RowKey[r].startsWith(QLatin1Char('2')) && RowHeights[r] == line)
            RowHeights[r] = 2 * line;

    // A row taller than a page goes on from the line where the last page cut it.
    if (ConspectContinueLine > 0 && from < RowCount) {
        QStringList parts = RowMarkup[from].split(QLatin1Char('@'));
        // The lines already printed are dropped after wrapping, since the count refers to wrapped
        // lines. Of 30 lines with ConspectContinueLine = 20, the last 10 remain and the height
        // becomes 10 lines.
        if (ConspectContinueLine < parts.size()) {
            parts = parts.mid(ConspectContinueLine);
            RowMarkup[from] = parts.join(QLatin1Char('@'));
            RowHeights[from] = int(parts.size()) * line;
        }
    }

    // Fitting the rows.
    const int top = RoundEven(ConspectY * s);
    const double limit = H - 100 * s;
    int bottom = top;
    int end = from;   // rows from..end-1 are drawn
    ConspectTableContinues = false;
    // Only an empty page justifies a cut; below another table the row is moved to the next page
    // instead.
    if (m_conspectPageEmpty && from < RowCount && top + RowHeights[from] > limit) {
        // A row taller than the room of a whole page: cut it between its
        // lines; the rest goes on on the next page.
        const int fits = std::max(1, int((limit - top) / std::max(1, line)));
        QStringList parts = RowMarkup[from].split(QLatin1Char('@'));
        if (fits < parts.size()) {
            RowMarkup[from] = parts.mid(0, fits).join(QLatin1Char('@'));
            RowHeights[from] = fits * line;
            bottom = top + RowHeights[from];
            end = from + 1;
            ConspectContinueRow = from;
            ConspectContinueLine += fits;
            ConspectTableContinues = true;
        }
    }
    if (!ConspectTableContinues) {
        for (int r = from; r < RowCount; ++r) {
            bottom += RowHeights[r];
            if (r == RowCount - 1) {
                end = RowCount;
                break;
            }
            // The row that crosses the limit is taken off again, so bottom is the lower edge of
            // the rows really drawn and end is the first row left over.
            if (bottom > limit) {
                bottom -= RowHeights[r];
                end = r;
                ConspectTableContinues = true;
                break;
            }
        }
        if (ConspectTableContinues && end == from && m_conspectPageEmpty) {
            bottom += RowHeights[from];   // cannot happen after the cut above; never loop
            end = from + 1;
        }
        ConspectContinueRow = ConspectTableContinues ? end : 0;
        // The line offset belongs to the first row, so it is cleared once that row is drawn and
        // kept when nothing was.
        if (end > from)
            ConspectContinueLine = 0;
    }
    if (end == from && RowCount > 0) {
        // Not even the first row fits below the previous table: the table
        // starts on the next page.
        ConspectY = RoundEven(bottom / s);
        return;
    }

    // Rules.
    const int left = W / 10;
    const int right = W * 8 / 10 + W / 10;
    C.PenWidth = 0;
    C.PenDotted = true;
    int rowTop = top;
    // The rules use the same running sum of RowHeights as the cells below; a height changed in
    // between would shift the text off its lines.
    for (int r = from; r < end; ++r) {
        C.MoveTo(left, rowTop);
        C.LineTo(right, rowTop);
        rowTop += RowHeights[r];
    }
    C.MoveTo(left, bottom);
    C.LineTo(right, bottom);
    for (int vx : {left, left + keyColumnWidth, right - 1}) {
        C.MoveTo(vx, top);
        C.LineTo(vx, bottom);
    }
    C.PenDotted = false;

    // Cells.
    rowTop = top;
    for (int r = from; r < end; ++r) {
        DrawTheCell(0, r, QPoint(left, rowTop));
        rowTop += RowHeights[r];
    }
    rowTop = top;
    for (int r = from; r < end; ++r) {
        DrawTheCell(1, r, QPoint(left + keyColumnWidth, rowTop));
        rowTop += RowHeights[r];
    }
    // From here on a tall first row of a following table is no longer cut on this page.
    if (end > from)
        m_conspectPageEmpty = false;
    // ConspectY is kept unscaled and multiplied by PageScale on use. With bottom = 1200 and a
    // scale of 0.5 it is 2400 plus the gap between tables.
    ConspectY = RoundEven(bottom / s) + 6 * m_set.GridRowHeight;
}

// Draws one cell with its top left corner at Rect: column 0 is the key in bold, any other column
// the wrapped markup. It relies on the heights and "@" marks set by GridDrawing.
void PrintLayout::DrawTheCell(int ACol, int ARow, QPoint Rect)
{
    if (ARow < 0 || ARow >= ConspectRowSlots)
        return;
    const double s = PageScale;
    const int line = RoundEven(GridPrintFactor * m_set.GridRowHeight * s);
    const int keyColumnWidth = RoundEven(GridPrintFactor * m_set.GridKeyColumnWidth * s);
    const int left = Rect.x(), top = Rect.y();
    const QString& key = RowKey[ARow];
    const bool twoWords = key.startsWith(QLatin1Char('2'));
    C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};

    if (ACol == 0) {
        C.Font.Bold = true;
        auto centred = [&](const QString& t, int y) {
            C.TextOut(left + (keyColumnWidth - C.TextWidth(t)) / 2, y, t);
        };
        if (RowHeights[ARow] > line) {
            if (twoWords) {
                // In "2abc,de" the comma is at 4, so the upper word is the 3 characters from 1,
                // "abc", and the lower one starts at 5, "de".
                const int comma = int(key.indexOf(QLatin1Char(',')));
                centred(key.mid(1, comma < 0 ? -1 : comma - 1), top + L(15));
                centred(comma < 0 ? QString() : key.mid(comma + 1), top + L(75));
            } else {
                centred(key, top + (RowHeights[ARow] - C.TextHeight(key)) / 2 - 3);
            }
        } else {
            centred(key, top + L(9));
        }
        C.Font.Bold = false;
        return;
    }

    ClearSpanTable();
    int SpanIndex = 1;
    const QString& m = RowMarkup[ARow];
    int lines = 1 + int(m.count(QLatin1Char('@')));
    // Here 9 is a code for one text line beside two key words, which selects an offset that suits
    // the double height.
    if (lines == 1 && twoWords)
        lines = 9;
    int x = left + L(30);
    int y = top;
    // Each further line adds more to the row height than the text steps down, so the first line
    // starts lower as lines are added, up to four.
    switch (lines) {
    case 1:
        y += L(9);
        break;
    case 2:
        y += L(21);
        break;
    case 3:
        y += L(30);
        break;
    case 4:
        y += L(39);
        break;
    case 5:
        y += L(18);
        break;
    case 9:
        y += L(45);
        break;
    default:
        break;
    }
    const int lineStart = left + L(24);
    // Passes over the blank or line feed that wrapping left after an "@", which would otherwise
    // indent the new line.
    auto skipBreaks = [&](int& i) {
        while (
            i < m.size()
            && (m.at(i) == QLatin1Char(' ') || m.at(i) == QLatin1Char('\n') || m.at(i) == QLatin1Char('@')))
            ++i;
    };
    int i = 0;
    while (i < m.size()) {
        if (m.at(i) == QLatin1Char('<')) {
            if (m.mid(i, 3) == QStringLiteral("</f")) {
                // Span slots count from 1, and a start above 0 marks the span as open. The index
                // moves on only when a span is closed, and spans beyond SpanSlots get no
                // underline.
                if (SpanIndex <= SpanSlots && SpanStartX[SpanIndex] > 0) {
                    SpanEndX[SpanIndex] = C.PenX();
                    ++SpanIndex;
                }
            } else if (m.mid(i, 2) == QStringLiteral("</")) {
                // Any other closing tag ends bold and italic together, so nested styles do not
                // survive the inner closing tag.
                C.Font.Bold = C.Font.Italic = false;
            } else if (m.mid(i, 2) == QStringLiteral("<f")) {
                if (SpanIndex <= SpanSlots) {
                    // The "=" must come before the tag's own ">", or an attribute of a later tag
                    // would be read. A tag with "=g" gives kind 3, and an unknown letter gives 0.
                    const int eq = int(m.indexOf(QLatin1Char('='), i));
                    const int gt = int(m.indexOf(QLatin1Char('>'), i));
                    const QChar k =
                        eq >= 0 && (gt < 0 || eq < gt) && eq + 1 < m.size() ? m.at(eq + 1) : QChar();
                    SpanStartX[SpanIndex] = x;
                    SpanUnderlineY[SpanIndex] = y + L(50);
                    SpanKind[SpanIndex] = k == QLatin1Char('g') ? 3
                        : k == QLatin1Char('m')                 ? 2
                        : k == QLatin1Char('r')                 ? 1
                                                                : 0;
                }
            } else if (m.mid(i, 2) == QStringLiteral("<i")) {
                C.Font.Italic = true;
            } else if (m.mid(i, 3) == QStringLiteral("<b>")) {
                // The full "<b>" is compared so that "<br>" does not switch to bold.
                C.Font.Bold = true;
            }
            const int gt = int(m.indexOf(QLatin1Char('>'), i));
            // A tag without ">" ends the cell, so the loop always moves forward.
            i = gt < 0 ? int(m.size()) : gt + 1;
            if (x == lineStart)
                skipBreaks(i);
            continue;
        }
        QString run;
        while (i < m.size() && m.at(i) != QLatin1Char('<') && m.at(i) != QLatin1Char('@'))
            run += m.at(i++);
        const int w = C.TextWidth(run);
        C.TextOut(x, y, run);
        if (i < m.size() && m.at(i) == QLatin1Char('@')) {
            y += RoundEven((GridPrintFactor * m_set.GridRowHeight - 24) * s);
            x = lineStart;
            // A span still open at a line break is closed at the pen's position and reopened with
            // the same kind at the new line's start, because each slot holds one underline height.
            if (SpanIndex <= SpanSlots && SpanStartX[SpanIndex] > 0) {
                const int kind = SpanKind[SpanIndex];
                SpanEndX[SpanIndex] = C.PenX();
                ++SpanIndex;
                if (SpanIndex <= SpanSlots) {
                    SpanStartX[SpanIndex] = x;
                    SpanKind[SpanIndex] = kind;
                    SpanUnderlineY[SpanIndex] = y + L(50);
                }
            }
            skipBreaks(i);
        } else {
            x += w;
        }
    }
    // Underlining comes last, when the ends of the spans are known.
    Underlining();
}
