// Word mode in the main window: Next, rounds, run-through, the history,
// typed words, the word display and the mode, tail and material controls.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "drill/Drill.h"
#include "ui/drill/DrillLabels.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

// Turns the UTF-8 literals of this source into QStrings. The Cyrillic texts expected on labels go
// through it; plain ASCII ones are written as they are.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

namespace {

// One line of the voc table. Rows are filled by position, so the field order matters: mark stands
// before conspect, as in {"ab", 1, "word", type, root, 0, conspect}. The defaults give a main
// vocabulary word that is not learnt and has no root.
struct Row {
    QString tail;
    int wnomer;
    QString word;
    QString type = "O";
    // Read according to type. In typedCapitalWordInOrder "bank" is an O row with root 2, the
    // number of its related rows, while those D rows carry root 1, the WNomer of "bank".
    int root = 0;
    // 1 makes the word learnt, which takes it out of the search field that Next draws from; a
    // typed or looked-up word is still found.
    int mark = 0;
    int conspect = 0;
};

// A store of the given rows; every tail gets its folder with the title "...<TAIL>".
void MakeStore(DataFixture& d, const QStringList& tails, const QList<Row>& rows)
{
    // The folder has to exist before the database file can be opened inside it.
    QDir().mkpath(d.folder());
    Database db;
    db.open(d.dbPath());
    db.ensureSchema();
    // TN is the tail's place in tails counted from 1, so a tail left out of that list would get 0.
    // Conspect and Mark are passed in column order, the reverse of their order in Row. The arg()
    // calls run one after another, so a word must not contain a place marker such as %5, and tails
    // and types must be free of single quotes, as just the word goes through TwoQuotes.
    for (const Row& r : rows)
        db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                        "Conspect, Mark) values (%1, '%2', %3, '%4', '', '%5', %6, %7, %8)")
                    .arg(tails.indexOf(r.tail) + 1)
                    .arg(r.tail)
                    .arg(r.wnomer)
                    .arg(TwoQuotes(r.word))
                    .arg(r.type)
                    .arg(r.root)
                    .arg(r.conspect)
                    .arg(r.mark));
    // Goes by the list of tails, not by the rows, so a tail without words gets its folder too.
    for (const QString& t : tails)
        d.makeTailFolder(t, "..." + t);
}

// The store of the rows, and the windows started on it.
TForm1* StartWith(DataFixture& d, const QStringList& tails, const QList<Row>& rows)
{
    // The store must be complete before Start(), as the windows come up on what is on disk.
    MakeStore(d, tails, rows);
    return Start();
}

// Makes n unlearnt main vocabulary rows whose text repeats their number: Words("ab", 2) gives w1
// and w2. Two tails filled this way hold equal words, so a test must tell them apart by tail.
QList<Row> Words(const QString& tail, int n, int from = 1)
{
    QList<Row> rows;
    for (int i = from; i < from + n; ++i)
        rows << Row {tail, i, QString("w%1").arg(i)};
    return rows;
}

}   // namespace

// Each test writes its own small store, starts the main window on it, works the controls found by
// object name, and checks both the widgets and the state in App().drill. A slot named with _data
// fills the table for the test of the same name, which then runs once per row and reads its values
// with QFETCH.
class TestDrill : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and data row, also when a failed check has
    // returned early, so one test's window does not live on into the next.
    void cleanup() { EndWindowTest(); }

    // After a reset, three words come each once; the fourth Next starts round 2.
    void threeWordsThenRoundTwo_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("label");
        QTest::newRow("ru") << true << U("2-й круг");
        QTest::newRow("en") << false << "2-nd round";
    }
    void threeWordsThenRoundTwo()
    {
        QFETCH(bool, russian);
        QFETCH(QString, label);
        DataFixture d;
        // The fourth row has mark 1. Were it drilled, "learnt" would turn up among the first three
        // words or put off the round label by one Next.
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 3) << Row {"ab", 4, "learnt", "O", 0, 1});
        App().prefs.RussianInterface = russian;
        // The reset is what brings the label on the fourth Next; without it the count would still
        // be at its start-up value, see firstLabelAfterStartUpIsLater.
        f->ClearAll();
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            shown << Next(f);
            QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        }
        // The drill order is not fixed, so the words are sorted first; the comparison then shows
        // that none was repeated or left out.
        shown.sort();
        QCOMPARE(shown, QStringList({"w1", "w2", "w3"}));
        const QString fourth = Next(f);
        // A new round may begin with any of the three words, so just membership is checked.
        QVERIFY(QStringList({"w1", "w2", "w3"}).contains(fourth));
        QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), label);
        // The label is aligned by its right edge, 5 pixels inside that of DictWindow, so its x
        // depends on the width of the text.
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->x() + Child<QLabel>(f, "KrugLabel")->width(),
                 Child<QTextEdit>(f, "DictWindow")->x() + Child<QTextEdit>(f, "DictWindow")->width() - 5);
        // The label stays for the rest of the round.
        Next(f);
        QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
    }

    // Right after start-up the round count starts at 0: the label comes a round later.
    void firstLabelAfterStartUpIsLater()
    {
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 2));
        // Two words make four Nexts two full passes, and the label is still hidden. The fifth Next
        // opens the third pass, yet the label says 2, because counting began at 0.
        for (int i = 0; i < 4; ++i)
            Next(f);
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        Next(f);
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), U("2-й круг"));
    }

    // In English the numbers 1, 2 and 3 have suffixes of their own and the other numbers in the
    // table take "-th", 21 and 22 included. Russian has one ending for the number tried.
    void roundSuffixes_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru 21") << true << 21 << U("21-й круг");
        QTest::newRow("en 1") << false << 1 << "1-st round";
        QTest::newRow("en 2") << false << 2 << "2-nd round";
        QTest::newRow("en 3") << false << 3 << "3-rd round";
        QTest::newRow("en 4") << false << 4 << "4-th round";
        QTest::newRow("en 11") << false << 11 << "11-th round";
        QTest::newRow("en 12") << false << 12 << "12-th round";
        QTest::newRow("en 13") << false << 13 << "13-th round";
        QTest::newRow("en 21") << false << 21 << "21-th round";
        QTest::newRow("en 22") << false << 22 << "22-th round";
    }
    void roundSuffixes()
    {
        QFETCH(bool, russian);
        QFETCH(int, number);
        QFETCH(QString, text);
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 1));
        App().prefs.RussianInterface = russian;
        // The labels are called directly with a number, so no rounds have to be drilled to reach
        // 21 or 22.
        f->Labels().ShowKrug(number);
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), text);
        f->Labels().ShowEKrug(number);
        QCOMPARE(Child<QLabel>(f, "EKrugLabel")->text(), text);
        // The two round labels exclude each other: ShowEKrug() has hidden the KrugLabel that
        // ShowKrug() put up just before.
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        QVERIFY(!Child<QLabel>(f, "EKrugLabel")->isHidden());
    }

    void countLabel()
    {
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 1));
        // A total of 0 means there is nothing to count, and the label stays hidden whatever the
        // first number is.
        f->Labels().ShowCountLabel(2, 0);
        QVERIFY(Child<QLabel>(f, "CountLabel")->isHidden());
        f->Labels().ShowCountLabel(2, 5);
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), U("(2 из 5)"));
        QVERIFY(!Child<QLabel>(f, "CountLabel")->isHidden());
        App().prefs.RussianInterface = false;
        f->Labels().ShowCountLabel(3, 5);
        // The two spaces after "of" belong to the expected text.
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), QString("(3 of  5)"));
        // The first number is also kept as a plain value in the Tag property, so it can be read
        // back without parsing the label.
        QCOMPARE(Child<QLabel>(f, "CountLabel")->property("Tag").toInt(), 3);
    }

    void runThroughInQueryOrder()
    {
        DataFixture d;
        // The D row must stay out of this run-through: with item 1 of WordBox selected it covers
        // the main vocabulary, w1 to w4.
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 4) << Row {"ab", 5, "dsword", "D"});
        Child<RadioGroup>(f, "ModeGroup")->item(2)->click();
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), 1);
        QCOMPARE(Child<QLabel>(f, "ProgonLabel")->text(), U("Прогон словника \"...AB\""));
        QVERIFY(!Child<QLabel>(f, "ProgonLabel")->isHidden());
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            shown << Next(f);
        QCOMPARE(shown, QStringList({"w1", "w2", "w3", "w4"}));
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
        // The fifth Next wraps round to the first word and shows round 2 at once. Switching the
        // mode has therefore restarted the count as ClearAll() does; the longer wait after
        // start-up does not apply here.
        QCOMPARE(Next(f), QString("w1"));
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), U("2-й круг"));
        // The run-through caption sits left of the round label.
        QCOMPARE(Child<QLabel>(f, "ProgonLabel")->x() + Child<QLabel>(f, "ProgonLabel")->width(),
                 Child<QLabel>(f, "KrugLabel")->x() - 10);
    }

    // Entry is the WordBox item chosen and selected is the item that must remain. Entry 0, all the
    // material, cannot be run through and falls back to 1; entries 1 to 3 are kept.
    void runThroughCaptions_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("selected");
        QTest::newRow("ru OS") << true << 1 << U("Прогон словника \"...AB\"") << 1;
        QTest::newRow("ru DS") << true << 2 << U("Прогон доп. словника \"...AB\"") << 2;
        QTest::newRow("ru idioms") << true << 3 << U("Прогон идиом из словника \"...AB\"") << 3;
        QTest::newRow("ru all") << true << 0 << U("Прогон словника \"...AB\"") << 1;
        QTest::newRow("en OS") << false << 1 << "Scanning \"...AB\"" << 1;
        QTest::newRow("en DS") << false << 2 << "Scanning extra \"...AB\"" << 2;
        QTest::newRow("en idioms") << false << 3 << "Scanning idioms from \"...AB\"" << 3;
    }
    void runThroughCaptions()
    {
        QFETCH(bool, russian);
        QFETCH(int, entry);
        QFETCH(QString, caption);
        QFETCH(int, selected);
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 2));
        App().prefs.RussianInterface = russian;
        Child<RadioGroup>(f, "ModeGroup")->item(2)->click();
        // setCurrentIndex() does not emit activated(), which Qt sends for a choice made by the
        // user. The tests emit it themselves so that the window reacts as to a real choice.
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(entry);
        emit Child<QComboBox>(f, "WordBox")->activated(entry);
        QCOMPARE(Child<QLabel>(f, "ProgonLabel")->text(), caption);
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), selected);
    }

    void runThroughNeedsOneTail()
    {
        DataFixture d;
        // Both tails hold w1 and w2, so the shown word alone cannot tell which tail it came from.
        TForm1* f = StartWith(d, {"ab", "cd"}, Words("ab", 2) << Words("cd", 2, 1));
        QCOMPARE(Child<QComboBox>(f, "TailBox")->currentIndex(), 2);
        // Item 0 of TailBox takes both tails together. A run-through and the NovellaButton need
        // one particular tail, so both are disabled by it, and the caption loses its title.
        Child<QComboBox>(f, "TailBox")->setCurrentIndex(0);
        emit Child<QComboBox>(f, "TailBox")->activated(0);
        QVERIFY(!Child<QPushButton>(f, "NovellaButton")->isEnabled());
        Child<RadioGroup>(f, "ModeGroup")->item(2)->click();
        QVERIFY(!Child<QPushButton>(f, "NextButton")->isEnabled());
        QCOMPARE(Child<QLabel>(f, "ProgonLabel")->text(), U("Прогон словника"));
        // Back in word mode Next works over both tails.
        Child<RadioGroup>(f, "ModeGroup")->item(0)->click();
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
        // There are four words in the two tails, so four Nexts cover one round and must meet both,
        // whatever the order.
        QSet<QString> tails;
        for (int i = 0; i < 4; ++i) {
            Next(f);
            tails << App().drill.CurrentTail();
        }
        QCOMPARE(tails, QSet<QString>({"ab", "cd"}));
        // A single tail chosen enables Next in run-through again.
        Child<RadioGroup>(f, "ModeGroup")->item(2)->click();
        Child<QComboBox>(f, "TailBox")->setCurrentIndex(3);
        emit Child<QComboBox>(f, "TailBox")->activated(3);
        QVERIFY(Child<QPushButton>(f, "NextButton")->isEnabled());
        // The choice itself sets the current tail, before Next has brought up a word from it.
        QCOMPARE(App().drill.CurrentTail(), QString("cd"));
        QCOMPARE(Next(f), QString("w1"));
        QCOMPARE(App().drill.CurrentTail(), QString("cd"));
    }

    // Five words, three back, three forward, then a new word.
    void backAndForward()
    {
        DataFixture d;
        // Six words for five Nexts: one is left unseen in the round, so the Next that follows the
        // replayed history has to bring a word not in shown.
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 6));
        f->ClearAll();
        QStringList shown;
        for (int i = 0; i < 5; ++i)
            shown << Next(f);
        Back(f);
        QCOMPARE(Shown(f), shown[3]);
        // The word window's signal must take the same single step as Back().
        emit f->Words().historyBackRequested();   // Backspace
        QCOMPARE(Shown(f), shown[2]);
        Back(f);
        QCOMPARE(Shown(f), shown[1]);
        // Next walks forward through the history first, from shown[1] to shown[4], and draws a new
        // word after the newest entry has been reached.
        QCOMPARE(Next(f), shown[2]);
        QCOMPARE(Next(f), shown[3]);
        QCOMPARE(Next(f), shown[4]);
        const QString fresh = Next(f);
        QVERIFY(!shown.contains(fresh));
        // A left click on Next is no back step.
        QTest::mouseClick(Child<QPushButton>(f, "NextButton"), Qt::LeftButton);
        // Position 1 means that the newest word is up and no step back is in force.
        QCOMPARE(App().drill.HistoryPos(), 1);
    }

    void backStopsAtTheFirstWord()
    {
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 3));
        Back(f);
        QVERIFY(Shown(f).contains("no empty first line"));   // nothing shown, nothing done
        const QString first = Next(f);
        Back(f);
        QCOMPARE(Shown(f), first);
        // With a single word in the history there is nothing before it, so Back leaves the
        // position where it was.
        QCOMPARE(App().drill.HistoryPos(), 1);
        const QString second = Next(f);
        Back(f);
        QCOMPARE(Shown(f), first);
        Back(f);
        QCOMPARE(Shown(f), first);
        // One step before the newest of two words is position -1, and a second Back does not go
        // beyond it. Next then returns to the second word instead of drawing a new one.
        QCOMPARE(App().drill.HistoryPos(), -1);
        QCOMPARE(Next(f), second);
    }

    // A typed word with one row leaves nothing to step through, so the label is empty and the
    // drill goes back to the main vocabulary. With two rows, Next goes on to the other "dog".
    void typedWord_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("dogs");
        QTest::addColumn<QString>("label");
        QTest::newRow("one row") << true << 1 << QString();
        QTest::newRow("two rows") << true << 2 << U("(2 слова 'dog')");
        QTest::newRow("two rows en") << false << 2 << "(2 words 'dog')";
    }
    void typedWord()
    {
        QFETCH(bool, russian);
        QFETCH(int, dogs);
        QFETCH(QString, label);
        DataFixture d;
        QList<Row> rows = Words("ab", 3);
        for (int i = 0; i < dogs; ++i)
            rows << Row {"ab", 10 + i, "dog", "D"};
        TForm1* f = StartWith(d, {"ab"}, rows);
        App().prefs.RussianInterface = russian;
        // The capital at the start is ignored and "dog" is found; it is a capital at the end that
        // asks for related words.
        EnterWord(f, "Dog");
        QCOMPARE(Shown(f), QString("dog"));
        QCOMPARE(App().drill.CurrentType(), QString("D"));
        if (label.isEmpty()) {
            QVERIFY(Child<QLabel>(f, "SameWordsLabel")->isHidden());
            QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), 1);
            // The next Next drills the main vocabulary again.
            QVERIFY(QStringList({"w1", "w2", "w3"}).contains(Next(f)));
        } else {
            QVERIFY(!Child<QLabel>(f, "SameWordsLabel")->isHidden());
            QCOMPARE(Child<QLabel>(f, "SameWordsLabel")->text(), label);
            QCOMPARE(Next(f), QString("dog"));
            QVERIFY(!Child<QLabel>(f, "SameWordsLabel")->isHidden());
        }
    }

    // A typed word ending in a capital brings its related words, in query order.
    void typedCapitalWordInOrder()
    {
        DataFixture d;
        // Typing "banK" must gather "bank" and the two rows whose root is its number, 1. "other"
        // has root 7 and stays out. "bankrupt" is stored before "banker", against the alphabet, so
        // a sorted list would fail the test.
        TForm1* f = StartWith(d, {"ab"},
                              QList<Row> {{"ab", 1, "bank", "O", 2},
                                          {"ab", 2, "bankrupt", "D", 1},
                                          {"ab", 3, "banker", "D", 1},
                                          {"ab", 4, "other", "D", 7}});
        EnterWord(f, "banK");
        QCOMPARE(Shown(f), QString("bank"));
        // The list has several words, but they are related ones and not repeats of the typed word,
        // so the label for equal words stays hidden.
        QVERIFY(Child<QLabel>(f, "SameWordsLabel")->isHidden());
        QCOMPARE(Next(f), QString("bankrupt"));
        QCOMPARE(Next(f), QString("banker"));
        // The third Next wraps round to the typed word, which shows that the list holds three
        // rows.
        QCOMPARE(Next(f), QString("bank"));
    }

    void typedWordNotFound()
    {
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 2));
        // The message shows the word in lower case, and the apostrophe must come through the
        // search unharmed.
        EnterWord(f, "Zebra's");
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), U("\nСлово \"zebra's\" не найдено."));
        QVERIFY(!Child<QPushButton>(f, "MeaningButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "ExampleButton")->isEnabled());
        // A stale list makes the next Next build a new one instead of going on from the failed
        // search.
        QVERIFY(App().drill.WorkListStale());
        // Fewer than two rows: the next Next drills the main vocabulary.
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), 1);
        QVERIFY(Child<QLabel>(f, "SameWordsLabel")->isHidden());
    }

    void emptySearchFieldShowsDashes()
    {
        DataFixture d;
        // The one row is learnt, which leaves the search field empty although the table is not.
        TForm1* f = StartWith(d, {"ab"}, QList<Row> {{"ab", 1, "learnt", "O", 0, 1}});
        QCOMPARE(Next(f), QString("---"));
        // Dashes are no drilled word: the list stays stale, so the next Next searches again, and
        // no round is counted.
        QVERIFY(App().drill.WorkListStale());
        QVERIFY(Child<QLabel>(f, "KrugLabel")->isHidden());
    }

    // Kind pictures, arrows, conspect frame and the Meaning button.
    void wordDisplay_data()
    {
        // The type picks the picture, V taking ImageQ, and G is the type here without a Meaning
        // button. A root other than 0 brings Strelki with the number for O and G, but UpStrelka
        // for D and V. The conspect frame follows its own column, whatever the type.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("conspect");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("meaning");
        QTest::addColumn<bool>("strelki");
        QTest::addColumn<bool>("up");
        QTest::newRow("O root 3") << "O" << 3 << 0 << "ImageO" << true << true << false;
        QTest::newRow("O no root") << "O" << 0 << 1 << "ImageO" << true << false << false;
        QTest::newRow("G") << "G" << 2 << 0 << "ImageG" << false << true << false;
        QTest::newRow("D root") << "D" << 1 << 0 << "ImageD" << true << false << true;
        QTest::newRow("V root") << "V" << 1 << 1 << "ImageQ" << true << false << true;
        QTest::newRow("Z") << "Z" << 0 << 0 << "ImageZ" << true << false << false;
        QTest::newRow("X") << "X" << 0 << 0 << "ImageX" << true << false << false;
    }
    void wordDisplay()
    {
        QFETCH(QString, type);
        QFETCH(int, root);
        QFETCH(int, conspect);
        QFETCH(QString, picture);
        QFETCH(bool, meaning);
        QFETCH(bool, strelki);
        QFETCH(bool, up);
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, QList<Row> {{"ab", 1, "word", type, root, 0, conspect}});
        EnterWord(f, "word");
        QCOMPARE(Shown(f), QString("word"));
        // The loop covers the whole set of pictures, ImageI too, which no row of the table
        // expects, so a picture left over beside the right one is caught.
        for (QLabel* l : {Child<QLabel>(f, "ImageO"), Child<QLabel>(f, "ImageD"), Child<QLabel>(f, "ImageI"),
                          Child<QLabel>(f, "ImageQ"), Child<QLabel>(f, "ImageZ"), Child<QLabel>(f, "ImageG"),
                          Child<QLabel>(f, "ImageX")})
            QCOMPARE(!l->isHidden(), l->objectName() == picture);
        QCOMPARE(Child<QPushButton>(f, "MeaningButton")->isEnabled(), meaning);
        QCOMPARE(!Child<ClickLabel>(f, "Strelki")->isHidden(), strelki);
        QCOMPARE(!Child<ClickLabel>(f, "StrelkiLabel")->isHidden(), strelki);
        // The number is checked just where the arrows are visible: root 3 must give the text "3"
        // and the Tag 3.
        if (strelki) {
            QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->text(), QString::number(root));
            QCOMPARE(Child<ClickLabel>(f, "StrelkiLabel")->property("Tag").toInt(), root);
        }
        QCOMPARE(!Child<ClickLabel>(f, "UpStrelka")->isHidden(), up);
        QCOMPARE(!Child<QLabel>(f, "ConspectFrame")->isHidden(), conspect == 1);
        QVERIFY(Child<QPushButton>(f, "ExampleButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "NovellaButton")->isEnabled());
    }

    void modeSwitchClears()
    {
        DataFixture d;
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 3));
        const QString w = Next(f);
        Child<RadioGroup>(f, "ModeGroup")->item(0)->click();   // the same mode: the drill goes on
        QCOMPARE(Shown(f), w);
        QVERIFY(!App().drill.WorkListStale());
        Child<RadioGroup>(f, "ModeGroup")->item(1)->click();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QVERIFY(App().drill.WorkListStale());
        // Entry 0 is the newest word of the history; its empty Word shows that the switch has
        // emptied the history as well.
        QCOMPARE(App().drill.HistoryEntry(0).Word, QString());
        // In this mode WordWindow takes the full width of DictWindow; back in word mode it is 302
        // pixels narrower.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), Child<QTextEdit>(f, "DictWindow")->width());
        Child<RadioGroup>(f, "ModeGroup")->item(0)->click();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(),
                 Child<QTextEdit>(f, "DictWindow")->width() - 302);
    }

    void coverageSwitchClears()
    {
        DataFixture d;
        TForm1* f =
            StartWith(d, {"ab"},
                      QList<Row> {{"ab", 1, "story", "O", 0, 0, 0}, {"ab", 2, "summary", "O", 0, 0, 1}});
        Next(f);
        // Item 0 is already in force, so clicking it must leave the shown word alone; a real
        // change, to item 1, clears it.
        Child<RadioGroup>(f, "FieldGroup")->item(0)->click();
        QVERIFY(!Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        Child<RadioGroup>(f, "FieldGroup")->item(1)->click();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QVERIFY(App().drill.ConspectField());
        // Just "summary" has conspect 1, so the narrowed field holds one word and two Nexts both
        // bring it.
        QCOMPARE(Next(f), QString("summary"));
        QCOMPARE(Next(f), QString("summary"));
        Child<RadioGroup>(f, "FieldGroup")->item(0)->click();
        QVERIFY(!App().drill.ConspectField());
    }

    void materialChangeClears()
    {
        DataFixture d;
        // "extra" is the sole D row, so after the change to item 2 the next word is certain.
        TForm1* f = StartWith(d, {"ab"}, Words("ab", 2) << Row {"ab", 3, "extra", "D"});
        Next(f);
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(2);
        emit Child<QComboBox>(f, "WordBox")->activated(2);
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        QCOMPARE(Next(f), QString("extra"));
    }

    // Esc after a typed word clears the word and the typed text: the material
    // box has no item selected then, and takes " из ОС"; Next drills it.
    void escClearsTheTypedWord_data()
    {
        // The outcome does not depend on this value: for 0, 1 and 2 alike, Esc must end on item 1.
        QTest::addColumn<int>("material");   // the item chosen before the word was typed
        QTest::newRow("all") << 0;
        QTest::newRow("main vocabulary") << 1;
        QTest::newRow("additional vocabulary") << 2;
    }
    void escClearsTheTypedWord()
    {
        QFETCH(int, material);
        DataFixture d;
        // Two "dog" rows, so that without Esc the next Next would stay with "dog"; as D rows they
        // are also outside the main vocabulary expected afterwards.
        TForm1* f =
            StartWith(d, {"ab"}, Words("ab", 3) << Row {"ab", 10, "dog", "D"} << Row {"ab", 11, "dog", "D"});
        Child<QComboBox>(f, "WordBox")->setCurrentIndex(material);
        emit Child<QComboBox>(f, "WordBox")->activated(material);
        TypeWord(f, "dog");
        QCOMPARE(Shown(f), QString("dog"));
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), QString("dog"));
        Esc();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
        // The leading space is part of the item's text.
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentText(), U(" из ОС"));
        QCOMPARE(Child<QComboBox>(f, "WordBox")->currentIndex(), 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(QStringList({"w1", "w2", "w3"}).contains(Next(f)));
    }

    // A text view brings a word up; the caller clears LookupWord afterwards.
    void lookedUpWord()
    {
        DataFixture d;
        // Learnt, so outside the search field but found by a lookup.
        TForm1* f = StartWith(d, {"ab"},
                              Words("ab", 3)
                                  << Row {"ab", 8, "pilot", "O", 0, 1} << Row {"ab", 9, "pilot", "O", 2, 1});
        // A drilled word is up first, so the lookup has to break into a running drill.
        Next(f);
        // The word and its index are handed over through App().area, and NextWord() takes them in
        // place of drawing a word from the list.
        App().area.LookupWord = "pilot";
        App().area.LookupIndex = "2";
        f->Words().NextWord();
        QCOMPARE(Shown(f), QString("pilot"));
        // The two "pilot" rows differ in root, 0 and 2, so the root tells which of them was
        // brought up: here the one numbered 9.
        QCOMPARE(App().drill.CurrentRoot(), 2);   // digit 2: n = 3, one round past the head of two rows
        // A looked-up word enters the history like a drilled one.
        QCOMPARE(App().drill.HistoryEntry(0).Word, QString("pilot"));
        // Left set, the word would be looked up again by the next NextWord(). The list is marked
        // stale as well, so that Next rebuilds it from the main vocabulary and does not go on with
        // "pilot".
        App().area.LookupWord.clear();
        App().area.LookupIndex.clear();
        DrillPoke(App().drill).WorkListStale = true;
        QVERIFY(QStringList({"w1", "w2", "w3"}).contains(Next(f)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestDrill)
#include "tst_drill.moc"
