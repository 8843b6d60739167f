// Phrase mode in the main window on the demo tail: phrases with the word
// highlighted and their source line, the phrase limit, the history of
// phrases, and the word panel over the transcription box.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "store/Package.h"
#include "texts/PhraseMarkup.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

// Drives the main window through phrase mode and compares what the word window shows with the
// state the drill keeps behind it. Tests reach a phrase in two ways: Write forces a chosen word
// and phrase into the drill and renders them, while clicks on NextButton let the drill draw its
// own. The highlight is read back from character colours, so expected and actual spans are
// compared as lists of document positions. Each test creates its DemoFixture before the window is
// started, and cleanup closes the window after the test has returned.
static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

namespace {

// The positions of the word window coloured in HighlightColor.
QList<int> Highlighted(QTextEdit* w)
{
    QList<int> positions;
    // characterCount includes the paragraph separator that ends the document, so one is taken off.
    // The separators between blocks still count, which makes these positions agree with indexes
    // into toPlainText, where each of them is a newline.
    const int n = w->document()->characterCount() - 1;
    for (int i = 0; i < n; ++i)
        if (ColourAt(w, i) == ToQColor(App().prefs.HighlightColor))
            positions << i;
    return positions;
}

// Expected counterpart of Highlighted: Range(12, 7) gives 12 to 18, and a length of 0 gives the
// empty list that stands for no highlight.
QList<int> Range(int from, int length)
{
    QList<int> list;
    for (int i = from; i < from + length; ++i)
        list << i;
    return list;
}

// Shows a stored phrase of a word as phrase mode does.
void Write(TForm1* f, const QString& word, const QString& stored)
{
    SetCurrent(App().drill, &RandomWord::Word, word);
    SetCurrent(App().drill, &RandomWord::Phrase, stored);
    // Cleared before rendering, so that a true found afterwards was set by this WriteAndBold call
    // and not left from an earlier phrase.
    DrillPoke(App().drill).HighlightDone = false;
    f->Word().WriteAndBold();
}

TForm1* StartPhraseMode()
{
    // The caller's fixture has to exist by now, since the window starts on its data. Item 1 of
    // ModeGroup is phrase mode and item 0 is word mode.
    TForm1* f = Start();
    f->ClearAll();
    Child<RadioGroup>(f, "ModeGroup")->item(1)->click();
    return f;
}

}   // namespace

class TestPhrase : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed and
    // returned early. The test's local fixture is already destroyed by then.
    void cleanup() { EndWindowTest(); }

    // WriteAndBold: the span coloured, the rest in the phrase font's colour,
    // and the olive source line below a gap line.
    void writeAndBold_data()
    {
        // The expected text begins with a newline because a phrase that fits the width is written
        // below an empty first line.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");   // the word window's plain text
        QTest::addColumn<QString>("coloured");   // the highlighted part
        QTest::newRow("inflected") << "rescue"
                                   << "The keeper rescued four sailors from the wreck."
                                   << "\nThe keeper rescued four sailors from the wreck."
                                   << "rescued";
        QTest::newRow("y dropped") << "gloomy"
                                   << "A gloomy sky hung low over the sea."
                                   << "\nA gloomy sky hung low over the sea."
                                   << "gloomy";
        // The # signs delimit the highlight by hand and are dropped from the shown text. They are
        // needed here because "swam against the tide" does not contain the word as stored, "swim
        // against the tide".
        QTest::newRow("marks") << "swim against the tide"
                               << "All her life she #swam against the tide#."
                               << "\nAll her life she swam against the tide."
                               << "swam against the tide";
        // An empty coloured part means that no position is highlighted and that HighlightDone
        // stays false.
        QTest::newRow("not found") << "foghorn"
                                   << "The fog came in."
                                   << "\nThe fog came in."
                                   << "";
        // The part in angle brackets moves to its own paragraph in round brackets, with its single
        // quotes made double. The blank before the bracket stays at the end of the phrase line.
        QTest::newRow("source")
            << "shallop"
            << "The crew went ashore in the shallop. <from the story 'Fire on the Cape'>"
            << U("\nThe crew went ashore in the shallop. \n\n(from the story \"Fire on the Cape\")")
            << "shallop";
    }
    void writeAndBold()
    {
        QFETCH(QString, word);
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(QString, coloured);
        DemoFixture d;
        TForm1* f = StartPhraseMode();
        QTextEdit* w = Child<QTextEdit>(f, "WordWindow");
        Write(f, word, stored);
        QCOMPARE(w->toPlainText(), text);
        QCOMPARE(App().drill.LastPhrase(), stored);
        // Field 0 is the empty line before the first newline and field 1 is the phrase line, so
        // the source line is not expected in CurrentPhrase.
        QCOMPARE(App().drill.CurrentPhrase(), text.section('\n', 1, 1));
        QCOMPARE(App().drill.HighlightDone(), !coloured.isEmpty());
        // For "inflected" the leading newline is position 0 and "rescued" begins at 12, giving 12
        // to 18. With nothing coloured, start 0 and size 0 give an empty list.
        const int start = coloured.isEmpty() ? 0 : int(text.indexOf(coloured));
        QCOMPARE(Highlighted(w), Range(start, int(coloured.size())));
        // The rest of the phrase line is in the phrase font.
        QCOMPARE(ColourAt(w, 1), ToQColor(App().prefs.PhraseFont.color));
        QTextCursor c(w->document());
        // QTextCursor::charFormat describes the character before the cursor, so position 2 reads
        // the first letter of the phrase, at position 1. In all rows the highlight starts further
        // on, so this letter has the plain phrase format.
        c.setPosition(2);
        QCOMPARE(c.charFormat().font().family(), App().prefs.PhraseFont.font.family());
        // The first block is the empty gap line; the phrase is in the block after it.
        QVERIFY(w->document()->begin().next().blockFormat().alignment().testFlag(Qt::AlignHCenter));
        if (stored.contains('<')) {
            const QTextBlock source = w->document()->lastBlock();
            QTextCursor s(source);
            // The cursor must pass the opening bracket first, as charFormat looks backwards and
            // would not describe the source text from the start of the block.
            s.movePosition(QTextCursor::NextCharacter);
            QCOMPARE(s.charFormat().foreground().color(), QColor(128, 128, 0));
            QCOMPARE(s.charFormat().font().family(), QString("Times New Roman"));
            QCOMPARE(s.charFormat().font().pointSize(), w->font().pointSize() - 1);
        }
    }

    // A phrase too long for the window's width goes on the first line with a
    // leading blank; the highlight follows it.
    void longPhrase()
    {
        DemoFixture d;
        TForm1* f = StartPhraseMode();
        // Forty times "word " plus "beacon." makes 207 characters.
        const QString stored = QString("word ").repeated(40) + "beacon.";
        Write(f, "beacon", stored);
        const QString text = Child<QTextEdit>(f, "WordWindow")->toPlainText();
        // The blank takes the place of the newline that shorter phrases get, and CurrentPhrase
        // includes it. It shifts the highlight by one: "beacon" starts at 200 in the stored phrase
        // and at 201 in the window, so 201 to 206 are coloured.
        QCOMPARE(text, " " + stored);
        QCOMPARE(App().drill.CurrentPhrase(), " " + stored);
        QCOMPARE(Highlighted(Child<QTextEdit>(f, "WordWindow")), Range(int(text.indexOf("beacon")), 6));
    }

    // Next in phrase mode draws phrases of the demo tail with their word
    // highlighted; the back step and Next walk the history of phrases.
    void drillAndHistory()
    {
        DemoFixture d;
        // Stops here if the demo package was not imported, since the draws below need its phrases.
        QVERIFY(d.imported);
        TForm1* f = StartPhraseMode();
        QStringList shown;
        QStringList stored;
        // Both lists run from oldest to newest, so index 5 is the last of the six phrases; the
        // history steps below count back from it.
        for (int i = 0; i < 6; ++i) {
            Child<QPushButton>(f, "NextButton")->click();
            shown << Child<QTextEdit>(f, "WordWindow")->toPlainText();
            stored << App().drill.LastPhrase();
            QVERIFY(!App().drill.CurrentWord().isEmpty());
            // Contained and not equal, because the window may also hold the gap line and a source
            // line.
            QVERIFY2(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains(App().drill.CurrentPhrase()),
                     qPrintable(App().drill.CurrentPhrase()));
            QCOMPARE(App().drill.HistoryEntry(0).Phrase, App().drill.LastPhrase());
            QCOMPARE(App().drill.HistoryEntry(0).Meaning, App().drill.CurrentMeaning());
            QCOMPARE(App().drill.HistoryEntry(0).PNomer, 1);
            // The expected markup is worked out from the same phrase, word and window width, as
            // the width decides between the gap line and the leading blank.
            const PhraseMarkup m = MarkUpPhrase(App().drill.LastPhrase(), App().drill.CurrentWord(), true,
                                                Child<QTextEdit>(f, "WordWindow")->width());
            QCOMPARE(Highlighted(Child<QTextEdit>(f, "WordWindow")),
                     m.highlightDone ? Range(m.textHighlightStart(), m.highlightLength) : QList<int>());
            QVERIFY(Child<QPushButton>(f, "ExampleButton")->isEnabled());
            // Words of type "G" are the ones for which the meaning button is expected to be
            // disabled.
            QCOMPARE(Child<QPushButton>(f, "MeaningButton")->isEnabled(), App().drill.CurrentType() != "G");
        }
        // Three steps back, three forward, then a new phrase.
        for (int k = 1; k <= 3; ++k) {
            // A right click is the back step. It has to be sent as a mouse event, because click()
            // carries no mouse button.
            QTest::mouseClick(Child<QPushButton>(f, "NextButton"), Qt::RightButton);
            QCOMPARE(App().drill.HistoryPos(), -k);
            // After k steps back the phrase is number 5 - k: 4, 3, then 2.
            QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), shown.at(5 - k));
            QCOMPARE(App().drill.LastPhrase(), stored.at(5 - k));
            QCOMPARE(App().drill.CurrentPhrase(),
                     MarkUpPhrase(stored.at(5 - k), App().drill.CurrentWord(), true,
                                  Child<QTextEdit>(f, "WordWindow")->width())
                         .shown);
        }
        // Going forward, k is the distance still left to the newest phrase, so the indexes are 3,
        // 4 and 5 and the position ends at 0.
        for (int k = 2; k >= 0; --k) {
            Child<QPushButton>(f, "NextButton")->click();
            QCOMPARE(App().drill.HistoryPos(), k == 0 ? 0 : -k);
            QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(), shown.at(5 - k));
        }
        Child<QPushButton>(f, "NextButton")->click();
        // Position 0 is the newest phrase reached by walking, while 1 follows a fresh draw. The
        // phrase that was newest is then one entry behind, at -1.
        QCOMPARE(App().drill.HistoryPos(), 1);
        QCOMPARE(App().drill.HistoryEntry(-1).Phrase, stored.at(5));
    }

    // With the limit on and L = 1, a round shows one phrase of each word; the
    // round label comes with the next round.
    void limitOnePhrasePerWord()
    {
        DemoFixture d;
        TForm1* f = StartPhraseMode();
        Child<QCheckBox>(App().Setting, "FrazeLimitBox")->setChecked(true);
        Child<QComboBox>(App().Setting, "FrazeLimitNumber")->setCurrentIndex(0);
        // ClearAll comes after both settings and before the first draw, so the whole first round
        // is drawn under the limit.
        f->ClearAll();
        Child<QPushButton>(f, "NextButton")->click();
        // The words with phrases in the query.
        QSet<QString> words;
        int rows = 0;
        for (App().drill.DrillRows().first(); !App().drill.DrillRows().eof();
             App().drill.DrillRows().next(), ++rows)
            words.insert(App().drill.DrillRows().asString("Word"));
        // More rows than distinct words means that at least one word has several phrases;
        // otherwise the limit would have nothing to hold back.
        QVERIFY(rows > words.size());
        QStringList round1 {App().drill.CurrentWord()};
        // Draws until an entry carries round number 2, whose word is left out of round1. The bound
        // of 200 ends the loop if the round never changes, and the check after it then fails.
        for (int i = 0; i < 200 && App().drill.HistoryEntry(0).PNomer == 1; ++i) {
            Child<QPushButton>(f, "NextButton")->click();
            if (App().drill.HistoryEntry(0).PNomer == 1)
                round1 << App().drill.CurrentWord();
        }
        QCOMPARE(App().drill.HistoryEntry(0).PNomer, 2);
        // Equal size and equal sets together prove that each word came exactly once; the set alone
        // would hide a repeated word.
        QCOMPARE(round1.size(), words.size());
        QCOMPARE(QSet<QString>(round1.begin(), round1.end()), words);
        QVERIFY(!Child<QLabel>(f, "KrugLabel")->isHidden());
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->text(), U("2-й круг"));
    }

    // A typed word without phrases: the message, in Courier New.
    void noPhrases()
    {
        DemoFixture d;
        TForm1* f = StartPhraseMode();
        Child<QComboBox>(f, "WordBox")->lineEdit()->setFocus();
        Child<QComboBox>(f, "WordBox")->lineEdit()->clear();
        QTest::keyClicks(Child<QComboBox>(f, "WordBox")->lineEdit(), "Zebra");
        QTest::keyClick(Child<QComboBox>(f, "WordBox")->lineEdit(), Qt::Key_Return);
        // The message quotes the word as it was typed, capital included.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->toPlainText(),
                 U("\nФразы со словом \"Zebra\" не найдены."));
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->font().family(), QString("Courier New"));
        QVERIFY(!Child<QPushButton>(f, "MeaningButton")->isEnabled());
        QVERIFY(!Child<QPushButton>(f, "ExampleButton")->isEnabled());
        QVERIFY(!App().drill.WorkListStale());
    }

    // Phrase mode widens the word panel over the open box and offers the
    // small open bar; t opens the box beside the narrowed panel and closes
    // it again; word mode shows the box again.
    void panelOverTheBox()
    {
        DemoFixture d;
        TForm1* f = Start();
        f->ClearAll();
        QVERIFY(f->Transcription().BoxOpen());
        const int W = f->TextAreaWidth();
        // In word mode the open box takes 302 pixels from the text area: with W at 800 the word
        // window would be 498 wide.
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W - 302);
        Child<RadioGroup>(f, "ModeGroup")->item(1)->click();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W);
        // isHidden tests the widget's own hide state, so the result does not depend on whether its
        // parent window is on screen.
        QVERIFY(!Child<QToolButton>(f, "OpenBarSmall")->isHidden());
        QVERIFY(Child<QToolButton>(f, "OpenBar")->isHidden());
        QVERIFY(Child<QToolButton>(f, "CloseBar")->isHidden());
        // The small bar starts 13 pixels before the right edge of the widened word window.
        QCOMPARE(Child<QToolButton>(f, "OpenBarSmall")->x(), Child<QTextEdit>(f, "WordWindow")->x() + W - 13);
        QVERIFY(!f->Transcription().InView());

        Child<QPushButton>(f, "NextButton")->click();
        // Lets pending events, repaints among them, run before the picture is taken.
        QTest::qWait(10);
        Child<QTextEdit>(f, "WordWindow")->grab().save("/tmp/phrase_wide.png");

        Child<QPushButton>(f, "NextButton")->setFocus();
        Type("t", Qt::Key_T);
        // The box was open before the panel covered it, so this t has to bring it into view and
        // not simply toggle it shut.
        QVERIFY(f->Transcription().BoxOpen());
        QVERIFY(!Child<QLabel>(f, "TranscriptionWindow")->isHidden());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W - 302);
        QVERIFY(Child<QToolButton>(f, "OpenBarSmall")->isHidden());
        QVERIFY(!Child<QToolButton>(f, "CloseBar")->isHidden());
        QVERIFY(f->Transcription().InView());
        Child<QPushButton>(f, "NextButton")->click();
        QTest::qWait(10);
        f->grab(QRect(140, 0, f->width() - 140, 110)).save("/tmp/phrase_box.png");

        Type("t", Qt::Key_T);
        QVERIFY(!f->Transcription().BoxOpen());
        QVERIFY(Child<QLabel>(f, "TranscriptionWindow")->isHidden());
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W);
        QVERIFY(!Child<QToolButton>(f, "OpenBarSmall")->isHidden());

        // Reopens the box, so that the return to word mode starts from an open box.
        Type("t", Qt::Key_T);
        Child<RadioGroup>(f, "ModeGroup")->item(0)->click();
        QCOMPARE(Child<QTextEdit>(f, "WordWindow")->width(), W - 302);
        QVERIFY(!Child<QLabel>(f, "TranscriptionWindow")->isHidden());
        QVERIFY(!Child<QToolButton>(f, "CloseBar")->isHidden());
        QVERIFY(Child<QToolButton>(f, "OpenBarSmall")->isHidden());
    }

    // The demo's phrase with a source line, drawn for a look.
    void grabSourceLine()
    {
        DemoFixture d;
        TForm1* f = StartPhraseMode();
        Write(f, "shallop", "The crew went ashore in the shallop. <from the story 'Fire on the Cape'>");
        QTest::qWait(10);
        // Unlike the pictures above, this save is checked, so the test needs a writable /tmp.
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->grab().save("/tmp/phrase_source.png"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestPhrase)
#include "tst_phrase.moc"
