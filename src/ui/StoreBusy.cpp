#include "ui/StoreBusy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

StoreBusy::StoreBusy()
{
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
    qApp->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    qApp->removeEventFilter(this);
}

void StoreBusy::keepDrawing(const std::function<void()>& update)
{
    if (m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < DrawIntervalMs)
        return;
    if (update)
        update();
    draw();
}

void StoreBusy::takeQueuedInput()
{
    if (!m_drawn)
        return;
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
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
    if (event->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        auto* w = static_cast<QWidget*>(watched);
        if (!m_closes.contains(w))
            m_closes.append(w);
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
