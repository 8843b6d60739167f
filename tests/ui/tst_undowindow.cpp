// Undo and redo from the main window's keys (Ctrl+Z; Ctrl+Shift+Z and
// Ctrl+Y): a grade (its word shown again, ready to be graded), a mark of the
// mark dialog, a move of the marked-words browser and an erase of the tails
// window, each with the store's rows compared before and after, and the line
// that says what was undone, in both languages; a refusal when another copy
// changed the row meanwhile.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "review/ReviewStore.h"
#include "ui/review/Backups.h"
#include "ui/drill/MaskedForm.h"
#include "ui/drill/MaskingForm.h"
#include "ui/options/Settings.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

class TestUndoWindow : public QObject {
    Q_OBJECT

    // A key with Ctrl (and Shift) at the focused control, as the learner types it.
    static void Press(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : App().Form1;
        const QString text(QChar(key == Qt::Key_Z ? 0x1a : 0x19));
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }
    static void Undo() { Press(Qt::Key_Z); }
    static void Redo() { Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    static void RedoY() { Press(Qt::Key_Y); }
    static QString Note() { return Child<QLabel>(App().Form1, "UndoLabel")->text(); }
    // The program in the language.
    static TForm1* StartIn(bool russian)
    {
        TForm1* f = Start();
        App().prefs.RussianInterface = russian;
        return f;
    }
    // The same in review mode, its first word on show.
    static TForm1* StartInReview(bool russian)
    {
        TForm1* f = StartIn(russian);
        Child<QPushButton>(f, "ReviewButton")->click();
        Next(f);
        return f;
    }

    // The rows of a query, every column as text.
    static QStringList Rows(DataFixture& d, const QString& sql)
    {
        Database db;
        db.open(d.dbPath());
        Query q(db);
        q.SQL << sql;
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << q.asString(c);
            out << cells.join('|');
        }
        return out;
    }
    // What the store holds of one word text: its voc rows with their marks,
    // its review_log and review_state rows.
    static QStringList WordRows(DataFixture& d, const QString& word)
    {
        const QString w = TwoQuotes(word);
        return Rows(d,
                    "select rowid, TN, Tail, WNomer, Word, Mark from voc where Word='" + w
                        + "' order by rowid")
            + Rows(d, "select * from review_log where Word='" + w + "' order by Id")
            + Rows(d, "select * from review_state where Word='" + w + "' order by TN, WNomer");
    }

private slots:
    void init()
    {
        MessageBoxHook = [](QWidget*, const QString&) {};
        ModalHook = [](QDialog* dialog) {
            return qobject_cast<QMessageBox*>(dialog) ? int(QMessageBox::Yes) : 0;
        };
    }
    void cleanup()
    {
        EndWindowTest();
        MessageBoxHook = nullptr;
        ModalHook = nullptr;
    }

    void grade_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("ru") << true;
        QTest::newRow("en") << false;
    }
    // Graded Good, undone: the log row goes, the word is shown again and
    // takes another grade; redone, the row is back and the next word follows.
    void grade()
    {
        QFETCH(bool, russian);
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = StartInReview(russian);
        const QString word = Shown(f);
        const review::WordKey key = *App().review.shown;
        const QStringList before = WordRows(data, word);
        Type("3");
        const QStringList after = WordRows(data, word);
        QVERIFY(before != after);
        QVERIFY(Shown(f) != word);

        Undo();
        QCOMPARE(WordRows(data, word), before);
        QCOMPARE(Shown(f), word);
        QVERIFY(App().review.shown && *App().review.shown == key);
        QVERIFY(f->findChild<QPushButton*>("GoodButton")->isEnabled());
        QCOMPARE(Note(),
                 russian ? U("Отменено: оценка «Хорошо» слову ") + word : "Undone: grade Good for " + word);
        QVERIFY(Child<QLabel>(f, "UndoLabel")->isVisible());

        Redo();
        QCOMPARE(WordRows(data, word), after);
        QCOMPARE(Note(),
                 russian ? U("Возвращено: оценка «Хорошо» слову ") + word : "Redone: grade Good for " + word);
        QVERIFY(Shown(f) != word);

        // Undone again, the word takes the grade meant for it.
        Undo();
        QCOMPARE(Shown(f), word);
        Type("1");
        QCOMPARE(data.count("select count(*) from review_log where Word='" + TwoQuotes(word) + "'"), 1);
        QCOMPARE(data.count("select Rating from review_log where Word='" + TwoQuotes(word) + "'"), 1);
        RedoY();
        QCOMPARE(Note(), russian ? U("Возвращать нечего") : QString("Nothing to redo"));
    }

    void gradeOfAnotherCopy_data() { grade_data(); }
    // Another copy graded the word after this one: the undo is refused, said
    // so, and nothing is touched.
    void gradeOfAnotherCopy()
    {
        QFETCH(bool, russian);
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = StartInReview(russian);
        const QString word = Shown(f);
        const review::WordKey key = *App().review.shown;
        Type("3");
        {
            Database other;
            other.open(data.dbPath());
            review::Grade(other, App().review.scheduler, key, App().review.now() + 60, review::Easy);
        }
        const QStringList now = WordRows(data, word);
        Undo();
        QCOMPARE(WordRows(data, word), now);
        QCOMPARE(Note(),
                 russian
                     ? U("Не отменить: слово %1 оценено после этого в другой копии программы.").arg(word)
                     : QString("Cannot undo: %1 was graded again in another copy of the program.").arg(word));
        Undo();   // the entry was dropped
        QCOMPARE(Note(), russian ? U("Отменять нечего") : QString("Nothing to undo"));
    }

    void mark_data() { grade_data(); }
    // Learnt in the mark dialog, undone and redone: the store and the drill
    // follow; changed by another copy, the undo is refused.
    void mark()
    {
        QFETCH(bool, russian);
        DemoFixture data;
        QVERIFY(data.imported);
        TForm1* f = StartIn(russian);
        const QString word = Next(f);
        const int number = App().drill.CurrentWordNumber();
        const QStringList before = WordRows(data, word);
        Child<QPushButton>(f, "UsvoenoButton")->click();
        Child<QPushButton>(App().MaskingForm, "DaButton")->click();
        QCOMPARE(data.mark(word, number), 1);
        const QStringList after = WordRows(data, word);

        Undo();
        QCOMPARE(WordRows(data, word), before);
        QCOMPARE(App().drill.CurrentMark(), 0);
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Note(),
                 russian ? U("Отменено: отметка «усвоено» слова ") + word
                         : "Undone: mark learnt for " + word);
        RedoY();
        QCOMPARE(WordRows(data, word), after);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Note(),
                 russian ? U("Возвращено: отметка «усвоено» слова ") + word
                         : "Redone: mark learnt for " + word);

        data.exec(QString("update voc set Mark=2 where Tail='demo' and WNomer=%1").arg(number));
        const QStringList marked = WordRows(data, word);
        Undo();
        QCOMPARE(WordRows(data, word), marked);
        QCOMPARE(Note(),
                 russian
                     ? U("Не отменить: отметку слова %1 изменили в другой копии программы.").arg(word)
                     : QString("Cannot undo: another copy of the program changed the mark of %1.").arg(word));
    }

    void browserMove_data() { grade_data(); }
    // Two words moved to the learnt in the browser (one of them in two
    // tails) are one step of the undo; the browser's list follows.
    void browserMove()
    {
        QFETCH(bool, russian);
        DataFixture d;
        d.makeDb({{1, "ab"}, {2, "cd"}});
        d.makeTailFolder("ab", "...AB");
        d.makeTailFolder("cd", "...CD");
        {
            Database db;
            db.open(d.dbPath());
            db.exec(
                "insert into voc (TN, Tail, WNomer, Word, Type, Mark) values (1, 'ab', 2, 'apple', 'O', 0)");
            db.exec(
                "insert into voc (TN, Tail, WNomer, Word, Type, Mark) values (1, 'ab', 3, 'pear', 'O', 2)");
        }
        StartIn(russian);
        TMaskedForm* m = App().MaskedForm;
        m->SelectList(0);
        m->show();
        Child<QCheckBox>(m, "SearchFieldOnlyBox")->click();   // every tail
        QVERIFY(!Child<QCheckBox>(m, "SearchFieldOnlyBox")->isChecked());
        QCOMPARE(m->Items(), QStringList({"word", "apple", "word"}));
        const QStringList before = WordRows(d, "word") + WordRows(d, "apple");
        Child<QListWidget>(m, "ListBox1")->selectAll();
        Child<QPushButton>(m, "RemoveButton")->click();
        QVERIFY(m->Items().isEmpty());
        QCOMPARE(d.count("select count(*) from voc where Mark=1"), 3);
        const QStringList after = WordRows(d, "word") + WordRows(d, "apple");

        Undo();
        QCOMPARE(WordRows(d, "word") + WordRows(d, "apple"), before);
        QCOMPARE(m->Items(), QStringList({"word", "apple", "word"}));
        QCOMPARE(Note(),
                 russian ? U("Отменено: перенос в «усвоенные», слов: 2")
                         : QString("Undone: move of 2 words to learnt"));
        Redo();
        QCOMPARE(WordRows(d, "word") + WordRows(d, "apple"), after);
        QVERIFY(m->Items().isEmpty());
        QCOMPARE(d.count("select Mark from voc where Word='pear'"), 2);
    }

    void erase_data() { grade_data(); }
    // An erased tail comes back from the backup made before the erase: its
    // words with their marks, its phrases, its review states; a change made
    // since to another tail stays. Redone, it is erased again.
    void erase()
    {
        QFETCH(bool, russian);
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}, {3, "cc"}});
        for (const char* t : {"aa", "bb", "cc"})
            d.makeTailFolder(t, QString("...") + t);
        {
            Database db;
            db.open(d.dbPath());
            review::EnsureReviewTables(db);
            db.exec(
                "insert into voc (TN, Tail, WNomer, Word, Type, Mark) values (2, 'bb', 2, 'bee', 'O', 1)");
            review::Grade(db, review::Scheduler(), {2, 1, "word"}, 1765000800, review::Good);
            review::Grade(db, review::Scheduler(), {2, 2, "bee"}, 1765000800, review::Hard);
        }
        auto tailRows = [&] {
            return Rows(d, "select rowid, * from voc where TN=2 order by rowid")
                + Rows(d, "select * from phrases where NomerHvosta=2")
                + Rows(d, "select * from review_log where TN=2 order by Id")
                + Rows(d, "select * from review_state where TN=2 order by WNomer");
        };
        StartIn(russian);
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        TTailsForm* t = App().TailsForm;
        const QStringList before = tailRows();
        QCOMPARE(before.size(), 7);
        for (QListWidget* list :
             {Child<QListWidget>(t, "LeftListBox"), Child<QListWidget>(t, "RightListBox")}) {
            list->clearSelection();
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(list->item(i)->text() == "...BB");
            if (list == Child<QListWidget>(t, "LeftListBox"))
                t->RemoveButtonClick();
        }
        Child<QPushButton>(t, "EraseButton")->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 0);
        const QStringList erased = tailRows();
        QCOMPARE(erased.size(), 2);   // the review log is kept
        // Another change meanwhile: a mark in tail aa.
        {
            Database other;
            other.open(d.dbPath());
            other.exec("update voc set Mark=2 where Tail='aa'");
        }

        Undo();
        QCOMPARE(tailRows(), before);
        QCOMPARE(d.count("select Mark from voc where Tail='aa'"), 2);
        QCOMPARE(App().store.tails.size(), 3);
        QCOMPARE(t->rightItems(), QStringList {"...BB"});
        QCOMPARE(Note(),
                 russian ? U("Отменено: стирание хвоста bb") : QString("Undone: erase of the tail bb"));
        Redo();
        QCOMPARE(tailRows(), erased);
        QCOMPARE(App().store.tails.size(), 2);
        QCOMPARE(Note(),
                 russian ? U("Возвращено: стирание хвоста bb") : QString("Redone: erase of the tail bb"));
    }

    // The material box keeps its own undo of what is typed; an import empties
    // the history (the rows its entries name may have been replaced).
    void textControlsAndImport()
    {
        DataFixture d;
        d.makeDb({{2, "ab"}});
        d.makeTailFolder("ab", "...AB");
        TForm1* f = StartIn(false);
        QCOMPARE(Next(f), QString("word"));
        Child<QPushButton>(f, "UsvoenoButton")->click();
        Child<QPushButton>(App().MaskingForm, "DaButton")->click();
        QCOMPARE(d.count("select Mark from voc where Word='word'"), 1);

        App().MaskingForm->close();
        QApplication::setActiveWindow(f);
        Child<QComboBox>(f, "WordBox")->setFocus();
        QVERIFY(QApplication::focusWidget() == Child<QComboBox>(f, "WordBox")
                || Child<QComboBox>(f, "WordBox")->isAncestorOf(QApplication::focusWidget()));
        Undo();
        QCOMPARE(d.count("select Mark from voc where Word='word'"), 1);
        QVERIFY(Child<QLabel>(f, "UndoLabel")->isHidden());

        App().TailsForm->ImportFile(DemoPath("demo.lxw"));
        QVERIFY(d.count("select count(*) from voc where Tail='demo'") > 0);
        Child<QPushButton>(f, "NextButton")->setFocus();
        Undo();
        QCOMPARE(Note(), QString("Nothing to undo"));
        QCOMPARE(d.count("select Mark from voc where Word='word'"), 1);
    }

    // A restore replaces the store: the history of the store replaced goes.
    void restoreEmptiesTheHistory()
    {
        DataFixture d;
        d.makeDb({{2, "ab"}});
        d.makeTailFolder("ab", "...AB");
        TForm1* f = StartIn(false);
        const BackupResult backup = App().backups->backUpBeforeChange();
        QVERIFY(backup.ok());
        Next(f);
        Child<QPushButton>(f, "UsvoenoButton")->click();
        Child<QPushButton>(App().MaskingForm, "DaButton")->click();
        QCOMPARE(App().undo.undoCount(), 1);
        QVERIFY(App().backups->restore(backup.path));
        QCOMPARE(App().undo.undoCount(), 0);
        QCOMPARE(d.count("select Mark from voc where Word='word'"), 0);
    }
};

QTEST_MAIN(TestUndoWindow)
#include "tst_undowindow.moc"
