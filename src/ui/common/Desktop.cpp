#include "ui/common/Desktop.h"

#include <QAbstractButton>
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
    auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
        + 0.0722 * channel(rgb.blueF());
}

// The colour a widget's text is drawn against: the base of the boxes that
// edit or list, the window colour of the rest.
QPalette::ColorRole BackgroundRole(const QWidget* w)
{
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w))
        return QPalette::Base;
    if (qobject_cast<const QComboBox*>(w))
        return static_cast<const QComboBox*>(w)->isEditable() ? QPalette::Base : QPalette::Button;
    if (qobject_cast<const QAbstractButton*>(w) && !w->inherits("QRadioButton")
        && !w->inherits("QCheckBox"))
        return QPalette::Button;
    return QPalette::Window;
}

} // namespace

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
template <class Control>
void FitText(Control* c, int room, int flags)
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

} // namespace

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
        const int room = l->contentsRect().width() - 2 * qMax(0, l->margin())
            - qMax(0, l->indent());
        FitText(l, room, l->buddy() ? Qt::TextShowMnemonic : 0);
    }
}

DesktopAdapter::DesktopAdapter(QWidget* mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    qApp->installEventFilter(this);
}

void DesktopAdapter::AdaptColours(QWidget* w)
{
    const QPalette app = QApplication::palette();
    if (!IsDarkPalette(app))
        return;
    QPalette p = w->palette();
    bool changed = false;
    // Panels designed in the light grey take the scheme's base colour.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        if (p.color(role) != app.color(role)
            && (p.color(role) == BackColor() || p.color(role) == QColor(Qt::white))) {
            p.setColor(role, role == QPalette::Window ? PanelColor(app) : app.color(role));
            changed = true;
        }
    const QColor back = p.color(BackgroundRole(w));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor bg = role == QPalette::Text ? p.color(QPalette::Base)
            : role == QPalette::ButtonText       ? p.color(QPalette::Button)
                                                 : back;
        const QColor fixed = ReadableColor(p.color(role), bg);
        if (fixed != p.color(role)) {
            p.setColor(role, fixed);
            changed = true;
        }
    }
    if (changed)
        w->setPalette(p);
}

void DesktopAdapter::AdaptDocument(QTextDocument* document, const QColor& background)
{
    QTextCursor edit(document);
    bool begun = false;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!f.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            const QColor c = f.foreground().color();
            const QColor fixed = ReadableColor(c, background);
            if (fixed == c)
                continue;
            if (!begun) {
                edit.beginEditBlock();
                begun = true;
            }
            QTextCursor run(document);
            run.setPosition(frag.position());
            run.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            QTextCharFormat colour;
            colour.setForeground(fixed);
            run.mergeCharFormat(colour);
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
        if (!IsDarkPalette(QApplication::palette()) || view->property("ColoursDue").toBool())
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
    const QRect fitted = FitWithin(frame, QSize(qMin(minimum.width(), avail.width()),
                                                qMin(minimum.height(), avail.height())),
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
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        if (!m_adapting) {
            m_adapting = true;
            AdaptColours(w);
            if (auto* view = qobject_cast<QTextEdit*>(w)) {
                HookDocument(view);
                if (IsDarkPalette(QApplication::palette()))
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
