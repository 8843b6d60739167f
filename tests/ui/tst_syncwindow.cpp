// The sync folder in the windows: chosen in the sync window (kept in
// sync.conf, a folder holding the data folder refused), another store's
// grades and mark brought into the window by the watch on the folder, a
// damaged journal told and skipped whole, this device's journal written at exit.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "review/ReviewStore.h"
#include "ui/review/Backups.h"
#include "sync/Sync.h"
#include "sync/SyncCommand.h"
#include "ui/common/SmallForms.h"
#include "ui/common/Widgets.h"
#include "ui/main/SyncKeeper.h"
#include "ui/options/Settings.h"
#include "ui/options/SyncOptions.h"
#include "demofixture.h"

// The other computer: a copy of the store in a data folder of its own, with
// its own device, syncing through the same folder.
struct OtherComputer {
    QTemporaryDir data;
    Database db;
    std::unique_ptr<syncing::Sync> sync;
    OtherComputer(const QString& storePath, const QString& shared)
    {
        QFile::copy(storePath, data.filePath("LexorinDB.db"));
        db.open(data.filePath("LexorinDB.db"));
        sync = std::make_unique<syncing::Sync>(db, data.path() + "/", shared);
        sync->host = "laptop";
        sync->reviewPrefsPath = data.filePath("review.conf");
    }
    void mark(const review::WordKey& key, int mark)
    {
        db.exec(QString("update voc set Mark=%1 where TN=%2 and WNomer=%3 and Word='%4'")
                    .arg(mark)
                    .arg(key.tn)
                    .arg(key.wnomer)
                    .arg(TwoQuotes(key.word)));
    }
    int count(const QString& sql)
    {
        Query q(db);
        q.SQL << sql;
        q.open();
        return q.asInteger(0);
    }
};

class TestSyncWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    QStringList m_messages;
    QString m_chosen;

    QString syncConf() { return QString::fromUtf8(ReadBytes(syncing::SyncConfPath())); }
    TSyncForm* openSyncWindow()
    {
        App().Setting->show();
        Child<QPushButton>(App().Setting, "SyncButton")->click();
        TSyncForm* w = App().sync->window();
        return w->isVisible() ? w : nullptr;
    }
    QString status(TSyncForm* w) { return Child<QLabel>(w, "SyncStatusLabel")->text(); }
    // The demo's first word on show, its key.
    review::WordKey showWord(DemoFixture& d, TForm1* f)
    {
        f->ClearAll();
        Next(f);
        return {d.count("select TN from voc where Tail='demo' limit 1"), App().drill.CurrentWordNumber(),
                App().drill.CurrentWord()};
    }

    // This program started with `shared` kept, its first merge done, a word
    // on show and the sync window open; the other computer has graded that
    // word once (not yet flushed). Null when any of it failed.
    struct Beside {
        DemoFixture d;
        QTemporaryDir shared;
        TForm1* f = nullptr;
        TSyncForm* w = nullptr;
        review::WordKey key;
        OtherComputer other {d.dbPath(), shared.path()};
    };
    // A grade made in this program, which then ends: the other computer
    // merges it, and only it, from this device's journal.
    bool gradeHereReachesOther(const review::WordKey& key, OtherComputer& other)
    {
        review::Grade(App().store.db, App().review.scheduler, key, 1765180000, 2);
        EndWindowTest();
        const syncing::MergeResult back = other.sync->merge();
        return back.ok && back.from.size() == 1 && back.from.front().grades == 1
            && back.from.front().marks == 0;
    }
    bool startBeside(Beside& b)
    {
        if (!b.d.imported || !syncing::KeepSyncFolder(b.shared.path(), false).isEmpty())
            return false;
        b.f = Start();
        if (!QTest::qWaitFor([] { return App().sync->lastMerge().isValid(); }))
            return false;
        b.key = showWord(b.d, b.f);
        b.w = openSyncWindow();
        if (!b.w || !b.other.sync->open())
            return false;
        review::Grade(b.other.db, review::Scheduler(), b.key, 1765000000, 3);
        return true;
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    void init()
    {
        QFile::remove(syncing::SyncConfPath());
        m_messages.clear();
        MessageBoxHook = [this](QWidget*, const QString& text) { m_messages << text; };
        ChooseFolderHook = [this](QWidget*) { return m_chosen; };
    }
    void cleanup()
    {
        EndWindowTest();
        MessageBoxHook = nullptr;
        ChooseFolderHook = nullptr;
    }

    // None at first; a chosen folder is kept as folder=PATH and merged at
    // once; one that holds the data folder is refused and nothing changes;
    // None turns the sync off.
    void chooseTheFolder()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        QTemporaryDir shared;
        Start();
        TSyncForm* w = openSyncWindow();
        QVERIFY(w);
        const bool ru = App().prefs.RussianInterface;
        QCOMPARE(Child<QLineEdit>(w, "SyncFolderEdit")->text(), Tr(ru, "нет", "none"));
        QVERIFY(App().sync->folder().isEmpty());

        m_chosen = shared.path();
        Child<QPushButton>(w, "SyncFolderButton")->click();
        QCOMPARE(syncConf(), "folder=" + shared.path() + "\n");
        QCOMPARE(Child<QLineEdit>(w, "SyncFolderEdit")->text(), shared.path());
        QTRY_VERIFY(App().sync->lastMerge().isValid());
        QVERIFY2(status(w).contains(Tr(ru, "Нового нет.", "Nothing new.")), qPrintable(status(w)));
        QVERIFY(m_messages.isEmpty());

        m_chosen = d.tmp.path();   // the data folder is inside it
        Child<QPushButton>(w, "SyncFolderButton")->click();
        QCOMPARE(m_messages,
                 QStringList {syncing::DataFolderInsideMessage(d.folder(), d.tmp.path()).text(ru)});
        QCOMPARE(syncConf(), "folder=" + shared.path() + "\n");
        QCOMPARE(App().sync->folder(), shared.path());

        Child<QPushButton>(w, "SyncNoneButton")->click();
        QVERIFY(syncing::KeptSyncFolder().isEmpty());
        QCOMPARE(Child<QLineEdit>(w, "SyncFolderEdit")->text(), Tr(ru, "нет", "none"));
    }

    // Two grades and a mark made in the other store reach this window once
    // the other journal lands in the folder: the word's mark, the log, the
    // summary; what this copy grades then is in its journal at exit and
    // reaches the other store.
    void anotherStoreReachesTheWindow()
    {
        Beside b;
        QVERIFY(startBeside(b));
        auto& [d, shared, f, w, key, other] = b;
        QCOMPARE(App().drill.CurrentMark(), 0);
        review::Grade(other.db, review::Scheduler(), key, 1765090000, 4);
        other.mark(key, 1);
        QVERIFY(other.sync->flush().isEmpty());

        syncing::MergeResult expected;
        expected.from << syncing::DeviceCounts {other.sync->device(), "laptop", 2, 0, 1, 0};
        const QString summary = syncing::MergeSummary(expected).front().text(App().prefs.RussianInterface);
        QTRY_VERIFY2_WITH_TIMEOUT(status(w).contains(summary), qPrintable(status(w)), 20000);
        QCOMPARE(App().drill.CurrentMark(), 1);
        QVERIFY(!Child<ClickLabel>(f, "UsvoenoLabel")->isHidden());
        QCOMPARE(d.count("select count(*) from review_log where EventDevice<>''"), 2);
        QCOMPARE(d.count("select Reps from review_state"), 2);

        // Graded here: in this device's journal once the program ends.
        QVERIFY(gradeHereReachesOther(key, other));
        QCOMPARE(other.count("select count(*) from review_log"), 3);
    }

    // A journal damaged in its middle is skipped whole: the message is shown
    // (once, and in the sync window), nothing of it is applied.
    void damagedJournalSkippedWhole()
    {
        Beside b;
        QVERIFY(startBeside(b));
        auto& [d, shared, f, w, key, other] = b;
        other.mark(key, 2);
        QVERIFY(other.sync->flush().isEmpty());
        QByteArray journal = ReadBytes(other.sync->journalPath());
        const int firstEvent = journal.indexOf('\n') + 1;
        QVERIFY(firstEvent > 0 && journal.indexOf('\n', firstEvent) > firstEvent + 4);
        journal[firstEvent + 2] = journal[firstEvent + 2] ^ 1;
        QVERIFY(WriteBytes(other.sync->journalPath(), journal));

        App().sync->merge();
        const syncing::MergeResult& r = App().sync->lastResult();
        QVERIFY(!r.ok);
        QCOMPARE(r.problems.size(), 1);
        const QString problem = r.problems.front().text(App().prefs.RussianInterface);
        QVERIFY2(status(w).contains(problem), qPrintable(status(w)));
        QVERIFY(App().ErrorForm->isVisible());
        QCOMPARE(App().ErrorForm->message(), problem);
        QCOMPARE(d.count("select count(*) from review_log"), 0);
        QCOMPARE(d.mark(key.word, key.wnomer), 0);
        QCOMPARE(App().drill.CurrentMark(), 0);
        // Told once a sitting: the next merge leaves the message alone.
        App().ErrorForm->hide();
        App().sync->merge();
        QVERIFY(!App().ErrorForm->isVisible());
        QVERIFY(status(w).contains(problem));
    }

    // A store restored from a copy made before the sync began: the other
    // journals bring back what they hold, and what is graded afterwards
    // still reaches this device's journal.
    void restoredStoreSyncsAgain()
    {
        Beside b;
        QTemporaryDir copies;
        QVERIFY(QFile::copy(b.d.dbPath(), copies.filePath("before.db")));
        QVERIFY(startBeside(b));
        auto& [d, shared, f, w, key, other] = b;
        QVERIFY(other.sync->flush().isEmpty());
        App().sync->merge();
        QCOMPARE(d.count("select count(*) from review_log"), 1);

        QVERIFY(App().backups->restore(copies.filePath("before.db")));
        QTRY_COMPARE(d.count("select count(*) from review_log"), 1);
        QVERIFY(gradeHereReachesOther(key, other));
    }
};

QTEST_MAIN(TestSyncWindow)
#include "tst_syncwindow.moc"
