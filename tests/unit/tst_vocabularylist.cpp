/*
 * Feeds small vocabulary pages to ParseMainVocabulary and ParseAdditionalVocabulary and checks the
 * view that comes back: its text, the runs that give the text its looks, and the map from line and
 * column to a clickable word. A check finds a word in the view's text by search, then hands the
 * offset to RunAt for its look, or turns it into a line and column for its map cell. The
 * additional list also takes three digits that fold or unfold its sections, and foldedSections
 * follows a click on a folded line through to the digits of the next view. The tests keep no state
 * between them, so each parses what it needs and they can run in any order.
 */
#include <QtTest>

#include "textsutil.h"
#include "texts/VocabularyList.h"

namespace {

QString MainFixture()
{
    return AsRead(
        QStringLiteral("<html><head><title>\"...TST/Demo\"</title></head><body>\n"
                       "<pre>\n"
                       "<a name=\"bank1\"></a><b>bank</b> [bank] - 1. берег\n"
                       "2. банк <i>(финансовый)</i>\n"
                       "продолжение\n"
                       "<a name=\"bank2\"></a><b>bank</b> [bank] - крен <font color=green>(самолёта)</font>\n"
                       "<b>ship</b> <a name=\"ship3\"></a>\n"
                       "[Sip] - корабль\n"
                       "<h3>Заголовок</h3>"
                       "<b>air</b> [e@] - <B>воздух</B>\n"
                       "</pre></body></html>\n"));
}

// Six sections, each opened by an image. With the digits "000" three of them fold (Уже известные,
// Неупотребимые, На заметку) and three stay open. The three empty lines before pilotage are there
// for continuationAndEmptyLines.
QString AdditionalFixture()
{
    return AsRead(QStringLiteral("<html><head><title>\"...TST/Demo\"</title></head><body>\n"
                                 "<pre>\n"
                                 "<img src=\"../ga.gif\"> Уже известные слова\n"
                                 "<b>cat, dog; mouse</b>\n"
                                 "<img src=\"../c.gif\"> Неупотребимые\n"
                                 "<b>thou</b> [Dau] - ты\n"
                                 "<img src=\"../rd.gif\"> Слова\n"
                                 "<b>pilot</b> [pail] - лётчик\n"
                                 "на самолёте\n"
                                 "\n"
                                 "\n"
                                 "\n"
                                 "<b>pilotage</b> [pailetidZ] - пилотаж\n"
                                 "<img src=\"../gd.gif\"> Идиомы\n"
                                 "<b>in the air</b> - в воздухе\n"
                                 "<img src=\"../u.gif\"> На заметку\n"
                                 "<b>note</b> - заметка\n"
                                 "<img src=\"../v.gif\"> Без перевода\n"
                                 "<b>Boeing, Airbus</b>\n"
                                 "</pre></body></html>\n"));
}

// The map cell over the first occurrence of `word` at or after `from`.
QString CellOver(const VocabularyView& v, const QString& word, int from = 0)
{
    // A plain substring search: a word that also occurs inside an earlier one gives the cell found
    // there. Pass `from` to reach a later occurrence, as mainEntries does for the second bank.
    const int at = int(v.text.indexOf(word, from));
    // A marker and not an empty string, because an empty string is what the map gives where no
    // cell lies; a word lost from the text then fails with a message of its own.
    if (at < 0)
        return QStringLiteral("<missing>");
    const auto [line, col] = LineColumn(v.text, at);
    return v.map.cell(line, col);
}

}   // namespace

// QtTest runs each private slot as a test and calls a slot ending in _data first, to fill the rows
// for the test of that name. As the class stands in a .cpp file, the .moc include at the end is
// needed for its Q_OBJECT code.
class TestVocabularyList : public QObject {
    Q_OBJECT
private slots:
    // Transcriptions after a head word and at a line's start show in the
    // symbols the word box draws, both lines on one, the labels in front of
    // their lines in the box's label look; what follows keeps its runs and
    // the head words their cells.
    void transcriptionsInSymbols_data()
    {
        QTest::addColumn<bool>("mainList");
        QTest::newRow("main") << true;
        QTest::newRow("additional") << false;
    }
    void transcriptionsInSymbols()
    {
        QFETCH(bool, mainList);
        // One page serves both rows, so the two parsers must agree on all of it. The entries are a
        // transcription with two variants and a label, one that starts a line, one with a stress
        // mark and a partial variant, and one whose bracket never closes.
        const QString P =
            AsRead(QStringLiteral("<html><head><title>\"...TST/Demo\"</title></head><body>\n<pre>\n"
                                  "<b>shore</b> [$0:;#A$0:r] - <i>сущ.</i> берег\n"
                                  "<b>ship</b>\n"
                                  "[$1p] - корабль\n"
                                  "<b>lantern</b> [l'@nt6n;-t3:n] - <B>фонарь</B>\n"
                                  "<b>open</b> [unclosed - открытый\n"
                                  "</pre></body></html>\n"));
        const VocabularyView v =
            mainList ? ParseMainVocabulary(P, false) : ParseAdditionalVocabulary(P, "111", false);
        // In the source ";" parts the variants and "#" marks a label: "$0:;#A$0:r" comes out as
        // "ʃɔː, A ʃɔːr", with a comma and a blank for the one and a blank after the letter for the
        // other.
        QVERIFY2(v.text.contains(QString::fromUtf8("shore [ʃɔː, A ʃɔːr] - сущ. берег")), qPrintable(v.text));
        QVERIFY(v.text.contains(QString::fromUtf8("\n[ʃɪp] - корабль")));
        QVERIFY(v.text.contains(QString::fromUtf8("lantern [lˈæntən, -tɜːn] - фонарь")));
        // Without a closing bracket nothing is converted: the text stays as written, and the head
        // word still gets its cell, as the last loop checks.
        QVERIFY(v.text.contains(QStringLiteral("open [unclosed - ")));
        // The symbols in the box's face.
        for (const char* t : {"[ʃɔː, A ʃɔːr]", "[ʃɪp]", "[lˈæntən, -tɜːn]"}) {
            const int at = int(v.text.indexOf(QString::fromUtf8(t)));
            // The length is counted in UTF-16 units, as the view's text is, and takes in both
            // brackets: "[ʃɪp]" is 5 units but 7 bytes, so the length of the char string would not
            // do.
            QVERIFY(RunAt(v, at, [t](const TextRun& r) {
                return r.font == RunFont::Transcription && r.length == QString::fromUtf8(t).size();
            }));
        }
        // The label has a run of its own, one character long, within the stretch that the
        // transcription's run covers from bracket to bracket.
        const int label = int(v.text.indexOf(QStringLiteral("A ʃɔːr")));
        QVERIFY(RunAt(v, label, [](const TextRun& r) {
            return r.bold && r.color == QColor(192, 128, 128) && r.length == 1;
        }));
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("сущ."))),
                      [](const TextRun& r) { return r.italic && r.color == QColor(112, 112, 112); }));
        // The case of the tag counts: a capital <B> gives grey bold text, while a small <b> marks
        // a head word.
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("фонарь"))),
                      [](const TextRun& r) { return r.bold && r.color == QColor(96, 96, 96); }));
        for (const char* w : {"shore", "ship", "lantern", "open"})
            QCOMPARE(CellOver(v, w), QString(w));
    }

    void files()
    {
        // The name is built from the folder, a "c" when the last argument is true, "o" for the
        // main or "d" for the additional list, then "s.htm".
        QCOMPARE(VocabularyFile("tst", true, false), QStringLiteral("tst/os.htm"));
        QCOMPARE(VocabularyFile("tst", false, false), QStringLiteral("tst/ds.htm"));
        QCOMPARE(VocabularyFile("tst", true, true), QStringLiteral("tst/cos.htm"));
        QCOMPARE(VocabularyFile("tst", false, true), QStringLiteral("tst/cds.htm"));
        // The digits are read as a decimal number and added to 4000, so "011" gives 4011. The main
        // list has the single number 3, which mainEntries checks.
        QCOMPARE(AdditionalShownText("000"), 4000);
        QCOMPARE(AdditionalShownText("100"), 4100);
        QCOMPARE(AdditionalShownText("011"), 4011);
    }

    void headers_data()
    {
        QTest::addColumn<bool>("mainList");
        QTest::addColumn<bool>("coverage");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("listLine");
        QTest::newRow("main") << true << false << "        \"...TST/Demo\" - основной словник к новелле" << 4;
        QTest::newRow("main, conspects")
            << true << true << "        \"...TST/Demo\" - основной словник к конспекту" << 4;
        QTest::newRow("additional") << false << false
                                    << "        \"...TST/Demo\" - дополнительный словник к новелле" << 2;
        QTest::newRow("additional, conspects")
            << false << true << "        \"...TST/Demo\" - дополнительный словник к конспекту" << 2;
    }
    void headers()
    {
        QFETCH(bool, mainList);
        QFETCH(bool, coverage);
        QFETCH(QString, line);
        QFETCH(int, listLine);
        const VocabularyView v = mainList ? ParseMainVocabulary(MainFixture(), coverage)
                                          : ParseAdditionalVocabulary(AdditionalFixture(), "000", coverage);
        const QStringList lines = v.text.split(u'\n');
        QCOMPARE(lines.at(0), QString());
        QCOMPARE(lines.at(1), line);
        // For the additional list, with listLine 2, this loop does not run at all.
        for (int k = 2; k < listLine; ++k)
            QCOMPARE(lines.at(k), QString());
        QCOMPARE(v.ShownTailTitle, QStringLiteral("\"...TST/Demo\""));
        QCOMPARE(v.listLine, listLine);
        const QColor titleColor = mainList ? QColor(0, 144, 144) : QColor(144, 160, 0);
        // Offset 9 is the opening quote: the first newline takes offset 0 and the eight blanks
        // take 1 to 8. The coloured run is the quoted title alone, 13 characters with its quotes,
        // without the words after it.
        QVERIFY(
            RunAt(v, 9, [&](const TextRun& r) { return r.bold && r.color == titleColor && r.length == 13; }));
        QVERIFY(RunsInsideText(v));
    }

    void mainEntries()
    {
        const VocabularyView v = ParseMainVocabulary(MainFixture(), false);
        QCOMPARE(v.ShownText, 3);
        // The walk starts at the first "<b>": the first anchor is not seen.
        QCOMPARE(CellOver(v, "bank"), QStringLiteral("bank"));
        // The search starts at продолжение, which lies between the two bank entries, so it cannot
        // find the first one again.
        const int second =
            int(v.text.indexOf(QStringLiteral("bank"), v.text.indexOf(QStringLiteral("продолжение"))));
        QCOMPARE(CellOver(v, "bank", second), QStringLiteral("bank2"));
        // The map covers one cell after the word.
        const auto [line, col] = LineColumn(v.text, second);
        QCOMPARE(v.map.cell(line, col + 4), QStringLiteral("bank2"));
        QCOMPARE(v.map.cell(line, col + 5), QString());
        // An anchor at column 5 or more appends its digit to the line's cells.
        QCOMPARE(CellOver(v, "ship"), QStringLiteral("ship3"));
        // No anchor stands on this line, so the cell is the bare word with no digit.
        QCOMPARE(CellOver(v, "air"), QStringLiteral("air"));

        const QStringList lines = v.text.split(u'\n');
        QCOMPARE(lines.at(4), QStringLiteral("   bank [bank] - 1. берег"));
        QCOMPARE(lines.at(5), QStringLiteral("   2. банк (финансовый)"));
        QCOMPARE(lines.at(6), QStringLiteral("   продолжение"));
        // A transcription that begins a line keeps the fixed font: no text
        // run starts on it.
        const int sip = int(v.text.indexOf(QStringLiteral("[Sip]")));
        QCOMPARE(v.text.at(sip - 1), QChar(u'\n'));
        // No small text run may touch the five characters from sip to sip + 4. The blank at sip +
        // 5 is ruled out as a start too, so the earliest a run may begin is the dash at sip + 6.
        for (const TextRun& r : v.runs)
            if (r.font == RunFont::Variable && r.sizeDelta == -1)
                QVERIFY(r.start > sip + 5 || r.start + r.length <= sip);
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("корабль"))),
                      [](const TextRun& r) { return r.font == RunFont::Variable && r.sizeDelta == -1; }));
        // After "1. " a continuation line not starting with a digit starts
        // its text run two characters earlier.
        const int cont = int(v.text.indexOf(QStringLiteral("продолжение")));
        // The line is indented by three blanks, so cont - 2 is the second of them.
        QVERIFY(RunAt(v, cont - 2, [](const TextRun& r) { return r.font == RunFont::Variable; }));
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("2. банк"))),
                      [](const TextRun& r) { return r.font == RunFont::Variable; }));
        // Heading: a blank before, its own line after.
        const int h = int(v.text.indexOf(QStringLiteral("Заголовок")));
        // The page has no line break between the heading and the next word. The newline at h + 9,
        // just past the nine letters, is therefore put in by the parser.
        QCOMPARE(v.text.at(h - 1), QChar(u' '));
        QCOMPARE(v.text.at(h + 9), QChar(u'\n'));
        QVERIFY(
            RunAt(v, h, [](const TextRun& r) { return r.font == RunFont::Variable && r.sizeDelta == 1; }));
        // Looks: head word, "<B>", green font.
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("ship"))), [](const TextRun& r) {
            return r.bold && r.color == QColor(96, 0, 160) && r.length == 4;
        }));
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("воздух"))),
                      [](const TextRun& r) { return r.bold && r.color == QColor(96, 96, 96); }));
        QVERIFY(RunAt(v, int(v.text.indexOf(QStringLiteral("(самолёта)"))),
                      [](const TextRun& r) { return r.color == QColor(0, 176, 0); }));
    }

    void foldedSections()
    {
        const VocabularyView v = ParseAdditionalVocabulary(AdditionalFixture(), "000", false);
        QCOMPARE(v.ShownText, 4000);
        // These titles are the parser's own: the page says "Уже известные слова" and "На заметку",
        // the view " Уже известные" and " Взять на заметку".
        for (const char* title : {" Уже известные >>>", " Неупотребимые >>>", " Взять на заметку >>>"})
            QVERIFY2(v.text.contains(QString::fromUtf8(title) + u'\n'), title);
        QVERIFY(!v.text.contains(QStringLiteral("cat")));
        QVERIFY(!v.text.contains(QStringLiteral("thou")));
        QVERIFY(!v.text.contains(QStringLiteral("note")));
        QVERIFY(v.text.contains(QStringLiteral("pilot")));

        const auto [gLine, gCol] = LineColumn(v.text, int(v.text.indexOf(QStringLiteral(" Уже"))));
        QCOMPARE(gCol, 0);
        // The folded line has 18 characters, in columns 0 to 17. Its leading blank has no cell,
        // and the cells run one past the end, to column 18, so that 19 is empty again. The *Z line
        // has 21 characters and likewise still answers at column 21.
        QCOMPARE(v.map.cell(gLine, 0), QString());
        QCOMPARE(v.map.cell(gLine, 1), QStringLiteral("*G"));
        QCOMPARE(v.map.cell(gLine, 18), QStringLiteral("*G"));
        QCOMPARE(v.map.cell(gLine, 19), QString());
        const auto [zLine, zCol] = LineColumn(v.text, int(v.text.indexOf(QStringLiteral(" Взять"))));
        QCOMPARE(v.map.cell(zLine, 21), QStringLiteral("*Z"));
        const auto [xLine, xCol] = LineColumn(v.text, int(v.text.indexOf(QStringLiteral(" Неупотребимые"))));
        QCOMPARE(v.map.cell(xLine, 5), QStringLiteral("*X"));

        // A click on the first folded line unfolds it: ShowDS with "100".
        WordMapClick c = InterpretWordMapCell(v.map.cell(gLine, 5), v.ShownText);
        // The click needs the view's number as well as the cell, since the new digits are worked
        // out from the ones now shown: 4000 with *G gives "100".
        QCOMPARE(c.kind, WordMapClick::SectionSwitch);
        QCOMPARE(c.GXZ, QStringLiteral("100"));
        QCOMPARE(AdditionalShownText(c.GXZ), 4100);
        // The digits stand in the order G, X, Z, and a click keeps the others: 4100 with *Z gives
        // "101", then 4101 with *X gives "111".
        c = InterpretWordMapCell(QStringLiteral("*Z"), 4100);
        QCOMPARE(c.GXZ, QStringLiteral("101"));
        c = InterpretWordMapCell(QStringLiteral("*X"), 4101);
        QCOMPARE(c.GXZ, QStringLiteral("111"));

        // Looks of the folded line.
        const int g = int(v.text.indexOf(QStringLiteral("Уже известные")));
        QVERIFY(RunAt(v, g, [](const TextRun& r) { return r.italic && r.color == QColor(160, 160, 160); }));
        const int arrow = int(v.text.indexOf(QStringLiteral(">>>")));
        QVERIFY(RunAt(v, arrow, [](const TextRun& r) {
            return r.bold && r.color == QColor(255, 64, 64) && r.length == 3;
        }));
        // A section title after a folded line gets an empty line first.
        QVERIFY(v.text.contains(QStringLiteral(">>>\n\n Слова\n")));
        QVERIFY(RunsInsideText(v));
    }

    void unfoldedSectionsAndLists()
    {
        const VocabularyView v = ParseAdditionalVocabulary(AdditionalFixture(), "111", false);
        QCOMPARE(v.ShownText, 4111);
        QVERIFY(!v.text.contains(QStringLiteral(">>>")));
        // Title lines replace the file's own title text; list sections get
        // two blanks, others three.
        QVERIFY(v.text.contains(QStringLiteral(" Уже известные\n\n  cat, dog; mouse\n")));
        QVERIFY(v.text.contains(QStringLiteral(" Неупотребимые\n\n   thou")));
        // Here the first entry follows the title at once, while the three other titles checked
        // here have an empty line after them.
        QVERIFY(v.text.contains(QStringLiteral(" Идиомы\n   in the air")));
        QVERIFY(v.text.contains(QStringLiteral(" Без перевода\n\n  Boeing, Airbus")));
        // The search minds case, so the section title Слова does not match; only the rest of the
        // page's own "Уже известные слова" would.
        QVERIFY(!v.text.contains(QStringLiteral("слова\n")));
        // Words listed in one bold run are clickable one by one.
        QCOMPARE(CellOver(v, "cat"), QStringLiteral("cat"));
        QCOMPARE(CellOver(v, "dog"), QStringLiteral("dog"));
        QCOMPARE(CellOver(v, "mouse"), QStringLiteral("mouse"));
        QCOMPARE(CellOver(v, "Boeing"), QStringLiteral("Boeing"));
        QCOMPARE(CellOver(v, "Airbus"), QStringLiteral("Airbus"));
        // Only separators such as the comma and semicolon split a bold run into words. Blanks do
        // not, so a phrase stays one cell.
        QCOMPARE(CellOver(v, "in the air"), QStringLiteral("in the air"));
        QCOMPARE(CellOver(v, "pilotage"), QStringLiteral("pilotage"));
        QCOMPARE(CellOver(v, "thou"), QStringLiteral("thou"));
        // No homonym digits in the additional list.
        QCOMPARE(CellOver(v, "note"), QStringLiteral("note"));
        const int cat = int(v.text.indexOf(QStringLiteral("cat")));
        QVERIFY(RunAt(v, cat, [](const TextRun& r) {
            return r.bold && r.font == RunFont::Variable && r.sizeDelta == 0;
        }));
        const int words = int(v.text.indexOf(QStringLiteral("Слова")));
        QVERIFY(RunAt(v, words,
                      [](const TextRun& r) { return r.underline && r.color == QColor(128, 128, 128); }));
        QVERIFY(RunsInsideText(v));
    }

    void continuationAndEmptyLines()
    {
        const VocabularyView v = ParseAdditionalVocabulary(AdditionalFixture(), "000", false);
        // Continuation indent: three blanks + word length + 2 + 1 (" - "
        // follows within eleven characters).
        const int cont = int(v.text.indexOf(QStringLiteral("на самолёте")));
        // For pilot, with five letters, that is 3 + 5 + 2 + 1 = 11 blanks; the slice of 12 also
        // takes the newline in front of them.
        QCOMPARE(v.text.mid(cont - 12, 12), u'\n' + QString(11, u' '));
        // Three empty lines show as two.
        const int next = int(v.text.indexOf(QStringLiteral("pilotage")));
        // Of the two lines left, the first still carries the 11 blanks of the continuation indent
        // and the second is bare. The slice ends right at pilotage, which therefore starts at
        // column 0.
        QCOMPARE(v.text.mid(cont, next - cont), QStringLiteral("на самолёте\n") + QString(11, u' ') + "\n\n");
        QVERIFY(!v.text.mid(v.text.indexOf(QStringLiteral("Слова"))).contains(QStringLiteral("\n\n\n")));
    }

    void everyCutParses()
    {
        const QString main = MainFixture();
        const QString extra = AdditionalFixture();
        // Cuts fall inside tags, attributes and brackets as well as between them. The bound is the
        // longer page, and left(k) past the end of the shorter one gives it whole, so both are
        // also parsed uncut. The message carries k, the length that reproduces a failure.
        for (int k = 0; k <= qMax(main.size(), extra.size()); ++k) {
            const VocabularyView m = ParseMainVocabulary(main.left(k), false);
            QVERIFY2(RunsInsideText(m), qPrintable(QString::number(k)));
            for (const char* gxz : {"000", "111"}) {
                const VocabularyView d = ParseAdditionalVocabulary(extra.left(k), gxz, true);
                QVERIFY2(RunsInsideText(d), qPrintable(QString::number(k)));
            }
        }
        // With nothing to list the parsers still return a view, and hasList tells the caller that
        // it is empty.
        QVERIFY(!ParseMainVocabulary(QString(), false).hasList);
        QVERIFY(!ParseAdditionalVocabulary(QStringLiteral("\n"), "000", false).hasList);
    }

    void runLimits()
    {
        // 1200 lines, so that both limits checked below are passed.
        QString list;
        for (int k = 0; k < 1200; ++k)
            list += QStringLiteral("<i>x</i>\n");
        const VocabularyView m =
            ParseMainVocabulary(QStringLiteral("<pre>\n<b>w</b> ") + list + "</pre>", false);
        int italic = 0, text = 0;
        for (const TextRun& r : m.runs) {
            italic += r.italic && r.color == QColor(112, 112, 112) ? 1 : 0;
            text += r.font == RunFont::Variable && r.sizeDelta == -1 ? 1 : 0;
        }
        // The two kinds of run are limited apart. The head word and 999 italics make 1000 of one
        // kind, and the text runs reach 1000 of their own; the remaining 201 italic lines get no
        // italic run.
        QCOMPARE(italic, 999);   // the head word took run 1
        QCOMPARE(text, 1000);
        QVERIFY(RunsInsideText(m));
    }
};

// No GUI application is needed: the fonts and colours are compared as plain values and nothing is
// drawn.
QTEST_GUILESS_MAIN(TestVocabularyList)
#include "tst_vocabularylist.moc"
