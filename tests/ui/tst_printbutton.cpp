// PrintButtonClick: the dialog hook, the job title and the printed PDF of the
// demo tail's views.
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "drill/Drill.h"
#include "texts/TextArea.h"
#include "store/Package.h"
#include "ui/common/SmallForms.h"
#include "uitest.h"

// A store with the demo tail and its texts.
static void DemoStore(DataFixture& d)
{
    QDir().mkpath(d.folder());
    {
        // The inner block destroys the Database object before the texts are copied and before the
        // caller starts the window on the same store.
        Database db;
        db.open(d.dbPath());
        db.ensureSchema();
        // On failure QCOMPARE returns from this helper only: the copying is skipped, the test is
        // marked failed and the caller goes on.
        QCOMPARE(ImportPackage(db, DemoPath("demo.lxw"), {}).outcome, ImportOutcome::Imported);
    }
    // "demo" is appended without a separator, so folder() has to end in a slash.
    QDir().mkpath(d.folder() + "demo");
    for (const QString& f : QDir(DemoPath("demo")).entryList({"*.htm"}))
        QFile::copy(DemoPath("demo/" + f), d.folder() + "demo/" + f);
}

// The two hooks stand in for the modal print dialog and message box, which would otherwise wait
// for a user. Each test sets the view in App().area by hand, installs its own print hook and calls
// PrintButtonClick; the hook sees the printer as the button code prepared it and redirects it to a
// PDF.
class TestPrintButton : public QObject {
    Q_OBJECT
    QStringList m_messages;
private slots:
    void init()
    {
        // Qt Test runs all functions and rows on one object, so messages would carry over from the
        // test before.
        m_messages.clear();
        MessageBoxHook = [this](QWidget*, const QString& text) { m_messages << text; };
    }
    void cleanup()
    {
        // The window is closed while the hooks are still set, so a message raised during closing
        // is still caught by them.
        EndWindowTest();
        // The print hook refers to locals of a test that has already returned, so it must not stay
        // installed.
        PrintDialogHook = nullptr;
        MessageBoxHook = nullptr;
    }

    // Printing to a PDF file: the dialog proposes "<tail> - <text>.pdf" (no
    // "/" of the title in it) in the last folder used, a printer staying the
    // first choice; the file is written whole and the learner told where it
    // went, or why it did not.
    void pdfFileProposedAndTold()
    {
        DataFixture d;
        DemoStore(d);
        Start();
        QStringList proposals;
        QList<int> formats;
        // Captured by reference in the hook: assigning a new path later redirects the next
        // printout without a new hook.
        QString target = d.tmp.filePath("printouts/mine.pdf");
        QVERIFY(QDir().mkpath(d.tmp.filePath("printouts")));
        PrintDialogHook = [&](QPrinter* printer, QWidget*) {
            // The proposal and format are read before the hook overwrites them with its own
            // choice.
            proposals << printer->outputFileName();
            formats << int(printer->outputFormat());
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(target);
            return true;
        };
        App().area.ShownText = 3;
        App().area.ShownFile = "demo/os.htm";
        App().area.ShownTailTitle = "\"...DEMO/BEACON\"";
        App().Form1->Texts().PrintButtonClick();
        // The quotes and leading dots of the title are dropped and its slash becomes a hyphen.
        QCOMPARE(QFileInfo(proposals[0]).fileName(), QString::fromUtf8("DEMO-BEACON - основной словник.pdf"));
        QVERIFY(QFileInfo(QFileInfo(proposals[0]).absolutePath()).isDir());
        // PDF may be the proposed format only when the system has no printer.
        QVERIFY(formats[0] != int(QPrinter::PdfFormat) || QPrinterInfo::availablePrinters().isEmpty());
        QCOMPARE(m_messages, QStringList {QString::fromUtf8("Распечатка сохранена в файл ") + target});
        QVERIFY(QFileInfo(target).size() > 1000);

        // The next proposal is in that folder; the novella in English.
        App().prefs.RussianInterface = false;
        App().area.ShownText = 1;
        App().area.ShownFile = "demo/nov.htm";
        // This form, with leading blanks and round brackets, has to reduce to the same
        // DEMO-BEACON.
        App().area.ShownTailTitle = "    (\"...DEMO/BEACON\")";
        target = d.tmp.filePath("printouts/story.pdf");
        App().Form1->Texts().PrintButtonClick();
        // The folder is that of the file chosen in the first dialog, not of the first proposal.
        QCOMPARE(proposals[1], d.tmp.filePath("printouts/DEMO-BEACON - novella.pdf"));
        QCOMPARE(m_messages.last(), "The printout was saved to the file " + target);
        QVERIFY(QFileInfo(target).size() > 1000);

        // A folder that is not there: told, nothing written, no message of success.
        target = d.tmp.filePath("gone/story.pdf");
        App().Form1->Texts().PrintButtonClick();
        // Still the two success messages from before; the failure is reported through ErrorForm,
        // which does not pass through the message hook.
        QCOMPARE(m_messages.size(), 2);
        QVERIFY2(App().ErrorForm->message().contains(d.tmp.filePath("gone")),
                 qPrintable(App().ErrorForm->message()));
        QVERIFY(!QFileInfo::exists(target));
    }

    void printsTheShownView_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("jobTitle");
        // A word expected in the text extracted from the PDF.
        QTest::addColumn<QString>("word");
        QTest::newRow("novella") << 1 << "nov.htm"
                                 << "\"...DEMO/BEACON\" - novella"
                                 << "beacon";
        QTest::newRow("conspect") << 2 << "cct.htm"
                                  << "\"...DEMO/BEACON\" - conspect"
                                  << "foghorn";
        QTest::newRow("OS") << 3 << "os.htm"
                            << "\"...DEMO/BEACON\" - OS"
                            << "lantern";
        QTest::newRow("DS") << 4111 << "ds.htm"
                            << "\"...DEMO/BEACON\" - DS"
                            << "bollard";
    }

    void printsTheShownView()
    {
        QFETCH(int, shown);
        QFETCH(QString, file);
        QFETCH(QString, jobTitle);
        QFETCH(QString, word);
        DataFixture d;
        DemoStore(d);
        Start();
        const QString pdf = d.tmp.filePath("out.pdf");
        QString seenTitle;
        PrintDialogHook = [&](QPrinter* printer, QWidget*) {
            // The title is read inside the hook, so it has to be set before the dialog is shown.
            seenTitle = printer->docName();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        App().area.ShownText = shown;
        App().area.ShownFile = "demo/" + file;
        // Views 1 and 2 get the padded title in round brackets, the others the bare one. Both must
        // give the same job title, for example "...DEMO/BEACON" with its quotes, then " -
        // novella"; the slash stays, unlike in the file name.
        App().area.ShownTailTitle = shown <= 2 ? "    (\"...DEMO/BEACON\")" : "\"...DEMO/BEACON\"";
        App().area.ShownHeading = "heading";
        App().Form1->Texts().PrintButtonClick();
        QCOMPARE(seenTitle, jobTitle);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // The content is checked only where pdftotext is installed; elsewhere the test ends with
        // the title and the file size.
        const QString tool = QStandardPaths::findExecutable("pdftotext");
        if (tool.isEmpty())
            return;
        QProcess p;
        // The "-" makes pdftotext write to standard output, which is read below.
        p.start(tool, {pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(word), qPrintable(text));
        QVERIFY(text.contains("DEMO/BEACON"));
    }

    void cancelOrNothingShownPrintsNothing()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        Start();
        const QString pdf = d.tmp.filePath("out.pdf");
        // Captured by reference, so the same hook cancels the first dialog and accepts the second.
        bool accept = false;
        int asked = 0;
        PrintDialogHook = [&](QPrinter* printer, QWidget*) {
            ++asked;
            printer->setOutputFormat(QPrinter::PdfFormat);
            // Set even when cancelling, so a printout made in spite of the refusal would show up
            // as this file.
            printer->setOutputFileName(pdf);
            return accept;
        };
        App().area.ShownText = 3;
        App().area.ShownFile = "aa/os.htm";
        App().area.ShownTailTitle = "\"AA\"";
        App().Form1->Texts().PrintButtonClick();   // cancelled
        App().area.ShownText = ShownNone;
        accept = true;
        App().Form1->Texts().PrintButtonClick();   // nothing printable
        // The dialog comes up in both calls, so with ShownNone the printout is dropped after the
        // dialog has been accepted.
        QCOMPARE(asked, 2);
        QVERIFY(!QFileInfo::exists(pdf));
    }
};

QTEST_MAIN(TestPrintButton)
#include "tst_printbutton.moc"
