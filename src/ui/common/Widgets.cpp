/*
 * Fills in the small shared controls and the helpers that set their fonts, colours and screen
 * reader texts. Clicks by the learner leave as clicked signals, while setting a radio group's item
 * from code stays silent. Painting and layout are worked out afresh from the control's current
 * size, so a resize needs no stored state.
 */
#include "ui/common/Widgets.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <QMouseEvent>
#include <QTimer>

#include "app/Fonts.h"

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // The label that was pressed gets the release even when the pointer has left it, so letting go
    // outside cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The button's id is its position, so checkedId() and idClicked both speak in item
        // indexes.
        m_group.addButton(b, i);
        m_items << b;
    }
    connect(&m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return m_group.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // value() gives null for an index out of range, so -1 leaves the selection as it was.
    if (QRadioButton* b = m_items.value(index))
        b->setChecked(true);
}

void RadioGroup::setItems(const QStringList& texts)
{
    for (int i = 0; i < texts.size() && i < m_items.size(); ++i)
        m_items[i]->setText(texts[i]);
}

void RadioGroup::resizeEvent(QResizeEvent* e)
{
    QGroupBox::resizeEvent(e);
    const int n = int(m_items.size());
    if (n == 0)
        return;
    // A group 107 high with three items gets a step of (107 - 24) / 3 = 27: tops at 20, 47 and 74,
    // each button 24 high.
    const int step = (height() - 24) / n;
    for (int i = 0; i < n; ++i)
        m_items[i]->setGeometry(8, 20 + i * step, width() - 12, qMin(step, 24));
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    } else if (!isEditable()) {
        // Only the style option gets the shortened text; the entry stays whole. An editable box is
        // left out because its line edit draws its own text.
        opt.currentText = shownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

TimedNote::TimedNote(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QLabel(parent)
{
    Named(static_cast<QLabel*>(this), name, left, top, width, height);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    hide();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QLabel::hide);
}

void TimedNote::say(const QString& text, int ms)
{
    setText(text);
    setAccessibleName(text);
    show();
    raise();
    // Starting a running timer begins it again, so a note that replaces another gets its full
    // time.
    m_timer->start(ms);
}

void SetPointSizeFromN(std::initializer_list<QWidget*> controls, int N)
{
    const int points = ScreenSizeFromN(N);
    for (QWidget* w : controls) {
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
    }
}

void Describe(QWidget* w, const QString& name, const QString& description)
{
    w->setAccessibleName(name);
    // An empty description leaves an earlier one in place.
    if (!description.isEmpty())
        w->setAccessibleDescription(description);
}

void Hint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint);
    w->setAccessibleDescription(hint);
}
