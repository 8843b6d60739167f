/*
 * Places, shows and names the bars that open and close the transcription box, and leaves it to the
 * caller when to do so. Both open bars emit the same openRequested signal, so the receiver need
 * not know which was pressed. Left edges come from ShowOpen() and ShowClose(), tops from LayOut();
 * each keeps the other's coordinate, so they can run in either order.
 */
#include "ui/main/TranscriptionBars.h"

#include <QToolButton>

#include "app/Globals.h"

TranscriptionBars::TranscriptionBars(QToolButton* open, QToolButton* openSmall, QToolButton* close,
                                     QObject* parent)
    : QObject(parent), OpenBar(open), OpenBarSmall(openSmall), CloseBar(close)
{
    connect(OpenBar, &QToolButton::clicked, this, &TranscriptionBars::openRequested);
    connect(OpenBarSmall, &QToolButton::clicked, this, &TranscriptionBars::openRequested);
    connect(CloseBar, &QToolButton::clicked, this, &TranscriptionBars::closeRequested);
}

void TranscriptionBars::Retranslate(bool ru)
{
    // The hint is also the bar's description.
    const QString open = Tr(ru, "Вывести бокс транскрипции (T)", "Show the transcription box (T)");
    const QString close = Tr(ru, "Убрать бокс транскрипции (T)", "Hide the transcription box (T)");
    for (QToolButton* b : {OpenBar, OpenBarSmall}) {
        b->setToolTip(open);
        b->setAccessibleDescription(open);
        b->setAccessibleName(Tr(ru, "Вывести транскрипцию", "Show the transcription"));
    }
    CloseBar->setToolTip(close);
    CloseBar->setAccessibleDescription(close);
    CloseBar->setAccessibleName(Tr(ru, "Убрать транскрипцию", "Hide the transcription"));
}

void TranscriptionBars::LayOut()
{
    // The two tall bars are set to 12 by 72 pixels, while the small one is moved and keeps its
    // size.
    OpenBar->setGeometry(OpenBar->x(), 30, 12, 72);
    OpenBarSmall->move(OpenBarSmall->x(), 30);
    CloseBar->setGeometry(CloseBar->x(), 30, 12, 72);
}

void TranscriptionBars::ShowOpen(int left, bool small)
{
    // Both open bars are moved, the hidden one too, and their visibility is set to opposite
    // values, so a change of mode never leaves both on show.
    OpenBar->move(left, OpenBar->y());
    OpenBarSmall->move(left, OpenBarSmall->y());
    OpenBarSmall->setVisible(small);
    OpenBar->setVisible(!small);
}

void TranscriptionBars::HideOpen()
{
    OpenBar->hide();
    OpenBarSmall->hide();
}

void TranscriptionBars::RaiseOpen()
{
    OpenBar->raise();
    OpenBarSmall->raise();
}

void TranscriptionBars::ShowClose(int left)
{
    CloseBar->move(left, CloseBar->y());
    CloseBar->show();
}

void TranscriptionBars::HideClose()
{
    CloseBar->hide();
}
void TranscriptionBars::RaiseClose()
{
    CloseBar->raise();
}
