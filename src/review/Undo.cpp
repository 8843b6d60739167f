/*
 * Takes back and repeats grades, mark changes and tail erasures by comparing the store with what
 * an entry recorded and then rewriting rows. Revert and Apply choose a handler by the entry's
 * kind; the handler checks and writes inside one write transaction, and a failed check returns
 * before the first write. A grade is put right by changing review_log and replaying the word's
 * state, marks by writing the recorded values, an erase by copying rows from an attached backup.
 * UndoStack keeps the entries in one vector split by m_done into done and undone ones, and passes
 * them by reference because a redo may alter an entry.
 */
#include "review/Undo.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

#include "app/Globals.h"
#include "store/Statement.h"
#include "store/Database.h"
#include "store/Package.h"

namespace review {

namespace {

// The SQL literals below spell this schema name out as well (the attach, the detach and several
// queries), so a change here has to be made there too.
constexpr const char* BackupSchema = "undo_backup";

// Callers pass only the reason, in both languages, worded to follow the colon of the prefix.
LearnerMessage Refusal(bool undo, const QString& ru, const QString& en)
{
    return {(undo ? QString::fromUtf8("Не отменить: ") : QString::fromUtf8("Не вернуть: ")) + ru,
            (undo ? QStringLiteral("Cannot undo: ") : QStringLiteral("Cannot redo: ")) + en};
}

QString GradeName(int rating, bool russian)
{
    static const char* const ru[4] = {"Снова", "Трудно", "Хорошо", "Легко"};
    static const char* const en[4] = {"Again", "Hard", "Good", "Easy"};
    // Ratings 1 to 4 become indexes 0 to 3; anything outside is pulled to the nearest end, so 0
    // reads as "Again" and 7 as "Easy" instead of indexing past the arrays.
    const int i = std::clamp(rating, 1, 4) - 1;
    return Tr(russian, ru[i], en[i]);
}

// ---------------------------------------------------------------- grades

// Another copy graded the word after this copy's grade.
LearnerMessage GradedSince(bool undo, const QString& word)
{
    return Refusal(undo,
                   QString::fromUtf8("слово %1 оценено после этого в другой копии программы.").arg(word),
                   QStringLiteral("%1 was graded again in another copy of the program.").arg(word));
}

// Whether the word has a log row after (at, id) in replay order.
bool LaterRow(Database& db, const WordKey& key, qint64 at, qint64 id)
{
    // The Id breaks ties between rows of the same time. For a grade at time 1000 with Id 7, the
    // rows (1000, 8) and (1001, 3) are later, while (1000, 5) and the grade's own row are not.
    Statement q(db,
                "Select 1 from review_log where TN=?1 and WNomer=?2 and Word=?3 and "
                "(ReviewedAt>?4 or (ReviewedAt=?4 and Id>?5)) limit 1");
    q.bind(1, key.tn).bind(2, key.wnomer).bind(3, key.word).bind(4, at).bind(5, id);
    return q.step();
}

// Keeps no copy of the word's former state: the log row is deleted and the state is derived again
// from the rows that remain.
UndoOutcome RevertGrade(Database& db, const Scheduler& scheduler, const UndoEntry& e)
{
    UndoOutcome out;
    db.writeTransaction([&] {
        // The Id alone would not prove that this is the learner's grade. Word, time and rating are
        // compared too, so a row that was re-dated or replaced under the same Id leads to a
        // refusal.
        Statement row(db,
                      "Select 1 from review_log where Id=?1 and TN=?2 and WNomer=?3 and Word=?4 "
                      "and ReviewedAt=?5 and Rating=?6");
        row.bind(1, e.logId)
            .bind(2, e.key.tn)
            .bind(3, e.key.wnomer)
            .bind(4, e.key.word)
            .bind(5, e.at)
            .bind(6, e.rating);
        if (!row.step()) {
            out.refusal =
                Refusal(true, QString::fromUtf8("этой оценки слова %1 больше нет в журнале.").arg(e.key.word),
                        QStringLiteral("the grade of %1 is no longer in the log.").arg(e.key.word));
            return;
        }
        // Deleting a grade from under a later one would change the state the later one led to, so
        // only the word's last row in replay order is taken back.
        if (LaterRow(db, e.key, e.at, e.logId)) {
            out.refusal = GradedSince(true, e.key.word);
            return;
        }
        Statement drop(db, "Delete from review_log where Id=?1");
        drop.bind(1, e.logId);
        drop.run();
        // Has to follow the delete, so that the replay no longer sees the grade; sharing its
        // transaction keeps log and state in step.
        ReplayWordState(db, scheduler, e.key);
        out.done = true;
    });
    return out;
}

// Inserts the grade's row again with its old time and rating, then replays the word. The entry is
// not const because the row may come back under another Id.
UndoOutcome ApplyGrade(Database& db, const Scheduler& scheduler, UndoEntry& e)
{
    UndoOutcome out;
    db.writeTransaction([&] {
        // e.at and e.logId still mark the place the row had. A row ordered after it means the word
        // was graded in the meantime, and the old grade would slip in beneath that one.
        if (LaterRow(db, e.key, e.at, e.logId)) {
            out.refusal = GradedSince(false, e.key.word);
            return;
        }
        // The row comes back under its own Id, unless another row took it.
        Statement taken(db, "Select 1 from review_log where Id=?1");
        taken.bind(1, e.logId);
        const bool free = !taken.step();
        // The Id is parameter 6, not 1, so that the other five keep their numbers in both
        // statements and are bound by the same line; 6 is bound only when the statement has it.
        Statement log(db,
                      free ? "Insert into review_log (Id, TN, WNomer, Word, ReviewedAt, Rating) "
                             "values (?6, ?1, ?2, ?3, ?4, ?5)"
                           : "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                             "values (?1, ?2, ?3, ?4, ?5)");
        log.bind(1, e.key.tn).bind(2, e.key.wnomer).bind(3, e.key.word).bind(4, e.at).bind(5, e.rating);
        if (free)
            log.bind(6, e.logId);
        log.run();
        // Read before the replay, because another insert on this connection would change the
        // value. If Id 40 was taken and the row landed at 57, the entry now holds 57, which the
        // next undo needs to find it.
        Statement id(db, "Select last_insert_rowid()");
        id.step();
        e.logId = id.integer(0);
        ReplayWordState(db, scheduler, e.key);
        out.done = true;
    });
    return out;
}

// ---------------------------------------------------------------- marks

// Sets every row from its mark `from` to `to`, when each still has `from`.
UndoOutcome ChangeMarks(Database& db, const UndoEntry& e, bool undo)
{
    // Works in two passes: the first only reads, the second only writes. One row that fails its
    // check therefore stops a whole move before any mark has changed. An entry without rows passes
    // both loops and counts as done.
    UndoOutcome out;
    db.writeTransaction([&] {
        // A rowid can pass to another row after a delete, so tail, number and word must match too
        // before the row counts as the recorded one.
        Statement mark(db, "Select Mark from voc where rowid=?1 and Tail=?2 and WNomer=?3 and Word=?4");
        for (const MarkedRow& r : e.rows) {
            mark.reset();
            mark.bind(1, r.rowid).bind(2, r.tail).bind(3, r.wnomer).bind(4, r.word);
            if (!mark.step() || mark.integer(0) != (undo ? r.after : r.before)) {
                out.refusal = Refusal(
                    undo,
                    QString::fromUtf8("отметку слова %1 изменили в другой копии программы.").arg(r.word),
                    QStringLiteral("another copy of the program changed the mark of %1.").arg(r.word));
                return;
            }
        }
        // Undone in the reverse order of the change.
        Statement set(db, "Update voc set Mark=?1 where rowid=?2");
        // Order matters if a row is listed twice: recorded as 0 to 2 and then 2 to 2, it is set to
        // 2 and last to 0, its first mark.
        for (qsizetype i = 0; i < e.rows.size(); ++i) {
            const MarkedRow& r = e.rows[undo ? e.rows.size() - 1 - i : i];
            set.bind(1, undo ? r.before : r.after).bind(2, r.rowid);
            set.run();
        }
        out.done = true;
    });
    return out;
}

// Reads the rows `where` selects (bound by `bindRow`) and gives them `mark`.
template <typename Bind>
void MarkRows(Database& db, const char* select, const char* update, Bind bindRow, int mark,
              QList<MarkedRow>& rows)
{
    // The old marks must be read before the update overwrites them, as `rows` is where they are
    // kept. The select has to return rowid, Tail, WNomer, Word and Mark in that order, and both
    // statements must choose the same rows.
    Statement q(db, select);
    bindRow(q);
    while (q.step())
        rows << MarkedRow {q.integer(0), q.text(1), int(q.integer(2)), q.text(3), int(q.integer(4)), mark};
    Statement set(db, update);
    set.bind(1, mark);
    // The update has the mark as parameter 1, so the binder starts at 2 here and at its default of
    // 1 in the select.
    bindRow(set, 2);
    set.run();
}

// ---------------------------------------------------------------- erase

QString Identifier(const QString& name)
{
    // Doubles the quotes inside the name, as SQL asks: a"b becomes "a""b". The replace works on a
    // copy, since it changes its string in place.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// The columns of a table, in order ("main" or the backup's schema).
QStringList Columns(Database& db, const char* schema, const char* table)
{
    // Gives an empty list for a table that does not exist, which RevertErase uses as its test for
    // one. Schema and table are pasted into the SQL text, so they must be fixed names from the
    // code.
    const QByteArray sql =
        QByteArray("Select name from pragma_table_info('") + table + "', '" + schema + "')";
    Statement q(db, sql.constData());
    QStringList names;
    while (q.step())
        names << q.text(0);
    return names;
}

// Copies the rows `where` selects of `table` from the backup into the store,
// the columns both have. `keepRowid`: under their own rowids.
void CopyRows(Database& db, const char* table, const QString& where, const QString& bound, bool keepRowid)
{
    const QStringList mine = Columns(db, "main", table);
    const QStringList theirs = Columns(db, BackupSchema, table);
    QStringList both;
    // SQLite ignores case in column names, hence the comparison. The store's spelling is then used
    // for both sides of the copy.
    for (const QString& c : mine)
        if (theirs.contains(c, Qt::CaseInsensitive))
            both << Identifier(c);
    // Also the way out when the table is missing on either side.
    if (both.isEmpty())
        return;
    const QString list =
        (keepRowid ? QStringLiteral("rowid, ") : QString()) + both.join(QStringLiteral(", "));
    // The same list names the target and the source columns, so values pair by name even when the
    // two tables order their columns differently. Columns that only the store has get their
    // defaults, and a row clashing on a unique key is replaced.
    const QByteArray sql =
        (QStringLiteral("Insert or replace into main.") + QLatin1String(table) + QStringLiteral(" (") + list
         + QStringLiteral(") select ") + list + QStringLiteral(" from ") + QLatin1String(BackupSchema)
         + QLatin1Char('.') + QLatin1String(table) + QStringLiteral(" where ") + where)
            .toUtf8();
    Statement copy(db, sql.constData());
    copy.bind(1, bound);
    copy.run();
}

// `bound` is text even when it holds a tail's number: SQLite converts it for the comparison when
// the column has integer affinity. The step needs no test, because count(*) without grouping gives
// one row even for an empty table.
qint64 CountOf(Database& db, const char* sql, const QString& bound)
{
    Statement q(db, sql);
    q.bind(1, bound);
    q.step();
    return q.integer(0);
}

// The backup attached to the connection while `work` runs.
template <typename Work> UndoOutcome WithBackup(Database& db, const UndoEntry& e, bool undo, Work work)
{
    // Tested before the attach, because SQLite by default creates an empty database at a path
    // where there is none.
    if (e.backupPath.isEmpty() || !QFileInfo(e.backupPath).isFile())
        return {false,
                Refusal(undo,
                        QString::fromUtf8("нет копии базы, сделанной перед стиранием хвоста %1.").arg(e.tail),
                        QStringLiteral("the backup made before the erase of %1 is missing.").arg(e.tail))};
    {
        Statement attach(db, "Attach ?1 as undo_backup");
        attach.bind(1, e.backupPath);
        attach.run();
    }
    // Set up only once the attach has succeeded, and run after writeTransaction has ended, since
    // SQLite does not detach a database in the middle of a transaction. An error is swallowed
    // because an exception leaving the guard's destructor would end the program.
    const auto detach = qScopeGuard([&] {
        try {
            db.exec(QStringLiteral("Detach undo_backup"));
        } catch (const DbError&) {
            // Left attached, it goes with the connection.
        }
    });
    UndoOutcome out;
    db.writeTransaction([&] { out = work(); });
    return out;
}

// Makes its checks first, then copies the words, then the phrases and review states of each number
// the tail had.
UndoOutcome RevertErase(Database& db, const Scheduler& scheduler, const UndoEntry& e)
{
    return WithBackup(db, e, true, [&]() -> UndoOutcome {
        const QString& tail = e.tail;
        // A tail loaded again since the erase would be mixed with the old rows.
        if (CountOf(db, "Select count(*) from main.voc where Tail=?1", tail) > 0)
            return {false,
                    Refusal(true, QString::fromUtf8("хвост %1 снова есть в базе.").arg(tail),
                            QStringLiteral("the tail %1 is in the store again.").arg(tail))};
        QList<int> numbers;
        {
            // A tail can have rows under more than one number. A TN that is not stored as an
            // integer is passed over, as its conversion could name the wrong tail.
            Statement q(db, "Select distinct TN from undo_backup.voc where Tail=?1 and typeof(TN)='integer'");
            q.bind(1, tail);
            while (q.step())
                numbers << int(q.integer(0));
        }
        if (numbers.isEmpty())
            return {false,
                    Refusal(true, QString::fromUtf8("в копии базы нет хвоста %1.").arg(tail),
                            QStringLiteral("the backup does not hold the tail %1.").arg(tail))};
        // Phrases and review states are found by number alone, so restoring under a number in use
        // would join them to the other tail's words.
        for (int tn : numbers)
            if (CountOf(db, "Select count(*) from main.voc where TN=?1", QString::number(tn)) > 0)
                return {false,
                        Refusal(true, QString::fromUtf8("номер хвоста %1 занят другим хвостом.").arg(tail),
                                QStringLiteral("another tail has the number of %1 now.").arg(tail))};
        // The words under their own rowids, unless other rows took them.
        const bool rowidsFree = CountOf(db,
                                        "Select count(*) from main.voc where rowid in "
                                        "(Select rowid from undo_backup.voc where Tail=?1)",
                                        tail)
            == 0;
        // Either all rows keep their rowids or none does, because a single occupied one would let
        // the insert replace a stranger's row. Kept rowids let older mark entries on the stack
        // still find their rows.
        CopyRows(db, "voc", QStringLiteral("Tail=?1"), tail, rowidsFree);
        const bool hasStates = !Columns(db, BackupSchema, "review_state").isEmpty()
            && !Columns(db, "main", "review_state").isEmpty();
        for (int tn : numbers) {
            const QString number = QString::number(tn);
            // The erase left the phrases when another tail had the number.
            if (CountOf(db, "Select count(*) from main.phrases where NomerHvosta=?1", number) == 0)
                CopyRows(db, "phrases", QStringLiteral("NomerHvosta=?1"), number, false);
            // States saved in the backup are copied as they were. When only the store has the
            // table, they are rebuilt by replay; when the store has none, nothing is done.
            if (hasStates)
                CopyRows(db, "review_state", QStringLiteral("TN=?1"), number, false);
            else if (!Columns(db, "main", "review_state").isEmpty())
                ReplayTail(db, scheduler, tn);
        }
        return {true, {}};
    });
}

UndoOutcome ApplyErase(Database& db, const UndoEntry& e)
{
    return WithBackup(db, e, false, [&]() -> UndoOutcome {
        const QString& tail = e.tail;
        // The tail as the undo put it back: its rows and their marks.
        const qint64 live = CountOf(db, "Select count(*) from main.voc where Tail=?1", tail);
        // Marks are compared with `is`, since `=` gives no match for two NULLs and such rows would
        // look changed.
        const qint64 same = CountOf(
            db,
            "Select count(*) from main.voc v where v.Tail=?1 and exists (Select 1 from undo_backup.voc b "
            "where b.Tail=v.Tail and b.WNomer=v.WNomer and b.Word=v.Word and b.Mark is v.Mark)",
            tail);
        const qint64 kept = CountOf(db, "Select count(*) from undo_backup.voc where Tail=?1", tail);
        // live equal to same means that no present row differs from the backup; live equal to kept
        // means that none is gone. With 50 rows saved, one changed mark gives 50, 49, 50 and one
        // deleted row gives 49, 49, 50, and both are refused.
        if (live == 0 || live != same || live != kept)
            return {false,
                    Refusal(false, QString::fromUtf8("хвост %1 изменён в другой копии программы.").arg(tail),
                            QStringLiteral("another copy of the program changed the tail %1.").arg(tail))};
        EraseTailRows(db, tail);
        return {true, {}};
    });
}

}

// Mark and Move share the default branch, as both are undone from their list of rows.
UndoOutcome Revert(Database& db, const Scheduler& scheduler, UndoEntry& entry)
{
    switch (entry.kind) {
    case UndoEntry::Kind::Grade:
        return RevertGrade(db, scheduler, entry);
    case UndoEntry::Kind::Erase:
        return RevertErase(db, scheduler, entry);
    default:
        return ChangeMarks(db, entry, true);
    }
}

UndoOutcome Apply(Database& db, const Scheduler& scheduler, UndoEntry& entry)
{
    switch (entry.kind) {
    case UndoEntry::Kind::Grade:
        return ApplyGrade(db, scheduler, entry);
    case UndoEntry::Kind::Erase:
        return ApplyErase(db, entry);
    default:
        return ChangeMarks(db, entry, false);
    }
}

QString UndoText(const UndoEntry& e, bool ru)
{
    switch (e.kind) {
    case UndoEntry::Kind::Grade:
        // Both texts go in through one arg call, so a "%2" inside a word is not taken for a
        // placeholder.
        return Tr(ru, "оценка «%1» слову %2", "grade %1 for %2").arg(GradeName(e.rating, ru), e.key.word);
    case UndoEntry::Kind::Mark: {
        // value(0) gives an empty string for an empty list, where front() would be invalid.
        const QString word = e.words.value(0);
        if (e.mark == 1)
            return Tr(ru, "отметка «усвоено» слова %1", "mark learnt for %1").arg(word);
        if (e.mark == 2)
            return Tr(ru, "отметка «упрямое» слова %1", "mark stubborn for %1").arg(word);
        return Tr(ru, "снятие отметки слова %1", "mark removed from %1").arg(word);
    }
    case UndoEntry::Kind::Move: {
        static const char* const ruTo[3] = {"в «оставшиеся»", "в «усвоенные»", "в «упрямые»"};
        static const char* const enTo[3] = {"to remaining", "to learnt", "to stubborn"};
        const int to = std::clamp(e.mark, 0, 2);
        const QString where = Tr(ru, ruTo[to], enTo[to]);
        if (e.words.size() == 1)
            return Tr(ru, "перенос слова %1 %2", "move of %1 %2").arg(e.words.front(), where);
        // %1 is the destination and %2 the count in both languages, though English names the count
        // first: "move of 3 words to learnt".
        return Tr(ru, "перенос %1, слов: %2", "move of %2 words %1").arg(where).arg(e.words.size());
    }
    case UndoEntry::Kind::Erase:
        return Tr(ru, "стирание хвоста %1", "erase of the tail %1").arg(e.tail);
    }
    return {};
}

QString UndoneText(const UndoEntry& entry, bool undone, bool ru)
{
    return (undone ? Tr(ru, "Отменено: ", "Undone: ") : Tr(ru, "Возвращено: ", "Redone: "))
        + UndoText(entry, ru);
}

// Id and time come from the result of the grading, so the entry holds the very values RevertGrade
// later looks for in the log.
UndoEntry GradeEntry(const WordKey& key, const GradeResult& result, int rating)
{
    UndoEntry e;
    e.kind = UndoEntry::Kind::Grade;
    e.key = key;
    e.logId = result.logId;
    e.at = result.at;
    e.rating = rating;
    return e;
}

UndoEntry SetMark(Database& db, const QString& word, int wnomer, const QString& tail, int mark)
{
    UndoEntry e;
    e.kind = UndoEntry::Kind::Mark;
    e.mark = mark;
    e.words = {word};
    db.writeTransaction([&] {
        // Starting from an empty list keeps the entry right should the body run more than once.
        e.rows.clear();
        MarkRows(
            db, "Select rowid, Tail, WNomer, Word, Mark from voc where Word=?1 and WNomer=?2 and Tail=?3",
            "Update voc set Mark=?1 where Word=?2 and WNomer=?3 and Tail=?4",
            [&](Statement& s, int first = 1) {
                s.bind(first, word).bind(first + 1, wnomer).bind(first + 2, tail);
            },
            mark, e.rows);
    });
    return e;
}

UndoEntry MoveWords(Database& db, const QStringList& words, int mark)
{
    UndoEntry e;
    e.kind = UndoEntry::Kind::Move;
    e.mark = mark;
    e.words = words;
    e.words.removeDuplicates();   // homonyms are lines of their own, and move once
    db.writeTransaction([&] {
        e.rows.clear();
        for (const QString& word : e.words)
            MarkRows(
                db, "Select rowid, Tail, WNomer, Word, Mark from voc where Word=?1",
                "Update voc set Mark=?1 where Word=?2",
                [&](Statement& s, int first = 1) { s.bind(first, word); }, mark, e.rows);
    });
    return e;
}

// Only records the two names; undo and redo both need the file to be still at this path.
UndoEntry EraseEntry(const QString& tail, const QString& backupPath)
{
    UndoEntry e;
    e.kind = UndoEntry::Kind::Erase;
    e.tail = tail;
    e.backupPath = backupPath;
    return e;
}

// ---------------------------------------------------------------- the stack

void UndoStack::push(UndoEntry entry)
{
    // m_done never exceeds the size, so this only shrinks: with 5 entries of which 3 are done, the
    // two undone ones go and the new entry becomes the fourth.
    m_entries.resize(m_done);
    m_entries.push_back(std::move(entry));
    if (m_entries.size() > size_t(Depth))
        m_entries.erase(m_entries.begin());
    m_done = m_entries.size();
}

void UndoStack::clear()
{
    m_entries.clear();
    m_done = 0;
}

UndoStack::Step UndoStack::undo(Database& db, const Scheduler& scheduler)
{
    Step step;
    if (m_done == 0)
        return step;
    step.any = true;
    UndoEntry& entry = m_entries[m_done - 1];
    step.outcome = Revert(db, scheduler, entry);
    // Copied after the revert and before the erase below, which would leave the reference pointing
    // at another entry or past the end.
    step.entry = entry;
    if (!step.outcome.done)
        m_entries.erase(m_entries.begin() + qsizetype(m_done - 1));
    // Right in both cases. With A B C D and m_done 3, undoing C leaves C and D to redo; a refused
    // C is erased, giving A B D with m_done 2, and D can still be redone.
    --m_done;
    return step;
}

UndoStack::Step UndoStack::redo(Database& db, const Scheduler& scheduler)
{
    Step step;
    if (m_done == m_entries.size())
        return step;
    step.any = true;
    UndoEntry& entry = m_entries[m_done];
    // If this throws, neither m_done nor the vector has changed, so the redo can be tried again.
    step.outcome = Apply(db, scheduler, entry);
    step.entry = entry;
    if (step.outcome.done)
        ++m_done;
    else
        m_entries.resize(m_done);
    return step;
}

}
