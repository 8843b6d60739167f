// Related words on the demo tail: the browse of a main word's related words,
// the naming of a related word's main word and the jump to it, the return,
// and the Clear button peeling these layers.
#include <QLabel>
#include <QPushButton>

#include "drill/Drill.h"
#include "app/Fonts.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/MaskingForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

// Drives the main window as a learner would and checks that its parts agree. Each test makes a
// DemoFixture store, changes rows in it where the case needs them, starts the window, types a word
// and clicks the arrows and the labels beside them. After a step it compares the word on show, the
// state held in App().drill and the text, place or visibility of the labels. The drill and the
// window are reached through App() and the form, so a test depends on its own order of steps: a
// browse or a jump has to be entered before its return can be checked.
static QString U(const char* s)
{
    // Decodes as UTF-8 whatever the locale; the Russian texts compared below rely on it.
    return QString::fromUtf8(s);
}

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies the rows for the slot of the same name, which then runs once a row.
class TestRelated : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, also when a failed check has returned
    // early, so no test closes its window itself. The test's local DemoFixture is already
    // destroyed by then.
    void cleanup() { EndWindowTest(); }

    // anchor has two related words (at anchor, anchorage): the counter walks
    // them, the browse goes round, and back steps stop at the first row of
    // the first round.
    void browseInRounds_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("of");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ru") << true << U(" из ") << U("-  родственные слова из ДС");
        // Two spaces follow "of": the English counter reads "(1 of  2)", and the comparison is
        // exact.
        QTest::newRow("en") << false << QString(" of  ") << QString("-  related words from DS");
    }
    void browseInRounds()
    {
        QFETCH(bool, russian);
        QFETCH(QString, of);
        QFETCH(QString, caption);
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        // Set before the word is typed, so that the counter, caption and round texts made by the
        // later clicks are in this language.
        App().prefs.RussianInterface = russian;
        TypeWord(f, "anchor");
        QCOMPARE(Shown(f), QString("anchor"));
        QVERIFY(!Child<ClickLabel>(f, "Strelki")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->text(), QString("2"));
        // Kept for two checks: the related rows must point to this number, and the return must
        // come back to this very row, not just to the same spelling.
        const int anchorNumber = App().drill.CurrentWordNumber();

        Child<ClickLabel>(f, "Strelki")->click();
        QVERIFY(App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("at anchor"));
        QCOMPARE(App().drill.CurrentType(), QString("I"));
        // The root has two meanings. In a related row it is the number of the main word; in a main
        // word it is the count of related words, which is why it is 2 again after the return.
        QCOMPARE(App().drill.CurrentRoot(), anchorNumber);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), "(1" + of + "2)");
        QVERIFY(!Child<QLabel>(f, "CountLabel")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "Strelki")->isHidden()
                && Child<ClickLabel>(f, "StrelkiLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Anchor\""));
        // 180 is the label's place when it holds a quoted word to return to; when it names a main
        // word it stands beside RightStrelka instead.
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->x(), 180);
        QVERIFY(!Child<ClickLabel>(f, "OutLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->text(), caption);
        // The caption follows the quoted word by 4 pixels, so its place depends on the width of
        // that word and is computed here, not fixed.
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->x(),
                 Child<ClickLabel>(f, "OutLabel")->x() + Child<ClickLabel>(f, "OutLabel")->width() + 4);
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
        // One picture goes with the row on show: ImageI for this one, ImageQ for "anchorage",
        // ImageO for the main word after the return.
        QVERIFY(!Child<QLabel>(f, "ImageI")->isHidden());
        // A related word has a colour of its own; the return below must give back the colour of
        // the user's word font.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->palette().color(QPalette::Text), QColor(144, 144, 48));

        // Back from the first row in round 1: it stays.
        Back(f);
        QCOMPARE(Shown(f), QString("at anchor"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), "(1" + of + "2)");
        // The refused back step must not end the browse either.
        QVERIFY(!Child<ClickLabel>(f, "OutLabel")->isHidden());

        QCOMPARE(Next(f), QString("anchorage"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), "(2" + of + "2)");
        QVERIFY(!Child<QLabel>(f, "ImageQ")->isHidden());
        // Round 1 is not announced; the round label comes with round 2.
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        QCOMPARE(Next(f), QString("at anchor"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), "(1" + of + "2)");
        // With two rows the second Next wraps to row 1. The counter restarts at 1, so this label
        // alone tells the new round from the first.
        QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), russian ? U("2-й круг") : QString("2-nd round"));
        Back(f);
        // A back step may cross into an earlier round: from row 1 of round 2 it goes to row 2 of
        // round 1, and the round label goes with it.
        QCOMPARE(Shown(f), QString("anchorage"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), "(2" + of + "2)");
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        // The history was not touched by the browse.
        QCOMPARE(App().drill.HistoryEntry(0).Word, QString("anchor"));

        // The quoted word returns to it.
        Child<ClickLabel>(f, "OutLabel")->click();
        QVERIFY(!App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("anchor"));
        QCOMPARE(App().drill.CurrentWordNumber(), anchorNumber);
        QCOMPARE(App().drill.CurrentRoot(), 2);
        QVERIFY(!Child<ClickLabel>(f, "Strelki")->isHidden()
                && !Child<ClickLabel>(f, "StrelkiLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->text(), QString("2"));
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isHidden()
                && Child<ClickLabel>(f, "ExtraOutLabel")->isHidden()
                && Child<QLabel>(f, "CountLabel")->isHidden());
        QVERIFY(!Child<QLabel>(f, "ImageO")->isHidden());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->palette().color(QPalette::Text),
                 ToQColor(App().prefs.WordFont.color));
    }

    // fog has a single related word: Next is off during the browse.
    void singleRelatedWord()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "fog");
        QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->text(), QString("1"));
        // The count is clickable like the arrow beside it, and both start the browse.
        Child<ClickLabel>(f, "StrelkiLabel")->click();
        QCOMPARE(Shown(f), QString("foggy"));
        // With one related word the caption is in the singular.
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->text(), U("-  родственное слово из ДС"));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), U("(1 из 1)"));
        QVERIFY(!Child<QPushButton>(f, "NextButton")->isEnabled());
        Child<ClickLabel>(f, "OutLabel")->click();
        QCOMPARE(Shown(f), QString("fog"));
        // The return has to enable Next again, or the drill could not go on from "fog".
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
        // A clear in the middle of such a browse leaves Next usable too.
        Child<ClickLabel>(f, "StrelkiLabel")->click();
        QVERIFY(!Child<QPushButton>(f, "NextButton")->isEnabled());
        // This leaves the browse without the quoted word's click, so Next must be enabled on this
        // way out as well.
        Child<RadioGroup>(f, "FieldGroup")->item(1)->click();
        QVERIFY(!App().drill.RelatedMode());
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
    }

    // A related word's marks during the browse: the label shows beside the
    // caption, the Mark button marks the related row.
    void markDuringTheBrowse()
    {
        DemoFixture d;
        // Written before the word is shown. Mark 1 is the one the label words as "усвоено"; mark 2
        // is worded "упрямое".
        d.exec("update voc set Mark=1 where Tail='demo' and Word='tidal'");
        TForm1* f = Start();
        TypeWord(f, "tide");
        Child<ClickLabel>(f, "Strelki")->click();
        QCOMPARE(Shown(f), QString("tidal"));
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
        // The mark label stands 10 pixels after the caption, whose own place depends on the width
        // of the quoted word.
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->x(),
                 Child<ClickLabel>(f, "ExtraOutLabel")->x() + Child<ClickLabel>(f, "ExtraOutLabel")->width()
                     + 10);
        QCOMPARE(Next(f), QString("swim against the tide"));
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        Child<QPushButton>(f, "UsvoenoButton")->click();
        // The Mark button only brings up the marking form; the mark is written when the form is
        // answered, here with the button that gives 2.
        Child<QPushButton>(App().MaskingForm, "StubbornDaButton")->click();
        QCOMPARE(d.mark("swim against the tide", 25), 2);
        // The main word is out of sight during the browse, and its row must stay unmarked.
        QCOMPARE(d.mark("tide", 4), 0);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        Child<ClickLabel>(f, "OutLabel")->click();
        QCOMPARE(Shown(f), QString("tide"));
        // The label belongs to the word on show: "tide" has mark 0, so the label of the related
        // word just left has to go.
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
    }

    // The marked-words browser changes the drilled word's mark while one of
    // its related words stands in its place (or, jumped to the main word,
    // the kept related word's): the return shows the mark it has now.
    void keptWordMarkedMeanwhile()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "tide");
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        Child<ClickLabel>(f, "Strelki")->click();
        QCOMPARE(Shown(f), QString("tidal"));
        // The row is written first and the window told after it, while "tidal" is still on show.
        d.exec("update voc set Mark=1 where Word='tide'");
        f->Marks().ModifyUsvoenoChain("tide", 1);   // as the browser does after its UPDATE
        Child<ClickLabel>(f, "OutLabel")->click();
        QCOMPARE(Shown(f), QString("tide"));
        // The drill set "tide" aside when the browse began, before it was marked. Putting that
        // copy back unchanged would give 0 here.
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));

        // The same with the roles turned: now the related word is set aside while its main word is
        // on show.
        TypeWord(f, "foggy");
        Child<ClickLabel>(f, "UpStrelka")->click();
        Child<ClickLabel>(f, "OutLabel")->click();   // jumps to "fog"
        // Makes sure that the jump took place; otherwise "foggy" would still be on show and the
        // case would prove nothing.
        QVERIFY(App().drill.JumpedToMain());
        d.exec("update voc set Mark=2 where Word='foggy'");
        f->Marks().ModifyUsvoenoChain("foggy", 2);
        Child<ClickLabel>(f, "OutLabel")->click();   // back to "foggy"
        QCOMPARE(Shown(f), QString("foggy"));
        QCOMPARE(App().drill.CurrentMark(), 2);
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("упрямое"));
    }

    // From a D word up to its main word and back: the name, the jump, the
    // red main word without marking, the return with the DS word's mark.
    void upToTheMainWordAndBack()
    {
        DemoFixture d;
        d.exec("update voc set Mark=1 where Tail='demo' and Word='foggy'");
        TForm1* f = Start();
        TypeWord(f, "foggy");
        QCOMPARE(Shown(f), QString("foggy"));
        QVERIFY(!Child<ClickLabel>(f, "UpStrelka")->isHidden());
        // A word offers one direction: UpStrelka for a related word, Strelki with its count for a
        // main word.
        QVERIFY(Child<ClickLabel>(f, "Strelki")->isHidden());
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());

        Child<ClickLabel>(f, "UpStrelka")->click();
        // Without quotes the label names a main word that a click will go to; in quotes it names
        // the word that a click returns to.
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("Fog"));
        // Measured from the arrow beside it: with the arrow at x 150 the name would start at 175.
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->pos(),
                 QPoint(Child<ClickLabel>(f, "RightStrelka")->x() + 25, 4));
        QVERIFY(!Child<ClickLabel>(f, "OutLabel")->isHidden());
        QVERIFY(!Child<ClickLabel>(f, "RightStrelka")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "UpStrelka")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->isHidden());
        // The first click only names the main word; the word on show changes with the second.
        QCOMPARE(Shown(f), QString("foggy"));

        Child<ClickLabel>(f, "OutLabel")->click();   // names the main word: jumps to it
        QVERIFY(App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("fog"));
        QCOMPARE(App().drill.CurrentWord(), QString("fog"));
        QCOMPARE(App().drill.CurrentType(), QString("O"));
        // The jump leaves the root as it was. For "fog" reached by typing it would be the count 1,
        // so during a jump it cannot be read as a count.
        QCOMPARE(App().drill.CurrentRoot(), 17);   // the related word's
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->palette().color(QPalette::Text), QColor(208, 0, 0));
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Foggy\""));
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->pos(), QPoint(180, 4));
        QVERIFY(Child<ClickLabel>(f, "RightStrelka")->isHidden());
        QVERIFY(!Child<QLabel>(f, "ImageO")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        // Marking is off while the jumped-to word is on show, and the return turns it on again.
        QVERIFY(!Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
        // The related word is held here during the jump, and the return takes it from here.
        QCOMPARE(App().drill.Kept().Word, QString("foggy"));

        Child<ClickLabel>(f, "OutLabel")->click();   // back
        QVERIFY(!App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("foggy"));
        QCOMPARE(App().drill.CurrentType(), QString("D"));
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "UsvoenoLabel")->text(), U("усвоено"));
        QVERIFY(Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
        QVERIFY(!Child<ClickLabel>(f, "UpStrelka")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isHidden());
    }

    // Esc takes one layer a press: the name, then the word; the jump, then
    // the word; the browse, then the word.
    void escPeelsTheLayers()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "wreckage");
        QVERIFY(Child<QPushButton>(f, "ClearButton")->isEnabled());
        Child<ClickLabel>(f, "UpStrelka")->click();
        Esc();
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isHidden());
        QVERIFY(Child<ClickLabel>(f, "RightStrelka")->isHidden());
        QVERIFY(!Child<ClickLabel>(f, "UpStrelka")->isHidden());
        QCOMPARE(Shown(f), QString("wreckage"));
        // Naming had moved the label beside RightStrelka. Its place is restored even while it is
        // hidden, so that a later quoted word starts at 180.
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->pos(), QPoint(180, 4));

        Child<ClickLabel>(f, "UpStrelka")->click();
        // The arrow beside the name makes the same jump as a click on the name.
        Child<ClickLabel>(f, "RightStrelka")->click();
        QCOMPARE(Shown(f), QString("wreck"));
        Esc();
        QCOMPARE(Shown(f), QString("wreckage"));
        QVERIFY(!App().drill.JumpedToMain());
        // One press after the undone jump empties the window: the return drops the name too, so no
        // naming layer is left to peel.
        Esc();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        // The drill must forget the word along with the window, or later steps would act on a word
        // no longer shown.
        QVERIFY(App().drill.CurrentWord().isEmpty());

        TypeWord(f, "wreck");
        Child<ClickLabel>(f, "Strelki")->click();
        QCOMPARE(Shown(f), QString("wreckage"));
        Esc();
        QVERIFY(!App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("wreck"));
        // The arrow is back, so the browse can be started again from here.
        QVERIFY(!Child<ClickLabel>(f, "Strelki")->isHidden());
        Esc();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QVERIFY(Child<ClickLabel>(f, "Strelki")->isHidden());
    }

    // The labels above the word window are placed beside the arrows when
    // they are shown; a resize of the window to any size it allows keeps
    // them clear of the arrows and of each other, and the round label at
    // the right edge.
    void labelsStayClearOfTheArrowsOnResize_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QSize>("size");
        const QList<QSize> sizes = {QSize(756, 480), QSize(1200, 900), QSize(1900, 1100)};
        // Four states by three sizes give 12 rows, named for example "browse, 756x480".
        for (const char* state :
             {"examples of a main word", "examples of a related word", "main word named", "browse"})
            for (const QSize& size : sizes)
                QTest::addRow("%s, %dx%d", state, size.width(), size.height()) << QString(state) << size;
    }
    void labelsStayClearOfTheArrowsOnResize()
    {
        QFETCH(QString, state);
        QFETCH(QSize, size);
        DemoFixture d;
        TForm1* f = Start();
        if (state == "examples of a main word") {
            TypeWord(f, "anchor");
            Child<QPushButton>(f, "ExampleButton")->click();
            Child<QPushButton>(f, "ExampleButton")->click();
            QVERIFY(!Child<ClickLabel>(f, "Strelki")->isHidden());
            // Either label will do here; the aim is to have one more label in the row that could
            // run into the arrows.
            QVERIFY(!Child<QLabel>(f, "EKrugLabel")->isHidden()
                    || !Child<QLabel>(f, "CountLabel")->isHidden());
        } else if (state == "examples of a related word") {
            TypeWord(f, "foggy");
            Child<QPushButton>(f, "ExampleButton")->click();
            QVERIFY(!Child<ClickLabel>(f, "UpStrelka")->isHidden());
        } else if (state == "main word named") {
            TypeWord(f, "foggy");
            Child<ClickLabel>(f, "UpStrelka")->click();
            QVERIFY(!Child<ClickLabel>(f, "RightStrelka")->isHidden());
        } else {
            TypeWord(f, "anchor");
            Child<ClickLabel>(f, "Strelki")->click();
            Next(f);
            // From row 1 of two, the first Next gives row 2 and the second gives row 1 of round 2,
            // which brings up the round label at the right edge.
            Next(f);   // round 2
            QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
        }
        // Guards the loops below: they skip hidden labels, and with none on show they would pass
        // without checking anything.
        QVERIFY(!Child<ClickLabel>(f, "OutLabel")->isHidden());

        f->resize(size);
        // Lets the pending resize and layout events run before positions are read.
        QCoreApplication::processEvents();
        // If the window or the screen held it to another size, the row would test a size other
        // than the one in its name.
        QCOMPARE(f->size(), size);

        const QList<QWidget*> arrows = {Child<ClickLabel>(f, "Strelki"), Child<ClickLabel>(f, "StrelkiLabel"),
                                        Child<ClickLabel>(f, "UpStrelka"),
                                        Child<ClickLabel>(f, "RightStrelka")};
        const QList<QWidget*> labels = {Child<ClickLabel>(f, "OutLabel"),
                                        Child<ClickLabel>(f, "ExtraOutLabel"),
                                        Child<QLabel>(f, "CountLabel"),
                                        Child<QLabel>(f, "SameWordsLabel"),
                                        Child<ClickLabel>(f, "UsvoenoLabel"),
                                        Child<QLabel>(f, "KrugLabel"),
                                        Child<QLabel>(f, "EKrugLabel")};
        for (QWidget* label : labels) {
            // A hidden label keeps its last geometry, which may well lie over something else and
            // means nothing.
            if (label->isHidden())
                continue;
            // Labels that merely touch an arrow pass: one at x 10 and 20 wide covers 10 to 29, so
            // an arrow at 30 does not intersect it.
            for (QWidget* arrow : arrows)
                QVERIFY2(arrow->isHidden() || !label->geometry().intersects(arrow->geometry()),
                         qPrintable(label->objectName() + " on " + arrow->objectName()));
            for (QWidget* other : labels)
                QVERIFY2(other == label || other->isHidden()
                             || !label->geometry().intersects(other->geometry()),
                         qPrintable(label->objectName() + " on " + other->objectName()));
        }
        // The 4 pixel gap has to survive the resize: the caption must move together with the word
        // before it.
        if (!Child<ClickLabel>(f, "ExtraOutLabel")->isHidden())
            QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->x(),
                     Child<ClickLabel>(f, "OutLabel")->x() + Child<ClickLabel>(f, "OutLabel")->width() + 4);
        // QRect::right() is x + width - 1, hence the 1 added. With the dictionary window at x 10
        // and 700 wide, the round label must end at 705.
        for (QLabel* round : {Child<QLabel>(f, "KrugLabel"), Child<QLabel>(f, "EKrugLabel")})
            if (!round->isHidden())
                QCOMPARE(round->geometry().right() + 1,
                         Child<QTextEdit>(f, "DictWindow")->x() + Child<QTextEdit>(f, "DictWindow")->width()
                             - 5);
    }

    // The count stored in Root disagrees with the rows: an empty word, no counter.
    void browseWithoutRows()
    {
        DemoFixture d;
        // Gives "keeper" a count of three with no related rows to match it.
        d.exec("update voc set Root=3 where Tail='demo' and Word='keeper'");
        TForm1* f = Start();
        TypeWord(f, "keeper");
        // The number comes from the stored count, not from counting rows, so it promises three
        // words here.
        QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->text(), QString("3"));
        Child<ClickLabel>(f, "Strelki")->click();
        // The mode is entered even though there is nothing to show, so the way back has to work as
        // well.
        QVERIFY(App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString());
        QVERIFY(Child<QLabel>(f, "CountLabel")->isHidden());
        // With no rows Next has nowhere to go and must not count a round either.
        QCOMPARE(Next(f), QString());
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        Child<ClickLabel>(f, "OutLabel")->click();
        // The way out does not depend on any related row having been found.
        QCOMPARE(Shown(f), QString("keeper"));
    }

    // A related word whose main word is missing: an empty name, and its
    // click shows nothing in place of the word.
    void missingMainWord()
    {
        DemoFixture d;
        // Deleted before the start, so "driftwood" points to a main word that is not in the store.
        d.exec("delete from voc where Tail='demo' and Word='drift'");
        TForm1* f = Start();
        TypeWord(f, "driftwood");
        // The arrow is shown for the related word itself; that its main word is missing comes out
        // when the arrow is clicked.
        QVERIFY(!Child<ClickLabel>(f, "UpStrelka")->isHidden());
        Child<ClickLabel>(f, "UpStrelka")->click();
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString());
        // The name is empty, so the jump is tried through the arrow.
        Child<ClickLabel>(f, "RightStrelka")->click();
        // A jump that finds no word must not be entered: the related word stays on show and no
        // return is needed.
        QVERIFY(!App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("driftwood"));
    }
};

// QTEST_MAIN supplies main(). The moc file is included after it because the Q_OBJECT class is
// declared in this source file, not in a header.
QTEST_MAIN(TestRelated)
#include "tst_related.moc"
