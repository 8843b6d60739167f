// Texts without a blank, a megabyte long, on the demo tail: an example
// phrase in the word window is shown at once, cut with "…", the whole phrase
// kept; the study text views show such a line whole without freezing. The
// bound on time is the test's own end.
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "drill/Drill.h"
#include "texts/ExamplesText.h"
#include "texts/TextArea.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

namespace {

constexpr qsizetype Megabyte = 1 << 20;

// A run of `n` letters with no blank and no break anywhere.
QString Unbroken(qsizetype n)
{
    return QString(n, QLatin1Char('x'));
}

}   // namespace

class TestLongText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    // The examples of "beacon": its own phrases, then one of a megabyte
    // without a blank, first in the walk.
    void longExamplePhrase_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::newRow("word inside") << "The beacon" + Unbroken(Megabyte);
        QTest::newRow("no word") << Unbroken(Megabyte);
        QTest::newRow("marked word") << Unbroken(Megabyte / 2) + "#beacon#" + Unbroken(Megabyte / 2);
    }
    void longExamplePhrase()
    {
        QFETCH(QString, phrase);
        DemoFixture d;
        QVERIFY(d.imported);
        d.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase) "
                       "Select TN, WNomer, Word, 1, 0, '%1' from voc where Word='beacon'")
                   .arg(phrase));
        TForm1* f = Start();
        SetCurrent(App().drill, &RandomWord::Word, "beacon");
        SetCurrent(App().drill, &RandomWord::Tail, "demo");
        SetCurrent(App().drill, &RandomWord::WordType, "O");
        SetCurrent(App().drill, &RandomWord::WNomer, 1);
        Child<QPushButton>(f, "ExampleButton")->setEnabled(true);
        Child<QPushButton>(f, "ExampleButton")->click();
        f->repaint();
        const QString shown = Child<QTextEdit>(f, "WordWindow")->toPlainText();
        QVERIFY2(shown.size() < 10000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.trimmed().endsWith(QChar(0x2026)));
        // The phrase itself is whole (a long phrase shown with a leading blank).
        QVERIFY(App().drill.CurrentPhrase().trimmed() == QString(phrase).remove('#'));
        QCOMPARE(Child<QLabel>(f, "CountLabel")->text(), QString::fromUtf8("(1 из 4)"));
        // The next example is the demo's own, shown whole.
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("The beacon on the cape"));
        QVERIFY(!Child<QTextEdit>(f, "WordWindow")->toPlainText().contains(QChar(0x2026)));
    }

    // A word of a megabyte in the examples header: cut as well.
    void longWordInTheExamplesHeader()
    {
        const QString label = ExamplesWordLabelText("a" + Unbroken(Megabyte));
        QVERIFY2(label.size() < 10000, qPrintable(QString::number(label.size())));
        QVERIFY(label.startsWith("\"A"));
        QVERIFY(label.endsWith(QString(QChar(0x2026)) + "\""));
        QCOMPARE(ExamplesWordLabelText("drift"), QString("\"Drift\""));
    }

    // A novella and a main vocabulary with a line of a megabyte without a
    // blank: shown whole, in the time a view takes.
    void longLineInTheTextViews_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("novella") << "nov.htm";
        QTest::newRow("main vocabulary") << "os.htm";
        QTest::newRow("meaning") << "meaning";
    }
    void longLineInTheTextViews()
    {
        QFETCH(QString, file);
        DemoFixture d;
        QVERIFY(d.imported);
        const bool meaning = file == "meaning";
        const QString path = d.folder() + "demo/" + (meaning ? QString("os.htm") : file);
        QByteArray text = ReadBytes(path);
        // The meaning: inside the first sense of "beacon"; a view: a line of its own.
        const qsizetype at =
            meaning ? text.indexOf("1. ", text.indexOf("name=\"beacon\"")) + 3 : text.lastIndexOf("</pre>");
        QVERIFY(at > 3);
        text.insert(at, Unbroken(Megabyte).toLatin1() + (meaning ? "" : "\n"));
        QVERIFY(WriteBytes(path, text));
        TForm1* f = Start();
        SetCurrent(App().drill, &RandomWord::Word, "beacon");
        SetCurrent(App().drill, &RandomWord::Tail, "demo");
        SetCurrent(App().drill, &RandomWord::WordType, "O");
        SetCurrent(App().drill, &RandomWord::WNomer, 1);
        SetCurrent(App().drill, &RandomWord::Transcription, "b'i:k6n");
        QTextEdit* view = meaning ? Child<QTextEdit>(f, "DictWindow") : Child<QTextEdit>(f, "TextWindow");
        if (meaning)
            f->Meaning().MeaningButtonClick();
        else if (file == "nov.htm")
            f->Texts().NovellaButtonClick();
        else
            Child<QPushButton>(f, "OSButton")->click();
        f->repaint();
        QVERIFY(view->isVisible());
        QVERIFY(view->toPlainText().contains(Unbroken(Megabyte)));
    }
};

QTEST_MAIN(TestLongText)
#include "tst_longtext.moc"
