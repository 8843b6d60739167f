#pragma once
// The windows on the learner's desktop: each opens within the screen's
// available area, Esc closes the secondary ones, and on a dark colour scheme
// the designed colours give way to colours of the same hue that stay
// readable against what is behind them.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QRect>

class QAbstractButton;
class QTextDocument;
class QTextEdit;
class QWidget;

// The contrast ratio of two colours as WCAG 2 defines it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// Whether a palette is dark: its window colour darker than its text colour.
bool IsDarkPalette(const QPalette& palette);

// `specified` itself when it reaches 4.5:1 against `background`; otherwise
// the colour of the same hue and saturation whose lightness, moved away from
// the background's, first reaches it.
QColor ReadableColor(const QColor& specified, const QColor& background);

// The colour of the panels designed light grey: that grey on a light
// palette, the palette's base colour on a dark one.
QColor PanelColor(const QPalette& palette);

// The colour to draw a designed colour in on the application's palette:
// itself on a light palette, its ReadableColor on a dark one.
QColor SchemeColor(const QColor& specified, const QColor& background);

// A picture drawn in the designed colours on the light-grey panel colour,
// as the application's palette shows it: itself on a light palette; on a
// dark one the grey and the white become the palette's colours and every
// ink its readable form, the edges of the strokes blended between.
class QImage;
QImage SchemeImage(const QImage& designed);

// Shows `designed` on `label` as SchemeImage draws it, and again whenever
// the application's scheme changes.
class QLabel;
void SetSchemePicture(QLabel* label, const QImage& designed);

// The charts of `window` in the application's scheme: on a light one as
// designed; on a dark one on the scheme's base colour, every text and
// series in its ReadableColor, the grid faint. The designed colours are
// kept beside, so that the scheme may change back.
void SchemeCharts(QWidget* window);

// Where a window of outer size `frame` (its top left where it would open)
// goes within `available`: no larger than the area (nor smaller than
// `minimum`), moved inside it.
QRect FitWithin(const QRect& frame, const QSize& minimum, const QRect& available);

// The width a button, check box or radio button has for its text.
int TextRoom(const QAbstractButton* b);

// The texts of a window's buttons, check boxes, radio buttons and labels of
// a designed size that are wider than their controls end in "…"; the whole
// text becomes the hint.
void ElideTexts(QWidget* window);

// A scroll area fills `window`; the returned widget inside it takes the
// window's layout, so that a window larger than the screen scrolls.
QWidget* ScrolledContent(QWidget* window);

// Watches every widget of the application: a window shown is fitted on its
// screen (and, when secondary, closes on Esc); on a dark palette every
// widget's text colours and every text view's runs are made readable.
class DesktopAdapter : public QObject {
public:
    explicit DesktopAdapter(QWidget* mainWindow);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Makes one widget's colours readable on the application's palette.
    static void AdaptColours(QWidget* w);
    // Makes the runs of a text view's document readable against its base colour.
    static void AdaptDocument(QTextDocument* document, const QColor& background);

private:
    static void HookDocument(QTextEdit* view);
    void FitOnScreen(QWidget* window);
    // Every widget's colours and pictures after a change of the scheme.
    void AdaptAll();
    QWidget* m_main;
    bool m_adapting = false;
    bool m_allDue = false;
};
