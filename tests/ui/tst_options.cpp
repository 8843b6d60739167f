// The options window: the search field, OK with its tail and vocabulary
// choices, the nothing-changed OK, Default, Cancel and the two error messages.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>

#include "drill/Queries.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/TailItems.h"
#include "ui/common/SmallForms.h"
#include "ui/common/Widgets.h"
#include "uitest.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Each test starts the program on three tails, sets selectors in the main window or boxes in the
// options window, closes the latter and looks at both. In the tail box entry 0 is any tail, entry
// 1 the list of several, and single tails follow, so list row n is entry n + 2: CD is row 1 and
// entry 3. FieldGroup has stories at 0, conspects at 1 and the stubborn words at 2.
class TestOptions : public QObject {
    Q_OBJECT
    QStringList m_messages;

    // Three tails AB, CD, EF; the tail box starts on the first tail (entry 2).
    static void startThree(DataFixture& d)
    {
        d.makeDb({{1, "ab"}, {2, "cd"}, {3, "ef"}});
        // The folder's title is in capitals while the database has small letters: the box shows
        // "...AB", but the query must ask for Tail='ab'.
        for (const char* t : {"ab", "cd", "ef"})
            d.makeTailFolder(t, QString("...") + QString(t).toUpper());
        // Comes last, because the windows fill their selectors from the database and the folders
        // made above.
        Start();
    }
    // Goes through the button in the main window, as the learner does, so the code that brings the
    // boxes in step with the selectors runs too.
    static void openOptions()
    {
        Child<QPushButton>(App().Form1, "OptionsButton")->click();
        QVERIFY(App().Setting->isVisible());
    }
    // The marks go by row. There must not be more of them than tails, as item() gives null past
    // the end; with fewer, the remaining rows stay as they are. Setting a mark that a row already
    // has is no change and runs nothing.
    static void check(const QList<bool>& marks)
    {
        // As the learner clicks: each change runs TailsBoxClick.
        for (int i = 0; i < marks.size(); ++i)
            Child<QListWidget>(App().Setting, "TailsBox")
                ->item(i)
                ->setCheckState(marks[i] ? Qt::Checked : Qt::Unchecked);
    }
    // The marks by row, in the same form that check() takes, so the two can be compared directly.
    static QList<bool> checks()
    {
        QList<bool> out;
        for (int i = 0; i < Child<QListWidget>(App().Setting, "TailsBox")->count(); ++i)
            out << (Child<QListWidget>(App().Setting, "TailsBox")->item(i)->checkState() == Qt::Checked);
        return out;
    }
    // The word query the drill would send for the current search field.
    static QStringList wordQuery()
    {
        // The options window knows only its own part of the search field; the tail, the word and
        // the radio group are filled in here from the main window. PreparingExtraMarks works on
        // the completed structure, so it comes after all the assignments and before the query is
        // built.
        SearchField f = App().Setting->SearchFieldPart();
        f.TailBoxNames = TailBoxNames(Child<QComboBox>(App().Form1, "TailBox"));
        f.TailBoxIndex = Child<QComboBox>(App().Form1, "TailBox")->currentIndex();
        f.WordBoxText = Child<QComboBox>(App().Form1, "WordBox")->currentText();
        // At most one of the two flags is true; with stories chosen, index 0, both stay false.
        f.ConspectField = Child<RadioGroup>(App().Form1, "FieldGroup")->itemIndex() == 1;
        f.StubbornField = Child<RadioGroup>(App().Form1, "FieldGroup")->itemIndex() == 2;
        PreparingExtraMarks(f);
        return PlainWordQuery(f);
    }

private slots:
    // Runs before each test function and before each of its data rows, so messages of an earlier
    // row are not counted again.
    void init()
    {
        m_messages.clear();
        // Modal dialogs come to this hook instead of waiting for a key. The error window's text is
        // noted down, and 0 is returned for whatever dialog it is.
        ModalHook = [this](QDialog* dialog) {
            if (dialog == App().ErrorForm)
                m_messages << App().ErrorForm->message();
            return 0;
        };
    }
    void cleanup()
    {
        // The windows are closed while the hook is still set, so a dialog that comes up during
        // closing is caught as well. Only then is the hook taken away.
        EndWindowTest();
        ModalHook = nullptr;
    }

    void controlsAndCaptions()
    {
        DataFixture d;
        startThree(d);
        // The other tests look the controls up by these object names, so renaming one breaks them;
        // the name is also the failure message, which tells which control is gone.
        for (const char* name : {"PolePoiska",
                                 "NovellaBox",
                                 "ConspectBox",
                                 "OSBox",
                                 "DSBox",
                                 "IdiomBox",
                                 "KromeUsvoennogoBox",
                                 "KromeStubbornBox",
                                 "QCheck",
                                 "ZCheck",
                                 "GCheck",
                                 "XCheck",
                                 "ImageQ",
                                 "ImageZ",
                                 "ImageG",
                                 "ImageX",
                                 "TailsBox",
                                 "AllButton",
                                 "NoneButton",
                                 "FrazeLimitBox",
                                 "FrazeLimitNumber",
                                 "SaveBox",
                                 "OKButton",
                                 "CancelButton",
                                 "DefaultButton",
                                 "FontButton",
                                 "TailsButton",
                                 "UbrannoeButton",
                                 "StubbornButton"})
            QVERIFY2(App().Setting->findChild<QWidget*>(name), name);
        QCOMPARE(App().Setting->size(), ClientSizeOf(354, 341));
        QCOMPARE(Child<QGroupBox>(App().Setting, "PolePoiska")->title(), U("Поле поиска"));
        QCOMPARE(Child<QCheckBox>(App().Setting, "KromeStubbornBox")->text(), U(" кроме 'упрямых'"));
        QCOMPARE(Child<QPushButton>(App().Setting, "StubbornButton")->text(), U("\"Упрямые\""));
        QVERIFY(Child<QGroupBox>(App().Setting, "PolePoiska")->font().bold()
                && Child<QCheckBox>(App().Setting, "FrazeLimitBox")->font().bold());
        // In Qt a bold font set on a parent passes to its children unless they have a font of
        // their own, so a plain box near bold captions is worth checking.
        QVERIFY(!Child<QCheckBox>(App().Setting, "OSBox")->font().bold());
        QCOMPARE(Child<QLabel>(App().Setting, "ImageQ")->toolTip(), QString("not translated"));
        QVERIFY(!Child<QLabel>(App().Setting, "ImageG")->pixmap().isNull());
        // The number is hidden as long as the limit's box is not checked; phraseLimitIsKeptByOk
        // shows it appearing.
        QVERIFY(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->isHidden());

        // Setting the preference alone changes no caption, so Retranslate is called by hand after
        // it.
        App().prefs.RussianInterface = false;
        App().Setting->Retranslate();
        QCOMPARE(Child<QGroupBox>(App().Setting, "PolePoiska")->title(), QString("Search Field"));
        QCOMPARE(Child<QPushButton>(App().Setting, "NoneButton")->text(), QString("Clear"));
        QCOMPARE(Child<QCheckBox>(App().Setting, "FrazeLimitBox")->text(),
                 QString(" Number of phrases per word"));
    }

    // Opening brings the boxes in step with the main window's selectors.
    void openingFollowsSelectors()
    {
        DataFixture d;
        startThree(d);
        // Setting the index from code does not emit activated, the signal a choice by the learner
        // gives. The selectors are only put in place here for the opening to read.
        Child<QComboBox>(App().Form1, "TailBox")->setCurrentIndex(3);   // ...CD
        Child<QComboBox>(App().Form1, "WordBox")->setCurrentIndex(2);   // " из ДС"
        Child<RadioGroup>(App().Form1, "FieldGroup")->setItemIndex(1);
        openOptions();
        QCOMPARE(App().Setting->pos(), App().Form1->pos() + QPoint(144, 26));
        // Entry 3 is row 1, so CD alone is checked.
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        // Both buttons are on only while some tails are checked and some are not: All is off when
        // every row is checked, None when no row is.
        QVERIFY(Child<QPushButton>(App().Setting, "AllButton")->isEnabled()
                && Child<QPushButton>(App().Setting, "NoneButton")->isEnabled());
        // The word box stands on one vocabulary, so its box is checked and the two others are
        // cleared.
        QVERIFY(!Child<QCheckBox>(App().Setting, "OSBox")->isChecked()
                && Child<QCheckBox>(App().Setting, "DSBox")->isChecked()
                && !Child<QCheckBox>(App().Setting, "IdiomBox")->isChecked());
        QVERIFY(Child<QRadioButton>(App().Setting, "ConspectBox")->isChecked()
                && !Child<QRadioButton>(App().Setting, "NovellaBox")->isChecked());
        QVERIFY(!App().Setting->TailsTouched);   // opening is not a click of the learner

        // Esc presses NoneButton.
        QTest::keyClick(App().Setting, Qt::Key_Escape);
        // No row is checked now, so the two buttons no longer agree: there is nothing left to
        // clear, but All can still be pressed.
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        QVERIFY(!Child<QPushButton>(App().Setting, "NoneButton")->isEnabled()
                && Child<QPushButton>(App().Setting, "AllButton")->isEnabled());
    }

    // The number of marks decides the entry: all give 0, one gives its own entry, and anything
    // between gives 1 together with a condition that names the chosen tails. Only entry 1 needs
    // the condition, since the other entries say by themselves which tails are meant.
    void okChoosesTailEntry_data()
    {
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("condition");
        QTest::newRow("two of three")
            << QList<bool> {true, true, false} << 1 << "((Tail='ab') or (Tail='cd'))";
        QTest::newRow("first and last")
            << QList<bool> {true, false, true} << 1 << "((Tail='ab') or (Tail='ef'))";
        QTest::newRow("one") << QList<bool> {false, true, false} << 3 << QString();
        QTest::newRow("all") << QList<bool> {true, true, true} << 0 << QString();
    }
    void okChoosesTailEntry()
    {
        QFETCH(QList<bool>, marks);
        QFETCH(int, entry);
        QFETCH(QString, condition);
        DataFixture d;
        startThree(d);
        // A text in the word window makes it visible later whether OK has cleared the drill.
        Child<QTextEdit>(App().Form1, "WordWindow")->setPlainText("word");
        openOptions();
        // Set up after opening, so that it counts only what OK does. As setCurrentIndex does not
        // emit activated, the options window has to raise the signal itself for the main window to
        // follow.
        QSignalSpy tailBoxChange(Child<QComboBox>(App().Form1, "TailBox"), &QComboBox::activated);
        check(marks);
        Child<QPushButton>(App().Setting, "OKButton")->click();

        QVERIFY(!App().Setting->isVisible());
        QVERIFY(App().Setting->OptionsAccepted);
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), entry);
        QCOMPARE(tailBoxChange.count(), 1);   // TailBoxChange runs once
        QCOMPARE(tailBoxChange.at(0).at(0).toInt(), entry);
        QVERIFY(Child<QPushButton>(App().Form1, "NextButton")->isEnabled());   // word mode
        if (entry != 0)
            QCOMPARE(App().Setting->SavedTailIndex, entry);
        if (entry == 1) {
            QCOMPARE(App().Setting->TailsCondition, condition);
            // On a QStringList contains compares whole entries, so the condition must be exactly
            // one line of the query, not a piece of a longer one.
            QVERIFY(wordQuery().contains(condition));
            QVERIFY(Child<QTextEdit>(App().Form1, "WordWindow")->toPlainText().isEmpty());   // ClearAll
            QVERIFY(!Child<QPushButton>(App().Form1, "NovellaButton")->isEnabled()
                    && !Child<QPushButton>(App().Form1, "ConspectButton")->isEnabled());
            // Reopening keeps several-but-not-all checks as they are.
            openOptions();
            QCOMPARE(checks(), marks);
        } else {
            // A condition left over from an earlier list would go on narrowing the query, so it
            // has to be empty when one tail or any tail is chosen.
            QVERIFY(App().Setting->TailsCondition.isEmpty());
        }
    }

    void okChoosesVocabularies_data()
    {
        // One vocabulary or all three match a plain entry of the word box; two, or none with
        // special marks only, make a mixed choice with a caption of its own. Type V comes in with
        // Q when the idioms are chosen or no vocabulary is, so OS+DS with Q goes without it. With
        // all three the query only leaves out G.
        QTest::addColumn<QList<bool>>("boxes");   // OS, DS, idioms, Q, Z
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QString>("typeLine");
        QTest::newRow("OS+DS with Q") << QList<bool> {true, true, false, true, false} << U(" ОС+ДС") << true
                                      << "and ((Type='O') or (Type='D') or (Type='Q'))";
        QTest::newRow("OS+idioms") << QList<bool> {true, false, true, false, false} << U(" ОС+ид.") << true
                                   << "and ((Type='O') or (Type='I'))";
        QTest::newRow("DS+idioms with Q")
            << QList<bool> {false, true, true, true, false} << U(" ДС+ид.") << true
            << "and ((Type='I') or (Type='D') or (Type='Q') or (Type='V'))";
        QTest::newRow("special Q and Z") << QList<bool> {false, false, false, true, true} << U(" спец.")
                                         << true << "and ((Type='Q') or (Type='V') or (Type='Z'))";
        QTest::newRow("special Z only") << QList<bool> {false, false, false, false, true} << U(" спец.")
                                        << true << "and ((Type=' ') or (Type='Z'))";
        QTest::newRow("DS only") << QList<bool> {false, true, false, true, false} << U(" из ДС") << false
                                 << "and ((Type='D') or (Type='Q'))";
        QTest::newRow("all three") << QList<bool> {true, true, true, true, true} << U(" весь") << false
                                   << "and Type<>'G'";
    }
    void okChoosesVocabularies()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(QString, material);
        QFETCH(bool, mixed);
        QFETCH(QString, typeLine);
        DataFixture d;
        startThree(d);
        openOptions();
        // In the order of the boxes column. The first three are the vocabularies, and the last
        // loop of the test relies on that.
        QCheckBox* order[] = {Child<QCheckBox>(App().Setting, "OSBox"),
                              Child<QCheckBox>(App().Setting, "DSBox"),
                              Child<QCheckBox>(App().Setting, "IdiomBox"),
                              Child<QCheckBox>(App().Setting, "QCheck"),
                              Child<QCheckBox>(App().Setting, "ZCheck")};
        // All five are set in each row, so the outcome does not depend on what the opening had
        // checked.
        for (int i = 0; i < 5; ++i)
            order[i]->setChecked(boxes[i]);
        Child<QPushButton>(App().Setting, "OKButton")->click();

        QVERIFY(App().Setting->OptionsAccepted);
        QCOMPARE(Child<QComboBox>(App().Form1, "WordBox")->currentText(), material);
        QCOMPARE(App().Setting->MixedVocabulary, mixed);
        // The flag also has to reach the search field, as the drill builds its query from that and
        // not from the window's members.
        QCOMPARE(App().Setting->SearchFieldPart().MixedVocabulary, mixed);
        // The whole line has to match again, so an extra or a forgotten type fails the row; the
        // message then prints the full query.
        QVERIFY2(wordQuery().contains(typeLine), qPrintable(wordQuery().join('\n')));

        // A mixed choice survives the next opening; a plain one is derived again.
        openOptions();
        // Only the vocabulary boxes are compared. For the mixed rows the word box has no plain
        // entry to derive them from, so reopening must leave them alone.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(order[i]->isChecked(), boxes[i]);
    }

    void okWithoutChangeLeavesDrill()
    {
        DataFixture d;
        startThree(d);
        Child<QTextEdit>(App().Form1, "WordWindow")->setPlainText("word");
        openOptions();
        QSignalSpy tailBoxChange(Child<QComboBox>(App().Form1, "TailBox"), &QComboBox::activated);
        Child<QCheckBox>(App().Setting, "SaveBox")->setChecked(false);   // not part of the search field
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QVERIFY(!App().Setting->isVisible());
        // The window closes but the choice does not count as accepted, because nothing in the
        // search field differs from what it was at opening.
        QVERIFY(!App().Setting->OptionsAccepted);
        QCOMPARE(Child<QTextEdit>(App().Form1, "WordWindow")->toPlainText(), QString("word"));
        // Without the signal the main window does not start over, so the word being drilled stays
        // where it was.
        QCOMPARE(tailBoxChange.count(), 0);
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), 2);
        QVERIFY(!Child<QCheckBox>(App().Setting, "SaveBox")->isChecked());   // the learner's OK keeps it

        // Checking and unchecking a tail is a touch: OK goes through.
        openOptions();
        check({true, true, false});
        // These are the marks of the opening again, since entry 2 is row 0. A comparison of the
        // marks would find no change; what counts is that the learner touched the list.
        check({true, false, false});
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QVERIFY(App().Setting->OptionsAccepted);
        // The spy has been listening since the first opening, so one signal in all means the first
        // OK gave none and the second gave one.
        QCOMPARE(tailBoxChange.count(), 1);
    }

    // Default checks all tails, which means entry 0. Coming from entry 3 that is a change; coming
    // from entry 0 everything is as before, and OK has nothing to apply.
    void defaultThenOk_data()
    {
        QTest::addColumn<int>("tailEntry");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("single tail goes to any") << 3 << true;
        QTest::newRow("already any: nothing changed") << 0 << false;
    }
    void defaultThenOk()
    {
        QFETCH(int, tailEntry);
        QFETCH(bool, accepted);
        DataFixture d;
        startThree(d);
        Child<QComboBox>(App().Form1, "TailBox")->setCurrentIndex(tailEntry);
        // Set by hand beside the index, since setCurrentIndex does not emit activated and the
        // saved entry could otherwise still be that of the start.
        App().Setting->SavedTailIndex = tailEntry;
        Child<QComboBox>(App().Form1, "WordBox")->setCurrentIndex(0);   // " весь": Default changes no box
        openOptions();
        QSignalSpy tailBoxChange(Child<QComboBox>(App().Form1, "TailBox"), &QComboBox::activated);
        Child<QPushButton>(App().Setting, "DefaultButton")->click();
        QCOMPARE(checks(), QList<bool>({true, true, true}));
        // The flag records the press itself. In the second row it is set too, and OK must still
        // find that nothing has changed.
        QVERIFY(App().Setting->DefaultsPressed);
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QCOMPARE(App().Setting->OptionsAccepted, accepted);
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), 0);
        QCOMPARE(tailBoxChange.count(), accepted ? 1 : 0);
    }

    void defaultsRestoreBoxes()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        // The boxes are first put against their defaults, or a Default that did nothing would
        // pass: this group is off by default and is switched on, the next one is on and is
        // switched off.
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "ZCheck"), Child<QCheckBox>(App().Setting, "GCheck"),
              Child<QCheckBox>(App().Setting, "XCheck"), Child<QCheckBox>(App().Setting, "KromeStubbornBox"),
              Child<QCheckBox>(App().Setting, "FrazeLimitBox")})
            b->setChecked(true);
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "QCheck"), Child<QCheckBox>(App().Setting, "OSBox"),
              Child<QCheckBox>(App().Setting, "KromeUsvoennogoBox"),
              Child<QCheckBox>(App().Setting, "SaveBox")})
            b->setChecked(false);
        // The two radio buttons exclude each other, so checking this one also clears NovellaBox.
        Child<QRadioButton>(App().Setting, "ConspectBox")->setChecked(true);
        Child<QPushButton>(App().Setting, "DefaultButton")->click();
        QVERIFY(Child<QRadioButton>(App().Setting, "NovellaBox")->isChecked()
                && !Child<QRadioButton>(App().Setting, "ConspectBox")->isChecked());
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "QCheck"), Child<QCheckBox>(App().Setting, "OSBox"),
              Child<QCheckBox>(App().Setting, "DSBox"), Child<QCheckBox>(App().Setting, "IdiomBox"),
              Child<QCheckBox>(App().Setting, "KromeUsvoennogoBox"),
              Child<QCheckBox>(App().Setting, "SaveBox")})
            QVERIFY2(b->isChecked(), qPrintable(b->objectName()));
        for (QCheckBox* b :
             {Child<QCheckBox>(App().Setting, "ZCheck"), Child<QCheckBox>(App().Setting, "GCheck"),
              Child<QCheckBox>(App().Setting, "XCheck"), Child<QCheckBox>(App().Setting, "KromeStubbornBox"),
              Child<QCheckBox>(App().Setting, "FrazeLimitBox")})
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        // Clearing the limit's box has to hide the number again, just as checking it shows the
        // number.
        QVERIFY(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->isHidden());
        // Default checks every tail as well, so there is nothing left for All to do.
        QVERIFY(!Child<QPushButton>(App().Setting, "AllButton")->isEnabled()
                && Child<QPushButton>(App().Setting, "NoneButton")->isEnabled());
    }

    // Cancel and closing the window have to end in the same state, so both go through the same
    // checks.
    void closingWithoutOkRestores_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void closingWithoutOkRestores()
    {
        QFETCH(bool, byCancel);
        DataFixture d;
        startThree(d);
        // The learner chose " список" in the main window; the options window opens.
        Child<QComboBox>(App().Form1, "TailBox")->setCurrentIndex(1);
        openOptions();
        // Entry 1 stands for a list, but no list has been chosen yet, so no tail is checked.
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        // Each setting is moved away from what it was at opening, so that every one of them shows
        // whether it is restored.
        Child<QCheckBox>(App().Setting, "QCheck")->setChecked(false);
        Child<QCheckBox>(App().Setting, "KromeStubbornBox")->setChecked(true);
        Child<QCheckBox>(App().Setting, "SaveBox")->setChecked(false);
        Child<QCheckBox>(App().Setting, "FrazeLimitBox")->setChecked(true);
        Child<QComboBox>(App().Setting, "FrazeLimitNumber")->setCurrentIndex(4);
        // The entries of the number box start at 1, so index 4 means 5 phrases.
        QCOMPARE(App().Setting->SearchFieldPart().FrazeLimitNumber, 5);
        if (byCancel)
            Child<QPushButton>(App().Setting, "CancelButton")->click();
        else
            App().Setting->close();
        QVERIFY(!App().Setting->isVisible());
        QVERIFY(Child<QCheckBox>(App().Setting, "QCheck")->isChecked());
        QVERIFY(!Child<QCheckBox>(App().Setting, "KromeStubbornBox")->isChecked());
        // SaveBox is not part of the search field, yet it goes back too: only OK keeps a change to
        // it.
        QVERIFY(Child<QCheckBox>(App().Setting, "SaveBox")->isChecked());
        QVERIFY(!Child<QCheckBox>(App().Setting, "FrazeLimitBox")->isChecked());
        QVERIFY(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->isHidden());
        // The main window's own selector is undone as well. It was on entry 1 when the options
        // opened, and without an accepted list it returns to entry 2.
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(),
                 2);   // back to the tail chosen before
    }

    void phraseLimitIsKeptByOk()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        Child<QCheckBox>(App().Setting, "FrazeLimitBox")->setChecked(true);
        QVERIFY(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->isVisible());
        // The third entry, index 2, is the one preset when the limit is switched on for the first
        // time.
        QCOMPARE(Child<QComboBox>(App().Setting, "FrazeLimitNumber")->currentText(), QString("3"));
        Child<QComboBox>(App().Setting, "FrazeLimitNumber")->setCurrentIndex(0);
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QVERIFY(App().Setting->OptionsAccepted);
        const SearchField f = App().Setting->SearchFieldPart();
        QVERIFY(f.FrazeLimitBox);
        // Index 0 is one phrase, so a limit of zero cannot be chosen.
        QCOMPARE(f.FrazeLimitNumber, 1);
    }

    // The radio buttons move the main window between stories and conspects only. When it is on the
    // stubborn words, index 2, they change the search field but not the group.
    void coverageFollowsRadios_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("conspect");
        QTest::addColumn<int>("after");
        QTest::newRow("stories to conspects") << 0 << true << 1;
        QTest::newRow("conspects to stories") << 1 << false << 0;
        QTest::newRow("stubborn stays") << 2 << true << 2;
    }
    void coverageFollowsRadios()
    {
        QFETCH(int, group);
        QFETCH(bool, conspect);
        QFETCH(int, after);
        DataFixture d;
        startThree(d);
        Child<RadioGroup>(App().Form1, "FieldGroup")->setItemIndex(group);
        openOptions();
        // Set up after opening, so a signal given while the boxes were being brought in step is
        // not counted.
        QSignalSpy fieldGroupClick(Child<RadioGroup>(App().Form1, "FieldGroup"), &RadioGroup::clicked);
        (conspect ? Child<QRadioButton>(App().Setting, "ConspectBox")
                  : Child<QRadioButton>(App().Setting, "NovellaBox"))
            ->setChecked(true);
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QCOMPARE(Child<RadioGroup>(App().Form1, "FieldGroup")->itemIndex(), after);
        // The group is clicked once if its index changes and not at all if it stays: 0 to 1 gives
        // one signal, 2 to 2 none.
        QCOMPARE(fieldGroupClick.count(), group == after ? 0 : 1);
        // The choice is stored in every row, also where the group stays on the stubborn words.
        QCOMPARE(App().Setting->SearchFieldPart().ConspectBox, conspect);
    }

    void errorMessages_data()
    {
        QTest::addColumn<bool>("noTail");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tail") << true << U("Не обозначен хвост!");
        QTest::newRow("no type") << false << U("Не обозначен тип словника!");
    }
    // Both errors are found when OK is pressed. The message is shown, the options window closes,
    // and the boxes and the tail go back to what they were.
    void errorMessages()
    {
        QFETCH(bool, noTail);
        QFETCH(QString, message);
        DataFixture d;
        startThree(d);
        Child<QTextEdit>(App().Form1, "WordWindow")->setPlainText("word");
        if (noTail)
            Child<QComboBox>(App().Form1, "TailBox")->setCurrentIndex(1);   // " список" with nothing checked
        openOptions();
        // A change that has nothing to do with the error, made to show that a refused OK gives it
        // back as well.
        Child<QCheckBox>(App().Setting, "KromeStubbornBox")->setChecked(true);
        // Q has to go off together with the vocabularies: Q alone would be a valid choice of
        // special words, as the special rows in okChoosesVocabularies show. Z needs no clearing,
        // since it is off by default.
        if (!noTail)
            for (QCheckBox* b :
                 {Child<QCheckBox>(App().Setting, "OSBox"), Child<QCheckBox>(App().Setting, "DSBox"),
                  Child<QCheckBox>(App().Setting, "IdiomBox"), Child<QCheckBox>(App().Setting, "QCheck")})
                b->setChecked(false);
        Child<QPushButton>(App().Setting, "OKButton")->click();

        // Compared as a whole list, so a second message, or the other one on top of it, would fail
        // too.
        QCOMPARE(m_messages, QStringList({message}));
        QVERIFY(!Child<QPushButton>(App().Form1, "NextButton")->isEnabled());
        QVERIFY(!App().Setting->isVisible());
        QVERIFY(!App().ErrorForm->isVisible());
        QVERIFY(!App().Setting->OptionsAccepted);
        // Closed as if cancelled: the drill goes on, the boxes come back.
        QCOMPARE(Child<QTextEdit>(App().Form1, "WordWindow")->toPlainText(), QString("word"));
        QVERIFY(!Child<QCheckBox>(App().Setting, "KromeStubbornBox")->isChecked());
        QVERIFY(Child<QCheckBox>(App().Setting, "QCheck")->isChecked());
        // The row without a tail started from entry 1, so here the selector really moves back; in
        // the other row it has stayed on entry 2.
        QCOMPARE(Child<QComboBox>(App().Form1, "TailBox")->currentIndex(), 2);
    }

    void tailsConditionFromChecks()
    {
        DataFixture d;
        startThree(d);
        // The options window need not be open for this: the marks are set on the list and the
        // condition is built by a direct call, without OK.
        check({true, false, true});
        App().Setting->BuildTailsConditionFromChecks();
        // The tails stand in row order, each in its own brackets, with one more pair around them
        // all, so the "or" cannot mix with the other conditions of the query.
        QCOMPARE(App().Setting->TailsCondition, QString("((Tail='ab') or (Tail='ef'))"));
        QCOMPARE(App().Setting->SearchFieldPart().TailsCondition, App().Setting->TailsCondition);
    }

    void otherWindows()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        Child<QPushButton>(App().Setting, "FontButton")->click();
        QVERIFY(App().FontForm->isVisible());
        QCOMPARE(App().FontForm->pos(), App().Setting->pos() + QPoint(5, 25));
        Child<QPushButton>(App().Setting, "UbrannoeButton")->click();
        QVERIFY(App().MaskedForm->isVisible());
        QCOMPARE(App().MaskedForm->y(), App().Setting->y());
        // A real change is needed here: without one OK would only close the window as unchanged,
        // and it is the accepted OK that closes the browser.
        Child<QCheckBox>(App().Setting, "ZCheck")->setChecked(true);
        Child<QPushButton>(App().Setting, "OKButton")->click();
        QVERIFY(!App().FontForm->isVisible());   // closing closes the fonts window
        QVERIFY(!App().MaskedForm->isVisible());   // a successful OK closes the browser
    }
};

// Creates the QApplication before the test object, which widgets need; the moc output is included
// below because the class is declared in this source file.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
