#pragma once
// Small control kinds the windows share: a clickable label (also used for
// clickable pictures) and an option group of radio buttons.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QRadioButton>

class QTimer;

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Acts as a click by the learner.
    void click() { emit clicked(); }
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A drop-down list whose shown entry, when wider than the box, ends in "…"
// (the entry itself is kept whole; the box's hint shows it).
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // The text the box shows for its current entry.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// An option group: a frame with a caption and a column of radio buttons.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);
    int itemIndex() const;   // -1 when none is on
    void setItemIndex(int index);   // emits no click
    QRadioButton* item(int index) const { return m_items.value(index); }
    int count() const { return int(m_items.size()); }
    void setItems(const QStringList& texts);   // re-captions the items
signals:
    // The learner turned an item on (also after setItemIndex through click()).
    void clicked(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QButtonGroup m_group;
    QList<QRadioButton*> m_items;
};

// A control given its objectName and its place in the parent.
template <class T> T* Named(T* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// The size rule on controls: their fonts at the screen size of the
// designed size N (ScreenSizeFromN).
void SetPointSizeFromN(std::initializer_list<QWidget*> controls, int N);
// A label's text in `colour`.
void SetLabelColour(QLabel* label, const QColor& colour);
// A control's name for screen readers, and its description when one is given.
void Describe(QWidget* w, const QString& name, const QString& description = QString());
// A hint that also serves as the control's description.
void Hint(QWidget* w, const QString& hint);

// A line that says something for a few seconds, then goes (the main
// window's note of what was undone or redone).
class TimedNote : public QLabel {
    Q_OBJECT
public:
    TimedNote(QWidget* parent, const char* name, int left, int top, int width, int height);
    void say(const QString& text, int ms);   // shown, read out by a screen reader, then hidden
private:
    QTimer* m_timer = nullptr;
};
