#pragma once
// The key filter of the program: it sees every key event first and hands
// the main window the keys it acts on (its commands, the drill's letters,
// undo and redo), each press once, and closes a window on Alt+F4 typed in
// the program.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TForm1;

class KeyFilter : public QObject {
public:
    explicit KeyFilter(TForm1& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& m_form;
    // The key presses acted on whose way up through the parents may not be
    // over (an event goes on to the parents of the widget it was delivered
    // to first while none takes it): each is acted on once. Forgotten at the
    // next key release or shortcut check outside the handling of a key.
    struct KeyInHand {
        const QEvent* event;
        QPointer<QWidget> receiver;   // the widget it was delivered to first
    };
    QList<KeyInHand> m_keysInHand;
    int m_actingOnKey = 0;   // depth of the window's key handling from this filter
    bool m_altDown = false;   // the program saw Alt go down and not yet up
};
