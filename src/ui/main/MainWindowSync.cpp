// The main window after a sync merge: what it shows follows the merged store.
#include <optional>

#include "sync/Sync.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"

void TForm1::FollowMerge()
{
    // The marks of the words the drill holds (the one on show, the one kept,
    // the history) as the store has them now.
    QList<review::MarkedRow> rows;
    try {
        QVector<RandomWord> held = drill.History();
        held << drill.Current() << drill.Kept();
        for (const RandomWord& r : held) {
            if (r.Word.isEmpty())
                continue;
            const std::optional<int> mark = syncing::StoredMark(store.db, r.Tail, r.WNomer, r.Word);
            const review::MarkedRow row {0, r.Tail, r.WNomer, r.Word, r.Usvoeno, mark.value_or(r.Usvoeno)};
            if (row.after != row.before && !rows.contains(row))
                rows << row;
        }
    } catch (const DbError& e) {
        ShowError(e.message(prefs.RussianInterface));
    }
    FollowMarks(rows, false);
    // The queue and the day's figures are counted again with the merged log.
    app.review.forgetQueue();
    if (InReviewMode()) {
        if (!ReviewWordOnShow())
            ReviewNext();
        else if (BuildReviewQueue()) {
            ShowGradeIntervals();
            ShowReviewFigures();
        }
    }
}
