/*
 * Turns a stored transcription code into Unicode text, or into drawing steps for the transcription
 * box. Both routes go through SplitTranscription, which cuts the code into lines, and
 * CollectLabels, which takes the labels out of a line. For the picture, LayoutTranscription
 * measures and places everything without touching a painter, and DrawTranscriptionOps then paints
 * the resulting list. TranscriptionBox keeps the font between calls: each ShowTranscription starts
 * with the font the one before it left.
 */
#include "texts/Transcription.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- glyph table

const std::array<GlyphInfo, 17>& GlyphTable()
{
    // Built once and kept for the whole run, so the pointers that the lookups return stay valid.
    // Screen cells start 15 pixels apart and the widest is 13, so a copied cell stays clear of its
    // neighbour.
    static const std::array<GlyphInfo, 17> table = {{
        {'@', u'\u00E6', 0, 13, 0, 30},   // æ
        {'9', u'\u0251', 15, 11, 30, 23},   // ɑ
        {'1', u'\u026A', 30, 6, 60, 10},   // ɪ (the picture draws a dotless i with serifs)
        {'~', u'\u028A', 45, 10, 90, 21},   // ʊ
        {'6', u'\u0259', 60, 8, 120, 19},   // ə
        {'0', u'\u0254', 75, 8, 150, 19},   // ɔ
        {'%', u'\u00F0', 90, 10, 180, 22},   // ð
        {'8', u'\u03B8', 105, 9, 210, 21},   // θ
        {'5', u'\u0292', 120, 10, 240, 21},   // ʒ
        {'$', u'\u0283', 135, 9, 270, 19},   // ʃ
        {'7', u'\u014B', 150, 9, 300, 21},   // ŋ
        {'^', u'\u028C', 165, 11, 330, 24},   // ʌ
        {'3', u'\u025C', 180, 6, 360, 18},   // ɜ
        {'*', u'\u0252', 195, 10, 390, 22},   // ɒ
        {'\'', u'\u02C8', 210, 8, 420, 12},   // ˈ primary stress
        {'`', u'\u02CC', 225, 8, 440, 12},   // ˌ secondary stress
        {':', u'\u02D0', -1, 0, 460, 10},   // ː length mark, print only
    }};
    return table;
}

const GlyphInfo* ScreenGlyph(QChar c)
{
    // ":" is in the table with screen offset -1, so it is found here and still turned into
    // nullptr.
    const GlyphInfo* g = PrintGlyph(c);
    return g && g->ScreenOffset >= 0 ? g : nullptr;
}

const GlyphInfo* PrintGlyph(QChar c)
{
    // The cast to char below keeps only the low byte: without this test U+0140 would become 0x40
    // and match '@'.
    if (c.unicode() > 0x7F)
        return nullptr;
    for (const GlyphInfo& g : GlyphTable())
        if (g.Code == static_cast<char>(c.unicode()))
            return &g;
    return nullptr;
}

QImage BuildPhoneticSymbols(const QImage& bw)
{
    const QRgb back = BackColor().rgb();
    const QRgb grey = TranscriptionColor().rgb();
    // Without a strip the result is plain background of the normal size, so glyphs copied from it
    // show as empty space.
    if (bw.isNull()) {
        QImage blank(GlyphStripWidth, GlyphStripHeight, QImage::Format_RGB32);
        blank.fill(back);
        return blank;
    }
    const QImage src = bw.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            o[x] = (in[x] & 0xFFFFFF) == 0xFFFFFF ? back : grey;
    }
    return out;
}

// --------------------------------------------------------------------- codes

bool HasHomonymSuffix(const QString& code)
{
    // "a=1" is too short to have a suffix, "ab=1" has one. The last character need not be a digit:
    // "ab=x" loses its "=x" too, and HomonymDigit gives 0 for it.
    return code.size() > 3 && code.at(code.size() - 2) == QLatin1Char('=');
}

QString DropHomonymSuffix(const QString& code)
{
    return HasHomonymSuffix(code) ? code.left(code.size() - 2) : code;
}

int HomonymDigit(const QString& code)
{
    if (!HasHomonymSuffix(code))
        return 0;
    const QChar d = code.back();
    return d >= QLatin1Char('0') && d <= QLatin1Char('9') ? d.unicode() - '0' : 0;
}

TranscriptionLines SplitTranscription(const QString& LongCode)
{
    TranscriptionLines r;
    if (LongCode.isEmpty())
        return r;
    // Empty refers to the code as stored: a lone backslash leaves both lines empty but still gets
    // its brackets.
    r.Empty = false;
    // The suffix goes first because its length test counts the backslash: "\a=1" has four
    // characters and becomes "a", while removing the backslash first would leave "a=1", too short
    // to have a suffix.
    QString code = DropHomonymSuffix(LongCode);
    if (code.startsWith(QLatin1Char('\\')))
        code.remove(0, 1);
    const qsizetype semi = code.indexOf(QLatin1Char(';'));
    if (semi < 0) {
        r.Line1 = code;
    } else {
        r.Line1 = code.left(semi);
        r.Line2 = code.mid(semi + 1);
    }
    return r;
}

QString LabelledLine::LabelText() const
{
    QStringList parts;
    for (QChar c : Labels)
        parts << QString(c);
    return parts.join(QStringLiteral(", "));
}

LabelledLine CollectLabels(const QString& line)
{
    LabelledLine r;
    // The step over the label comes on top of the loop's own: "#Ab#Bc" gives Labels "AB" and Text
    // "bc".
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('#')) {
            if (i + 1 < line.size())
                r.Labels += line.at(i + 1);
            ++i;
        } else {
            r.Text += line.at(i);
        }
    }
    return r;
}

TranscriptionParts SplitTranscriptionParts(const QString& code)
{
    TranscriptionParts p;
    const TranscriptionLines lines = SplitTranscription(code);
    if (lines.Empty)
        return p;
    p.Empty = false;
    const LabelledLine one = CollectLabels(lines.Line1);
    p.Labels1 = one.LabelText();
    p.Code1 = one.Text;
    if (lines.TwoLines()) {
        const LabelledLine two = CollectLabels(lines.Line2);
        p.Two = true;
        p.Labels2 = two.LabelText();
        p.Code2 = two.Text;
    }
    return p;
}

QString TranscriptionSymbols(const QString& code)
{
    QString text;
    // The print lookup is used so that ":" becomes the length mark. Each character gives exactly
    // one, so the result is as long as the code.
    for (QChar c : code) {
        const GlyphInfo* g = PrintGlyph(c);
        text += g ? QChar(g->Symbol) : c;
    }
    return text;
}

QString TranscriptionText(const QString& code)
{
    const TranscriptionParts p = SplitTranscriptionParts(code);
    if (p.Empty)
        return {};
    auto line = [](const QString& labels, const QString& text) {
        return labels.isEmpty() ? TranscriptionSymbols(text)
                                : labels + QLatin1Char(' ') + TranscriptionSymbols(text);
    };
    QString text = line(p.Labels1, p.Code1);
    if (p.Two)
        text += QStringLiteral(", ") + line(p.Labels2, p.Code2);
    return text;
}

QString TranscriptionListText(const QString& code, QList<QPair<int, int>>* labels)
{
    const TranscriptionParts p = SplitTranscriptionParts(code);
    QString text;
    // The start is noted before the label is appended, and the blank after it is not counted. For
    // "$0:;#A$0:r" the text already holds "[", three symbols and ", " when the label comes, so the
    // span is (6, 1).
    auto label = [&](const QString& l) {
        if (l.isEmpty())
            return;
        if (labels)
            labels->append({int(text.size()), int(l.size())});
        text += l + QLatin1Char(' ');
    };
    label(p.Labels1);
    text += QLatin1Char('[') + TranscriptionSymbols(p.Code1);
    if (p.Two) {
        text += QStringLiteral(", ");
        label(p.Labels2);
        text += TranscriptionSymbols(p.Code2);
    }
    return text + QLatin1Char(']');
}

// ------------------------------------------------------------------- layout

namespace {

// Point size of a numerator N: N / ppi, to the nearest integer, halves to even.
int SizeRulePoints(int numerator, int pixelsPerInch)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(numerator) / pixelsPerInch));
}

// Pixel height of a point size on a screen of ppi pixels per inch.
int PointsToPixels(int points, int pixelsPerInch)
{
    return static_cast<int>(std::lround(static_cast<double>(points) * pixelsPerInch / 72.0));
}

int Advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

}   // namespace

TranscriptionFont InitialTranscriptionFont()
{
    QFont f(TranscriptionFace());
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    // Character cell height (ascent + descent) of 24 pixels: the largest
    // pixel size whose cell fits.
    int size = 30;
    for (; size > 1; --size) {
        f.setPixelSize(size);
        if (QFontMetrics(f).height() <= 24)
            break;
    }
    // If no size down to 2 fits, the loop ends at 1 without having set it, so it is set here.
    f.setPixelSize(size);
    return {f, TranscriptionColor()};
}

TranscriptionFont TranscriptionLabelFont(const QFont& current, int pixelsPerInch)
{
    QFont f(current);
    f.setBold(true);
    // At 96 ppi, 1152 / 96 = 12 points and 12 * 96 / 72 = 16 pixels; at 120 ppi, 9.6 rounds to 10
    // points and 16.67 to 17 pixels.
    f.setPixelSize(PointsToPixels(SizeRulePoints(1152, pixelsPerInch), pixelsPerInch));
    return {f, TranscriptionLabelColor()};
}

TranscriptionFont TranscriptionAfterLabelsFont(const QFont& current, int pixelsPerInch)
{
    QFont f(current);
    f.setBold(false);
    f.setPixelSize(PointsToPixels(SizeRulePoints(1536, pixelsPerInch), pixelsPerInch));
    return {f, TranscriptionColor()};
}

int MeasureTranscriptionLine(const QString& line, const QFont& font)
{
    int width = 0;
    QString plain;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('#')) {
            i += 2;   // the measure leaves out "#" and the two characters after it
            continue;
        }
        if (const GlyphInfo* g = ScreenGlyph(c))
            width += g->ScreenWidth + 2;
        else
            plain += c;
    }
    // Measured as one string, while LineDrawer::Draw advances character by character, so the sum
    // serves for centring and need not equal the drawn width. For "b'i:k6n" the two glyphs add 10
    // each and the five plain characters their joint width plus 10.
    if (!plain.isEmpty())
        width += Advance(font, plain) + 2 * static_cast<int>(plain.size());
    return width;
}

// A width of 100 gives (280 - 12 - 100 - 10) / 2 = 79. From 257 on the result is zero, then
// negative.
int TranscriptionLineOffset(int width)
{
    // C++ division truncates toward zero, as div does.
    return (TranscriptionBoxWidth - 12 - width - 10) / 2;
}

namespace {

// Appends to a list and changes a font that belong to the caller, so it must not outlive them.
// Through the shared font, a labelled first line also decides how the second is drawn.
struct LineDrawer {
    QList<TranscriptionOp>& Ops;
    TranscriptionFont& Font;
    int PixelsPerInch;

    void Text(int x, int y, const QString& s, const TranscriptionFont& f)
    {
        TranscriptionOp op;
        op.Type = TranscriptionOp::Text;
        op.Pos = QPoint(x, y);
        op.Str = s;
        op.Font = f;
        op.Code = s.isEmpty() ? QChar() : s.at(0);
        Ops << op;
    }

    // Draws one line at (x, y); returns the x of its closing bracket.
    int Draw(const QString& line, int x, int y)
    {
        const LabelledLine l = CollectLabels(line);
        if (!l.Labels.isEmpty()) {
            const TranscriptionFont lf = TranscriptionLabelFont(Font.Font, PixelsPerInch);
            const QString text = l.LabelText();
            // Right-aligned: the labels end 12 pixels left of the bracket, and x itself does not
            // move.
            Text(x - Advance(lf.Font, text) - 12, y + 4, text, lf);
            // Built from the label font, so the bold has to be taken off again. It is set before
            // the bracket is drawn, so the whole line uses it.
            Font = TranscriptionAfterLabelsFont(lf.Font, PixelsPerInch);
        }
        Text(x, y, QStringLiteral("["), Font);
        x += Advance(Font.Font, QStringLiteral("[")) + 2;
        for (QChar c : l.Text) {
            if (const GlyphInfo* g = ScreenGlyph(c)) {
                TranscriptionOp op;
                op.Type = TranscriptionOp::Glyph;
                op.Source = QRect(g->ScreenOffset, 0, g->ScreenWidth, ScreenGlyphHeight);
                op.Target = QRect(x, y + 3, g->ScreenWidth, ScreenGlyphHeight);
                op.Code = c;
                Ops << op;
                x += g->ScreenWidth + 2;
            } else {
                Text(x, y + 1, QString(c), Font);
                x += Advance(Font.Font, QString(c)) + 2;
            }
        }
        Text(x, y, QStringLiteral("]"), Font);
        return x;
    }
};

}   // namespace

TranscriptionLayout LayoutTranscription(const QString& LongCode, const TranscriptionFont& font,
                                        int pixelsPerInch)
{
    TranscriptionLayout r;
    r.FinalFont = font;
    TranscriptionOp clear;
    clear.Type = TranscriptionOp::Fill;
    clear.Target = TranscriptionInside();
    clear.FillColor = BackColor();
    // Comes first, and before the test for an empty code, so the old transcription goes away even
    // when nothing follows.
    r.Ops << clear;

    const TranscriptionLines lines = SplitTranscription(LongCode);
    if (lines.Empty)
        return r;

    LineDrawer draw {r.Ops, r.FinalFont, pixelsPerInch};
    int x = TranscriptionLineOffset(MeasureTranscriptionLine(lines.Line1, r.FinalFont.Font));
    if (!lines.TwoLines()) {
        r.Start1 = x;
        r.Close1 = draw.Draw(lines.Line1, x, 24);
        return r;
    }
    // The smaller offset belongs to the wider line, so both lines start where the wider one is
    // centred.
    x = std::min(x, TranscriptionLineOffset(MeasureTranscriptionLine(lines.Line2, r.FinalFont.Font)));
    r.Start1 = x;
    const int e = draw.Draw(lines.Line1, x, 12);
    r.Close1 = e;
    int start2 = x;
    if (lines.VariantEnding()) {
        // Measured again: drawing line 1 may have changed the font.
        const int w2 = MeasureTranscriptionLine(lines.Line2, r.FinalFont.Font);
        start2 = TranscriptionLineOffset(w2) > 0 ? e - w2 - 9 : e;
    }
    r.Start2 = start2;
    r.Close2 = draw.Draw(lines.Line2, start2, 40);
    return r;
}

void DrawTranscriptionOps(QPainter& painter, const QList<TranscriptionOp>& ops, const QImage& symbols)
{
    painter.save();
    painter.setClipRect(TranscriptionInside());
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(BackColor());
    for (const TranscriptionOp& op : ops) {
        switch (op.Type) {
        case TranscriptionOp::Fill:
            painter.fillRect(op.Target, op.FillColor);
            break;
        case TranscriptionOp::Glyph:
            painter.drawImage(op.Target.topLeft(), symbols, op.Source);
            break;
        case TranscriptionOp::Text: {
            painter.setFont(op.Font.Font);
            painter.setPen(op.Font.Color);
            const QFontMetrics m(op.Font.Font);
            // Pos is the top of the character cell, but drawText takes the baseline, hence the
            // ascent.
            painter.drawText(op.Pos.x(), op.Pos.y() + m.ascent(), op.Str);
            break;
        }
        }
    }
    painter.restore();
}

// ---------------------------------------------------------------------- box

TranscriptionBox::TranscriptionBox(int pixelsPerInch, const QImage& bwStrip)
    : PixelsPerInch(pixelsPerInch),
      BoxImage(TranscriptionBoxWidth, TranscriptionBoxHeight, QImage::Format_RGB32),
      CurrentFont(InitialTranscriptionFont())
{
    BoxImage.fill(Qt::white);
    {
        // This painter has a block of its own because Clear opens another on the same image, which
        // can have only one active painter at a time.
        QPainter p(&BoxImage);
        p.setPen(TranscriptionFrameColor());
        p.drawRect(0, 0, TranscriptionBoxWidth - 1, TranscriptionBoxHeight - 1);
    }
    Clear();
    // If the resource cannot be loaded, the image is null and the strip comes out blank.
    Symbols =
        BuildPhoneticSymbols(bwStrip.isNull() ? QImage(QString::fromLatin1(PhoneticSymbolsBWPath)) : bwStrip);
}

void TranscriptionBox::Clear()
{
    QPainter p(&BoxImage);
    p.fillRect(TranscriptionInside(), BackColor());
}

void TranscriptionBox::ShowTranscription(const QString& LongCode)
{
    const TranscriptionLayout layout = LayoutTranscription(LongCode, CurrentFont, PixelsPerInch);
    QPainter p(&BoxImage);
    DrawTranscriptionOps(p, layout.Ops, Symbols);
    // A labelled transcription changes the font for good, so later ones without labels are drawn
    // in its size too.
    CurrentFont = layout.FinalFont;
}
