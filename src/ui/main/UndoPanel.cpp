#include "ui/main/UndoPanel.h"

#include <QApplication>
#include <optional>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "review/ReviewStore.h"
#include "review/Undo.h"
#include "store/Database.h"
#include "sync/Sync.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/review/ReviewMode.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/MaskedForm.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

using namespace review;

namespace {

constexpr int UndoNoteMs = 6000;

}

UndoPanel::UndoPanel(TForm1& form) : QObject(&form), m_form(form), app(form.app)
{
    UndoLabel = new TimedNote(&form, "UndoLabel", 149, 142, 582, 12);
}

void UndoPanel::LayOut(int W)
{
    UndoLabel->resize(W, UndoLabel->height());
}

void UndoPanel::ShowUndoNote(const QString& text)
{
    UndoLabel->say(text, UndoNoteMs);
}

void UndoPanel::UndoLast()
{
    UndoStep(true);
}

void UndoPanel::RedoLast()
{
    UndoStep(false);
}

void UndoPanel::UndoStep(bool undo)
{
    // Nothing runs on the store in the middle of its work or of a grade, nor
    // under a dialog that waits for the learner.
    if (m_form.Review().Grading() || app.busy.busy() || QApplication::activeModalWidget())
        return;
    const bool ru = app.prefs.RussianInterface;
    UndoStack::Step step;
    try {
        WaitCursor wait;
        step = undo ? app.undo.undo(app.store.db, app.review.scheduler)
                    : app.undo.redo(app.store.db, app.review.scheduler);
    } catch (const DbError& e) {
        m_form.ShowError(e.message(ru));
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

void UndoPanel::FollowUndoStep(const UndoEntry& entry, bool undone)
{
    ReviewMode& mode = m_form.Review();
    switch (entry.kind) {
    case UndoEntry::Kind::Grade:
        if (undone) {
            mode.ShowWordAgain(entry.key);
        } else {
            // Redone while the word is shown again: it is graded, the next word follows.
            app.review.forgetQueue();
            if (mode.InReviewMode() && app.review.shown == entry.key) {
                app.review.shown.reset();
                mode.ReviewNext();
            } else if (mode.InReviewMode()) {
                mode.Recount();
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
        if (mode.InReviewMode() && !mode.ReviewWordOnShow())
            mode.ReviewNext();
        break;
    }
}

void UndoPanel::FollowMarks(const QList<MarkedRow>& rows, bool undone)
{
    // The drill as the mark would have it: the history's entries, the word on
    // show, the word kept while related words are browsed.
    Drill& drill = app.drill;
    for (const MarkedRow& row : rows) {
        const int mark = undone ? row.before : row.after;
        auto same = [&](const RandomWord& r) {
            return r.Word == row.word && r.WNomer == row.wnomer && r.Tail == row.tail;
        };
        drill.MarkInHistory(same, mark);
        if (drill.CurrentWord() == row.word && drill.CurrentWordNumber() == row.wnomer
            && drill.CurrentTail() == row.tail) {
            drill.MarkCurrent(mark);
            m_form.Marks().SetUsvoeno(mark);
        }
        if ((drill.RelatedMode() || drill.JumpedToMain()) && drill.Kept().Word == row.word
            && drill.Kept().WNomer == row.wnomer)
            drill.MarkKept(mark);
    }
    // The drill query again, so that the next round's list has the marks.
    try {
        drill.RerunDrillQuery();
    } catch (const DbError& e) {
        m_form.ShowError(e.message(app.prefs.RussianInterface));
    }
    if (app.MaskedForm && app.MaskedForm->isVisible())
        app.MaskedForm->Refresh();
}

void UndoPanel::FollowMerge()
{
    // The marks of the words the drill holds (the one on show, the one kept,
    // the history) as the store has them now.
    QList<review::MarkedRow> rows;
    const Drill& drill = app.drill;
    try {
        QVector<RandomWord> held = drill.History();
        held << drill.Current() << drill.Kept();
        for (const RandomWord& r : held) {
            if (r.Word.isEmpty())
                continue;
            const std::optional<int> mark = syncing::StoredMark(app.store.db, r.Tail, r.WNomer, r.Word);
            const review::MarkedRow row {0, r.Tail, r.WNomer, r.Word, r.Usvoeno, mark.value_or(r.Usvoeno)};
            if (row.after != row.before && !rows.contains(row))
                rows << row;
        }
    } catch (const DbError& e) {
        m_form.ShowError(e.message(app.prefs.RussianInterface));
    }
    FollowMarks(rows, false);
    // The queue and the day's figures are counted again with the merged log.
    app.review.forgetQueue();
    ReviewMode& mode = m_form.Review();
    if (mode.InReviewMode()) {
        if (!mode.ReviewWordOnShow())
            mode.ReviewNext();
        else
            mode.Recount();
    }
}
