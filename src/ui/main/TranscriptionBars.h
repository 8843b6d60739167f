#pragma once
// The bars at the right end of the word panel that open ("OpenBar", and
// "OpenBarSmall" in phrase mode) and close ("CloseBar") the transcription
// box. The main window builds them among its buttons, in its stacking
// order, and hands them to the box's panel (TranscriptionPanel); they are
// placed and shown as it asks and tell it of the learner's presses.
#include <QObject>

class QToolButton;

class TranscriptionBars : public QObject {
    Q_OBJECT
public:
    TranscriptionBars(QToolButton* open, QToolButton* openSmall, QToolButton* close, QObject* parent);

    void Retranslate(bool russian);   // the hints and the names for screen readers
    void LayOut();   // their top and size after a resize; the left edges stay
    // The open bar at `left` (the small one in phrase mode), the other hidden.
    void ShowOpen(int left, bool small);
    void HideOpen();
    void RaiseOpen();   // over the word window
    void ShowClose(int left);
    void HideClose();
    void RaiseClose();

signals:
    void openRequested();
    void closeRequested();

private:
    // The controls (their objectNames are their names).
    QToolButton* OpenBar = nullptr;
    QToolButton* OpenBarSmall = nullptr;
    QToolButton* CloseBar = nullptr;
};
