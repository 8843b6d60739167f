#include "ui/common/Desktop.h"

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>
#include <QAbstractAxis>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include "texts/Transcription.h"

namespace {

constexpr double Readable = 4.5;

double Luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The colour a widget's text is drawn against: the base of the boxes that
// edit or list, the window colour of the rest.
QPalette::ColorRole BackgroundRole(const QWidget* w)
{
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w))
        return QPalette::Base;
    if (qobject_cast<const QComboBox*>(w))
        return static_cast<const QComboBox*>(w)->isEditable() ? QPalette::Base : QPalette::Button;
    if (qobject_cast<const QAbstractButton*>(w) && !w->inherits("QRadioButton") && !w->inherits("QCheckBox"))
        return QPalette::Button;
    return QPalette::Window;
}

}   // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor ReadableColor(const QColor& specified, const QColor& background)
{
    if (!specified.isValid() || ContrastRatio(specified, background) >= Readable)
        return specified;
    const QColor hsl = specified.toHsl();
    const bool lighter = Luminance(background) < 0.18;
    // The lightness steps away from the background until the text reads.
    for (int step = 1; step <= 255; ++step) {
        const int l = qBound(0, hsl.lightness() + (lighter ? step : -step), 255);
        const QColor c = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l, specified.alpha()).toRgb();
        if (ContrastRatio(c, background) >= Readable || l == 0 || l == 255)
            return c;
    }
    return specified;
}

QColor PanelColor(const QPalette& palette)
{
    return IsDarkPalette(palette) ? palette.color(QPalette::Base) : BackColor();
}

QColor SchemeColor(const QColor& specified, const QColor& background)
{
    return IsDarkPalette(QApplication::palette()) ? ReadableColor(specified, background) : specified;
}

QImage SchemeImage(const QImage& designed)
{
    const QPalette app = QApplication::palette();
    if (!IsDarkPalette(app) || designed.isNull())
        return designed;
    const QColor panel = PanelColor(app);
    const QColor back = BackColor();
    QImage out = designed.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, QRgb> mapped;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            auto known = mapped.constFind(c);
            if (known != mapped.constEnd()) {
                line[x] = *known;
                continue;
            }
            QRgb to;
            if (QColor(c) == back || QColor(c) == QColor(Qt::white)) {
                to = (QColor(c) == back ? panel : app.color(QPalette::Base)).rgb();
            } else {
                // How much of the pixel is ink: its distance from the grey.
                const double ink = qMin(1.0, qAbs(back.lightness() - QColor(c).lightness()) / 100.0);
                const QColor readable = ReadableColor(QColor(c), panel);
                to = qRgb(int(panel.red() + (readable.red() - panel.red()) * ink),
                          int(panel.green() + (readable.green() - panel.green()) * ink),
                          int(panel.blue() + (readable.blue() - panel.blue()) * ink));
            }
            mapped.insert(c, to);
            line[x] = to;
        }
    }
    return out;
}

void SetSchemePicture(QLabel* label, const QImage& designed)
{
    label->setProperty("DesignedPicture", designed);
    label->setPixmap(QPixmap::fromImage(SchemeImage(designed)));
}

namespace {

// The designed colour of `item`'s `what`, kept on it the first time (an item
// made anew comes with its designed colours), and the colour it gets now.
QColor Schemed(QObject* item, const char* what, const QColor& now, const QColor& background, bool dark)
{
    const QByteArray designedName = QByteArray("Designed") + what, shownName = QByteArray("Shown") + what;
    QColor designed = now;
    if (item->property(shownName).value<QColor>() == now && item->property(designedName).isValid())
        designed = item->property(designedName).value<QColor>();
    const QColor shown = dark ? ReadableColor(designed, background) : designed;
    item->setProperty(designedName, designed);
    item->setProperty(shownName, shown);
    return shown;
}

}   // namespace

void SchemeCharts(QWidget* window)
{
    const QPalette app = QApplication::palette();
    const bool dark = IsDarkPalette(app);
    QList<QChartView*> views = window->findChildren<QChartView*>();
    if (auto* self = qobject_cast<QChartView*>(window))
        views << self;
    for (QChartView* view : views) {
        QChart* chart = view->chart();
        // The ground: the designed one (the theme's, a gradient), or the
        // scheme's base.
        if (!chart->property("DesignedGround").isValid())
            chart->setProperty("DesignedGround", QVariant::fromValue(chart->backgroundBrush()));
        const QBrush designedGround = chart->property("DesignedGround").value<QBrush>();
        const QColor ground = dark ? PanelColor(app) : QColor(Qt::white);
        if (chart->backgroundBrush() != (dark ? QBrush(ground) : designedGround))
            chart->setBackgroundBrush(dark ? QBrush(ground) : designedGround);
        chart->setTitleBrush(Schemed(chart, "Title", chart->titleBrush().color(), ground, dark));
        chart->legend()->setLabelColor(
            Schemed(chart->legend(), "Labels", chart->legend()->labelColor(), ground, dark));
        const QColor faint = dark
            ? QColor::fromRgbF(ground.redF() * 0.7 + app.color(QPalette::Text).redF() * 0.3,
                               ground.greenF() * 0.7 + app.color(QPalette::Text).greenF() * 0.3,
                               ground.blueF() * 0.7 + app.color(QPalette::Text).blueF() * 0.3)
            : QColor();
        for (QAbstractAxis* axis : chart->axes()) {
            axis->setLabelsColor(Schemed(axis, "Labels", axis->labelsColor(), ground, dark));
            axis->setTitleBrush(Schemed(axis, "Title", axis->titleBrush().color(), ground, dark));
            axis->setLinePenColor(Schemed(axis, "Line", axis->linePenColor(), ground, dark));
            const QColor grid = Schemed(axis, "Grid", axis->gridLineColor(), ground, false);
            axis->setGridLineColor(dark ? faint : grid);
        }
        for (QAbstractSeries* series : chart->series()) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                for (QBarSet* set : bars->barSets()) {
                    set->setColor(Schemed(set, "Colour", set->color(), ground, dark));
                    set->setLabelColor(Schemed(set, "Label", set->labelColor(), ground, dark));
                }
            } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
                for (QPieSlice* slice : pie->slices()) {
                    slice->setColor(Schemed(slice, "Colour", slice->color(), ground, dark));
                    slice->setLabelColor(Schemed(slice, "Label", slice->labelColor(), ground, dark));
                    slice->setBorderColor(ground);
                }
            } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
                xy->setColor(Schemed(xy, "Colour", xy->color(), ground, dark));
                xy->setPointLabelsColor(Schemed(xy, "Label", xy->pointLabelsColor(), ground, dark));
            }
        }
    }
}

QRect FitWithin(const QRect& frame, const QSize& minimum, const QRect& available)
{
    QRect r = frame;
    r.setWidth(qMax(qMin(frame.width(), available.width()), minimum.width()));
    r.setHeight(qMax(qMin(frame.height(), available.height()), minimum.height()));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

QWidget* ScrolledContent(QWidget* window)
{
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName("WindowScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inside = new QWidget;
    inside->setObjectName("WindowContent");
    scroll->setWidget(inside);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return inside;
}

int TextRoom(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement content = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        content = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        content = QStyle::SE_RadioButtonContents;
    // A push button's label may use its bevel's margins, up to the frame.
    if (content == QStyle::SE_PushButtonContents)
        return b->width() - 4;
    return b->style()->subElementRect(content, &opt, b).width();
}

namespace {

// Shows `c`'s whole text, or, when it is wider than `room`, the text cut at
// the right with "…", the whole text then the control's hint. The whole
// text is kept beside the shortened one, so that a later measure (another
// language, another size) starts from it again.
template <class Control> void FitText(Control* c, int room, int flags)
{
    const QString shown = c->text();
    const bool wasElided = !shown.isEmpty() && c->property("ElidedText").toString() == shown;
    const QString whole = wasElided ? c->property("WholeText").toString() : shown;
    if (whole.isEmpty() || whole.contains('\n'))
        return;
    const QFontMetrics fm(c->font());
    if (fm.horizontalAdvance(whole) > room) {
        const QString elided = fm.elidedText(whole, Qt::ElideRight, room, flags);
        if (c->toolTip().isEmpty() || c->toolTip() == c->property("WholeText").toString())
            c->setToolTip(whole);
        c->setProperty("WholeText", whole);
        c->setProperty("ElidedText", elided);
        c->setText(elided);
    } else if (wasElided) {
        if (c->toolTip() == whole)
            c->setToolTip(QString());
        c->setProperty("ElidedText", QVariant());
        c->setText(whole);
    }
}

// A label of a designed size: placed by the window's code, not by a layout
// (which gives a label the room its text asks for), one line of plain text.
bool HasDesignedSize(const QLabel* l)
{
    const QWidget* parent = l->parentWidget();
    if (!parent || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return false;
    if (parent->layout() && parent->layout()->indexOf(l) >= 0)
        return false;
    // The widget of a scroll area is sized by the area to what it holds.
    if (auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget()))
        return area->widget() != l;
    return true;
}

}   // namespace

void ElideTexts(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // A button not on show (on a page of tabs not chosen) has no laid-out
        // width yet to measure against.
        if (!b->icon().isNull() || !b->isVisible())
            continue;
        FitText(b, TextRoom(b), 0);
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || !HasDesignedSize(l))
            continue;
        const int room = l->contentsRect().width() - 2 * qMax(0, l->margin()) - qMax(0, l->indent());
        FitText(l, room, l->buddy() ? Qt::TextShowMnemonic : 0);
    }
}

DesktopAdapter::DesktopAdapter(QWidget* mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    qApp->installEventFilter(this);
}

namespace {

// A colour role's designed colour and the colour a dark scheme gave it, kept
// on the widget so that a change of scheme starts from the design again. A
// role whose colour is neither (the window set a new one) is designed anew.
constexpr char DesignedColours[] = "DesignedColours";
constexpr int DesignedForeground = QTextFormat::UserProperty + 32;

QColor DesignedColour(const QWidget* w, QPalette::ColorRole role, const QColor& now)
{
    const QVariantList kept = w->property(DesignedColours).toList();
    const int i = int(role) * 2;
    if (kept.size() > i + 1 && kept[i + 1].value<QColor>() == now)
        return kept[i].value<QColor>();
    return now;
}

}   // namespace

void DesktopAdapter::AdaptColours(QWidget* w)
{
    const QPalette app = QApplication::palette();
    const bool dark = IsDarkPalette(app);
    if (!dark && !w->property(DesignedColours).isValid())
        return;
    QPalette p = w->palette();
    QVariantList kept(2 * int(QPalette::NColorRoles));
    bool changed = false, adapted = false;
    const auto set = [&](QPalette::ColorRole role, const QColor& designed, const QColor& shown) {
        kept[2 * int(role)] = designed;
        kept[2 * int(role) + 1] = shown;
        adapted = adapted || shown != designed;
        if (p.color(role) != shown) {
            p.setColor(role, shown);
            changed = true;
        }
    };
    // Panels designed in the light grey take the scheme's base colour.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        const QColor designed = DesignedColour(w, role, p.color(role));
        QColor shown = designed;
        if (dark && designed != app.color(role) && (designed == BackColor() || designed == QColor(Qt::white)))
            shown = role == QPalette::Window ? PanelColor(app) : app.color(role);
        set(role, designed, shown);
    }
    const QColor back = p.color(BackgroundRole(w));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor bg = role == QPalette::Text ? p.color(QPalette::Base)
            : role == QPalette::ButtonText       ? p.color(QPalette::Button)
                                                 : back;
        const QColor designed = DesignedColour(w, role, p.color(role));
        set(role, designed, dark ? ReadableColor(designed, bg) : designed);
    }
    w->setProperty(DesignedColours, adapted ? QVariant(kept) : QVariant());
    if (changed)
        w->setPalette(p);
}

void DesktopAdapter::AdaptDocument(QTextDocument* document, const QColor& background)
{
    const bool dark = IsDarkPalette(QApplication::palette());
    // On a light scheme only a document whose runs a dark one changed has
    // anything to give back.
    if (!dark && !document->property("SchemeRuns").toBool())
        return;
    QTextCursor edit(document);
    bool begun = false;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!f.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            // A run made readable before keeps its designed colour beside.
            const QColor c = f.foreground().color();
            const QColor designed =
                f.hasProperty(DesignedForeground) ? f.colorProperty(DesignedForeground) : c;
            const QColor fixed = dark ? ReadableColor(designed, background) : designed;
            if (fixed == c)
                continue;
            if (!begun) {
                edit.beginEditBlock();
                begun = true;
            }
            QTextCursor run(document);
            run.setPosition(frag.position());
            run.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            QTextCharFormat colour = f;
            colour.setForeground(fixed);
            if (fixed == designed) {
                colour.clearProperty(DesignedForeground);
            } else {
                colour.setProperty(DesignedForeground, designed);
                document->setProperty("SchemeRuns", true);
            }
            run.setCharFormat(colour);
        }
    if (begun)
        edit.endEditBlock();
}

void DesktopAdapter::HookDocument(QTextEdit* view)
{
    if (view->property("ColoursHooked").toBool())
        return;
    view->setProperty("ColoursHooked", true);
    // A text written in the view's document is made readable once the
    // writing is over (its own change comes back here and finds nothing).
    connect(view->document(), &QTextDocument::contentsChanged, view, [view] {
        if (view->property("ColoursDue").toBool())
            return;
        view->setProperty("ColoursDue", true);
        QTimer::singleShot(0, view, [view] {
            view->setProperty("ColoursDue", false);
            AdaptDocument(view->document(), view->palette().color(QPalette::Base));
        });
    });
}

void DesktopAdapter::FitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before its first showing a window has no frame yet: count a usual one.
    QSize extra = window->frameGeometry().size() - window->geometry().size();
    if (extra.isEmpty())
        extra = QSize(8, 30);
    const QRect frame(window->pos(), window->size() + extra);
    const QSize minimum = window->minimumSize() + extra;
    const QRect avail = screen->availableGeometry();
    const QRect fitted =
        FitWithin(frame, QSize(qMin(minimum.width(), avail.width()), qMin(minimum.height(), avail.height())),
                  avail);
    // A window is never made smaller than its least size (its controls
    // stand where they were designed); a larger one scrolls inside.
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - extra);
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

bool DesktopAdapter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        if (w->isWindow()) {
            FitOnScreen(w);
            ElideTexts(w);
            // Esc closes a secondary window; dialogs and the windows that
            // give Esc a meaning of their own keep it.
            bool escTaken = w == m_main || qobject_cast<QDialog*>(w) || w->property("EscOwn").toBool();
            for (const QShortcut* s : w->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
                escTaken = escTaken || s->key() == QKeySequence(Qt::Key_Escape);
            if (!escTaken) {
                auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
                esc->setObjectName("CloseOnEsc");
                esc->setContext(Qt::WindowShortcut);
                connect(esc, &QShortcut::activated, w, &QWidget::close);
            }
        }
        [[fallthrough]];
    case QEvent::ApplicationPaletteChange:
        // Each widget takes the new palette as this event reaches it: all of
        // them are adapted once that is over, the parents first.
        if (!m_allDue) {
            m_allDue = true;
            QTimer::singleShot(0, this, &DesktopAdapter::AdaptAll);
        }
        break;
    case QEvent::PaletteChange:
        if (!m_adapting) {
            m_adapting = true;
            AdaptColours(w);
            if (auto* view = qobject_cast<QTextEdit*>(w)) {
                HookDocument(view);
                AdaptDocument(view->document(), view->palette().color(QPalette::Base));
            }
            m_adapting = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopAdapter::AdaptAll()
{
    m_allDue = false;
    const QScopedValueRollback<bool> adapting(m_adapting, true);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets {window};
        widgets += window->findChildren<QWidget*>();   // each after its parent
        for (QWidget* w : widgets) {
            AdaptColours(w);
            if (auto* view = qobject_cast<QTextEdit*>(w))
                AdaptDocument(view->document(), view->palette().color(QPalette::Base));
            if (auto* chart = qobject_cast<QChartView*>(w))
                SchemeCharts(chart);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                const QVariant picture = label->property("DesignedPicture");
                if (picture.isValid())
                    label->setPixmap(QPixmap::fromImage(SchemeImage(picture.value<QImage>())));
            }
            w->update();
        }
    }
}
