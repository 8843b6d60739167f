#pragma once
// The detached meaning window: one read-only rich-text box that fills it, for
// the dictionary entry of the current word opened by a right click on Meaning.
#include <QWidget>

class QTextEdit;

class TMeaningForm : public QWidget {
    Q_OBJECT
public:
    explicit TMeaningForm(QWidget* parent = nullptr);

    // The box's Tag: tells this box from the main window's meaning panel.
    static constexpr int BoxTag = 777;
    // Outer width and height at creation, and the frame the outer size adds
    // to the client area.
    static constexpr int DesignedWidth = 621;
    static constexpr int DesignedHeight = 140;
    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 27;
    // Outer height per line of the entry, and the least outer height.
    static constexpr int PixelsPerLine = 27;
    static constexpr int LeastHeight = 140;

    // The entry box (objectName "DictWindow", property "Tag" 777), which the
    // main window's meaning fills.
    QTextEdit* EntryBox() const { return DictWindow; }

    // The entry box without scroll bars (an entry the window is made tall
    // enough for).
    void HideScrollBars();
    // Outer height for an entry of `lines` lines (at least LeastHeight); the
    // box follows, anchored on all four sides.
    void SetHeightForLines(int lines);
    // The outer height the window has now (client height + FrameHeight).
    int OuterHeight() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTextEdit* DictWindow = nullptr;
};
