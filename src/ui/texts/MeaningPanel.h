#pragma once
// The meaning of the current word in the text area (DictWindow) or in the
// detached meaning window, with the Meaning and Examples buttons. The main
// window builds the controls in its stacking and creation order and hands
// them over; the panel shows the entries and walks the word's examples
// (written into the word window, with the labels above it saying whose
// examples, which one and the round).
#include <QObject>
#include <QRect>

#include "ui/texts/TextPanelOwners.h"

class QPushButton;
class RelatedArrows;
class QTableWidget;
class QTextEdit;
class QWidget;

// The controls as the main window's Build functions make them.
struct MeaningControls {
    QPushButton* meaning = nullptr;   // "MeaningButton"
    QPushButton* examples = nullptr;   // "ExampleButton"
    QTextEdit* box = nullptr;   // "DictWindow": the meaning panel
    QTableWidget* measure = nullptr;   // "DummyGrid": its font measures the entry's lines
};

class MeaningPanel : public QObject, private TextPanelOwners {
    Q_OBJECT
public:
    // `arrows`: the related words' arrows, which an examples walk adjusts.
    MeaningPanel(TForm1& form, const MeaningControls& controls, RelatedArrows& arrows);

    // Meaning button: left click shows the entry in DictWindow (a second press
    // marks the current example's meaning); the right button uses the detached
    // window MeaningForm.
    void MeaningButtonClick();
    void MeaningButtonMouseUp(Qt::MouseButton button);
    // Fills MeaningWindow (DictWindow or MeaningForm's box) with the current
    // word's entry; returns the lines of the box's text (0: nothing shown).
    int ShowMeaning(QTextEdit* MeaningWindow);
    // Examples button: left click one example forward, the right button back.
    void ExampleButtonClick();
    void ExampleButtonMouseUp(Qt::MouseButton button);
    // Moves the "*" mark to the meaning of the current example in ThisWindow.
    void HighlightMeaning(QTextEdit* ThisWindow);
    // An example on show: its meaning marked where a meaning is on display.
    void MarkExampleMeaning();
    void DictWindowHide();
    bool PanelShown() const;
    // The panel shows the meaning of another word than the current one: it goes.
    bool HideOfOtherWord();
    QRect PanelGeometry() const;

    void SetMeaningEnabled(bool on);
    void SetExamplesEnabled(bool on);
    void PressMeaning();   // a key's press, only when enabled
    void PressExamples();
    bool IsExamplesButton(const QWidget* w) const;

    void PlaceButtons(int meaningLeft, int examplesLeft, int top, int width);
    void LayOut(const QRect& area, const QRect& grid);
    void MakeRoomAbove(int top);   // review mode: the panel starts at `top`
    void SetPointSizes();   // the size rule on the panel's controls
    void Retranslate(bool russian);   // the captions
    void RetranslateHints(bool russian);

private:
    // The controls (their objectNames are their names).
    QPushButton* MeaningButton = nullptr;
    QPushButton* ExampleButton = nullptr;
    QTextEdit* DictWindow = nullptr;
    QTableWidget* DummyGrid = nullptr;
    RelatedArrows& m_arrows;
};
