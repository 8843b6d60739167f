// The tails window: import, refusal, damage, erase, active and reserve moves.
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "store/Tails.h"
#include "ui/options/FontForm.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "uitest.h"

// Drives the tails window against a throwaway store and checks both what the window shows and what
// the database then holds. Each test builds a store and tail folders with DataFixture, starts the
// program, opens the window through the options window's button, and acts on its lists and
// buttons. Hooks set in init() stand in for message boxes, questions and the file chooser: texts
// are collected in members, and m_answer is returned for each question. Tests set OpenFileHook
// themselves before pressing Add, and cleanup() ends the program before dropping the hooks.
// Several tests run the program twice on one data folder to check what was kept.
class TestTailsForm : public QObject {
    Q_OBJECT
    QString m_message;
    // Counted apart from m_message, which keeps just the last text: a test can tell one message
    // from two, or none from an old one. A test sets it back to 0 before the step it wants to
    // count.
    int m_messages = 0;
    QStringList m_questions;   // asked before an erase
    // Read when a question is asked, not when the hook is installed, so a test can decline first
    // and accept later.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;

    // Three tails with their folders, the tails window open.
    TForm1* startThree(DataFixture& d)
    {
        // makeDb gives each tail one word row and one phrase row, which is why later checks expect
        // 3 and 3 when nothing was imported.
        d.makeDb({{1, "aa"}, {2, "bb"}, {3, "cc"}});
        for (const char* t : {"aa", "bb", "cc"})
            d.makeTailFolder(t, QString("...") + t);
        // The store and folders must be there before Start(), since the program opens them; the
        // tails window is then opened as a user would, from the options window.
        TForm1* f = Start();
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        return f;
    }
    // Picks items by title, dropping the former selection first. Two tails under one title would
    // both be picked; tests with such tails use selectRow() instead.
    static void select(QListWidget* list, const QStringList& texts)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (texts.contains(list->item(i)->text()))
                list->item(i)->setSelected(true);
    }
    // Words of a tail beside the one row makeDb gives it.
    static void addWords(DataFixture& d, int tn, const QString& tail, const QStringList& words)
    {
        // Writes through a connection of its own, so the callers run it before Start().
        Database db;
        db.open(d.dbPath());
        // Row 1 is the one from makeDb, and the number is raised before use: three added words get
        // the numbers 2, 3 and 4, so the tail then holds 4 rows.
        int n = 1;
        // The words go into the statement as they are, between single quotes, so a word given here
        // must not hold a single quote.
        for (const QString& w : words)
            db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Type, Mark) values "
                            "(%1, '%2', %3, '%4', 'O', 0)")
                        .arg(tn)
                        .arg(tail)
                        .arg(++n)
                        .arg(w));
    }
    // The item of a list at a row, selected alone.
    static void selectRow(QListWidget* list, int row)
    {
        list->clearSelection();
        list->item(row)->setSelected(true);
    }
    // The entries of the main window's tail box. With one active tail the list is just that tail;
    // with more, two general entries come first, so the first tail stands at index 2.
    static QStringList tailBox()
    {
        QStringList out;
        for (int i = 0; i < Child<QComboBox>(App().Form1, "TailBox")->count(); ++i)
            out << Child<QComboBox>(App().Form1, "TailBox")->itemText(i);
        return out;
    }

private slots:
    void init()
    {
        m_message.clear();
        m_messages = 0;
        // Replaces the message box, so no test waits for someone to press OK.
        MessageBoxHook = [this](QWidget*, const QString& text) {
            m_message = text;
            ++m_messages;
        };
        m_questions.clear();
        m_answer = QMessageBox::Yes;
        // Answers a modal dialog in place of a user. A dialog that is not a message box gets 0 and
        // is not recorded, so m_questions holds nothing but message box texts.
        ModalHook = [this](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return 0;
            m_questions << box->text();
            return int(m_answer);
        };
    }
    void cleanup()
    {
        // The program ends while the hooks are still set, so a message or question raised on the
        // way out still reaches them. The hooks are dropped afterwards because they hold pointers
        // to this object or, for OpenFileHook, to locals of a finished test.
        EndWindowTest();
        OpenFileHook = nullptr;
        MessageBoxHook = nullptr;
        ModalHook = nullptr;
    }

    void openingFillsBothLists()
    {
        DataFixture d;
        startThree(d);
        QVERIFY(App().TailsForm->isVisible());
        QCOMPARE(App().TailsForm->pos(), App().Setting->pos() + QPoint(6, 28));
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        // Nothing is selected yet, so neither moving nor erasing is offered.
        QVERIFY(!Child<QPushButton>(App().TailsForm, "RemoveButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(App().TailsForm, "EraseButton")->isEnabled());
    }

    void movesKeepTnOrder()
    {
        DataFixture d;
        startThree(d);
        // Two tails that are not neighbours are moved together, which shows that the one between
        // them stays and that the pair keeps its order.
        select(Child<QListWidget>(App().TailsForm, "LeftListBox"), {"...AA", "...CC"});
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...BB"}));
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...AA", "...CC"}));
        QCOMPARE(tailBox(), QStringList({"...BB"}));   // a single active tail
        // The options window's own list follows the move at once, without being reopened.
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->count(), 1);

        // Every active tail selected: nothing moves, at least one stays active.
        select(Child<QListWidget>(App().TailsForm, "LeftListBox"), {"...BB"});
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...BB"}));
        // The refused move also drops the selection, so the same press repeated has nothing to act
        // on.
        QVERIFY(Child<QListWidget>(App().TailsForm, "LeftListBox")->selectedItems().isEmpty());

        // Back in the order CC, AA: the active list comes out in TN order.
        select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"...CC"});
        App().TailsForm->SendBackButtonClick();
        select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"...AA"});
        App().TailsForm->SendBackButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QCOMPARE(tailBox(),
                 QStringList(
                     {QString::fromUtf8(" любой"), QString::fromUtf8(" список"), "...AA", "...BB", "...CC"}));
        // With several tails active again the box stands on its first general entry, not on a
        // particular tail.
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), 0);
        QCOMPARE(App().Setting->checkedCount(), 3);   // every tail checked
        // With all three checked there is nothing left for this button to check.
        QVERIFY(!Child<QPushButton>(App().Setting, "AllButton")->isEnabled());
    }

    void importGoodPackage()
    {
        DataFixture d;
        startThree(d);
        // The folder is made before the import, so the new tail is listed under the title written
        // here, in capitals, and not under its bare name.
        d.makeTailFolder("ab", "...AB/Apples");
        // The filter in the interface's language (the Russian one here).
        OpenFileHook = [](QWidget*, const QString& filter) {
            // Another filter gets an empty path, which counts as a cancelled chooser: nothing
            // would be imported and the row counts below would fail.
            if (filter != QString::fromUtf8("Файлы слов и фраз (*.lxw)"))
                return QString();
            return FixturePath("ui/ab.lxw");
        };
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        // The number 5 comes from the package, not from the next free place after 3.
        QCOMPARE(d.count("select count(*) from voc where Tail='ab' and TN=5"), 2);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=5"), 3);
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...AB/APPLES"}));   // starts in reserve
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        // Three tails from the fixture and the new one; a tail in reserve counts as a tail of the
        // store.
        QCOMPARE(App().store.tails.size(), 4);
        // Told what went in and where the tail waits.
        QCOMPARE(m_messages, 1);
        QCOMPARE(m_message,
                 QString::fromUtf8("Хвост \"ab\" добавлен в базу: 2 слова и 3 фразы. Он ждёт в "
                                   "резерве, пока вы не перенесёте его в список активных (<-)."));
        QVERIFY(!App().ErrorForm->isVisible());
    }

    // A package of a tail already in the store: the known message, then the
    // offer to replace the tail. No changes nothing; Yes replaces the rows,
    // keeps the marks and the review history, and the tail stays in the list
    // it was in, in both languages.
    void importOffersToReplaceATailThere_data()
    {
        // Each row gives the language, the list the tail is in when it is replaced, and the whole
        // message expected. The message ends differently for the two lists, so both are covered.
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("activeTail");
        QTest::addColumn<QString>("done");
        QTest::newRow("reserve")
            << true << false
            << QString::fromUtf8("Хвост \"ab\" заменён: в нём 2 слова и 3 фразы. Он ждёт в резерве, пока вы "
                                 "не перенесёте его в список активных (<-).");
        QTest::newRow("reserve, English")
            << false << false
            << "The tail \"ab\" was replaced: it holds 2 words and 3 phrases. It waits in the reserve list "
               "until you move it to the active list (<-).";
        QTest::newRow("active, English")
            << false << true
            << "The tail \"ab\" was replaced: it holds 2 words and 3 phrases. It stays in the list of "
               "active tails.";
    }
    void importOffersToReplaceATailThere()
    {
        QFETCH(bool, russian);
        QFETCH(bool, activeTail);
        QFETCH(QString, done);
        DataFixture d;
        startThree(d);
        d.makeTailFolder("ab", "...AB/Apples");
        // Set after the program has started and before the import, so the texts built from here on
        // are in the row's language.
        App().prefs.RussianInterface = russian;
        OpenFileHook = [](QWidget*, const QString&) { return FixturePath("ui/ab.lxw"); };
        // The first import puts the tail in; the two later presses of the same button then meet a
        // tail that is already there.
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        if (activeTail) {
            // A new tail starts in reserve, so the row for an active tail moves it over first.
            select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"...AB/APPLES"});
            App().TailsForm->SendBackButtonClick();
        }
        // A mark and a logged review of one word, made between the imports: the package carries
        // neither, so finding them afterwards shows that the replacement kept them.
        App().store.db.exec("Update voc set Mark=1 where Tail='ab' and Word='apple'");
        App().store.db.exec(
            "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) values (5, 1, 'apple', 1000, 3)");
        // Both lists are noted before the question, to be compared after the replacement: the tail
        // must not change lists or appear twice.
        const QStringList left = App().TailsForm->leftItems(), right = App().TailsForm->rightItems();
        // The first import has already told its own message; from here on, what is counted belongs
        // to the replacement.
        m_messages = 0;

        m_answer = QMessageBox::No;
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions[0].startsWith(russian ? QString::fromUtf8("Этот хвост уже есть в базе. Заменить")
                                                   : QString("The tail is already in the database. Replace")),
                 qPrintable(m_questions[0]));
        // After a No there is no message about a result, since nothing was done.
        QCOMPARE(m_messages, 0);

        // Spoils both rows of the tail on purpose. Rows that had merely been left in place would
        // keep 'old', so a count of 0 below proves they were written anew from the package.
        App().store.db.exec("Update voc set Transcription='old' where Tail='ab'");
        m_answer = QMessageBox::Yes;
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(m_questions.size(), 2);
        QCOMPARE(d.count("select count(*) from voc where Tail='ab' and Transcription='old'"), 0);
        // Still 2 rows: the new ones took the place of the old and were not added to them, which
        // would give 4.
        QCOMPARE(d.count("select count(*) from voc where Tail='ab'"), 2);
        QCOMPARE(d.count("select Mark from voc where Tail='ab' and Word='apple'"), 1);
        QCOMPARE(d.count("select count(*) from review_log where TN=5 and Word='apple'"), 1);
        QCOMPARE(App().TailsForm->leftItems(), left);
        QCOMPARE(App().TailsForm->rightItems(), right);
        QCOMPARE(m_messages, 1);
        QCOMPARE(m_message, done);
    }

    void importCopiesTheTextsBesideThePackage()
    {
        DataFixture d;
        startThree(d);
        // The package with its tail's folder beside it, as a learner unpacks them.
        QTemporaryDir src;
        // The package is copied to a folder of its own, so the test decides which texts lie beside
        // it.
        WriteBytes(src.path() + "/tiny.lxw", ReadBytes(FixturePath("packages/tiny.lxw")));
        const QDir texts(FixturePath("tails/tiny"));
        // The cds text is left out, so the import finds one text missing and has to name it in its
        // message.
        for (const QString& name : texts.entryList(QDir::Files))
            if (!name.startsWith("cds"))
                WriteBytes(src.path() + "/tiny/" + name, ReadBytes(texts.filePath(name)));
        // The path is built when the chooser is asked for, from src by reference; src outlives the
        // click below.
        OpenFileHook = [&](QWidget*, const QString&) { return src.path() + "/tiny.lxw"; };
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='tiny'"), 5);
        // Copied once the import committed: the title already comes from the novella.
        QCOMPARE(ReadBytes(d.folder() + "tiny/nov.htm"), ReadBytes(texts.filePath("nov.htm")));
        QVERIFY(QFileInfo::exists(d.folder() + "tiny/os.html"));
        // A missing text leaves no empty file behind in the tail's folder.
        QVERIFY(!QFileInfo::exists(d.folder() + "tiny/cds.htm"));
        QCOMPARE(App().TailsForm->rightItems(), QStringList({App().store.tailTitle("tiny")}));
        // A tail without a readable novella would be listed by its name, here "...TINY"; anything
        // else shows that the copied novella was read in time.
        QVERIFY(App().TailsForm->rightItems().first() != "...TINY");
        // The learner is told what was copied and what is still missing.
        QCOMPARE(m_messages, 1);
        QVERIFY2(m_message.contains(QString::fromUtf8("Скопированы в папку хвоста: nov.htm, os.html, "
                                                      "ds.htm, cct.htm, cos.htm.")),
                 qPrintable(m_message));
        QVERIFY(m_message.contains(QString::fromUtf8("Не найдены: cds.")));
    }

    // The new tail is listed under the title the tails window shows it by
    // when it is opened again: the novella's title in capitals.
    void importListsTheTitleAsReopeningDoes_data()
    {
        // The title as written in the tail's folder, and as both lists must show it. The last row
        // has no leading dots, so its title cannot be taken for a tail's name.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("listed");
        QTest::newRow("mixed case") << "...AB/Old Bank"
                                    << "...AB/OLD BANK";
        QTest::newRow("small letters") << "...ab"
                                       << "...AB";
        QTest::newRow("names no tail") << "Old Bank"
                                       << "OLD BANK";
    }
    void importListsTheTitleAsReopeningDoes()
    {
        QFETCH(QString, written);
        QFETCH(QString, listed);
        DataFixture d;
        startThree(d);
        d.makeTailFolder("ab", written);
        OpenFileHook = [](QWidget*, const QString&) { return FixturePath("ui/ab.lxw"); };
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({listed}));
        // Closing and reopening fills the lists afresh from the store, while the check above saw
        // the item the import itself had added. Both must read the same.
        Child<QPushButton>(App().TailsForm, "CloseButton")->click();
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({listed}));
    }

    void cancelledChooserDoesNothing()
    {
        DataFixture d;
        startThree(d);
        // An empty path is what a cancelled chooser gives.
        OpenFileHook = [](QWidget*, const QString&) { return QString(); };
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(m_messages, 0);
    }

    // Refusals and damage are told in the interface's language.
    void refusedAndDamaged_data()
    {
        // Each row fills exactly one of refusal and damage; the test tells the two kinds apart by
        // whether refusal is empty.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("damage");
        const QString ru = QString::fromUtf8("Этот хвост уже есть в базе");
        const QString ruNumber = QString::fromUtf8("Номер хвоста 2 уже принадлежит хвосту \"bb\" в базе");
        const QString ruDamaged = QString::fromUtf8("Файл поврежден.");
        QTest::newRow("stem names a tail") << "ui/aa.lxw" << true << ru << "";
        QTest::newRow("stem names a tail, English")
            << "ui/aa.lxw" << false << "The tail is already in the database"
            << "";
        // This package brings a new name with the number 2, which bb holds already; it is refused
        // outright, without the offer to replace.
        QTest::newRow("number of another tail") << "ui/clash.lxw" << true << ruNumber << "";
        QTest::newRow("number of another tail, English")
            << "ui/clash.lxw" << false << "The tail number 2 belongs to the tail \"bb\" in the database"
            << "";
        QTest::newRow("word number 900") << "ui/zz.lxw" << true << "" << ruDamaged;
        QTest::newRow("word number 900, English") << "ui/zz.lxw" << false << ""
                                                  << "File is damaged.";
        QTest::newRow("NUL in a phrase") << "ui/nn.lxw" << true << "" << ruDamaged;
        QTest::newRow("NUL in a phrase, English") << "ui/nn.lxw" << false << ""
                                                  << "File is damaged.";
    }
    void refusedAndDamaged()
    {
        QFETCH(QString, file);
        QFETCH(bool, russian);
        QFETCH(QString, refusal);
        QFETCH(QString, damage);
        const bool refused = !refusal.isEmpty();
        DataFixture d;
        startThree(d);
        App().prefs.RussianInterface = russian;
        const QString path = FixturePath(file);
        OpenFileHook = [path](QWidget*, const QString&) { return path; };
        // Matters just for the package whose tail is there: a Yes would replace aa and change what
        // is counted below. The other rows ask no question.
        m_answer = QMessageBox::No;
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        // The same three checks serve refused and damaged packages: the counts stay at one word
        // and one phrase per tail, and none of the packages' words remain.
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(d.count("select count(*) from phrases"), 3);
        QCOMPARE(d.count("select count(*) from voc where Word='other' or Word='plum'"), 0);
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        if (refused && file == "ui/aa.lxw") {
            // A tail that is there: its message opens the offer to replace it, declined here.
            QCOMPARE(m_messages, 0);
            QCOMPARE(m_questions.size(), 1);
            // The refusal is not shown by itself here: it opens the question, followed by a full
            // stop and the offer.
            QVERIFY2(m_questions[0].startsWith(refusal + ". "), qPrintable(m_questions[0]));
        } else if (refused) {
            QCOMPARE(m_messages, 1);
            QCOMPARE(m_message, refusal);
        } else {
            QCOMPARE(m_messages, 0);
            // Damage is told in the error window and not in a message box, so the message count
            // stays 0.
            QCOMPARE(App().ErrorForm->message(), damage);
            QCOMPARE(App().ErrorForm->pos(), App().Setting->pos() + QPoint(76, 170));
        }
    }

    // Memory running out in the middle of an import (a line too long to be
    // held under the limit, after thousands of rows written): told like a
    // failed import, nothing changed, and the program runs on (and still
    // writes its settings at exit).
    void outOfMemoryDuringImport()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DataFixture d;
        TForm1* f = startThree(d);
        // The head of a package: tail number 9, its name, one word line numbered 1, and a line
        // with a dot that ends the words. The phrases follow in the same way, with a dot of their
        // own.
        QByteArray bytes = "9\r\nbig\r\n1\\plum\\_\\O\\_\\\r\n.\r\n";
        // One phrase line of 259 bytes: 6 before the text, 250 of text, a backslash and the line
        // end. The 5000 of them make about 1.3 MB of good rows ahead of the line that cannot be
        // held.
        const QByteArray line = "1\\1\\1\\" + QByteArray(250, 'p') + "\\\r\n";
        for (int i = 0; i < 5000; ++i)
            bytes += line;
        // A single phrase of 60 MiB (62,914,560 letters), placed last so that the failure comes
        // after rows have been written and must be undone.
        bytes += "1\\1\\1\\" + QByteArray(60 << 20, 'q') + "\\\r\n.\r\n";
        QTemporaryDir src;
        const QString path = src.filePath("big.lxw");
        QVERIFY(WriteBytes(path, bytes));
        // The test's own copy is let go before the limit is set, so it takes no room during the
        // import.
        bytes = QByteArray();
        OpenFileHook = [path](QWidget*, const QString&) { return path; };
        {
            // Two copies of the 60 MiB line, 120 MiB, are more than the 96 MiB given here. The
            // inner block confines the limit to the click, so the checks after it run without it.
            AddressSpaceLimit limit(96 << 20);
            QVERIFY(limit.isSet());
            Child<QPushButton>(App().TailsForm, "AddButton")->click();
        }
        QCOMPARE(App().ErrorForm->message(),
                 QString::fromUtf8("Не хватило памяти, чтобы добавить этот файл; база не изменилась."));
        // Neither plum nor any of the 5000 phrases already written remains: the import is undone
        // as a whole.
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(d.count("select count(*) from phrases"), 3);
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QVERIFY(Child<QProgressBar>(App().TailsForm, "ImportProgressBar")->isHidden());
        // The program goes on: a good package is imported after it.
        OpenFileHook = [](QWidget*, const QString&) { return FixturePath("ui/ab.lxw"); };
        Child<QPushButton>(App().TailsForm, "AddButton")->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='ab'"), 2);
        f->close();
        // The settings are written when the main window closes, so a file that can be read shows
        // the program ended in the normal way after the failure.
        QVERIFY(ReadSettingsFile(d.folder() + "LXSettings.txt"));
    }

    // While a large package goes in, the windows are drawn and the progress
    // bar shows the rows added, under the wait cursor; nothing else runs on
    // the store meanwhile: a second import does not start, a statement is
    // refused, and the windows asked to close close when the import is done.
    // The windows are drawn every few milliseconds instead of every 50, so a
    // tenth of the rows gives the same number of drawings.
    void importShowsProgressAndPutsOffTheRest()
    {
        DataFixture d;
        TForm1* f = startThree(d);
        App().busy.setDrawInterval(5);
        QByteArray bytes = "9\r\nbig\r\n";
        // Words numbered 1 to 500, so that the phrase lines below have a word to belong to.
        for (int w = 1; w <= 500; ++w)
            bytes += QByteArray::number(w) + "\\word" + QByteArray::number(w) + "\\_\\O\\_\\\r\n";
        bytes += ".\r\n";
        constexpr int Phrases = 25000;
        // The first field runs through the word numbers: i = 0 gives word 1, i = 499 word 500, i =
        // 500 word 1 again. Each word gets 50 phrases.
        for (int i = 0; i < Phrases; ++i)
            bytes += QByteArray::number(i % 500 + 1) + "\\1\\1\\A phrase of the word, number "
                + QByteArray::number(i) + "\\\r\n";
        bytes += ".\r\n";
        QTemporaryDir src;
        const QString path = src.filePath("big.lxw");
        QVERIFY(WriteBytes(path, bytes));
        OpenFileHook = [path](QWidget*, const QString&) { return path; };

        TTailsForm* t = App().TailsForm;
        // What the timer saw during the import, checked after it. waitCursor starts true and is
        // turned false by one tick without the cursor; rows and value start at -1, so they stay
        // there if the bar never showed a count.
        struct Seen {
            int ticks = 0;
            bool barShown = false, waitCursor = true, secondImport = false, stayedOpen = false;
            QString refused;
            qint64 rows = -1;
            int value = -1;
        } seen;
        QTimer during;
        // Runs inside the import, whenever the program handles events between rows. The checks are
        // left for later because a failed QVERIFY here would leave just this lambda, not the test.
        QObject::connect(&during, &QTimer::timeout, [&] {
            // Ticks before the bar appears or after the import ends say nothing about it and are
            // not counted.
            if (!t->importing() || Child<QProgressBar>(t, "ImportProgressBar")->isHidden())
                return;
            ++seen.ticks;
            seen.barShown = true;
            seen.waitCursor = seen.waitCursor && QApplication::overrideCursor()
                && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            const QString text = Child<QProgressBar>(t, "ImportProgressBar")->text();
            if (text.startsWith(QString::fromUtf8("Добавлено строк: "))) {
                // The Russian prefix is 17 characters long with its colon and space, so mid(17)
                // leaves the number: "Добавлено строк: 12000" gives 12000. The largest seen is
                // kept.
                seen.rows = qMax(seen.rows, text.mid(17).toLongLong());
                seen.value = qMax(seen.value, Child<QProgressBar>(t, "ImportProgressBar")->value());
            }
            // Everything that must be put off or refused is tried once, at the second tick, when
            // the import is surely under way.
            if (seen.ticks == 2) {
                int opened = 0;
                // The chooser is replaced to count its openings: a second import that had started
                // would have asked for a file.
                OpenFileHook = [&opened, path](QWidget*, const QString&) {
                    ++opened;
                    return path;
                };
                t->AddButtonClick();
                seen.secondImport = opened > 0;
                try {
                    // Would mark every word if it went through; the count of marked words after
                    // the import shows that it did not.
                    App().store.db.exec("Update voc set Mark=1");
                } catch (const DbError& e) {
                    seen.refused = e.message(true);
                }
                t->close();
                f->close();
                // Read straight after the two close calls: both windows must still be there while
                // rows are going in.
                seen.stayedOpen = t->isVisible() && f->isVisible();
            }
        });
        during.start(2);
        // The click comes back when the import is over, so the timer can do its work only from
        // within it.
        Child<QPushButton>(t, "AddButton")->click();
        during.stop();

        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=9"), Phrases);
        QCOMPARE(d.count("select count(*) from voc where Mark=1"), 0);
        // With fewer than two ticks the attempts above were never made, and the checks below would
        // say nothing about them.
        QVERIFY2(seen.ticks >= 2, qPrintable(QString::number(seen.ticks)));
        QVERIFY(seen.barShown);
        QVERIFY(seen.waitCursor);
        // Words and phrases are counted together, so the most the bar can tell is 500 + 25000 =
        // 25500 rows.
        QVERIFY(seen.rows > 0 && seen.rows <= 500 + Phrases);
        // The bar's value runs on a scale up to 1000, apart from the row count in its text.
        QVERIFY(seen.value > 0 && seen.value <= 1000);
        QVERIFY(!seen.secondImport);
        QCOMPARE(seen.refused, StoreBusyMessage().ru);
        QVERIFY(seen.stayedOpen);
        QVERIFY(Child<QProgressBar>(t, "ImportProgressBar")->isHidden());
        // No folder was made for this tail, so it is listed by its name in capitals.
        QCOMPARE(t->rightItems(), QStringList({"...BIG"}));
        // The closes asked for during the import are made now.
        QTRY_VERIFY(!t->isVisible());
        QTRY_VERIFY(!f->isVisible());
    }

    // The main window closed (as the window manager asks) while a package
    // goes in from the tails window: the import ends, then the program does.
    // The windows are drawn every few milliseconds: a small package will do.
    void closingTheMainWindowDuringAnImportEndsTheProgram()
    {
        DataFixture d;
        TForm1* f = startThree(d);
        App().busy.setDrawInterval(2);
        constexpr int Phrases = 20000;
        QByteArray bytes = "9\r\nbig\r\n1\\word\\_\\O\\_\\\r\n.\r\n";
        for (int i = 0; i < Phrases; ++i)
            bytes += "1\\1\\1\\A phrase of the word, number " + QByteArray::number(i) + "\\\r\n";
        bytes += ".\r\n";
        QTemporaryDir src;
        const QString path = src.filePath("big.lxw");
        QVERIFY(WriteBytes(path, bytes));
        WriteBytes(src.filePath("nov.htm"), "<html><body>\n\"...BIG\"\n</body>\n");
        OpenFileHook = [path](QWidget*, const QString&) { return path; };
        TTailsForm* t = App().TailsForm;
        bool asked = false;
        QTimer during;
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (asked || !t->importing())
                return;
            // Noted before the close, so that a tick arriving while the close is being handled
            // does not ask again.
            asked = true;
            // Closes the native window, the way a request from the window manager arrives, instead
            // of calling the widget's close().
            f->windowHandle()->close();
        });
        during.start(1);
        // Queued, so the click happens once exec() below is running: the import then works inside
        // the program's own event loop, as in real use.
        QTimer::singleShot(0, Child<QPushButton>(t, "AddButton"), &QPushButton::click);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program did not end by itself, exec() would never return; after two minutes it is
        // ended with 99, which fails the check for 0.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(120000);
        const int rc = QApplication::exec();
        during.stop();
        QVERIFY(asked);
        QCOMPARE(rc, 0);
        QVERIFY(!f->isVisible());
        // All 20000 phrases are in: the close waited for the import and did not cut it short.
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=9"), Phrases);
    }

    void eraseLeavesTheFolder()
    {
        DataFixture d;
        startThree(d);
        select(Child<QListWidget>(App().TailsForm, "LeftListBox"), {"...BB"});
        // Erase works on the reserve list, so an active tail has to be moved there first.
        App().TailsForm->RemoveButtonClick();
        select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"...BB"});
        QVERIFY(Child<QPushButton>(App().TailsForm, "EraseButton")->isEnabled());
        Child<QPushButton>(App().TailsForm, "EraseButton")->click();
        QCOMPARE(m_questions,
                 QStringList(
                     {QString::fromUtf8("Удалить хвост bb и его 1 слово? История повторения сохранится.")}));
        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 0);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=2"), 0);
        QCOMPARE(d.count("select count(*) from voc"), 2);
        // Erasing takes the rows from the store; the texts on disk stay.
        QVERIFY(QFileInfo::exists(d.folder() + "bb/nov.htm"));
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QCOMPARE(App().store.tails.size(), 2);
        // The erased item took the selection with it, so there is nothing to erase until another
        // is picked.
        QVERIFY(!Child<QPushButton>(App().TailsForm, "EraseButton")->isEnabled());

        // The erased tail is no longer checked; everything else is present.
        Child<QPushButton>(App().TailsForm, "CheckFilesButton")->click();
        QVERIFY(App().FilesOKForm->isVisible());
        QCOMPARE(App().FilesOKForm->pos(), App().TailsForm->pos() + QPoint(172, 112));
        QVERIFY(!App().ErrorTailsForm->isVisible());
    }

    // Erase acts on the tail an item stands for, whatever its title reads:
    // "other" carries kv1's texts and is listed under kv1's title.
    void eraseTakesTheTailOfTheItemNotOfItsTitle()
    {
        DataFixture d;
        d.makeDb({{1, "kv1"}, {2, "other"}});
        // With the row from makeDb, kv1 holds 4 words and "other" 3. The different counts show in
        // the question and in the store which of the two was taken.
        addWords(d, 1, "kv1", {"bank", "money", "coin"});
        addWords(d, 2, "other", {"apple", "pear"});
        d.makeTailFolder("kv1", "...KV1/Old Bank");
        d.makeTailFolder("other", "...KV1/Old Bank");
        Start();
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...KV1/OLD BANK", "...KV1/OLD BANK"}));
        selectRow(Child<QListWidget>(App().TailsForm, "LeftListBox"), 1);   // "other", second in TN order
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...KV1/OLD BANK"}));
        // kv1 is the single active tail now, so the box drops its two general entries.
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->count(), 1);

        // Declined: nothing changes.
        m_answer = QMessageBox::No;
        selectRow(Child<QListWidget>(App().TailsForm, "RightListBox"), 0);
        Child<QPushButton>(App().TailsForm, "EraseButton")->click();
        QCOMPARE(m_questions,
                 QStringList({QString::fromUtf8(
                     "Удалить хвост other и его 3 слова? История повторения сохранится.")}));
        QCOMPARE(d.count("select count(*) from voc where Tail='other'"), 3);
        QCOMPARE(d.count("select count(*) from voc where Tail='kv1'"), 4);
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...KV1/OLD BANK"}));
        QCOMPARE(App().store.tails.size(), 2);

        // Accepted, in English: "other" goes, kv1 keeps every row.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        m_answer = QMessageBox::Yes;
        m_questions.clear();
        selectRow(Child<QListWidget>(App().TailsForm, "RightListBox"), 0);
        Child<QPushButton>(App().TailsForm, "EraseButton")->click();
        QCOMPARE(m_questions,
                 QStringList({"Erase the tail other and its 3 words? The review history is kept."}));
        QCOMPARE(d.count("select count(*) from voc where Tail='other'"), 0);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=2"), 0);
        // All 4 rows of kv1, though its title is the same as that of the erased tail.
        QCOMPARE(d.count("select count(*) from voc where Tail='kv1'"), 4);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=1"), 1);
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QCOMPARE(App().store.tails.size(), 1);
        QCOMPARE(App().store.tails.first().name, QString("kv1"));
    }

    // A tail whose title names no tail is erased too, and stays erased.
    void eraseATailWhoseTitleNamesNoTail()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "story"}});
        d.makeTailFolder("aa", "...AA");
        d.makeTailFolder("story", "My story");
        Start();
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "MY STORY"}));
        select(Child<QListWidget>(App().TailsForm, "LeftListBox"), {"MY STORY"});
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"MY STORY"}));
        select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"MY STORY"});
        Child<QPushButton>(App().TailsForm, "EraseButton")->click();
        QCOMPARE(m_questions,
                 QStringList({QString::fromUtf8(
                     "Удалить хвост story и его 1 слово? История повторения сохранится.")}));
        QCOMPARE(d.count("select count(*) from voc where Tail='story'"), 0);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=2"), 0);
        // The program is closed and started again on the same data folder: the tail must not come
        // back from the settings or the store.
        App().Form1->close();
        EndWindowTest();

        Start();
        QCOMPARE(tailBox(), QStringList({"...AA"}));
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA"}));
        QVERIFY(App().TailsForm->rightItems().isEmpty());
    }

    // Moving tails keeps each one whatever its title reads: the tail box,
    // the options window and the settings file name the right tails, and
    // the drill draws from the tail chosen.
    void movesAndDrillFollowTheTailNotItsTitle()
    {
        DataFixture d;
        d.makeDb({{1, "kv1"}, {2, "other"}, {3, "story"}});
        // "other" now has the words "word" and "apple", while kv1 has just "word".
        addWords(d, 2, "other", {"apple"});
        d.makeTailFolder("kv1", "...KV1/Old Bank");
        d.makeTailFolder("other", "...KV1/Old Bank");
        d.makeTailFolder("story", "My story");
        Start();
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        selectRow(Child<QListWidget>(App().TailsForm, "LeftListBox"), 0);
        App().TailsForm->RemoveButtonClick();   // kv1 to the reserve
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...KV1/OLD BANK", "MY STORY"}));
        QCOMPARE(tailBox(),
                 QStringList({QString::fromUtf8(" любой"), QString::fromUtf8(" список"), "...KV1/OLD BANK",
                              "MY STORY"}));
        QCOMPARE(Child<QListWidget>(App().Setting, "TailsBox")->count(), 2);

        // The options window's single checked tail picks that tail's entry.
        App().Setting->show();
        // Row 0 is "other" and row 1 "story", kv1 being in reserve. With story alone checked, OK
        // must choose index 3: the two general entries, then "other" at 2 and "story" at 3.
        Child<QListWidget>(App().Setting, "TailsBox")->item(0)->setCheckState(Qt::Unchecked);
        Child<QListWidget>(App().Setting, "TailsBox")->item(1)->setCheckState(Qt::Checked);
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), 3);

        // The first tail entry is "other": its words are drawn, not kv1's.
        Child<QComboBox>(App().Form1, "TailBox")->setCurrentIndex(2);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so it is sent by hand.
        emit Child<QComboBox>(App().Form1, "TailBox")->activated(2);
        QSet<QString> drawn;
        // Six draws for two words, so that both turn up.
        for (int i = 0; i < 6; ++i) {
            Child<QPushButton>(App().Form1, "NextButton")->click();
            drawn << Child<QTextEdit>(App().Form1, "WordWindow")->toPlainText().trimmed();
        }
        // "word" alone would fit kv1 as well; "apple" belongs to "other", and the current tail
        // checked next settles it.
        QCOMPARE(drawn, QSet<QString>({"word", "apple"}));
        QCOMPARE(App().drill.CurrentTail(), QString("other"));

        // The settings file brings back the same two tails.
        App().Setting->hide();
        App().Form1->close();
        EndWindowTest();
        Start();
        // Right after a start the box lists the tails by name, not by the titles from their
        // folders, so the two are told apart here.
        QCOMPARE(tailBox(),
                 QStringList(
                     {QString::fromUtf8(" любой"), QString::fromUtf8(" список"), "...OTHER", "...STORY"}));
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...KV1/OLD BANK"}));
        select(Child<QListWidget>(App().TailsForm, "RightListBox"), {"...KV1/OLD BANK"});
        Child<QPushButton>(App().TailsForm, "EraseButton")->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='kv1'"), 0);
        // Both rows of "other" remain, though kv1 was picked by a title they share.
        QCOMPARE(d.count("select count(*) from voc where Tail='other'"), 2);
    }

    void checkFilesReportsMissing()
    {
        DataFixture d;
        startThree(d);
        // Removed after the window was opened, so the check has to look at the disk when the
        // button is pressed.
        QDir(d.folder() + "cc").removeRecursively();
        Child<QPushButton>(App().TailsForm, "CheckFilesButton")->click();
        QVERIFY(App().ErrorTailsForm->isVisible());
        // The whole text is compared, so the missing folder is told in one line, without a further
        // line for each text it should hold, and aa and bb are not mentioned.
        QCOMPARE(Child<QPlainTextEdit>(App().ErrorTailsForm, "ErrorList")->toPlainText(),
                 QString::fromUtf8("Не найдена папка '") + d.folder() + "cc'");
        QCOMPARE(App().ErrorTailsForm->pos(), App().Form1->pos() + QPoint(144, 24));
    }
};

// Supplies main() with the application object the windows need. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestTailsForm)
#include "tst_tailsform.moc"
