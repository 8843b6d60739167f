// Undo in the main window: Ctrl+Z takes back the learner's last grade, mark,
// move of the marked-words browser or erase of the sitting (the history is the
// application's UndoStack), Ctrl+Shift+Z and Ctrl+Y make it again; a line under
// the buttons says what was undone or redone, or why it could not be.
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "review/ReviewStore.h"
#include "review/Undo.h"
#include "store/Database.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/MaskedForm.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

using namespace review;

namespace {

constexpr int UndoNoteMs = 6000;

}

void TForm1::BuildUndo()
{
    m_undoNote = new TimedNote(this, "UndoLabel", 149, 142, 582, 12);
}

void TForm1::ShowUndoNote(const QString& text)
{
    m_undoNote->say(text, UndoNoteMs);
}

void TForm1::UndoLast()
{
    UndoStep(true);
}

void TForm1::RedoLast()
{
    UndoStep(false);
}

void TForm1::UndoStep(bool undo)
{
    // Nothing runs on the store in the middle of its work or of a grade, nor
    // under a dialog that waits for the learner.
    if (m_grading || app.busy.busy() || QApplication::activeModalWidget())
        return;
    const bool ru = prefs.RussianInterface;
    UndoStack::Step step;
    try {
        WaitCursor wait;
        step = undo ? app.undo.undo(store.db, app.review.scheduler)
                    : app.undo.redo(store.db, app.review.scheduler);
    } catch (const DbError& e) {
        ShowError(e.message(ru));
        return;
    }
    if (!step.any) {
        ShowUndoNote(undo ? Tr(ru, "Отменять нечего", "Nothing to undo")
                          : Tr(ru, "Возвращать нечего", "Nothing to redo"));
        return;
    }
    if (!step.outcome.done) {
        ShowUndoNote(step.outcome.refusal.text(ru));
        return;
    }
    FollowUndoStep(step.entry, undo);
    ShowUndoNote(UndoneText(step.entry, undo, ru));
}

void TForm1::FollowUndoStep(const UndoEntry& entry, bool undone)
{
    switch (entry.kind) {
    case UndoEntry::Kind::Grade:
        if (undone) {
            ShowReviewWordAgain(entry.key);
        } else {
            // Redone while the word is shown again: it is graded, the next word follows.
            app.review.forgetQueue();
            if (InReviewMode() && app.review.shown == entry.key) {
                app.review.shown.reset();
                ReviewNext();
            } else if (InReviewMode() && BuildReviewQueue()) {
                ShowGradeIntervals();
                ShowReviewFigures();
            }
        }
        break;
    case UndoEntry::Kind::Mark:
    case UndoEntry::Kind::Move:
        FollowMarks(entry.rows, undone);
        break;
    case UndoEntry::Kind::Erase:
        // The tail lists, the drill and review follow the tails of the store.
        app.review.forgetQueue();
        if (app.TailsForm)
            app.TailsForm->StoreReplaced();
        if (InReviewMode() && !ReviewWordOnShow())
            ReviewNext();
        break;
    }
}

void TForm1::FollowMarks(const QList<MarkedRow>& rows, bool undone)
{
    // The drill as the mark would have it: the history's entries, the word on
    // show, the word kept while related words are browsed.
    for (const MarkedRow& row : rows) {
        const int mark = undone ? row.before : row.after;
        auto same = [&](const RandomWord& r) {
            return r.Word == row.word && r.WNomer == row.wnomer && r.Tail == row.tail;
        };
        drill.MarkInHistory(same, mark);
        if (drill.CurrentWord() == row.word && drill.CurrentWordNumber() == row.wnomer
            && drill.CurrentTail() == row.tail) {
            drill.MarkCurrent(mark);
            m_marks->SetUsvoeno(mark);
        }
        if ((drill.RelatedMode() || drill.JumpedToMain()) && drill.Kept().Word == row.word
            && drill.Kept().WNomer == row.wnomer)
            drill.MarkKept(mark);
    }
    // The drill query again, so that the next round's list has the marks.
    try {
        drill.RerunDrillQuery();
    } catch (const DbError& e) {
        ShowError(e.message(prefs.RussianInterface));
    }
    if (app.MaskedForm && app.MaskedForm->isVisible())
        app.MaskedForm->Refresh();
}

void TForm1::ShowReviewWordAgain(const WordKey& key)
{
    if (!InReviewMode())
        SetReviewMode(true);
    // The queue and the day's figures are counted again without the grade.
    app.review.forgetQueue();
    app.review.shown.reset();
    app.review.shownCard.reset();
    ReviewNextFrom(key);
}
