// The study text views on the demo tail: the novella, the vocabulary lists
// and the conspect, their clicks and their clearing.
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "drill/Drill.h"
#include "store/Package.h"
#include "texts/RootWord.h"
#include "texts/Conspect.h"
#include "texts/TextArea.h"
#include "ui/common/SmallForms.h"
#include "ui/common/Widgets.h"
#include "ui/options/FontForm.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// Makes a word of the demo tail the current word, as word mode would.
static void SetWord(const QString& word, const QString& type, const QString& code, int root = 0)
{
    // The fields are written one by one into the drill's current word, so a field not named here
    // keeps its value. A test that needs another one, such as WNomer, or another tail than "demo",
    // sets it after this call.
    SetCurrent(App().drill, &RandomWord::Word, word);
    SetCurrent(App().drill, &RandomWord::Tail, "demo");
    SetCurrent(App().drill, &RandomWord::WordType, type);
    SetCurrent(App().drill, &RandomWord::Transcription, code);
    SetCurrent(App().drill, &RandomWord::Root, root);
    // The word window is filled by hand because the fields alone do not put the word there, and
    // several tests later read the window to see that the word is still in it, or that a note was
    // added below it.
    Child<QTextEdit>(App().Form1, "WordWindow")->setPlainText(word);
}

// Starts the windows with a word of the demo tail current.
static TForm1* StartOn(const QString& word, const QString& type, const QString& code, int root = 0)
{
    // The windows must be up first: SetWord looks for the word window inside Form1.
    TForm1* f = Start();
    SetWord(word, type, code, root);
    return f;
}

// Where a position of a text view lies on the screen (inside its viewport).
static QPoint PointOf(QTextEdit* view, int position)
{
    // A cursor of its own leaves the view's caret and selection where they are. cursorRect answers
    // in viewport coordinates, which is why the tests send their presses to viewport() and not to
    // the view itself. Nothing is scrolled here, so the position must already be in sight for a
    // press to reach it.
    QTextCursor c(view->document());
    c.setPosition(position);
    return view->cursorRect(c).center();
}

// The position of a text in a view's document, -1 when absent.
static int PositionOf(QTextEdit* view, const QString& text)
{
    // The plain text has one character for each position of the document, line ends included, so
    // an index in it can be used as a cursor position.
    return int(view->toPlainText().indexOf(text));
}

// The lookups a test has seen, in order. The two lists grow together: entry i of one belongs to
// entry i of the other.
struct Looked {
    QStringList words;
    QList<int> indexes;
};
// The caller owns the result and deletes it. The hook keeps the bare pointer, so no lookup may
// follow the delete; the tests delete it as their last step.
static Looked* WatchLookups(TForm1* f)
{
    auto* seen = new Looked;
    // The word is copied while the lookup is going on, because the area's LookupWord is empty
    // again by the time the click has been handled, as the tests check.
    f->Words().LookedUpWordHook = [seen] {
        seen->words << App().area.LookupWord;
        // A link without a number of its own is recorded as 0. A press on the second "port"
        // records 2, one on "keeper" records 0.
        seen->indexes << (App().area.LookupIndex.isEmpty() ? 0 : App().area.LookupIndex.toInt());
    };
    return seen;
}

// Each test makes its own copy of the demo data before it starts the windows, so it may delete or
// rewrite the tail's files. The fixture is a local of the test and is gone when cleanup() ends the
// windows, which QtTest runs after a failed test as well.
class TestViews : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    // This works on the database alone, without windows. The homonym count is an output: 0 for
    // "fog", 2 for the "port" of root 9, and 0 together with an empty word when no root matches.
    void rootWordByRootNumber()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        Database db;
        db.open(d.dbPath());
        // It starts at 7, a value no answer here has, so that the 0 expected next must have been
        // written by the call and not just left over.
        int homonymCount = 7;
        QCOMPARE(RootWordByRootNumber(db, 17, "demo", homonymCount), QString("fog"));
        QCOMPARE(homonymCount, 0);
        QCOMPARE(RootWordByRootNumber(db, 9, "demo", homonymCount), QString("port"));
        QCOMPARE(homonymCount, 2);
        // Made non-zero again for the same reason: the unknown root 99 must reset it.
        homonymCount = 5;
        QCOMPARE(RootWordByRootNumber(db, 99, "demo", homonymCount), QString());
        QCOMPARE(homonymCount, 0);
        // A quote in the tail stays inside the SQL text.
        QCOMPARE(RootWordByRootNumber(db, 1, "de'mo", homonymCount), QString());
    }

    // The selected column is what the view has to highlight, which is not always the current word:
    // a related word or an idiom is found through the word of its root.
    void novellaSelectsTheWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("link");   // index in NovellaLinks, -1: none
        QTest::newRow("main word") << "wreck"
                                   << "O"
                                   << "rek" << 0 << "wreck" << 13;
        // Both homonyms share word and type, and the "=1" or "=2" at the end of the code tells
        // them apart. They lead to two neighbouring links with the same text, 5 and 6, so the link
        // index is checked besides the selected text.
        QTest::newRow("first homonym") << "port"
                                       << "O"
                                       << "p0:t=1" << 0 << "port" << 5;
        QTest::newRow("second homonym") << "port"
                                        << "O"
                                        << "p0:t=2" << 0 << "port" << 6;
        // Root 17 is "fog" in the demo tail, as rootWordByRootNumber shows, so "foggy" selects the
        // link of "fog".
        QTest::newRow("related word: its root") << "foggy"
                                                << "D"
                                                << "f'*g1" << 17 << "fog" << 8;
        QTest::newRow("idiom: its root") << "any port in a storm"
                                         << "I"
                                         << "_" << 8 << "port" << 5;
        // With no link for the word, nothing is selected and the caret stays at the top.
        QTest::newRow("not linked") << "tidal"
                                    << "O"
                                    << "t'a1dl" << 0 << "" << -1;
    }
    void novellaSelectsTheWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(int, root);
        QFETCH(QString, selected);
        QFETCH(int, link);
        DemoFixture d;
        TForm1* f = StartOn(word, type, code, root);
        f->Texts().NovellaButtonClick();

        // ShownText is a number for the view on show: 1 for the novella, 2 for the conspect, 3 for
        // the main vocabulary, and from 4000 up for the additional one.
        QCOMPARE(App().area.ShownText, 1);
        QCOMPARE(App().area.ShownFile, QString("demo/nov.htm"));
        QCOMPARE(App().area.ShownTailTitle, QString("    (\"...DEMO/BEACON\")"));
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->isVisible());
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->toolTip(), QString("demo"));
        // The title line: indent, heading, tail title.
        const QString line1 = Child<QTextEdit>(f, "TextWindow")->document()->findBlockByNumber(1).text();
        // Blocks are numbered from 0, so block 1 is the second line of the document.
        QVERIFY2(line1.contains(U("Огонь на мысу    (\"...DEMO/BEACON\")")), qPrintable(line1));
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->toPlainText().contains(U("Каждый вечер старый Фома")));
        // The button of the view on show is disabled while the buttons of the other views stay
        // open.
        QVERIFY(!Child<QPushButton>(f, "NovellaButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "ConspectButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "PrintButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "ClearButton")->isEnabled());

        const QTextCursor c = Child<QTextEdit>(f, "TextWindow")->textCursor();
        QCOMPARE(c.selectedText(), selected);
        if (link >= 0) {
            QCOMPARE(App().area.NovellaLinks.at(link).word, selected);
            // A link's position is a position in the shown document, title line included, so it
            // can be compared with the selection and used as an index in the plain text.
            QCOMPARE(c.selectionStart(), App().area.NovellaLinks.at(link).position);
            QCOMPARE(
                Child<QTextEdit>(f, "TextWindow")->toPlainText().mid(c.selectionStart(), selected.size()),
                selected);
        } else {
            QCOMPARE(c.position(), 0);
        }
        // Links are bold blue.
        if (link >= 0) {
            QTextCursor at(Child<QTextEdit>(f, "TextWindow")->document());
            // A cursor reports the look of the character before it. One step past the start of the
            // link therefore reads its first letter and not the text in front of it.
            at.setPosition(App().area.NovellaLinks.at(link).position + 1);
            QCOMPARE(at.charFormat().foreground().color(), QColor(0, 0, 255));
            QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        }
    }

    void novellaWithoutAWord()
    {
        DemoFixture d;
        TForm1* f = Start();
        // Enabled by hand first, so that finding it disabled at the end shows that opening the
        // novella switched it off.
        Child<QPushButton>(f, "MeaningButton")->setEnabled(true);
        f->Texts().NovellaButtonClick();
        QCOMPARE(App().area.ShownText, 1);
        // No word is current here, so no word gives the tail; the novella shown is still that of
        // "demo".
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->toolTip(), QString("demo"));
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->textCursor().position(), 0);
        QVERIFY(!Child<QTextEdit>(f, "TextWindow")->textCursor().hasSelection());
        QVERIFY(!Child<QPushButton>(f, "MeaningButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "ExampleButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "UsvoenoButton")->isEnabled());
    }

    void missingFile_data()
    {
        // The number counts from 1 and the buttons array from 0, hence buttons[view - 1]. The
        // array must keep this order.
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::addColumn<QString>("file");
        QTest::newRow("novella") << 1 << "nov";
        QTest::newRow("conspect") << 2 << "cct";
        QTest::newRow("main vocabulary") << 3 << "os";
        QTest::newRow("additional vocabulary") << 4 << "ds";
    }
    void missingFile()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        DemoFixture d;
        // The file goes before the windows start and before the button is pressed, so the view
        // meets the gap when it tries to open the text. The rest of the tail stays in place.
        QFile::remove(d.folder() + "demo/" + file + ".htm");
        TForm1* f = StartOn("wreck", "O", "rek");
        QPushButton* buttons[] = {Child<QPushButton>(f, "NovellaButton"),
                                  Child<QPushButton>(f, "ConspectButton"), Child<QPushButton>(f, "OSButton"),
                                  Child<QPushButton>(f, "DSButton")};
        buttons[view - 1]->click();
        QVERIFY(App().ErrorForm->isVisible());
        // A failed opening must leave the state of no view at all: nothing marked as shown, an
        // empty document, and grid and conspect window hidden. Otherwise printing or a later
        // resize could work on a view that is not there.
        QCOMPARE(App().area.ShownText, ShownNone);
        if (view != 2)
            QVERIFY(Child<QTextEdit>(f, "TextWindow")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->document()->isEmpty());
        QVERIFY(Child<QTableWidget>(f, "Grid")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "ConspectWindow")->isHidden());
        // The view can be asked for again.
        QVERIFY(buttons[view - 1]->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "PrintButton")->isEnabled());
    }

    // A tail that is not a plain folder name never becomes a path.
    void tailOutsideTheDataFolder()
    {
        DemoFixture d;
        // A real novella is put in the data folder itself, where "demo/../nov.htm" would lead.
        // Without this copy the error could come merely from a missing file, and the test would
        // not tell whether the tail's name had been refused.
        WriteBytes(d.folder() + "nov.htm", ReadBytes(DemoPath("demo/nov.htm")));
        TForm1* f = StartOn("wreck", "O", "rek");
        // This has to follow StartOn, which sets the tail to "demo".
        SetCurrent(App().drill, &RandomWord::Tail, "demo/..");
        f->Texts().NovellaButtonClick();
        QVERIFY(App().ErrorForm->isVisible());
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->document()->isEmpty());
    }

    void novellaLinksAreLive()
    {
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        Looked* seen = WatchLookups(f);
        f->Texts().NovellaButtonClick();

        // A click on the second "port" (its anchor carries 2), and on the
        // cell just after "keeper".
        const NovellaLink port2 = App().area.NovellaLinks.at(6);
        // Link 6 is the second of the two "port" links. Its text equals that of link 5, so just
        // the recorded index, 2, proves that the right one was hit.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"), port2.position + 1));
        const NovellaLink keeper = App().area.NovellaLinks.at(1);
        // "keeper" has six letters, so position + 6 is the caret place right behind the last one:
        // the end edge of a link still counts as the link.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"), keeper.position + 6));
        QCOMPARE(seen->words, QStringList({"port", "keeper"}));
        QCOMPARE(seen->indexes, QList<int>({2, 0}));
        // The lookup leaves its result in the drill, while the word that was passed along is used
        // up and empty. The work list is marked stale as well.
        QVERIFY(App().drill.LookedUp());
        QVERIFY(App().area.LookupWord.isEmpty());
        QVERIFY(App().drill.WorkListStale());

        // Enter with the caret on a link.
        QTextCursor c = Child<QTextEdit>(f, "TextWindow")->textCursor();
        // The caret is put inside "beacon", two letters in. Enter goes by the caret and not by the
        // last press, which was on "keeper".
        c.setPosition(App().area.NovellaLinks.at(0).position + 2);
        Child<QTextEdit>(f, "TextWindow")->setTextCursor(c);
        Child<QTextEdit>(f, "TextWindow")->setFocus();
        QTest::keyClick(Child<QTextEdit>(f, "TextWindow"), Qt::Key_Return);
        QCOMPARE(seen->words.last(), QString("beacon"));

        // A click on plain text brings nothing up.
        DrillPoke(App().drill).LookedUp = false;
        // The earlier lookups left the drill's flag set, so it was put back by hand. It must still
        // be false after this press, and the count must stay at three: port, keeper, beacon.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"),
                                  PositionOf(Child<QTextEdit>(f, "TextWindow"), U("самом"))));
        QCOMPARE(seen->words.size(), 3);
        QVERIFY(!App().drill.LookedUp());
        delete seen;
    }

    // A word brought up from the novella takes the place of the examples of
    // the word before it: their header and count go with them.
    void lookupEndsTheExamplesHeader()
    {
        DemoFixture d;
        TForm1* f = StartOn("beacon", "O", "b'i:k6n");
        // SetWord does not touch WNomer, so the number of the word is given here before its
        // examples are asked for.
        SetCurrent(App().drill, &RandomWord::WNomer, 1);
        // click() does nothing on a disabled button, and a word set directly in the drill has not
        // passed through the steps of word mode, so the button is enabled by hand.
        Child<QPushButton>(f, "ExampleButton")->setEnabled(true);
        Child<QPushButton>(f, "ExampleButton")->click();
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Beacon\""));
        // The three labels are first seen on show; otherwise finding them hidden after the lookup
        // would prove nothing.
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isVisible()
                && Child<ClickLabel>(f, "ExtraOutLabel")->isVisible()
                && Child<QLabel>(f, "CountLabel")->isVisible());
        f->Texts().NovellaButtonClick();
        const NovellaLink keeper = App().area.NovellaLinks.at(1);
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"), keeper.position + 2));
        QCOMPARE(App().drill.CurrentWord(), QString("keeper"));
        // The list type is written out because the elements have different pointer types, from
        // which a plain braced list could not deduce one.
        for (QLabel* l :
             std::initializer_list<QLabel*> {Child<ClickLabel>(f, "OutLabel"),
                                             Child<ClickLabel>(f, "ExtraOutLabel"),
                                             Child<QLabel>(f, "CountLabel"), Child<QLabel>(f, "EKrugLabel")})
            QVERIFY2(l->isHidden(), qPrintable(l->objectName() + ": " + l->text()));
        // The new word's own examples come at the next press.
        Child<QPushButton>(f, "ExampleButton")->click();
        QCOMPARE(Child<ClickLabel>(f, "OutLabel")->text(), QString("\"Keeper\""));
        QVERIFY(Child<ClickLabel>(f, "OutLabel")->isVisible());
        // Esc clears the looked-up word first.
        Esc();
        // The second Esc is needed: the word window is expected to be empty after both, not after
        // the first alone.
        Esc();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().isEmpty());
    }

    // The same button opens either list. The choice in the field group decides: 0 gives os.htm
    // with the ending for the novella, 1 gives cos.htm with the ending for the conspect.
    void mainVocabulary_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("stories") << 0 << "demo/os.htm" << U(" к новелле");
        QTest::newRow("conspects") << 1 << "demo/cos.htm" << U(" к конспекту");
    }
    void mainVocabulary()
    {
        QFETCH(int, field);
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        DemoFixture d;
        TForm1* f = Start();
        Looked* seen = WatchLookups(f);
        Child<RadioGroup>(f, "FieldGroup")->setItemIndex(field);
        SetWord("wreck", "O", "rek");
        // Shown on purpose beforehand, so that finding it hidden later proves that opening the
        // list closed it.
        Child<QTextEdit>(f, "DictWindow")->show();
        Child<QPushButton>(f, "OSButton")->click();

        QCOMPARE(App().area.ShownText, 3);
        QCOMPARE(App().area.ShownFile, file);
        QCOMPARE(App().area.ShownTailTitle, QString("\"...DEMO/BEACON\""));
        QVERIFY(Child<QTextEdit>(f, "DictWindow")->isHidden());
        const QString header = Child<QTextEdit>(f, "TextWindow")->document()->findBlockByNumber(1).text();
        QCOMPARE(header, U("        \"...DEMO/BEACON\" - основной словник") + suffix);
        for (QPushButton* b :
             {Child<QPushButton>(f, "NovellaButton"), Child<QPushButton>(f, "ConspectButton"),
              Child<QPushButton>(f, "PrintButton"), Child<QPushButton>(f, "ClearButton")})
            QVERIFY(b->isEnabled());
        // Unlike the novella, the list does not go to the current word: "wreck" is current, yet
        // the caret stands at the top.
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->textCursor().position(), 0);

        // The head word "port" with its anchor 1 (and 2 in the story's list).
        const QString text = Child<QTextEdit>(f, "TextWindow")->toPlainText();
        // The bracket that opens the transcription is part of the search, so a "port" inside an
        // example or a translation is not taken for the head word.
        const int first = int(text.indexOf("port ["));
        // The search goes on one character after the first hit, since starting at the hit itself
        // would find it again. In the conspect's list the result is not used.
        const int second = int(text.indexOf("port [", first + 1));
        QVERIFY(first > 0);
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"), first + 1));
        // The two presses on equal words must give the indexes 1 and 2, in that order; the
        // conspect's list is pressed once and gives 1.
        if (field == 0) {
            QVERIFY(second > first);
            QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                              PointOf(Child<QTextEdit>(f, "TextWindow"), second + 1));
            QCOMPARE(seen->words, QStringList({"port", "port"}));
            QCOMPARE(seen->indexes, QList<int>({1, 2}));
        } else {
            QCOMPARE(seen->words, QStringList({"port"}));
            QCOMPARE(seen->indexes, QList<int>({1}));
        }
        delete seen;
    }

    // A long list is shown at once, from its top, and laid out in steps as
    // the window goes on taking events, not line by line before the window
    // can be drawn again: the first lines are laid out when the button's
    // handler returns, the last only later.
    void longListLaidOutAsItComes()
    {
        DemoFixture d;
        const QString path = d.folder() + "demo/os.htm";
        const QByteArray file = ReadBytes(path);
        // The body begins on the line after the one with "<pre>", hence the search for the next
        // "\n" and the step of 1 past it. If that line end were missing, -1 + 1 would give 0 and
        // the check below would stop the test.
        const qsizetype bodyStart = file.indexOf('\n', file.indexOf("<pre>")) + 1;
        const qsizetype bodyEnd = file.lastIndexOf("</pre>");
        QVERIFY(bodyStart > 0 && bodyEnd > bodyStart);
        QByteArray grown = file.left(bodyStart);
        // Whole copies of the body are added until the file has at least 4 << 20 = 4194304 bytes,
        // so the last copy may carry it a little over. The closing part from "</pre>" on is put
        // back once, after the loop, which keeps the markup whole.
        while (grown.size() < (4 << 20))
            grown += file.mid(bodyStart, bodyEnd - bodyStart);
        QVERIFY(WriteBytes(path, grown + file.mid(bodyEnd)));
        TForm1* f = StartOn("wreck", "O", "rek");
        Child<QPushButton>(f, "OSButton")->click();
        QTextDocument* doc = Child<QTextEdit>(f, "TextWindow")->document();
        // This confirms that the file really grew into a long document; a short one could be laid
        // out completely in the first step, and the check of the last block would then fail for
        // the wrong reason.
        QVERIFY(doc->blockCount() > 50000);
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->textCursor().position(), 0);
        QCOMPARE(doc->findBlockByNumber(1).text(),
                 U("        \"...DEMO/BEACON\" - основной словник к новелле"));
        // A block that has not been laid out yet has a layout of 0 lines, which makes the line
        // count a sign of how far the work has come.
        QVERIFY(doc->findBlockByNumber(1).layout()->lineCount() > 0);
        // No events may be handled between the click and this check, because each round of them
        // can carry the layout further down.
        QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
        // The macro runs the event loop while it waits, up to 60000 ms, and that is what lets the
        // remaining steps happen.
        QTRY_VERIFY_WITH_TIMEOUT(doc->lastBlock().layout()->lineCount() > 0, 60000);
    }

    void additionalVocabularyFolds()
    {
        DemoFixture d;
        TForm1* f = Start();
        Looked* seen = WatchLookups(f);
        Child<QPushButton>(f, "DSButton")->click();
        // The last three digits of 4000 are the flags of the three folded sections, 0 for folded.
        // Unfolding the known words gives 4100, and the words for note after that 4101. ShowDS
        // takes the same digits as a text.
        QCOMPARE(App().area.ShownText, 4000);
        QCOMPARE(App().area.ShownFile, QString("demo/ds.htm"));
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->document()->findBlockByNumber(1).text(),
                 U("        \"...DEMO/BEACON\" - дополнительный словник к новелле"));
        QString text = Child<QTextEdit>(f, "TextWindow")->toPlainText();
        for (const char* folded : {" Уже известные >>>", " Неупотребимые >>>", " Взять на заметку >>>"})
            QVERIFY2(text.contains(U(folded)), folded);
        // "sailor" belongs to the section of known words, so it appears only once that section is
        // open, and it is pressed below to show that it is live then.
        QVERIFY(!text.contains("sailor"));

        // A click on the folded line of already known words unfolds it.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"),
                                  PositionOf(Child<QTextEdit>(f, "TextWindow"), U("Уже известные >>>")) + 3));
        QCOMPARE(App().area.ShownText, 4100);
        // The caret at the top of the rebuilt text, not where the press fell.
        QCOMPARE(Child<QTextEdit>(f, "TextWindow")->textCursor().position(), 0);
        // The text is read again because the unfolding rebuilt the document; positions taken from
        // the old text would no longer fit.
        text = Child<QTextEdit>(f, "TextWindow")->toPlainText();
        QVERIFY(!text.contains(U("Уже известные >>>")));
        QVERIFY(text.contains(U(" Неупотребимые >>>")));
        // A press on a folded line opens the section and must not count as a lookup.
        QVERIFY(seen->words.isEmpty());

        // Both words of the list are live.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"),
                                  PositionOf(Child<QTextEdit>(f, "TextWindow"), "boat") + 1));
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"),
                                  PositionOf(Child<QTextEdit>(f, "TextWindow"), "sailor") + 1));
        QCOMPARE(seen->words, QStringList({"boat", "sailor"}));

        // Then the words just for note: the other flags stay.
        QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                          PointOf(Child<QTextEdit>(f, "TextWindow"),
                                  PositionOf(Child<QTextEdit>(f, "TextWindow"), U("Взять на заметку >>>"))
                                      + 3));
        // The 1 of the known words is still there beside the new last digit, so the second
        // unfolding did not close the first section.
        QCOMPARE(App().area.ShownText, 4101);
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->toPlainText().contains("bollard"));
        delete seen;
    }

    // The lists show the transcriptions as the word box does, in symbols
    // (shorter or longer than their codes), and a click on every head word of
    // the demo's lists, with every section unfolded, still brings up that word.
    void everyHeadWordIsLive_data()
    {
        QTest::addColumn<bool>("mainList");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("main") << true << "demo/os.htm" << U("shore [ʃɔː, ʃɔːr] - ");
        QTest::newRow("additional") << false << "demo/ds.htm" << U("shallop [ʃˈæləp] - ");
    }
    void everyHeadWordIsLive()
    {
        QFETCH(bool, mainList);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        Looked* seen = WatchLookups(f);
        // The additional list is opened with "111", each section unfolded from the start, so that
        // no head word is hidden from the presses below.
        if (mainList)
            Child<QPushButton>(f, "OSButton")->click();
        else
            f->Texts().ShowDS("111");
        const QString text = Child<QTextEdit>(f, "TextWindow")->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        // These are pieces of the codes as the database holds them, such as "k6n" from the code of
        // "beacon". None may be left in the text once the codes are turned into symbols.
        QVERIFY(!text.contains("$0:") && !text.contains("k6n") && !text.contains("'@"));
        QTextCursor face(Child<QTextEdit>(f, "TextWindow")->document());
        // The bracket is at index 6 of "shore [", so the cursor goes to 8 and reads the character
        // before it, at 7, which is the first symbol of the transcription. One step less would
        // read the look of the bracket.
        face.setPosition(int(text.indexOf(shown)) + int(shown.indexOf('[')) + 2);
        QCOMPARE(face.charFormat().fontFamilies().toStringList().value(0), QString("Times New Roman"));

        // The head words of the file in their order; a bold run of the list
        // of words without translation holds several.
        const QString raw = QString::fromLatin1(ReadBytes(d.folder() + file));
        QStringList words;
        const QRegularExpression bold("<b>([^<]+)</b>");
        // Each bold run is split at its commas and trimmed, so "one, two" gives two head words and
        // a run without a comma gives one.
        for (auto m = bold.globalMatch(raw); m.hasNext();)
            for (const QString& w : m.next().captured(1).split(','))
                words << w.trimmed();
        // A lower limit on the words found keeps the loop below from passing with little or
        // nothing to press.
        QVERIFY(words.size() >= (mainList ? 18 : 12));
        // The search always goes on behind the word found last. Words that occur twice, such as
        // "port", are thus matched with their own places in turn and not both with the first one.
        int from = 0;
        for (const QString& w : std::as_const(words)) {
            const int at = int(text.indexOf(w, from));
            QVERIFY2(at > 0, qPrintable(w));
            from = at + int(w.size());
            // Both ends of the word.
            for (int offset : {1, int(w.size()) - 1}) {
                // The offsets are 1 and the length less 1: in "wreck" the caret places after the
                // "w" and before the "k". A link shifted by the difference in length between code
                // and symbols would miss at one of these ends.
                const int before = int(seen->words.size());
                QTest::mousePress(Child<QTextEdit>(f, "TextWindow")->viewport(), Qt::LeftButton, {},
                                  PointOf(Child<QTextEdit>(f, "TextWindow"), at + offset));
                QCOMPARE(seen->words.size(), before + 1);
                QCOMPARE(seen->words.last(), w);
                // A head word of the list need not have a row in voc. The hook must report it
                // either way, but only a word with a row can be expected to become the drill's
                // current word.
                if (d.count(QString("select count(*) from voc where Word='%1'").arg(w)) > 0)
                    QCOMPARE(App().drill.CurrentWord(), w);
                // The view stays (the click brought the word up, nothing else).
                QCOMPARE(Child<QTextEdit>(f, "TextWindow")->toPlainText(), text);
            }
        }
        delete seen;
    }

    // The key is the text of the first column as the conspect keeps it, which may differ from the
    // word: "rescue" is found under "rescue [v]", and "fog" and "foghorn" share one row.
    void conspectSelectsTheRow_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("key");
        QTest::newRow("word") << "keeper"
                              << "O"
                              << "k'i:p6" << 0 << "keeper";
        QTest::newRow("key with a note") << "rescue"
                                         << "O"
                                         << "r'eskju:" << 0 << "rescue [v]";
        // "foggy" is not in the key itself. Its root 17 is "fog", the first word of the row, while
        // "foghorn" in the next case is found directly as the second.
        QTest::newRow("related word: first of two") << "foggy"
                                                    << "D"
                                                    << "f'*g1" << 17 << "2fog,foghorn";
        QTest::newRow("second of two") << "foghorn"
                                       << "Z"
                                       << "f'*gh0:n" << 0 << "2fog,foghorn";
        QTest::newRow("homonym 1") << "port"
                                   << "O"
                                   << "p0:t=1" << 0 << "port";
    }
    void conspectSelectsTheRow()
    {
        QFETCH(QString, word);
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(int, root);
        QFETCH(QString, key);
        DemoFixture d;
        TForm1* f = StartOn(word, type, code, root);
        Child<QPushButton>(f, "ConspectButton")->click();

        QCOMPARE(App().area.ShownText, 2);
        QCOMPARE(App().area.ShownFile, QString("demo/cct.htm"));
        QVERIFY(Child<QTextEdit>(f, "ConspectWindow")->isVisible());
        QVERIFY(Child<QTableWidget>(f, "Grid")->isVisible());
        QVERIFY(Child<QToolButton>(f, "BarBtn")->isVisible());
        QVERIFY(!Child<QPushButton>(f, "ConspectButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "PrintButton")->isEnabled());
        QVERIFY(Child<QTextEdit>(f, "ConspectWindow")
                    ->document()
                    ->findBlockByNumber(1)
                    .text()
                    .contains(U("Огонь на мысу    (\"...DEMO/BEACON\")")));
        QCOMPARE(Child<QTableWidget>(f, "Grid")->rowCount(), App().area.ConspectRows.size());
        QCOMPARE(Child<QTableWidget>(f, "Grid")->columnCount(), 2);
        // Checked before the row is used as an index, since -1 stands for a word that was not
        // found.
        QVERIFY(App().area.SelectedConspectRow >= 0);
        QCOMPARE(App().area.ConspectRows.at(App().area.SelectedConspectRow).key, key);
        QCOMPARE(Child<QTableWidget>(f, "Grid")->currentRow(), App().area.SelectedConspectRow);
        QCOMPARE(Child<QTableWidget>(f, "Grid")->currentColumn(), 0);
        // Scrolled to the top, as far as the grid scrolls.
        QScrollBar* bar = Child<QTableWidget>(f, "Grid")->verticalScrollBar();
        // A row near the end cannot be brought to the top: the bar stops at its maximum first. In
        // that case it is enough that the row is in sight, which is checked next.
        if (bar->value() < bar->maximum())
            QCOMPARE(Child<QTableWidget>(f, "Grid")->rowAt(0), App().area.SelectedConspectRow);
        QVERIFY(Child<QTableWidget>(f, "Grid")->viewport()->rect().intersects(
            Child<QTableWidget>(f, "Grid")->visualRect(
                Child<QTableWidget>(f, "Grid")->model()->index(App().area.SelectedConspectRow, 0))));
        // The word is in the conspect, so no note was added below it; conspectNotInIt covers the
        // other case.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), word);
    }

    void conspectLayoutAndClicks()
    {
        DemoFixture d;
        TForm1* f = StartOn("gale", "O", "ge1l");
        Looked* seen = WatchLookups(f);
        f->Texts().ConspectButtonClick();
        // The height of a row with one line, used as the unit for the taller rows below.
        const int h = Child<QTableWidget>(f, "Grid")->verticalHeader()->defaultSectionSize();
        int fogRow = -1, separator = -1;
        for (int r = 0; r < App().area.ConspectRows.size(); ++r) {
            if (App().area.ConspectRows.at(r).isTwoWords())
                fogRow = r;
            if (App().area.ConspectRows.at(r).isSeparator())
                separator = r;
        }
        QVERIFY(fogRow >= 0 && separator >= 0);
        QCOMPARE(Child<QTableWidget>(f, "Grid")->rowHeight(fogRow), 2 * h);
        // The gale row has a "<br>": two lines.
        QCOMPARE(Child<QTableWidget>(f, "Grid")->rowHeight(App().area.SelectedConspectRow), 2 * h);
        QVERIFY(App().area.ConspectRows.at(App().area.SelectedConspectRow).markup.contains('@'));
        // The grid ends level with the conspect window and is 52 pixels lower in height, so the
        // strip it leaves free is at the top, where the window's title lines stand.
        const int grid = Child<QTableWidget>(f, "Grid")->geometry().bottom();
        QCOMPARE(grid, Child<QTextEdit>(f, "ConspectWindow")->geometry().bottom());
        QCOMPARE(Child<QTableWidget>(f, "Grid")->height(),
                 Child<QTextEdit>(f, "ConspectWindow")->height() - 52);

        // Upper half: fog; lower half: foghorn; the text column and a separator: nothing.
        const QRect cell = Child<QTableWidget>(f, "Grid")->visualRect(
            Child<QTableWidget>(f, "Grid")->model()->index(fogRow, 0));
        // The row is two lines high, so a point 4 pixels below its top lies in the first word and
        // one 4 pixels above its bottom in the second, both clear of the borders.
        QTest::mouseClick(Child<QTableWidget>(f, "Grid")->viewport(), Qt::LeftButton, {},
                          QPoint(cell.center().x(), cell.top() + 4));
        QTest::mouseClick(Child<QTableWidget>(f, "Grid")->viewport(), Qt::LeftButton, {},
                          QPoint(cell.center().x(), cell.bottom() - 4));
        QTest::mouseClick(Child<QTableWidget>(f, "Grid")->viewport(), Qt::LeftButton, {},
                          Child<QTableWidget>(f, "Grid")
                              ->visualRect(Child<QTableWidget>(f, "Grid")->model()->index(fogRow, 1))
                              .center());
        // Three clicks and two lookups: the click in the second column added nothing.
        QCOMPARE(seen->words, QStringList({"fog", "foghorn"}));
        QVERIFY(App().drill.LookedUp());
        QVERIFY(App().area.LookupWord.isEmpty());

        // Enter on the selected key.
        Child<QTableWidget>(f, "Grid")->setCurrentCell(App().area.SelectedConspectRow, 0);
        Child<QTableWidget>(f, "Grid")->setFocus();
        QTest::keyClick(Child<QTableWidget>(f, "Grid"), Qt::Key_Return);
        QCOMPARE(seen->words.last(), QString("gale"));

        // The bar button gives the grid the whole text area.
        Child<QToolButton>(f, "BarBtn")->click();
        // The 52 pixels left for the title are given up, so both geometries become equal, and the
        // bar button, which has nothing more to do, hides.
        QCOMPARE(Child<QTableWidget>(f, "Grid")->geometry(),
                 Child<QTextEdit>(f, "ConspectWindow")->geometry());
        QVERIFY(Child<QToolButton>(f, "BarBtn")->isHidden());
        delete seen;
    }

    void conspectNotInIt()
    {
        DemoFixture d;
        TForm1* f = StartOn("shore", "O", "$0:");
        f->Texts().ConspectButtonClick();
        QCOMPARE(App().area.SelectedConspectRow, -1);
        // The note goes on a line of its own below the word, and the document then has two lines.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), U("shore\n(в конспект не входит)"));
        QVERIFY(Child<QTableWidget>(f, "Grid")->selectionModel()->selectedIndexes().isEmpty());
        // Not again once the word window holds more than two lines.
        Child<QTextEdit>(f, "WordWindow")->setPlainText("shore\n\n");
        // Two line ends make three lines, one more than the limit, so the text must come out
        // unchanged.
        f->Texts().ConspectButtonClick();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("shore\n\n"));
    }

    // The note under a word not in the conspect lies whole inside the word
    // window, or ends in "…" with the whole note as its hint; where the word
    // leaves no room below it, the note stands over the word window. At the
    // default word font and larger ones, in a narrow box too, in both
    // languages; the word window keeps the text it was written with.
    void conspectNoteReadsWhole_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("russian");
        for (bool ru : {true, false}) {
            const char* lang = ru ? "ru" : "en";
            // The width 0 means that the box keeps its own width. The narrow case sets 110 pixels
            // at 14 points, so there the lack of room comes from the width and not from the
            // letters.
            for (int points : {14, 16, 18, 22, 28, 40})
                QTest::addRow("%d pt %s", points, lang) << points << 0 << ru;
            QTest::addRow("narrow %s", lang) << 14 << 110 << ru;
        }
    }
    void conspectNoteReadsWhole()
    {
        QFETCH(int, points);
        QFETCH(int, width);
        QFETCH(bool, russian);
        DemoFixture d;
        TForm1* f = Start();
        // The language is chosen through the form's own button, before the word is typed, so the
        // note is written in that language.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(russian ? 0 : 1)->click();
        // The size is set before the word is typed, so the word is put in the box with this size
        // already in force.
        App().prefs.WordFont.font.setPointSize(points);
        TypeWord(f, "shore");
        QTextEdit* box = Child<QTextEdit>(f, "WordWindow");
        if (width)
            box->resize(width, box->height());
        // The text before the note is kept to show afterwards that the note was added to it and
        // changed nothing in it. It may hold more than the word, so just its end is checked.
        const QString written = box->toPlainText();
        QVERIFY(written.endsWith("shore"));
        f->Texts().ConspectButtonClick();
        const QString note = NotInConspectNote(false, russian);
        QTextDocument* doc = box->document();
        // Every line of the box lies inside its view.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QRectF r = doc->documentLayout()->blockBoundingRect(b);
            // The block's bottom is counted from the top of the document. Taking off the scroll
            // value gives its place in the view: a bottom at 150 with the bar at 30 lies at 120.
            QVERIFY2(r.bottom() - box->verticalScrollBar()->value() <= box->viewport()->height(),
                     qPrintable(QString("\"%1\" reaches %2 of %3")
                                    .arg(b.text())
                                    .arg(r.bottom())
                                    .arg(box->viewport()->height())));
        }
        QString shown, hint;
        // If the last line is still the word, the note found no room in the box and must be in the
        // label over it; otherwise the last line is the note.
        if (doc->lastBlock().text() != "shore") {
            // One character more than the old text takes in the line end between word and note, so
            // the comparison also proves that the note began on a new line.
            QCOMPARE(box->toPlainText().left(written.size() + 1), written + "\n");
            const QTextBlock last = doc->lastBlock();
            shown = last.text();
            hint = box->viewport()->toolTip();
            // One line means that the note was not wrapped; a note too wide for the box is
            // shortened instead.
            QCOMPARE(last.layout()->lineCount(), 1);
            if (!hint.isEmpty()) {
                // The hint shows where the note is.
                QTextCursor at(last);
                // Two characters into the note, so the point lies well inside it and not at the
                // edge of the line.
                at.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
                const QPoint p = box->cursorRect(at).center();
                QHelpEvent tip(QEvent::ToolTip, p, box->viewport()->mapToGlobal(p));
                QApplication::sendEvent(box->viewport(), &tip);
                // The hint is waited for, since a tooltip need not be up as soon as the event has
                // been sent.
                QTRY_COMPARE(QToolTip::text(), note);
                QToolTip::hideText();
                // and goes with the note.
                TypeWord(f, "shore");
                QVERIFY(box->viewport()->toolTip().isEmpty());
            }
            QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->isHidden());
        } else {
            QCOMPARE(box->toPlainText(), written);
            QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->isVisible());
            shown = Child<ClickLabel>(f, "ExtraOutLabel")->text();
            hint = Child<ClickLabel>(f, "ExtraOutLabel")->toolTip();
            // The shown text fits the label's width, so the label itself cuts nothing off and any
            // shortening is the one marked by "…".
            QVERIFY(Child<ClickLabel>(f, "ExtraOutLabel")->fontMetrics().horizontalAdvance(shown)
                    <= Child<ClickLabel>(f, "ExtraOutLabel")->width());
        }
        if (shown != note) {
            // A shortened note has to be a true beginning: without its last character, the "…", it
            // must match the start of the whole note. The hint then carries the rest.
            QVERIFY2(shown.endsWith(QChar(0x2026)) && note.startsWith(shown.chopped(1)), qPrintable(shown));
            QCOMPARE(hint, note);
        }
        if (points == 14 && !width)
            QCOMPARE(shown, note);   // the default font: whole, below the word
    }

    void conspectRedrawnOnResize()
    {
        DemoFixture d;
        TForm1* f = StartOn("keeper", "O", "k'i:p6");
        f->Texts().ConspectButtonClick();
        // Taken before the resize, since the new layout changes it.
        const int firstKeyColumn = Child<QTableWidget>(f, "Grid")->columnWidth(0);
        f->resize(f->width() + 120, f->height() + 80);
        // The resize alone must redraw the conspect; no button is pressed again. The view, its
        // number and the selected row have to survive it.
        QVERIFY(Child<QTableWidget>(f, "Grid")->isVisible());
        QCOMPARE(App().area.ShownText, 2);
        QCOMPARE(Child<QTableWidget>(f, "Grid")->width(), Child<QTextEdit>(f, "ConspectWindow")->width());
        QVERIFY(Child<QTableWidget>(f, "Grid")->width() > 582);
        QCOMPARE(Child<QTableWidget>(f, "Grid")->height(),
                 Child<QTextEdit>(f, "ConspectWindow")->height() - 52);
        // The second layout since start-up gives the key column 10 pixels more.
        QCOMPARE(Child<QTableWidget>(f, "Grid")->columnWidth(0), firstKeyColumn + 10);
        QCOMPARE(App().area.ConspectRows.at(App().area.SelectedConspectRow).key, QString("keeper"));
    }

    void clearClosesTheView_data()
    {
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::newRow("novella") << 1;
        QTest::newRow("conspect") << 2;
        QTest::newRow("main vocabulary") << 3;
        QTest::newRow("additional vocabulary") << 4;
    }
    void clearClosesTheView()
    {
        QFETCH(int, view);
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        QPushButton* buttons[] = {Child<QPushButton>(f, "NovellaButton"),
                                  Child<QPushButton>(f, "ConspectButton"), Child<QPushButton>(f, "OSButton"),
                                  Child<QPushButton>(f, "DSButton")};
        buttons[view - 1]->click();
        // The view must really be open first, or the empty state after Esc would prove nothing.
        QVERIFY(App().area.ShownText != ShownNone);
        QVERIFY(Child<QPushButton>(f, "PrintButton")->isEnabled());
        Type(QString(QChar(27)), Qt::Key_Escape);
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->document()->isEmpty());
        QVERIFY(Child<QTableWidget>(f, "Grid")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "ConspectWindow")->isHidden());
        QVERIFY(Child<QToolButton>(f, "BarBtn")->isHidden());
        QVERIFY(!Child<QPushButton>(f, "PrintButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "NovellaButton")->isEnabled());
        QVERIFY(Child<QPushButton>(f, "ConspectButton")->isEnabled());
        // The one Esc went to the view, so the word is still there.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("wreck"));
    }

    // A text too long for the memory left: the view closes, the learner is
    // told in the interface's language, and the program goes on.
    void outOfMemoryClosesTheView_data()
    {
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("russian");
        QTest::newRow("novella") << 1 << "nov" << true;
        QTest::newRow("conspect") << 2 << "cct" << true;
        QTest::newRow("main vocabulary") << 3 << "os" << false;
        QTest::newRow("additional vocabulary") << 4 << "ds" << true;
    }
    void outOfMemoryClosesTheView()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        QFETCH(bool, russian);
        // AddressSanitizer reserves a very large range of addresses for itself, so no useful limit
        // could be set with it.
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DemoFixture d;
        const QString path = d.folder() + "demo/" + file + ".htm";
        const QByteArray original = ReadBytes(path);
        {
            // The text followed by lines of words, just under the size limit.
            QByteArray big = original;
            const QByteArray line = QByteArray(70, 'w') + "\n";
            // The limit is 60 << 20 = 62914560 bytes. A line of 71 bytes is added while the sum
            // stays below it, so the file ends within one line of the limit and never reaches it.
            // Reserving first avoids copying the growing text again and again.
            big.reserve(60 << 20);
            while (big.size() + line.size() < (60 << 20))
                big += line;
            QVERIFY(WriteBytes(path, big));
        }
        // The windows start before the limit is set, so their own memory is taken by then and the
        // shortage falls on the opening of the text.
        TForm1* f = StartOn("wreck", "O", "rek");
        f->prefs.RussianInterface = russian;
        QPushButton* buttons[] = {Child<QPushButton>(f, "NovellaButton"),
                                  Child<QPushButton>(f, "ConspectButton"), Child<QPushButton>(f, "OSButton"),
                                  Child<QPushButton>(f, "DSButton")};
        {
            // The limit lives in this block alone, so the checks and the second opening run after
            // its end. The file of nearly 60 MiB has to be read, decoded and laid out within 256
            // << 20 = 268435456 bytes.
            AddressSpaceLimit limit(256 << 20);
            // If the limit could not be set, the text might simply open, so the test stops here.
            QVERIFY(limit.isSet());
            buttons[view - 1]->click();
        }
        QCOMPARE(App().ErrorForm->message(),
                 russian ? U("Не хватило памяти, чтобы показать этот текст.")
                         : QString("Not enough memory to show this text."));
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "TextWindow")->document()->isEmpty());
        QVERIFY(Child<QTableWidget>(f, "Grid")->isHidden());
        QVERIFY(Child<QTextEdit>(f, "ConspectWindow")->isHidden());
        QVERIFY(!Child<QPushButton>(f, "PrintButton")->isEnabled());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), QString("wreck"));
        // The view can be asked for again once the text fits.
        QVERIFY(WriteBytes(path, original));
        // The same windows go on after the failure, and the short file is opened in them without a
        // new start.
        QVERIFY(buttons[view - 1]->isEnabled());
        buttons[view - 1]->click();
        QVERIFY(App().area.ShownText != ShownNone);
        QVERIFY(Child<QPushButton>(f, "PrintButton")->isEnabled());
    }

    // With LEXORIN_SHOTS set to a folder, each view is saved there as a picture.
    void pictures()
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("LEXORIN_SHOTS"));
        if (dir.isEmpty())
            QSKIP("LEXORIN_SHOTS not set");
        DemoFixture d;
        TForm1* f = Start();
        // A fixed size keeps the pictures of different runs comparable.
        f->resize(900, 640);
        SetWord("port", "O", "p0:t=2");
        f->Texts().NovellaButtonClick();
        f->grab().save(dir + "/novella.png");
        f->Texts().OSButtonClick();
        f->grab().save(dir + "/os.png");
        f->Texts().DSButtonClick();
        // Unfolds just the section of known words, so the picture has both an open section and
        // folded lines.
        f->Texts().ShowDS("100");
        f->grab().save(dir + "/ds.png");
        SetWord("gale", "O", "ge1l");
        f->Texts().ConspectButtonClick();
        f->grab().save(dir + "/conspect.png");
        f->Texts().BarBtnClick();
        f->grab().save(dir + "/conspect-full.png");
        f->Texts().TextWindowClear();
        // "tidal" has no link in the novella, so this picture shows the text from its top, where
        // the first one shows it at the second "port".
        SetWord("tidal", "O", "t'a1dl");
        f->Texts().NovellaButtonClick();
        f->grab().save(dir + "/novella-top.png");
    }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
