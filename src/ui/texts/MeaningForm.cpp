/*
 * Builds a window of fixed size around one read-only box and keeps the box as large as the client
 * area. Sizes are reckoned as outer sizes, and the frame is taken off before they are set. Each
 * change of height reaches the box through resizeEvent.
 */
#include "ui/texts/MeaningForm.h"

#include <QResizeEvent>
#include <QTextEdit>

#include "app/Fonts.h"
#include "texts/Meaning.h"
#include "texts/Transcription.h"

TMeaningForm::TMeaningForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("TMeaningForm");
    setWindowTitle("MeaningForm");

    DictWindow = new QTextEdit(this);
    DictWindow->setObjectName("DictWindow");
    DictWindow->setProperty("Tag", BoxTag);
    DictWindow->setReadOnly(true);
    DictWindow->setAcceptRichText(true);
    QFont font(QStringLiteral("Times New Roman"));
    // The size goes through ScreenSizeFromN rather than being given in points.
    font.setPointSize(ScreenSizeFromN(1152));
    font.setBold(true);
    DictWindow->setFont(font);
    QPalette p = DictWindow->palette();
    p.setColor(QPalette::Text, MeaningBaseColour());
    p.setColor(QPalette::Base, BackColor());
    DictWindow->setPalette(p);
    DictWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictWindow->setGeometry(0, 0, 613, 113);

    // Fixed border: the width never changes, the height only by the entry.
    setFixedSize(DesignedWidth - FrameWidth, DesignedHeight - FrameHeight);
}

void TMeaningForm::SetHeightForLines(int lines)
{
    // A negative count is taken as 0. Five lines need 5 * 27 = 135, so the least height of 140
    // holds; six give 162, which leaves a client height of 162 - 27 = 135.
    const int outer = std::max(LeastHeight, PixelsPerLine * std::max(lines, 0));
    setFixedSize(DesignedWidth - FrameWidth, outer - FrameHeight);
}

void TMeaningForm::HideScrollBars()
{
    DictWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TMeaningForm::OuterHeight() const
{
    return height() + FrameHeight;
}

void TMeaningForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    DictWindow->setGeometry(0, 0, width(), height());
}
