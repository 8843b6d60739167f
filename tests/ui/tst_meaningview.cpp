// The meaning panel, the detached meaning window and the examples, on the demo
// tail and on a small tail of our own ("extra": a word with forms and a word of
// twelve meanings).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "app/Fonts.h"
#include "drill/Drill.h"
#include "store/Package.h"
#include "texts/TextArea.h"
#include "ui/options/FontForm.h"
#include "ui/texts/MeaningForm.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// The demo tail and beside it the tail "extra" (its main vocabulary only).
struct MeaningFixture : DemoFixture {
    MeaningFixture()
    {
        QDir().mkpath(folder() + "extra");
        QFile::copy(FixturePath("meaningui/os.htm"), folder() + "extra/os.htm");
    }
};

// Makes a word the current word as word mode would, the word in the word window.
static void SetWord(const QString& word, const QString& type, const QString& code, int number = 0,
                    int root = 0, const QString& tail = "demo")
{
    SetCurrent(App().drill, &RandomWord::Word, word);
    SetCurrent(App().drill, &RandomWord::Tail, tail);
    SetCurrent(App().drill, &RandomWord::WordType, type);
    SetCurrent(App().drill, &RandomWord::Transcription, code);
    SetCurrent(App().drill, &RandomWord::WNomer, number);
    SetCurrent(App().drill, &RandomWord::Root, root);
    SetCurrent(App().drill, &RandomWord::Meaning, 0);
    DrillPoke(App().drill).ExamplesFresh = true;
    DrillPoke(App().drill).ExamplesShown = false;
    Child<QTextEdit>(App().Form1, "WordWindow")->setPlainText(word);
    Child<QPushButton>(App().Form1, "MeaningButton")->setEnabled(type != "G");
    Child<QPushButton>(App().Form1, "ExampleButton")->setEnabled(true);
}

static QString Box()
{
    return Child<QTextEdit>(App().Form1, "DictWindow")->toPlainText();
}

class TestMeaningView : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    // A main word: its entry with the word and the transcription blanked.
    void mainWordBlanked()
    {
        MeaningFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        SetWord("beacon", "O", "b'i:k6n", 1);
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isVisible());
        QVERIFY(App().drill.MeaningShown());
        const QString text = Box();
        QVERIFY(text.contains(U("1. сигнальный огонь, маяк")));
        QVERIFY(text.contains(U("сущ.")));
        QVERIFY(!text.contains("beacon"));
        QVERIFY(!text.contains("b'i:k6n"));
        QVERIFY(!text.contains('['));
        // An empty first line, then three lines, left-aligned, no scroll bar.
        QVERIFY(text.startsWith('\n'));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->document()->blockCount(), 4);
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->toolTip(), QString("beacon"));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The label is bold italic brown, the rest bold in the base colour.
        const int label = int(text.indexOf(U("сущ.")));
        QCOMPARE(ColourAt(Child<QTextEdit>(f, "DictWindow"), label), QColor(144, 80, 0));
        QTextCursor c(Child<QTextEdit>(f, "DictWindow")->document());
        c.setPosition(label + 1);
        QVERIFY(c.charFormat().fontItalic());
        const int plain = int(text.indexOf(U("маяк")));
        QCOMPARE(ColourAt(Child<QTextEdit>(f, "DictWindow"), plain), QColor(130, 50, 50));
        c.setPosition(plain + 1);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));

        QDir().mkpath("/tmp/meaningui");

        // A one-line entry stands centred on the third line.
        SetWord("fog", "O", "f*g", 17);
        DrillPoke(App().drill).MeaningShown = false;
        Child<QPushButton>(f, "MeaningButton")->click();
        QCOMPARE(Box(), U("\n\n- сущ. туман"));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->document()->lastBlock().blockFormat().alignment()
                     & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
    }

    // The homonym digit of the code picks the entry.
    void homonyms_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("=1") << "p0:t=1" << U("порт, гавань");
        QTest::newRow("=2") << "p0:t=2" << U("левый борт");
        QTest::newRow("none") << "p0:t" << U("порт, гавань");
    }
    void homonyms()
    {
        QFETCH(QString, code);
        QFETCH(QString, meaning);
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("port", "O", code, 8);
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().contains(meaning));
        QVERIFY(!Box().contains("port"));
    }

    // A Q word shows its root word's entry under a green head line.
    void relatedWordThroughRoot()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("anchorage", "Q", "'@7k6r1d5", 27, 7);
        Child<QPushButton>(f, "MeaningButton")->click();
        const QString text = Box();
        QVERIFY(text.startsWith(" anchor\n"));
        QVERIFY(text.contains(U("якорь")));
        QCOMPARE(ColourAt(Child<QTextEdit>(f, "DictWindow"), 1), QColor(56, 144, 56));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->toolTip(), QString("anchor"));
        // The entry's own head word stays blank below the head line.
        QVERIFY(!text.mid(8).contains("anchor"));
    }

    // A word the file does not hold, and a missing file.
    void notFound()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("lighthouse", "O", "l'a1thaus", 40);
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isVisible());
        QCOMPARE(Box(), U("\n       Словник не содержит перевода."));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->toolTip(), QString("lighthouse"));

        // The file of the tail is missing: the box stays hidden and a second
        // press tries again instead of marking a meaning nobody sees.
        QFile::remove(d.folder() + "demo/os.htm");
        f->Meaning().DictWindowHide();
        DrillPoke(App().drill).MeaningShown = false;
        QString reported;
        const auto shown = f->store.fileMissing;
        f->store.fileMissing = [&reported](const QString& m) { reported = m; };
        SetWord("beacon", "O", "b'i:k6n", 1);
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isHidden());
        QVERIFY(reported.contains("os.htm"));
        QVERIFY(!App().drill.MeaningShown());
        f->store.fileMissing = shown;
    }

    // Forms go to the word window in olive (once); in phrase mode they stand
    // in the green head line instead. A long entry starts on the first line.
    void formsAndLongEntry()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("go", "O", "g6~", 1, 0, "extra");
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().contains(U("1. идти, ехать")));
        QVERIFY(!Box().contains("went"));
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->document()->lastBlock().text(), QString("went/gone"));
        QTextCursor c(Child<QTextEdit>(f, "WordWindow")->document());
        c.movePosition(QTextCursor::End);
        QCOMPARE(c.charFormat().foreground().color(), QColor(128, 128, 0));
        // Shown again after Clear: the forms line is not repeated.
        Child<QPushButton>(f, "ClearButton")->setEnabled(true);
        f->ClearButtonClick();
        QVERIFY(!App().drill.MeaningShown());
        Child<QPushButton>(f, "MeaningButton")->click();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("go\nwent/gone"));

        // Phrase mode: the head line carries the forms.
        SetWord("go", "O", "g6~", 1, 0, "extra");
        Child<RadioGroup>(f, "ModeGroup")->setItemIndex(1);
        DrillPoke(App().drill).MeaningShown = false;
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().startsWith(" go went/gone\n"));
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("go"));
        Child<RadioGroup>(f, "ModeGroup")->setItemIndex(0);

        // Twelve lines: no empty first line, and a scroll bar.
        SetWord("sea", "O", "si:", 2, 0, "extra");
        DrillPoke(App().drill).MeaningShown = false;
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(!Box().startsWith('\n'));
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->document()->blockCount(), 13);
        QCOMPARE(Child<QTextEdit>(f, "DictWindow")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // The right button: the detached window with the word as caption and
    // 27 pixels per line; a second right click only marks.
    void detachedWindow()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("sea", "O", "si:", 2, 0, "extra");
        QTest::mouseClick(Child<QPushButton>(f, "MeaningButton"), Qt::RightButton);
        QVERIFY(App().MeaningForm->isVisible());
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isHidden());
        QCOMPARE(App().MeaningForm->windowTitle(), QString("sea"));
        QCOMPARE(App().MeaningForm->OuterHeight(), 13 * 27);
        QCOMPARE(Child<QTextEdit>(App().MeaningForm, "DictWindow")->height(),
                 13 * 27 - TMeaningForm::FrameHeight);
        QVERIFY(Child<QTextEdit>(App().MeaningForm, "DictWindow")->toPlainText().contains(U("12. ")));

        SetCurrent(App().drill, &RandomWord::Meaning, 12);
        QTest::mouseClick(Child<QPushButton>(f, "MeaningButton"), Qt::RightButton);
        const QString text = Child<QTextEdit>(App().MeaningForm, "DictWindow")->toPlainText();
        QCOMPARE(text.count('*'), 1);
        QVERIFY(text.contains(U("* 12. ")));

        // A left click closes it and shows the panel.
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(!App().MeaningForm->isVisible());
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isVisible());

        // A short entry keeps the least height; a Q word's caption is the word.
        DrillPoke(App().drill).MeaningShown = false;
        f->Meaning().DictWindowHide();
        SetWord("rescuer", "Q", "r'eskju:6", 28, 16);
        QTest::mouseClick(Child<QPushButton>(f, "MeaningButton"), Qt::RightButton);
        QCOMPARE(App().MeaningForm->windowTitle(), QString("rescuer"));
        QCOMPARE(App().MeaningForm->toolTip(), QString("rescue"));
        QCOMPARE(App().MeaningForm->OuterHeight(), 140);
    }

    // An example is written as phrase mode writes a phrase: the word in the
    // highlight colour and the source line below it, which the fonts
    // window's bibliography switch takes away.
    void exampleSourceFollowsTheBibliographySwitch()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("shallop", "X", "$'@l6p", 33);
        DrillPoke(App().drill).HighlightDone = false;
        Child<QPushButton>(f, "ExampleButton")->click();
        const QString source = "(from the story \"Fire on the Cape\")";
        QVERIFY2(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains(source),
                 qPrintable(Child<QTextEdit>(f, "WordWindow")->toPlainText()));
        QVERIFY(App().drill.HighlightDone());
        Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->setChecked(false);
        Child<QPushButton>(f, "ExampleButton")->click();   // the only example again
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("went ashore in the shallop"));
        QVERIFY(!Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("Fire on the Cape"));
        Child<QCheckBox>(App().FontForm, "BibliographyCheckBox")->setChecked(true);
    }

    // Examples forward through the rounds and back with the right button.
    void examplesWalk_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("of");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("round2");
        QTest::newRow("ru") << true << U(" из ") << U("-  примеры") << U("2-й круг");
        QTest::newRow("en") << false << QString(" of  ") << QString("-  examples") << QString("2-nd round");
    }
    void examplesWalk()
    {
        QFETCH(bool, russian);
        QFETCH(QString, of);
        QFETCH(QString, extra);
        QFETCH(QString, round2);
        MeaningFixture d;
        TForm1* f = Start();
        App().prefs.RussianInterface = russian;
        SetWord("beacon", "O", "b'i:k6n", 1);
        auto count = [&](int i) { return "(" + QString::number(i) + of + "3)"; };

        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isVisible());
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Beacon\""));
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->text(), extra);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(1));
        QVERIFY(App().drill.ExamplesShown());
        QVERIFY(!App().drill.ExamplesFresh());
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("The beacon on the cape"));
        QCOMPARE(App().drill.CurrentMeaning(), 1);
        Child<QPushButton>(f, "ExampleButton")->click();
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(3));
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("Her letters were a beacon"));
        QCOMPARE(App().drill.CurrentMeaning(), 2);
        QVERIFY(Child<QLabel>(f, "EKrugLabel")->isHidden());

        // Past the last: the first again in the second round.
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(1));
        QCOMPARE(App().drill.ExampleRound(), 2);
        QVERIFY(Child<QLabel>(f, "EKrugLabel")->isVisible());
        QCOMPARE(Child<QLabel>(f, "EKrugLabel")->text(), round2);

        // Back into the first round, then down to its first example.
        QTest::mouseClick(Child<QPushButton>(f, "ExampleButton"), Qt::RightButton);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(3));
        QCOMPARE(App().drill.ExampleRound(), 1);
        QVERIFY(Child<QLabel>(f, "EKrugLabel")->isHidden());
        QTest::mouseClick(Child<QPushButton>(f, "ExampleButton"), Qt::RightButton);
        QTest::mouseClick(Child<QPushButton>(f, "ExampleButton"), Qt::RightButton);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(1));
        QTest::mouseClick(Child<QPushButton>(f, "ExampleButton"), Qt::RightButton);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), count(1));
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("The beacon on the cape"));
        // The highlighted word in the phrase.
        const int at = int(Child<QTextEdit>(f, "WordWindow")->toPlainText().indexOf("beacon"));
        QTextCursor c(Child<QTextEdit>(f, "WordWindow")->document());
        c.setPosition(at + 1);
        QCOMPARE(c.charFormat().foreground().color(), ToQColor(App().prefs.HighlightColor));
    }

    // Only conspect phrases with the conspect box; none at all: the dark-red
    // line over the word window, and the next press asks again.
    void conspectAndNoExamples_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("none");
        QTest::newRow("ru") << true << U("примеров не найдено");
        QTest::newRow("en") << false << QString("no examples");
    }
    void conspectAndNoExamples()
    {
        QFETCH(bool, russian);
        QFETCH(QString, none);
        MeaningFixture d;
        TForm1* f = Start();
        App().prefs.RussianInterface = russian;
        Child<QRadioButton>(App().Setting, "ConspectBox")->setChecked(true);
        SetWord("beacon", "O", "b'i:k6n", 1);
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<QLabel>(f, "CountLabel")->text().endsWith(" 1)"));
        QVERIFY(Child<QLabel>(f, "CountLabel")->text().startsWith("(1 "));

        SetWord("shore", "O", "$0:;#A$0:r", 3);
        Child<QLabel>(f, "CountLabel")->hide();
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->text(), none);
        QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->isVisible());
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isHidden());
        QVERIFY(Child<QLabel>(f, "CountLabel")->isHidden());
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->palette().color(QPalette::WindowText),
                 QColor(192, 0, 0));
        QCOMPARE(Child<ClickLabel>(f, "ExtraOutLabel")->x(),
                 Child<QTextEdit>(f, "WordWindow")->x()
                     + (Child<QTextEdit>(f, "WordWindow")->width()
                        - Child<ClickLabel>(f, "ExtraOutLabel")->width())
                         / 2);
        QVERIFY(App().drill.ExamplesFresh());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("shore"));
        // Without the conspect box the next press finds them.
        Child<QRadioButton>(App().Setting, "NovellaBox")->setChecked(true);
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isVisible());
        QVERIFY(Child<QLabel>(f, "CountLabel")->text().endsWith(" 2)"));
    }

    // A word with a quote in it is quoted by doubling.
    void quoteInWord()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("o'clock", "O", "6kl*k", 1);
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->isVisible());
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isHidden());
        DrillPoke(App().drill).MeaningShown = false;
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().contains(U("Словник не содержит перевода.")));
    }

    // Through word mode: a new word starts its own examples, and a meaning
    // of another word leaves the panel.
    void throughWordMode()
    {
        MeaningFixture d;
        TForm1* f = Start();
        EnterWord(f, "beacon");
        QCOMPARE(App().drill.CurrentWord(), QString("beacon"));
        QVERIFY(Child<QPushButton>(f, "MeaningButton")->isEnabled());
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isVisible());
        Child<QPushButton>(f, "ExampleButton")->click();
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<QLabel>(f, "CountLabel")->text().startsWith("(2 "));

        EnterWord(f, "keeper");
        QCOMPARE(App().drill.CurrentWord(), QString("keeper"));
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isHidden());
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), U("(1 из 3)"));
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Keeper\""));
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("The old keeper climbed"));
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().contains(U("смотритель")));
    }

    // The "*" mark: second press marks the example's meaning, it follows the
    // examples, the old mark goes.
    void markFollowsExamples()
    {
        MeaningFixture d;
        TForm1* f = Start();
        SetWord("beacon", "O", "b'i:k6n", 1);
        Child<QPushButton>(f, "MeaningButton")->click();
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(!Box().contains('*'));
        Child<QPushButton>(f, "MeaningButton")->click();   // second press: the mark
        QCOMPARE(Box().count('*'), 1);
        QVERIFY(Box().contains(U("* 1. ")));
        QVERIFY(App().area.MeaningMarkPos > 0);
        const int star = int(Box().indexOf('*'));
        QCOMPARE(ColourAt(Child<QTextEdit>(f, "DictWindow"), star), QColor(213, 0, 106));
        // No forms for this word: the word window shows the phrase.
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Box().contains(U("* 1. ")));
        Child<QPushButton>(f, "ExampleButton")->click();   // meaning 2
        QCOMPARE(Box().count('*'), 1);
        QVERIFY(Box().contains(U("* 2. ")));
        QVERIFY(Box().contains(U("   1. ")));
    }

    // Under conspect coverage the mark goes to the conspect number of the
    // meaning (the conspect file numbers only meanings with conspect phrases).
    void conspectNumbering()
    {
        MeaningFixture d;
        TForm1* f = Start();
        Child<RadioGroup>(f, "FieldGroup")->setItemIndex(1);
        QVERIFY(f->Texts().ConspectCoverage());
        SetWord("wreck", "O", "rek", 6);
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(Box().contains(U("2. ")));
        QVERIFY(Box().contains(U("разбить")));
        SetCurrent(App().drill, &RandomWord::Meaning, 3);   // the second meaning with conspect phrases
        Child<QPushButton>(f, "MeaningButton")->click();
        QCOMPARE(App().area.ConspectMeaningNumbers[0], 1);
        QCOMPARE(App().area.ConspectMeaningNumbers[1], 0);
        QCOMPARE(App().area.ConspectMeaningNumbers[2], 1);
        QCOMPARE(App().area.ConspectMeaningNumbers[3], 2);
        QVERIFY(Box().contains(U("* 2. ")));
        SetCurrent(App().drill, &RandomWord::Meaning, 1);   // no conspect number: nothing marked
        Child<QPushButton>(f, "MeaningButton")->click();
        QVERIFY(!Box().contains('*'));
    }
};

QTEST_MAIN(TestMeaningView)
#include "tst_meaningview.moc"
