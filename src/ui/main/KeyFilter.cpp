#include "ui/main/KeyFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

#include "ui/main/MainWindow.h"
#include "ui/main/UndoPanel.h"
#include "ui/texts/StudyTexts.h"

namespace {

// Whether the control has text the learner edits (with an undo of its own).
bool EditsText(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable();
    return false;
}

}   // namespace

KeyFilter::KeyFilter(TForm1& form)
    : QObject(&form), m_form(form)
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A release, or the next key's shortcut check, ends the way of the
    // presses before it.
    if ((event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
        && m_actingOnKey == 0)
        m_keysInHand.clear();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
        m_altDown = event->type() == QEvent::KeyPress;
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* target = static_cast<QWidget*>(watched);

    // Alt+F4 closes the window it is typed in, also where no window manager
    // does it (a window manager that handles it never lets the key through).
    // Only a chord typed in the program does: keys held down from before
    // (a window closed with them, another program's) repeat into whichever
    // window has the focus, which would close it, or end a start at once.
    if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier)) {
        if (key->isAutoRepeat() || !m_altDown)
            return true;
        QWidget* focus = QApplication::focusWidget();
        if (target != (focus ? focus : target->window()))
            return QObject::eventFilter(watched, event);
        target->window()->close();
        return true;
    }

    // Enter in a text view acts as a click at the caret.
    if (m_form.Texts().TextWindowKeyPress(watched, key->key()))
        return true;

    // A key event is delivered first to the focus widget (or the window when
    // nothing has the focus); the window looks at it then, once. On its way
    // up to the parents it is not acted on again, wherever the focus has
    // gone meanwhile (a statement waiting for another copy's lock lets the
    // windows change).
    for (const KeyInHand& k : m_keysInHand)
        if (k.event == event && k.receiver && target->isAncestorOf(k.receiver))
            return QObject::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    const QWidget* first = focus ? focus : static_cast<QWidget*>(&m_form);
    // Ctrl+Z undoes the learner's last action, Ctrl+Shift+Z and Ctrl+Y redo,
    // in any window of the program (also where the Russian layout gives Я and
    // Н); a control with text to edit keeps its own undo.
    const int k = key->key();
    const bool z = k == Qt::Key_Z || k == 0x042F, y = k == Qt::Key_Y || k == 0x041D;
    if (target == first && (key->modifiers() & Qt::ControlModifier) && (z || y) && !EditsText(focus)) {
        m_keysInHand.append({event, target});
        const QScopedValueRollback<int> acting(m_actingOnKey, m_actingOnKey + 1);
        if (y || (key->modifiers() & Qt::ShiftModifier))
            m_form.Undo().RedoLast();
        else
            m_form.Undo().UndoLast();
        return true;
    }
    if (target != first || target->window() != &m_form)
        return QObject::eventFilter(watched, event);

    if (m_form.CommandKeyPress(key->key(), key->modifiers())) {
        m_keysInHand.append({event, target});
        return true;
    }

    QString ch = key->text();
    if (key->key() == Qt::Key_Escape)
        ch = QString(QChar(27));
    else if (key->key() == Qt::Key_Backspace)
        ch = QString(QChar(8));
    if (ch.size() == 1) {
        m_keysInHand.append({event, target});
        const QScopedValueRollback<int> acting(m_actingOnKey, m_actingOnKey + 1);
        m_form.FormKeyPress(ch);
    }
    return false;   // the focused control receives the character as well
}
