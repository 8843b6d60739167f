#pragma once
// Undo in the main window: Ctrl+Z takes back the learner's last grade, mark,
// move of the marked-words browser or erase of the sitting (the history is the
// application's UndoStack), Ctrl+Shift+Z and Ctrl+Y make it again; a line under
// the buttons says what was undone or redone, or why it could not be. The
// words on show follow the store after each step, and likewise after a sync
// merge brought another copy's grades and marks. The main window makes this
// object where the line belongs in its stacking order.
#include <QList>
#include <QObject>

class LexorinApp;
class TForm1;
class TimedNote;
namespace review {
struct MarkedRow;
struct UndoEntry;
}

class UndoPanel : public QObject {
    Q_OBJECT
public:
    explicit UndoPanel(TForm1& form);

    void LayOut(int width);   // the line under the buttons, `width` wide
    void UndoLast();   // Ctrl+Z: the learner's last action of the sitting
    void RedoLast();   // Ctrl+Shift+Z, Ctrl+Y: the last action undone
    // A sync merge changed the store: the marks of the words on show and the
    // drill's list, the review queue and figures follow it.
    void FollowMerge();

private:
    // One step; the windows after it.
    void UndoStep(bool undo);
    void FollowUndoStep(const review::UndoEntry& entry, bool undone);
    void FollowMarks(const QList<review::MarkedRow>& rows, bool undone);
    void ShowUndoNote(const QString& text);

    TForm1& m_form;
    LexorinApp& app;
    // The control (its objectName is its name): what was undone or redone (or why not).
    TimedNote* UndoLabel = nullptr;
};
