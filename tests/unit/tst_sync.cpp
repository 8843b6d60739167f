// The sync of several stores through one folder: each store has its own data
// folder and its own copy of the sync folder, and the test carries the files
// between the copies as a file-sync program would. After every store has
// merged every journal, in any order, they hold the same review log (as a set
// of events), the same review states and the same marks.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "review/Fsrs.h"
#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "review/Undo.h"
#include "store/Database.h"
#include "store/Package.h"
#include "sync/Device.h"
#include "sync/Journal.h"
#include "sync/Sync.h"
#include "testutil.h"

using namespace review;
using namespace syncing;

namespace {

constexpr qint64 T0 = 1774000000;   // 2026-03-20, a week before the clocks change in Europe
constexpr qint64 Day = 86400;

// A package of words w'1 .. w'N of tail `tail` numbered `tn`.
QByteArray SmallPackage(int tn, const char* tail, int words)
{
    QByteArray out = QByteArray::number(tn) + "\r\n" + tail + "\r\n";
    for (int w = 1; w <= words; ++w)
        out += QByteArray::number(w) + "\\w'" + QByteArray::number(w) + "\\tr\\O\\_\\\r\n";
    return out + ".\r\n.\r\n";
}

WordKey Word(int tn, int w)
{
    return {tn, w, QString("w'%1").arg(w)};
}

QString TailName(int tn)
{
    return tn == 1 ? "ab" : tn == 2 ? "cd" : "ef";
}

QStringList Rows(Database& db, const char* sql)
{
    QStringList out;
    Statement q(db, sql);
    while (q.step()) {
        QStringList cells;
        for (int i = 0; i < 12; ++i) {
            if (!q.isNumber(i) && !q.isText(i))
                continue;
            cells << (q.isInteger(i) || q.isText(i) ? q.text(i) : QString::number(q.real(i), 'g', 12));
        }
        out << cells.join(' ');
    }
    return out;
}

// One machine: its data folder with the store, its machine id, its review
// settings file and its copy of the sync folder.
struct Machine {
    QTemporaryDir home;
    QString name;
    Database db;
    std::unique_ptr<Sync> sync;
    Scheduler scheduler;
    UndoStack undo;

    QString dataName = "data";
    QString data() const { return home.path() + "/" + dataName + "/"; }
    QString folder() const { return home.path() + "/shared/"; }

    explicit Machine(const QString& host, QList<int> tails = {1, 2}, const QString& folderName = "data")
        : name(host), dataName(folderName)
    {
        QDir().mkpath(data());
        QDir().mkpath(folder());
        WriteBytes(home.path() + "/machine-id", host.toUtf8() + "-machine\n");
        db.open(data() + "LexorinDB.db");
        db.ensureSchema();
        EnsureReviewTables(db);
        for (int tn : tails)
            importTail(tn);
        openSync();
    }
    void openSync()
    {
        sync = std::make_unique<Sync>(db, data(), folder());
        sync->machineIdPath = home.path() + "/machine-id";
        sync->host = name;
        sync->reviewPrefsPath = home.path() + "/review.conf";
        QVERIFY2(sync->open(), qPrintable(sync->problem.en));
    }
    QString storePath() const { return data() + "LexorinDB.db"; }
    // The store file copied to `to` while it is closed (a backup, or the
    // store as a crash would leave it), then opened again.
    void copyStore(const QString& to)
    {
        sync.reset();
        db.close();
        QVERIFY(QFile::copy(storePath(), to));
        db.open(storePath());
        openSync();
    }
    // The store file replaced by `from` (a restore); no sync opened yet.
    void replaceStore(const QString& from)
    {
        sync.reset();
        db.close();
        QVERIFY(QFile::remove(storePath()));
        QVERIFY(QFile::copy(from, storePath()));
        db.open(storePath());
    }
    void importTail(int tn)
    {
        const QString path = home.path() + "/" + TailName(tn) + ".lxw";
        WriteBytes(path, SmallPackage(tn, qPrintable(TailName(tn)), 20));
        TailList tails;
        WhatTailsWeHave(db, tails, data());
        const ReplayHistory replay = [&](Database& d, int number) { ReplayTail(d, scheduler, number); };
        QCOMPARE(int(ImportPackage(db, path, tails, {}, replay).outcome), int(ImportOutcome::Imported));
    }
    void grade(const WordKey& key, qint64 at, int rating)
    {
        const GradeResult r = Grade(db, scheduler, key, at, rating, LoadCard(db, key, scheduler));
        QVERIFY(r.graded);
        undo.push(GradeEntry(key, r, rating));
    }
    void mark(const WordKey& key, int mark)
    {
        undo.push(SetMark(db, key.word, key.wnomer, TailName(key.tn), mark));
        QThread::msleep(3);   // the next change is later on every clock
    }
    MergeResult merge()
    {
        const MergeResult r = sync->merge();
        for (const LearnerMessage& m : r.problems)
            qInfo("%s: %s", qPrintable(name), qPrintable(m.en));
        return r;
    }
    QStringList log()
    {
        return Rows(db,
                    "Select EventDevice, EventSeq, TN, WNomer, Word, ReviewedAt, Rating, TzOffset "
                    "from review_log order by EventDevice, EventSeq");
    }
    QStringList states()
    {
        return Rows(db,
                    "Select TN, WNomer, Word, State, Step, Stability, Difficulty, Due, LastReview, Reps, "
                    "Lapses from review_state order by TN, WNomer, Word");
    }
    QStringList marks()
    {
        return Rows(db, "Select TN, WNomer, Word, Mark from voc where Mark<>0 order by TN, WNomer, Word");
    }
    QStringList snapshot() { return log() + QStringList {"--"} + states() + QStringList {"--"} + marks(); }
};

// What a file-sync program does: every file of one copy of the folder that
// the other lacks or holds otherwise is copied over.
void Carry(const Machine& from, const Machine& to)
{
    for (const QFileInfo& f : QDir(from.folder()).entryInfoList(QDir::Files)) {
        const QByteArray bytes = ReadBytes(f.filePath());
        if (ReadBytes(to.folder() + f.fileName()) != bytes)
            QVERIFY(WriteBytes(to.folder() + f.fileName(), bytes));
    }
}

// Every machine merges in `order`, carrying its folder to the next, twice
// round: each has then merged every journal.
void MergeAround(const QList<Machine*>& order)
{
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < order.size(); ++i) {
            QVERIFY(order[i]->merge().ok);
            Carry(*order[i], *order[(i + 1) % order.size()]);
        }
    for (int i = 0; i < order.size(); ++i) {
        QVERIFY(order[i]->merge().ok);
        Carry(*order[i], *order[(i + 1) % order.size()]);
    }
}

void CompareAll(const QList<Machine*>& machines)
{
    for (Machine* m : machines.mid(1)) {
        QCOMPARE(m->log(), machines[0]->log());
        QCOMPARE(m->states(), machines[0]->states());
        QCOMPARE(m->marks(), machines[0]->marks());
    }
}

struct ZoneGuard {
    QByteArray was = qgetenv("TZ");
    explicit ZoneGuard(const char* zone) { set(zone); }
    static void set(const char* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        if (was.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", was);
        tzset();
    }
};

qint64 CountRows(const QString& path, const char* sql)
{
    Database db;
    db.open(path);
    Statement q(db, sql);
    return q.step() ? q.integer(0) : -1;
}

}

class TestSync : public QObject {
    Q_OBJECT
private slots:
    void journalLines_data();
    void journalLines();
    void journalDamage();
    void deviceId();
    void mergeInEveryOrder();
    void marksTakeTheLatestClock();
    void cutDuplicateConflictAndDamage();
    void eventsForATailImportedLater();
    void restoredStoreKeepsItsNumbers();
    void eventsWrittenOnceAfterACrash();
    void dataFolderInsideRefused();
    void historyBeforeTheFirstSync();
    void settingsAndParametersTakeTheLatest();
    void syncCommand();
    void killedMerge();
};

void TestSync::journalLines_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("plain") << "bank";
    QTest::newRow("tab and line break") << "a\tb\nc\rd";
    QTest::newRow("backslash and quote") << "\\n'\"\\";
    QTest::newRow("cyrillic") << QString::fromUtf8("слово");
    QTest::newRow("empty") << "";
}

void TestSync::journalLines()
{
    QFETCH(QString, word);
    QTemporaryDir dir;
    const QString device(32, 'a');
    const QString path = JournalPath(dir.path(), device);
    Event g;
    g.seq = 1;
    g.key = {7, 3, word};
    g.at = T0;
    g.rating = 3;
    g.tzOffset = -18000;
    Event m = g;
    m.kind = Event::Kind::Mark;
    m.seq = 2;
    m.at = 0;
    m.rating = 0;
    m.tzOffset = 0;
    m.mark = 2;
    m.clock = 1774000000123;
    Event u;
    u.kind = Event::Kind::Undo;
    u.seq = 3;
    u.refDevice = device;
    u.refSeq = 1;
    Event s;
    s.kind = Event::Kind::Settings;
    s.seq = 4;
    s.clock = 5;
    s.payload = "retention=0.85\nnew=" + word.toUtf8() + "\n";
    QByteArray lines;
    for (const Event& e : {g, m, u, s})
        lines += JournalLine(EventText(e));
    QVERIFY(AppendToJournal(path, device, "host\tone", lines).isEmpty());
    JournalRead r = ReadJournal(path);
    QCOMPARE(int(r.outcome), int(JournalRead::Outcome::Read));
    QCOMPARE(r.host, QString("host\tone"));
    QCOMPARE(int(r.events.size()), 4);
    QVERIFY(r.events[0] == g);
    QVERIFY(r.events[1] == m);
    QVERIFY(r.events[2] == u);
    QVERIFY(r.events[3] == s);

    // A record cut in the middle does not count until it is whole; the next
    // append cuts it off first.
    Event g2 = g;
    g2.seq = 5;
    const QByteArray line = JournalLine(EventText(g2));
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(line.left(line.size() / 2));
    f.close();
    r = ReadJournal(path);
    QCOMPARE(int(r.outcome), int(JournalRead::Outcome::Read));
    QVERIFY(r.cutLine);
    QCOMPARE(int(r.events.size()), 4);
    QVERIFY(AppendToJournal(path, device, "host", line).isEmpty());
    r = ReadJournal(path);
    QCOMPARE(int(r.outcome), int(JournalRead::Outcome::Read));
    QVERIFY(!r.cutLine);
    QCOMPARE(int(r.events.size()), 5);
    QVERIFY(r.events[4] == g2);
}

void TestSync::journalDamage()
{
    QTemporaryDir dir;
    const QString device(32, 'b');
    const QString path = JournalPath(dir.path(), device);
    QByteArray lines;
    for (int i = 1; i <= 5; ++i) {
        Event e;
        e.seq = i;
        e.key = Word(1, i);
        e.at = T0 + i;
        e.rating = 3;
        lines += JournalLine(EventText(e));
    }
    QVERIFY(AppendToJournal(path, device, "h", lines).isEmpty());
    const QByteArray whole = ReadBytes(path);

    struct Case {
        const char* name;
        QByteArray bytes;
        QString file;
        JournalRead::Outcome outcome;
    };
    QByteArray flipped = whole;
    flipped[whole.indexOf("w'3")] = 'x';
    QByteArray reordered = whole;
    {
        // Two whole lines swapped: each checks, their order does not.
        QList<QByteArray> l = whole.split('\n');
        std::swap(l[2], l[3]);
        reordered = l.join('\n');
    }
    const QString other = QString(32, 'c') + ".lxj";
    const QList<Case> cases = {
        {"a byte changed", flipped, device + ".lxj", JournalRead::Outcome::Damaged},
        {"lines out of order", reordered, device + ".lxj", JournalRead::Outcome::Damaged},
        {"another device's journal under this name", whole, other, JournalRead::Outcome::Foreign},
        {"not a journal", "SQLite format 3\n\0\0", device + ".lxj", JournalRead::Outcome::Foreign},
    };
    for (const Case& c : cases) {
        const QString p = dir.path() + "/case/" + c.file;
        QVERIFY(WriteBytes(p, c.bytes));
        const JournalRead r = ReadJournal(p);
        QVERIFY2(r.outcome == c.outcome, c.name);
        QVERIFY2(r.events.empty(), c.name);
        QVERIFY2(!JournalProblem(r).en.isEmpty() && !JournalProblem(r).ru.isEmpty(), c.name);
        QFile::remove(p);
    }
    const QString fifo = dir.path() + "/fifo.lxj";
    QVERIFY(MakeSpecialFile("fifo", fifo));
    QCOMPARE(int(ReadJournal(fifo).outcome), int(JournalRead::Outcome::Unreadable));

    QVERIFY(IsJournalName(device + ".lxj"));
    QVERIFY(IsJournalName(device + ".sync-conflict-20261219-120000-ABCDEFG.lxj"));
    QVERIFY(!IsJournalName(device + ".lxj.tmp"));
    QVERIFY(!IsJournalName("laptop.lxj"));
}

void TestSync::deviceId()
{
    QTemporaryDir dir;
    const QString data = dir.path() + "/";
    WriteBytes(data + "one", "machine one\n");
    WriteBytes(data + "two", "machine two\n");
    const Device first = LoadDevice(data, data + "one");
    QVERIFY(first.made);
    QVERIFY(IsDeviceId(first.id));
    const Device again = LoadDevice(data, data + "one");
    QVERIFY(!again.made);
    QCOMPARE(again.id, first.id);
    // The data folder on another machine: a new id, kept there.
    const Device moved = LoadDevice(data, data + "two");
    QVERIFY(moved.made);
    QVERIFY(moved.id != first.id);
    QCOMPARE(LoadDevice(data, data + "two").id, moved.id);
    // Another data folder on the same machine is another device.
    QTemporaryDir other;
    QVERIFY(LoadDevice(other.path() + "/", data + "two").id != moved.id);
}

void TestSync::mergeInEveryOrder()
{
    // The same actions on three machines, then merges in each of the six
    // orders: the log, the states and the marks agree within each run, and
    // the log and the states are the same in every run.
    QList<int> order = {0, 1, 2};
    QStringList firstLog, firstStates;
    do {
        Machine a("desktop"), b("laptop"), c("netbook");
        {
            ZoneGuard zone("Europe/Berlin");
            // The same words on the same day, and different words.
            a.grade(Word(1, 1), T0, 3);
            a.grade(Word(1, 2), T0 + 60, 1);
            b.grade(Word(1, 1), T0 + 3600, 4);
            b.grade(Word(1, 3), T0 + 3700, 3);
            c.grade(Word(2, 1), T0 + 7200, 2);
            // A grade undone on one side.
            a.grade(Word(1, 4), T0 + 120, 1);
            QVERIFY(a.undo.undo(a.db, a.scheduler).outcome.done);
            // Across the change to summer time.
            for (int d = 0; d < 12; ++d)
                a.grade(Word(1, 5), T0 + d * Day, 3);
        }
        {
            // The laptop travels: another time zone for its next grades.
            ZoneGuard zone("Asia/Tokyo");
            b.grade(Word(1, 1), T0 + 2 * Day, 3);
            b.grade(Word(2, 2), T0 + 2 * Day + 10, 3);
        }
        // The netbook's clock is a day ahead.
        c.grade(Word(1, 1), T0 + Day + 5000, 3);
        c.grade(Word(1, 2), T0 + Day + 5000, 4);
        // Marks on every side.
        a.mark(Word(1, 6), 1);
        b.mark(Word(1, 7), 2);
        c.mark(Word(2, 3), 1);
        a.mark(Word(1, 8), 1);
        b.mark(Word(1, 8), 2);   // later: stubborn wins over learnt
        QList<Machine*> all = {&a, &b, &c};
        QList<Machine*> ordered;
        for (int i : order)
            ordered << all[i];
        MergeAround(ordered);
        CompareAll(all);
        QCOMPARE(a.log().size(), 2 + 12 + 4 + 3);
        QVERIFY(a.marks().contains("1 8 w'8 2"));
        QVERIFY(a.marks().contains("1 6 w'6 1"));
        // The zones each grade was given in travel with it.
        const QStringList log = a.log();
        QVERIFY(log.filter(QRegularExpression(" 1 5 w'5 \\d+ 3 3600$")).size() == 9);
        QVERIFY(log.filter(QRegularExpression(" 1 5 w'5 \\d+ 3 7200$")).size() == 3);
        QVERIFY(log.filter(QRegularExpression(" 32400$")).size() == 2);
        // The states are replayed from the merged log: as a store that was
        // given all these grades itself.
        Machine alone("alone");
        Statement rows(a.db,
                       "Select TN, WNomer, Word, ReviewedAt, Rating from review_log order by ReviewedAt, Id");
        while (rows.step()) {
            const WordKey key {int(rows.integer(0)), int(rows.integer(1)), rows.text(2)};
            Grade(alone.db, alone.scheduler, key, rows.integer(3), int(rows.integer(4)));
        }
        QCOMPARE(alone.states(), a.states());
        QStringList events;
        for (const QString& row : log)
            events << row.section(' ', 2);   // without the device
        events.sort();
        if (firstLog.isEmpty()) {
            firstLog = events;
            firstStates = a.states();
        } else {
            QCOMPARE(events, firstLog);
            QCOMPARE(a.states(), firstStates);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

void TestSync::marksTakeTheLatestClock()
{
    Machine a("desktop"), b("laptop");
    // The desktop's clock is a day ahead: its mark is the latest, even
    // though the laptop's was made after it.
    a.db.exec("Update sync_self set Clock=Clock+86400000+"
              + QString::number(QDateTime::currentMSecsSinceEpoch()));
    a.mark(Word(1, 1), 1);
    b.mark(Word(1, 1), 2);
    QVERIFY(a.merge().ok);
    QVERIFY(b.merge().ok);
    Carry(a, b);
    Carry(b, a);
    QVERIFY(a.merge().ok);
    QVERIFY(b.merge().ok);
    QCOMPARE(a.marks(), QStringList {"1 1 w'1 1"});
    QCOMPARE(b.marks(), a.marks());
    // Having seen it, the laptop's next mark is later still.
    b.mark(Word(1, 1), 0);
    QVERIFY(b.merge().ok);
    Carry(b, a);
    const MergeResult r = a.merge();
    QVERIFY(r.ok);
    QCOMPARE(a.marks(), QStringList {});
    QCOMPARE(r.from.size(), 1);
    QCOMPARE(r.from[0].name, QString("laptop"));
    QCOMPARE(r.from[0].marks, 1);
    // An undone mark is a mark too: the learnt mark is back.
    QVERIFY(b.undo.undo(b.db, b.scheduler).outcome.done);
    QVERIFY(b.merge().ok);
    Carry(b, a);
    QVERIFY(a.merge().ok);
    QCOMPARE(a.marks(), QStringList {"1 1 w'1 1"});
    QCOMPARE(b.marks(), a.marks());
}

void TestSync::cutDuplicateConflictAndDamage()
{
    Machine a("desktop"), b("laptop");
    for (int w = 1; w <= 6; ++w)
        a.grade(Word(1, w), T0 + w, 3);
    a.mark(Word(1, 1), 1);
    QVERIFY(a.merge().ok);
    const QString name = a.sync->device() + ".lxj";
    const QByteArray whole = ReadBytes(a.folder() + name);
    // Carried while the file was being copied: cut in the middle of a record.
    const qsizetype cut = whole.lastIndexOf('\n', whole.size() - 2) - 10;
    QVERIFY(WriteBytes(b.folder() + name, whole.left(cut)));
    MergeResult r = b.merge();
    QVERIFY(r.ok);
    QCOMPARE(b.log().size(), 5);
    QCOMPARE(b.marks().size(), 0);
    QCOMPARE(r.from.value(0).grades, 5);
    Carry(a, b);
    r = b.merge();
    QVERIFY(r.ok);
    QCOMPARE(r.from.value(0).grades, 1);
    QCOMPARE(r.from.value(0).marks, 1);
    QCOMPARE(MergeSummary(r).value(0).en, QString("1 grade and 1 mark from desktop"));
    QCOMPARE(MergeSummary(r).value(0).ru, QString::fromUtf8("1 оценка и 1 отметка с desktop"));
    const QStringList merged = b.snapshot();
    // Merged again, and a file-sync program's conflict copy: nothing more.
    r = b.merge();
    QVERIFY(r.ok);
    QVERIFY(r.from.isEmpty());
    QCOMPARE(MergeSummary(r).value(0).en, QString("Nothing new."));
    QVERIFY(WriteBytes(b.folder() + a.sync->device() + ".sync-conflict-20261219-101010-ABCDEFG.lxj", whole));
    b.db.exec("Delete from sync_devices");   // as a store that never saw the journal's numbers
    r = b.merge();
    QVERIFY(r.ok);
    QVERIFY(r.from.isEmpty());
    QCOMPARE(b.snapshot(), merged);
    // A damaged journal is skipped whole, with a message, and the merge says
    // that a journal could not be used.
    a.grade(Word(1, 7), T0 + 100, 3);
    a.grade(Word(1, 8), T0 + 101, 3);
    QVERIFY(a.merge().ok);
    QByteArray damaged = ReadBytes(a.folder() + name);
    damaged[damaged.lastIndexOf("w'8") - 3] ^= 1;
    QVERIFY(WriteBytes(b.folder() + name, damaged));
    r = b.merge();
    QVERIFY(!r.ok);
    QCOMPARE(r.problems.size(), 1);
    QVERIFY(r.problems[0].en.contains("damaged"));
    QCOMPARE(b.snapshot(), merged);
    Carry(a, b);
    QVERIFY(b.merge().ok);
    QCOMPARE(b.log().size(), 8);
}

void TestSync::eventsForATailImportedLater()
{
    Machine a("desktop", {1, 2}), b("laptop", {1});
    a.grade(Word(2, 1), T0, 3);
    a.grade(Word(2, 1), T0 + Day, 3);
    a.mark(Word(2, 2), 2);
    a.grade(Word(1, 1), T0, 3);
    QVERIFY(a.merge().ok);
    Carry(a, b);
    MergeResult r = b.merge();
    QVERIFY(r.ok);
    QCOMPARE(r.lacking.size(), 1);
    QCOMPARE(r.lacking[0].tail, QString("cd"));
    QCOMPARE(r.lacking[0].deviceName, QString("desktop"));
    QCOMPARE(r.lacking[0].digest, TailDigests(a.db).value(1).digest);
    QCOMPARE(TailDigests(a.db).value(1).tn, 2);
    QVERIFY(LackingTailText(r.lacking[0]).en.contains("desktop has the tail cd"));
    // The grades are kept, without states; the mark waits.
    QCOMPARE(b.log().size(), 3);
    QCOMPARE(b.states().size(), 1);
    b.importTail(2);
    r = b.merge();
    QVERIFY(r.ok);
    QVERIFY(r.lacking.isEmpty());
    QCOMPARE(b.states(), a.states());
    QCOMPARE(b.marks(), a.marks());
    QCOMPARE(b.log(), a.log());
}

void TestSync::restoredStoreKeepsItsNumbers()
{
    Machine a("desktop"), b("laptop");
    for (int w = 1; w <= 3; ++w)
        a.grade(Word(1, w), T0 + w, 3);
    QVERIFY(a.merge().ok);
    // A backup now (the store as a file), two grades more, then the backup
    // is restored.
    const QString backup = a.home.path() + "/backup.db";
    a.copyStore(backup);
    a.grade(Word(1, 4), T0 + 4, 3);
    a.grade(Word(1, 5), T0 + 5, 2);
    QVERIFY(a.merge().ok);
    a.replaceStore(backup);
    // A grade before the next sync: numbered after the restored store's last
    // event, which its journal has given to another one.
    a.sync = std::make_unique<Sync>(a.db, a.data(), a.folder());
    a.sync->machineIdPath = a.home.path() + "/machine-id";
    a.sync->host = "desktop";
    a.sync->reviewPrefsPath = a.home.path() + "/review.conf";
    Grade(a.db, a.scheduler, Word(1, 6), T0 + 6, 4);
    QVERIFY(a.sync->open());
    const MergeResult r = a.merge();
    QVERIFY(r.ok);
    // The journal brought back what the restore took; no number is used twice.
    QCOMPARE(a.log().size(), 6);
    const JournalRead j = ReadJournal(a.sync->journalPath());
    QCOMPARE(int(j.outcome), int(JournalRead::Outcome::Read));
    QCOMPARE(int(j.events.size()), 6);
    for (size_t i = 0; i < j.events.size(); ++i)
        QCOMPARE(j.events[i].seq, qint64(i + 1));
    QCOMPARE(j.events.back().key, Word(1, 6));
    Carry(a, b);
    QVERIFY(b.merge().ok);
    CompareAll({&a, &b});
}

void TestSync::eventsWrittenOnceAfterACrash()
{
    // The journal written, then the program killed before the store forgot
    // the pending events: the next flush finds them in the journal.
    Machine a("desktop");
    a.grade(Word(1, 1), T0, 3);
    a.mark(Word(1, 2), 1);
    const QString before = a.home.path() + "/before.db";
    a.copyStore(before);
    int written = 0;
    QVERIFY(a.sync->flush(&written).isEmpty());
    QCOMPARE(written, 2);
    a.replaceStore(before);
    a.openSync();
    QVERIFY(a.sync->flush(&written).isEmpty());
    QCOMPARE(written, 0);
    QCOMPARE(int(ReadJournal(a.sync->journalPath()).events.size()), 2);
}

void TestSync::dataFolderInsideRefused()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Sync/Lexorin");
    Database db;
    db.open(dir.path() + "/Sync/Lexorin/LexorinDB.db");
    db.ensureSchema();
    for (const QString& folder : {dir.path() + "/Sync", dir.path() + "/Sync/Lexorin"}) {
        Sync sync(db, dir.path() + "/Sync/Lexorin/", folder);
        const MergeResult r = sync.merge();
        QVERIFY(!r.ok);
        QCOMPARE(r.problems.size(), 1);
        QVERIFY(r.problems[0].en.contains("inside the sync folder"));
        QVERIFY(QDir(folder).entryList({"*.lxj"}, QDir::Files).isEmpty());
    }
    QVERIFY(!DataFolderInside(dir.path() + "/SyncOther/", dir.path() + "/Sync"));
}

void TestSync::historyBeforeTheFirstSync()
{
    // Years of grades and marks before the sync was set up become the
    // device's first events; a set of parameters too.
    Machine a("desktop"), b("laptop");
    a.sync.reset();
    a.db.exec("Delete from sync_self");
    Grade(a.db, a.scheduler, Word(1, 1), T0, 3);
    Grade(a.db, a.scheduler, Word(1, 1), T0 + Day, 3);
    a.db.exec("Update voc set Mark=2 where WNomer=3 and TN=1");
    a.openSync();
    QVERIFY(a.merge().ok);
    Carry(a, b);
    const MergeResult r = b.merge();
    QVERIFY(r.ok);
    QCOMPARE(r.from.value(0).grades, 2);
    QCOMPARE(r.from.value(0).marks, 1);
    CompareAll({&a, &b});
}

void TestSync::settingsAndParametersTakeTheLatest()
{
    Machine a("desktop"), b("laptop");
    a.grade(Word(1, 1), T0, 3);
    a.grade(Word(1, 1), T0 + Day, 3);
    b.grade(Word(1, 2), T0, 2);
    // The desktop keeps fitted parameters and sets a retention; the laptop
    // sets another retention after it.
    KeptParameters kept;
    kept.w[0] = 0.5;
    kept.at = T0;
    kept.reviews = 3;
    kept.logLoss = 0.25;
    kept.rmseBins = 0.0625;
    KeepParameters(a.db, kept);
    ReviewPrefs desktopPrefs;
    desktopPrefs.retention = 0.85;
    QVERIFY(WriteBytes(a.home.path() + "/review.conf", EncodeReviewPrefs(desktopPrefs)));
    EmitSettings(a.db, EncodeReviewPrefs(desktopPrefs));
    QThread::msleep(3);
    ReviewPrefs laptopPrefs;
    laptopPrefs.retention = 0.8;
    laptopPrefs.limits.newPerDay = 7;
    QVERIFY(WriteBytes(b.home.path() + "/review.conf", EncodeReviewPrefs(laptopPrefs)));
    EmitSettings(b.db, EncodeReviewPrefs(laptopPrefs));
    MergeAround({&a, &b});
    QCOMPARE(StoredParameters(b.db), StoredParameters(a.db));
    QCOMPARE(StoredParameters(b.db)[0], 0.5);
    QCOMPARE(ParameterHistory(b.db).size(), 1);
    QCOMPARE(ReadBytes(a.home.path() + "/review.conf"), EncodeReviewPrefs(laptopPrefs));
    QCOMPARE(ReadBytes(b.home.path() + "/review.conf"), EncodeReviewPrefs(laptopPrefs));
    // Both replayed every state with the laptop's retention and the
    // desktop's parameters.
    CompareAll({&a, &b});
    Machine alone("alone");
    const Scheduler scheduler(0.8, StoredParameters(a.db));
    Grade(alone.db, scheduler, Word(1, 1), T0, 3);
    Grade(alone.db, scheduler, Word(1, 2), T0, 2);
    Grade(alone.db, scheduler, Word(1, 1), T0 + Day, 3);
    QCOMPARE(a.states(), alone.states());
}

void TestSync::syncCommand()
{
    if (Exe().isEmpty())
        QSKIP("LEXORIN_EXE not set");
    // The desktop is a store of its own, its sync folder the laptop's copy.
    Machine desktop("desktop");
    desktop.grade(Word(1, 1), T0, 3);
    desktop.grade(Word(1, 2), T0, 1);
    desktop.mark(Word(1, 3), 1);
    QVERIFY(desktop.merge().ok);
    Machine laptop("laptop", {1, 2}, "Lexorin");
    laptop.sync.reset();
    laptop.db.close();
    const QString home = laptop.home.path();
    Carry(desktop, laptop);
    QString out, err;
    QCOMPARE(RunLexorin(home, {"--sync", laptop.folder()}, &out, &err), 0);
    QVERIFY2(out.contains("2 grades and 1 mark from desktop"), qPrintable(out + err));
    QCOMPARE(ReadBytes(home + "/.config/lexorin/sync.conf"),
             "folder=" + QDir::cleanPath(laptop.folder()).toUtf8() + "\n");
    QCOMPARE(CountRows(laptop.data() + "LexorinDB.db", "Select count(*) from review_state"), 2);
    // The folder kept; nothing new.
    QCOMPARE(RunLexorin(home, {"--sync"}, &out, &err), 0);
    QVERIFY2(out.contains("Nothing new."), qPrintable(out));
    // A damaged journal: told, skipped, and the exit status says so.
    desktop.grade(Word(1, 9), T0 + 9, 3);
    QVERIFY(desktop.merge().ok);
    Carry(desktop, laptop);
    const QString journal = laptop.folder() + desktop.sync->device() + ".lxj";
    QByteArray bytes = ReadBytes(journal);
    bytes[bytes.indexOf("w'9")] = 'W';
    QVERIFY(WriteBytes(journal, bytes));
    QCOMPARE(RunLexorin(home, {"--sync"}, &out, &err), 1);
    QVERIFY2(err.contains("is damaged"), qPrintable(err));
    // The data folder inside the sync folder is refused, and not kept.
    QCOMPARE(RunLexorin(home, {"--sync", home}, &out, &err), 1);
    QVERIFY2(err.contains("inside the sync folder"), qPrintable(err));
    QVERIFY(ReadBytes(home + "/.config/lexorin/sync.conf").contains("shared"));
    // No folder kept, no folder given.
    QTemporaryDir fresh;
    QCOMPARE(RunLexorin(fresh.path(), {"--sync"}, &out, &err), 1);
    QVERIFY2(err.contains("no sync folder"), qPrintable(err));
}

void TestSync::killedMerge()
{
    if (Exe().isEmpty())
        QSKIP("LEXORIN_EXE not set");
    // Another device's journal of some thousands of grades, marks and undos.
    Machine desktop("desktop");
    for (int i = 0; i < 3000; ++i)
        Grade(desktop.db, desktop.scheduler, Word(1 + i % 2, 1 + i % 20), T0 + i * 600, 1 + i % 4);
    for (int w = 1; w <= 20; ++w)
        desktop.mark(Word(1, w), 1 + w % 2);
    desktop.db.exec("Delete from review_log where Id % 7 = 0");
    QVERIFY(desktop.merge().ok);
    Machine laptop("laptop", {1, 2}, "Lexorin");
    laptop.grade(Word(1, 1), T0 - Day, 3);
    laptop.sync.reset();
    laptop.db.close();
    Carry(desktop, laptop);
    const QString home = laptop.home.path();
    const QString store = laptop.data() + "LexorinDB.db";
    const QString before = home + "/before.db";
    QVERIFY(QFile::copy(store, before));
    const char* const logCount = "Select count(*) from review_log";
    const qint64 rowsBefore = CountRows(store, logCount);

    // Merged whole once: how long it takes and what it gives.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(RunLexorin(home, {"--sync", laptop.folder()}), 0);
    const qint64 took = timer.elapsed();
    const qint64 rowsAfter = CountRows(store, logCount);
    QVERIFY(rowsAfter > rowsBefore + 2000);
    const auto content = [&] {
        Database db;
        db.open(store);
        return Rows(db,
                    "Select EventDevice, EventSeq, TN, WNomer, Word, ReviewedAt, Rating from review_log "
                    "order by EventDevice, EventSeq")
            + Rows(db, "Select * from review_state order by TN, WNomer, Word")
            + Rows(db, "Select TN, WNomer, Word, Mark from voc where Mark<>0 order by TN, WNomer, Word");
    };
    const QStringList merged = content();

    QRandomGenerator rng(20261219);
    int killed = 0, midway = 0;
    QElapsedTimer budget;
    budget.start();
    for (int i = 0; i < 60 && (killed < 20 || i < 25) && budget.elapsed() < 120000; ++i) {
        QFile::remove(store);
        QFile::remove(store + "-journal");
        QVERIFY(QFile::copy(before, store));
        QProcess p;
        StartLexorin(p, home, {"--sync"});
        QVERIFY(p.waitForStarted());
        QThread::usleep(rng.bounded(quint32(std::max<qint64>(took, 50) * 1000)));
        if (p.state() == QProcess::Running) {
            p.kill();
            ++killed;
        }
        QVERIFY(p.waitForFinished(30000));
        // Before or after, never between.
        const qint64 rows = CountRows(store, logCount);
        QVERIFY2(rows == rowsBefore || rows == rowsAfter, qPrintable(QString::number(rows)));
        if (rows == rowsBefore)
            ++midway;
        QCOMPARE(CountRows(store, "Select count(*) from pragma_integrity_check where integrity_check<>'ok'"),
                 0);
        // The next run completes the merge.
        QCOMPARE(RunLexorin(home, {"--sync"}), 0);
        const QStringList now = content();
        // The laptop's own grade is its event under its own id: only the
        // other rows are compared by their ids.
        QCOMPARE(now.size(), merged.size());
        QCOMPARE(QStringList(now.mid(1)), QStringList(merged.mid(1)));
    }
    qInfo("%d kills, %d before the merge had landed", killed, midway);
    QVERIFY(killed >= 20);
}

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
