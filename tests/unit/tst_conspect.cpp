#include <QtTest>

#include "app/Globals.h"
#include "textsutil.h"
#include "texts/ConspectLayout.h"

namespace {

// The expected row numbers in the tests rest on this order: 0 and 2 share the key "pilot", 1 has a
// two-word key, 3 comes from the break between the two tables, and 4 has a <br> in its text.
// Adding or moving a row shifts them all.
QString ConspectFixture()
{
    return AsRead(QStringLiteral("<html><head><title>\"...TST/Demo\"</title></head><body>\n"
                                 "<h1>Пилот</h1>\n"
                                 "<table>#\n"
                                 "<tr><td><a name=\"pilot1\"></a><b>pilot</b></td><td>\n"
                                 "Лётчик <b>смелый</b> и <font color=green>зелёный</font>\n"
                                 "</td></tr>#\n"
                                 "<tr><td><b>ship [n.]</b>, <a href=\"#\"><b>boat</b></a></td><td>\n"
                                 "Корабль.\n"
                                 "</td></tr>#\n"
                                 "<tr><td><a name=\"pilot2\"></a><b>pilot</b></td><td>\n"
                                 "Второй пилот\n"
                                 "</td></tr>\n"
                                 "</TABLE><TABLE>#\n"
                                 "<tr><td><b>air [v.]</b></td><td>\n"
                                 "Воздух<br>\n"
                                 "и небо\n"
                                 "</td></tr>\n"
                                 "</table></body></html>\n"));
}

// A fixed width for every character keeps the results free of installed fonts: "ship [n.]" has 9
// characters and so takes 63 pixels.
int SevenPerChar(const QString& s)
{
    return 7 * int(s.size());
}

}   // namespace

class TestConspect : public QObject {
    Q_OBJECT
private slots:
    void headerAndRows()
    {
        const ConspectView v = ParseConspect(ConspectFixture());
        QCOMPARE(v.ShownTailTitle, QStringLiteral("    (\"...TST/Demo\")"));
        // ShownHeading equals the readable heading only after Koi2Win, while header.text below
        // already holds it in readable form.
        QCOMPARE(Koi2Win(v.ShownHeading), QStringLiteral("Пилот"));
        QCOMPARE(v.header.text, QStringLiteral("\n        Пилот    (\"...TST/Demo\")\n"));
        QCOMPARE(v.header.base.sizeN, 960);
        // The heading starts at 9, after one newline and eight blanks, and is 5 characters long.
        QVERIFY(RunAt(v.header, 9, [](const TextRun& r) {
            return r.bold && r.color == QColor(255, 138, 21) && r.length == 5;
        }));
        // The heading ends at 14 and four blanks follow, so the title's opening bracket stands at
        // 18.
        QVERIFY(RunAt(v.header, 18, [](const TextRun& r) {
            return r.color == QColor(170, 170, 170) && r.sizeDelta == -2;
        }));

        QCOMPARE(v.rows.size(), 5);
        QStringList keys;
        for (const ConspectRow& r : v.rows)
            keys << r.key;
        // A leading "2" marks a key of two words, joined by a comma. The "*" is the separator row
        // made where one table ends and the next begins.
        QCOMPARE(keys, QStringList({"pilot", "2ship [n.],boat", "pilot", "*", "air [v.]"}));
        // The code is the number at the end of the anchor name: "pilot1" gives "1". A row without
        // a named anchor has an empty code.
        QCOMPARE(v.rows.at(0).code, QStringLiteral("1"));
        QCOMPARE(v.rows.at(1).code, QString());
        QCOMPARE(v.rows.at(2).code, QStringLiteral("2"));
        QVERIFY(v.rows.at(3).isSeparator());
        // One character dropped at each end of the cell; tags kept in the
        // markup only.
        QCOMPARE(v.rows.at(0).markup,
                 QStringLiteral("Лётчик <b>смелый</b> и <font color=green>зелёный</font>"));
        QCOMPARE(v.rows.at(0).text, QStringLiteral("Лётчик смелый и зелёный"));
        QCOMPARE(v.rows.at(1).text, QStringLiteral("Корабль."));
        // The <br> and the newline after it in the source give one line break in the text, not
        // two.
        QCOMPARE(v.rows.at(4).text, QStringLiteral("Воздух\nи небо"));
        QVERIFY(v.rows.at(1).isTwoWords());
        QCOMPARE(v.rows.at(1).firstWord(), QStringLiteral("ship"));
        QCOMPARE(v.rows.at(1).secondWord(), QStringLiteral("boat"));
    }

    // Counts 0 and 1 both mean the first matching row; a higher count picks a later match, or -1
    // when there are too few. A note in square brackets is not part of the word, so "air" finds
    // "air [v.]" but the full key finds nothing.
    void findTheWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << "pilot" << 0 << 0;
        QTest::newRow("=1") << "pilot" << 1 << 0;
        QTest::newRow("=2: second matching row") << "pilot" << 2 << 2;
        QTest::newRow("=3: none") << "pilot" << 3 << -1;
        QTest::newRow("key with a note") << "air" << 0 << 4;
        QTest::newRow("two-word key, first") << "ship" << 0 << 1;
        QTest::newRow("two-word key, second") << "boat" << 0 << 1;
        QTest::newRow("note alone is no word") << "air [v.]" << 0 << -1;
        QTest::newRow("missing") << "plane" << 0 << -1;
        QTest::newRow("separator") << "*" << 0 << 3;
    }
    void findTheWord()
    {
        QFETCH(QString, word);
        QFETCH(int, count);
        QFETCH(int, row);
        const ConspectView v = ParseConspect(ConspectFixture());
        QCOMPARE(FindInConspect(v.rows, HeadWord {word, count}), row);
    }

    // Row 1 has an empty key, which ends the search, so the "b" in row 2 is not reached.
    void findStopsAtAnEmptyKey()
    {
        QList<ConspectRow> rows(3);
        rows[0].key = "a";
        rows[2].key = "b";
        QCOMPARE(FindInConspect(rows, HeadWord {"b", 0}), -1);
    }

    void clicks()
    {
        const ConspectView v = ParseConspect(ConspectFixture());
        // The flag asks for the second word of a two-word key. A key of one word ignores it, as
        // "air" shows below.
        ConspectLookup l = ConspectKeyClick(v.rows.at(1), true);
        QVERIFY(l.valid);
        QCOMPARE(l.LookupWord, QStringLiteral("boat"));
        l = ConspectKeyClick(v.rows.at(1), false);
        QCOMPARE(l.LookupWord, QStringLiteral("ship"));
        l = ConspectKeyClick(v.rows.at(2), false);
        QCOMPARE(l.LookupWord, QStringLiteral("pilot"));
        // The row's code goes along with the word, so a click on the second "pilot" looks up that
        // entry and not the first.
        QCOMPARE(l.LookupIndex, QStringLiteral("2"));
        l = ConspectKeyClick(v.rows.at(4), true);
        QCOMPARE(l.LookupWord, QStringLiteral("air"));
        QVERIFY(!ConspectKeyClick(v.rows.at(3), false).valid);

        // The first argument drops the brackets, the second chooses Russian over English.
        QCOMPARE(NotInConspectNote(false, true), QStringLiteral("(в конспект не входит)"));
        QCOMPARE(NotInConspectNote(true, true), QStringLiteral("в конспект не входит"));
        QCOMPARE(NotInConspectNote(false, false), QStringLiteral("(not in the conspect)"));
        QCOMPARE(NotInConspectNote(true, false), QStringLiteral("not in the conspect"));
    }

    void layoutOfTheFixture()
    {
        ConspectView v = ParseConspect(ConspectFixture());
        ConspectLayoutInput in;
        in.rowHeight = ConspectDefaultRowHeight(12);
        QCOMPARE(in.rowHeight, 26);
        in.clientWidth = 600;
        in.boldWidth = SevenPerChar;
        in.regularWidth = SevenPerChar;
        in.FirstGridLayout = true;
        QList<ConspectRow> rows = v.rows;
        ConspectLayout l = ExpandGridRows(rows, in);
        // The longest key counts each word of a two-word key by itself.
        QCOMPARE(l.keyColumnWidth, 7 * 9 + 10);   // "ship [n.]", not "2ship [n.],boat"
        QCOMPARE(l.textColumnWidth, 600 - 73 - 2);
        // The first layout does not derive this from the client width: the sum used for the other
        // layout below would give 600 - 73 - 2 - 25 = 500.
        QCOMPARE(l.wrapWidth, 430);
        // Row 1 has a single line of text but is two units high, because each word of its key
        // needs a line.
        QCOMPARE(l.rowHeights, QList<int>({26, 52, 26, 26, 52}));   // two-word key; "<br>"
        // The '@' goes in front of the newline. ConspectCellLines cuts there and drops both the
        // '@' and the character after it.
        QCOMPARE(rows.at(4).markup, QStringLiteral("Воздух<br>@\nи небо"));
        const QList<CellLine> lines = ConspectCellLines(rows.at(4).markup);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).at(0).text, QStringLiteral("Воздух"));
        QCOMPARE(lines.at(1).at(0).text, QStringLiteral("и небо"));

        in.FirstGridLayout = false;
        // ExpandGridRows has put its '@' marks into the old copy, so the rows are taken afresh.
        rows = v.rows;
        l = ExpandGridRows(rows, in);
        QCOMPARE(l.keyColumnWidth, 7 * 9 + 20);
        QCOMPARE(l.wrapWidth, 600 - 83 - 2 - 25);
    }

    void rowHeights_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("heights");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("4") << 4 << 4;
        // Five lines share four units of height: at the line step of 18 they take 90 pixels, and 4
        // * 26 is 104.
        QTest::newRow("5 becomes 4") << 5 << 4;
        QTest::newRow("6") << 6 << 6;
    }
    void rowHeights()
    {
        QFETCH(int, lines);
        QFETCH(int, heights);
        // Words of 9 characters + blank at 10 pixels each, wrap width 430:
        // four words to a line (the fifth would pass 430).
        QStringList words;
        for (int k = 0; k < lines * 4; ++k)
            words << QStringLiteral("word%1").arg(k, 5, 10, QChar(u'0'));
        ConspectRow row;
        row.key = "k";
        row.text = words.join(u' ');
        row.markup = QStringLiteral("<i>") + row.text + QStringLiteral("</i>");
        QList<ConspectRow> rows {row};
        ConspectLayoutInput in;
        in.rowHeight = 26;
        in.clientWidth = 700;
        in.boldWidth = [](const QString& s) { return 10 * int(s.size()); };
        in.regularWidth = in.boldWidth;
        const ConspectLayout l = ExpandGridRows(rows, in);
        QCOMPARE(l.rowHeights.at(0), heights * 26);
        // The break count follows the real number of lines, so five lines still hold four '@'
        // marks although the height is only four units.
        QCOMPARE(rows.at(0).markup.count(u'@'), lines - 1);
        const QList<CellLine> cell = ConspectCellLines(rows.at(0).markup);
        QCOMPARE(cell.size(), lines);
        QCOMPARE(cell.at(0).at(0).text.split(u' ').size(), 4);
        QVERIFY(cell.at(0).at(0).italic);
    }

    void cellStylesAndOffsets()
    {
        // The first line splits into "a ", "b", " ", "c", "d" and "e". The unknown closing tag
        // </x> ends the italics, and </font> brings the colour back to black before "d".
        const QList<CellLine> lines =
            ConspectCellLines(QStringLiteral("a <b>b</b> <font color=m>c</font><i>d</x>e@ <f=g>f"));
        QCOMPARE(lines.size(), 2);
        const CellLine& l0 = lines.at(0);
        QCOMPARE(l0.size(), 6);
        QVERIFY(l0.at(1).bold);
        QVERIFY(!l0.at(2).bold);
        QCOMPARE(l0.at(3).color, QColor(176, 32, 32));
        QVERIFY(l0.at(4).italic);
        QCOMPARE(l0.at(4).color, QColor(0, 0, 0));
        QVERIFY(!l0.at(5).italic);
        QCOMPARE(lines.at(1).at(0).text, QStringLiteral("f"));
        QCOMPARE(lines.at(1).at(0).color, QColor(0, 160, 0));

        QCOMPARE(ConspectTextTop(1, false, 12), 3);
        QCOMPARE(ConspectTextTop(1, true, 12), 15);
        QCOMPARE(ConspectTextTop(2, false, 12), 7);
        QCOMPARE(ConspectTextTop(5, false, 12), 6);
        QCOMPARE(ConspectTextTop(6, false, 12), 0);
        QCOMPARE(ConspectLineStep(26, 12), 18);
        QCOMPARE(ConspectLineStep(22, 10), 18);
        QCOMPARE(ConspectTextLeft(12), 8);
        // Heights scale from 26 at size 12: 9 * 26 / 12 is 19.5, and 15 * 26 / 12 is 32.5.
        QCOMPARE(ConspectDefaultRowHeight(9), 20);   // 19.5 rounds to even
        QCOMPARE(ConspectDefaultRowHeight(15), 32);   // 32.5 rounds to even
    }

    void rowLimit()
    {
        // There are no <table> or <tr> tags here, yet the rows are still found. Entries run from
        // w0 to w149, and those after w100 are dropped without an error.
        QString P = QStringLiteral("0123456789\"T\"<h1>H</h1>#");
        for (int k = 0; k < 150; ++k)
            P += QStringLiteral("<b>w%1</b><td>\nx\n</td>#").arg(k);
        const ConspectView v = ParseConspect(P);
        QCOMPARE(v.rows.size(), ConspectRowLimit);
        QCOMPARE(v.rows.last().key, QStringLiteral("w100"));
    }

    // Cuts the page after every character, from nothing up to the whole, so that tags, quotes and
    // cells end halfway. The parsed rows must still go through layout, splitting, clicking and
    // searching.
    void everyCutParses()
    {
        const QString P = ConspectFixture();
        for (int k = 0; k <= P.size(); ++k) {
            const ConspectView v = ParseConspect(P.left(k));
            QVERIFY(RunsInsideText(v.header));
            QVERIFY(v.rows.size() <= ConspectRowLimit);
            QList<ConspectRow> rows = v.rows;
            ConspectLayoutInput in;
            in.clientWidth = 300;
            // Even cuts use the first layout and odd cuts the other, so both meet broken input.
            in.FirstGridLayout = (k % 2) == 0;
            in.boldWidth = SevenPerChar;
            in.regularWidth = SevenPerChar;
            const ConspectLayout l = ExpandGridRows(rows, in);
            QCOMPARE(l.rowHeights.size(), rows.size());
            for (const ConspectRow& r : rows) {
                // The results are ignored: these calls only have to return on whatever markup and
                // key the cut has left.
                ConspectCellLines(r.markup);
                ConspectKeyClick(r, true);
            }
            FindInConspect(v.rows, HeadWord {"pilot", 2});
        }
        QVERIFY(!ParseConspect(QString()).hasTable);
    }

    void narrowWrapStillEnds()
    {
        // A wrap width below one character still moves on by one each line.
        ConspectRow row;
        row.key = "k";
        row.text = QStringLiteral("abcdef ghij");
        row.markup = row.text;
        QList<ConspectRow> rows {row};
        ConspectLayoutInput in;
        // The key column is 7 + 20 = 27 wide, which leaves 40 - 27 - 2 = 11 for the text and 11 -
        // 25 = -14 for wrapping.
        in.clientWidth = 40;   // text column 40 - key - 2, wrap width negative
        in.FirstGridLayout = false;
        in.boldWidth = SevenPerChar;
        in.regularWidth = SevenPerChar;
        const ConspectLayout l = ExpandGridRows(rows, in);
        QVERIFY(l.wrapWidth < 0);
        // At most one break per character shows that the wrapping moved forward each time.
        QVERIFY(rows.at(0).markup.count(u'@') <= int(row.text.size()));
        QVERIFY(l.rowHeights.at(0) >= 26);
    }
};

// No GUI application is started, so the tests need no display.
QTEST_GUILESS_MAIN(TestConspect)
#include "tst_conspect.moc"
