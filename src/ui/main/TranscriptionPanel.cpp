/*
 * Draws a word's transcription into a label and divides the word row between that label and the
 * word window. TranscriptionBoxOpen holds the learner's choice, which can differ from what is in
 * view, as the widened word window may cover an open box. HoldBars() must come before layout, mode
 * changes, retranslation and clicks, since these use m_bars without a check.
 */
#include "ui/main/TranscriptionPanel.h"

#include <QLabel>
#include <QVariant>

#include "app/Globals.h"
#include "ui/common/Desktop.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionBars.h"

TranscriptionPanel::TranscriptionPanel(TForm1& form, QLabel* box, QWidget* wordWindow)
    : QObject(&form), m_form(form), m_wordWindow(wordWindow), TranscriptionWindow(box)
{
    UpdateTranscriptionWindow();
}

void TranscriptionPanel::HoldBars(TranscriptionBars* bars)
{
    m_bars = bars;
    connect(m_bars, &TranscriptionBars::openRequested, this, &TranscriptionPanel::OpenBarClick);
    connect(m_bars, &TranscriptionBars::closeRequested, this, &TranscriptionPanel::CloseBarClick);
}

void TranscriptionPanel::SetPixelsPerInch(int pixelsPerInch)
{
    // The box is replaced whole, so a transcription shown before is not carried over. FormShow
    // calls this before it takes PhoneticSymbols(), which then come from the box made for the
    // screen's resolution.
    Transcription = TranscriptionBox(pixelsPerInch);
    UpdateTranscriptionWindow();
}

QImage TranscriptionPanel::PhoneticSymbols() const
{
    return Transcription.PhoneticSymbols();
}

void TranscriptionPanel::Retranslate(bool ru)
{
    m_bars->Retranslate(ru);
    // "EmptyName" marks the general name given when there is no transcription. Only that name, or
    // a missing one, is translated; the text of a real transcription stays.
    if (TranscriptionWindow->accessibleName().isEmpty()
        || TranscriptionWindow->property("EmptyName").toBool()) {
        TranscriptionWindow->setAccessibleName(Tr(ru, "Транскрипция", "Transcription"));
        TranscriptionWindow->setProperty("EmptyName", true);
    }
    TranscriptionWindow->setAccessibleDescription(Tr(ru, "Транскрипция слова", "Transcription of the word"));
}

void TranscriptionPanel::LayOut(int W)
{
    // With W = 700 the box starts at 569 and ends at 849. An open box leaves the word window 398
    // pixels, which is W less the box's 280 and 22 more, the same division as in FollowMode() and
    // OpenBarClick().
    TranscriptionWindow->setGeometry(149 + W - 280, 28, 280, 75);
    if (m_form.Selectors().InPhraseMode()) {
        m_wordWindow->raise();
        m_bars->RaiseOpen();
    } else {
        if (TranscriptionBoxOpen) {
            m_wordWindow->resize(W - 302, 75);
            TranscriptionWindow->show();
            // The bar is 12 wide and stops one pixel short of the box's right edge: for a box at
            // 569 it starts at 836.
            m_bars->ShowClose(TranscriptionWindow->x() + 280 - 12 - 1);
            HideOpenBars();
        } else {
            m_wordWindow->resize(W, 75);
            TranscriptionWindow->hide();
            m_bars->HideClose();
            ShowOpenBar();
        }
    }
    // Their top and size; the left edges are set when they are shown.
    m_bars->LayOut();
}

void TranscriptionPanel::FollowMode(bool shared, int full)
{
    if (shared && TranscriptionBoxOpen) {
        m_wordWindow->resize(full - 280 - 22, m_wordWindow->height());
        TranscriptionWindow->show();
        m_bars->ShowClose(TranscriptionWindow->x() + 280 - 12 - 1);
        m_bars->RaiseClose();
        HideOpenBars();
    } else {
        m_wordWindow->resize(full, m_wordWindow->height());
        // The box is not hidden here, so the widened word window has to be raised over it, and the
        // open bar then over the word window.
        m_wordWindow->raise();
        m_bars->HideClose();
        ShowOpenBar();
        m_bars->RaiseOpen();
    }
}

int TranscriptionPanel::BoxRight() const
{
    return TranscriptionWindow->x() + TranscriptionWindow->width();
}

void TranscriptionPanel::ShowOpenBar()
{
    // Measured from the word window's right edge, so callers resize that window first. At x 100
    // and 600 wide, the bar starts at 687.
    const int left = m_wordWindow->x() + m_wordWindow->width() - 12 - 1;
    m_bars->ShowOpen(left, m_form.Selectors().InPhraseMode());
}

void TranscriptionPanel::HideOpenBars()
{
    m_bars->HideOpen();
}

void TranscriptionPanel::OpenBarClick()
{
    TranscriptionBoxOpen = true;
    TranscriptionWindow->show();
    m_bars->ShowClose(TranscriptionWindow->x() + 280 - 12 - 1);
    m_bars->RaiseClose();
    m_wordWindow->resize(m_form.TextAreaWidth() - 280 - 22, m_wordWindow->height());
    HideOpenBars();
}

void TranscriptionPanel::CloseBarClick()
{
    TranscriptionBoxOpen = false;
    TranscriptionWindow->hide();
    m_bars->HideClose();
    m_wordWindow->resize(m_form.TextAreaWidth(), m_wordWindow->height());
    ShowOpenBar();
    m_bars->RaiseOpen();
}

void TranscriptionPanel::Toggle()
{
    // Goes by what is in view and not by TranscriptionBoxOpen: a box that is open but covered by
    // the word window is brought out, not closed.
    if (InView())
        CloseBarClick();
    else
        OpenBarClick();
}

void TranscriptionPanel::SetBoxOpen(bool open)
{
    // Only the choice is stored; the widgets follow at the next LayOut() or FollowMode().
    TranscriptionBoxOpen = open;
}

bool TranscriptionPanel::InView() const
{
    // isHidden() tells whether the label itself was hidden, so the answer does not depend on the
    // main window being on screen.
    if (TranscriptionWindow->isHidden())
        return false;
    // In phrase mode the widened word panel lies over the open box.
    return m_wordWindow->isHidden() || !m_wordWindow->geometry().intersects(TranscriptionWindow->geometry());
}

void TranscriptionPanel::ShowTranscription(const QString& code)
{
    Transcription.ShowTranscription(code);
    UpdateTranscriptionWindow();
    NameTranscription(code);
}

void TranscriptionPanel::ClearTranscriptionBox()
{
    Transcription.Clear();
    UpdateTranscriptionWindow();
    NameTranscription(QString());
}

QWidget* TranscriptionPanel::SpokenBox() const
{
    return TranscriptionWindow;
}

void TranscriptionPanel::UpdateTranscriptionWindow()
{
    SetSchemePicture(TranscriptionWindow, Transcription.Image());
}

void TranscriptionPanel::NameTranscription(const QString& code)
{
    const QString text = TranscriptionText(code);
    // Keeps the mark in step with the name, so that Retranslate() knows whether it may replace it.
    TranscriptionWindow->setProperty("EmptyName", text.isEmpty());
    TranscriptionWindow->setAccessibleName(
        text.isEmpty() ? Tr(m_form.prefs.RussianInterface, "Транскрипция", "Transcription") : text);
}
