/*
 * Turns a stored text or vocabulary into printed pages, and builds the titles, file names and
 * queries of a print job. The first digit of ShownText picks the kind, which steers most choices
 * here. PrintToDevice opens a painter, wraps it in a PrintCanvas and runs a PrintLayout, whose Run
 * picks one of three page loops. A loop draws a page body, then the header and page number, and
 * starts another page while ResumePosition or the conspect state says that something is left.
 */
#include "print/PrintJob.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "store/Database.h"
#include "store/Tails.h"
#include "texts/Transcription.h"

// ------------------------------------------------------------ free helpers

int RoundEven(double v)
{
    return int(std::nearbyint(v));   // the default rounding mode: halves to even
}

// The kind is the leading decimal digit, however long the number: 312 gives 3, the main
// vocabulary. Zero, negative numbers and leading digits 5 to 9 give Nothing.
PrintKind PrintKindOf(int ShownText)
{
    const QString digits = QString::number(ShownText);
    switch (digits.isEmpty() || ShownText <= 0 ? 0 : digits.at(0).digitValue()) {
    case 1:
        return PrintKind::Novella;
    case 2:
        return PrintKind::Conspect;
    case 3:
        return PrintKind::MainVocabulary;
    case 4:
        return PrintKind::AdditionalVocabulary;
    default:
        return PrintKind::Nothing;
    }
}

QString PrintDocumentTitle(const PrintView& view)
{
    const PrintKind kind = PrintKindOf(view.ShownText);
    if (kind == PrintKind::MainVocabulary || kind == PrintKind::AdditionalVocabulary)
        return view.ShownTailTitle;
    // The title runs from the first quote, which is kept, to the closing parenthesis after it,
    // which is not: x ("Abc") gives "Abc" with both quotes. Without a parenthesis it runs to the
    // end, and without a quote the whole text is used.
    const QString& t = view.ShownTailTitle;
    const int q = int(t.indexOf(QLatin1Char('"')));
    if (q < 0)
        return t;
    int e = int(t.indexOf(QLatin1Char(')'), q));
    if (e < 0)
        e = int(t.size());
    return t.mid(q, e - q);
}

QString PrintJobTitle(const PrintView& view)
{
    const QString title = PrintDocumentTitle(view);
    switch (PrintKindOf(view.ShownText)) {
    case PrintKind::Novella:
        return title + QStringLiteral(" - novella");
    case PrintKind::Conspect:
        return title + QStringLiteral(" - conspect");
    case PrintKind::MainVocabulary:
        return title + QStringLiteral(" - OS");
    case PrintKind::AdditionalVocabulary:
        return title + QStringLiteral(" - DS");
    case PrintKind::Nothing:
        break;
    }
    return title;
}

QString PdfFileName(const PrintView& view, bool russian)
{
    QString tail = PrintDocumentTitle(view);
    tail.remove(QLatin1Char('"'));
    for (QChar& c : tail)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
        else if (c.unicode() < 32 || QStringLiteral(":*?<>|").contains(c))
            c = QLatin1Char('_');
    // Trimming comes after the replacements, so a dash made from a leading slash goes too: "/ab:c"
    // becomes /ab:c, then -ab_c, then ab_c.
    while (tail.startsWith(QLatin1Char('.')) || tail.startsWith(QLatin1Char(' '))
           || tail.startsWith(QLatin1Char('-')))
        tail.remove(0, 1);
    tail = tail.trimmed();
    if (tail.isEmpty())
        tail = QStringLiteral("Lexorin");
    QString text;
    switch (PrintKindOf(view.ShownText)) {
    case PrintKind::Novella:
        text = russian ? QStringLiteral(u"новелла") : QStringLiteral("novella");
        break;
    case PrintKind::Conspect:
        text = russian ? QStringLiteral(u"конспект") : QStringLiteral("conspect");
        break;
    case PrintKind::MainVocabulary:
        text = russian ? QStringLiteral(u"основной словник") : QStringLiteral("main vocabulary");
        break;
    case PrintKind::AdditionalVocabulary:
        text = russian ? QStringLiteral(u"дополнительный словник") : QStringLiteral("additional vocabulary");
        break;
    case PrintKind::Nothing:
        return tail + QStringLiteral(".pdf");
    }
    return tail + QStringLiteral(" - ") + text + QStringLiteral(".pdf");
}

// Takes what lies between the leading quotes or dots and the next quote or slash, in lower case:
// "...Ab/c" gives ab. The result is empty when nothing stands between them.
QString VocabularyTailName(const QString& documentTitle)
{
    int i = 0;
    while (i < documentTitle.size()
           && (documentTitle.at(i) == QLatin1Char('"') || documentTitle.at(i) == QLatin1Char('.')))
        ++i;
    int e = i;
    while (e < documentTitle.size() && documentTitle.at(e) != QLatin1Char('"')
           && documentTitle.at(e) != QLatin1Char('/'))
        ++e;
    return documentTitle.mid(i, e - i).toLower();
}

QString VocabularySuffix(const QString& ShownFile)
{
    const int slash = int(ShownFile.indexOf(QLatin1Char('/')));
    if (slash >= 0 && slash + 1 < ShownFile.size() && ShownFile.at(slash + 1) == QLatin1Char('c'))
        return QStringLiteral(" к конспекту");
    return QStringLiteral(" к новелле");
}

QStringList VocabularyPrintQuery(PrintKind kind, const QString& tail)
{
    const QString t = TwoQuotes(tail);
    if (kind == PrintKind::MainVocabulary)
        return {QStringLiteral("Select Word, Transcription from voc where (Tail='") + t
                + QStringLiteral("') and (Type='O')")};
    if (kind == PrintKind::AdditionalVocabulary)
        return {QStringLiteral("Select Word, Transcription from voc where (Tail='") + t
                + QStringLiteral("') and ((Type='D') or (Type='X') or (Type='G') or (Type='Z'))")};
    return {};
}

QString DefaultSourceReference()
{
    return QStringLiteral("\"Lexorin: хвосты и новеллы\"   lexorin.example.org");
}

// ------------------------------------------------------------------ layout

PrintLayout::PrintLayout(PrintCanvas& canvas, const PrintView& view, const QString& fileText,
                         const PrintSettings& settings, const QList<VocabularyRow>& rows)
    : C(canvas), m_view(view), m_text(fileText), m_set(settings), m_rows(rows)
{
    m_kind = PrintKindOf(view.ShownText);
    m_title = PrintDocumentTitle(view);
    m_suffix = VocabularySuffix(view.ShownFile);
    m_strip = settings.PrintStrip.isNull() ? QImage(QString::fromLatin1(PhoneticSymbolsPrintPath))
                                           : settings.PrintStrip;
    // Device units per layout unit, for a layout drawn up on a page LayoutPageHeight units high.
    // Run works it out again before drawing.
    PageScale = double(C.PageHeight()) / LayoutPageHeight;
}

int PrintLayout::Size(int N) const
{
    // N divided by the screen resolution gives the point size: 1152 is 12 at 96 pixels per inch,
    // and 10 at 120 (9.6 rounded). A resolution that is not positive counts as 96.
    const double ppi = m_set.ScreenPixelsPerInch > 0 ? m_set.ScreenPixelsPerInch : 96;
    return std::max(1, RoundEven(N / ppi));
}

// Positions in the file text are 1-based, which leaves 0 free to mean not found. A start below 1
// is moved to 1, and one past the end finds nothing.
int PrintLayout::Find(const QString& needle, int from) const
{
    if (from < 1)
        from = 1;
    if (from > Len())
        return 0;
    const int i = int(m_text.indexOf(needle, from - 1));
    return i < 0 ? 0 : i + 1;
}

int PrintLayout::PastTag(int from) const
{
    // An unclosed tag ends at Len() + 1, so a scan that goes on from here stops at the end of the
    // text instead of returning to its start.
    const int q = Find(QStringLiteral(">"), from);
    return q == 0 ? Len() + 1 : q + 1;
}

bool PrintLayout::StartsAt(int p, const QString& s) const
{
    return p >= 1 && p - 1 + s.size() <= m_text.size() && m_text.mid(p - 1, s.size()) == s;
}

int PrintLayout::DocumentStart() const
{
    // The list starts at the preformatted block; the head of the file before
    // it (title, meta lines) is never printed.
    const int pre = Find(QStringLiteral("re>"), 1);
    switch (m_kind) {
    case PrintKind::Novella: {
        // Just after the first "<p>" that follows the heading.
        int h = Find(QStringLiteral("=6>"), 1);
        int p = Find(QStringLiteral("<p>"), h > 0 ? h : 1);
        if (p == 0)
            p = Find(QStringLiteral("<p>"), 1);
        // With no paragraph tag at all, the text starts after the re> found above, and failing
        // that at Len() + 1, which leaves nothing to print. Both marks are 3 characters long.
        return p == 0 ? (pre > 0 ? pre + 3 : Len() + 1) : p + 3;
    }
    case PrintKind::MainVocabulary: {
        const int b = Find(QStringLiteral("<b>"), pre > 0 ? pre : 1);
        return b == 0 ? Len() + 1 : b;
    }
    case PrintKind::AdditionalVocabulary: {
        int p = pre > 0 ? pre + 3 : 1;
        while (true) {
            const int lt = Find(QStringLiteral("<"), p);
            if (lt == 0)
                return Len() + 1;
            if (!StartsAt(lt + 1, QStringLiteral("bl")))
                return lt;
            p = lt + 1;
        }
    }
    default:
        return 1;
    }
}

bool PrintLayout::Run()
{
    PageScale = double(C.PageHeight()) / LayoutPageHeight;
    switch (m_kind) {
    case PrintKind::Novella:
        NovellaLoop();
        return true;
    case PrintKind::Conspect:
        ConspectLoop();
        return true;
    case PrintKind::MainVocabulary:
    case PrintKind::AdditionalVocabulary:
        VocabularyLoop();
        return true;
    case PrintKind::Nothing:
        break;
    }
    return false;
}

// ------------------------------------------------------------ page parts

void PrintLayout::HeadingBlock()
{
    const int W = C.PageWidth();
    C.Font = PrintFont {m_set.VariableFont, 12, false, false, false};
    // This measures with the current font, so size and style have to be set before each call. The
    // shift of 80 is in device units and is not scaled.
    auto centred = [&](const QString& s, int y, bool plus80) {
        C.TextOut(W / 2 - C.TextWidth(s) / 2 + (plus80 ? 80 : 0), y, s);
    };
    const QString heading = Koi2Win(m_view.ShownHeading);
    switch (m_kind) {
    case PrintKind::Novella:
    case PrintKind::Conspect: {
        const bool novella = m_kind == PrintKind::Novella;
        C.Font.Size = Size(1344);
        C.Font.Bold = true;
        C.TextOut(W / 10, L(332), m_title);
        C.Font.Size = Size(2112);
        centred(heading, L(300), novella);
        C.Font.Bold = false;
        C.Font.Italic = true;
        C.Font.Size = Size(1536);
        centred(novella ? QStringLiteral("мнемоническая новелла") : QStringLiteral("мнемонический конспект"),
                L(440), novella);
        break;
    }
    case PrintKind::MainVocabulary:
    case PrintKind::AdditionalVocabulary:
        C.Font.Size = Size(2112);
        C.Font.Bold = true;
        centred(m_title, L(300), true);
        C.Font.Bold = false;
        C.Font.Italic = true;
        C.Font.Size = Size(1536);
        centred((m_kind == PrintKind::MainVocabulary ? QStringLiteral("основной словник")
                                                     : QStringLiteral("дополнительный словник"))
                    + m_suffix,
                L(440), true);
        break;
    case PrintKind::Nothing:
        break;
    }
    C.Font.Bold = C.Font.Italic = C.Font.Underline = false;
    C.Font.Size = Size(1152);
}

// Leaves its small upright font on the canvas, as DrawPageNumber leaves its own size, so code that
// runs later has to set the font it needs.
void PrintLayout::RunningHeader()
{
    C.Font.Size = Size(768);
    C.Font.Bold = C.Font.Italic = C.Font.Underline = false;
    QString line = m_title;
    const QString heading = QStringLiteral("  -  \"") + Koi2Win(m_view.ShownHeading) + QStringLiteral("\"  ");
    switch (m_kind) {
    case PrintKind::Novella:
        line += heading + QStringLiteral("(новелла)");
        break;
    case PrintKind::Conspect:
        line += heading + QStringLiteral("(конспект)");
        break;
    case PrintKind::MainVocabulary:
        line += QStringLiteral("  -  основной словник") + m_suffix;
        break;
    case PrintKind::AdditionalVocabulary:
        line += QStringLiteral("  -  дополнительный словник") + m_suffix;
        break;
    case PrintKind::Nothing:
        break;
    }
    C.TextOut(30, 0, line);
    if (m_set.BibliographyLine && !m_set.SourceReference.isEmpty())
        C.TextOut(C.PageWidth() - C.TextWidth(m_set.SourceReference) - 70, 0, m_set.SourceReference);
}

void PrintLayout::DrawPageNumber()
{
    C.Font.Size = Size(960);
    C.TextOut(C.PageWidth() / 2, C.PageHeight() - L(50), QString::number(C.PageNumber()));
}

// A start of 0 marks a free slot: EndSpan refuses it and Underlining stops at the first one.
void PrintLayout::ClearSpanTable()
{
    SpanStartX.fill(0);
    SpanEndX.fill(0);
    SpanUnderlineY.fill(0);
    SpanKind.fill(0);
}

void PrintLayout::DrawPending(int& x, int y, QString& pending)
{
    const int w = C.TextWidth(pending);
    C.TextOut(x, y, pending);
    x += w;
    pending.clear();
}

// Moves p past the tag; the three characters before the new p then tell whether it ended in re>,
// as both the opening and the closing pre tag do.
bool PrintLayout::SkipTag(int& p) const
{
    p = PastTag(p);
    return At(p - 3) == QLatin1Char('r') && At(p - 2) == QLatin1Char('e') && At(p - 1) == QLatin1Char('>');
}

QChar PrintLayout::FontTagColour(int p) const
{
    // The equals sign has to lie inside this tag, or the colour of a later one would be taken.
    // Only the first character is used: color=blue gives b.
    const int eq = Find(QStringLiteral("="), p);
    return eq > 0 && eq < PastTag(p) ? At(eq + 1) : QChar();
}

// Slots are numbered from 1, and a span that finds the table full is dropped. A colour other than
// b, g or r is stored as 0, which takes a slot but draws no line.
void PrintLayout::OpenSpan(int n, int x, int y, QChar colour)
{
    if (n > SpanSlots)
        return;
    SpanStartX[n] = x;
    SpanUnderlineY[n] = y + L(50);
    SpanKind[n] = colour == QLatin1Char('b') ? 2
        : colour == QLatin1Char('g')         ? 3
        : colour == QLatin1Char('r')         ? 1
                                             : 0;
}

bool PrintLayout::EndSpan(int& n, int x)
{
    if (n > SpanSlots || SpanStartX[n] <= 0)
        return false;
    SpanEndX[n] = x;
    ++n;
    return true;
}

void PrintLayout::CarrySpan(int& n, int lastX, int nextX)
{
    // EndSpan moves n on, so the old index is kept to copy the kind and height from. A span in
    // slot 3 ends there at lastX and goes on in slot 4 from nextX, with its line lower down. If
    // slot 3 was the last, the rest is not underlined.
    const int open = n;
    if (!EndSpan(n, lastX) || n > SpanSlots)
        return;
    SpanStartX[n] = nextX;
    SpanKind[n] = SpanKind[open];
    SpanUnderlineY[n] = SpanUnderlineY[open] + L(60);
}

void PrintLayout::Underlining()
{
    const double s = PageScale;
    auto r = [s](double k) { return RoundEven(k * s); };
    // At a scale of 0.1, r(3) and r(5) are 0, and without the minimum of 1 the zigzag below would
    // never reach x1.
    auto step = [](int v) { return std::max(1, v); };   // every walk moves on
    C.PenWidth = r(2);
    C.PenDotted = false;
    for (int n = 1; n <= SpanSlots && SpanStartX[n] > 0; ++n) {
        const int x0 = SpanStartX[n], x1 = SpanEndX[n], y = SpanUnderlineY[n];
        switch (SpanKind[n]) {
        case 1:
            C.MoveTo(x0, y);
            C.LineTo(x1, y);
            break;
        case 2: {
            // A dash is 23 long with a gap of 7, both scaled, and one that would end less than 20
            // device units before x1 is drawn through to it. At scale 1, from 100 to 200: 100 to
            // 123, 130 to 153, then 160 to 200 in place of 183.
            int b = x0;
            do {
                int b2 = b + step(r(23));
                if (x1 - b2 < 20 || x1 < b2)
                    b2 = x1;
                C.MoveTo(b, y);
                C.LineTo(b2, y);
                b = b2 + step(r(7));
            } while (b < x1);
            break;
        }
        case 3: {
            // A full turn draws a short stroke down, a longer one up and a short one down. At
            // scale 1, b moves by 3, 5 and 2 while d grows by 2 and falls by 2, so the zigzag
            // stays level and repeats every 10 units.
            int d = y + RoundEven(s), b = x0;
            do {
                C.MoveTo(b, d);
                C.LineTo(b + r(2), d + r(2));
                b += step(r(3));
                d += r(2);
                C.MoveTo(b, d);
                C.LineTo(b + r(4), d - r(4));
                if (b < x1) {
                    b += step(r(5));
                    C.MoveTo(b, d - r(4));
                    C.LineTo(b + r(2), d + r(2) - r(4));
                    b += r(2);
                    d += r(2) - r(4);
                }
            } while (b < x1);
            break;
        }
        default:
            break;
        }
    }
    C.PenWidth = 0;
}

// ----------------------------------------------------------- page loops

void PrintLayout::PageLoop(const std::function<void()>& drawPage)
{
    // drawPage has to set ResumePosition to where the next page goes on, or to 0 when the text is
    // finished. The progress check is skipped for the starting value 300, so the first page may
    // resume at a position below it.
    ResumePosition = 300;
    m_atDocumentStart = true;
    do {
        const int start = ResumePosition;
        if (C.PageNumber() == 1)
            HeadingBlock();
        drawPage();
        if (C.PageNumber() > 1)
            DrawPageNumber();
        if (ResumePosition > 0 && start != 300 && ResumePosition <= start)
            ResumePosition = 0;   // no progress possible (cannot happen with well-formed pages)
        // Page 1 gets a number only when another page follows, so a one-page print has none. It
        // must be drawn before NewPage raises the page count.
        if (ResumePosition > 0) {
            if (C.PageNumber() == 1)
                DrawPageNumber();
            C.NewPage();
        }
    } while (ResumePosition != 0);
}

void PrintLayout::NovellaLoop()
{
    m_belowPage = BelowPageWalk {};
    PageLoop([this] {
        NovellaDrawing();
        m_atDocumentStart = false;
        RunningHeader();
    });
}

void PrintLayout::VocabularyLoop()
{
    // A slot that holds text is drawn whenever it falls in a page's range, so text from an earlier
    // run has to go first.
    for (TSavedTranscription& t : SavedTranscriptions)
        t = TSavedTranscription();
    IdiomsSection = false;
    TranscriptionCounter = 1;
    // The second to fourth digits of ShownText, filled up with zeros on the right: 4123 gives 123,
    // and 41 gives 100.
    const QString GXZ = QString::number(m_view.ShownText).mid(1, 3).leftJustified(3, QLatin1Char('0'));
    PageLoop([this, &GXZ] {
        int FirstST = 1, LastST = 1;
        if (m_kind == PrintKind::MainVocabulary)
            OSDrawing(FirstST, LastST);
        else
            DSDrawing(GXZ, FirstST, LastST);
        m_atDocumentStart = false;
        RunningHeader();
        // LastST itself is not drawn, so the starting values 1 and 1 give an empty range. The
        // slots hold the codes that PrintTranscription stored when it measured them.
        for (int st = std::max(1, FirstST); st < LastST && st <= SavedTranscriptionSlots; ++st) {
            const TSavedTranscription& t = SavedTranscriptions[st];
            if (t.Text.isEmpty())
                continue;
            int horz = t.Left;
            PrintTranscription(rdReal, st, t.Text, t.Top, horz);
        }
    });
}

void PrintLayout::ConspectLoop()
{
    ConspectTableNumber = 1;
    ConspectContinueRow = 0;
    ConspectTableContinues = false;
    ConspectRowSkip = 0;
    ConspectContinueLine = 0;
    ConspectY = 700;
    bool headingDrawn = false;
    m_conspectPageEmpty = true;
    bool follows = false;
    int passes = 0;
    do {
        C.Font = PrintFont {m_set.VariableFont, Size(1152), false, false, false};
        // headingDrawn is needed because table number and row can still be 1 and 0 on the next
        // pass, when table 1 has more rows to come.
        if (!headingDrawn && ConspectTableNumber == 1 && ConspectContinueRow == 0) {
            HeadingBlock();
            ConspectY = 700;
            headingDrawn = true;
        }
        follows = NewBreakingToLines();
        const bool moreRows = m_tableHasMoreRows;
        GridDrawing();
        RunningHeader();
        if (C.PageNumber() > 1 || follows || ConspectTableContinues)
            DrawPageNumber();
        // A table that continues goes to a new page under the same number. Otherwise a table with
        // more rows comes back with ConspectRowSkip moved on by one set of slots, or the next
        // table starts with no rows skipped.
        if (ConspectTableContinues) {
            ConspectY = 300;
            C.NewPage();
            m_conspectPageEmpty = true;
        } else if (follows) {
            if (moreRows) {
                ConspectRowSkip += ConspectRowSlots;   // the same table, its next rows
            } else {
                ++ConspectTableNumber;
                ConspectRowSkip = 0;
            }
            // With a third of the page or more still free, the next part stays on this page.
            if (ConspectY > LayoutPageHeight * 2 / 3) {
                ConspectY = 300;
                C.NewPage();
                m_conspectPageEmpty = true;
            }
        }
        // The cap on passes ends the loop even if the two flags never clear.
        ++passes;
    } while ((follows || ConspectTableContinues) && passes < 100000);
}

// ---------------------------------------------------------- transcriptions

void PrintLayout::PrintTranscription(TRealOrDummy RealOrDummy, int ST, const QString& Slovo, int Vert,
                                     int& Horz)
{
    // In rdReal mode Slovo is a transcription code, which is drawn. Otherwise it is a word to look
    // up in the rows: nothing is drawn, but Horz moves on and the code is kept in slot ST. Past
    // the early return, both modes leave Times New Roman set on the canvas.
    QString text;
    if (RealOrDummy == rdReal) {
        text = Slovo;
    } else {
        for (const VocabularyRow& row : m_rows) {
            if (row.Word != Slovo)
                continue;
            // LookupIndex picks between rows of the same word: with 2, only a transcription ending
            // in =2 matches. Without it the first non-empty one is taken. It is cleared after the
            // lookup, so it counts for one word only.
            if (!LookupIndex.isEmpty()) {
                if (row.Transcription.endsWith(QLatin1Char('=') + LookupIndex)) {
                    text = row.Transcription;
                    break;
                }
            } else if (!row.Transcription.isEmpty()) {
                text = row.Transcription;
                break;
            }
        }
        LookupIndex.clear();
    }
    // The slot keeps the code without its suffix; the variants print on one
    // line, the second after ", ", each line's labels in front of it as the
    // box draws them: small and bold, the first line's before the bracket.
    text = DropHomonymSuffix(text);
    // An empty code, or one starting with a backslash, prints nothing and leaves Horz and the slot
    // as they were.
    if (text.isEmpty() || text.startsWith(QLatin1Char('\\')))
        return;
    // The cut is at the first semicolon: a;b;c gives a and b;c. The semicolon left in the second
    // part becomes a comma below, so the variants read a, b, c.
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    const LabelledLine line1 = CollectLabels(semi < 0 ? text : text.left(semi));
    const LabelledLine line2 = CollectLabels(semi < 0 ? QString() : text.mid(semi + 1));
    const double s = PageScale;
    const bool real = RealOrDummy == rdReal;
    const PrintFont font {QStringLiteral("Times New Roman"), Size(1152), false, false, false};
    auto plain = [&](const QString& str) {
        for (QChar c : str) {
            // Characters with a glyph entry are copied from the strip picture and scaled to the
            // page; the others are drawn as text.
            if (const GlyphInfo* g = PrintGlyph(c)) {
                if (!real) {
                    Horz += RoundEven(g->PrintWidth * s) + L(3);
                } else {
                    const QRect target(QPoint(Horz, Vert + L(8)),
                                       QPoint(Horz + RoundEven(g->PrintWidth * s) - 1, Vert + L(57) - 1));
                    C.CopyRect(target, m_strip, QRect(g->PrintOffset, 0, g->PrintWidth, PrintGlyphHeight));
                    Horz += RoundEven((g->PrintWidth + 3) * s);
                }
            } else if (!real) {
                Horz += C.TextWidth(QString(c)) + L(3);
            } else {
                C.TextOut(Horz, Vert, QString(c));
                Horz = C.PenX() + L(3);
            }
        }
    };
    // Labels: three quarters of the transcription's size, bold, on its
    // baseline, and a gap before what they label.
    auto label = [&](const QString& labels) {
        if (labels.isEmpty())
            return;
        C.Font = PrintFont {font.Name, Size(864), true, false, false};
        if (!real) {
            Horz += C.TextWidth(labels);
        } else {
            C.TextOut(Horz, Vert + L(12), labels);
            Horz = C.PenX();
        }
        Horz += L(12);
        // The font has to go back, since plain measures and draws with whatever is set.
        C.Font = font;
    };
    Horz += 10;
    C.Font = font;
    label(line1.LabelText());
    if (!real) {
        Horz += C.TextWidth(QStringLiteral("[")) + L(2);
    } else {
        C.TextOut(Horz, RoundEven(Vert - 2 * s), QStringLiteral("["));
        Horz = C.PenX() + L(2);
    }
    plain(line1.Text);
    if (semi >= 0) {
        plain(QStringLiteral(", "));
        label(line2.LabelText());
        QString second = line2.Text;
        plain(second.replace(QLatin1Char(';'), QStringLiteral(", ")));
    }
    if (!real) {
        Horz += C.TextWidth(QStringLiteral("]")) + L(2);
        // The code is stored with its semicolons still in it, so the later rdReal call can split
        // it into variants again.
        if (ST >= 1 && ST <= SavedTranscriptionSlots)
            SavedTranscriptions[ST].Text = text;
    } else {
        C.TextOut(Horz, Vert - L(2), QStringLiteral("]"));
        Horz = C.PenX() + L(2);
    }
    Horz += 10;
}

// ------------------------------------------------------------------ device

bool PrintToDevice(QPagedPaintDevice& device, const PrintView& view, const QString& fileText,
                   const PrintSettings& settings, const QList<VocabularyRow>& rows, QList<PrintOp>* ops)
{
    // Checked before the painter begins, so a view with nothing to print does not start a document
    // on the device.
    if (PrintKindOf(view.ShownText) == PrintKind::Nothing)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PrintCanvas canvas(
        QSize(device.width(), device.height()), device.logicalDpiY(), &painter,
        [&device] { return device.newPage(); }, ops != nullptr);
    PrintLayout layout(canvas, view, fileText, settings, rows);
    layout.Run();
    painter.end();
    // The caller's list is replaced only here, so it stays as it was when one of the checks above
    // returns false.
    if (ops)
        *ops = canvas.Ops();
    return true;
}
