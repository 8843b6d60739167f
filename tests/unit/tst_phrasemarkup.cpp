// The highlight of the word in a phrase, the phrase's layout and its source line;
// the examples' query and label texts and their walk.
#include <QtTest>

#include "texts/ExamplesText.h"
#include "texts/PhraseMarkup.h"

// Table-driven checks of the functions that prepare a phrase and its examples for display, with no
// window involved. The key drawn from a dictionary word is checked first, because the highlight
// cases rely on it to find the word in a phrase. The highlight, layout and source tests then pass
// phrases through MarkUpPhrase and compare different fields of its result. The remaining tests
// cover the examples' query, the label texts and the stepping through examples. No state is kept
// between tests.
class TestPhraseMarkup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by name: key_data fills the table, then key runs once per
    // row. Renaming one without the other leaves the test without its data.
    void key_data();
    void key();
    void highlight_data();
    void highlight();
    void layout_data();
    void layout();
    void source_data();
    void source();
    void examplesQuery();
    void countLabel();
    void exampleWalk();
};

void TestPhraseMarkup::key_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("key");
    QTest::newRow("verb") << "to go"
                          << "go";
    // The final y goes so that changed forms still match: "stud" is found in "studied", where
    // "study" would not be.
    QTest::newRow("final y") << "study"
                             << "stud";
    QTest::newRow("short y kept") << "day"
                                  << "day";
    // Losing "to " and losing the final y do not combine here: "to carry" gives "carry", not
    // "carr".
    QTest::newRow("verb ending in y") << "to carry"
                                      << "carry";
    // The bracket goes together with one neighbouring blank, so that "put off" has a single space
    // between its words.
    QTest::newRow("bracket part") << "put [sth] off"
                                  << "put off";
    QTest::newRow("bracket part 2") << "take [sb] in"
                                    << "take in";
    // With nothing after the bracket, the blank before it stays in the key.
    QTest::newRow("bracket at the end") << "dog [n]"
                                        << "dog ";
    QTest::newRow("unclosed bracket") << "cat [x"
                                      << "cat [x";
    QTest::newRow("capitals") << "London"
                              << "london";
}

void TestPhraseMarkup::key()
{
    QFETCH(QString, word);
    QFETCH(QString, key);
    QCOMPARE(PhraseKey(word), key);
}

void TestPhraseMarkup::highlight_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("coloured");   // "" when nothing is coloured
    QTest::newRow("whole word") << "I go home."
                                << "to go"
                                << "I go home."
                                << "go";
    // The match covers only "stud"; the highlight then runs on to the end of the word, giving
    // "studied".
    QTest::newRow("to the end of the word") << "She studied hard."
                                            << "study"
                                            << "She studied hard."
                                            << "studied";
    // A match may start in the middle of a word. Colouring begins at the match, not at the word's
    // start, and stops before the "!".
    QTest::newRow("inside a longer word") << "A good education!"
                                          << "cat"
                                          << "A good education!"
                                          << "cation";
    QTest::newRow("case-insensitive") << "Going home"
                                      << "to go"
                                      << "Going home"
                                      << "Going";
    // The key "put off" must appear as one unbroken run, so a phrase with "it" between the two
    // words gets no highlight.
    QTest::newRow("bracket part") << "Put it off, please."
                                  << "put [sth] off"
                                  << "Put it off, please."
                                  << "";
    QTest::newRow("phrasal key") << "He'll put off the trip"
                                 << "put [sth] off"
                                 << "He'll put off the trip"
                                 << "put off";
    QTest::newRow("ends at quote") << "say \"hello\" now"
                                   << "hello"
                                   << "say \"hello\" now"
                                   << "hello";
    QTest::newRow("ends at apostrophe") << "the dog's bone"
                                        << "dog"
                                        << "the dog's bone"
                                        << "dog";
    QTest::newRow("to the end of the phrase") << "walking"
                                              << "walk"
                                              << "walking"
                                              << "walking";
    QTest::newRow("first match only") << "a cat, a cat"
                                      << "cat"
                                      << "a cat, a cat"
                                      << "cat";
    QTest::newRow("not found") << "No such thing"
                               << "zebra"
                               << "No such thing"
                               << "";
    // The key "x" stands only at the last character, and a match starting there is not expected to
    // count.
    QTest::newRow("not at the last character") << "a b x"
                                               << "x"
                                               << "a b x"
                                               << "";
    // the scan resumes at the character that differed, so an overlapping start is passed by
    QTest::newRow("scan resumes at difference") << "aaab"
                                                << "aab"
                                                << "aaab"
                                                << "";
    // Marks in the phrase decide the highlight by themselves: "took" is coloured although the word
    // is "give".
    QTest::newRow("marked") << "He #took# it"
                            << "give"
                            << "He took it"
                            << "took";
    // The highlight reaches from the first mark to the last, and its length is counted after the
    // marks are removed: "a#b" becomes "ab", length 2.
    QTest::newRow("marked, inner marks dropped") << "#a#b#c"
                                                 << "x"
                                                 << "abc"
                                                 << "ab";
    // One mark has no partner, so it is only removed, leaving two blanks. The word is not searched
    // for either, although "took" is there.
    QTest::newRow("single mark") << "He # took"
                                 << "took"
                                 << "He  took"
                                 << "";
}

void TestPhraseMarkup::highlight()
{
    QFETCH(QString, phrase);
    QFETCH(QString, word);
    QFETCH(QString, shown);
    QFETCH(QString, coloured);
    const PhraseMarkup m = MarkUpPhrase(phrase, word, true, 582);
    QCOMPARE(m.shown, shown);
    QCOMPARE(m.highlightDone, !coloured.isEmpty());
    if (coloured.isEmpty()) {
        QCOMPARE(m.highlightLength, 0);
    } else {
        QCOMPARE(m.shown.mid(m.highlightStart, m.highlightLength), coloured);
        // The text field can have a line break in front of the shown phrase, so the start needs
        // its own offset there while the length is the same.
        QCOMPARE(m.text.mid(m.textHighlightStart(), m.highlightLength), coloured);
    }
}

void TestPhraseMarkup::layout_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("bibliography");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("isLong");
    // Each name gives the length with the trailing blank: 91 letters and a blank make 92.
    const QString p92 = QString(91, u'x') + " ";
    const QString p93 = QString(92, u'x') + " ";
    const QString p194 = QString(193, u'x') + " ";
    // At width 582 the limit is (582 div 6) * 2 = 97 * 2 = 194 characters; 194 still counts as
    // short and 195 as long.
    QTest::newRow("194 characters") << p194 << false << 582 << false;
    QTest::newRow("195 characters") << p194 + "y" << false << 582 << true;
    // A displayed source lowers the limit: 92 characters before the "<" are short, 93 are long.
    // With the source off, the same 93 are short again.
    QTest::newRow("92 with source") << p92 + "<Smith>" << true << 582 << false;
    QTest::newRow("93 with source") << p93 + "<Smith>" << true << 582 << true;
    QTest::newRow("93, source off") << p93 + "<Smith>" << false << 582 << false;
    QTest::newRow("narrow window") << QString(21, u'x') << false << 60 << true;   // (60 div 6) * 2 = 20
}

void TestPhraseMarkup::layout()
{
    QFETCH(QString, phrase);
    QFETCH(bool, bibliography);
    QFETCH(int, width);
    QFETCH(bool, isLong);
    // "zzz" occurs in none of the phrases, so no highlight can affect the layout being compared.
    const PhraseMarkup m = MarkUpPhrase(phrase, "zzz", bibliography, width);
    QCOMPARE(m.longPhrase, isLong);
    // Takes the part before the first "<", or the whole phrase if there is none. The source is cut
    // from the shown text even when the option is off.
    const QString p = phrase.section(u'<', 0, 0);
    if (isLong) {
        QCOMPARE(m.shown, " " + p);   // a long phrase on the first line after one blank
        QCOMPARE(m.text, " " + p);
    } else {
        QCOMPARE(m.shown, p);   // a short one on the second line
        QCOMPARE(m.text, "\n" + p);
    }
    // A long marked phrase loses the blank; the highlight still sits on the word.
    const PhraseMarkup marked = MarkUpPhrase(QString(200, u'x') + " #go#", "zzz", false, 582);
    QVERIFY(marked.longPhrase);
    QCOMPARE(marked.shown, QString(200, u'x') + " go");
    QCOMPARE(marked.text.mid(marked.textHighlightStart(), marked.highlightLength), QString("go"));
    // A long unmarked phrase is searched from its second character.
    const PhraseMarkup lng = MarkUpPhrase(QString(200, u'x') + " go", "to go", false, 582);
    // The added blank is index 0, the letters fill 1 to 200 and the inner blank is 201, so "go"
    // starts at 202.
    QCOMPARE(lng.highlightStart, 202);
}

void TestPhraseMarkup::source_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("bibliography");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sourceLine");
    // The angle brackets become round ones, and the apostrophes after the comma and before the
    // closing bracket become quotation marks.
    QTest::newRow("title in apostrophes") << "Text. <Smith, 'Title'>" << true << "Text. "
                                          << "(Smith, \"Title\")";
    QTest::newRow("option off") << "Text. <Smith, 'Title'>" << false << "Text. "
                                << "";
    // A blank is added after the comma. The second apostrophe stays, since more text follows it
    // before the closing bracket.
    QTest::newRow("after a comma") << "Go. <A,'B' c>" << true << "Go. "
                                   << "(A, \"B' c)";
    QTest::newRow("inner apostrophe kept") << "Go. <O'Neil, p. 5>" << true << "Go. "
                                           << "(O'Neil, p. 5)";
    // A "<" at the very start does not open a source; otherwise the phrase itself would be left
    // empty.
    QTest::newRow("first character is no source") << "<Hi> there" << true << "<Hi> there"
                                                  << "";
    // A "<" with nothing after it is still cut from the phrase but yields no source line, whereas
    // "<>" yields an empty pair of brackets.
    QTest::newRow("source at the last character") << "Hi <" << true << "Hi "
                                                  << "";
    QTest::newRow("two characters") << "Hi <>" << true << "Hi "
                                    << "()";
}

void TestPhraseMarkup::source()
{
    QFETCH(QString, phrase);
    QFETCH(bool, bibliography);
    QFETCH(QString, shown);
    QFETCH(QString, sourceLine);
    const PhraseMarkup m = MarkUpPhrase(phrase, "zzz", bibliography, 582);
    QCOMPARE(m.shown, shown);
    QCOMPARE(m.sourceLine, sourceLine);
    // These two checks do not use the row; they fix the boundary, with a gap needed at 2 and none
    // at 3.
    QVERIFY(SourceLineNeedsGap(2));
    QVERIFY(!SourceLineNeedsGap(3));
}

void TestPhraseMarkup::examplesQuery()
{
    // The apostrophe in the word is doubled because it stands inside an SQL string literal; a
    // single one would end the literal early. Empty phrases are excluded by the query itself.
    QCOMPARE(ExamplesQueryLines("o'clock", 12, false),
             QStringList({"Select Meaning, PNomer, Phrase from voc, phrases",
                          "where (voc.TN=phrases.NomerHvosta) and (voc.WNomer=phrases.NomerSlova) "
                          "and (Word='o''clock') and (WNomer=12) and (Phrase<>'')",
                          "order by Meaning, PNomer"}));
    const QStringList c = ExamplesQueryLines("go", 3, true);
    QCOMPARE(c.size(), 4);
    // The extra condition must come before the ordering line, so it is expected at index 2 of the
    // four lines.
    QCOMPARE(c[2], QString("and phrases.Konspekt=True"));
}

void TestPhraseMarkup::countLabel()
{
    QCOMPARE(CountLabelText(1, 3, true), QString::fromUtf8("(1 из 3)"));
    QCOMPARE(CountLabelText(12, 40, false), QString("(12 of  40)"));
    QCOMPARE(ExamplesLabelText(true), QString::fromUtf8("-  примеры"));
    QCOMPARE(ExamplesLabelText(false), QString("-  examples"));
    QCOMPARE(NoExamplesText(true), QString::fromUtf8("примеров не найдено"));
    QCOMPARE(NoExamplesText(false), QString("no examples"));
    QCOMPARE(ExamplesWordLabelText("go"), QString("\"Go\""));
}

void TestPhraseMarkup::exampleWalk()
{
    ExampleWalk w;
    w.count = 3;
    QList<QPair<int, int>> seen;   // (index, round)
    // Four presses over three examples show the wrap: the fourth returns to index 1 and raises the
    // round to 2.
    for (int press = 0; press < 4; ++press) {
        w.forward();
        seen.append({w.index, w.round});
    }
    QCOMPARE(seen, (QList<QPair<int, int>> {{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
    // The row counts from 0 and the index from 1, so index 1 is row 0 and index 3 is row 2.
    QCOMPARE(w.row, 0);
    // back from the first example of round 2: the last of round 1
    w.back();
    QCOMPARE(w.index, 3);
    QCOMPARE(w.round, 1);
    QCOMPARE(w.row, 2);
    w.back();
    w.back();
    QCOMPARE(w.index, 1);
    // in the first round the walk stops at the first example
    w.back();
    QCOMPARE(w.index, 1);
    QCOMPARE(w.round, 1);
    QCOMPARE(w.row, 0);
    // no rows: nothing moves, the walk stays fresh
    ExampleWalk none;
    none.forward();
    QVERIFY(none.fresh);
}

// Runs under a core application without a GUI, which is enough because the tests handle only
// strings and counters.
QTEST_GUILESS_MAIN(TestPhraseMarkup)
#include "tst_phrasemarkup.moc"
