// PrintButtonClick: the dialog hook, the job title and the printed PDF of the
// demo tail's views.
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "drill/Drill.h"
#include "texts/TextArea.h"
#include "store/Package.h"
#include "uitest.h"

class TestPrintButton : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        EndWindowTest();
        PrintDialogHook = nullptr;
    }

    void printsTheShownView_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("jobTitle");
        QTest::addColumn<QString>("word");
        QTest::newRow("novella") << 1 << "nov.htm" << "\"...DEMO/BEACON\" - novella" << "beacon";
        QTest::newRow("conspect") << 2 << "cct.htm" << "\"...DEMO/BEACON\" - conspect" << "foghorn";
        QTest::newRow("OS") << 3 << "os.htm" << "\"...DEMO/BEACON\" - OS" << "lantern";
        QTest::newRow("DS") << 4111 << "ds.htm" << "\"...DEMO/BEACON\" - DS" << "bollard";
    }

    void printsTheShownView()
    {
        QFETCH(int, shown);
        QFETCH(QString, file);
        QFETCH(QString, jobTitle);
        QFETCH(QString, word);
        DataFixture d;
        QDir().mkpath(d.folder());
        {
            Database db;
            db.open(d.dbPath());
            db.ensureSchema();
            QCOMPARE(ImportPackage(db, DemoPath("demo.lxw"), {}).outcome, ImportOutcome::Imported);
        }
        QDir().mkpath(d.folder() + "demo");
        for (const QString& f : QDir(DemoPath("demo")).entryList({"*.htm"}))
            QFile::copy(DemoPath("demo/" + f), d.folder() + "demo/" + f);
        Start();
        const QString pdf = d.tmp.filePath("out.pdf");
        QString seenTitle;
        PrintDialogHook = [&](QPrinter* printer, QWidget*) {
            seenTitle = printer->docName();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        App().area.ShownText = shown;
        App().area.ShownFile = "demo/" + file;
        App().area.ShownTailTitle = shown <= 2 ? "    (\"...DEMO/BEACON\")" : "\"...DEMO/BEACON\"";
        App().area.ShownHeading = "heading";
        App().Form1->PrintButtonClick();
        QCOMPARE(seenTitle, jobTitle);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString tool = QStandardPaths::findExecutable("pdftotext");
        if (tool.isEmpty())
            return;
        QProcess p;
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
        bool accept = false;
        int asked = 0;
        PrintDialogHook = [&](QPrinter* printer, QWidget*) {
            ++asked;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return accept;
        };
        App().area.ShownText = 3;
        App().area.ShownFile = "aa/os.htm";
        App().area.ShownTailTitle = "\"AA\"";
        App().Form1->PrintButtonClick();      // cancelled
        App().area.ShownText = ShownNone;
        accept = true;
        App().Form1->PrintButtonClick();      // nothing printable
        QCOMPARE(asked, 2);
        QVERIFY(!QFileInfo::exists(pdf));
    }
};

QTEST_MAIN(TestPrintButton)
#include "tst_printbutton.moc"
