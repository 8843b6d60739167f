/*
 * Carries out the drawing calls of a page layout, recording them as PrintOp values, running them
 * on a painter, or both. A drawing call fills one operation from the current font, pen and page
 * number, then appends and paints it as the constructor's arguments ask. Widths come from a
 * one-pixel image set to the device resolution, so positions do not depend on a painter.
 * VisibleText and PageCount read the finished list back.
 */
#include "print/PrintCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

PrintCanvas::PrintCanvas(QSize pageSize, int dpi, QPainter* painter, std::function<bool()> newPage,
                         bool record)
    : m_size(pageSize), m_dpi(dpi > 0 ? dpi : 96), m_painter(painter), m_newPage(std::move(newPage)),
      m_metrics(1, 1, QImage::Format_RGB32), m_record(record)
{
    if (m_painter)
        m_painter->setClipRect(QRect(QPoint(0, 0), m_size));   // nothing lands in the margins
    // QImage holds its resolution per metre and an inch is 0.0254 m, so 600 dpi gives 23622.
    const int dpm = int(std::lround(m_dpi / 0.0254));
    m_metrics.setDotsPerMeterX(dpm);
    m_metrics.setDotsPerMeterY(dpm);
    Font.Name = QStringLiteral("Times New Roman");
}

PrintCanvas::~PrintCanvas() = default;

QFont PrintCanvas::qfont() const
{
    QFont f(Font.Name);
    // QFont needs a point size above zero, so zero or a negative size becomes 1.
    f.setPointSize(Font.Size > 0 ? Font.Size : 1);
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setKerning(false);
    return f;
}

const QFontMetricsF& PrintCanvas::metrics() const
{
    // Font is a public field that callers change directly, so the cache is checked by comparing
    // values on each call.
    if (!m_measure || !(m_measuredFont == Font)) {
        m_measure.emplace(qfont(), &m_metrics);
        m_measuredFont = Font;
    }
    return *m_measure;
}

void PrintCanvas::paintFont()
{
    if (m_paintedFont && *m_paintedFont == Font)
        return;
    const QFont f = qfont();
    m_painter->setFont(f);
    m_paintedAscent = QFontMetricsF(f, m_painter->device()).ascent();
    m_paintedFont = Font;
}

void PrintCanvas::NewPage()
{
    if (m_newPage)
        m_newPage();
    // Forgetting the painted font makes the next TextOut with text set it on the painter again.
    m_paintedFont.reset();
    if (m_painter)
        m_painter->setClipRect(QRect(QPoint(0, 0), m_size));
    ++m_page;
    m_penX = 0;
}

int PrintCanvas::TextWidth(const QString& s) const
{
    return int(std::lround(metrics().horizontalAdvance(s)));
}

int PrintCanvas::TextHeight(const QString&) const
{
    return int(std::lround(metrics().height()));
}

void PrintCanvas::TextOut(int x, int y, const QString& s)
{
    // Empty text leaves no operation, yet PenX still has to report x.
    if (s.isEmpty()) {
        m_penX = x;
        return;
    }
    const int w = TextWidth(s);
    PrintOp op;
    op.Type = PrintOp::Text;
    op.Page = m_page;
    op.Pos = QPoint(x, y);
    op.Str = s;
    op.Font = Font;
    op.Width = w;
    if (m_record)
        m_ops.append(op);
    m_penX = x + w;
    if (m_painter) {
        paintFont();
        m_painter->setPen(QPen(Qt::black));
        // drawText takes the baseline, while y is the top of the text cell, so the ascent is
        // added.
        m_painter->drawText(QPointF(x, y + m_paintedAscent), s);
    }
}

void PrintCanvas::MoveTo(int x, int y)
{
    m_at = QPoint(x, y);
}

void PrintCanvas::LineTo(int x, int y)
{
    PrintOp op;
    op.Type = PrintOp::Line;
    op.Page = m_page;
    op.Pos = m_at;
    op.End = QPoint(x, y);
    op.Width = PenWidth;
    op.Dotted = PenDotted;
    if (m_record)
        m_ops.append(op);
    if (m_painter) {
        QPen pen(Qt::black);
        pen.setWidth(PenWidth);
        pen.setStyle(PenDotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        m_painter->setPen(pen);
        m_painter->drawLine(m_at, QPoint(x, y));
    }
    m_at = QPoint(x, y);
}

void PrintCanvas::FillWhite(int left, int top, int right, int bottom)
{
    PrintOp op;
    op.Type = PrintOp::Fill;
    op.Page = m_page;
    // QRect corners are inclusive, hence the minus one: left 10 and right 20 cover 10 to 19.
    op.Target = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (m_record)
        m_ops.append(op);
    if (m_painter)
        m_painter->fillRect(op.Target, Qt::white);
}

void PrintCanvas::CopyRect(const QRect& target, const QImage& picture, const QRect& source)
{
    PrintOp op;
    op.Type = PrintOp::Glyph;
    op.Page = m_page;
    op.Target = target;
    op.Source = source;
    if (m_record)
        m_ops.append(op);
    if (m_painter && !picture.isNull())
        m_painter->drawImage(target, picture, source);
}

QList<PrintOp> VisibleText(const QList<PrintOp>& ops, int page, int pageHeight)
{
    QList<PrintOp> out;
    for (int i = 0; i < ops.size(); ++i) {
        const PrintOp& op = ops.at(i);
        if (op.Page != page || op.Type != PrintOp::Text || op.Str.trimmed().isEmpty()
            || op.Pos.y() >= pageHeight)
            continue;
        bool wiped = false;
        // The list is in drawing order, so only fills after the text can hide it, and only its
        // top-left point is tested.
        for (int j = i + 1; j < ops.size() && !wiped; ++j)
            wiped = ops.at(j).Page == page && ops.at(j).Type == PrintOp::Fill
                && ops.at(j).Target.contains(op.Pos);
        if (!wiped)
            out.append(op);
    }
    return out;
}

int PageCount(const QList<PrintOp>& ops)
{
    // The highest page number drawn on is the count: an empty list gives 0, and a last page with
    // nothing on it is left out.
    int n = 0;
    for (const PrintOp& op : ops)
        n = std::max(n, op.Page);
    return n;
}
