#pragma once
// Transcription codes and their drawing in the transcription box.
//
// A transcription code is the ASCII form of a word's transcription as stored
// in voc.Transcription: an optional leading backslash, one line or two lines
// split at the first ";", "#x" labels, sixteen glyph codes that stand for IPA
// symbols (seventeen in print, where ":" is one too) and an optional homonym
// suffix "=N" at the end.
//
// The drawing is split in two: LayoutTranscription computes what goes where
// (pure, testable to the pixel), DrawTranscriptionOps executes it onto the
// box picture. TranscriptionBox ties both to the box's lasting state.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

// ---------------------------------------------------------------- glyph table

struct GlyphInfo {
    char Code;   // character of the transcription code
    char16_t Symbol;   // IPA symbol the glyph shows
    int ScreenOffset;   // cell offset in PhoneticSymbols / PhoneticSymbolsBW, -1: plain text on screen
    int ScreenWidth;
    int PrintOffset;   // cell offset in PhoneticSymbolsPrint
    int PrintWidth;
};

// All seventeen glyphs in strip order; ":" (the length mark) is the last one
// and exists in print only.
const std::array<GlyphInfo, 17>& GlyphTable();
// The glyph drawn on screen for c, nullptr when c is drawn as text.
const GlyphInfo* ScreenGlyph(QChar c);
// The glyph drawn in print for c, nullptr when c is printed as text.
const GlyphInfo* PrintGlyph(QChar c);

// Strip sizes and the height of the rectangle copied out of each strip.
constexpr int GlyphStripWidth = 240;
constexpr int GlyphStripHeight = 22;
constexpr int ScreenGlyphHeight = 21;
constexpr int PrintStripWidth = 480;
constexpr int PrintStripHeight = 50;
constexpr int PrintGlyphHeight = 49;

// Resource paths of the strips.
inline constexpr const char* PhoneticSymbolsBWPath = ":/assets/PhoneticSymbolsBW.png";
inline constexpr const char* PhoneticSymbolsPath = ":/assets/PhoneticSymbols.png";
inline constexpr const char* PhoneticSymbolsPrintPath = ":/assets/PhoneticSymbolsPrint.png";

// -------------------------------------------------------------------- colours

// Background of the box, the word panel and the text views.
inline QColor BackColor()
{
    return QColor(248, 248, 248);
}
// Plain characters and glyphs of the transcription.
inline QColor TranscriptionColor()
{
    return QColor(128, 128, 128);
}
// Labels in front of the opening bracket.
inline QColor TranscriptionLabelColor()
{
    return QColor(192, 128, 128);
}
// Frame of the box.
inline QColor TranscriptionFrameColor()
{
    return QColor(160, 160, 192);
}

// The on-screen strip built from the black-and-white one, pixel by pixel:
// white becomes BackColor, every other pixel TranscriptionColor. The result
// has the size of bw (240 x 22 for the real strip), 32 bits per pixel.
QImage BuildPhoneticSymbols(const QImage& bw);

// --------------------------------------------------------------------- codes

// true when the code carries a homonym suffix: longer than three characters
// and "=" as its last-but-one character.
bool HasHomonymSuffix(const QString& code);
// The code without its homonym suffix (unchanged when it has none).
QString DropHomonymSuffix(const QString& code);
// The homonym digit N of the suffix, 0 when there is no suffix or its last
// character is not a digit.
int HomonymDigit(const QString& code);

// A code split for the screen: suffix dropped, then the leading backslash.
struct TranscriptionLines {
    bool Empty = true;   // the code was empty: nothing at all is drawn
    QString Line1;   // before the first ";" (the whole code without one)
    QString Line2;   // after the first ";", further ";" kept; may be empty
    bool TwoLines() const { return !Line2.isEmpty(); }
    // Line 2 is a variant ending ("-..."), aligned under the end of line 1.
    bool VariantEnding() const { return Line2.startsWith(QLatin1Char('-')); }
};
TranscriptionLines SplitTranscription(const QString& LongCode);

// One line with its labels taken out: each "#" and the character after it
// go to Labels (in order), everything else stays in Text. A "#" at the very
// end of a line has no character to label and is dropped.
struct LabelledLine {
    QString Text;
    QString Labels;   // one character per label
    // The labels as drawn: joined by ", ".
    QString LabelText() const;
};
LabelledLine CollectLabels(const QString& line);

// The transcription as Unicode text, made from the same codes as the picture
// (b'i:k6n gives bˈiːkən): for screen readers. The second line follows the
// first after ", ", its labels before it ("ʃɔː, A ʃɔːr"). Empty for an empty code.
QString TranscriptionText(const QString& code);

// A transcription on one line, as the vocabulary lists show and print it:
// the lines of the box one after the other, the second after ", ", and each
// line's labels (joined by ", ") in front of it as the box shows them in
// front of its bracket: the first line's before "[", the second line's
// after the ", ". Empty when the code is empty.
struct TranscriptionParts {
    bool Empty = true;
    QString Labels1, Code1;   // the first line: its labels as drawn, its code
    QString Labels2, Code2;   // the second line, when Two
    bool Two = false;
};
// The parts of a code as the box splits it (suffix dropped, then a leading
// backslash): a second ";" stays in the second line.
TranscriptionParts SplitTranscriptionParts(const QString& code);
// The parts' codes turned into their symbols (as TranscriptionText does).
QString TranscriptionSymbols(const QString& code);
// The one-line text of a list: "[ʃɔː, A ʃɔːr]", "B [ʃɔː]"; "[]" for an empty
// code. `labels` gets where each line's labels stand in it (start, length).
QString TranscriptionListText(const QString& code, QList<QPair<int, int>>* labels = nullptr);

// ------------------------------------------------------------------- layout

// Geometry of the box.
constexpr int TranscriptionBoxWidth = 280;
constexpr int TranscriptionBoxHeight = 75;
// The inside of the box, the part that is cleared and drawn on.
inline QRect TranscriptionInside()
{
    return QRect(QPoint(2, 2), QPoint(277, 72));
}

// The box font: face, pixel size, weight and colour, lasting between calls.
struct TranscriptionFont {
    QFont Font;
    QColor Color;
    bool operator==(const TranscriptionFont& o) const { return Font == o.Font && Color == o.Color; }
};
// The face of the transcription, in the box and in the lists.
inline QString TranscriptionFace()
{
    return QStringLiteral("Times New Roman");
}
// "Times New Roman", regular, character cell height 24 pixels, grey.
TranscriptionFont InitialTranscriptionFont();
// The bold label font (1152 / ppi points) and the regular font set after a
// labelled line (1536 / ppi points, grey), both as pixel sizes for the screen.
TranscriptionFont TranscriptionLabelFont(const QFont& current, int pixelsPerInch);
TranscriptionFont TranscriptionAfterLabelsFont(const QFont& current, int pixelsPerInch);

// Width w of a line as used for centring (glyphs: width + 2; plain
// characters: their joint text width + 2 each; "#" with the two characters
// after it left out) and the centring offset (280 - 12 - w - 10) div 2.
int MeasureTranscriptionLine(const QString& line, const QFont& font);
int TranscriptionLineOffset(int width);

// One drawing step. Positions are box pixels; Text positions are the top
// left of the character cell (not the baseline).
struct TranscriptionOp {
    enum Kind { Fill, Text, Glyph };
    Kind Type = Fill;
    QRect Target;   // Fill: the rectangle; Glyph: where the glyph goes (width x 21)
    QColor FillColor;   // Fill: the colour
    QPoint Pos;   // Text: top-left of the text
    QString Str;   // Text: what is drawn
    TranscriptionFont Font;   // Text: font and colour
    QRect Source;   // Glyph: the rectangle of the strip (cell offset, 0, width, 21)
    QChar Code;   // Glyph/Text: the code character drawn (Text: first char)
};

struct TranscriptionLayout {
    QList<TranscriptionOp> Ops;
    // The box font after the drawing (changed for good by a labelled line).
    TranscriptionFont FinalFont;
    // Where the lines start and the x of each closing bracket (for tests
    // and for callers that want them); -1 when the line was not drawn.
    int Start1 = -1, Start2 = -1, Close1 = -1, Close2 = -1;
};

// What ShowTranscription draws for LongCode with the box font `font`: the
// clear of the inside first, then (unless the code is empty) the brackets,
// labels, plain characters and glyphs of each line.
TranscriptionLayout LayoutTranscription(const QString& LongCode, const TranscriptionFont& font,
                                        int pixelsPerInch = 96);

// Executes the operations onto painter (a 280 x 75 box picture), copying
// glyphs out of symbols (the on-screen strip PhoneticSymbols). Text is drawn
// opaque on BackColor, as the box does; everything is clipped to the inside.
void DrawTranscriptionOps(QPainter& painter, const QList<TranscriptionOp>& ops, const QImage& symbols);

// ---------------------------------------------------------------------- box

// The transcription box picture with its lasting font and strip.
class TranscriptionBox {
public:
    // Start-up preparation: a white 32-bit 280 x 75 picture with its frame,
    // the box font, the inside cleared, PhoneticSymbols built from the
    // black-and-white strip (from the resources unless given).
    explicit TranscriptionBox(int pixelsPerInch = 96, const QImage& bwStrip = QImage());

    // Clears the inside and, unless LongCode is empty, draws it.
    void ShowTranscription(const QString& LongCode);
    // Fills the inside with the background colour.
    void Clear();

    const QImage& Image() const { return BoxImage; }
    const QImage& PhoneticSymbols() const { return Symbols; }
    const TranscriptionFont& Font() const { return CurrentFont; }

private:
    int PixelsPerInch;
    QImage BoxImage;
    QImage Symbols;
    TranscriptionFont CurrentFont;
};
