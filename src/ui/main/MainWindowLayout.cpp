// Layout of the main window on every resize, and the transcription box bars.
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/TranscriptionBars.h"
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

bool TForm1::InPhraseMode() const
{
    return ModeGroup->itemIndex() == 1;
}

bool TForm1::InProgonMode() const
{
    return ModeGroup->itemIndex() == 2;
}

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
    TranscriptionWindow->setGeometry(149 + W - 280, 28, 280, 75);
    if (InPhraseMode()) {
        WordWindow->raise();
        m_bars->RaiseOpen();
    } else {
        if (TranscriptionBoxOpen) {
            WordWindow->resize(W - 302, 75);
            TranscriptionWindow->show();
            m_bars->ShowClose(TranscriptionWindow->x() + 280 - 12 - 1);
            HideOpenBars();
        } else {
            WordWindow->resize(W, 75);
            TranscriptionWindow->hide();
            m_bars->HideClose();
            ShowOpenBar();
        }
    }

    // Fixed places; a word label on show keeps its own (PlaceWordLabels).
    m_labels->LayOut();
    m_related->LayOut();
    m_arrows->LayOut();
    m_kinds->LayOut();

    // Button row.
    const int B = (W - 92) / 7;
    const int G = (W - 7 * B - 20) / 6;
    const int top = 28 + 75 + 13;
    const int usvoeno = 149 + W - B - 10;
    const int novella = 149 + (W - B) / 2;
    NextButton->setGeometry(159, top, B, 25);
    m_marks->LayOut(QRect(usvoeno, top, B, 25));
    NovellaButton->setGeometry(novella, top, B, 25);
    MeaningButton->setGeometry(159 + B + G, top, B, 25);
    ExampleButton->setGeometry(novella - G - B, top, B, 25);
    ConspectButton->setGeometry(novella + B + G, top, B, 25);
    ClearButton->setGeometry(usvoeno - G - B, top, B, 25);

    // Bars (their left edges are set when they are shown).
    m_bars->LayOut();

    // Text area.
    const int areaTop = 116 + 25 + 13;
    const int areaHeight = H - 154 - 48;
    for (QWidget* w : {static_cast<QWidget*>(DictWindow), static_cast<QWidget*>(TextWindow),
                       static_cast<QWidget*>(ConspectWindow), static_cast<QWidget*>(FileErrorMemo)})
        w->setGeometry(149, areaTop, W, areaHeight);

    // Conspect word list under the conspect text.
    const int gridHeight = areaHeight - 52;
    Grid->setGeometry(149, areaTop + areaHeight - gridHeight, W, gridHeight);
    Grid->verticalHeader()->setDefaultSectionSize(
        int(std::nearbyint(prefs.ScreenVariableFont.font.pointSizeF() * 26 / 12)));
    Grid->setColumnWidth(1, Grid->viewport()->width() - Grid->columnWidth(0) - 2);
    DummyGrid->setGeometry(Grid->geometry());

    // The labels that follow the word window and the meaning panel, then the
    // run-through caption beside the round label.
    m_labels->PlaceWordLabels();
    m_labels->SetProgonLabel();

    if (FirstHint)
        FirstHint->setGeometry(WordWindow->geometry());

    // The review panel over the text area's top.
    LayOutReview(W);

    // BarBtn at the text area's top right.
    BarBtn->setGeometry(149 + W - 12 - 2, (InReviewMode() ? areaTop + 56 : areaTop) + 2, 12, 49);

    // A conspect list on show is drawn again for the new size.
    if (!Grid->isHidden())
        emit conspectRedrawRequested();
}

void TForm1::ShowOpenBar()
{
    const int left = WordWindow->x() + WordWindow->width() - 12 - 1;
    m_bars->ShowOpen(left, InPhraseMode());
}

void TForm1::HideOpenBars()
{
    m_bars->HideOpen();
}

void TForm1::OpenBarClick()
{
    TranscriptionBoxOpen = true;
    TranscriptionWindow->show();
    m_bars->ShowClose(TranscriptionWindow->x() + 280 - 12 - 1);
    m_bars->RaiseClose();
    WordWindow->resize(TextAreaWidth() - 280 - 22, WordWindow->height());
    HideOpenBars();
}

void TForm1::CloseBarClick()
{
    TranscriptionBoxOpen = false;
    TranscriptionWindow->hide();
    m_bars->HideClose();
    WordWindow->resize(TextAreaWidth(), WordWindow->height());
    ShowOpenBar();
    m_bars->RaiseOpen();
}

void TForm1::ClearTranscriptionBox()
{
    Transcription.Clear();
    UpdateTranscriptionWindow();
    NameTranscription(QString());
}
