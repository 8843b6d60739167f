// Undo and redo of the learner's actions on the store: a grade, a mark, a
// move of the marked-words browser and an erase, each compared row for row
// with the store before and after; the depth of the history; the refusals
// when another connection changed what this one wrote.
#include <QtTest>

#include <QTemporaryDir>

#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "review/Undo.h"
#include "store/Database.h"
#include "store/Package.h"

#include <sqlite3.h>

using namespace review;

namespace {

constexpr qint64 T0 = 1765000800;

// Tails 1 "ab" and 2 "cd", `words` words each; the word texts of the two
// tails are alike (a move reaches both), and each tail has two phrases.
void MakeStore(Database& db, int words)
{
    db.ensureSchema();
    EnsureReviewTables(db);
    db.begin();
    for (int tn = 1; tn <= 2; ++tn) {
        for (int i = 1; i <= words; ++i)
            db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                            "Conspect, Mark) values (%1, '%2', %3, 'w''%3', 'tr', 'O', 0, 0, 0)")
                        .arg(tn)
                        .arg(tn == 1 ? "ab" : "cd")
                        .arg(i));
        for (int p = 1; p <= 2; ++p)
            db.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, "
                            "Konspekt) values (%1, %2, 'w''%2', 1, %2, 'a phrase %1.%2', 0)")
                        .arg(tn)
                        .arg(p));
    }
    db.commit();
}

// Every row of a table, its columns as text, in a fixed order.
QStringList Rows(Database& db, const char* sql)
{
    Statement q(db, sql);
    QStringList out;
    while (q.step()) {
        QStringList cells;
        for (int c = 0; c < 12; ++c)
            cells << (q.isText(c) || q.isNumber(c) ? q.text(c) : QStringLiteral("-"));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// What the store holds of the words: voc's rows with their marks, phrases,
// review_log and review_state.
QStringList Dump(Database& db)
{
    return Rows(db, "Select rowid, TN, Tail, WNomer, Word, Mark, Type from voc order by rowid")
        + Rows(db,
               "Select NomerHvosta, NomerSlova, Slovo, Phrase from phrases order by NomerHvosta, NomerSlova")
        + Rows(db, "Select Id, TN, WNomer, Word, ReviewedAt, Rating from review_log order by Id")
        + Rows(db,
               "Select TN, WNomer, Word, State, Step, Stability, Difficulty, Due, LastReview, Reps, "
               "Lapses from review_state order by TN, WNomer, Word");
}

// A page-for-page copy of the store, as a backup is made.
QString BackUp(Database& db, const QString& path)
{
    QFile::remove(path);
    sqlite3* copy = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &copy) == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", db.handle(), "main");
        if (b) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
    }
    sqlite3_close(copy);
    return path;
}

WordKey Key(int tn, int w)
{
    return {tn, w, QString("w'%1").arg(w)};
}

// A grade as the window gives it, pushed on the stack.
void GradeAndPush(Database& db, UndoStack& stack, const Scheduler& s, const WordKey& key, qint64 now,
                  int rating)
{
    const GradeResult r = Grade(db, s, key, now, rating, LoadCard(db, key, s));
    QVERIFY(r.graded);
    stack.push(GradeEntry(key, r, rating));
}

}   // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gradeUndoneAndRedone();
    void markUndoneAndRedone();
    void moveIsOneStep();
    void eraseUndoneThroughItsBackup();
    void eraseRefusedWhenTheTailIsBack();
    void refusedWhenAnotherCopyWroteMeanwhile_data();
    void refusedWhenAnotherCopyWroteMeanwhile();
    void fiftyDeep();
    void newActionDropsTheRedo();
    void textsInBothLanguages();

private:
    QTemporaryDir m_dir;
    Database m_db;
    Scheduler m_s;
    UndoStack m_stack;
    QString path() const { return m_dir.filePath("LexorinDB.db"); }
};

void TestUndo::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(path());
    m_db.open(path());
    MakeStore(m_db, 5);
    m_stack.clear();
}

void TestUndo::cleanup()
{
    m_db.close();
}

void TestUndo::gradeUndoneAndRedone()
{
    GradeAndPush(m_db, m_stack, m_s, Key(1, 1), T0, Good);
    GradeAndPush(m_db, m_stack, m_s, Key(1, 2), T0 + 5, Hard);
    const QStringList before = Dump(m_db);
    GradeAndPush(m_db, m_stack, m_s, Key(1, 1), T0 + 86400, Again);
    const QStringList after = Dump(m_db);
    QVERIFY(before != after);

    UndoStack::Step step = m_stack.undo(m_db, m_s);
    QVERIFY(step.any && step.outcome.done);
    QCOMPARE(step.entry.key, Key(1, 1));
    QCOMPARE(Dump(m_db), before);
    QCOMPARE(m_stack.redoCount(), 1);

    step = m_stack.redo(m_db, m_s);
    QVERIFY(step.outcome.done);
    QCOMPARE(Dump(m_db), after);   // the log row under its own Id, the state as graded

    // Undone down to nothing: the word without a state row, as never graded.
    while (m_stack.undo(m_db, m_s).outcome.done) {
    }
    QCOMPARE(Rows(m_db, "Select * from review_log"), QStringList());
    QCOMPARE(Rows(m_db, "Select * from review_state"), QStringList());
    QVERIFY(!m_stack.undo(m_db, m_s).any);
}

void TestUndo::markUndoneAndRedone()
{
    m_stack.push(SetMark(m_db, "w'2", 2, "ab", 2));
    const QStringList before = Dump(m_db);
    const UndoEntry e = SetMark(m_db, "w'2", 2, "ab", 1);
    QCOMPARE(e.rows.size(), 1);   // the word of its tail only, not its namesake in "cd"
    QCOMPARE(e.rows[0].before, 2);
    m_stack.push(e);
    const QStringList after = Dump(m_db);

    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QCOMPARE(Dump(m_db), before);
    QVERIFY(m_stack.redo(m_db, m_s).outcome.done);
    QCOMPARE(Dump(m_db), after);
}

void TestUndo::moveIsOneStep()
{
    m_stack.push(SetMark(m_db, "w'3", 3, "cd", 2));
    const QStringList before = Dump(m_db);
    // A word text twice (the browser lists homonyms on lines of their own) moves once.
    m_stack.push(MoveWords(m_db, {"w'1", "w'3", "w'1"}, 1));
    const QStringList after = Dump(m_db);
    QCOMPARE(Rows(m_db, "Select count(*) from voc where Mark=1"), QStringList {"4|-|-|-|-|-|-|-|-|-|-|-"});

    const UndoStack::Step step = m_stack.undo(m_db, m_s);
    QVERIFY(step.outcome.done);
    QCOMPARE(step.entry.rows.size(), 4);
    QCOMPARE(Dump(m_db), before);   // w'3 of "cd" stubborn again, the others unmarked
    QVERIFY(m_stack.redo(m_db, m_s).outcome.done);
    QCOMPARE(Dump(m_db), after);
}

void TestUndo::eraseUndoneThroughItsBackup()
{
    GradeAndPush(m_db, m_stack, m_s, Key(1, 1), T0, Good);
    m_stack.push(SetMark(m_db, "w'4", 4, "ab", 1));
    // Another tail's rows, made before the backup, stay as they are.
    const QStringList before = Dump(m_db);
    const QString backup = BackUp(m_db, m_dir.filePath("before-erase.db"));
    EraseTail(m_db, "ab");
    m_stack.push(EraseEntry("ab", backup));
    const QStringList erased = Dump(m_db);
    QVERIFY(erased != before);

    // A change since the erase stays through its undo.
    m_db.exec("Update voc set Mark=2 where Tail='cd' and WNomer=5");
    const QStringList erasedAndMarked = Dump(m_db);
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QStringList expected = before;
    expected.replaceInStrings("|cd|5|w'5|0|", "|cd|5|w'5|2|");
    QCOMPARE(Dump(m_db), expected);
    QCOMPARE(
        Rows(m_db, "Select count(*) from pragma_database_list where name='undo_backup'").value(0).left(1),
        "0");

    QVERIFY(m_stack.redo(m_db, m_s).outcome.done);
    QCOMPARE(Dump(m_db), erasedAndMarked);
    // The grade and the mark before the erase undo too, once it is undone.
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QCOMPARE(Rows(m_db, "Select * from review_log"), QStringList());
}

void TestUndo::eraseRefusedWhenTheTailIsBack()
{
    const QString backup = BackUp(m_db, m_dir.filePath("before-erase.db"));
    EraseTail(m_db, "ab");
    m_stack.push(EraseEntry("ab", backup));
    m_stack.push(EraseEntry("cd", m_dir.filePath("no such backup.db")));
    EraseTail(m_db, "cd");
    // The other copy imports "ab" again (a word of it here).
    m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Mark) values (7, 'ab', 1, 'x', 0)");
    const QStringList now = Dump(m_db);
    UndoStack::Step step = m_stack.undo(m_db, m_s);
    QVERIFY(step.any && !step.outcome.done);
    QVERIFY(step.outcome.refusal.en.contains("backup"));
    step = m_stack.undo(m_db, m_s);
    QVERIFY(!step.outcome.done);
    QCOMPARE(step.outcome.refusal.en, QString("Cannot undo: the tail ab is in the store again."));
    QCOMPARE(step.outcome.refusal.ru, QString::fromUtf8("Не отменить: хвост ab снова есть в базе."));
    QCOMPARE(Dump(m_db), now);
    QCOMPARE(m_stack.undoCount(), 0);   // both dropped
}

void TestUndo::refusedWhenAnotherCopyWroteMeanwhile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("onRedo");
    QTest::newRow("grade, graded again") << 0 << false;
    QTest::newRow("grade redone, graded again") << 0 << true;
    QTest::newRow("mark, marked again") << 1 << false;
    QTest::newRow("mark redone, marked again") << 1 << true;
    QTest::newRow("move, marked again") << 2 << false;
}

void TestUndo::refusedWhenAnotherCopyWroteMeanwhile()
{
    QFETCH(int, kind);
    QFETCH(bool, onRedo);
    GradeAndPush(m_db, m_stack, m_s, Key(2, 5), T0, Easy);   // an older entry, still undoable
    if (kind == 0)
        GradeAndPush(m_db, m_stack, m_s, Key(1, 1), T0 + 60, Good);
    else if (kind == 1)
        m_stack.push(SetMark(m_db, "w'1", 1, "ab", 1));
    else
        m_stack.push(MoveWords(m_db, {"w'1"}, 2));
    if (onRedo)
        QVERIFY(m_stack.undo(m_db, m_s).outcome.done);

    // Another copy of the program, on a connection of its own.
    {
        Database other;
        other.open(path());
        if (kind == 0)
            Grade(other, m_s, Key(1, 1), T0 + 120, Hard);
        else
            other.exec("Update voc set Mark=0 where Tail='ab' and WNomer=1 and Word='w''1'");
        if (kind == 1 && onRedo)
            other.exec("Update voc set Mark=2 where Tail='ab' and WNomer=1 and Word='w''1'");
    }
    const QStringList now = Dump(m_db);
    const UndoStack::Step step = onRedo ? m_stack.redo(m_db, m_s) : m_stack.undo(m_db, m_s);
    QVERIFY(step.any);
    QVERIFY(!step.outcome.done);
    QVERIFY(step.outcome.refusal.en.startsWith(onRedo ? "Cannot redo: " : "Cannot undo: "));
    QVERIFY(step.outcome.refusal.en.contains("another copy"));
    QVERIFY(step.outcome.refusal.ru.contains(QString::fromUtf8("другой копии")));
    QCOMPARE(Dump(m_db), now);   // nothing touched
    QCOMPARE(m_stack.redoCount(), 0);
    // The entry is dropped; the one before it undoes.
    QCOMPARE(m_stack.undoCount(), 1);
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QCOMPARE(Rows(m_db, "Select count(*) from review_log where TN=2").value(0).left(1), "0");
}

void TestUndo::fiftyDeep()
{
    // 60 grades over five words; the last 50 undo in turn, each to the
    // store as it was before it.
    QList<QStringList> dumps;
    for (int i = 0; i < 60; ++i) {
        dumps << Dump(m_db);
        GradeAndPush(m_db, m_stack, m_s, Key(1 + i % 2, 1 + i % 5), T0 + i * 3600, 1 + i % 4);
    }
    for (int i = 59; i >= 10; --i) {
        QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
        QCOMPARE(Dump(m_db), dumps[i]);
    }
    // The history keeps Depth entries, the oldest going first.
    for (int i = 0; i < UndoStack::Depth + 20; ++i)
        m_stack.push(SetMark(m_db, "w'1", 1, "ab", i % 3));
    QCOMPARE(m_stack.undoCount(), UndoStack::Depth);
}

void TestUndo::newActionDropsTheRedo()
{
    m_stack.push(SetMark(m_db, "w'1", 1, "ab", 1));
    m_stack.push(SetMark(m_db, "w'2", 2, "ab", 1));
    QVERIFY(m_stack.undo(m_db, m_s).outcome.done);
    QCOMPARE(m_stack.redoCount(), 1);
    m_stack.push(SetMark(m_db, "w'3", 3, "ab", 2));
    QCOMPARE(m_stack.redoCount(), 0);
    QCOMPARE(m_stack.undoCount(), 2);
    QVERIFY(!m_stack.redo(m_db, m_s).any);
}

void TestUndo::textsInBothLanguages()
{
    UndoEntry grade = GradeEntry({1, 1, "bank"}, GradeResult {true, {}, 1, T0}, Good);
    QCOMPARE(UndoneText(grade, true, true), QString::fromUtf8("Отменено: оценка «Хорошо» слову bank"));
    QCOMPARE(UndoneText(grade, true, false), QString("Undone: grade Good for bank"));
    QCOMPARE(UndoneText(grade, false, true), QString::fromUtf8("Возвращено: оценка «Хорошо» слову bank"));
    QCOMPARE(UndoneText(grade, false, false), QString("Redone: grade Good for bank"));
    UndoEntry mark = SetMark(m_db, "w'1", 1, "ab", 1);
    QCOMPARE(UndoText(mark, true), QString::fromUtf8("отметка «усвоено» слова w'1"));
    QCOMPARE(UndoText(mark, false), QString("mark learnt for w'1"));
    UndoEntry move = MoveWords(m_db, {"w'1", "w'2"}, 2);
    QCOMPARE(UndoText(move, true), QString::fromUtf8("перенос в «упрямые», слов: 2"));
    QCOMPARE(UndoText(move, false), QString("move of 2 words to stubborn"));
    QCOMPARE(UndoText(EraseEntry("ab", {}), false), QString("erase of the tail ab"));
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
