// The meaning display's computations: which entry, the entry cut out of the
// vocabulary file with its runs and forms, and the "*" mark.
#include <QTemporaryDir>
#include <QtTest>

#include "store/Database.h"
#include "store/Tails.h"
#include "testutil.h"
#include "texts/Meaning.h"

namespace {

// The Windows-1251 reading of the bytes a vocabulary file holds (ASCII and the
// letters the KOI8-R fixtures use), with CR LF lines joined by LF as the file
// reader returns them.
QString ReadAsWin1251(const QByteArray& bytes)
{
    QString s;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\r')
            continue;
        if (b < 0x80)
            s += QChar(b);
        else if (b >= 0xC0)
            s += QChar(0x0410 + (b - 0xC0));
        else if (b == 0xA3)
            s += QChar(0x0408);
        else if (b == 0xB3)
            s += QChar(0x0456);
        else
            s += QChar(0xFFFD);
    }
    return s;
}

// Russian text as it reads in a KOI8-R file taken for Windows-1251: the inverse
// of the letter fix-up.
QString AsKoiFile(const QString& text)
{
    QString r;
    for (const QChar c : text) {
        QChar out = c;
        if (c.unicode() >= 0x0400 && c.unicode() < 0x0460) {
            for (char16_t u = 0x0400; u < 0x0460; ++u)
                if (Koi2Win(QChar(u)) == c && u != c.unicode()) {
                    out = QChar(u);
                    break;
                }
        }
        r += out;
    }
    return r;
}

// A vocabulary file: a 200-character head that holds no entries, then `body`.
QString VocFile(const QString& body)
{
    return QString(200, u' ') + AsKoiFile(body);
}

MeaningRequest Request(const QString& head, int homonym = 0, QChar type = u'O',
                       DrillMode mode = DrillMode::Word)
{
    MeaningRequest r;
    r.headWord = head;
    r.homonym = homonym;
    r.type = type;
    r.mode = mode;
    r.boxWidth = 582;
    r.measure = [](const QString& t) { return int(t.size()) * 8; };
    return r;
}

QString RunText(const MeaningEntry& e, int i)
{
    return e.text.mid(e.runs[i].start, e.runs[i].length);
}

QString Fixture()
{
    return ReadAsWin1251(ReadBytes(FixturePath("meaning/os.htm")));
}

// A plain text with the plan applied as the box applies it: the old "*"
// blanked, the new one written.
QString ApplyMeaningMark(QString text, const MeaningMarkPlan& plan)
{
    if (plan.clearIndex >= 0 && plan.clearIndex < text.size())
        text[plan.clearIndex] = u' ';
    if (plan.starIndex >= 0 && plan.starIndex < text.size())
        text[plan.starIndex] = u'*';
    return text;
}

}   // namespace

class TestMeaning : public QObject {
    Q_OBJECT
private slots:
    void fileChoice_data();
    void fileChoice();
    void headWord();
    void homonyms_data();
    void homonyms();
    void multiLineEntry();
    void phraseModeHeadLine();
    void rootWordEntry();
    void oneLineEntryCentred();
    void longEntryLosesEmptyFirstLine();
    void formsToWordWindow_data();
    void formsToWordWindow();
    void colours();
    void runLimit();
    void stopsAtNextEntry_data();
    void stopsAtNextEntry();
    void notFound();
    void indent_data();
    void indent();
    void cutFileNeverBreaks();
    void conspectNumbers();
    void readFromAStore();
    void mark_data();
    void mark();
    void markMovesAndClears();
};

void TestMeaning::fileChoice_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("conspect");
    QTest::addColumn<QString>("file");
    QTest::newRow("O") << "O" << false << "demo/os.htm";
    QTest::newRow("Q") << "Q" << false << "demo/os.htm";
    QTest::newRow("V conspect") << "V" << true << "demo/cos.htm";
    QTest::newRow("D") << "D" << false << "demo/ds.htm";
    QTest::newRow("I conspect") << "I" << true << "demo/cds.htm";
    QTest::newRow("G") << "G" << false << "demo/ds.htm";
    QTest::newRow("Z conspect") << "Z" << true << "demo/cds.htm";
}

void TestMeaning::fileChoice()
{
    QFETCH(QString, type);
    QFETCH(bool, conspect);
    QFETCH(QString, file);
    QCOMPARE(MeaningFileName("demo", type.at(0), conspect), file);
}

void TestMeaning::headWord()
{
    // Q and V words look up their root word, with the root's homonym digit.
    MeaningHead h = ChooseMeaningHead("bank on", u'Q', "b@7k 0n", "bank", "b@7k=2");
    QCOMPARE(h.headWord, QString("bank"));
    QCOMPARE(h.homonym, 2);
    h = ChooseMeaningHead("banker", u'D', "b@7k6=3", "bank", "b@7k=2");
    QCOMPARE(h.headWord, QString("banker"));
    QCOMPARE(h.homonym, 3);
    // a code of three characters carries no suffix
    QCOMPARE(ChooseMeaningHead("ox", u'O', "0=2", "", "").homonym, 0);
    // a root word that cannot be found: empty head word, and the entry is not found
    h = ChooseMeaningHead("bank on", u'V', "x", "", "");
    QVERIFY(h.headWord.isEmpty());
    QVERIFY(!ExtractMeaning(Fixture(), Request(h.headWord, 0, u'V')).found);
}

void TestMeaning::homonyms_data()
{
    QTest::addColumn<int>("homonym");
    QTest::addColumn<QString>("firstMeaning");
    QTest::newRow("no suffix") << 0 << QString::fromUtf8("- берег реки");
    QTest::newRow("=1") << 1 << QString::fromUtf8("- берег реки");
    QTest::newRow("=2") << 2 << QString::fromUtf8("- 1. банк");
    QTest::newRow("=3 missing") << 3 << QString();
}

void TestMeaning::homonyms()
{
    QFETCH(int, homonym);
    QFETCH(QString, firstMeaning);
    // The head of the file (first 200 characters) also holds <b>bank</b>: not counted.
    const MeaningEntry e = ExtractMeaning(Fixture(), Request("bank", homonym));
    if (firstMeaning.isEmpty()) {
        QVERIFY(!e.found);
        return;
    }
    QVERIFY(e.found);
    QVERIFY2(e.text.contains(firstMeaning), qPrintable(e.text));
    // exact comparison: neither "Bank" nor "ban" finds it
    QVERIFY(!ExtractMeaning(Fixture(), Request("Bank", homonym)).found);
    QVERIFY(!ExtractMeaning(Fixture(), Request("ban", homonym)).found);
}

void TestMeaning::multiLineEntry()
{
    const MeaningEntry e = ExtractMeaning(Fixture(), Request("go"));
    QVERIFY(e.found);
    QCOMPARE(e.hint, QString("go"));
    // longest line "   2. уходить (разг.); ёлка Ёж": 30 characters, 240 px;
    // ((582 - 240) div 2) div 8 = 21, indent 22
    QCOMPARE(e.indent, 22);
    QCOMPARE(e.lineCount, 3);
    QCOMPARE(e.alignment, MeaningAlignment::Left);
    const QString in(22, u' ');
    const QStringList lines = e.text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QString());   // the empty first line of word mode
    // the word, its transcription and its forms are blanks; the dash stays
    QCOMPARE(lines[1],
             in + "  " + " " + QString(6, u' ') + QString::fromUtf8("- 1. идти, ехать ") + QString(9, u' '));
    QCOMPARE(lines[2], in + QString::fromUtf8("   2. уходить (разг.); ёлка Ёж"));
    QCOMPARE(lines[3], in + QString::fromUtf8("   3. работать (о машине)"));
    QCOMPARE(e.forms, QString("went/gone"));
    QCOMPARE(e.runs.size(), 3);
    QCOMPARE(e.runs[0].kind, MeaningRun::Italic);
    QCOMPARE(RunText(e, 0), QString::fromUtf8("(разг.)"));   // parentheses included
    QVERIFY(e.runs[0].italic && e.runs[0].bold);
    QCOMPARE(e.runs[0].colour, QColor(144, 80, 0));
    QCOMPARE(e.runs[1].kind, MeaningRun::Red);
    QCOMPARE(RunText(e, 1), QString::fromUtf8("ёлка"));
    QCOMPARE(e.runs[2].kind, MeaningRun::Bold);
    QCOMPARE(RunText(e, 2), QString::fromUtf8("работать"));
    QCOMPARE(e.runs[2].colour, QColor(64, 64, 128));
}

void TestMeaning::phraseModeHeadLine()
{
    const MeaningEntry e = ExtractMeaning(Fixture(), Request("go", 0, u'O', DrillMode::Phrase));
    const QStringList lines = e.text.split(u'\n');
    QCOMPARE(lines[0], QString(" go went/gone"));
    QCOMPARE(e.runs[0].kind, MeaningRun::HeadLine);
    QCOMPARE(RunText(e, 0), QString("go went/gone"));
    QCOMPARE(e.runs[0].colour, QColor(56, 144, 56));
    QVERIFY(lines[1].startsWith(QString(22 + 2 + 1 + 6, u' ') + "- 1."));   // the word's place blank
    QCOMPARE(RunText(e, 1), QString::fromUtf8("(разг.)"));   // runs moved down by the head line
    QVERIFY(!e.formsToWordWindow);
}

void TestMeaning::rootWordEntry()
{
    // A Q word in word mode: head line, no empty first line, no forms in the word window.
    const MeaningEntry e = ExtractMeaning(Fixture(), Request("go", 0, u'Q'));
    QVERIFY(e.text.startsWith(" go went/gone\n"));
    QVERIFY(!e.formsToWordWindow);
    QCOMPARE(e.alignment, MeaningAlignment::Left);
}

void TestMeaning::oneLineEntryCentred()
{
    // "<b>study</b> - учёба, ..." : the dash of " - " goes with its blank; a D word
    // gets three more blanks; the one line stands on the third line, centred.
    const MeaningEntry e = ExtractMeaning(Fixture(), Request("study", 0, u'D'));
    QCOMPARE(e.lineCount, 1);
    QCOMPARE(e.alignment, MeaningAlignment::Centre);
    QCOMPARE(e.text, QString::fromUtf8("\n\nучёба, книжн. изучение"));
    QCOMPARE(e.runs.size(), 1);
    QCOMPARE(RunText(e, 0), QString::fromUtf8("книжн."));   // no parentheses round it
    // The same entry in phrase mode is left-aligned under the head line.
    const MeaningEntry p = ExtractMeaning(Fixture(), Request("study", 0, u'D', DrillMode::Phrase));
    QCOMPARE(p.alignment, MeaningAlignment::Left);
    QVERIFY(p.text.startsWith(" study\n "));
    QCOMPARE(RunText(p, 1), QString::fromUtf8("книжн."));
    // A head word holding "[...]" is found as written.
    QVERIFY(ExtractMeaning(Fixture(), Request("take [sb] in")).found);
}

void TestMeaning::longEntryLosesEmptyFirstLine()
{
    QString body = "<pre>\n<b>set</b> [set] - 1. a\n";
    for (int i = 2; i <= 11; ++i)
        body += "   " + QString::number(i) + ". x\n";
    body += "<b>sew</b> [s6~] - b\n";
    const MeaningEntry e = ExtractMeaning(VocFile(body), Request("set"));
    QCOMPARE(e.lineCount, 11);
    QVERIFY(!e.text.startsWith(u'\n'));
    QCOMPARE(e.boxLines(), 11);
    body.replace("   11. x\n", "");
    const MeaningEntry ten = ExtractMeaning(VocFile(body), Request("set"));
    QCOMPARE(ten.lineCount, 10);
    QVERIFY(ten.text.startsWith(u'\n'));
}

void TestMeaning::formsToWordWindow_data()
{
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("examples");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("formsText");
    const QString two = "<B><i>ran</i></B>/<B><i>run</i></B>";
    QTest::newRow("word mode") << two << "O" << 0 << false << true << "ran/run";
    QTest::newRow("run-through") << two << "O" << 2 << false << true << "ran/run";
    QTest::newRow("examples shown") << two << "O" << 0 << true << false << "ran/run";
    QTest::newRow("phrase mode") << two << "O" << 1 << false << false << "ran/run";
    QTest::newRow("V word") << two << "V" << 0 << false << false << "ran/run";
    QTest::newRow("not longer than the word") << "<B><i>ran</i></B>"
                                              << "O" << 0 << false << false << "ran";
    QTest::newRow("two groups") << "<B><i>ran</i></B> x <B><i>runs</i></B>"
                                << "O" << 0 << false << true << "ran runs";
    QTest::newRow("group ends in )") << "<B><i>(ran)</i></B> <B><i>runs</i></B>"
                                     << "O" << 0 << false << true << "(ran)runs";
}

void TestMeaning::formsToWordWindow()
{
    QFETCH(QString, forms);
    QFETCH(QString, type);
    QFETCH(int, mode);
    QFETCH(bool, examples);
    QFETCH(bool, shown);
    QFETCH(QString, formsText);
    MeaningRequest r = Request("run", 0, type.at(0), DrillMode(mode));
    r.examplesShown = examples;
    const MeaningEntry e =
        ExtractMeaning(VocFile("<pre>\n<b>run</b> [r^n] - 1. бежать " + forms + "\n   2. вести\n"), r);
    QCOMPARE(e.forms, formsText);
    QCOMPARE(e.formsToWordWindow, shown);
    QVERIFY(e.runs.isEmpty() || e.runs[0].kind == MeaningRun::HeadLine);   // forms are no run
}

void TestMeaning::colours()
{
    const QString body = "<pre>\n<b>red</b> [red] - 1. <font color=red>a</font> <font color=green>b</font> "
                         "<font color=blue>c</font> <font color=\"#00f\">d</font> <B>e</B>\n   2. x\n";
    const MeaningEntry e = ExtractMeaning(VocFile(body), Request("red"));
    QCOMPARE(e.runs.size(), 5);
    const QList<QPair<MeaningRun::Kind, QColor>> want = {{MeaningRun::Red, QColor(255, 0, 0)},
                                                         {MeaningRun::Green, QColor(40, 96, 40)},
                                                         {MeaningRun::Brown, QColor(130, 50, 50)},
                                                         {MeaningRun::PlainColour, MeaningBaseColour()},
                                                         {MeaningRun::Bold, QColor(64, 64, 128)}};
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(e.runs[i].kind, want[i].first);
        QCOMPARE(e.runs[i].colour, want[i].second);
        QCOMPARE(RunText(e, i), QString(QChar(u'a' + i)));
    }
}

void TestMeaning::runLimit()
{
    QString body = "<pre>\n<b>many</b> [men1] - 1.";
    for (int i = 0; i < 22; ++i)
        body += " <i>" + QString(QChar(u'a' + i)) + "</i>";
    body += "\n   2. <B>z</B>\n";
    const MeaningEntry e = ExtractMeaning(VocFile(body), Request("many"));
    QCOMPARE(e.runs.size(), 20);
    QCOMPARE(RunText(e, 19), QString("t"));
    // the text beyond the twentieth run is still there, unformatted
    QVERIFY(e.text.contains("t u v"));
    QVERIFY(e.text.contains("2. z"));
}

void TestMeaning::stopsAtNextEntry_data()
{
    QTest::addColumn<QString>("tail");
    QTest::newRow("next entry") << "<b>next</b> - y";
    QTest::newRow("line break tag") << "<br>y";
    QTest::newRow("end of list") << "</pre>y";
    QTest::newRow("paragraph end") << "</p>y";
    QTest::newRow("image") << "<img src=\"../rd.gif\">y";
    QTest::newRow("rule") << "<hr>y";
    QTest::newRow("heading") << "<h3>y</h3>";
    QTest::newRow("end of text") << "";
}

void TestMeaning::stopsAtNextEntry()
{
    QFETCH(QString, tail);
    const QString body = "<pre>\n<b>cat</b> [k@t] - 1. кот <a href=\"x\">link</a>\n   2. x\n" + tail;
    const MeaningEntry e = ExtractMeaning(VocFile(body), Request("cat"));
    QVERIFY(e.found);
    QVERIFY2(!e.text.contains(u'y'), qPrintable(e.text));
    QVERIFY(e.text.endsWith("2. x"));   // trailing line feeds and blanks removed
    QVERIFY(e.text.contains(QString::fromUtf8("кот link")));   // "<a" dropped, its text kept
    QCOMPARE(e.lineCount, 2);
}

void TestMeaning::notFound()
{
    for (const QString& text : {Fixture(), QString(), QString("<b>dog</b>")}) {
        const MeaningEntry e = ExtractMeaning(text, Request("dog"));
        QVERIFY(!e.found);
        QCOMPARE(e.text, "\n" + QString::fromUtf8("       Словник не содержит перевода."));
        QCOMPARE(e.alignment, MeaningAlignment::Unchanged);
        QCOMPARE(e.hint, QString("dog"));
        QVERIFY(e.runs.isEmpty());
    }
}

void TestMeaning::indent_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("indent");
    QTest::newRow("narrow line") << 582 << 100 << 31;
    QTest::newRow("just one step") << 582 << 566 << 2;
    QTest::newRow("wider than box") << 582 << 700 << 1;
    QTest::newRow("exact") << 582 << 582 << 1;
}

void TestMeaning::indent()
{
    QFETCH(int, W);
    QFETCH(int, w);
    QFETCH(int, indent);
    QCOMPARE(MeaningIndent(W, w), indent);
}

void TestMeaning::cutFileNeverBreaks()
{
    // Every prefix of the fixture, every head word, every way of showing: the
    // extraction ends, and every run lies inside the text.
    const QString full = Fixture();
    QVERIFY(full.size() > 400);
    const QStringList heads = {"go", "bank", "study", "take [sb] in", "none", ""};
    const QList<QChar> types = {u'O', u'D', u'Q'};
    for (int cut = 0; cut <= full.size(); ++cut) {
        const QString text = full.left(cut);
        for (const QString& head : heads)
            for (int homonym : {0, 2})
                for (QChar type : types)
                    for (DrillMode mode : {DrillMode::Word, DrillMode::Phrase}) {
                        const MeaningEntry e = ExtractMeaning(text, Request(head, homonym, type, mode));
                        QVERIFY(e.lineCount >= 1);
                        QVERIFY(e.runs.size() <= 21);
                        for (const MeaningRun& r : e.runs)
                            QVERIFY2(r.start >= 0 && r.length >= 0 && r.start + r.length <= e.text.size(),
                                     qPrintable(QString("cut %1 head %2").arg(cut).arg(head)));
                    }
    }
    // Entries broken off inside their markup.
    for (const char* broken :
         {"<b>go</b>", "<b>go</b> [", "<b>go</b> -", "<b>go</b> x <i", "<b>go</b> <B><i>went</i></B>/<B><i>",
          "<b>go</b> <i>(x</i>)", "<b>go</b> </i></B></f> x", "<b>go</b> <font color=", "<b>go"}) {
        const MeaningEntry e = ExtractMeaning(VocFile(QString::fromUtf8(broken)), Request("go"));
        for (const MeaningRun& r : e.runs)
            QVERIFY(r.start + r.length <= e.text.size());
    }
}

void TestMeaning::conspectNumbers()
{
    const QList<PhraseRowInfo> rows = {
        {4, "go", 1, 1},   // another word number
        {5, "went", 1, 1},   // same number, other word: not the start
        {5, "go", 1, 1},   {5, "go", 1, 0},
        {5, "go", 2, 0},   {5, "go", 2, 1},   // first row of the group not in the conspect
        {5, "go", 3, 1},   {5, "go", 3, 1},
        {5, "go", 5, 1},   {6, "go", 4, 1},   // next word number: the walk has ended
    };
    const ConspectMeaningTable t = NumberConspectMeanings(rows, 5, "go");
    QCOMPARE(t[0], 1);
    QCOMPARE(t[1], 1);
    QCOMPARE(t[2], 0);
    QCOMPARE(t[3], 2);
    QCOMPARE(t[4], 0);
    QCOMPARE(t[5], 3);
    QCOMPARE(MeaningToMark(3, true, t), 2);
    QCOMPARE(MeaningToMark(2, true, t), 0);
    QCOMPARE(MeaningToMark(3, false, t), 3);
    QCOMPARE(MeaningToMark(25, true, t), 0);
    const ConspectMeaningTable none = NumberConspectMeanings(rows, 9, "go");
    QCOMPARE(none[0], 1);
    QCOMPARE(none[1], 0);
}

// The root number and the conspect rows as the store gives them: the word's
// first row, quotes in the word, the rows of one word number from its first
// row on (another word's rows before it and after it left out).
void TestMeaning::readFromAStore()
{
    QTemporaryDir tmp;
    Database db;
    db.open(tmp.filePath("t.db"));
    db.ensureSchema();
    db.exec("insert into voc (TN, Tail, WNomer, Word, Type, Root) values "
            "(1, 'ab', 1, 'rock', 'O', 0), (1, 'ab', 2, 'o''clock', 'Q', 7), "
            "(1, 'ab', 3, 'o''clock', 'V', 9), (1, 'ab', 4, 'o''clocks', 'Q', 8)");
    QCOMPARE(RootNumberOfWord(db, "o'clock"), 7);
    QCOMPARE(RootNumberOfWord(db, "o'clocks"), 8);
    QCOMPARE(RootNumberOfWord(db, "o'"), 0);
    QCOMPARE(RootNumberOfWord(db, "' or ''='"), 0);

    db.exec("insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Konspekt) values "
            "(1, 5, 'go', 1, 1, 1), (1, 4, 'it''s', 1, 1, 0), (1, 5, 'it''s', 1, 1, 1), "
            "(1, 5, 'it''s', 2, 1, 0), (1, 5, '', 3, 1, 1), (1, 6, 'go', 1, 1, 1), "
            "(1, 5, 'it''s', 4, 1, 1)");
    const auto text = [](const QList<PhraseRowInfo>& rows) {
        QStringList out;
        for (const PhraseRowInfo& r : rows)
            out << QString("%1 %2 %3 %4").arg(r.nomerSlova).arg(r.slovo).arg(r.meaning).arg(r.konspekt);
        return out;
    };
    QCOMPARE(text(ConspectRowsOfWord(db, 5, "it's")), QStringList({"5 it's 1 1", "5 it's 2 0", "5  3 1"}));
    QCOMPARE(text(ConspectRowsOfWord(db, 5, "go")), QStringList({"5 go 1 1"}));
    QVERIFY(ConspectRowsOfWord(db, 4, "go").isEmpty());
    QVERIFY(ConspectRowsOfWord(db, 5, "it").isEmpty());
    const ConspectMeaningTable t = NumberConspectMeanings(ConspectRowsOfWord(db, 5, "it's"), 5, "it's");
    QCOMPARE(t[1], 1);
    QCOMPARE(t[2], 0);
    QCOMPARE(t[3], 2);
}

void TestMeaning::mark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("meaning");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<int>("markPos");
    const QString box = "\n       1. a\n       2. b 12 c\n";
    QTest::newRow("first") << box << 1 << "\n     * 1. a\n       2. b 12 c\n" << 6;
    QTest::newRow("second") << box << 2 << "\n       1. a\n     * 2. b 12 c\n" << 17;
    QTest::newRow("two digits") << box << 12 << "\n       1. a\n       2. * 12 c\n" << 22;
    QTest::newRow("absent") << box << 7 << box << 0;
    QTest::newRow("none") << box << 0 << box << 0;
    QTest::newRow("too close to the start") << QString("1. a") << 1 << "1. a" << 0;
}

void TestMeaning::mark()
{
    QFETCH(QString, text);
    QFETCH(int, meaning);
    QFETCH(QString, marked);
    QFETCH(int, markPos);
    const MeaningMarkPlan plan = PlanMeaningMark(text, 0, meaning);
    QCOMPARE(ApplyMeaningMark(text, plan), marked);
    QCOMPARE(plan.markPos, markPos);
    if (markPos > 0)
        QCOMPARE(text.at(plan.caretIndex - 1), QString::number(meaning).at(0));
}

void TestMeaning::markMovesAndClears()
{
    const QString box = "\n       1. a*\n       2. b\n";
    const MeaningMarkPlan first = PlanMeaningMark(box, 0, 2);
    const QString once = ApplyMeaningMark(box, first);
    // the next example belongs to meaning 1: the old mark goes, the other "*" stays
    const MeaningMarkPlan second = PlanMeaningMark(once, first.markPos, 1);
    QCOMPARE(second.clearIndex, first.starIndex);
    const QString twice = ApplyMeaningMark(once, second);
    QCOMPARE(twice, QString("\n     * 1. a*\n       2. b\n"));
    // a meaning that is not there only removes the mark
    const MeaningMarkPlan third = PlanMeaningMark(twice, second.markPos, 0);
    QCOMPARE(third.markPos, 0);
    QCOMPARE(ApplyMeaningMark(twice, third), box);
    // a stale position that holds no "*" removes nothing
    QCOMPARE(PlanMeaningMark(box, 3, 0).clearIndex, -1);
}

QTEST_GUILESS_MAIN(TestMeaning)
#include "tst_meaning.moc"
