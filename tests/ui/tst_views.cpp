// The study text views on the demo tail: the novella, the vocabulary lists
// and the conspect, their clicks and their clearing.
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "drill/Drill.h"
#include "store/Package.h"
#include "texts/RootWord.h"
#include "texts/TextArea.h"
#include "ui/SmallForms.h"
#include "ui/Widgets.h"
#include "demofixture.h"
#include "../unit/drilltest.h"

static QString U(const char* s) { return QString::fromUtf8(s); }

// Makes a word of the demo tail the current word, as word mode would.
static void SetWord(const QString& word, const QString& type, const QString& code, int root = 0)
{
    SetCurrent(App().drill, &RandomWord::Word, word);
    SetCurrent(App().drill, &RandomWord::Tail, "demo");
    SetCurrent(App().drill, &RandomWord::WordType, type);
    SetCurrent(App().drill, &RandomWord::Transcription, code);
    SetCurrent(App().drill, &RandomWord::Root, root);
    App().Form1->WordWindow->setPlainText(word);
}

// Starts the windows with a word of the demo tail current.
static TForm1* StartOn(const QString& word, const QString& type, const QString& code, int root = 0)
{
    TForm1* f = Start();
    SetWord(word, type, code, root);
    return f;
}

// Where a position of a text view lies on the screen (inside its viewport).
static QPoint PointOf(QTextEdit* view, int position)
{
    QTextCursor c(view->document());
    c.setPosition(position);
    return view->cursorRect(c).center();
}

// The position of a text in a view's document, -1 when absent.
static int PositionOf(QTextEdit* view, const QString& text)
{
    return int(view->toPlainText().indexOf(text));
}

struct Looked {
    QStringList words;
    QList<int> indexes;
};
static Looked* WatchLookups(TForm1* f)
{
    auto* seen = new Looked;
    f->LookedUpWordHook = [seen] {
        seen->words << App().area.LookupWord;
        seen->indexes << (App().area.LookupIndex.isEmpty() ? 0 : App().area.LookupIndex.toInt());
    };
    return seen;
}

class TestViews : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    void rootWordByRootNumber()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        Database db;
        db.open(d.dbPath());
        int homonymCount = 7;
        QCOMPARE(RootWordByRootNumber(db, 17, "demo", homonymCount), QString("fog"));
        QCOMPARE(homonymCount, 0);
        QCOMPARE(RootWordByRootNumber(db, 9, "demo", homonymCount), QString("port"));
        QCOMPARE(homonymCount, 2);
        homonymCount = 5;
        QCOMPARE(RootWordByRootNumber(db, 99, "demo", homonymCount), QString());
        QCOMPARE(homonymCount, 0);
        // A quote in the tail stays inside the SQL text.
        QCOMPARE(RootWordByRootNumber(db, 1, "de'mo", homonymCount), QString());
    }

    void novellaSelectsTheWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("link");   // index in NovellaLinks, -1: none
        QTest::newRow("main word") << "wreck" << "O" << "rek" << 0 << "wreck" << 13;
        QTest::newRow("first homonym") << "port" << "O" << "p0:t=1" << 0 << "port" << 5;
        QTest::newRow("second homonym") << "port" << "O" << "p0:t=2" << 0 << "port" << 6;
        QTest::newRow("related word: its root") << "foggy" << "D" << "f'*g1" << 17 << "fog" << 8;
        QTest::newRow("idiom: its root") << "any port in a storm" << "I" << "_" << 8 << "port" << 5;
        QTest::newRow("not linked") << "tidal" << "O" << "t'a1dl" << 0 << "" << -1;
    }
    void novellaSelectsTheWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(int, root);
        QFETCH(QString, selected);
        QFETCH(int, link);
        DemoFixture d;
        TForm1* f = StartOn(word, type, code, root);
        f->NovellaButtonClick();

        QCOMPARE(App().area.ShownText, 1);
        QCOMPARE(App().area.ShownFile, QString("demo/nov.htm"));
        QCOMPARE(App().area.ShownTailTitle, QString("    (\"...DEMO/BEACON\")"));
        QVERIFY(f->TextWindow->isVisible());
        QCOMPARE(f->TextWindow->toolTip(), QString("demo"));
        // The title line: indent, heading, tail title.
        const QString line1 = f->TextWindow->document()->findBlockByNumber(1).text();
        QVERIFY2(line1.contains(U("Огонь на мысу    (\"...DEMO/BEACON\")")), qPrintable(line1));
        QVERIFY(f->TextWindow->toPlainText().contains(U("Каждый вечер старый Фома")));
        QVERIFY(!f->NovellaButton->isEnabled());
        QVERIFY(f->ConspectButton->isEnabled());
        QVERIFY(f->PrintButton->isEnabled());
        QVERIFY(f->ClearButton->isEnabled());

        const QTextCursor c = f->TextWindow->textCursor();
        QCOMPARE(c.selectedText(), selected);
        if (link >= 0) {
            QCOMPARE(App().area.NovellaLinks.at(link).word, selected);
            QCOMPARE(c.selectionStart(), App().area.NovellaLinks.at(link).position);
            QCOMPARE(f->TextWindow->toPlainText().mid(c.selectionStart(), selected.size()), selected);
        } else {
            QCOMPARE(c.position(), 0);
        }
        // Links are bold blue.
        if (link >= 0) {
            QTextCursor at(f->TextWindow->document());
            at.setPosition(App().area.NovellaLinks.at(link).position + 1);
            QCOMPARE(at.charFormat().foreground().color(), QColor(0, 0, 255));
            QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        }
    }

    void novellaWithoutAWord()
    {
        DemoFixture d;
        TForm1* f = Start();
        f->MeaningButton->setEnabled(true);
        f->NovellaButtonClick();
        QCOMPARE(App().area.ShownText, 1);
        QCOMPARE(f->TextWindow->toolTip(), QString("demo"));
        QCOMPARE(f->TextWindow->textCursor().position(), 0);
        QVERIFY(!f->TextWindow->textCursor().hasSelection());
        QVERIFY(!f->MeaningButton->isEnabled());
        QVERIFY(!f->ExampleButton->isEnabled());
        QVERIFY(!f->UsvoenoButton->isEnabled());
    }

    void missingFile_data()
    {
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::addColumn<QString>("file");
        QTest::newRow("novella") << 1 << "nov";
        QTest::newRow("conspect") << 2 << "cct";
        QTest::newRow("main vocabulary") << 3 << "os";
        QTest::newRow("additional vocabulary") << 4 << "ds";
    }
    void missingFile()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        DemoFixture d;
        QFile::remove(d.folder() + "demo/" + file + ".htm");
        TForm1* f = StartOn("wreck", "O", "rek");
        QPushButton* buttons[] = {f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton};
        buttons[view - 1]->click();
        QVERIFY(App().ErrorForm->isVisible());
        QCOMPARE(App().area.ShownText, ShownNone);
        if (view != 2)
            QVERIFY(f->TextWindow->isHidden());
        QVERIFY(f->TextWindow->document()->isEmpty());
        QVERIFY(f->Grid->isHidden());
        QVERIFY(f->ConspectWindow->isHidden());
        // The view can be asked for again.
        QVERIFY(buttons[view - 1]->isEnabled());
        QVERIFY(!f->PrintButton->isEnabled());
    }

    // A tail that is not a plain folder name never becomes a path.
    void tailOutsideTheDataFolder()
    {
        DemoFixture d;
        WriteBytes(d.folder() + "nov.htm", ReadBytes(DemoPath("demo/nov.htm")));
        TForm1* f = StartOn("wreck", "O", "rek");
        SetCurrent(App().drill, &RandomWord::Tail, "demo/..");
        f->NovellaButtonClick();
        QVERIFY(App().ErrorForm->isVisible());
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(f->TextWindow->document()->isEmpty());
    }

    void novellaLinksAreLive()
    {
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        Looked* seen = WatchLookups(f);
        f->NovellaButtonClick();

        // A click on the second "port" (its anchor carries 2), and on the
        // cell just after "keeper".
        const NovellaLink port2 = App().area.NovellaLinks.at(6);
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, port2.position + 1));
        const NovellaLink keeper = App().area.NovellaLinks.at(1);
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, keeper.position + 6));
        QCOMPARE(seen->words, QStringList({"port", "keeper"}));
        QCOMPARE(seen->indexes, QList<int>({2, 0}));
        QVERIFY(App().drill.LookedUp());
        QVERIFY(App().area.LookupWord.isEmpty());
        QVERIFY(App().drill.WorkListStale());

        // Enter with the caret on a link.
        QTextCursor c = f->TextWindow->textCursor();
        c.setPosition(App().area.NovellaLinks.at(0).position + 2);
        f->TextWindow->setTextCursor(c);
        f->TextWindow->setFocus();
        QTest::keyClick(f->TextWindow, Qt::Key_Return);
        QCOMPARE(seen->words.last(), QString("beacon"));

        // A click on plain text brings nothing up.
        DrillPoke(App().drill).LookedUp = false;
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, PositionOf(f->TextWindow, U("самом"))));
        QCOMPARE(seen->words.size(), 3);
        QVERIFY(!App().drill.LookedUp());
        delete seen;
    }

    // A word brought up from the novella takes the place of the examples of
    // the word before it: their header and count go with them.
    void lookupEndsTheExamplesHeader()
    {
        DemoFixture d;
        TForm1* f = StartOn("beacon", "O", "b'i:k6n");
        SetCurrent(App().drill, &RandomWord::WNomer, 1);
        f->ExampleButton->setEnabled(true);
        f->ExampleButton->click();
        f->ExampleButton->click();
        QCOMPARE(f->OutLabel->text(), QString("\"Beacon\""));
        QVERIFY(f->OutLabel->isVisible() && f->ExtraOutLabel->isVisible() && f->CountLabel->isVisible());
        f->NovellaButtonClick();
        const NovellaLink keeper = App().area.NovellaLinks.at(1);
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, keeper.position + 2));
        QCOMPARE(App().drill.CurrentWord(), QString("keeper"));
        for (QLabel* l : std::initializer_list<QLabel*>{f->OutLabel, f->ExtraOutLabel, f->CountLabel, f->EKrugLabel})
            QVERIFY2(l->isHidden(), qPrintable(l->objectName() + ": " + l->text()));
        // The new word's own examples come at the next press.
        f->ExampleButton->click();
        QCOMPARE(f->OutLabel->text(), QString("\"Keeper\""));
        QVERIFY(f->OutLabel->isVisible());
        // Esc clears the looked-up word first.
        Esc();
        Esc();
        QVERIFY(f->WordWindow->toPlainText().isEmpty());
    }

    void mainVocabulary_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("stories") << 0 << "demo/os.htm" << U(" к новелле");
        QTest::newRow("conspects") << 1 << "demo/cos.htm" << U(" к конспекту");
    }
    void mainVocabulary()
    {
        QFETCH(int, field);
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        DemoFixture d;
        TForm1* f = Start();
        Looked* seen = WatchLookups(f);
        f->FieldGroup->setItemIndex(field);
        SetWord("wreck", "O", "rek");
        f->DictWindow->show();
        f->OSButton->click();

        QCOMPARE(App().area.ShownText, 3);
        QCOMPARE(App().area.ShownFile, file);
        QCOMPARE(App().area.ShownTailTitle, QString("\"...DEMO/BEACON\""));
        QVERIFY(f->DictWindow->isHidden());
        const QString header = f->TextWindow->document()->findBlockByNumber(1).text();
        QCOMPARE(header, U("        \"...DEMO/BEACON\" - основной словник") + suffix);
        for (QPushButton* b : {f->NovellaButton, f->ConspectButton, f->PrintButton, f->ClearButton})
            QVERIFY(b->isEnabled());
        QCOMPARE(f->TextWindow->textCursor().position(), 0);

        // The head word "port" with its anchor 1 (and 2 in the story's list).
        const QString text = f->TextWindow->toPlainText();
        const int first = int(text.indexOf("port ["));
        const int second = int(text.indexOf("port [", first + 1));
        QVERIFY(first > 0);
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {}, PointOf(f->TextWindow, first + 1));
        if (field == 0) {
            QVERIFY(second > first);
            QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {}, PointOf(f->TextWindow, second + 1));
            QCOMPARE(seen->words, QStringList({"port", "port"}));
            QCOMPARE(seen->indexes, QList<int>({1, 2}));
        } else {
            QCOMPARE(seen->words, QStringList({"port"}));
            QCOMPARE(seen->indexes, QList<int>({1}));
        }
        delete seen;
    }

    // A long list is shown at once, from its top, and laid out in steps as
    // the window goes on taking events, not line by line before the window
    // can be drawn again: the first lines are laid out when the button's
    // handler returns, the last only later.
    void longListLaidOutAsItComes()
    {
        DemoFixture d;
        const QString path = d.folder() + "demo/os.htm";
        const QByteArray file = ReadBytes(path);
        const qsizetype bodyStart = file.indexOf('\n', file.indexOf("<pre>")) + 1;
        const qsizetype bodyEnd = file.lastIndexOf("</pre>");
        QVERIFY(bodyStart > 0 && bodyEnd > bodyStart);
        QByteArray grown = file.left(bodyStart);
        while (grown.size() < (4 << 20))
            grown += file.mid(bodyStart, bodyEnd - bodyStart);
        QVERIFY(WriteBytes(path, grown + file.mid(bodyEnd)));
        TForm1* f = StartOn("wreck", "O", "rek");
        f->OSButton->click();
        QTextDocument* doc = f->TextWindow->document();
        QVERIFY(doc->blockCount() > 50000);
        QCOMPARE(f->TextWindow->textCursor().position(), 0);
        QCOMPARE(doc->findBlockByNumber(1).text(),
                 U("        \"...DEMO/BEACON\" - основной словник к новелле"));
        QVERIFY(doc->findBlockByNumber(1).layout()->lineCount() > 0);
        QCOMPARE(doc->lastBlock().layout()->lineCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(doc->lastBlock().layout()->lineCount() > 0, 60000);
    }

    void additionalVocabularyFolds()
    {
        DemoFixture d;
        TForm1* f = Start();
        Looked* seen = WatchLookups(f);
        f->DSButton->click();
        QCOMPARE(App().area.ShownText, 4000);
        QCOMPARE(App().area.ShownFile, QString("demo/ds.htm"));
        QCOMPARE(f->TextWindow->document()->findBlockByNumber(1).text(),
                 U("        \"...DEMO/BEACON\" - дополнительный словник к новелле"));
        QString text = f->TextWindow->toPlainText();
        for (const char* folded : {" Уже известные >>>", " Неупотребимые >>>", " Взять на заметку >>>"})
            QVERIFY2(text.contains(U(folded)), folded);
        QVERIFY(!text.contains("sailor"));

        // A click on the folded line of already known words unfolds it.
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, PositionOf(f->TextWindow, U("Уже известные >>>")) + 3));
        QCOMPARE(App().area.ShownText, 4100);
        // The caret at the top of the rebuilt text, not where the press fell.
        QCOMPARE(f->TextWindow->textCursor().position(), 0);
        text = f->TextWindow->toPlainText();
        QVERIFY(!text.contains(U("Уже известные >>>")));
        QVERIFY(text.contains(U(" Неупотребимые >>>")));
        QVERIFY(seen->words.isEmpty());

        // Both words of the list are live.
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, PositionOf(f->TextWindow, "boat") + 1));
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, PositionOf(f->TextWindow, "sailor") + 1));
        QCOMPARE(seen->words, QStringList({"boat", "sailor"}));

        // Then the words just for note: the other flags stay.
        QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {},
                          PointOf(f->TextWindow, PositionOf(f->TextWindow, U("Взять на заметку >>>")) + 3));
        QCOMPARE(App().area.ShownText, 4101);
        QVERIFY(f->TextWindow->toPlainText().contains("bollard"));
        delete seen;
    }

    // The lists show the transcriptions as the word box does, in symbols
    // (shorter or longer than their codes), and a click on every head word of
    // the demo's lists, with every section unfolded, still brings up that word.
    void everyHeadWordIsLive_data()
    {
        QTest::addColumn<bool>("mainList");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("main") << true << "demo/os.htm" << U("shore [ʃɔː, ʃɔːr] - ");
        QTest::newRow("additional") << false << "demo/ds.htm" << U("shallop [ʃˈæləp] - ");
    }
    void everyHeadWordIsLive()
    {
        QFETCH(bool, mainList);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        Looked* seen = WatchLookups(f);
        if (mainList)
            f->OSButton->click();
        else
            f->ShowDS("111");
        const QString text = f->TextWindow->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY(!text.contains("$0:") && !text.contains("k6n") && !text.contains("'@"));
        QTextCursor face(f->TextWindow->document());
        face.setPosition(int(text.indexOf(shown)) + int(shown.indexOf('[')) + 2);
        QCOMPARE(face.charFormat().fontFamilies().toStringList().value(0), QString("Times New Roman"));

        // The head words of the file in their order; a bold run of the list
        // of words without translation holds several.
        const QString raw = QString::fromLatin1(ReadBytes(d.folder() + file));
        QStringList words;
        const QRegularExpression bold("<b>([^<]+)</b>");
        for (auto m = bold.globalMatch(raw); m.hasNext();)
            for (const QString& w : m.next().captured(1).split(','))
                words << w.trimmed();
        QVERIFY(words.size() >= (mainList ? 18 : 12));
        int from = 0;
        for (const QString& w : std::as_const(words)) {
            const int at = int(text.indexOf(w, from));
            QVERIFY2(at > 0, qPrintable(w));
            from = at + int(w.size());
            // Both ends of the word.
            for (int offset : {1, int(w.size()) - 1}) {
                const int before = int(seen->words.size());
                QTest::mousePress(f->TextWindow->viewport(), Qt::LeftButton, {}, PointOf(f->TextWindow, at + offset));
                QCOMPARE(seen->words.size(), before + 1);
                QCOMPARE(seen->words.last(), w);
                if (d.count(QString("select count(*) from voc where Word='%1'").arg(w)) > 0)
                    QCOMPARE(App().drill.CurrentWord(), w);
                // The view stays (the click brought the word up, nothing else).
                QCOMPARE(f->TextWindow->toPlainText(), text);
            }
        }
        delete seen;
    }

    void conspectSelectsTheRow_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("key");
        QTest::newRow("word") << "keeper" << "O" << "k'i:p6" << 0 << "keeper";
        QTest::newRow("key with a note") << "rescue" << "O" << "r'eskju:" << 0 << "rescue [v]";
        QTest::newRow("related word: first of two") << "foggy" << "D" << "f'*g1" << 17 << "2fog,foghorn";
        QTest::newRow("second of two") << "foghorn" << "Z" << "f'*gh0:n" << 0 << "2fog,foghorn";
        QTest::newRow("homonym 1") << "port" << "O" << "p0:t=1" << 0 << "port";
    }
    void conspectSelectsTheRow()
    {
        QFETCH(QString, word);
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(int, root);
        QFETCH(QString, key);
        DemoFixture d;
        TForm1* f = StartOn(word, type, code, root);
        f->ConspectButton->click();

        QCOMPARE(App().area.ShownText, 2);
        QCOMPARE(App().area.ShownFile, QString("demo/cct.htm"));
        QVERIFY(f->ConspectWindow->isVisible());
        QVERIFY(f->Grid->isVisible());
        QVERIFY(f->BarBtn->isVisible());
        QVERIFY(!f->ConspectButton->isEnabled());
        QVERIFY(f->PrintButton->isEnabled());
        QVERIFY(f->ConspectWindow->document()->findBlockByNumber(1).text().contains(
            U("Огонь на мысу    (\"...DEMO/BEACON\")")));
        QCOMPARE(f->Grid->rowCount(), App().area.ConspectRows.size());
        QCOMPARE(f->Grid->columnCount(), 2);
        QVERIFY(App().area.SelectedConspectRow >= 0);
        QCOMPARE(App().area.ConspectRows.at(App().area.SelectedConspectRow).key, key);
        QCOMPARE(f->Grid->currentRow(), App().area.SelectedConspectRow);
        QCOMPARE(f->Grid->currentColumn(), 0);
        // Scrolled to the top, as far as the grid scrolls.
        QScrollBar* bar = f->Grid->verticalScrollBar();
        if (bar->value() < bar->maximum())
            QCOMPARE(f->Grid->rowAt(0), App().area.SelectedConspectRow);
        QVERIFY(f->Grid->viewport()->rect().intersects(
            f->Grid->visualRect(f->Grid->model()->index(App().area.SelectedConspectRow, 0))));
        QCOMPARE(f->WordWindow->toPlainText(), word);
    }

    void conspectLayoutAndClicks()
    {
        DemoFixture d;
        TForm1* f = StartOn("gale", "O", "ge1l");
        Looked* seen = WatchLookups(f);
        f->ConspectButtonClick();
        const int h = f->Grid->verticalHeader()->defaultSectionSize();
        int fogRow = -1, separator = -1;
        for (int r = 0; r < App().area.ConspectRows.size(); ++r) {
            if (App().area.ConspectRows.at(r).isTwoWords())
                fogRow = r;
            if (App().area.ConspectRows.at(r).isSeparator())
                separator = r;
        }
        QVERIFY(fogRow >= 0 && separator >= 0);
        QCOMPARE(f->Grid->rowHeight(fogRow), 2 * h);
        // The gale row has a "<br>": two lines.
        QCOMPARE(f->Grid->rowHeight(App().area.SelectedConspectRow), 2 * h);
        QVERIFY(App().area.ConspectRows.at(App().area.SelectedConspectRow).markup.contains('@'));
        const int grid = f->Grid->geometry().bottom();
        QCOMPARE(grid, f->ConspectWindow->geometry().bottom());
        QCOMPARE(f->Grid->height(), f->ConspectWindow->height() - 52);

        // Upper half: fog; lower half: foghorn; the text column and a separator: nothing.
        const QRect cell = f->Grid->visualRect(f->Grid->model()->index(fogRow, 0));
        QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), cell.top() + 4));
        QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), cell.bottom() - 4));
        QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                          f->Grid->visualRect(f->Grid->model()->index(fogRow, 1)).center());
        QCOMPARE(seen->words, QStringList({"fog", "foghorn"}));
        QVERIFY(App().drill.LookedUp());
        QVERIFY(App().area.LookupWord.isEmpty());

        // Enter on the selected key.
        f->Grid->setCurrentCell(App().area.SelectedConspectRow, 0);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_Return);
        QCOMPARE(seen->words.last(), QString("gale"));

        // The bar button gives the grid the whole text area.
        f->BarBtn->click();
        QCOMPARE(f->Grid->geometry(), f->ConspectWindow->geometry());
        QVERIFY(f->BarBtn->isHidden());
        delete seen;
    }

    void conspectNotInIt()
    {
        DemoFixture d;
        TForm1* f = StartOn("shore", "O", "$0:");
        f->ConspectButtonClick();
        QCOMPARE(App().area.SelectedConspectRow, -1);
        QCOMPARE(f->WordWindow->toPlainText(), U("shore\n(в конспект не входит)"));
        QVERIFY(f->Grid->selectionModel()->selectedIndexes().isEmpty());
        // Not again once the word window holds more than two lines.
        f->WordWindow->setPlainText("shore\n\n");
        f->ConspectButtonClick();
        QCOMPARE(f->WordWindow->toPlainText(), QString("shore\n\n"));
    }

    void conspectRedrawnOnResize()
    {
        DemoFixture d;
        TForm1* f = StartOn("keeper", "O", "k'i:p6");
        f->ConspectButtonClick();
        const int firstKeyColumn = f->Grid->columnWidth(0);
        f->resize(f->width() + 120, f->height() + 80);
        QVERIFY(f->Grid->isVisible());
        QCOMPARE(App().area.ShownText, 2);
        QCOMPARE(f->Grid->width(), f->ConspectWindow->width());
        QVERIFY(f->Grid->width() > 582);
        QCOMPARE(f->Grid->height(), f->ConspectWindow->height() - 52);
        // The second layout since start-up gives the key column 10 pixels more.
        QCOMPARE(f->Grid->columnWidth(0), firstKeyColumn + 10);
        QCOMPARE(App().area.ConspectRows.at(App().area.SelectedConspectRow).key, QString("keeper"));
    }

    void clearClosesTheView_data()
    {
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::newRow("novella") << 1;
        QTest::newRow("conspect") << 2;
        QTest::newRow("main vocabulary") << 3;
        QTest::newRow("additional vocabulary") << 4;
    }
    void clearClosesTheView()
    {
        QFETCH(int, view);
        DemoFixture d;
        TForm1* f = StartOn("wreck", "O", "rek");
        QPushButton* buttons[] = {f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton};
        buttons[view - 1]->click();
        QVERIFY(App().area.ShownText != ShownNone);
        QVERIFY(f->PrintButton->isEnabled());
        Type(QString(QChar(27)), Qt::Key_Escape);
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(f->TextWindow->document()->isEmpty());
        QVERIFY(f->Grid->isHidden());
        QVERIFY(f->ConspectWindow->isHidden());
        QVERIFY(f->BarBtn->isHidden());
        QVERIFY(!f->PrintButton->isEnabled());
        QVERIFY(f->NovellaButton->isEnabled());
        QVERIFY(f->ConspectButton->isEnabled());
        QCOMPARE(f->WordWindow->toPlainText(), QString("wreck"));
    }

    // A text too long for the memory left: the view closes, the learner is
    // told in the interface's language, and the program goes on.
    void outOfMemoryClosesTheView_data()
    {
        QTest::addColumn<int>("view");   // 1 novella, 2 conspect, 3 OS, 4 DS
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("russian");
        QTest::newRow("novella") << 1 << "nov" << true;
        QTest::newRow("conspect") << 2 << "cct" << true;
        QTest::newRow("main vocabulary") << 3 << "os" << false;
        QTest::newRow("additional vocabulary") << 4 << "ds" << true;
    }
    void outOfMemoryClosesTheView()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        QFETCH(bool, russian);
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DemoFixture d;
        const QString path = d.folder() + "demo/" + file + ".htm";
        const QByteArray original = ReadBytes(path);
        {
            // The text followed by lines of words, just under the size limit.
            QByteArray big = original;
            const QByteArray line = QByteArray(70, 'w') + "\n";
            big.reserve(60 << 20);
            while (big.size() + line.size() < (60 << 20))
                big += line;
            QVERIFY(WriteBytes(path, big));
        }
        TForm1* f = StartOn("wreck", "O", "rek");
        f->prefs.RussianInterface = russian;
        QPushButton* buttons[] = {f->NovellaButton, f->ConspectButton, f->OSButton, f->DSButton};
        {
            AddressSpaceLimit limit(256 << 20);
            QVERIFY(limit.isSet());
            buttons[view - 1]->click();
        }
        QCOMPARE(App().ErrorForm->message(),
                 russian ? U("Не хватило памяти, чтобы показать этот текст.")
                         : QString("Not enough memory to show this text."));
        QCOMPARE(App().area.ShownText, ShownNone);
        QVERIFY(f->TextWindow->isHidden());
        QVERIFY(f->TextWindow->document()->isEmpty());
        QVERIFY(f->Grid->isHidden());
        QVERIFY(f->ConspectWindow->isHidden());
        QVERIFY(!f->PrintButton->isEnabled());
        QCOMPARE(f->WordWindow->toPlainText(), QString("wreck"));
        // The view can be asked for again once the text fits.
        QVERIFY(WriteBytes(path, original));
        QVERIFY(buttons[view - 1]->isEnabled());
        buttons[view - 1]->click();
        QVERIFY(App().area.ShownText != ShownNone);
        QVERIFY(f->PrintButton->isEnabled());
    }

    // With LEXORIN_SHOTS set to a folder, each view is saved there as a picture.
    void pictures()
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("LEXORIN_SHOTS"));
        if (dir.isEmpty())
            QSKIP("LEXORIN_SHOTS not set");
        DemoFixture d;
        TForm1* f = Start();
        f->resize(900, 640);
        SetWord("port", "O", "p0:t=2");
        f->NovellaButtonClick();
        f->grab().save(dir + "/novella.png");
        f->OSButtonClick();
        f->grab().save(dir + "/os.png");
        f->DSButtonClick();
        f->ShowDS("100");
        f->grab().save(dir + "/ds.png");
        SetWord("gale", "O", "ge1l");
        f->ConspectButtonClick();
        f->grab().save(dir + "/conspect.png");
        f->BarBtnClick();
        f->grab().save(dir + "/conspect-full.png");
        f->TextWindowClear();
        SetWord("tidal", "O", "t'a1dl");
        f->NovellaButtonClick();
        f->grab().save(dir + "/novella-top.png");
    }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
