// The main window: start-up, layout, clearing and keys.
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "drill/WorkList.h"
#include "ui/Placeholders.h"
#include "ui/Settings.h"
#include "ui/SmallForms.h"
#include "ui/TailsForm.h"
#include "ui/Widgets.h"
#include "uitest.h"
#include "../unit/drilltest.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    void windowsInTheirOrder()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        Start();
        const QList<QPair<QWidget*, QPair<const char*, const char*>>> windows = {
            {(QWidget*)App().Form1, {"TForm1", "Lexorin 4.0"}},
            {(QWidget*)App().Setting, {"TSetting", "Lexorin - Options"}},
            {(QWidget*)App().ErrorForm, {"TErrorForm", "Error"}},
            {(QWidget*)App().MaskingForm, {"TMaskingForm", "Lexorin - Masking"}},
            {(QWidget*)App().MaskedForm, {"TMaskedForm", "Lexorin - the marked"}},
            {(QWidget*)App().TailsForm, {"TTailsForm", "XBOCTbI"}},
            {(QWidget*)App().FilesOKForm, {"TFilesOKForm", "Checked"}},
            {(QWidget*)App().FontForm, {"TFontForm", "Lexorin - Fonts"}},
            {(QWidget*)App().MeaningForm, {"TMeaningForm", "MeaningForm"}},
            {(QWidget*)App().HelpForm, {"THelpForm", "Lexorin - Help"}},
            {(QWidget*)App().ErrorTailsForm, {"TErrorTailsForm", "Errors"}},
        };
        for (const auto& w : windows) {
            QVERIFY(w.first);
            QCOMPARE(w.first->objectName(), QString(w.second.first));
            QCOMPARE(w.first->windowTitle(), QString(w.second.second));
            QCOMPARE(w.first->isVisible(), w.first == App().Form1);
        }
        // Every picture of the window is there and has its designed size.
        for (QLabel* l : {App().Form1->ImageO, App().Form1->ImageG, App().Form1->ImageX, (QLabel*)App().Form1->Strelki})
            QCOMPARE(l->pixmap().size(), l->size());
        QVERIFY(!App().Form1->CloseBar->icon().isNull());
        QCOMPARE(QPixmap(":/assets/OpenBar.png").size(), QSize(12, 72));
    }

    void startWithoutSettings()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        d.makeTailFolder("aa", "...aa");
        d.makeTailFolder("bb", "...bb/Second story");
        TForm1* f = Start();
        const QRect screen = f->screen()->geometry();
        QCOMPARE(f->pos(), QPoint((screen.width() - 756) / 2, (screen.height() - 480) / 2));
        QCOMPARE(f->size(), QSize(748, 442));
        QStringList items;
        for (int i = 0; i < f->TailBox->count(); ++i)
            items << f->TailBox->itemText(i);
        QCOMPARE(items, QStringList({U(" любой"), U(" список"), "...AA", "...BB/SECOND STORY"}));
        QCOMPARE(f->TailBox->currentIndex(), 2);
        QCOMPARE(f->WordBox->currentText(), U(" из ОС"));
        QCOMPARE(App().Setting->TailsBox->count(), 2);
        QVERIFY(App().Setting->SaveBox->isChecked());
        QVERIFY(f->FileErrorMemo->isHidden());
        QVERIFY(!App().ErrorForm->isVisible());
        // First screen: only the always-on buttons and those of a single tail.
        for (QPushButton* b : {f->NextButton, f->HelpButton, f->OptionsButton, f->CloseButton,
                               f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        for (QPushButton* b : {f->MeaningButton, f->ExampleButton, f->ClearButton,
                               f->UsvoenoButton, f->PrintButton})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f->ProgonLabel->isHidden());
        QVERIFY(f->WordWindow->toPlainText().isEmpty());
        QVERIFY(!f->TranscriptionWindow->isHidden());
        QVERIFY(!f->CloseBar->isHidden());
        QVERIFY(f->OpenBar->isHidden());
        QCOMPARE(App().drill.History().size(), HistorySize);
        QCOMPARE(App().drill.HistoryPos(), 1);
        // Control fonts follow the size rule (96 dpi here).
        QCOMPARE(f->NextButton->font().pointSize(), ScreenSizeFromN(1056));
        QCOMPARE(f->WordWindow->font().pointSize(), ScreenSizeFromN(1536));
    }

    void singleTail()
    {
        DataFixture d;
        d.makeDb({{4, "aa"}});
        d.makeTailFolder("aa", "...aa");
        TForm1* f = Start();
        QCOMPARE(f->TailBox->count(), 1);
        QCOMPARE(f->TailBox->currentText(), QString("...AA"));
        QCOMPARE(App().Setting->TailsBox->count(), 1);
        QCOMPARE(App().Setting->TailsBox->item(0)->text(), QString("...AA"));
        QVERIFY(!f->ManyTailsSpecified());
        for (QPushButton* b : {f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton})
            QVERIFY(b->isEnabled());
    }

    // A first start: the demo tail is the one active tail, in the main
    // window's box and in the options window's list, checked there.
    void firstStartListsTheDemoTail()
    {
        DataFixture d;
        TForm1* f = Start();
        QCOMPARE(f->TailBox->count(), 1);
        const QString title = f->TailBox->itemText(0);
        QVERIFY2(title.startsWith("...DEMO"), qPrintable(title));
        App().Setting->show();
        QCOMPARE(App().Setting->TailsBox->count(), 1);
        QCOMPARE(App().Setting->TailsBox->item(0)->text(), title);
        QCOMPARE(App().Setting->TailsBox->item(0)->checkState(), Qt::Checked);
        App().Setting->OKButton->click();
        // The options' OK leaves the demo tail drilled.
        f->NextButton->click();
        QCOMPARE(App().drill.CurrentTail(), QString("demo"));
    }

    // A title wider than the narrow box is whole in the opened list and in
    // the hint.
    void longTailTitleFitsTheList()
    {
        DataFixture d;
        d.makeDb({{4, "aa"}});
        d.makeTailFolder("aa", "...AA/A RATHER LONG STORY TITLE");
        TForm1* f = Start();
        const QString title = f->TailBox->currentText();
        QCOMPARE(title, QString("...AA/A RATHER LONG STORY TITLE"));
        QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), f->TailBox->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f->TailBox, &hint);
        QCOMPARE(QToolTip::text(), title);
        QCOMPARE(f->TailBox->width(), 93);
        QTest::mouseClick(f->TailBox, Qt::LeftButton);   // opens the list
        QVERIFY(f->TailBox->view()->minimumWidth() > f->TailBox->view()->fontMetrics().horizontalAdvance(title));
        f->TailBox->hidePopup();
    }

    void missingFolderAndFile()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});
        d.makeTailFolder("bb", "...bb", {"nov", "os", "ds", "cct", "cos"});
        TForm1* f = Start();
        const QStringList lines = f->FileErrorMemo->toPlainText().split('\n');
        QCOMPARE(lines, QStringList({
            U("Не найдена папка '") + d.folder() + "aa'",
            U(" В папке \"") + d.folder() + U("bb\" не найден файл \"cds\" (доп. словник к конспекту)"),
        }));
        QVERIFY(!f->FileErrorMemo->isHidden());
        QVERIFY(f->ClearButton->isEnabled());
        // The missing nov file of aa gives the fallback title and the error box.
        QCOMPARE(f->TailBox->itemText(2), QString("...AA"));
        QCOMPARE(App().ErrorForm->message(), U("Файл aa/nov.html не найден."));
    }

    void freshDataFolderGetsTheDemo()
    {
        DataFixture d;
        QVERIFY(!QFileInfo::exists(d.folder()));
        TForm1* f = Start();
        QVERIFY(f->store.db.isOpen());
        QVERIFY(QFileInfo::exists(d.dbPath()));
        QCOMPARE(d.count("select count(*) from voc where Tail='demo'"), 33);
        QCOMPARE(d.count("select count(*) from phrases"), 58);
        QVERIFY(QFileInfo::exists(d.folder() + "demo/nov.htm"));
        QCOMPARE(f->TailBox->currentText(), QString("...DEMO/BEACON"));
        // A new learner sees no error and no missing-file report.
        QVERIFY(!App().ErrorForm->isVisible());
        QVERIFY(App().ErrorForm->message().isEmpty());
        QVERIFY(f->FileErrorMemo->isHidden());
        // The first Next already shows a word of the demo.
        f->NextButton->click();
        QVERIFY(!f->WordWindow->toPlainText().isEmpty());
    }

    void anExistingStoreNeverGetsTheDemo()
    {
        DataFixture d;
        d.makeDb({});
        Start();
        QCOMPARE(d.count("select count(*) from voc"), 0);
        QVERIFY(!QFileInfo::exists(d.folder() + "demo"));
    }

    // A database file without the two tables (empty, or made by another
    // program) gets them as a new one does, silently; one with a single table
    // gets the other with its indexes, leaves the one it has as it is, and
    // the learner is told.
    void databaseWithoutTablesGetsThem_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("indexes");
        QTest::addColumn<bool>("told");
        QTest::newRow("0 bytes") << "" << 2 << 6 << false;
        QTest::newRow("another table only") << "create table other (x)" << 3 << 6 << false;
        QTest::newRow("phrases only") << "create table phrases (NomerHvosta integer)" << 2 << 4 << true;
    }
    void databaseWithoutTablesGetsThem()
    {
        QFETCH(QString, made);
        QFETCH(int, tables);
        QFETCH(int, indexes);
        QFETCH(bool, told);
        DataFixture d;
        QVERIFY(WriteBytes(d.dbPath(), QByteArray()));
        if (!made.isEmpty()) {
            Database db;
            db.open(d.dbPath());
            db.exec(made);
        }
        TForm1* f = Start();
        QVERIFY(f->store.db.isOpen());
        // The review tables come beside them, in a store of any age.
        QCOMPARE(d.count("select count(*) from sqlite_master where type='table' and name not like "
                         "'review%'"), tables);
        QCOMPARE(d.count("select count(*) from sqlite_master where type='table' and name in "
                         "('review_log', 'review_state')"), 2);
        QCOMPARE(d.count("select count(*) from voc"), 0);
        QCOMPARE(d.count("select count(*) from sqlite_master where type='index' and tbl_name in "
                         "('voc', 'phrases')"), indexes);
        if (told)
            QVERIFY2(App().ErrorForm->message().contains(QString::fromUtf8("не было таблицы voc")),
                     qPrintable(App().ErrorForm->message()));
        else
            QVERIFY(App().ErrorForm->message().isEmpty());
    }

    // The material box takes no more than the longest text the drill can use.
    void materialBoxIsCapped()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        TForm1* f = Start();
        f->WordBox->setFocus();
        f->WordBox->lineEdit()->clear();
        QTest::keyClicks(f->WordBox->lineEdit(), QString(400, 'a'));
        QCOMPARE(f->WordBox->currentText(), QString(PhraseLength, 'a'));
    }

    // The error box grows to show an engine message whole.
    void errorBoxShowsTheWholeMessage()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        Start();
        for (const QString& message :
             {QString("attempt to write a readonly database"), QString("short"),
              QString("The tail number 7 belongs to the tail \"abcdefgh\" in the database")}) {
            App().ErrorForm->ShowMessage(message);
            QCOMPARE(App().ErrorForm->message(), message);
            const QRect label = App().ErrorForm->Label1->geometry();
            QVERIFY2(label.left() >= 0 && label.right() < App().ErrorForm->width(), qPrintable(message));
            QVERIFY(App().ErrorForm->Label1->fontMetrics().horizontalAdvance(message) <= label.width());
            QVERIFY(App().ErrorForm->OKButton->geometry().right() < App().ErrorForm->width());
            App().ErrorForm->hide();
        }
    }

    // A message wider than the screen: the box takes the screen's width at
    // most, the text wraps and scrolls, and the OK button stays on the screen.
    void errorBoxIsCappedAtTheScreen_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("scrolls");
        QString words, path;
        while (words.size() < 40000)
            words += "no such column in the table of the words ";
        while (path.size() < 4400)
            path += "/abcdefghij";
        QTest::newRow("4,400 characters of words") << words.left(4400) << false;
        QTest::newRow("4,400 characters of a path") << path.left(4400) << false;
        QTest::newRow("taller than the screen") << words << true;
    }
    void errorBoxIsCappedAtTheScreen()
    {
        QFETCH(QString, message);
        QFETCH(bool, scrolls);
        DataFixture d;
        d.makeDb({{1, "aa"}});
        Start();
        App().Setting->move(900, 700);   // the box's usual place would be off the screen
        App().ErrorForm->ShowMessage(message);
        TErrorForm* box = App().ErrorForm;
        const QRect screen = box->screen()->availableGeometry();
        QCOMPARE(box->message(), message);
        QVERIFY2(box->width() <= screen.width(), qPrintable(QString::number(box->width())));
        QVERIFY(screen.contains(box->frameGeometry()));
        const QRect ok(box->OKButton->mapToGlobal(QPoint(0, 0)), box->OKButton->size());
        QVERIFY(screen.contains(ok));
        QVERIFY(box->OKButton->y() >= box->MessageArea->geometry().bottom());
        // Wrapped to the box's width; scrolled when taller than the screen allows.
        QVERIFY(box->Label1->wordWrap());
        QCOMPARE(box->MessageArea->objectName(), QString("MessageArea"));
        QVERIFY(box->MessageArea->geometry().right() < box->width());
        QTRY_COMPARE(box->Label1->width(), box->MessageArea->viewport()->width());
        QCOMPARE(box->MessageArea->verticalScrollBar()->maximum() > 0, scrolls);
        QCOMPARE(box->MessageArea->horizontalScrollBar()->maximum(), 0);
        if (!scrolls)
            QCOMPARE(box->MessageArea->viewport()->height(),
                     box->Label1->heightForWidth(box->Label1->width()));

        // A short message afterwards: the box is small again.
        box->hide();
        box->ShowMessage("short");
        QCOMPARE(box->size(), ClientSizeOf(218, 103));
        QCOMPARE(box->OKButton->pos(), QPoint(65, 42));
        QVERIFY(!box->Label1->wordWrap());
        QVERIFY(!box->MessageArea->verticalScrollBar()->isVisible());
    }

    void buttonRow_data()
    {
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("width");
        QTest::newRow("minimum") << 756 << QList<int>{159, 241, 323, 405, 487, 569, 651} << 70;
        // W = 826: B = 104, G = (826 - 728 - 20) / 6 = 13.
        QTest::newRow("wider") << 1000 << QList<int>{159, 276, 393, 510, 627, 744, 861} << 104;
    }
    void buttonRow()
    {
        QFETCH(int, outerWidth);
        QFETCH(QList<int>, lefts);
        QFETCH(int, width);
        DataFixture d;
        TForm1* f = Start();
        f->resize(outerWidth - TForm1::FrameWidth, 480 - TForm1::FrameHeight);
        QCOMPARE(f->TextAreaWidth(), outerWidth - 174);
        const QList<QPushButton*> row = {f->NextButton, f->MeaningButton, f->ExampleButton,
                                         f->NovellaButton, f->ConspectButton, f->ClearButton,
                                         f->UsvoenoButton};
        for (int i = 0; i < row.size(); ++i) {
            QCOMPARE(row[i]->x(), lefts[i]);
            QCOMPARE(row[i]->width(), width);
            QCOMPARE(row[i]->y(), 116);
        }
        QCOMPARE(f->TextWindow->geometry(), QRect(149, 154, outerWidth - 174, 480 - 202));
        QCOMPARE(f->TranscriptionWindow->x(), 149 + outerWidth - 174 - 280);
        QCOMPARE(f->WordWindow->width(), outerWidth - 174 - 302);
        QCOMPARE(f->CloseBar->x(), f->TranscriptionWindow->x() + 267);
    }

    void transcriptionBoxByModeAndKey()
    {
        DataFixture d;
        TForm1* f = Start();
        const int W = f->TextAreaWidth();
        f->NextButton->setFocus();
        Type("t", Qt::Key_T);
        QVERIFY(!f->TranscriptionBoxOpen);
        QVERIFY(f->TranscriptionWindow->isHidden());
        QCOMPARE(f->WordWindow->width(), W);   // widened by 302
        QVERIFY(!f->OpenBar->isHidden());
        QCOMPARE(f->OpenBar->x(), 149 + W - 13);
        Type(U("т"));
        QVERIFY(f->TranscriptionBoxOpen);
        QCOMPARE(f->WordWindow->width(), W - 302);
        // Phrase mode: the panel covers the box; back in word mode it is narrowed again.
        f->ModeGroup->setItemIndex(1);
        f->AdjustAllSizes();
        QCOMPARE(f->WordWindow->width(), W);
        f->ModeGroup->setItemIndex(0);
        f->AdjustAllSizes();
        QCOMPARE(f->WordWindow->width(), W - 302);
        QVERIFY(!f->TranscriptionWindow->isHidden());
    }

    void keyTable_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("e") << "e" << "ExampleButton" << 1;
        QTest::newRow("E does nothing") << "E" << "ExampleButton" << 0;
        QTest::newRow("cyrillic e") << U("е") << "ExampleButton" << 1;
        QTest::newRow("p") << "p" << "ExampleButton" << 1;
        QTest::newRow("u") << "u" << "UsvoenoButton" << 1;
        QTest::newRow("m") << "m" << "MeaningButton" << 1;
        QTest::newRow("cyrillic z") << U("з") << "MeaningButton" << 1;
        QTest::newRow("s") << "s" << "NovellaButton" << 1;
        QTest::newRow("c") << "c" << "ConspectButton" << 1;
        QTest::newRow("K does nothing") << "K" << "ConspectButton" << 0;
        QTest::newRow("blank") << " " << "NextButton" << 1;
    }
    void keyTable()
    {
        QFETCH(QString, ch);
        QFETCH(QString, button);
        QFETCH(int, clicks);
        DataFixture d;
        d.makeDb({});
        TForm1* f = Start();
        auto* b = f->findChild<QPushButton*>(button);
        QVERIFY(b);
        for (QPushButton* x : {f->ExampleButton, f->UsvoenoButton, f->MeaningButton,
                               f->NovellaButton, f->ConspectButton, f->NextButton})
            x->setEnabled(true);
        QSignalSpy spy(b, &QPushButton::clicked);
        f->OptionsButton->setFocus();
        Type(ch);
        QCOMPARE(spy.count(), clicks);
        // The focus goes to Next after anything but u and blank.
        if (ch != "u" && ch != " ")
            QCOMPARE(QApplication::focusWidget(), (QWidget*)f->NextButton);
        else
            QCOMPARE(QApplication::focusWidget(), (QWidget*)f->OptionsButton);
    }

    void keysWhileTyping()
    {
        DataFixture d;
        TForm1* f = Start();
        f->ExampleButton->setEnabled(true);
        QSignalSpy spy(f->ExampleButton, &QPushButton::clicked);
        f->WordBox->setFocus();
        Type("e");
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f->WordBox->currentText(), U(" из ОСe"));   // the box got the letter
        // Blank on the focused Next button clicks it once, by the button itself.
        QSignalSpy next(f->NextButton, &QPushButton::clicked);
        f->NextButton->setFocus();
        QTest::keyClick(f->NextButton, Qt::Key_Space);
        QCOMPARE(next.count(), 1);
    }

    void escPeelsLayers()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}, {2, "bb"}});   // no folders: the report is on show
        TForm1* f = Start();
        QVERIFY(!f->FileErrorMemo->isHidden());
        f->WordWindow->setPlainText("apple");
        SetCurrent(App().drill, &RandomWord::Word, "apple");
        f->TextWindow->setPlainText("novella text");
        App().area.ShownText = 1;
        f->DictWindow->show();
        DrillPoke(App().drill).MeaningShown = true;
        f->MeaningButton->setEnabled(true);
        f->NextButton->setFocus();

        Type(QString(QChar(27)), Qt::Key_Escape);   // report and meaning panel
        QVERIFY(f->FileErrorMemo->isHidden());
        QVERIFY(f->DictWindow->isHidden());
        QVERIFY(!App().drill.MeaningShown());
        QCOMPARE(f->TextWindow->toPlainText(), QString("novella text"));

        Type(QString(QChar(27)), Qt::Key_Escape);   // the text view
        QVERIFY(f->TextWindow->toPlainText().isEmpty());
        QCOMPARE(App().area.ShownText, ShownNone);
        QCOMPARE(f->WordWindow->toPlainText(), QString("apple"));
        QVERIFY(f->ClearButton->isEnabled());

        Type(QString(QChar(27)), Qt::Key_Escape);   // the word itself
        QVERIFY(f->WordWindow->toPlainText().isEmpty());
        QVERIFY(App().drill.CurrentWord().isEmpty());
        QVERIFY(!f->MeaningButton->isEnabled());
        QVERIFY(!f->ClearButton->isEnabled());
        QVERIFY(f->NovellaButton->isEnabled());   // a single tail stays selected
    }

    void clearAllResetsTheDrill()
    {
        DataFixture d;
        TForm1* f = Start();
        DrillPoke(App().drill).RoundNumber = 3;
        SetCurrent(App().drill, &RandomWord::WNomer, 12);
        DrillPoke(App().drill).WorkList << RandomWord{};
        DrillPoke(App().drill).WorkListStale = false;
        DrillPoke(App().drill).PhraseListActive = true;
        DrillPoke(App().drill).PhraseCountList << PhraseCount{"apple", 2};
        DrillPoke(App().drill).LookedUp = true;
        DrillPoke(App().drill).RelatedMode = true;
        DrillPoke(App().drill).HistoryPos = 7;
        f->KrugLabel->show();
        f->ImageO->show();
        f->ClearAll();
        QCOMPARE(App().drill.RoundNumber(), 1);
        QCOMPARE(App().drill.CurrentWordNumber(), 0);
        QVERIFY(App().drill.WorkList().isEmpty());
        QVERIFY(App().drill.WorkListStale());
        QVERIFY(App().drill.PhraseCountList().isEmpty());
        QVERIFY(!App().drill.PhraseListActive());
        QVERIFY(!App().drill.LookedUp());
        QVERIFY(!App().drill.RelatedMode());
        QCOMPARE(App().drill.HistoryPos(), 1);
        QVERIFY(f->KrugLabel->isHidden());
        QVERIFY(f->ImageO->isHidden());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
