// The tails window: import, refusal, damage, erase, active and reserve moves.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "store/Tails.h"
#include "ui/Settings.h"
#include "ui/SmallForms.h"
#include "ui/TailsForm.h"
#include "uitest.h"

class TestTailsForm : public QObject {
    Q_OBJECT
    QString m_message;
    int m_messages = 0;

    // Three tails with their folders, the tails window open.
    TForm1* startThree(DataFixture& d)
    {
        d.makeDb({{1, "aa"}, {2, "bb"}, {3, "cc"}});
        for (const char* t : {"aa", "bb", "cc"})
            d.makeTailFolder(t, QString("...") + t);
        TForm1* f = Start();
        App().Setting->TailsButton->click();
        return f;
    }
    static void select(QListWidget* list, const QStringList& texts)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (texts.contains(list->item(i)->text()))
                list->item(i)->setSelected(true);
    }
    static QStringList tailBox()
    {
        QStringList out;
        for (int i = 0; i < App().Form1->TailBox->count(); ++i)
            out << App().Form1->TailBox->itemText(i);
        return out;
    }

private slots:
    void init()
    {
        m_message.clear();
        m_messages = 0;
        MessageBoxHook = [this](QWidget*, const QString& text) {
            m_message = text;
            ++m_messages;
        };
    }
    void cleanup()
    {
        EndWindowTest();
        OpenFileHook = nullptr;
        MessageBoxHook = nullptr;
    }

    void openingFillsBothLists()
    {
        DataFixture d;
        startThree(d);
        QVERIFY(App().TailsForm->isVisible());
        QCOMPARE(App().TailsForm->pos(), App().Setting->pos() + QPoint(6, 28));
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QVERIFY(!App().TailsForm->RemoveButton->isEnabled());
        QVERIFY(!App().TailsForm->EraseButton->isEnabled());
    }

    void movesKeepTnOrder()
    {
        DataFixture d;
        startThree(d);
        select(App().TailsForm->LeftListBox, {"...AA", "...CC"});
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...BB"}));
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...AA", "...CC"}));
        QCOMPARE(tailBox(), QStringList({"...BB"}));   // a single active tail
        QCOMPARE(App().Setting->TailsBox->count(), 1);

        // Every active tail selected: nothing moves, at least one stays active.
        select(App().TailsForm->LeftListBox, {"...BB"});
        App().TailsForm->RemoveButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...BB"}));
        QVERIFY(App().TailsForm->LeftListBox->selectedItems().isEmpty());

        // Back in the order CC, AA: the active list comes out in TN order.
        select(App().TailsForm->RightListBox, {"...CC"});
        App().TailsForm->SendBackButtonClick();
        select(App().TailsForm->RightListBox, {"...AA"});
        App().TailsForm->SendBackButtonClick();
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QCOMPARE(tailBox(), QStringList({QString::fromUtf8(" любой"), QString::fromUtf8(" список"),
                                         "...AA", "...BB", "...CC"}));
        QCOMPARE(App().Form1->TailBox->currentIndex(), 0);
        QCOMPARE(App().Setting->checkedCount(), 3);   // every tail checked
        QVERIFY(!App().Setting->AllButton->isEnabled());
    }

    void importGoodPackage()
    {
        DataFixture d;
        startThree(d);
        d.makeTailFolder("ab", "...AB/Apples");
        OpenFileHook = [](QWidget*, const QString& filter) {
            if (filter != "Words and phrases data files (*.lxw)")
                return QString();
            return FixturePath("ui/ab.lxw");
        };
        App().TailsForm->AddButton->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='ab' and TN=5"), 2);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=5"), 3);
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...AB/Apples"}));   // starts in reserve
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        QCOMPARE(App().store.tails.size(), 4);
        QCOMPARE(m_messages, 0);
        QVERIFY(!App().ErrorForm->isVisible());
    }

    void importCopiesTheTextsBesideThePackage()
    {
        DataFixture d;
        startThree(d);
        // The package with its tail's folder beside it, as a learner unpacks them.
        QTemporaryDir src;
        WriteBytes(src.path() + "/tiny.lxw", ReadBytes(FixturePath("packages/tiny.lxw")));
        const QDir texts(FixturePath("tails/tiny"));
        for (const QString& name : texts.entryList(QDir::Files))
            if (!name.startsWith("cds"))
                WriteBytes(src.path() + "/tiny/" + name, ReadBytes(texts.filePath(name)));
        OpenFileHook = [&](QWidget*, const QString&) { return src.path() + "/tiny.lxw"; };
        App().TailsForm->AddButton->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='tiny'"), 5);
        // Copied once the import committed: the title already comes from the novella.
        QCOMPARE(ReadBytes(d.folder() + "tiny/nov.htm"), ReadBytes(texts.filePath("nov.htm")));
        QVERIFY(QFileInfo::exists(d.folder() + "tiny/os.html"));
        QVERIFY(!QFileInfo::exists(d.folder() + "tiny/cds.htm"));
        QCOMPARE(App().TailsForm->rightItems(), QStringList({App().store.tailTitle("tiny", false)}));
        QVERIFY(App().TailsForm->rightItems().first() != "...TINY");
        // The learner is told what was copied and what is still missing.
        QCOMPARE(m_messages, 1);
        QVERIFY2(m_message.contains(QString::fromUtf8("Скопированы в папку хвоста: nov.htm, os.html, "
                                                      "ds.htm, cct.htm, cos.htm.")),
                 qPrintable(m_message));
        QVERIFY(m_message.contains(QString::fromUtf8("Не найдены: cds.")));
    }

    // The title read from the new tail's novella is used as written, also
    // when it is "..." + the name in small letters.
    void importKeepsTheTitleAsWritten()
    {
        DataFixture d;
        startThree(d);
        d.makeTailFolder("ab", "...ab");
        OpenFileHook = [](QWidget*, const QString&) { return FixturePath("ui/ab.lxw"); };
        App().TailsForm->AddButton->click();
        QCOMPARE(App().TailsForm->rightItems(), QStringList({"...ab"}));
    }

    void cancelledChooserDoesNothing()
    {
        DataFixture d;
        startThree(d);
        OpenFileHook = [](QWidget*, const QString&) { return QString(); };
        App().TailsForm->AddButton->click();
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(m_messages, 0);
    }

    // Refusals and damage are told in the interface's language.
    void refusedAndDamaged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("damage");
        const QString ru = QString::fromUtf8("Этот хвост уже есть в базе");
        const QString ruNumber =
            QString::fromUtf8("Номер хвоста 2 уже принадлежит хвосту \"bb\" в базе");
        const QString ruDamaged = QString::fromUtf8("Файл поврежден.");
        QTest::newRow("stem names a tail") << "ui/aa.lxw" << true << ru << "";
        QTest::newRow("stem names a tail, English") << "ui/aa.lxw" << false
            << "The tail is already in the database" << "";
        QTest::newRow("number of another tail") << "ui/clash.lxw" << true << ruNumber << "";
        QTest::newRow("number of another tail, English") << "ui/clash.lxw" << false
            << "The tail number 2 belongs to the tail \"bb\" in the database" << "";
        QTest::newRow("word number 900") << "ui/zz.lxw" << true << "" << ruDamaged;
        QTest::newRow("word number 900, English") << "ui/zz.lxw" << false << "" << "File is damaged.";
        QTest::newRow("NUL in a phrase") << "ui/nn.lxw" << true << "" << ruDamaged;
        QTest::newRow("NUL in a phrase, English") << "ui/nn.lxw" << false << "" << "File is damaged.";
    }
    void refusedAndDamaged()
    {
        QFETCH(QString, file);
        QFETCH(bool, russian);
        QFETCH(QString, refusal);
        QFETCH(QString, damage);
        const bool refused = !refusal.isEmpty();
        DataFixture d;
        startThree(d);
        App().prefs.RussianInterface = russian;
        const QString path = FixturePath(file);
        OpenFileHook = [path](QWidget*, const QString&) { return path; };
        App().TailsForm->AddButton->click();
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(d.count("select count(*) from phrases"), 3);
        QCOMPARE(d.count("select count(*) from voc where Word='other' or Word='plum'"), 0);
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        if (refused) {
            QCOMPARE(m_messages, 1);
            QCOMPARE(m_message, refusal);
        } else {
            QCOMPARE(m_messages, 0);
            QCOMPARE(App().ErrorForm->message(), damage);
            QCOMPARE(App().ErrorForm->pos(), App().Setting->pos() + QPoint(76, 170));
        }
    }

    // Memory running out while a package near the size limit is imported:
    // told like a failed import, nothing changed, and the program runs on
    // (and still writes its settings at exit).
    void outOfMemoryDuringImport()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DataFixture d;
        TForm1* f = startThree(d);
        QByteArray bytes = "9\r\nbig\r\n1\\plum\\_\\O\\_\\\r\n.\r\n";
        const QByteArray line = "1\\1\\1\\" + QByteArray(250, 'p') + "\\\r\n";
        bytes.reserve(64 << 20);
        while (bytes.size() + line.size() + 3 < (64 << 20))
            bytes += line;
        bytes += ".\r\n";
        QTemporaryDir src;
        const QString path = src.filePath("big.lxw");
        QVERIFY(WriteBytes(path, bytes));
        bytes = QByteArray();
        OpenFileHook = [path](QWidget*, const QString&) { return path; };
        {
            AddressSpaceLimit limit(256 << 20);
            QVERIFY(limit.isSet());
            App().TailsForm->AddButton->click();
        }
        QCOMPARE(App().ErrorForm->message(),
                 QString::fromUtf8("Не хватило памяти, чтобы добавить этот файл; база не изменилась."));
        QCOMPARE(d.count("select count(*) from voc"), 3);
        QCOMPARE(d.count("select count(*) from phrases"), 3);
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QCOMPARE(App().TailsForm->leftItems(), QStringList({"...AA", "...BB", "...CC"}));
        // The program goes on: a good package is imported after it.
        OpenFileHook = [](QWidget*, const QString&) { return FixturePath("ui/ab.lxw"); };
        App().TailsForm->AddButton->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='ab'"), 2);
        f->close();
        QVERIFY(ReadSettingsFile(d.folder() + "LXSettings.txt"));
    }

    void eraseLeavesTheFolder()
    {
        DataFixture d;
        startThree(d);
        select(App().TailsForm->LeftListBox, {"...BB"});
        App().TailsForm->RemoveButtonClick();
        select(App().TailsForm->RightListBox, {"...BB"});
        QVERIFY(App().TailsForm->EraseButton->isEnabled());
        App().TailsForm->EraseButton->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 0);
        QCOMPARE(d.count("select count(*) from phrases where NomerHvosta=2"), 0);
        QCOMPARE(d.count("select count(*) from voc"), 2);
        QVERIFY(QFileInfo::exists(d.folder() + "bb/nov.htm"));
        QVERIFY(App().TailsForm->rightItems().isEmpty());
        QCOMPARE(App().store.tails.size(), 2);
        QVERIFY(!App().TailsForm->EraseButton->isEnabled());

        // The erased tail is no longer checked; everything else is present.
        App().TailsForm->CheckFilesButton->click();
        QVERIFY(App().FilesOKForm->isVisible());
        QCOMPARE(App().FilesOKForm->pos(), App().TailsForm->pos() + QPoint(172, 112));
        QVERIFY(!App().ErrorTailsForm->isVisible());
    }

    void checkFilesReportsMissing()
    {
        DataFixture d;
        startThree(d);
        QDir(d.folder() + "cc").removeRecursively();
        App().TailsForm->CheckFilesButton->click();
        QVERIFY(App().ErrorTailsForm->isVisible());
        QCOMPARE(App().ErrorTailsForm->ErrorList->toPlainText(),
                 QString::fromUtf8("Не найдена папка '") + d.folder() + "cc'");
        QCOMPARE(App().ErrorTailsForm->pos(), App().Form1->pos() + QPoint(144, 24));
    }
};

QTEST_MAIN(TestTailsForm)
#include "tst_tailsform.moc"
