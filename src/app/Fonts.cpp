/*
 * Converts colours and sizes for the program's fonts and builds those fonts. The size functions
 * turn a numerator into points by the screen's resolution, and FontN uses them; MakeFont takes its
 * size in points directly.
 */
#include "app/Fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QColor ToQColor(ColorValue v)
{
    // Red is the low byte: 0x000080 gives red 128, green 0, blue 0.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

ColorValue FromQColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

int SizeFromN(int N, double pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        pixelsPerInch = 96;
    // At 96 per inch, 720 gives 7.5 and becomes 8, while 816 gives 8.5 and also becomes 8.
    return int(std::nearbyint(N / pixelsPerInch));   // default rounding mode: halves to even
}

double ScreenPixelsPerInch()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInch();
    return 96;
}

int ScreenSizeFromN(int N)
{
    return SizeFromN(N, ScreenPixelsPerInch());
}

LxFont MainFont()
{
    LxFont f;
    f.font = QFont("Times New Roman");
    f.font.setPixelSize(16);
    f.font.setBold(false);
    f.color = 0x000080;
    return f;
}

QFont FontN(const QString& face, int N, bool bold)
{
    QFont f(face);
    f.setPointSize(ScreenSizeFromN(N));
    f.setBold(bold);
    return f;
}

void SubstituteDesignFaces()
{
    // A substitution already registered is kept.
    if (QFont::substitutes("MS Sans Serif").isEmpty())
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    if (QFont::substitutes("Arial Narrow").isEmpty())
        QFont::insertSubstitution("Arial Narrow", "Liberation Sans Narrow");
}

LxFont MakeFont(const LxFont& base, const char* face, int points, bool bold, ColorValue color)
{
    LxFont f = base;
    f.font.setFamily(QString::fromLatin1(face));
    // Replaces any pixel size of the base font.
    f.font.setPointSize(points);
    f.font.setBold(bold);
    f.font.setItalic(false);
    f.color = color;
    return f;
}
