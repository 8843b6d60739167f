#pragma once
// The windows while the store is busy with a long piece of work: this
// program's import of a package, or a statement that waits for another copy
// of the program to let go of the store. The windows go on being drawn
// (events are processed every few dozen milliseconds) under the wait
// cursor, but the learner's clicks and keys wait in the queue and are
// handled when the work is done, and so does a request to close a window:
// one thread and one connection, so nothing the learner does may run in the
// middle of the work (a mark would land inside the import's transaction, a
// statement inside the engine's wait).
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class StoreBusy : public QObject {
public:
    StoreBusy();

    // The store is busy while one lives.
    class Scope {
    public:
        explicit Scope(StoreBusy& busy) : m_busy(busy) { busy.enter(); }
        ~Scope() { m_busy.leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StoreBusy& m_busy;
    };

    bool busy() const { return m_depth > 0; }

    // Lets the windows draw what has come since the last time, at most every
    // drawIntervalMs(); `update` (the progress shown) runs just before.
    void keepDrawing(const std::function<void()>& update = {});
    static constexpr int DrawIntervalMs = 50;
    // The interval of this object's own: DrawIntervalMs unless set (a test
    // of the drawing sets it small).
    void setDrawInterval(int ms) { m_drawIntervalMs = ms; }
    int drawIntervalMs() const { return m_drawIntervalMs; }

    // When the windows were drawn during this busy spell, the clicks and
    // keys that came meanwhile are handled now (the work itself is over: the
    // store is free); a window asked to close still waits for the end of the
    // spell.
    void takeQueuedInput();

    // One step of a wait for another copy's lock (Database::setLockWait):
    // busy from the first step until the statement has gone on; false once
    // the learner has asked to close `mainWindow` meanwhile, so that the wait
    // ends (the statement fails) and the program can close.
    bool lockWaitStep(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();
    void leave();
    void draw();

    int m_depth = 0;
    int m_drawIntervalMs = DrawIntervalMs;
    bool m_drawn = false;   // events were processed during this busy spell
    QElapsedTimer m_sinceDrawn;
    QList<QPointer<QWidget>> m_closes;   // windows asked to close meanwhile
    int m_holdingCloses = 0;   // events are processed by draw or takeQueuedInput
    bool m_lockWaiting = false;
    // Runs out once the lock-wait steps have stopped coming: the wait is over.
    QTimer m_lockWaitOver;
};
