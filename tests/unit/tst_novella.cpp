/*
 * Checks how the HTML of a novella becomes a NovellaView and how a head word is then found in it.
 * ParseNovella yields plain text, formatting runs, a link list and a word map, and their positions
 * refer to that plain text, not to the markup. Most slots parse the same fixture and locate words
 * by searching the result, so its spacing and line breaks are part of the expected numbers.
 * HeadWordOf and HomonymDigit are checked apart from the parser, while FindInNovella is run on
 * parsed views. The slots for limits and stray tags build shorter markup of their own.
 */
#include <QtTest>

#include "textsutil.h"
#include "texts/Novella.h"
#include "texts/Transcription.h"

namespace {

// A small novella: a head padded past 300 characters, the heading, and a
// body with links (one with a homonym digit), a named anchor, nested bold
// and italic, and a green run holding a link.
QString NovellaFixture(const QString& blanks = QString(12, u' '))
{
    QString head = QStringLiteral("<html><head><title>\"...TST/Demo\"</title>\n<meta name=\"x\" content=\"")
        + QString(300, u'x') + QStringLiteral("\">\n</head><body><font size=6><b>Пилот</b></font>\n");
    // The blanks go between the last sentence and its line feed, where they leave the visible
    // lines alone but can decide the indent of the header. The only other long run of blanks in
    // the body is the five before the first sentence.
    QString body =
        QStringLiteral(
            "<pre><p>\n"
            "     Жил-был <a href=\"os.htm#pilot\">pilot</a>, и <b>смелый <i>очень</i></b> он был.\n"
            "<a name=\"x\">якорь</a><font color=green>зелёный <a href=\"#\">ship</a> текст</font>\n"
            "Второй <a href=\"os.htm#pilot2\">pilot</a> прилетел.")
        + blanks + QStringLiteral("\n</pre></body></html>\n");
    return AsRead(head + body);
}

}   // namespace

class TestNovella : public QObject {
    Q_OBJECT
private slots:
    void headAndHeader()
    {
        const NovellaView v = ParseNovella(NovellaFixture());
        QCOMPARE(v.title, QStringLiteral("...TST/Demo"));
        QCOMPARE(v.ShownTailTitle, QStringLiteral("    (\"...TST/Demo\")"));
        // The heading field needs Koi2Win before it reads as Russian, whereas the same word inside
        // v.text is compared directly below.
        QCOMPARE(Koi2Win(v.ShownHeading), QStringLiteral("Пилот"));
        QCOMPARE(v.indent, 12);
        const QStringList lines = v.text.split(u'\n');
        QVERIFY(lines.size() > 4);
        QCOMPARE(lines.at(0), QString());
        QCOMPARE(lines.at(1), QString(12, u' ') + QStringLiteral("Пилот    (\"...TST/Demo\")"));
        QCOMPARE(lines.at(2), QString());
        // The body starts on line 3 (the line feed after "<p>"), so its first
        // text line is line 4.
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("     Жил-был pilot, и смелый очень он был."));
        QCOMPARE(lines.at(5), QStringLiteral("зелёный ship текст"));   // the named anchor is dropped
        QVERIFY(RunsInsideText(v));
        QCOMPARE(v.ShownTextLength, int(v.text.size()));
        QVERIFY(!v.text.contains(QStringLiteral("pre")));
    }

    // The longest run of blanks that still counts gives the indent. With 12 or 20 blanks that run
    // beats the five of the first sentence; a run of 25 is passed over and the five win. The rows
    // leave open where between 20 and 25 the bound lies.
    void titleIndent_data()
    {
        QTest::addColumn<QString>("blanks");
        QTest::addColumn<int>("indent");
        QTest::newRow("12 blanks") << QString(12, u' ') << 12;
        QTest::newRow("25 blanks do not count") << QString(25, u' ') << 5;   // the 5 before "Жил-был"
        QTest::newRow("20 blanks count") << QString(20, u' ') << 20;
    }
    void titleIndent()
    {
        QFETCH(QString, blanks);
        QFETCH(int, indent);
        QCOMPARE(ParseNovella(NovellaFixture(blanks)).indent, indent);
        // With no blanks to go by, the indent is 1 and not 0.
        QCOMPARE(NovellaIndent(QStringLiteral("short")), 1);
    }

    void linksAndWordMap()
    {
        const NovellaView v = ParseNovella(NovellaFixture());
        // Three and not four: the anchor with only a name is no link, while the one inside the
        // green run counts in its place in the text.
        QCOMPARE(v.NovellaLinks.size(), 3);
        QCOMPARE(v.NovellaLinks.at(0).word, QStringLiteral("pilot"));
        QCOMPARE(v.NovellaLinks.at(1).word, QStringLiteral("ship"));
        QCOMPARE(v.NovellaLinks.at(2).word, QStringLiteral("pilot"));
        for (const NovellaLink& l : v.NovellaLinks)
            QCOMPARE(v.text.mid(l.position, l.word.size()), l.word);

        // The map covers the word and one cell more, with the homonym digit.
        const auto [line1, col1] = LineColumn(v.text, v.NovellaLinks.at(0).position);
        // Lines count from 0. The word follows five blanks and "Жил-был ", so it starts in column
        // 13: cells 13 to 18 are filled, 12 and 19 are empty.
        QCOMPARE(line1, 4);
        QCOMPARE(v.map.cell(line1, col1), QStringLiteral("pilot"));
        QCOMPARE(v.map.cell(line1, col1 + 5), QStringLiteral("pilot"));
        QCOMPARE(v.map.cell(line1, col1 + 6), QString());
        QCOMPARE(v.map.cell(line1, col1 - 1), QString());
        const auto [line3, col3] = LineColumn(v.text, v.NovellaLinks.at(2).position);
        // The link list keeps the visible word "pilot", but the map cell carries "pilot2" from the
        // link's target. The click below splits that into the word and the digit, the digit
        // staying text.
        QCOMPARE(v.map.cell(line3, col3 + 5), QStringLiteral("pilot2"));

        const WordMapClick click = InterpretWordMapCell(v.map.cell(line3, col3 + 2), 1);
        QCOMPARE(click.kind, WordMapClick::Word);
        QCOMPARE(click.LookupWord, QStringLiteral("pilot"));
        QCOMPARE(click.LookupIndex, QStringLiteral("2"));
    }

    void runs()
    {
        const NovellaView v = ParseNovella(NovellaFixture());
        const int link = v.NovellaLinks.at(0).position;
        QVERIFY(RunAt(v, link, [](const TextRun& r) {
            return r.bold && r.color == QColor(0, 0, 255) && r.length == 5;
        }));
        const int bold = int(v.text.indexOf(QStringLiteral("смелый")));
        const int italic = int(v.text.indexOf(QStringLiteral("очень")));
        // The closing "</b>" after "</i>" ends the bold run too.
        QVERIFY(RunAt(v, bold, [](const TextRun& r) { return r.bold && !r.italic && r.length == 12; }));
        // Nested tags give two separate runs over the same text: the bold one spans "смелый
        // очень", 6 + 1 + 5 = 12 characters, and the italic one only the last 5.
        QVERIFY(RunAt(v, italic, [](const TextRun& r) { return r.italic && r.length == 5; }));
        const int green = int(v.text.indexOf(QStringLiteral("зелёный")));
        QVERIFY(RunAt(v, green, [](const TextRun& r) { return r.color == QColor(0, 160, 0); }));

        // Proportional text runs: from the first word character to the line
        // feed; none on the line that begins with a green run.
        auto textRunAt = [&](int pos) {
            return RunAt(v, pos,
                         [](const TextRun& r) { return r.font == RunFont::Variable && r.sizeDelta == 0; });
        };
        const int line4 = int(v.text.indexOf(QStringLiteral("Жил-был")));
        const TextRun* t = textRunAt(line4);
        QVERIFY(t);
        // The run stops just before the line feed, which stays outside it.
        QCOMPARE(v.text.at(t->start + t->length), QChar(u'\n'));
        QVERIFY(!textRunAt(green));
        // "зелёный ship текст" is 7 + 1 + 4 + 1 + 5 = 18 characters, so no proportional run may
        // start on that line or at its line feed. The next line gets its run again.
        for (const TextRun& r : v.runs)
            if (r.font == RunFont::Variable && r.sizeDelta == 0)
                QVERIFY(r.start < green || r.start > green + 18);
        QVERIFY(textRunAt(int(v.text.indexOf(QStringLiteral("Второй")))));

        // Header: heading bold underlined one point larger, title grey smaller.
        const int heading = int(v.text.indexOf(QStringLiteral("Пилот")));
        QVERIFY(RunAt(v, heading, [](const TextRun& r) {
            return r.bold && r.underline && r.font == RunFont::Fixed && r.sizeDelta == 1 && r.length == 5;
        }));
        const int title = int(v.text.indexOf(u'('));
        QVERIFY(RunAt(v, title, [](const TextRun& r) {
            return r.color == QColor(170, 170, 170) && r.sizeDelta == -2;
        }));
    }

    // The link column is an index into NovellaLinks, not a homonym number: the second "pilot" is
    // link 2 because "ship" stands between them. Counts 0 and 1 both mean the first match, and a
    // count beyond the last match finds nothing instead of falling back.
    void findTheWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("link");   // -1: not found
        QTest::newRow("no suffix: first") << "pilot" << 0 << 0;
        QTest::newRow("=1: first") << "pilot" << 1 << 0;
        QTest::newRow("=2: second") << "pilot" << 2 << 2;
        QTest::newRow("=3: none") << "pilot" << 3 << -1;
        QTest::newRow("inside green run") << "ship" << 0 << 1;
        QTest::newRow("case matters") << "Pilot" << 0 << -1;
        QTest::newRow("not linked") << "plane" << 0 << -1;
    }
    void findTheWord()
    {
        QFETCH(QString, word);
        QFETCH(int, count);
        QFETCH(int, link);
        const NovellaView v = ParseNovella(NovellaFixture());
        const TextTarget t = FindInNovella(v, HeadWord {word, count});
        if (link < 0) {
            QVERIFY(!t.found);
            QCOMPARE(t.position, 0);
            QCOMPARE(t.selectionLength, 0);
        } else {
            QVERIFY(t.found);
            QCOMPARE(t.position, v.NovellaLinks.at(link).position);
            QCOMPARE(t.selectionLength, int(word.size()));
        }
    }

    void headWordThroughRoot_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("count");
        QTest::newRow("O: itself") << "O"
                                   << "pilot" << 2;
        QTest::newRow("G: itself") << "G"
                                   << "pilot" << 2;
        QTest::newRow("D: root") << "D"
                                 << "root" << 1;
        QTest::newRow("Q: root") << "Q"
                                 << "root" << 1;
        QTest::newRow("I: root") << "I"
                                 << "root" << 1;
        QTest::newRow("V: root") << "V"
                                 << "root" << 1;
    }
    void headWordThroughRoot()
    {
        QFETCH(QString, type);
        QFETCH(QString, word);
        QFETCH(int, count);
        // The callback stands in for the lookup of the root word. Its word and its count both
        // differ from those of the word itself, so each row shows which source was used: O and G
        // take the digit 2 from the code, the other types take the callback's answer whole.
        const HeadWord h = HeadWordOf(type, QStringLiteral("pilot"), QStringLiteral("pailet=2"), [] {
            return HeadWord {QStringLiteral("root"), 1};
        });
        QCOMPARE(h.word, word);
        QCOMPARE(h.HomonymCount, count);
    }

    // A digit counts only in a code of at least four characters: "ab=3" gives 3, while "a=2" has
    // the same form but gives 0.
    void homonymDigit_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("digit");
        QTest::newRow("suffix 2") << "pailet=2" << 2;
        QTest::newRow("no suffix") << "pailet" << 0;
        QTest::newRow("three characters never") << "a=2" << 0;
        QTest::newRow("four characters") << "ab=3" << 3;
        QTest::newRow("empty") << "" << 0;
    }
    void homonymDigit()
    {
        QFETCH(QString, code);
        QFETCH(int, digit);
        QCOMPARE(HomonymDigit(code), digit);
    }

    void linkLimitAndMapBounds()
    {
        // 120 links on one line each: 100 are searchable, all are mapped
        // while the map has lines.
        QString body;
        for (int k = 0; k < 120; ++k)
            body += QStringLiteral("<a href=x>w%1</a>\n").arg(k);
        body += QString(1100, u'\n') + QStringLiteral("<a href=x>late</a>");
        const QString P = QStringLiteral("0123456789\"T\" =6><b>H</b> <p>") + body + QStringLiteral("</pre>");
        const NovellaView v = ParseNovella(P);
        // The list keeps w0 to w99. A later word such as w110 cannot be searched for, yet its map
        // cell is still filled, so the two limits are independent.
        QCOMPARE(v.NovellaLinks.size(), 100);
        QVERIFY(!FindInNovella(v, HeadWord {QStringLiteral("w110"), 0}).found);
        QVERIFY(FindInNovella(v, HeadWord {QStringLiteral("w99"), 0}).found);
        const int line110 = 3 + 110;
        QCOMPARE(v.map.cell(line110, 0), QStringLiteral("w110"));
        QCOMPARE(v.map.cell(1200, 0), QString());
        QVERIFY(RunsInsideText(v));
    }

    void manyRunsStopAtTheLimit()
    {
        QString body;
        for (int k = 0; k < 1500; ++k)
            body += QStringLiteral("<b>x</b>");
        const NovellaView v = ParseNovella(QStringLiteral("0123456789\"T\" =6><b>H</b> <p>") + body);
        int bold = 0;
        // The heading's run is bold too, but its font is Fixed; asking for an unchanged font
        // leaves only the runs of the body.
        for (const TextRun& r : v.runs)
            if (r.bold && r.font == RunFont::Unchanged)
                ++bold;
        QCOMPARE(bold, 1000);
        // Reaching the run limit costs formatting only, never text. Neither the title nor the
        // heading holds an "x", so the count is that of the body.
        QCOMPARE(v.text.count(u'x'), 1500);
    }

    void otherTagsDoNotStopFormatting()
    {
        const QString P = QStringLiteral("0123456789\"T\" =6><b>H</b> <p>\n<u>u</u> <b>bold</b>\n</pre>");
        const NovellaView v = ParseNovella(P);
        const int b = int(v.text.indexOf(QStringLiteral("bold")));
        QVERIFY(RunAt(v, b, [](const TextRun& r) { return r.bold && r.length == 4; }));
    }

    // The header is built even from nothing, so the text is never empty; hasBody is what tells
    // such a view from a real novella.
    void missingPiecesGiveWhatTheyCan()
    {
        const NovellaView empty = ParseNovella(QString());
        QCOMPARE(empty.text, QStringLiteral("\n     (\"\")\n\n"));   // indent 1 + "    (\"\")"
        QVERIFY(empty.NovellaLinks.isEmpty());
        QVERIFY(!empty.hasBody);
        QVERIFY(!FindInNovella(empty, HeadWord {QStringLiteral("pilot"), 0}).found);
        // A single line feed (an empty file as read).
        QVERIFY(!ParseNovella(QStringLiteral("\n")).hasBody);
    }

    // Cuts fall inside tags, quotes and words, and the last pass takes the whole text. A link may
    // sit exactly at the end of the text, hence "<=" for its position. The search result is not
    // looked at: the call only has to return for any cut.
    void everyCutParses()
    {
        const QString P = NovellaFixture();
        for (int k = 0; k <= P.size(); ++k) {
            const NovellaView v = ParseNovella(P.left(k));
            QVERIFY2(RunsInsideText(v), qPrintable(QString::number(k)));
            QCOMPARE(v.ShownTextLength, int(v.text.size()));
            for (const NovellaLink& l : v.NovellaLinks)
                QVERIFY(l.position >= 0 && l.position <= v.text.size());
            FindInNovella(v, HeadWord {QStringLiteral("pilot"), 2});
        }
    }
};

QTEST_GUILESS_MAIN(TestNovella)
#include "tst_novella.moc"
