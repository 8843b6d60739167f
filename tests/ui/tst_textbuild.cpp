// The text views and the meaning box fill their document in one edit. The
// document must be the one that inserting the text and then applying every
// run as a change of its own gives: the same HTML and, character by
// character, the same look, on the fixtures and the demo tail.
#include <QApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>

#include "app/Fonts.h"
#include "app/Preferences.h"
#include "store/Tails.h"
#include "texts/Conspect.h"
#include "texts/Meaning.h"
#include "texts/Novella.h"
#include "texts/VocabularyList.h"
#include "testutil.h"
#include "ui/texts/TextViews.h"

namespace {

// The file as ReadAndMerge gives it: Windows-1251, lines ended by "\n".
// The font set of preferences not yet filled by the start, as the views see it.
const Preferences Defaults;

// Dropping each "\r" turns "\r\n" into "\n". The final "\n" is added just where it is missing, so
// an empty file comes out as one "\n".
QString FileText(const QString& path)
{
    QString t = DecodeWin1251(ReadBytes(path));
    t.remove(QLatin1Char('\r'));
    if (!t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    return t;
}

// The text put in, then each run merged in as a separate change.
void RunByRun(QTextEdit* view, const ParsedText& parsed)
{
    // A base look that leaves the font unchanged has nothing before it to keep, so it falls back
    // to the fixed font. In the same way a sizeN of 0 keeps the size that ScreenFontOf gave.
    QFont base =
        ScreenFontOf(Defaults, parsed.base.font == RunFont::Unchanged ? RunFont::Fixed : parsed.base.font);
    if (parsed.base.sizeN != 0)
        base.setPointSize(ScreenSizeFromN(parsed.base.sizeN));
    view->clear();
    // The default font is set besides the character format because CompareDocuments compares it on
    // its own.
    view->document()->setDefaultFont(base);
    QTextCharFormat baseFormat;
    baseFormat.setFont(base);
    baseFormat.setForeground(Qt::black);
    QTextCursor c(view->document());
    c.setCharFormat(baseFormat);
    c.insertText(parsed.text);
    const int end = int(parsed.text.size());
    for (const TextRun& run : parsed.runs) {
        // Both ends are clamped to the text. With 10 characters, a run at 8 of length 5 becomes 8
        // to 10, and a run at 12 becomes 10 to 10 and is skipped.
        const int from = qBound(0, run.start, end);
        const int to = qBound(0, run.start + run.length, end);
        if (to <= from)
            continue;
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        // A merge changes just the properties the run sets and keeps the rest, so where runs
        // overlap the later one wins and their order matters.
        c.mergeCharFormat(RunCharFormat(Defaults, run));
    }
    c.setPosition(0);
    view->setTextCursor(c);
}

void MeaningRunByRun(QTextEdit* box, const MeaningEntry& e)
{
    box->clear();
    QTextCharFormat base;
    base.setFont(box->font());
    base.setFontWeight(QFont::Bold);
    base.setFontItalic(false);
    base.setForeground(MeaningBaseColour());
    QTextBlockFormat block;
    // An Unchanged alignment would come out as left here; meaningInOneEdit leaves such entries out
    // before calling.
    block.setAlignment(e.alignment == MeaningAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
    QTextCursor c(box->document());
    // Set while the document is still one empty block: the blocks that insertText makes at line
    // ends take this block format over.
    c.setBlockFormat(block);
    c.setBlockCharFormat(base);
    c.insertText(e.text, base);
    const int end = int(e.text.size());
    for (const MeaningRun& r : e.runs) {
        const int a = std::clamp(r.start, 0, end);
        // The lower bound is a, so b never lies before a even for a negative length, and the test
        // for equality is enough to catch an empty run.
        const int b = std::clamp(r.start + r.length, a, end);
        if (a == b)
            continue;
        QTextCursor rc(box->document());
        rc.setPosition(a);
        rc.setPosition(b, QTextCursor::KeepAnchor);
        rc.mergeCharFormat(MeaningRunCharFormat(r));
    }
    box->moveCursor(QTextCursor::Start);
}

// Same HTML, same blocks, and the same look and block look at every position.
void CompareDocuments(const QTextEdit& a, const QTextEdit& b)
{
    // A failed QCOMPARE returns from this function alone, not from the test slot that called it,
    // so a caller with more to do must ask whether the test has failed.
    QCOMPARE(a.toHtml(), b.toHtml());
    const QTextDocument* da = a.document();
    const QTextDocument* db = b.document();
    QCOMPARE(da->toPlainText(), db->toPlainText());
    QCOMPARE(da->blockCount(), db->blockCount());
    QCOMPARE(da->defaultFont(), db->defaultFont());
    // The loop watches the end of the first document only; the equal block counts checked above
    // keep bb valid for as long as ba is.
    for (QTextBlock ba = da->begin(), bb = db->begin(); ba.isValid(); ba = ba.next(), bb = bb.next()) {
        QCOMPARE(ba.blockFormat(), bb.blockFormat());
        QCOMPARE(ba.charFormat(), bb.charFormat());
    }
    QTextCursor ca(const_cast<QTextDocument*>(da)), cb(const_cast<QTextDocument*>(db));
    // A cursor reports the look of the character before it, or of the one after it at the start of
    // a block with text, so position 0 needs no turn. The count includes the closing paragraph
    // mark: "abc" counts 4 and is checked at 1, 2 and 3.
    for (int pos = 1; pos < da->characterCount(); ++pos) {
        ca.setPosition(pos);
        cb.setPosition(pos);
        if (ca.charFormat() != cb.charFormat())
            QFAIL(qPrintable(QString("look differs before position %1").arg(pos)));
    }
    QCOMPARE(a.textCursor().position(), b.textCursor().position());
}

}   // namespace

class TestTextBuild : public QObject {
    Q_OBJECT
private slots:
    void viewsInOneEdit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        const QString tiny = FixturePath("tails/tiny/");
        const QString demo = DemoPath("demo/");
        for (const QString& folder : {tiny, demo}) {
            const QString os = QFile::exists(folder + "os.html") ? "os.html" : "os.htm";
            QTest::newRow(qPrintable(folder + " novella")) << folder + "nov.htm"
                                                           << "nov";
            QTest::newRow(qPrintable(folder + " main")) << folder + os << "os";
            QTest::newRow(qPrintable(folder + " main, conspect")) << folder + "cos.htm"
                                                                  << "os";
            QTest::newRow(qPrintable(folder + " conspect")) << folder + "cct.htm"
                                                            << "cct";
            // The three digits travel inside the kind: "ds101" is cut back to "101" by mid(2) in
            // viewsInOneEdit.
            for (const char* gxz : {"000", "111", "101", "010"})
                QTest::newRow(qPrintable(folder + " additional " + gxz))
                    << folder + "ds.htm" << QString("ds") + gxz;
        }
        // A story grown past one screen with runs on every line.
        QTest::newRow("story without blank lines") << FixturePath("print/nov_noblank.htm") << "nov";
    }
    void viewsInOneEdit()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        const QString P = FileText(path);
        ParsedText parsed;
        if (kind == "nov")
            parsed = ParseNovella(P);
        else if (kind == "os")
            parsed = ParseMainVocabulary(P, path.endsWith("cos.htm"));
        else if (kind == "cct")
            parsed = ParseConspect(P).header;
        else
            parsed = ParseAdditionalVocabulary(P, kind.mid(2), false);
        // Without text and runs the two documents would agree whatever the code did.
        QVERIFY(!parsed.text.isEmpty());
        QVERIFY(!parsed.runs.isEmpty());
        QTextEdit oneEdit, runByRun;
        SetTextViewLook(&oneEdit);
        SetTextViewLook(&runByRun);
        ShowParsedText(Defaults, &oneEdit, parsed);
        RunByRun(&runByRun, parsed);
        CompareDocuments(oneEdit, runByRun);
    }

    void meaningInOneEdit()
    {
        // Every entry of the meaning fixture, in both alignments' layouts.
        const QString P = FileText(FixturePath("meaning/os.htm"));
        static const QRegularExpression head(QStringLiteral("<b>([^<]+)</b>"));
        int shown = 0;
        for (auto it = head.globalMatch(P); it.hasNext();) {
            MeaningRequest req;
            req.headWord = it.next().captured(1);
            req.type = u'O';
            // A fixed 8 for each character keeps the layout independent of the fonts installed: a
            // word of five letters measures 40.
            req.measure = [](const QString& t) { return int(t.size()) * 8; };
            const MeaningEntry e = ExtractMeaning(P, req);
            if (!e.found || e.alignment == MeaningAlignment::Unchanged)
                continue;
            QTextEdit oneEdit, runByRun;
            ShowMeaningEntry(&oneEdit, e);
            MeaningRunByRun(&runByRun, e);
            CompareDocuments(oneEdit, runByRun);
            // CompareDocuments returns here after a failure too. Stopping now adds the head word
            // to the report and keeps the next entries from running.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(req.headWord));
            ++shown;
        }
        // Entries not found or without an alignment are skipped above, so this count keeps the
        // test from passing with next to nothing compared.
        QVERIFY(shown >= 3);
    }
};

QTEST_MAIN(TestTextBuild)
#include "tst_textbuild.moc"
