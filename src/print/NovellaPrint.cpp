// One printed page of the novella: the preformatted story with its marked
// words in bold, coloured runs underlined and marginal notes in brackets at
// the left. The page breaks at a paragraph end when little room is left,
// otherwise before a line that began just above the bottom margin. Nothing
// is drawn once the next line would start below the page; the story is read
// on only as far as marginal notes could still force the page's break.
#include "print/PrintJob.h"

#include "store/Tails.h"

#include <algorithm>

void PrintLayout::NovellaDrawing()
{
    const double s = PageScale;
    const int W = C.PageWidth();
    const int H = C.PageHeight();
    const double limit = H - 60 * s;
    const bool firstPage = m_atDocumentStart;

    struct Note {
        int Y = 0;
        QString Text;
    };
    std::array<Note, NovellaNoteSlots> notes;
    int noteCount = 0;

    ClearSpanTable();
    int n = 1;
    int anchorEnd = 0;
    C.Font = PrintFont {m_set.FixedFont, Size(1152), false, false, false};
    bool lineStart = true;

    const int pageStart = firstPage ? DocumentStart() : ResumePosition;
    int p = pageStart;
    while (At(p) == QLatin1Char('\n'))
        ++p;
    int x = W / 6;
    int y = firstPage ? L(700) : L(260);
    QString pending;
    int resumeCandidate = pageStart;
    int bottom = y;
    bool fitted = false;
    int breakPos = 0, breakY = 0;
    // Fallbacks when no break point was found: the last line that left room
    // below it, and the page's first line.
    int lineFitPos = 0, lineFitY = 0, firstLinePos = 0, firstLineY = 0;
    bool forced = false;   // the page was cut before a line (notes table full)
    int forcedY = 0;
    bool stop = false;

    bool belowPage = false;   // the walk has passed the page's bottom: nothing is drawn
    auto drawPending = [&](int dy) {
        if (belowPage)
            pending.clear();
        else
            DrawPending(x, y + dy, pending);
    };
    auto genericSkip = [&] {
        if (SkipTag(p))
            stop = true;   // the closing "</pre>": the story is finished
    };

    while (!stop && p <= Len()) {
        QChar c = At(p);
        if (lineStart) {
            if (c == QLatin1Char('\n')) {   // a blank line
                if (breakY > 0 && y == breakY + L(60)) {
                    breakPos = resumeCandidate;
                    breakY += L(60);
                }
                y += L(60);
                pending.clear();
                if (y > limit)
                    break;   // the page is full
                ResumePosition = resumeCandidate;
                fitted = true;
                bottom = y - L(50);
                ++p;
                continue;
            }
            while (At(p) == QLatin1Char(' ')) {
                pending += QLatin1Char(' ');
                ++p;
            }
            if (p > Len())
                break;
            c = At(p);
            if (c != QLatin1Char('<')) {
                C.Font.Name = m_set.FixedFont;
                drawPending(0);
                C.Font.Name = m_set.VariableFont;
                lineStart = false;
            }
        }

        if (c == QLatin1Char('<')) {
            const QChar t = At(p + 1);
            if (t == QLatin1Char('/')) {
                drawPending(0);
                if (!(StartsAt(p, QStringLiteral("</f")) && EndSpan(n, x)))
                    C.Font.Bold = C.Font.Italic = false;
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('a')) {   // a marked word
                // The text before the word keeps its own font.
                if (!lineStart)
                    drawPending(0);
                C.Font.Name = m_set.FixedFont;
                C.Font.Bold = true;
                p = PastTag(p);
                while (p <= Len()) {
                    if (At(p) == QLatin1Char(' ') && At(p + 1) == QLatin1Char('<')) {
                        C.Font.Name = m_set.VariableFont;
                        C.Font.Bold = C.Font.Italic = false;
                        p = PastTag(p + 1);
                        if (!lineStart)
                            pending += QLatin1Char(' ');
                        break;
                    }
                    if (At(p) == QLatin1Char('<')) {
                        p = PastTag(p);
                        while (At(p) == QLatin1Char(' ') || At(p) == QLatin1Char(','))
                            pending += At(p++);
                        drawPending(RoundEven(3 * s));
                        anchorEnd = x;
                        C.Font.Name = m_set.VariableFont;
                        C.Font.Bold = C.Font.Italic = false;
                        lineStart = false;
                        break;
                    }
                    pending += At(p++);
                }
                continue;
            }
            if (t == QLatin1Char('b')) {
                drawPending(0);
                C.Font.Bold = true;
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('f')) {
                const QChar colour = FontTagColour(p);
                if (lineStart && colour == QLatin1Char('g')) {
                    // A marginal note: its text goes to the margin, the line keeps its width free.
                    const int i = Find(QStringLiteral("<i>"), p);
                    p = i == 0 ? Len() + 1 : i + 3;
                    QString note;
                    while (p <= Len() && At(p) != QLatin1Char('<'))
                        note += Koi2Win(At(p++));
                    if (belowPage)
                        m_belowPage.noteResume.append(resumeCandidate);
                    if (noteCount < NovellaNoteSlots) {
                        notes[noteCount++] = Note {y, note};
                    } else if (resumeCandidate > pageStart && At(resumeCandidate) == QLatin1Char('\n')) {
                        // The notes table is full: this line opens the next page.
                        forced = true;
                        forcedY = y;
                        ResumePosition = resumeCandidate;
                        break;
                    } else if (!belowPage) {
                        // Nowhere to move the line: draw the note at once.
                        C.TextOut(W / 8, y, QStringLiteral("[") + note + QStringLiteral("]"));
                    }
                    pending += QString(note.size(), QLatin1Char(' '));
                    const int e = Find(QStringLiteral("t>"), p);
                    p = e == 0 ? Len() + 1 : e + 2;
                    continue;
                }
                drawPending(0);
                OpenSpan(n, x, y, colour);
                genericSkip();
                continue;
            }
            if (t == QLatin1Char('i')) {
                drawPending(0);
                C.Font.Italic = true;
                genericSkip();
                continue;
            }
            genericSkip();
            continue;
        }

        if (c == QLatin1Char('\n')) {   // the end of a text line
            if (H - 180 * s <= y && y <= H - 120 * s) {
                breakPos = resumeCandidate;
                breakY = y;
            }
            if (y + L(60) <= H - 120 * s) {
                lineFitPos = p;
                lineFitY = y + L(60);
            }
            if (firstLinePos == 0) {
                firstLinePos = p;
                firstLineY = y + L(60);
            }
            resumeCandidate = p;
            drawPending(0);
            const int lastX = C.PenX();
            y += L(60);
            x = W / 6;
            // A continued span starts below the last marked word (at the
            // text's left edge when none was drawn yet).
            CarrySpan(n, lastX, anchorEnd > 0 ? anchorEnd : W / 6);
            C.Font.Name = m_set.FixedFont;
            lineStart = true;
            ++p;
            if (y >= H) {
                // The next line starts below the page, where nothing drawn
                // stays visible: only marginal notes filling the notes table
                // can still change the page, by forcing its break.
                if (!belowPage) {
                    belowPage = true;
                    // A walk below an earlier page that began a line here
                    // knows every note up to the story's end or its own stop.
                    const QList<int>& starts = m_belowPage.lineStarts;
                    const auto at = std::lower_bound(starts.begin(), starts.end(), p);
                    if (at != starts.end() && *at == p) {
                        const qsizetype full =
                            m_belowPage.notesBefore.at(at - starts.begin()) + (NovellaNoteSlots - noteCount);
                        if (full < m_belowPage.noteResume.size()) {
                            forced = true;
                            forcedY = y;
                            ResumePosition = m_belowPage.noteResume.at(full);
                            break;
                        }
                        if (m_belowPage.complete)
                            break;
                    }
                    m_belowPage = BelowPageWalk {};
                }
                m_belowPage.lineStarts.append(p);
                m_belowPage.notesBefore.append(int(m_belowPage.noteResume.size()));
            }
            continue;
        }
        pending += Koi2Win(c);
        ++p;
    }
    if (!pending.isEmpty())
        drawPending(0);
    if (belowPage && !forced)
        m_belowPage.complete = true;

    const bool finished = !forced && y <= limit;
    if (finished)
        ResumePosition = 0;
    Underlining();
    C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
    for (int i = 0; i < noteCount; ++i) {
        const Note& note = notes[i];
        if (note.Y >= H)
            continue;   // below the page
        C.TextOut(W / 8, note.Y, QStringLiteral("["));
        C.Font.Italic = true;
        C.TextOut(W / 8 + 21, note.Y, note.Text);
        const int w = C.TextWidth(note.Text);
        C.Font.Italic = false;
        C.TextOut(W / 8 + w + 29, note.Y, QStringLiteral("]"));
    }
    if (finished)
        return;
    if (forced) {
        C.FillWhite(0, forcedY, W, H);
    } else if (fitted && 300 * s > H - bottom) {
        C.FillWhite(0, bottom, W, H);
    } else if (breakPos > pageStart && breakY > 0) {
        ResumePosition = breakPos;
        C.FillWhite(0, breakY, W, H);
    } else if (lineFitPos > pageStart) {
        // No line ended in the break window: break after the last line that fitted.
        ResumePosition = lineFitPos;
        C.FillWhite(0, lineFitY, W, H);
    } else if (firstLinePos > 0) {
        ResumePosition = firstLinePos;
        C.FillWhite(0, firstLineY, W, H);
    } else {
        ResumePosition = 0;   // no line ended: the text ended on this page
    }
}
