#pragma once
// The transcription box at the right end of the word panel: the picture of
// the shown word's transcription (objectName "TranscriptionWindow", 280 x 75),
// its name for screen readers, whether the learner keeps it open (saved with
// the settings) and the bars that open and close it. In word mode and
// run-through the word window leaves the box its room; in phrase mode the
// widened word window lies over it. The main window builds the box among its
// text areas and the bars among its buttons, in its stacking order, and hands
// them over; it lends the word window, which the panel sizes beside the box.
#include <QImage>
#include <QObject>

#include "texts/Transcription.h"

class QLabel;
class QWidget;
class TForm1;
class TranscriptionBars;

class TranscriptionPanel : public QObject {
    Q_OBJECT
public:
    TranscriptionPanel(TForm1& form, QLabel* box, QWidget* wordWindow);
    void HoldBars(TranscriptionBars* bars);   // built later, among the buttons

    // The first showing: the box drawn for the screen's pixels per inch.
    void SetPixelsPerInch(int pixelsPerInch);
    QImage PhoneticSymbols() const;   // the glyph strip of the box's font
    void Retranslate(bool russian);   // the box's name and description, the bars' hints
    // After a resize: the box at the right end of the word panel `width`
    // wide, the word window beside it or (phrase mode) over it.
    void LayOut(int width);
    // A new mode: an open box `shared` with the word window (word mode and
    // run-through), otherwise the word window `width` wide over it.
    void FollowMode(bool shared, int width);
    int BoxRight() const;   // the right edge of the box's place

    void OpenBarClick();
    void CloseBarClick();
    void Toggle();   // the T key: an open box in view closes, otherwise it opens
    bool BoxOpen() const { return TranscriptionBoxOpen; }
    void SetBoxOpen(bool open);   // the settings' value; the next layout follows it
    // The transcription box is in view: shown and not covered by the word
    // panel (phrase mode widens the panel over an open box).
    bool InView() const;

    void ShowTranscription(const QString& code);   // the picture and the name of `code`
    void ClearTranscriptionBox();   // fills the box's inside with BackColor
    QWidget* SpokenBox() const;   // lent to the speech: a click on it speaks

private:
    void ShowOpenBar();
    void HideOpenBars();
    void UpdateTranscriptionWindow();   // shows Transcription.Image()
    void NameTranscription(const QString& code);

    TForm1& m_form;
    QWidget* m_wordWindow;   // the main window's, lent
    TranscriptionBars* m_bars = nullptr;   // open and close the box
    // The control (its objectName is its name).
    QLabel* TranscriptionWindow = nullptr;
    TranscriptionBox Transcription;   // the 280 x 75 picture shown by TranscriptionWindow
    bool TranscriptionBoxOpen = true;   // saved with the settings
};
