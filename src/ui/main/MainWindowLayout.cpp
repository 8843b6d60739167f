// Layout of the main window on every resize.
#include "ui/main/MainWindow.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/drill/KindPictures.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"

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
    m_transcription->LayOut(W);

    // Fixed places; a word label on show keeps its own (PlaceWordLabels).
    ConspectFrame->setGeometry(149, 2, 19, 22);
    CountLabel->move(600, 7);
    const auto rest = [](QWidget* label, int left, int top) {
        if (label->isHidden())
            label->move(left, top);
    };
    rest(EKrugLabel, 650, 4);
    rest(KrugLabel, 650, 4);
    rest(ExtraOutLabel, 310, 7);
    rest(OutLabel, 180, 4);
    rest(SameWordsLabel, 403, 8);
    m_arrows->LayOut();
    UsvoenoLabel->move(UsvoenoLabel->x(), 7);
    ProgonLabel->move(ProgonLabel->x(), 6);
    m_kinds->LayOut();

    // Button row.
    const int B = (W - 92) / 7;
    const int G = (W - 7 * B - 20) / 6;
    const int top = 28 + 75 + 13;
    const int usvoeno = 149 + W - B - 10;
    const int novella = 149 + (W - B) / 2;
    NextButton->setGeometry(159, top, B, 25);
    UsvoenoButton->setGeometry(usvoeno, top, B, 25);
    NovellaButton->setGeometry(novella, top, B, 25);
    MeaningButton->setGeometry(159 + B + G, top, B, 25);
    ExampleButton->setGeometry(novella - G - B, top, B, 25);
    ConspectButton->setGeometry(novella + B + G, top, B, 25);
    ClearButton->setGeometry(usvoeno - G - B, top, B, 25);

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
    PlaceWordLabels();
    SetProgonLabel();

    if (FirstHint)
        FirstHint->setGeometry(WordWindow->geometry());

    // The review panel over the text area's top, the undo note above it; the
    // text views make room for the panel.
    m_review->LayOut(W);
    m_undo->LayOut(W);
    if (m_review->InReviewMode())
        for (QWidget* w : {static_cast<QWidget*>(DictWindow), static_cast<QWidget*>(TextWindow),
                           static_cast<QWidget*>(ConspectWindow), static_cast<QWidget*>(FileErrorMemo)}) {
            const QRect g = w->geometry();
            w->setGeometry(g.x(), areaTop + 56, g.width(), std::max(40, g.bottom() + 1 - (areaTop + 56)));
        }

    // BarBtn at the text area's top right.
    BarBtn->setGeometry(149 + W - 12 - 2, (m_review->InReviewMode() ? areaTop + 56 : areaTop) + 2, 12, 49);

    // A conspect list on show is drawn again for the new size.
    if (!Grid->isHidden())
        emit conspectRedrawRequested();
}

void TForm1::PlaceWordLabels()
{
    // The word's name and its caption were placed right of the arrows when
    // shown (the arrows do not move); the round labels keep to the meaning
    // panel's right edge, the mark and same-words labels to the word window.
    for (QLabel* round : {KrugLabel, EKrugLabel})
        if (!round->isHidden())
            round->move(DictWindow->x() + DictWindow->width() - 5 - round->width(), round->y());
    if (!UsvoenoLabel->isHidden())
        PlaceUsvoenoLabel();
    if (!SameWordsLabel->isHidden())
        PlaceSameWordsLabel();
}

void TForm1::SetProgonLabel()
{
    if (!KrugLabel->isHidden())
        ProgonLabel->move(KrugLabel->x() - ProgonLabel->width() - 10, ProgonLabel->y());
    else
        ProgonLabel->move(m_transcription->BoxRight() - ProgonLabel->width(), ProgonLabel->y());
    if (InProgonMode())
        ProgonLabel->show();
}
