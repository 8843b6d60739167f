// Renders the three phonetic glyph strips into src/assets once:
//   PhoneticSymbolsBW.png     240 x 22, black on white, 1 bit
//   PhoneticSymbols.png       240 x 22, grey on the box background (as built at start-up)
//   PhoneticSymbolsPrint.png  480 x 50, black on white, 1 bit
// Built only with -DLEXORIN_TOOLS=ON and run by scripts/make_glyphs.sh; the
// normal build never runs it. Usage: make_glyphs <assets folder> [serif font file]
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include "texts/Transcription.h"

namespace {

struct StripSpec {
    int Width, Height;
    int UsableRows;   // rows copied out of the strip
    int PixelSize;   // em of the glyph font
    int Baseline;   // baseline row in the strip
    bool Print;
};

// Ink bounds of a black-on-white picture; null when it is blank.
QRect InkBounds(const QImage& img)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The glyph drawn alone, black on white, baseline at row `origin`, pen at x
// `origin`, in a monochrome rendering of the font squeezed to `stretch` %.
QImage RenderGlyph(const QString& family, int pixelSize, char16_t symbol, int stretch, int origin)
{
    QImage img(4 * origin, 2 * origin, QImage::Format_RGB32);
    img.fill(Qt::white);
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setStretch(stretch);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    f.setHintingPreference(QFont::PreferFullHinting);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(origin, origin, QString(QChar(symbol)));
    return img;
}

QImage MakeStrip(const QString& family, const StripSpec& s, QTextStream& log)
{
    QImage strip(s.Width, s.Height, QImage::Format_RGB32);
    strip.fill(Qt::white);
    const int origin = 100;
    for (const GlyphInfo& g : GlyphTable()) {
        const int offset = s.Print ? g.PrintOffset : g.ScreenOffset;
        const int width = s.Print ? g.PrintWidth : g.ScreenWidth;
        if (offset < 0)
            continue;
        // Squeeze the glyph until its ink fits the cell width.
        QImage img;
        QRect ink;
        int stretch = 100;
        // The stress marks of the font are short ticks; they are drawn from a
        // larger size, keeping the top of the primary and the bottom of the
        // secondary mark where the font puts them.
        const bool stress = g.Code == '\'' || g.Code == '`';
        const int size = stress ? s.PixelSize * 9 / 5 : s.PixelSize;
        for (; stretch >= 40; stretch -= 2) {
            img = RenderGlyph(family, size, g.Symbol, stretch, origin);
            ink = InkBounds(img);
            if (ink.width() <= width)
                break;
        }
        // Centre the ink in the cell; keep the baseline unless the ink would
        // leave the rows that are copied out, then shift it just enough.
        const int left = offset + (width - ink.width()) / 2;
        int top = s.Baseline + (ink.top() - origin);
        if (stress) {
            const QRect plain = InkBounds(RenderGlyph(family, s.PixelSize, g.Symbol, 100, origin));
            top = g.Code == '\'' ? s.Baseline + (plain.top() - origin)
                                 : s.Baseline + (plain.bottom() - origin) - ink.height() + 1;
        }
        if (top + ink.height() > s.UsableRows)
            top = s.UsableRows - ink.height();
        if (top < 0)
            top = 0;
        QPainter p(&strip);
        p.drawImage(QPoint(left, top), img, ink);
        log << QChar(g.Code) << " U+" << QString::number(g.Symbol, 16).toUpper()
            << (s.Print ? " print" : " screen") << " cell " << offset << "+" << width << " ink "
            << ink.width() << "x" << ink.height() << " at " << left << "," << top << " stretch " << stretch
            << "\n";
    }
    return strip;
}

// 1 bit per pixel; the glyphs are drawn without antialiasing, so nothing is lost.
QImage ToMono(const QImage& img)
{
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}

}   // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: make_glyphs <assets folder> [serif font file]\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString fontFile = argc > 2
        ? QString::fromLocal8Bit(argv[2])
        : QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) {
        err << "cannot load " << fontFile << "\n";
        return 1;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);

    // Screen: the box text (cell height 24) has its baseline 20 pixels below
    // the line top and glyphs are drawn 3 below it, so the glyph baseline is
    // row 17. Print: a 12 pt line is about 45 layout units of em, glyphs go
    // 8 units below the line top, baseline row 32.
    const StripSpec screen {GlyphStripWidth, GlyphStripHeight, ScreenGlyphHeight, 21, 17, false};
    const StripSpec print {PrintStripWidth, PrintStripHeight, PrintGlyphHeight, 45, 32, true};

    const QImage bw = ToMono(MakeStrip(family, screen, err));
    const QImage pr = ToMono(MakeStrip(family, print, err));
    const QImage colour = BuildPhoneticSymbols(bw);
    bool ok = bw.save(folder + "/PhoneticSymbolsBW.png")
        && colour.convertToFormat(QImage::Format_RGB888).save(folder + "/PhoneticSymbols.png")
        && pr.save(folder + "/PhoneticSymbolsPrint.png");
    if (!ok) {
        err << "cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
