// The windows under a memory limit: the program started under an
// address-space limit of 256 MB shows the statistics of a store with a long
// review log and review mode, and closes cleanly, while library threads
// allocate beside it; memory running out while the review queue is gathered
// or the statistics are counted is told, and nothing changes.
//
// Run with LEXORIN_MEMORY_CHILD=1 in its environment, this executable is the
// program itself (its start and its event loop), driven from within.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ui/common/SmallForms.h"
#include "ui/review/StatisticsForm.h"
#include "demofixture.h"

namespace {

constexpr int LibraryThreads = 6;

// The number of malloc arenas in use; -1 where it cannot be told.
int MallocArenas()
{
#ifdef __GLIBC__
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    int n = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++n;
    std::free(text);
    return n;
#else
    return -1;
#endif
}

TForm1* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TForm1*>(w))
            return f;
    return nullptr;
}

// The statistics window of the program started by StartLexorin.
TStatisticsForm* StatisticsWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "StatisticsForm")
            return qobject_cast<TStatisticsForm*>(w);
    return nullptr;
}

// The child: the program's start; once the main window is up, library-like
// threads allocate at the same time and hold it, the statistics are shown,
// review mode draws a word, and the main window is closed. What it saw goes
// to the standard output, one line each.
int ProgramChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSemaphore allocated, release;
    QList<QThread*> threads;
    QTimer::singleShot(0, &app, [&] {
        for (int i = 0; i < LibraryThreads; ++i) {
            QThread* t = QThread::create([&] {
                void* block = std::malloc(256 << 10);
                if (block)
                    std::memset(block, 1, 256 << 10);
                allocated.release();
                release.acquire();
                std::free(block);
            });
            t->setStackSize(256 << 10);
            t->start();
            threads << t;
        }
        allocated.acquire(LibraryThreads);
        std::printf("arenas %d\n", MallocArenas());
        TForm1* f = MainWindow();
        if (!f) {
            std::printf("no main window\n");
            release.release(LibraryThreads);
            QCoreApplication::exit(3);
            return;
        }
        f->Review().ShowStatistics();
        auto* stats = StatisticsWindow();
        if (stats && stats->isVisible()) {
            const review::Statistics& st = stats->Figures();
            int reviews = 0;
            for (int n : st.reviewsPerDay)
                reviews += n;
            std::printf("statistics %d %d\n", st.reviewWords, reviews);
            // The figures that could not be read say why.
            if (Child<QLabel>(stats, "CountsLabel")
                    ->text()
                    .startsWith(QString::fromUtf8("Статистику прочитать не удалось")))
                std::printf("error %s\n", qPrintable(Child<QLabel>(stats, "EmptyLabel")->text()));
        }
        f->Review().SetReviewMode(true);
        Child<QPushButton>(f, "NextButton")->click();
        std::printf("review word %s\n",
                    qPrintable(Child<QTextEdit>(f, "WordWindow")->toPlainText().trimmed()));
        if (f->app.ErrorForm && f->app.ErrorForm->isVisible())
            std::printf("error %s\n", qPrintable(f->app.ErrorForm->message()));
        std::fflush(stdout);
        release.release(LibraryThreads);
        f->close();
    });
    const int rc = StartLexorin(app, false);
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    return rc;
}

// The demo store with `rows` review-log rows over its words in the last 40
// days, and a review state for every word.
void AddReviewHistory(DemoFixture& d, int rows)
{
    Database db;
    db.open(d.dbPath());
    review::EnsureReviewTables(db);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    db.exec(QString("Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                    "With recursive r(value) as (Select 1 union all Select value + 1 from r "
                    "where value < %3) "
                    "Select v.TN, v.WNomer, v.Word, %1 + (r.value * 7919) % %2, 1 + r.value % 4 "
                    "from (Select distinct TN, WNomer, Word from voc) v, r")
                .arg(now - 40 * 86400)
                .arg(40 * 86400 - 60)
                .arg(rows / d.count("select count(*) from (select distinct TN, WNomer, Word from voc)")));
    db.exec(QString("Insert into review_state Select TN, WNomer, Word, 2, 0, 10.0, 5.0, %1, %2, "
                    "3, 0 from (Select distinct TN, WNomer, Word from voc)")
                .arg(now - 3600)
                .arg(now - 86400));
}

// A word `size` bytes long, new to review, first of the demo tail's main words.
void AddLongWord(DemoFixture& d, qsizetype size)
{
    Database db;
    db.open(d.dbPath());
    db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, "
                    "Mark) Select TN, Tail, 0, '%1', '', 'O', 0, 0, 0 from voc limit 1")
                .arg(QString(size, QLatin1Char('w'))));
}

}   // namespace

class TestMemoryLimit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    // The program under 256 MB of address space with a review log of a
    // million rows: the threads of the libraries share malloc's arenas, the
    // statistics count the log, review draws a word, and the program ends
    // with 0 when its main window is closed.
    void programUnderAMemoryLimit()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DemoFixture d;
        QVERIFY(d.imported);
        constexpr int Rows = 1000000;
        AddReviewHistory(d, Rows);
        const int logRows = d.count("select count(*) from review_log");
        QVERIFY(logRows > Rows / 2);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LEXORIN_MEMORY_CHILD", "1");
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([] {
            struct rlimit limit { };
            limit.rlim_cur = limit.rlim_max = rlim_t(256) << 20;
            ::setrlimit(RLIMIT_AS, &limit);
        });
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(300000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(out + err));
        QCOMPARE(p.exitCode(), 0);
#ifdef __GLIBC__
        const QRegularExpressionMatch arenas = QRegularExpression("arenas (\\d+)").match(out);
        QVERIFY2(arenas.hasMatch(), qPrintable(out));
        QVERIFY2(arenas.captured(1).toInt() <= 2, qPrintable(out));
#endif
        const QRegularExpressionMatch stats = QRegularExpression("statistics (\\d+) (\\d+)").match(out);
        QVERIFY2(stats.hasMatch(), qPrintable(out + err));
        // The words in review of the search field: some of the store's, not none.
        const int inReview = stats.captured(1).toInt();
        QVERIFY2(inReview > 0 && inReview <= d.count("select count(*) from review_state"),
                 qPrintable(out + err));
        QVERIFY2(stats.captured(2).toInt() > 0, qPrintable(out));
        QVERIFY2(QRegularExpression("review word \\S+").match(out).hasMatch(), qPrintable(out));
        QVERIFY2(!out.contains("error"), qPrintable(out));
    }

    // Memory running out while review gathers its words (a word of 120 MB
    // among them): told in the interface's language, no queue, nothing
    // written; review goes on once there is memory again.
    void reviewQueueOutOfMemory_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("message");
        QTest::newRow("ru")
            << true
            << QString::fromUtf8(
                   "Не хватило памяти, чтобы собрать слова для повторения; база не изменилась.");
        QTest::newRow("en") << false
                            << "Not enough memory to gather the words to review; the database is unchanged.";
    }
    void reviewQueueOutOfMemory()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        QFETCH(bool, russian);
        QFETCH(QString, message);
        DemoFixture d;
        QVERIFY(d.imported);
        AddLongWord(d, 120 << 20);
        TForm1* f = Start();
        App().prefs.RussianInterface = russian;
        f->Review().SetReviewMode(true);
        {
            // The engine's copies of the word fit; the word as text does not.
            AddressSpaceLimit limit(320 << 20);
            QVERIFY(limit.isSet());
            Child<QPushButton>(f, "NextButton")->click();
        }
        QVERIFY(App().ErrorForm->isVisible());
        QCOMPARE(App().ErrorForm->message(), message);
        QVERIFY(!App().review.shown);
        QCOMPARE(d.count("select count(*) from review_log"), 0);
        QCOMPARE(d.count("select count(*) from review_state"), 0);
        QVERIFY(f->Review().InReviewMode());
    }

    // Memory running out while the statistics are counted (a bar for each of
    // a million tails): told, the figures empty, the window usable.
    void statisticsOutOfMemory()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        QStringList shown;
        MessageBoxHook = [&](QWidget*, const QString& text) { shown << text; };
        f->Review().ShowStatistics();
        auto* stats = App().Statistics;
        QVERIFY(stats);
        QVERIFY(stats->Figures().newWords > 0);
        // Added behind the program's back: its tail lists stay as they are.
        d.exec("Insert into voc (TN, Tail, WNomer, Word, Type, Mark) With recursive "
               "r(n) as (Select 1 union all Select n + 1 from r where n < 1000000) "
               "Select 1000 + n, 'tail' || n, 1, 'w', 'O', 0 from r");
        {
            // The engine sorts in little memory; the list of bars does not fit.
            AddressSpaceLimit limit(40 << 20);
            QVERIFY(limit.isSet());
            Child<QComboBox>(stats, "ScopeBox")->setCurrentIndex(1);   // every tail
        }
        // Told over the statistics window, where the figures would be.
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown[0],
                 QString::fromUtf8("Статистику прочитать не удалось: не хватило памяти, чтобы "
                                   "посчитать статистику; база не изменилась"));
        QCOMPARE(stats->Figures().newWords, 0);
        QVERIFY(stats->Figures().tails.isEmpty());
        QCOMPARE(d.count("select count(*) from voc"), 1000000 + 33);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIntValue("LEXORIN_MEMORY_CHILD") == 1)
        return ProgramChild(argc, argv);
    QApplication app(argc, argv);
    TestMemoryLimit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_memorylimit.moc"
