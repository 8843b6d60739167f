// Printing: the demo tail's four documents laid out into a PDF, read back
// through the recorded drawing operations, and the guards of the layout
// (entries taller than a page, pages without a break point, full tables).
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "print/PrintJob.h"
#include "store/Database.h"
#include "store/Package.h"
#include "store/Tails.h"
#include "testutil.h"
#include "textsutil.h"

namespace {

// The demo file as ReadAndMerge gives it.
QString DemoText(const QString& name)
{
    QString t = DecodeWin1251(ReadBytes(DemoPath("demo/" + name)));
    t.remove(QLatin1Char('\r'));
    if (!t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    return t;
}

QList<PackageWord> DemoWords()
{
    const auto pkg = ParsePackage(ReadBytes(DemoPath("demo.lxw")));
    return pkg ? pkg->words : QList<PackageWord>();
}

QList<VocabularyRow> DemoRows(const QString& types)
{
    QList<VocabularyRow> rows;
    for (const PackageWord& w : DemoWords())
        if (w.type && types.contains(*w.type))
            rows.append({w.word.value_or(QString()), w.transcription.value_or(QString())});
    return rows;
}

struct Printed {
    QList<PrintOp> ops;
    int pages = 0;
    int height = INT_MAX;
    QString pdf;
    // All visible text of all pages, joined.
    QString visible() const
    {
        QString all;
        for (int p = 1; p <= pages; ++p)
            for (const PrintOp& op : VisibleText(ops, p, height))
                all += op.Str + QLatin1Char('\n');
        return all;
    }
    int glyphs() const
    {
        int n = 0;
        for (const PrintOp& op : ops)
            n += op.Type == PrintOp::Glyph;
        return n;
    }
    bool hasText(const QString& s, int page = 0) const
    {
        for (const PrintOp& op : ops)
            if (op.Type == PrintOp::Text && op.Str == s && (page == 0 || op.Page == page))
                return true;
        return false;
    }
};

// Lays the view out into a PDF (A4, 300 dpi) in dir; keeps a copy in
// LEXORIN_PRINT_KEEP when that folder is set.
Printed PrintPdf(const QTemporaryDir& dir, const QString& name, const PrintView& view, const QString& text,
                 const QList<VocabularyRow>& rows = {}, PrintSettings settings = PrintSettings())
{
    Printed out;
    out.pdf = dir.filePath(name + ".pdf");
    {
        QPdfWriter writer(out.pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        if (settings.GridKeyColumnWidth == 0)
            settings.GridKeyColumnWidth = 120;
        PrintToDevice(writer, view, text, settings, rows, &out.ops);
        out.height = writer.height();
    }
    out.pages = PageCount(out.ops);
    const QByteArray keep = qgetenv("LEXORIN_PRINT_KEEP");
    if (!keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep) + "/" + name + ".pdf");
        QFile::copy(out.pdf, QString::fromLocal8Bit(keep) + "/" + name + ".pdf");
    }
    return out;
}

// Lays the view out on a recording canvas only (A4 at 300 dpi).
Printed PrintRecorded(const PrintView& view, const QString& text, const QList<VocabularyRow>& rows = {},
                      PrintSettings settings = PrintSettings(), QSize page = QSize(2362, 3390))
{
    if (settings.GridKeyColumnWidth == 0)
        settings.GridKeyColumnWidth = 120;
    PrintCanvas canvas(page, 300);
    PrintLayout layout(canvas, view, text, settings, rows);
    layout.Run();
    Printed out;
    out.ops = canvas.Ops();
    out.pages = PageCount(out.ops);
    out.height = page.height();
    return out;
}

const QString Title = QStringLiteral("\"...DEMO/BEACON\"");

PrintView View(int shown, const QString& file, bool vocabulary)
{
    PrintView v;
    v.ShownText = shown;
    v.ShownFile = "demo/" + file;
    v.ShownTailTitle = vocabulary ? Title : "    (" + Title + ")";
    v.ShownHeading = AsRead(QStringLiteral("Огонь на мысу"));
    return v;
}

// A vocabulary file around the given list lines (already in file form).
QString VocabularyFile(const QString& list)
{
    return QString(400, QLatin1Char(' ')) + "\n<pre>\n" + list + "</pre>\n</body>\n";
}

}   // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void titlesAndQuery();
    void demoMainVocabulary();
    void demoAdditionalVocabulary_data();
    void demoAdditionalVocabulary();
    void demoNovella();
    void demoConspect();
    void transcriptionText_data();
    void transcriptionText();
    void entryTallerThanPage();
    void pagesBreakAtBlankLines();
    void transcriptionSlotsGuarded();
    void novellaWithoutBreakPoint();
    void novellaNotesTableFull();
    void novellaWithoutBlankLinesPages_data();
    void novellaWithoutBlankLinesPages();
    void conspectGuards();
    void underliningKinds();
    void nothingPrintable();
};

void TestPrint::titlesAndQuery()
{
    PrintView v = View(1, "nov.htm", false);
    QCOMPARE(PrintDocumentTitle(v), Title);
    QCOMPARE(PrintJobTitle(v), Title + " - novella");
    v = View(4010, "ds.htm", true);
    QCOMPARE(PrintKindOf(v.ShownText), PrintKind::AdditionalVocabulary);
    QCOMPARE(PrintJobTitle(v), Title + " - DS");
    QCOMPARE(VocabularyTailName(Title), QStringLiteral("demo"));
    QCOMPARE(VocabularyTailName("\"..AbC\""), QStringLiteral("abc"));
    QCOMPARE(VocabularySuffix("demo/cds.htm"), QStringLiteral(" к конспекту"));
    QCOMPARE(VocabularySuffix("demo/ds.htm"), QStringLiteral(" к новелле"));
    QCOMPARE(VocabularyPrintQuery(PrintKind::MainVocabulary, "o'k").join(""),
             QStringLiteral("Select Word, Transcription from voc where (Tail='o''k') and (Type='O')"));
    // Run on a store with the demo tail, the queries give the package's words
    // of each vocabulary in the package's order, and nothing of another tail.
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("LexorinDB.db"));
    db.ensureSchema();
    QCOMPARE(ImportPackage(db, DemoPath("demo.lxw"), {}).outcome, ImportOutcome::Imported);
    const auto rows = [&db](PrintKind kind, const QString& tail) {
        Query q(db);
        q.SQL = VocabularyPrintQuery(kind, tail);
        q.open();
        QList<VocabularyRow> out;
        for (q.first(); !q.eof(); q.next())
            out.append({q.asString("Word"), q.asString("Transcription")});
        return out;
    };
    const auto same = [](const QList<VocabularyRow>& a, const QList<VocabularyRow>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].Word != b[i].Word || a[i].Transcription != b[i].Transcription)
                return false;
        return true;
    };
    QVERIFY(!DemoRows("O").isEmpty() && !DemoRows("DXGZ").isEmpty());
    QVERIFY(same(rows(PrintKind::MainVocabulary, "demo"), DemoRows("O")));
    QVERIFY(same(rows(PrintKind::AdditionalVocabulary, "demo"), DemoRows("DXGZ")));
    QVERIFY(rows(PrintKind::MainVocabulary, "dem'o").isEmpty());
    QCOMPARE(PrintKindOf(0), PrintKind::Nothing);
    QCOMPARE(PrintKindOf(5), PrintKind::Nothing);
}

void TestPrint::demoMainVocabulary()
{
    QTemporaryDir dir;
    const QString text = DemoText("os.htm");
    const Printed p = PrintPdf(dir, "os", View(3, "os.htm", true), text, DemoRows("O"));
    // The list has no blank line between entries: the page is cut at its last
    // line that fitted and the rest goes on on page 2.
    QCOMPARE(p.pages, 2);
    QVERIFY(p.hasText("1", 1));
    QVERIFY(p.hasText("2", 2));
    const QString all = p.visible();
    int words = 0;
    for (const PackageWord& w : DemoWords())
        if (w.type == QStringLiteral("O")) {
            ++words;
            QVERIFY2(all.contains(*w.word), qPrintable(*w.word));
        }
    QCOMPARE(words, 18);
    QVERIFY(all.contains(QStringLiteral("сигнальный огонь, маяк")));
    QVERIFY(all.contains(QStringLiteral("основной словник к новелле")));
    QVERIFY(p.glyphs() > 20);   // the transcriptions were drawn
    // The two homonyms of "port" both get a transcription bracket.
    int brackets = 0;
    for (const PrintOp& op : p.ops)
        brackets += op.Type == PrintOp::Text && op.Str == "[";
    QCOMPARE(brackets, 18);
    // The American form of "shore" ($0:;#A$0:r) has its label in front of
    // it, small and bold as the word box draws it, and no "#".
    QVERIFY(!p.hasText("#"));
    int comma = -1, label = -1;
    for (int i = 0; i < p.ops.size(); ++i) {
        const PrintOp& op = p.ops[i];
        if (op.Type == PrintOp::Text && op.Str == "," && comma < 0 && i > 0
            && p.ops[i - 1].Type == PrintOp::Glyph)
            comma = i;
        if (op.Type == PrintOp::Text && op.Str == "A" && op.Font.Bold)
            label = i;
    }
    QVERIFY(comma > 0 && label > comma && label <= comma + 3);
    QVERIFY(p.ops[label].Font.Size < p.ops[comma].Font.Size);
    QCOMPARE(p.ops[label + 1].Type, PrintOp::Glyph);   // then the variant: ʃ
    // Printing twice gives the same heading and the same layout.
    const Printed again =
        PrintRecorded(View(3, "os.htm", true), text, DemoRows("O"), PrintSettings(), QSize(2362, 3390));
    const Printed first = PrintRecorded(View(3, "os.htm", true), text, DemoRows("O"));
    QCOMPARE(again.visible(), first.visible());
}

void TestPrint::demoAdditionalVocabulary_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("folded") << 4000 << "ds.htm" << QStringList {"Слова",
                                                                "Идиомы",
                                                                "Без перевода",
                                                                "foggy",
                                                                "tidal",
                                                                "swim against the tide",
                                                                "anchorage, rescuer"}
                            << QStringList {"Неупотребимые", "Уже известные", "Взять на заметку", "shallop",
                                            "foghorn"};
    QTest::newRow("all open") << 4111 << "ds.htm"
                              << QStringList {"Неупотребимые", "Уже известные", "Взять на заметку",
                                              "shallop",       "foghorn",       "bollard",
                                              "sailor",        "boat",          "at anchor"}
                              << QStringList {};
    QTest::newRow("unusable only") << 4010 << "ds.htm" << QStringList {"Неупотребимые", "shallop"}
                                   << QStringList {"Уже известные", "Взять на заметку"};
    QTest::newRow("conspect") << 4000 << "cds.htm"
                              << QStringList {"Слова", "wreckage", "Идиомы", "at anchor", "rescuer"}
                              << QStringList {"foghorn"};
}

void TestPrint::demoAdditionalVocabulary()
{
    QFETCH(int, shown);
    QFETCH(QString, file);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QTemporaryDir dir;
    const Printed p = PrintPdf(dir, QString("ds%1%2").arg(shown).arg(file.left(3)), View(shown, file, true),
                               DemoText(file), DemoRows("DXGZ"));
    QCOMPARE(p.pages, 1);
    const QString all = p.visible();
    for (const QString& s : present)
        QVERIFY2(all.contains(s), qPrintable(s));
    for (const QString& s : absent)
        QVERIFY2(!all.contains(s), qPrintable(s));
    QVERIFY(p.glyphs() > 0);
}

void TestPrint::demoNovella()
{
    QTemporaryDir dir;
    const QString text = DemoText("nov.htm");
    const Printed p = PrintPdf(dir, "nov", View(1, "nov.htm", false), text);
    QCOMPARE(p.pages, 1);
    const QString all = p.visible();
    for (const char* w : {"beacon", "keeper", "steep", "shore", "tide", "gale", "wreck", "rescue", "dawn"})
        QVERIFY2(all.contains(QLatin1String(w)), w);
    QVERIFY(all.contains(QStringLiteral("Огонь на мысу")));
    QVERIFY(all.contains(QStringLiteral("мнемоническая новелла")));
    QVERIFY(all.contains(QStringLiteral("маяк всё горел")));
    QVERIFY(!p.hasText("1"));
    // The green "рассвет" is underlined with a zigzag: many short strokes.
    int lines = 0;
    for (const PrintOp& op : p.ops)
        lines += op.Type == PrintOp::Line;
    QVERIFY(lines > 10);

    // A longer story: two pages numbered 1 and 2, nothing lost.
    QString body;
    for (int i = 1; i <= 70; ++i)
        body += QString("   line%1 of the story\n").arg(i) + (i % 7 == 0 ? "\n" : "");
    const QString longText = text.left(text.indexOf("<p>") + 4) + body + "</pre>\n";
    const Printed q = PrintPdf(dir, "nov2", View(1, "nov.htm", false), longText);
    QCOMPARE(q.pages, 2);
    QVERIFY(q.hasText("1", 1));
    QVERIFY(q.hasText("2", 2));
    const QString all2 = q.visible();
    for (int i = 1; i <= 70; ++i)
        QCOMPARE(all2.count(QString("line%1 ").arg(i)), 1);
}

void TestPrint::demoConspect()
{
    QTemporaryDir dir;
    const Printed p = PrintPdf(dir, "cct", View(2, "cct.htm", false), DemoText("cct.htm"));
    QCOMPARE(p.pages, 1);
    QVERIFY(p.hasText("1", 1));   // several tables: the one page is numbered
    const QString all = p.visible();
    for (const char* k :
         {"beacon", "keeper", "fog", "foghorn", "gale", "wreck", "anchor", "rescue [v]", "port", "dawn"})
        QVERIFY2(all.contains(QLatin1String(k)), k);
    QVERIFY(all.contains(QStringLiteral("смотритель")));
    QVERIFY(all.contains(QStringLiteral("мнемонический конспект")));
    int dotted = 0;
    for (const PrintOp& op : p.ops)
        dotted += op.Type == PrintOp::Line && op.Dotted;
    QVERIFY(dotted >= 10);
}

void TestPrint::transcriptionText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("saved");
    // The slot keeps the code as the box splits it, without its suffix.
    QTest::newRow("variants") << "t@p;t9p"
                              << ""
                              << "t@p;t9p";
    QTest::newRow("labelled variants") << "#Bt@p;#At9p=1"
                                       << ""
                                       << "#Bt@p;#At9p";
    QTest::newRow("suffix") << "p0:t=2"
                            << "2"
                            << "p0:t";
    QTest::newRow("backslash") << "\\p0:t"
                               << ""
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPrint::transcriptionText()
{
    QFETCH(QString, code);
    QFETCH(QString, index);
    QFETCH(QString, saved);
    PrintCanvas canvas(QSize(2362, 3390), 300);
    // With a homonym digit the row whose code ends in it is taken, not the first.
    QList<VocabularyRow> rows {{"word", code}};
    if (!index.isEmpty())
        rows.prepend({"word", "x=1"});
    PrintLayout layout(canvas, View(3, "os.htm", true), QString(), PrintSettings(), rows);
    layout.LookupIndex = index;
    int horz = 500;
    layout.PrintTranscription(rdDummy, 1, "word", 700, horz);
    QCOMPARE(layout.SavedTranscriptions[1].Text, saved);
    QCOMPARE(horz == 500, saved.isEmpty());   // nothing printed takes no room
    QVERIFY(layout.LookupIndex.isEmpty());
    if (!saved.isEmpty()) {
        int real = 500;
        layout.PrintTranscription(rdReal, 1, saved, 700, real);
        QCOMPARE(real, horz);   // measuring and drawing agree
    }
}

void TestPrint::entryTallerThanPage()
{
    // One entry of 120 continuation lines, then two short entries.
    QString list = "<a name=\"big\"></a><b>big</b> [b1g] - <i>adj.</i>\n";
    for (int i = 1; i <= 120; ++i)
        list += QString("    meaning%1 text\n").arg(i);
    list += "\n<b>small</b> [sm0:l] - tiny\n\n<b>last</b> [l9st] - final\n\n";
    const QList<VocabularyRow> rows {{"big", "b1g"}, {"small", "sm0:l"}, {"last", "l9st"}};
    const Printed p = PrintRecorded(View(3, "os.htm", true), VocabularyFile(list), rows);
    QVERIFY(p.pages >= 3);
    const QString all = p.visible();
    for (int i = 1; i <= 120; ++i)
        QVERIFY2(all.count(QString("meaning%1 text").arg(i)) == 1, qPrintable(QString::number(i)));
    QVERIFY(all.contains("small"));
    QVERIFY(all.contains("last"));
    QVERIFY(p.hasText("2", 2));
}

void TestPrint::pagesBreakAtBlankLines()
{
    // 60 entries of two lines each: the page ends at a blank line, the wiped
    // entries are not given transcriptions on the first page.
    QString list;
    QList<VocabularyRow> rows;
    for (int i = 1; i <= 60; ++i) {
        list += QString("<b>w%1</b> [t@p] - first%1\n    second%1\n\n").arg(i);
        rows.append({QString("w%1").arg(i), "t@p"});
    }
    const Printed p = PrintRecorded(View(3, "os.htm", true), VocabularyFile(list), rows);
    QVERIFY(p.pages >= 2);
    const QString all = p.visible();
    for (int i = 1; i <= 60; ++i) {
        QCOMPARE(all.count(QString("first%1\n").arg(i)), 1);
        QCOMPARE(all.count(QString("second%1\n").arg(i)), 1);
    }
    // Every entry kept on a page has its transcription there: one visible
    // "[" per entry in all.
    int brackets = 0;
    for (int page = 1; page <= p.pages; ++page)
        for (const PrintOp& op : VisibleText(p.ops, page, p.height))
            brackets += op.Str == "[";
    QCOMPARE(brackets, 60);
    // Page 1 starts at 700 layout units, page 2 at 260.
    const double s = 3390.0 / LayoutPageHeight;
    int top1 = INT_MAX, top2 = INT_MAX;
    for (const PrintOp& op : p.ops)
        if (op.Type == PrintOp::Text && op.Str.startsWith("w")) {
            if (op.Page == 1)
                top1 = std::min(top1, op.Pos.y());
            if (op.Page == 2)
                top2 = std::min(top2, op.Pos.y());
        }
    QCOMPARE(top1, RoundEven(700 * s) + RoundEven(5 * s));
    QCOMPARE(top2, RoundEven(260 * s) + RoundEven(5 * s));
}

void TestPrint::transcriptionSlotsGuarded()
{
    QString list;
    QList<VocabularyRow> rows;
    for (int i = 1; i <= 260; ++i) {
        list += QString("<b>v%1</b> [t@p] - m%1\n\n").arg(i);
        rows.append({QString("v%1").arg(i), "t@p"});
    }
    PrintCanvas canvas(QSize(2362, 3390), 300);
    PrintLayout layout(canvas, View(3, "os.htm", true), VocabularyFile(list), PrintSettings(), rows);
    layout.Run();
    QVERIFY(layout.TranscriptionCounter <= SavedTranscriptionSlots + 1);
    QString all;
    for (int page = 1; page <= canvas.PageNumber(); ++page)
        for (const PrintOp& op : VisibleText(canvas.Ops(), page, canvas.PageHeight()))
            all += op.Str + "\n";
    for (int i = 1; i <= 260; ++i)
        QCOMPARE(all.count(QString("m%1\n").arg(i)), 1);
}

void TestPrint::novellaWithoutBreakPoint()
{
    // No text line ends in the break window when every line is followed by a
    // blank line and the blank lines fall there; and a story without any
    // blank line at all.
    for (const QString& sep : {QString("\n"), QString()}) {
        QString body;
        for (int i = 1; i <= 90; ++i)
            body += QString("word%1 and more text\n").arg(i) + sep;
        const QString text =
            QString(350, ' ') + "<pre>\n<font size=6><b>H</b></font>\n<p>\n" + body + "</pre>\n";
        const Printed p = PrintRecorded(View(1, "nov.htm", false), text);
        QVERIFY(p.pages >= 2);
        const QString all = p.visible();
        for (int i = 1; i <= 90; ++i)
            QVERIFY2(all.count(QString("word%1 and").arg(i)) == 1, qPrintable(QString::number(i)));
    }
}

void TestPrint::novellaNotesTableFull()
{
    QString body;
    for (int i = 1; i <= 14; ++i)
        body += QString("<font color=green><i>n%1</i></font> line%1 text\n").arg(i);
    const QString text = QString(350, ' ') + "<pre>\n<font size=6><b>H</b></font>\n<p>\n" + body + "</pre>\n";
    const Printed p = PrintRecorded(View(1, "nov.htm", false), text);
    QCOMPARE(p.pages, 2);
    const QString all = p.visible();
    for (int i = 1; i <= 14; ++i) {
        QCOMPARE(all.count(QString("n%1\n").arg(i)), 1);
        QCOMPARE(all.count(QString("line%1 ").arg(i)), 1);
    }
}

void TestPrint::novellaWithoutBlankLinesPages_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("pages");
    // Paragraphs marked by indentation alone: each page breaks in its break
    // window.
    QTest::newRow("indented paragraphs") << "nov_noblank" << 5;
    // The same with a marginal note on every third line: the notes further
    // down fill the notes table and force the breaks.
    QTest::newRow("marginal notes") << "nov_notes" << 3;
}

void TestPrint::novellaWithoutBlankLinesPages()
{
    // A story without a blank line after its heading. The pages and the
    // visible text of each, line by line with its height on the page, are
    // compared with a recording made when every page still laid out and drew
    // the whole rest of the story (LEXORIN_RECORD_PAGES=1 writes it again).
    QFETCH(QString, fixture);
    QFETCH(int, pages);
    const QString text = DecodeWin1251(ReadBytes(FixturePath("print/" + fixture + ".htm")));
    const Printed p = PrintRecorded(View(1, "nov.htm", false), text);
    QString recorded;
    for (int page = 1; page <= p.pages; ++page) {
        recorded += QString("page %1\n").arg(page);
        for (const PrintOp& op : VisibleText(p.ops, page, p.height))
            recorded += QString("%1\t%2\n").arg(op.Pos.y()).arg(op.Str);
    }
    const QString recording = FixturePath("print/" + fixture + ".pages.txt");
    if (qEnvironmentVariableIsSet("LEXORIN_RECORD_PAGES"))
        QVERIFY(WriteBytes(recording, recorded.toUtf8()));
    QCOMPARE(p.pages, pages);
    const QStringList expected = QString::fromUtf8(ReadBytes(recording)).split('\n');
    const QStringList actual = recorded.split('\n');
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

void TestPrint::conspectGuards()
{
    // A table of 150 rows, one row whose text is taller than a page, and a
    // second table.
    QString t = QString(40, ' ') + "<h1>H</h1>\n<table>\n";
    for (int i = 1; i <= 150; ++i) {
        QString cell = QString("text%1 here").arg(i);
        if (i == 5)
            for (int k = 0; k < 80; ++k)
                cell += QString("<br>\nlong%1").arg(k);
        t += QString("<tr bgcolor=\"#FFFFF0\"><td><b>key%1</b></td>\n<td> %2 </td></tr>\n").arg(i).arg(cell);
    }
    t += "</TABLE>\n<TABLE>\n<tr bgcolor=\"#FFFFF0\"><td><b>second</b></td>\n<td> tail text "
         "</td></tr>\n</table>\n";
    const Printed p = PrintRecorded(View(2, "cct.htm", false), t);
    const QString all = p.visible();
    for (int k = 0; k < 80; ++k)
        QVERIFY2(all.count(QString("long%1\n").arg(k)) == 1, qPrintable(QString::number(k)));
    for (int i = 1; i <= 150; ++i) {
        // The row taller than a page repeats its key on each of its pages.
        const int keys = int(all.count(QString("key%1\n").arg(i)));
        QVERIFY2(i == 5 ? keys >= 2 : keys == 1, qPrintable(QString::number(i)));
        QVERIFY2(all.count(QString("text%1 here").arg(i)) == 1, qPrintable(QString::number(i)));
    }
    QVERIFY(all.contains("second"));
    QVERIFY(all.contains("tail text"));
    QVERIFY(p.pages > 3);
}

void TestPrint::underliningKinds()
{
    PrintCanvas canvas(QSize(2362, 3390), 300);
    PrintLayout layout(canvas, View(1, "nov.htm", false), QString(), PrintSettings());
    layout.ClearSpanTable();
    for (int kind = 0; kind <= 3; ++kind) {
        layout.SpanStartX[kind + 1] = 100;
        layout.SpanEndX[kind + 1] = 600;
        layout.SpanUnderlineY[kind + 1] = 100 * (kind + 1);
        layout.SpanKind[kind + 1] = kind;
    }
    layout.Underlining();
    QHash<int, int> strokes;
    for (const PrintOp& op : canvas.Ops())
        if (op.Type == PrintOp::Line)
            ++strokes[op.Pos.y() / 100];
    QCOMPARE(strokes.value(1), 0);   // kind 0: nothing
    QCOMPARE(strokes.value(2), 1);   // solid
    QVERIFY(strokes.value(3) > 5);   // dashed
    QVERIFY(strokes.value(4) > strokes.value(3));   // zigzag
    // The table ends at the first span without a start.
    layout.ClearSpanTable();
    layout.SpanStartX[2] = 100;
    layout.SpanEndX[2] = 200;
    layout.SpanKind[2] = 1;
    const int before = int(canvas.Ops().size());
    layout.Underlining();
    QCOMPARE(int(canvas.Ops().size()), before);
}

void TestPrint::nothingPrintable()
{
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("none.pdf"));
    PrintView v;
    v.ShownText = 0;
    QVERIFY(!PrintToDevice(writer, v, QString(), PrintSettings()));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
