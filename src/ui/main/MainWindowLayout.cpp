// Layout of the main window on every resize.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/RelatedWords.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

#include "app/Fonts.h"
#include "texts/Transcription.h"
#include "ui/common/Widgets.h"

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    AdjustAllSizes();
}

void TForm1::AdjustAllSizes()
{
    AdjustAllSizes(width() + FrameWidth, height() + FrameHeight);
}

void TForm1::AdjustAllSizes(int outerWidth, int outerHeight)
{
    const int W = outerWidth - 174;
    const int H = outerHeight;
    m_textAreaWidth = W;

    // Word panel and transcription box.
    WordWindow->setGeometry(149, 28, W, 75);
    m_parts->transcription->LayOut(W);

    // Fixed places; a word label on show keeps its own (PlaceWordLabels).
    m_parts->labels->LayOut();
    m_parts->related->LayOut();
    m_parts->arrows->LayOut();
    m_parts->kinds->LayOut();

    // Button row.
    const int B = (W - 92) / 7;
    const int G = (W - 7 * B - 20) / 6;
    const int top = 28 + 75 + 13;
    const int usvoeno = 149 + W - B - 10;
    const int novella = 149 + (W - B) / 2;
    m_parts->words->PlaceNext(159, top, B);
    m_parts->marks->LayOut(QRect(usvoeno, top, B, 25));
    m_parts->texts->PlaceButtons(novella, novella + B + G, top, B);
    m_parts->meaning->PlaceButtons(159 + B + G, novella - G - B, top, B);
    ClearButton->setGeometry(usvoeno - G - B, top, B, 25);

    // Text area.
    const int areaTop = 116 + 25 + 13;
    const int areaHeight = H - 154 - 48;
    // Conspect word list under the conspect text.
    const int gridHeight = areaHeight - 52;
    const QRect textArea(149, areaTop, W, areaHeight);
    const QRect grid(149, areaTop + areaHeight - gridHeight, W, gridHeight);
    m_parts->meaning->LayOut(textArea, grid);
    m_parts->texts->LayOut(textArea, grid);

    // The labels that follow the word window and the meaning panel, then the
    // run-through caption beside the round label.
    m_parts->labels->PlaceWordLabels();
    m_parts->labels->SetProgonLabel();

    if (m_parts->FirstHint)
        m_parts->FirstHint->setGeometry(WordWindow->geometry());

    // The review panel over the text area's top, the undo note above it; the
    // text views make room for the panel.
    m_parts->review->LayOut(W);
    m_parts->undo->LayOut(W);
    if (m_parts->review->InReviewMode()) {
        m_parts->meaning->MakeRoomAbove(areaTop + 56);
        m_parts->texts->MakeRoomAbove(areaTop + 56);
    }

    // BarBtn at the text area's top right.
    m_parts->texts->LayOutBar(149 + W - 12 - 2,
                              (m_parts->review->InReviewMode() ? areaTop + 56 : areaTop) + 2);

    // A conspect list on show is drawn again for the new size.
    m_parts->texts->RedrawShownConspect();
}
