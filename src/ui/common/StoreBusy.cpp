#include "ui/common/StoreBusy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

StoreBusy::StoreBusy()
{
    // Installed once for good: a filter installed or removed while the
    // application's filters are being run (a key handler whose statement
    // waits for a lock) shifts their list, and the filter that was running
    // is run again for the same event.
    if (qApp)
        qApp->installEventFilter(this);
    m_lockWaitOver.setSingleShot(true);
    // Steps come every few dozen milliseconds while the wait lasts.
    m_lockWaitOver.setInterval(250);
    connect(&m_lockWaitOver, &QTimer::timeout, this, [this] {
        if (!m_lockWaiting)
            return;
        m_lockWaiting = false;
        leave();
    });
}

void StoreBusy::enter()
{
    if (m_depth++ > 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_drawn = false;
    m_sinceDrawn.start();
}

void StoreBusy::leave()
{
    if (--m_depth > 0)
        return;
    QApplication::restoreOverrideCursor();
    // The closes put off are made now that the work is done.
    const QList<QPointer<QWidget>> closes = m_closes;
    m_closes.clear();
    for (const QPointer<QWidget>& w : closes)
        if (w)
            QMetaObject::invokeMethod(w.data(), &QWidget::close, Qt::QueuedConnection);
}

void StoreBusy::draw()
{
    m_drawn = true;
    m_sinceDrawn.restart();
    // Closes that come with the events are put off; the work's own handler
    // may close its windows when it goes on.
    ++m_holdingCloses;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --m_holdingCloses;
}

void StoreBusy::keepDrawing(const std::function<void()>& update)
{
    if (m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < m_drawIntervalMs)
        return;
    if (update)
        update();
    draw();
}

void StoreBusy::takeQueuedInput()
{
    if (!m_drawn)
        return;
    ++m_holdingCloses;
    QCoreApplication::processEvents();
    --m_holdingCloses;
}

bool StoreBusy::lockWaitStep(QWidget* mainWindow)
{
    if (!m_lockWaiting) {
        m_lockWaiting = true;
        enter();
    }
    m_lockWaitOver.start();
    draw();
    for (const QPointer<QWidget>& w : m_closes)
        if (w && w == mainWindow)
            return false;
    return true;
}

bool StoreBusy::eventFilter(QObject* watched, QEvent* event)
{
    if (m_holdingCloses > 0 && event->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        auto* w = static_cast<QWidget*>(watched);
        if (!m_closes.contains(w))
            m_closes.append(w);
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
