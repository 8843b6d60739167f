#pragma once
// The drawing surface of a print job: the printer operations the page layouts
// use (font, pen, text, lines, white fills, glyph copies, new page), in device
// units. Operations are recorded (unless the canvas is told not to), so tests
// can read back what a layout drew; when a painter is attached the operations
// are executed on it too.
// Text is measured at the device resolution, so recording alone gives the
// same layout as painting.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QFontMetricsF>
#include <climits>
#include <functional>
#include <optional>

class QPainter;
class QPaintDevice;

struct PrintFont {
    QString Name;
    int Size = 12;   // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const PrintFont&) const = default;
};

struct PrintOp {
    enum Kind { Text, Line, Fill, Glyph };
    Kind Type = Text;
    int Page = 1;   // page number the operation was drawn on
    QPoint Pos;   // Text: top-left of the text cell; Line: start
    QPoint End;   // Line: end
    QRect Target;   // Fill: the white rectangle; Glyph: where the glyph goes
    QRect Source;   // Glyph: the strip rectangle
    QString Str;   // Text
    PrintFont Font;   // Text
    int Width = 0;   // Text: measured width; Line: pen width
    bool Dotted = false;   // Line
};

class PrintCanvas {
public:
    // pageSize: the printable page in device units; dpi: the device's
    // resolution. painter (optional) draws the operations; newPage (optional)
    // is called to start a new page on the real device and returns false when
    // that failed. record: keep every operation for Ops() (a canvas that only
    // paints keeps nothing).
    PrintCanvas(QSize pageSize, int dpi, QPainter* painter = nullptr, std::function<bool()> newPage = {},
                bool record = true);
    ~PrintCanvas();
    PrintCanvas(const PrintCanvas&) = delete;
    PrintCanvas& operator=(const PrintCanvas&) = delete;

    int PageWidth() const { return m_size.width(); }
    int PageHeight() const { return m_size.height(); }
    int PageNumber() const { return m_page; }
    void NewPage();

    // Font state (name, size in points, styles).
    PrintFont Font;
    int TextWidth(const QString& s) const;
    int TextHeight(const QString& s) const;
    // Draws s with its top-left at (x, y); the pen's x moves past it.
    void TextOut(int x, int y, const QString& s);
    int PenX() const { return m_penX; }

    // Pen: width 0 is the thinnest line.
    int PenWidth = 0;
    bool PenDotted = false;
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Fills a rectangle with white (left, top, right, bottom; right and bottom
    // excluded, as a filled rectangle of the printer canvas).
    void FillWhite(int left, int top, int right, int bottom);
    // Copies the source rectangle of a picture onto the target, stretched.
    void CopyRect(const QRect& target, const QImage& picture, const QRect& source);

    const QList<PrintOp>& Ops() const { return m_ops; }

private:
    QFont qfont() const;
    // The metrics of Font at the device resolution, made again only when
    // Font has changed since the last measurement.
    const QFontMetricsF& metrics() const;
    // Sets Font on the painter when it differs from the last font set there.
    void paintFont();
    QSize m_size;
    int m_dpi;
    QPainter* m_painter;
    std::function<bool()> m_newPage;
    QImage m_metrics;   // a tiny picture at the device resolution, for measuring
    int m_page = 1;
    int m_penX = 0;
    QPoint m_at;
    bool m_record = true;
    QList<PrintOp> m_ops;
    mutable std::optional<QFontMetricsF> m_measure;
    mutable PrintFont m_measuredFont;
    std::optional<PrintFont> m_paintedFont;   // the font last set on the painter
    double m_paintedAscent = 0;
};

// ----------------------------------------------------------- reading back

// The text drawn on a page that is still visible at the end: text operations
// whose top-left is on the page (above pageHeight) and not covered by a
// later white fill of the same page.
QList<PrintOp> VisibleText(const QList<PrintOp>& ops, int page, int pageHeight = INT_MAX);
// Number of pages the operations reach.
int PageCount(const QList<PrintOp>& ops);
