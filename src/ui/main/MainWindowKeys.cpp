// The keyboard: the main window sees every typed character first.
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/drill/RelatedArrows.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/common/Widgets.h"

namespace {

bool IsOneOf(const QString& ch, const char* letters)
{
    return !ch.isEmpty() && QString::fromUtf8(letters).contains(ch);
}

bool Within(const QWidget* w, const QWidget* focus)
{
    return focus && (focus == w || w->isAncestorOf(focus));
}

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

bool TForm1::eventFilter(QObject* watched, QEvent* event)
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
        return QWidget::eventFilter(watched, event);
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
            return QWidget::eventFilter(watched, event);
        target->window()->close();
        return true;
    }

    // Enter in a text view acts as a click at the caret.
    if ((watched == TextWindow || watched == ConspectWindow)
        && TextWindowKeyPress(static_cast<QTextEdit*>(watched), key->key()))
        return true;

    // A key event is delivered first to the focus widget (or the window when
    // nothing has the focus); the window looks at it then, once. On its way
    // up to the parents it is not acted on again, wherever the focus has
    // gone meanwhile (a statement waiting for another copy's lock lets the
    // windows change).
    for (const KeyInHand& k : m_keysInHand)
        if (k.event == event && k.receiver && target->isAncestorOf(k.receiver))
            return QWidget::eventFilter(watched, event);
    QWidget* focus = QApplication::focusWidget();
    const QWidget* first = focus ? focus : static_cast<QWidget*>(this);
    // Ctrl+Z undoes the learner's last action, Ctrl+Shift+Z and Ctrl+Y redo,
    // in any window of the program (also where the Russian layout gives Я and
    // Н); a control with text to edit keeps its own undo.
    const int k = key->key();
    const bool z = k == Qt::Key_Z || k == 0x042F, y = k == Qt::Key_Y || k == 0x041D;
    if (target == first && (key->modifiers() & Qt::ControlModifier) && (z || y) && !EditsText(focus)) {
        m_keysInHand.append({event, target});
        const QScopedValueRollback<int> acting(m_actingOnKey, m_actingOnKey + 1);
        if (y || (key->modifiers() & Qt::ShiftModifier))
            m_undo->RedoLast();
        else
            m_undo->UndoLast();
        return true;
    }
    if (target != first || target->window() != this)
        return QWidget::eventFilter(watched, event);

    if (CommandKeyPress(key->key(), key->modifiers())) {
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
        FormKeyPress(ch);
    }
    return false;   // the focused control receives the character as well
}

bool TForm1::CommandKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // The windows of the command buttons, on keys no letter of the drill uses.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    QPushButton* button = nullptr;
    if (mods == Qt::NoModifier && key == Qt::Key_F1)
        button = HelpButton;
    else if (mods == Qt::NoModifier && key == Qt::Key_F2)
        button = OptionsButton;
    else if (mods == Qt::NoModifier && key == Qt::Key_F3) {
        // The statistics open from the keyboard in any mode.
        m_review->ShowStatistics();
        return true;
    } else if (mods == Qt::ControlModifier && key == Qt::Key_P)
        button = PrintButton;
    if (!button)
        return false;
    if (button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

void TForm1::FormKeyPress(const QString& ch)
{
    QWidget* focus = QApplication::focusWidget();
    if (Within(WordBox, focus))
        return;

    if (ch == QChar(27)) {
        if (ClearButton->isEnabled())
            ClearButtonClick();
    } else if (ch == QChar(8)) {
        if (NextButton->isEnabled())
            emit historyBackRequested();
    } else if (ch == " ") {
        if (NextButton->isEnabled() && focus != NextButton && focus != ExampleButton)
            NextButton->click();
    } else if (IsOneOf(ch, "peпе")) {
        if (ExampleButton->isEnabled())
            ExampleButton->click();
    } else if (IsOneOf(ch, "uу")) {
        if (UsvoenoButton->isEnabled())
            UsvoenoButton->click();
    } else if (IsOneOf(ch, "mzмз")) {
        if (MeaningButton->isEnabled())
            MeaningButton->click();
    } else if (IsOneOf(ch, "nsнс")) {
        if (NovellaButton->isEnabled())
            NovellaButton->click();
    } else if (IsOneOf(ch, "kcкц")) {
        if (ConspectButton->isEnabled())
            ConspectButton->click();
    } else if (IsOneOf(ch, "vв")) {
        SpeakCurrent();
    } else if (IsOneOf(ch, "rр")) {
        m_review->SetReviewMode(!m_review->InReviewMode());
    } else if (m_review->InReviewMode() && ch.size() == 1 && ch[0] >= QLatin1Char('1')
               && ch[0] <= QLatin1Char('4')) {
        m_review->GradeShown(ch[0].unicode() - '0');
    } else if (IsOneOf(ch, "aа")) {
        if (m_arrows->RelatedShown())
            StrelkiClick();
    } else if (IsOneOf(ch, "oо")) {
        if (m_arrows->RightShown())
            RightStrelkaClick();
        else if (m_arrows->UpShown())
            UpStrelkaClick();
    } else if (IsOneOf(ch, "tт")) {
        m_transcription->Toggle();
    }

    // The focus moves on.
    focus = QApplication::focusWidget();
    const bool inText = Within(TextWindow, focus);
    const bool inGrid = Within(Grid, focus);
    if (!IsOneOf(ch, "uу") && ch != " " && focus != ExampleButton && !inText && !inGrid)
        NextButton->setFocus();
    else if (inText && !IsOneOf(ch, "nsнсpeпе"))
        NextButton->setFocus();
    else if (inGrid && !IsOneOf(ch, "kcкц"))
        NextButton->setFocus();
}

bool TForm1::TextWindowKeyPress(QTextEdit* view, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    emit textWindowMouseDownRequested(view, view->cursorRect().center());
    return true;
}

void TForm1::WordWindowInput()
{
    QTextCursor c(WordWindow->document());
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFont(WordWindow->font());
    f.setForeground(WordWindow->palette().color(QPalette::Text));
    c.mergeCharFormat(f);
    c.clearSelection();
    WordWindow->setTextCursor(c);
}
