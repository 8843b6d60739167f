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
#include "ui/Placeholders.h"
#include "ui/Settings.h"
#include "ui/SmallForms.h"
#include "ui/Widgets.h"
#include "uitest.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

class TestOptions : public QObject {
    Q_OBJECT
    QStringList m_messages;

    // Three tails AB, CD, EF; the tail box starts on the first tail (entry 2).
    static void startThree(DataFixture& d)
    {
        d.makeDb({{1, "ab"}, {2, "cd"}, {3, "ef"}});
        for (const char* t : {"ab", "cd", "ef"})
            d.makeTailFolder(t, QString("...") + QString(t).toUpper());
        Start();
    }
    static void openOptions()
    {
        Form1->OptionsButton->click();
        QVERIFY(Setting->isVisible());
    }
    static void check(const QList<bool>& marks)
    {
        // As the learner clicks: each change runs TailsBoxClick.
        for (int i = 0; i < marks.size(); ++i)
            Setting->TailsBox->item(i)->setCheckState(marks[i] ? Qt::Checked : Qt::Unchecked);
    }
    static QList<bool> checks()
    {
        QList<bool> out;
        for (int i = 0; i < Setting->TailsBox->count(); ++i)
            out << (Setting->TailsBox->item(i)->checkState() == Qt::Checked);
        return out;
    }
    // The word query the drill would send for the current search field.
    static QStringList wordQuery()
    {
        SearchField f = Setting->SearchFieldPart();
        for (int i = 0; i < Form1->TailBox->count(); ++i)
            f.TailBoxItems << Form1->TailBox->itemText(i);
        f.TailBoxIndex = Form1->TailBox->currentIndex();
        f.WordBoxText = Form1->WordBox->currentText();
        f.ConspectField = Form1->FieldGroup->itemIndex() == 1;
        f.StubbornField = Form1->FieldGroup->itemIndex() == 2;
        PreparingExtraMarks(f);
        return PlainWordQuery(f);
    }

private slots:
    void init()
    {
        m_messages.clear();
        ModalHook = [this](QDialog* dialog) {
            if (dialog == ErrorForm)
                m_messages << ErrorForm->message();
            return 0;
        };
    }
    void cleanup()
    {
        EndWindowTest();
        ModalHook = nullptr;
    }

    void controlsAndCaptions()
    {
        DataFixture d;
        startThree(d);
        for (const char* name :
             {"PolePoiska", "NovellaBox", "ConspectBox", "OSBox", "DSBox", "IdiomBox",
              "KromeUsvoennogoBox", "KromeStubbornBox", "QCheck", "ZCheck", "GCheck", "XCheck",
              "ImageQ", "ImageZ", "ImageG", "ImageX", "TailsBox", "AllButton", "NoneButton",
              "FrazeLimitBox", "FrazeLimitNumber", "SaveBox", "OKButton", "CancelButton",
              "DefaultButton", "FontButton", "TailsButton", "UbrannoeButton", "StubbornButton"})
            QVERIFY2(Setting->findChild<QWidget*>(name), name);
        QCOMPARE(Setting->size(), ClientSizeOf(354, 341));
        QCOMPARE(Setting->PolePoiska->title(), U("Поле поиска"));
        QCOMPARE(Setting->KromeStubbornBox->text(), U(" кроме 'упрямых'"));
        QCOMPARE(Setting->StubbornButton->text(), U("\"Упрямые\""));
        QVERIFY(Setting->PolePoiska->font().bold() && Setting->FrazeLimitBox->font().bold());
        QVERIFY(!Setting->OSBox->font().bold());
        QCOMPARE(Setting->ImageQ->toolTip(), QString("not translated"));
        QVERIFY(!Setting->ImageG->pixmap().isNull());
        QVERIFY(Setting->FrazeLimitNumber->isHidden());

        Form1->prefs.RussianInterface = false;
        Setting->Retranslate();
        QCOMPARE(Setting->PolePoiska->title(), QString("Search Field"));
        QCOMPARE(Setting->NoneButton->text(), QString("Clear"));
        QCOMPARE(Setting->FrazeLimitBox->text(), QString(" Number of phrases per word"));
    }

    // Opening brings the boxes in step with the main window's selectors.
    void openingFollowsSelectors()
    {
        DataFixture d;
        startThree(d);
        Form1->TailBox->setCurrentIndex(3);   // ...CD
        Form1->WordBox->setCurrentIndex(2);   // " из ДС"
        Form1->FieldGroup->setItemIndex(1);
        openOptions();
        QCOMPARE(Setting->pos(), Form1->pos() + QPoint(144, 26));
        QCOMPARE(checks(), QList<bool>({false, true, false}));
        QVERIFY(Setting->AllButton->isEnabled() && Setting->NoneButton->isEnabled());
        QVERIFY(!Setting->OSBox->isChecked() && Setting->DSBox->isChecked()
                && !Setting->IdiomBox->isChecked());
        QVERIFY(Setting->ConspectBox->isChecked() && !Setting->NovellaBox->isChecked());
        QVERIFY(!Setting->TailsTouched);   // opening is not a click of the learner

        // Esc presses NoneButton.
        QTest::keyClick(Setting, Qt::Key_Escape);
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        QVERIFY(!Setting->NoneButton->isEnabled() && Setting->AllButton->isEnabled());
    }

    void okChoosesTailEntry_data()
    {
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("condition");
        QTest::newRow("two of three") << QList<bool>{true, true, false} << 1
                                      << "((Tail='ab') or (Tail='cd'))";
        QTest::newRow("first and last") << QList<bool>{true, false, true} << 1
                                        << "((Tail='ab') or (Tail='ef'))";
        QTest::newRow("one") << QList<bool>{false, true, false} << 3 << QString();
        QTest::newRow("all") << QList<bool>{true, true, true} << 0 << QString();
    }
    void okChoosesTailEntry()
    {
        QFETCH(QList<bool>, marks);
        QFETCH(int, entry);
        QFETCH(QString, condition);
        DataFixture d;
        startThree(d);
        Form1->WordWindow->setPlainText("word");
        openOptions();
        QSignalSpy tailBoxChange(Form1->TailBox, &QComboBox::activated);
        check(marks);
        Setting->OKButton->click();

        QVERIFY(!Setting->isVisible());
        QVERIFY(Setting->OptionsAccepted);
        QCOMPARE(Form1->TailBox->currentIndex(), entry);
        QCOMPARE(tailBoxChange.count(), 1);   // TailBoxChange runs once
        QCOMPARE(tailBoxChange.at(0).at(0).toInt(), entry);
        QVERIFY(Form1->NextButton->isEnabled());   // word mode
        if (entry != 0)
            QCOMPARE(Setting->SavedTailIndex, entry);
        if (entry == 1) {
            QCOMPARE(Setting->TailsCondition, condition);
            QVERIFY(wordQuery().contains(condition));
            QVERIFY(Form1->WordWindow->toPlainText().isEmpty());   // ClearAll
            QVERIFY(!Form1->NovellaButton->isEnabled() && !Form1->ConspectButton->isEnabled());
            // Reopening keeps several-but-not-all checks as they are.
            openOptions();
            QCOMPARE(checks(), marks);
        } else {
            QVERIFY(Setting->TailsCondition.isEmpty());
        }
    }

    void okChoosesVocabularies_data()
    {
        QTest::addColumn<QList<bool>>("boxes");   // OS, DS, idioms, Q, Z
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QString>("typeLine");
        QTest::newRow("OS+DS with Q") << QList<bool>{true, true, false, true, false} << U(" ОС+ДС")
                                      << true << "and ((Type='O') or (Type='D') or (Type='Q'))";
        QTest::newRow("OS+idioms") << QList<bool>{true, false, true, false, false} << U(" ОС+ид.")
                                   << true << "and ((Type='O') or (Type='I'))";
        QTest::newRow("DS+idioms with Q") << QList<bool>{false, true, true, true, false}
                                          << U(" ДС+ид.") << true
                                          << "and ((Type='I') or (Type='D') or (Type='Q') or (Type='V'))";
        QTest::newRow("special Q and Z") << QList<bool>{false, false, false, true, true} << U(" спец.")
                                         << true << "and ((Type='Q') or (Type='V') or (Type='Z'))";
        QTest::newRow("special Z only") << QList<bool>{false, false, false, false, true}
                                        << U(" спец.") << true << "and ((Type=' ') or (Type='Z'))";
        QTest::newRow("DS only") << QList<bool>{false, true, false, true, false} << U(" из ДС")
                                 << false << "and ((Type='D') or (Type='Q'))";
        QTest::newRow("all three") << QList<bool>{true, true, true, true, true} << U(" весь")
                                   << false << "and Type<>'G'";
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
        QCheckBox* order[] = {Setting->OSBox, Setting->DSBox, Setting->IdiomBox, Setting->QCheck,
                              Setting->ZCheck};
        for (int i = 0; i < 5; ++i)
            order[i]->setChecked(boxes[i]);
        Setting->OKButton->click();

        QVERIFY(Setting->OptionsAccepted);
        QCOMPARE(Form1->WordBox->currentText(), material);
        QCOMPARE(Setting->MixedVocabulary, mixed);
        QCOMPARE(Setting->SearchFieldPart().MixedVocabulary, mixed);
        QVERIFY2(wordQuery().contains(typeLine), qPrintable(wordQuery().join('\n')));

        // A mixed choice survives the next opening; a plain one is derived again.
        openOptions();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(order[i]->isChecked(), boxes[i]);
    }

    void okWithoutChangeLeavesDrill()
    {
        DataFixture d;
        startThree(d);
        Form1->WordWindow->setPlainText("word");
        openOptions();
        QSignalSpy tailBoxChange(Form1->TailBox, &QComboBox::activated);
        Setting->SaveBox->setChecked(false);   // not part of the search field
        Setting->OKButton->click();
        QVERIFY(!Setting->isVisible());
        QVERIFY(!Setting->OptionsAccepted);
        QCOMPARE(Form1->WordWindow->toPlainText(), QString("word"));
        QCOMPARE(tailBoxChange.count(), 0);
        QCOMPARE(Form1->TailBox->currentIndex(), 2);
        QVERIFY(!Setting->SaveBox->isChecked());   // the learner's OK keeps it

        // Checking and unchecking a tail is a touch: OK goes through.
        openOptions();
        check({true, true, false});
        check({true, false, false});
        Setting->OKButton->click();
        QVERIFY(Setting->OptionsAccepted);
        QCOMPARE(tailBoxChange.count(), 1);
    }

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
        Form1->TailBox->setCurrentIndex(tailEntry);
        Setting->SavedTailIndex = tailEntry;
        Form1->WordBox->setCurrentIndex(0);   // " весь": Default changes no box
        openOptions();
        QSignalSpy tailBoxChange(Form1->TailBox, &QComboBox::activated);
        Setting->DefaultButton->click();
        QCOMPARE(checks(), QList<bool>({true, true, true}));
        QVERIFY(Setting->DefaultsPressed);
        Setting->OKButton->click();
        QCOMPARE(Setting->OptionsAccepted, accepted);
        QCOMPARE(Form1->TailBox->currentIndex(), 0);
        QCOMPARE(tailBoxChange.count(), accepted ? 1 : 0);
    }

    void defaultsRestoreBoxes()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        for (QCheckBox* b : {Setting->ZCheck, Setting->GCheck, Setting->XCheck,
                             Setting->KromeStubbornBox, Setting->FrazeLimitBox})
            b->setChecked(true);
        for (QCheckBox* b : {Setting->QCheck, Setting->OSBox, Setting->KromeUsvoennogoBox,
                             Setting->SaveBox})
            b->setChecked(false);
        Setting->ConspectBox->setChecked(true);
        Setting->DefaultButton->click();
        QVERIFY(Setting->NovellaBox->isChecked() && !Setting->ConspectBox->isChecked());
        for (QCheckBox* b : {Setting->QCheck, Setting->OSBox, Setting->DSBox, Setting->IdiomBox,
                             Setting->KromeUsvoennogoBox, Setting->SaveBox})
            QVERIFY2(b->isChecked(), qPrintable(b->objectName()));
        for (QCheckBox* b : {Setting->ZCheck, Setting->GCheck, Setting->XCheck,
                             Setting->KromeStubbornBox, Setting->FrazeLimitBox})
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QVERIFY(Setting->FrazeLimitNumber->isHidden());
        QVERIFY(!Setting->AllButton->isEnabled() && Setting->NoneButton->isEnabled());
    }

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
        Form1->TailBox->setCurrentIndex(1);
        openOptions();
        QCOMPARE(checks(), QList<bool>({false, false, false}));
        Setting->QCheck->setChecked(false);
        Setting->KromeStubbornBox->setChecked(true);
        Setting->SaveBox->setChecked(false);
        Setting->FrazeLimitBox->setChecked(true);
        Setting->FrazeLimitNumber->setCurrentIndex(4);
        QCOMPARE(Setting->SearchFieldPart().FrazeLimitNumber, 5);
        if (byCancel)
            Setting->CancelButton->click();
        else
            Setting->close();
        QVERIFY(!Setting->isVisible());
        QVERIFY(Setting->QCheck->isChecked());
        QVERIFY(!Setting->KromeStubbornBox->isChecked());
        QVERIFY(Setting->SaveBox->isChecked());
        QVERIFY(!Setting->FrazeLimitBox->isChecked());
        QVERIFY(Setting->FrazeLimitNumber->isHidden());
        QCOMPARE(Form1->TailBox->currentIndex(), 2);   // back to the tail chosen before
    }

    void phraseLimitIsKeptByOk()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        Setting->FrazeLimitBox->setChecked(true);
        QVERIFY(Setting->FrazeLimitNumber->isVisible());
        QCOMPARE(Setting->FrazeLimitNumber->currentText(), QString("3"));
        Setting->FrazeLimitNumber->setCurrentIndex(0);
        Setting->OKButton->click();
        QVERIFY(Setting->OptionsAccepted);
        const SearchField f = Setting->SearchFieldPart();
        QVERIFY(f.FrazeLimitBox);
        QCOMPARE(f.FrazeLimitNumber, 1);
    }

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
        Form1->FieldGroup->setItemIndex(group);
        openOptions();
        QSignalSpy fieldGroupClick(Form1->FieldGroup, &RadioGroup::clicked);
        (conspect ? Setting->ConspectBox : Setting->NovellaBox)->setChecked(true);
        Setting->OKButton->click();
        QCOMPARE(Form1->FieldGroup->itemIndex(), after);
        QCOMPARE(fieldGroupClick.count(), group == after ? 0 : 1);
        QCOMPARE(Setting->SearchFieldPart().ConspectBox, conspect);
    }

    void errorMessages_data()
    {
        QTest::addColumn<bool>("noTail");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tail") << true << U("Не обозначен хвост!");
        QTest::newRow("no type") << false << U("Не обозначен тип словника!");
    }
    void errorMessages()
    {
        QFETCH(bool, noTail);
        QFETCH(QString, message);
        DataFixture d;
        startThree(d);
        Form1->WordWindow->setPlainText("word");
        if (noTail)
            Form1->TailBox->setCurrentIndex(1);   // " список" with nothing checked
        openOptions();
        Setting->KromeStubbornBox->setChecked(true);
        if (!noTail)
            for (QCheckBox* b : {Setting->OSBox, Setting->DSBox, Setting->IdiomBox, Setting->QCheck})
                b->setChecked(false);
        Setting->OKButton->click();

        QCOMPARE(m_messages, QStringList({message}));
        QVERIFY(!Form1->NextButton->isEnabled());
        QVERIFY(!Setting->isVisible());
        QVERIFY(!ErrorForm->isVisible());
        QVERIFY(!Setting->OptionsAccepted);
        // Closed as if cancelled: the drill goes on, the boxes come back.
        QCOMPARE(Form1->WordWindow->toPlainText(), QString("word"));
        QVERIFY(!Setting->KromeStubbornBox->isChecked());
        QVERIFY(Setting->QCheck->isChecked());
        QCOMPARE(Form1->TailBox->currentIndex(), 2);
    }

    void tailsConditionFromChecks()
    {
        DataFixture d;
        startThree(d);
        check({true, false, true});
        Setting->BuildTailsConditionFromChecks();
        QCOMPARE(Setting->TailsCondition, QString("((Tail='ab') or (Tail='ef'))"));
        QCOMPARE(Setting->SearchFieldPart().TailsCondition, Setting->TailsCondition);
    }

    void otherWindows()
    {
        DataFixture d;
        startThree(d);
        openOptions();
        Setting->FontButton->click();
        QVERIFY(FontForm->isVisible());
        QCOMPARE(FontForm->pos(), Setting->pos() + QPoint(5, 25));
        Setting->UbrannoeButton->click();
        QVERIFY(MaskedForm->isVisible());
        QCOMPARE(MaskedForm->y(), Setting->y());
        Setting->ZCheck->setChecked(true);
        Setting->OKButton->click();
        QVERIFY(!FontForm->isVisible());     // closing closes the fonts window
        QVERIFY(!MaskedForm->isVisible());   // a successful OK closes the browser
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
