#pragma once
// The font set shared by the screen and the printed texts, and the size rule that turns a numerator N into points.
#include <QColor>
#include <QFont>

// A colour held as the 24-bit value 0x00BBGGRR (red in the low byte).
using ColorValue = int;
QColor ToQColor(ColorValue bbggrr);
ColorValue FromQColor(const QColor& c);

// A font with its colour (QFont carries no colour).
struct LxFont {
    QFont font;
    ColorValue color = 0x000080;   // maroon
};

// Size rule: N / pixels per inch, rounded to the nearest integer, halves to even.
int SizeFromN(int N, double pixelsPerInch);
// The same with the primary screen's logical dots per inch (96 without a screen).
int ScreenSizeFromN(int N);
double ScreenPixelsPerInch();

// The main window's font: Times New Roman, maroon, regular, 16 pixels high.
LxFont MainFont();
// A font of the given face whose pixel height is N / 72, for controls.
QFont FontN(const QString& face, int N, bool bold = false);

// The windows are laid out for "MS Sans Serif" and "Arial Narrow"; where
// those faces are missing, their metric look-alikes (Liberation Sans and
// Liberation Sans Narrow) stand in, not the much wider default sans face.
void SubstituteDesignFaces();

// One font of the start-up set: `base` with the given face, size, weight and colour.
LxFont MakeFont(const LxFont& base, const char* face, int points, bool bold, ColorValue color);
