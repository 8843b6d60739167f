// Related words on the demo tail: the browse of a main word's related words,
// the naming of a related word's main word and the jump to it, the return,
// and the Clear button peeling these layers.
#include <QLabel>
#include <QPushButton>

#include "drill/Drill.h"
#include "app/Fonts.h"
#include "ui/MaskingForm.h"
#include "ui/Widgets.h"
#include "demofixture.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

class TestRelated : public QObject {
    Q_OBJECT
private slots:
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
        App().prefs.RussianInterface = russian;
        TypeWord(f, "anchor");
        QCOMPARE(Shown(f), QString("anchor"));
        QVERIFY(!f->Strelki->isHidden());
        QCOMPARE(f->StrelkiLabel->text(), QString("2"));
        const int anchorNumber = App().drill.CurrentWordNumber();

        f->Strelki->click();
        QVERIFY(App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("at anchor"));
        QCOMPARE(App().drill.CurrentType(), QString("I"));
        QCOMPARE(App().drill.CurrentRoot(), anchorNumber);
        QCOMPARE(f->CountLabel->text(), "(1" + of + "2)");
        QVERIFY(!f->CountLabel->isHidden());
        QVERIFY(f->Strelki->isHidden() && f->StrelkiLabel->isHidden());
        QCOMPARE(f->OutLabel->text(), QString("\"Anchor\""));
        QCOMPARE(f->OutLabel->x(), 180);
        QVERIFY(!f->OutLabel->isHidden());
        QCOMPARE(f->ExtraOutLabel->text(), caption);
        QCOMPARE(f->ExtraOutLabel->x(), f->OutLabel->x() + f->OutLabel->width() + 4);
        QVERIFY(f->NextButton->isEnabled());
        QVERIFY(!f->ImageI->isHidden());
        QCOMPARE(f->WordWindow->palette().color(QPalette::Text), QColor(144, 144, 48));

        // Back from the first row in round 1: it stays.
        Back(f);
        QCOMPARE(Shown(f), QString("at anchor"));
        QCOMPARE(f->CountLabel->text(), "(1" + of + "2)");
        QVERIFY(!f->OutLabel->isHidden());

        QCOMPARE(Next(f), QString("anchorage"));
        QCOMPARE(f->CountLabel->text(), "(2" + of + "2)");
        QVERIFY(!f->ImageQ->isHidden());
        QVERIFY(f->KrugLabel->isHidden());
        QCOMPARE(Next(f), QString("at anchor"));
        QCOMPARE(f->CountLabel->text(), "(1" + of + "2)");
        QVERIFY(!f->KrugLabel->isHidden());
        QCOMPARE(f->KrugLabel->text(), russian ? U("2-й круг") : QString("2-nd round"));
        Back(f);
        QCOMPARE(Shown(f), QString("anchorage"));
        QCOMPARE(f->CountLabel->text(), "(2" + of + "2)");
        QVERIFY(f->KrugLabel->isHidden());
        // The history was not touched by the browse.
        QCOMPARE(App().drill.HistoryEntry(0).Word, QString("anchor"));

        // The quoted word returns to it.
        f->OutLabel->click();
        QVERIFY(!App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("anchor"));
        QCOMPARE(App().drill.CurrentWordNumber(), anchorNumber);
        QCOMPARE(App().drill.CurrentRoot(), 2);
        QVERIFY(!f->Strelki->isHidden() && !f->StrelkiLabel->isHidden());
        QCOMPARE(f->StrelkiLabel->text(), QString("2"));
        QVERIFY(f->OutLabel->isHidden() && f->ExtraOutLabel->isHidden() && f->CountLabel->isHidden());
        QVERIFY(!f->ImageO->isHidden());
        QCOMPARE(f->WordWindow->palette().color(QPalette::Text), ToQColor(App().prefs.WordFont.color));
    }

    // fog has a single related word: Next is off during the browse.
    void singleRelatedWord()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "fog");
        QCOMPARE(f->StrelkiLabel->text(), QString("1"));
        f->StrelkiLabel->click();
        QCOMPARE(Shown(f), QString("foggy"));
        QCOMPARE(f->ExtraOutLabel->text(), U("-  родственное слово из ДС"));
        QCOMPARE(f->CountLabel->text(), U("(1 из 1)"));
        QVERIFY(!f->NextButton->isEnabled());
        f->OutLabel->click();
        QCOMPARE(Shown(f), QString("fog"));
        QVERIFY(f->NextButton->isEnabled());
        // A clear in the middle of such a browse leaves Next usable too.
        f->StrelkiLabel->click();
        QVERIFY(!f->NextButton->isEnabled());
        f->FieldGroup->item(1)->click();
        QVERIFY(!App().drill.RelatedMode());
        QVERIFY(f->NextButton->isEnabled());
    }

    // A related word's marks during the browse: the label shows beside the
    // caption, the Mark button marks the related row.
    void markDuringTheBrowse()
    {
        DemoFixture d;
        d.exec("update voc set Mark=1 where Tail='demo' and Word='tidal'");
        TForm1* f = Start();
        TypeWord(f, "tide");
        f->Strelki->click();
        QCOMPARE(Shown(f), QString("tidal"));
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
        QCOMPARE(f->UsvoenoLabel->x(), f->ExtraOutLabel->x() + f->ExtraOutLabel->width() + 10);
        QCOMPARE(Next(f), QString("swim against the tide"));
        QVERIFY(f->UsvoenoLabel->isHidden());
        f->UsvoenoButton->click();
        App().MaskingForm->StubbornDaButton->click();
        QCOMPARE(d.mark("swim against the tide", 25), 2);
        QCOMPARE(d.mark("tide", 4), 0);
        QVERIFY(!f->UsvoenoLabel->isHidden());
        f->OutLabel->click();
        QCOMPARE(Shown(f), QString("tide"));
        QVERIFY(f->UsvoenoLabel->isHidden());
    }

    // The marked-words browser changes the drilled word's mark while one of
    // its related words stands in its place (or, jumped to the main word,
    // the kept related word's): the return shows the mark it has now.
    void keptWordMarkedMeanwhile()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "tide");
        QVERIFY(f->UsvoenoLabel->isHidden());
        f->Strelki->click();
        QCOMPARE(Shown(f), QString("tidal"));
        d.exec("update voc set Mark=1 where Word='tide'");
        f->ModifyUsvoenoChain("tide", 1);   // as the browser does after its UPDATE
        f->OutLabel->click();
        QCOMPARE(Shown(f), QString("tide"));
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));

        TypeWord(f, "foggy");
        f->UpStrelka->click();
        f->OutLabel->click();   // jumps to "fog"
        QVERIFY(App().drill.JumpedToMain());
        d.exec("update voc set Mark=2 where Word='foggy'");
        f->ModifyUsvoenoChain("foggy", 2);
        f->OutLabel->click();   // back to "foggy"
        QCOMPARE(Shown(f), QString("foggy"));
        QCOMPARE(App().drill.CurrentMark(), 2);
        QCOMPARE(f->UsvoenoLabel->text(), U("упрямое"));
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
        QVERIFY(!f->UpStrelka->isHidden());
        QVERIFY(f->Strelki->isHidden());
        QVERIFY(!f->UsvoenoLabel->isHidden());

        f->UpStrelka->click();
        QCOMPARE(f->OutLabel->text(), QString("Fog"));
        QCOMPARE(f->OutLabel->pos(), QPoint(f->RightStrelka->x() + 25, 4));
        QVERIFY(!f->OutLabel->isHidden());
        QVERIFY(!f->RightStrelka->isHidden());
        QVERIFY(f->UpStrelka->isHidden());
        QVERIFY(f->ExtraOutLabel->isHidden());
        QCOMPARE(Shown(f), QString("foggy"));

        f->OutLabel->click();   // names the main word: jumps to it
        QVERIFY(App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("fog"));
        QCOMPARE(App().drill.CurrentWord(), QString("fog"));
        QCOMPARE(App().drill.CurrentType(), QString("O"));
        QCOMPARE(App().drill.CurrentRoot(), 17);   // the related word's
        QCOMPARE(f->WordWindow->palette().color(QPalette::Text), QColor(208, 0, 0));
        QCOMPARE(f->OutLabel->text(), QString("\"Foggy\""));
        QCOMPARE(f->OutLabel->pos(), QPoint(180, 4));
        QVERIFY(f->RightStrelka->isHidden());
        QVERIFY(!f->ImageO->isHidden());
        QVERIFY(f->UsvoenoLabel->isHidden());
        QVERIFY(!f->UsvoenoButton->isEnabled());
        QCOMPARE(App().drill.Kept().Word, QString("foggy"));

        f->OutLabel->click();   // back
        QVERIFY(!App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("foggy"));
        QCOMPARE(App().drill.CurrentType(), QString("D"));
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!f->UsvoenoLabel->isHidden());
        QCOMPARE(f->UsvoenoLabel->text(), U("усвоено"));
        QVERIFY(f->UsvoenoButton->isEnabled());
        QVERIFY(!f->UpStrelka->isHidden());
        QVERIFY(f->OutLabel->isHidden());
    }

    // Esc takes one layer a press: the name, then the word; the jump, then
    // the word; the browse, then the word.
    void escPeelsTheLayers()
    {
        DemoFixture d;
        TForm1* f = Start();
        TypeWord(f, "wreckage");
        QVERIFY(f->ClearButton->isEnabled());
        f->UpStrelka->click();
        Esc();
        QVERIFY(f->OutLabel->isHidden());
        QVERIFY(f->RightStrelka->isHidden());
        QVERIFY(!f->UpStrelka->isHidden());
        QCOMPARE(Shown(f), QString("wreckage"));
        QCOMPARE(f->OutLabel->pos(), QPoint(180, 4));

        f->UpStrelka->click();
        f->RightStrelka->click();
        QCOMPARE(Shown(f), QString("wreck"));
        Esc();
        QCOMPARE(Shown(f), QString("wreckage"));
        QVERIFY(!App().drill.JumpedToMain());
        Esc();
        QVERIFY(f->WordWindow->toPlainText().isEmpty());
        QVERIFY(App().drill.CurrentWord().isEmpty());

        TypeWord(f, "wreck");
        f->Strelki->click();
        QCOMPARE(Shown(f), QString("wreckage"));
        Esc();
        QVERIFY(!App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("wreck"));
        QVERIFY(!f->Strelki->isHidden());
        Esc();
        QVERIFY(f->WordWindow->toPlainText().isEmpty());
        QVERIFY(f->Strelki->isHidden());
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
        for (const char* state : {"examples of a main word", "examples of a related word",
                                  "main word named", "browse"})
            for (const QSize& size : sizes)
                QTest::addRow("%s, %dx%d", state, size.width(), size.height())
                    << QString(state) << size;
    }
    void labelsStayClearOfTheArrowsOnResize()
    {
        QFETCH(QString, state);
        QFETCH(QSize, size);
        DemoFixture d;
        TForm1* f = Start();
        if (state == "examples of a main word") {
            TypeWord(f, "anchor");
            f->ExampleButton->click();
            f->ExampleButton->click();
            QVERIFY(!f->Strelki->isHidden());
            QVERIFY(!f->EKrugLabel->isHidden() || !f->CountLabel->isHidden());
        } else if (state == "examples of a related word") {
            TypeWord(f, "foggy");
            f->ExampleButton->click();
            QVERIFY(!f->UpStrelka->isHidden());
        } else if (state == "main word named") {
            TypeWord(f, "foggy");
            f->UpStrelka->click();
            QVERIFY(!f->RightStrelka->isHidden());
        } else {
            TypeWord(f, "anchor");
            f->Strelki->click();
            Next(f);
            Next(f);   // round 2
            QVERIFY(!f->KrugLabel->isHidden());
        }
        QVERIFY(!f->OutLabel->isHidden());

        f->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(f->size(), size);

        const QList<QWidget*> arrows = {f->Strelki, f->StrelkiLabel, f->UpStrelka, f->RightStrelka};
        const QList<QWidget*> labels = {f->OutLabel, f->ExtraOutLabel, f->CountLabel,
                                        f->SameWordsLabel, f->UsvoenoLabel, f->KrugLabel,
                                        f->EKrugLabel};
        for (QWidget* label : labels) {
            if (label->isHidden())
                continue;
            for (QWidget* arrow : arrows)
                QVERIFY2(arrow->isHidden() || !label->geometry().intersects(arrow->geometry()),
                         qPrintable(label->objectName() + " on " + arrow->objectName()));
            for (QWidget* other : labels)
                QVERIFY2(other == label || other->isHidden()
                             || !label->geometry().intersects(other->geometry()),
                         qPrintable(label->objectName() + " on " + other->objectName()));
        }
        if (!f->ExtraOutLabel->isHidden())
            QCOMPARE(f->ExtraOutLabel->x(), f->OutLabel->x() + f->OutLabel->width() + 4);
        for (QLabel* round : {f->KrugLabel, f->EKrugLabel})
            if (!round->isHidden())
                QCOMPARE(round->geometry().right() + 1,
                         f->DictWindow->x() + f->DictWindow->width() - 5);
    }

    // The count stored in Root disagrees with the rows: an empty word, no counter.
    void browseWithoutRows()
    {
        DemoFixture d;
        d.exec("update voc set Root=3 where Tail='demo' and Word='keeper'");
        TForm1* f = Start();
        TypeWord(f, "keeper");
        QCOMPARE(f->StrelkiLabel->text(), QString("3"));
        f->Strelki->click();
        QVERIFY(App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString());
        QVERIFY(f->CountLabel->isHidden());
        QCOMPARE(Next(f), QString());
        QVERIFY(f->KrugLabel->isHidden());
        f->OutLabel->click();
        QCOMPARE(Shown(f), QString("keeper"));
    }

    // A related word whose main word is missing: an empty name, and its
    // click shows nothing in place of the word.
    void missingMainWord()
    {
        DemoFixture d;
        d.exec("delete from voc where Tail='demo' and Word='drift'");
        TForm1* f = Start();
        TypeWord(f, "driftwood");
        QVERIFY(!f->UpStrelka->isHidden());
        f->UpStrelka->click();
        QCOMPARE(f->OutLabel->text(), QString());
        f->RightStrelka->click();
        QVERIFY(!App().drill.JumpedToMain());
        QCOMPARE(Shown(f), QString("driftwood"));
    }
};

QTEST_MAIN(TestRelated)
#include "tst_related.moc"
