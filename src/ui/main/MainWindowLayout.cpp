// Layout of the main window on every resize, and the transcription box bars.
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/KindPictures.h"
#include "ui/main/TranscriptionBars.h"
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
    if (m_selectors->InPhraseMode()) {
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
    m_words->PlaceNext(159, top, B);
    UsvoenoButton->setGeometry(usvoeno, top, B, 25);
    m_texts->PlaceButtons(novella, novella + B + G, top, B);
    m_meaning->PlaceButtons(159 + B + G, novella - G - B, top, B);
    ClearButton->setGeometry(usvoeno - G - B, top, B, 25);

    // Bars (their left edges are set when they are shown).
    m_bars->LayOut();

    // Text area.
    const int areaTop = 116 + 25 + 13;
    const int areaHeight = H - 154 - 48;
    // Conspect word list under the conspect text.
    const int gridHeight = areaHeight - 52;
    const QRect textArea(149, areaTop, W, areaHeight);
    const QRect grid(149, areaTop + areaHeight - gridHeight, W, gridHeight);
    m_meaning->LayOut(textArea, grid);
    m_texts->LayOut(textArea, grid);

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
    if (m_review->InReviewMode()) {
        m_meaning->MakeRoomAbove(areaTop + 56);
        m_texts->MakeRoomAbove(areaTop + 56);
    }

    // BarBtn at the text area's top right.
    m_texts->LayOutBar(149 + W - 12 - 2, (m_review->InReviewMode() ? areaTop + 56 : areaTop) + 2);

    // A conspect list on show is drawn again for the new size.
    m_texts->RedrawShownConspect();
}

void TForm1::PlaceWordLabels()
{
    // The word's name and its caption were placed right of the arrows when
    // shown (the arrows do not move); the round labels keep to the meaning
    // panel's right edge, the mark and same-words labels to the word window.
    for (QLabel* round : {KrugLabel, EKrugLabel})
        if (!round->isHidden())
            round->move(m_meaning->PanelGeometry().right() + 1 - 5 - round->width(), round->y());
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
        ProgonLabel->move(TranscriptionWindow->x() + TranscriptionWindow->width() - ProgonLabel->width(),
                          ProgonLabel->y());
    if (m_selectors->InProgonMode())
        ProgonLabel->show();
}

void TForm1::ShowOpenBar()
{
    const int left = WordWindow->x() + WordWindow->width() - 12 - 1;
    m_bars->ShowOpen(left, m_selectors->InPhraseMode());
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

bool TForm1::TranscriptionBoxInView() const
{
    if (TranscriptionWindow->isHidden())
        return false;
    // In phrase mode the widened word panel lies over the open box.
    return WordWindow->isHidden() || !WordWindow->geometry().intersects(TranscriptionWindow->geometry());
}
