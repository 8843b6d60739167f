#pragma once
// The learner's last actions of a sitting, to be undone and redone: a grade,
// a mark given in the mark dialog, a move of the marked-words browser (all its
// words as one step), an erase of a tail. Each entry knows what it wrote;
// undoing or redoing it first checks, in the same write transaction, that the
// store still holds what this copy wrote (another copy of the program may have
// changed it since) and otherwise refuses and changes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "store/LearnerMessage.h"

class Database;

namespace review {

// One voc row whose mark an action changed.
struct MarkedRow {
    qint64 rowid = 0;
    QString tail;
    int wnomer = 0;
    QString word;
    int before = 0;
    int after = 0;
    bool operator==(const MarkedRow&) const = default;
};

struct UndoEntry {
    enum class Kind { Grade, Mark, Move, Erase };
    Kind kind = Kind::Grade;
    // A grade: the word and its log row.
    WordKey key;
    qint64 logId = 0;
    qint64 at = 0;
    int rating = 0;
    // A mark or a move: the mark given, the word texts and every row changed.
    int mark = 0;
    QStringList words;
    QList<MarkedRow> rows;
    // An erase: the tail, and the backup made before it that holds its rows.
    QString tail;
    QString backupPath;
};

// What an undo or a redo came to.
struct UndoOutcome {
    bool done = false;
    LearnerMessage refusal;   // why not, when not
};

// Takes the entry's change back (Revert) or makes it again (Apply). Throws
// DbError when the engine fails (nothing is changed then).
UndoOutcome Revert(Database& db, const Scheduler& scheduler, UndoEntry& entry);
UndoOutcome Apply(Database& db, const Scheduler& scheduler, UndoEntry& entry);

// What the entry did, for the window's "Undone: ..." line:
// "оценка «Хорошо» слову bank" / "grade Good for bank".
QString UndoText(const UndoEntry& entry, bool russian);
// "Отменено: ..." / "Undone: ...", "Возвращено: ..." / "Redone: ...".
QString UndoneText(const UndoEntry& entry, bool undone, bool russian);

// The entries of the learner's own actions.
UndoEntry GradeEntry(const WordKey& key, const GradeResult& result, int rating);
// The mark dialog's change: the word's row of its tail gets `mark`, in one
// write transaction. The entry lists the row as it was and is. Throws DbError.
UndoEntry SetMark(Database& db, const QString& word, int wnomer, const QString& tail, int mark);
// The browser's move: every row of each word text, in every tail, gets
// `mark`, all in one write transaction. Throws DbError.
UndoEntry MoveWords(Database& db, const QStringList& words, int mark);
// An erase of `tail`, whose rows the backup at `backupPath` holds.
UndoEntry EraseEntry(const QString& tail, const QString& backupPath);

// The undo history of the sitting: at most Depth entries, the oldest going
// first. A new action after an undo drops what could have been redone.
class UndoStack {
public:
    static constexpr int Depth = 100;

    void push(UndoEntry entry);
    void clear();
    int undoCount() const { return int(m_done); }
    int redoCount() const { return int(m_entries.size() - m_done); }

    struct Step {
        bool any = false;   // there was an entry to undo (redo)
        UndoOutcome outcome;
        UndoEntry entry;   // the entry undone (redone) or refused
    };
    // Undoes the last action done; a refused entry is dropped. DbError goes
    // through and keeps the entry.
    Step undo(Database& db, const Scheduler& scheduler);
    // Redoes the last action undone; a refusal drops every entry to redo.
    Step redo(Database& db, const Scheduler& scheduler);

private:
    std::vector<UndoEntry> m_entries;
    size_t m_done = 0;   // entries before this one are done, the rest undone
};

}
