/*
 * Exchanges grades, marks and settings between devices through append-only journals in a shared
 * folder. SQL triggers number each local change and queue it in sync_pending within the change's
 * own transaction; flush() moves the queue to this device's journal, and merge() flushes, then
 * applies what is new in the journals it finds. Both call open() first when needed: it makes the
 * tables, claims the store for this device and adopts older history. The single row of sync_self
 * is the shared state: device id, last sequence number, hybrid clock, and the Applying switch that
 * keeps merged changes from becoming new events.
 */
#include "sync/Sync.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "store/Database.h"
#include "store/FileRead.h"
#include "store/FileWrite.h"
#include "store/KeyValueLines.h"
#include "sync/Device.h"
#include "sync/Journal.h"

#include <sqlite3.h>

namespace syncing {

namespace {

// The wall clock of the hybrid logical clock, in milliseconds, as SQL.
#define WALL_MS "CAST((julianday('now') - 2440587.5) * 86400000 AS integer)"

// The tables of the sync and the columns review_log gains; every step is
// made only when missing, so an older program reads the store as before.
const char* const SyncTables =
    "CREATE TABLE IF NOT EXISTS sync_self (One integer PRIMARY KEY CHECK (One=1), Device text NOT NULL, "
    "Seq integer NOT NULL, Clock integer NOT NULL, Applying integer NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS sync_pending (Seq integer PRIMARY KEY, Kind text NOT NULL, TN integer, "
    "WNomer integer, Word text, At integer, Rating integer, TzOffset integer, Mark integer, Clock integer, "
    "RefDevice text, RefSeq integer, Payload text);"
    "CREATE TABLE IF NOT EXISTS sync_marks (TN integer NOT NULL, WNomer integer NOT NULL, Word text NOT "
    "NULL, "
    "Mark integer NOT NULL, Clock integer NOT NULL, Device text NOT NULL, Waiting integer NOT NULL, "
    "PRIMARY KEY (TN, WNomer, Word));"
    "CREATE INDEX IF NOT EXISTS sync_marks_waiting ON sync_marks(TN) WHERE Waiting=1;"
    "CREATE TABLE IF NOT EXISTS sync_undone (Device text NOT NULL, Seq integer NOT NULL, "
    "PRIMARY KEY (Device, Seq)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS sync_devices (Device text PRIMARY KEY, Seq integer NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sync_files (Name text PRIMARY KEY, Bytes integer NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sync_settings (Kind text PRIMARY KEY, Clock integer NOT NULL, "
    "Device text NOT NULL, Payload text NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS review_log_event ON review_log(EventDevice, EventSeq) "
    "WHERE EventDevice IS NOT NULL;"
    "CREATE INDEX IF NOT EXISTS review_log_unsynced ON review_log(Id) WHERE EventDevice IS NULL;";

// The changes that become events, in the transaction of the change. None
// while a merge applies other devices' events (Applying), none while the
// store takes no part in a sync (no sync_self row).
const char* const SyncTriggers =
    "CREATE TRIGGER IF NOT EXISTS sync_grade AFTER INSERT ON review_log "
    "WHEN NEW.EventDevice IS NULL AND EXISTS (SELECT 1 FROM sync_self WHERE Applying=0) BEGIN "
    "UPDATE sync_self SET Seq=Seq+1; "
    "UPDATE review_log SET EventDevice=(SELECT Device FROM sync_self), EventSeq=(SELECT Seq FROM sync_self), "
    "TzOffset=CAST(strftime('%s', NEW.ReviewedAt, 'unixepoch', 'localtime') AS integer) - NEW.ReviewedAt "
    "WHERE Id=NEW.Id; "
    "INSERT INTO sync_pending (Seq, Kind, TN, WNomer, Word, At, Rating, TzOffset) "
    "SELECT s.Seq, 'G', NEW.TN, NEW.WNomer, NEW.Word, NEW.ReviewedAt, NEW.Rating, l.TzOffset "
    "FROM sync_self s, review_log l WHERE l.Id=NEW.Id; END;"
    "CREATE TRIGGER IF NOT EXISTS sync_undo AFTER DELETE ON review_log "
    "WHEN OLD.EventDevice IS NOT NULL AND EXISTS (SELECT 1 FROM sync_self WHERE Applying=0) BEGIN "
    "UPDATE sync_self SET Seq=Seq+1; "
    "INSERT INTO sync_pending (Seq, Kind, RefDevice, RefSeq) SELECT Seq, 'U', OLD.EventDevice, OLD.EventSeq "
    "FROM sync_self; "
    "INSERT OR IGNORE INTO sync_undone (Device, Seq) VALUES (OLD.EventDevice, OLD.EventSeq); END;"
    "CREATE TRIGGER IF NOT EXISTS sync_mark AFTER UPDATE OF Mark ON voc "
    "WHEN OLD.Mark IS NOT NEW.Mark AND typeof(NEW.TN)='integer' AND typeof(NEW.WNomer)='integer' "
    "AND typeof(NEW.Word)='text' AND EXISTS (SELECT 1 FROM sync_self WHERE Applying=0) BEGIN "
    "UPDATE sync_self SET Seq=Seq+1, Clock=max(Clock+1, " WALL_MS "); "
    "INSERT INTO sync_pending (Seq, Kind, TN, WNomer, Word, Mark, Clock) "
    "SELECT Seq, 'M', NEW.TN, NEW.WNomer, NEW.Word, coalesce(NEW.Mark, 0), Clock FROM sync_self; "
    "INSERT OR REPLACE INTO sync_marks (TN, WNomer, Word, Mark, Clock, Device, Waiting) "
    "SELECT NEW.TN, NEW.WNomer, NEW.Word, coalesce(NEW.Mark, 0), Clock, Device, 0 FROM sync_self; END;"
    "CREATE TRIGGER IF NOT EXISTS sync_parameters AFTER INSERT ON review_parameters "
    "WHEN EXISTS (SELECT 1 FROM sync_self WHERE Applying=0) BEGIN "
    "UPDATE sync_self SET Seq=Seq+1, Clock=max(Clock+1, " WALL_MS "); "
    "INSERT INTO sync_pending (Seq, Kind, Clock, Payload) SELECT Seq, 'P', Clock, "
    "NEW.KeptAt || ' ' || NEW.Reviews || ' ' || NEW.LogLoss || ' ' || NEW.RmseBins || ' ' || NEW.Parameters "
    "FROM sync_self; "
    "INSERT OR REPLACE INTO sync_settings (Kind, Clock, Device, Payload) SELECT 'P', s.Clock, s.Device, "
    "p.Payload FROM sync_self s, sync_pending p WHERE p.Seq=s.Seq; END;";

bool HasColumn(Database& db, const char* table, const char* column)
{
    Statement q(db, "Select 1 from pragma_table_info(?1) where lower(name)=lower(?2)");
    q.bind(1, QByteArray(table)).bind(2, QByteArray(column));
    return q.step();
}

// The first column of the first row, or 0 when the query has no row, so a caller cannot tell a
// missing row from a stored 0.
qint64 Integer(Database& db, const char* sql)
{
    Statement q(db, sql);
    return q.step() ? q.integer(0) : 0;
}

// A pending row as the event it is.
Event PendingEvent(const Statement& q)
{
    Event e;
    e.seq = q.integer(0);
    const QByteArray kind = q.utf8(1);
    // An empty kind becomes the zero character, which matches none of the Event::Kind values,
    // since front() may not be called on an empty array.
    e.kind = Event::Kind(kind.isEmpty() ? char(0) : kind.front());
    e.key = {int(q.integer(2)), int(q.integer(3)), q.text(4)};
    e.at = q.integer(5);
    e.rating = int(q.integer(6));
    e.tzOffset = int(q.integer(7));
    e.mark = int(q.integer(8));
    e.clock = q.integer(9);
    e.refDevice = q.text(10);
    e.refSeq = q.integer(11);
    e.payload = q.utf8(12);
    return e;
}

// Ordered by sequence number because flush() relies on it: front() is the lowest number, back()
// the highest, and the journal lines are written in this order.
std::vector<Event> PendingEvents(Database& db)
{
    std::vector<Event> out;
    Statement q(db,
                "Select Seq, Kind, TN, WNomer, Word, At, Rating, TzOffset, Mark, Clock, RefDevice, "
                "RefSeq, Payload from sync_pending order by Seq");
    while (q.step())
        out.push_back(PendingEvent(q));
    return out;
}

// The event's pending row (written by the program, not a trigger).
void AddPending(Database& db, const Event& e)
{
    Statement q(db,
                "Insert into sync_pending (Seq, Kind, TN, WNomer, Word, At, Rating, TzOffset, Mark, "
                "Clock, RefDevice, RefSeq, Payload) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                "?11, ?12, ?13)");
    q.bind(1, e.seq)
        .bind(2, QByteArray(1, char(e.kind)))
        .bind(3, e.key.tn)
        .bind(4, e.key.wnomer)
        .bind(5, e.key.word)
        .bind(6, e.at)
        .bind(7, e.rating)
        .bind(8, e.tzOffset)
        .bind(9, e.mark)
        .bind(10, e.clock)
        .bind(11, e.refDevice)
        .bind(12, e.refSeq)
        .bind(13, e.payload);
    q.run();
}

// The next sequence number and, when `tick`, the next clock value.
std::pair<qint64, qint64> NextIds(Database& db, bool tick)
{
    // Takes one number from sync_self and reads it back in a second statement, so it has to run
    // inside a write transaction, as it does in open() and EmitSettings(). The clock moves to the
    // wall time, or one past its old value when the wall is behind: with Clock 5000, a wall of
    // 9000 gives 9000, and a wall of 4000 gives 5001. It therefore rises even if the system clock
    // is set back.
    db.exec(tick ? QStringLiteral("Update sync_self set Seq=Seq+1, Clock=max(Clock+1, " WALL_MS ")")
                 : QStringLiteral("Update sync_self set Seq=Seq+1"));
    Statement q(db, "Select Seq, Clock from sync_self");
    q.step();
    return {q.integer(0), q.integer(1)};
}

// Whether this store takes part in a sync. The table is looked up first because preparing a query
// on a table that does not exist is an error in SQLite, and a store that was never opened for a
// sync has no sync_self.
bool Active(Database& db)
{
    Statement table(db, "Select 1 from sqlite_master where type='table' and name='sync_self'");
    if (!table.step())
        return false;
    Statement row(db, "Select 1 from sync_self");
    return row.step();
}

// Which of two clock values wins: the later, then the greater device id.
bool Later(qint64 clock, const QString& device, qint64 otherClock, const QString& otherDevice)
{
    // Gives each device the same winner whatever order the events arrive in. With equal clocks of
    // 7000, device "b2" beats "a1". An event compared with itself is not later, so meeting an
    // event again that already won changes nothing.
    return clock != otherClock ? clock > otherClock : device > otherDevice;
}

int TimeZoneOffset(qint64 at)
{
    // The offset in force at that moment, not today's: a grade from summer keeps the summer offset
    // when it is adopted in winter. The sync_grade trigger works out the same value in SQL with
    // 'localtime'.
    return QDateTime::fromSecsSinceEpoch(at).offsetFromUtc();
}

// The closing slash lets file names be appended directly, and makes the prefix test in
// DataFolderInside() stop at a folder boundary.
QString Folder(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// With the 32-character device id and the 4 characters of the suffix the file name is 36 long,
// which is the length merge() asks for when it looks for other devices' manifests.
QString ManifestPath(const QString& folder, const QString& device)
{
    return Folder(folder) + device + QStringLiteral(".lxm");
}

// Russian counting words: 1 оценка, 2 оценки, 5 оценок.
QString RussianCount(int n, const char* one, const char* few, const char* many)
{
    // The last two digits are tested before the last one, because 11 to 14 take the `many` form
    // whatever their last digit. So 21 gives `one` and 22 gives `few`, but 11 and 112 give `many`.
    // Counts are expected not to be negative.
    const int tens = n % 100, units = n % 10;
    const char* word = (tens >= 11 && tens <= 14) ? many
        : units == 1                              ? one
        : (units >= 2 && units <= 4)              ? few
                                                  : many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString EnglishCount(int n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "a, b and c": `and` is the language's word, with its spaces.
QString Joined(const QStringList& parts, const QString& and_)
{
    // One part is returned as it is, and an empty list gives an empty string, because value(0)
    // tolerates a missing element where front() would not.
    if (parts.size() < 2)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + and_ + parts.back();
}

}

// Compares canonical paths, so a symbolic link or ".." cannot hide that one folder lies in the
// other. Qt gives an empty canonical path for a folder that does not exist, and then the answer is
// false. The prefix ends in a slash: with the sync folder /a/sync, /a/sync/data is inside but
// /a/sync2 is not.
bool DataFolderInside(const QString& dataFolder, const QString& folder)
{
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    const QString sync = QFileInfo(folder).canonicalFilePath();
    if (data.isEmpty() || sync.isEmpty())
        return false;
    return data == sync || data.startsWith(Folder(sync));
}

LearnerMessage DataFolderInsideMessage(const QString& dataFolder, const QString& folder)
{
    return {QString::fromUtf8("Папка данных %1 лежит в папке синхронизации %2: сама база никогда не "
                              "синхронизируется. Выберите для синхронизации другую папку.")
                .arg(dataFolder, folder),
            QStringLiteral("The data folder %1 is inside the sync folder %2: the store itself is never "
                           "synced. Choose another folder for the sync.")
                .arg(dataFolder, folder)};
}

// Makes one line per device, naming only the kinds whose count is above zero: 2 grades and 1
// undone grade from a host "laptop" read "2 grades and 1 undone grade from laptop". Scheduler
// parameters and review settings share the `settings` count, as merge() adds both to it.
QList<LearnerMessage> MergeSummary(const MergeResult& result)
{
    QList<LearnerMessage> lines;
    for (const DeviceCounts& d : result.from) {
        QStringList ru, en;
        if (d.grades > 0) {
            ru << RussianCount(d.grades, "оценка", "оценки", "оценок");
            en << EnglishCount(d.grades, "grade", "grades");
        }
        if (d.undos > 0) {
            ru << RussianCount(d.undos, "отмена оценки", "отмены оценок", "отмен оценок");
            en << EnglishCount(d.undos, "undone grade", "undone grades");
        }
        if (d.marks > 0) {
            ru << RussianCount(d.marks, "отметка", "отметки", "отметок");
            en << EnglishCount(d.marks, "mark", "marks");
        }
        if (d.settings > 0) {
            ru << RussianCount(d.settings, "изменение настроек", "изменения настроек", "изменений настроек");
            en << EnglishCount(d.settings, "change of settings", "changes of settings");
        }
        lines << LearnerMessage {Joined(ru, QString::fromUtf8(" и ")) + QString::fromUtf8(" с ") + d.name,
                                 Joined(en, QStringLiteral(" and ")) + QStringLiteral(" from ") + d.name};
    }
    if (lines.isEmpty())
        lines << LearnerMessage {QString::fromUtf8("Нового нет."), QStringLiteral("Nothing new.")};
    return lines;
}

LearnerMessage LackingTailText(const LackingTail& t)
{
    return {QString::fromUtf8("На %1 есть хвост %2 (%3), которого нет в этой базе.")
                .arg(t.deviceName, t.tail, t.digest),
            QStringLiteral("%1 has the tail %2 (%3), which this store lacks.")
                .arg(t.deviceName, t.tail, t.digest)};
}

// One pass over the words, with one hash object reused for each tail in turn. The sort is part of
// the result: it keeps the rows of a tail together, and two stores with the same words get the
// same digest whatever order their rows were stored in.
QList<TailDigest> TailDigests(Database& db)
{
    QList<TailDigest> out;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Finishes the tail at the end of the list: the first 8 bytes of its SHA-256 as 16 hex digits.
    // The reset makes the hash ready for the next tail. On the first call the list is still empty
    // and nothing happens.
    const auto close = [&] {
        if (!out.isEmpty()) {
            out.back().digest = QString::fromLatin1(hash.result().left(8).toHex());
            hash.reset();
        }
    };
    Statement q(db,
                "Select TN, Tail, WNomer, Word from voc where typeof(TN)='integer' "
                "order by TN, WNomer, Word");
    while (q.step()) {
        const int tn = int(q.integer(0));
        if (out.isEmpty() || out.back().tn != tn) {
            // Must come before the new entry is added, because it writes the digest to out.back().
            close();
            out << TailDigest {tn, q.text(1), {}};
        }
        // The tail's name may be empty in its first rows; the first row that has one supplies it.
        if (out.back().name.isEmpty())
            out.back().name = q.text(1);
        // The tab and the line break keep neighbouring values apart. Without them number 1 with
        // the word "2a" and number 12 with the word "a" would feed the same bytes to the hash.
        hash.addData(QByteArray::number(q.integer(2)));
        hash.addData(QByteArray(1, '\t'));
        hash.addData(q.utf8(3));
        hash.addData(QByteArray(1, '\n'));
    }
    // The loop closes a tail only when the next one begins, so the last tail is closed here.
    close();
    return out;
}

// Finds the word by the tail's name, not by its number. An empty optional means that the store has
// no such word, which is different from a word whose mark is 0.
std::optional<int> StoredMark(Database& db, const QString& tail, int wnomer, const QString& word)
{
    Statement q(db, "Select Mark from voc where Tail=?1 and WNomer=?2 and Word=?3 limit 1");
    q.bind(1, tail).bind(2, wnomer).bind(3, word);
    if (!q.step())
        return std::nullopt;
    return int(q.integer(0));
}

// Queues the review settings as an event. They live in a file, not in a table, so no trigger can
// see them change and the program has to report them. In a store that takes no part in a sync this
// does nothing.
void EmitSettings(Database& db, const QByteArray& text)
{
    db.writeTransaction([&] {
        if (!Active(db))
            return;
        Event e;
        e.kind = Event::Kind::Settings;
        std::tie(e.seq, e.clock) = NextIds(db, true);
        e.payload = text;
        AddPending(db, e);
        // Kept in the same transaction as the pending event. merge() compares incoming settings
        // with this row, so older settings from another device lose against the ones just made
        // here.
        Statement keep(db,
                       "Insert or replace into sync_settings (Kind, Clock, Device, Payload) "
                       "select 'S', ?1, Device, ?2 from sync_self");
        keep.bind(1, e.clock).bind(2, text);
        keep.run();
    });
}

// Both folders are stored with a closing slash, which lets merge() build paths as m_folder + name.
Sync::Sync(Database& db, const QString& dataFolder, const QString& folder)
    : m_db(db), m_dataFolder(Folder(dataFolder)), m_folder(Folder(folder))
{
    host = QSysInfo::machineHostName();
    reviewPrefsPath = ReviewPrefsPath();
}

// Depends on m_device, which open() fills in; before that the path would lack the device's id.
QString Sync::journalPath() const
{
    return JournalPath(m_folder, m_device);
}

// Prepares the store in one transaction, so a failure leaves it as it was, with the reason in
// `problem`. Running it again is harmless: tables, columns and triggers are made only when
// missing, and the adopting steps pass over what already has an event.
bool Sync::open()
{
    problem = {};
    const Device device = LoadDevice(m_dataFolder, machineIdPath);
    if (device.id.isEmpty()) {
        problem = device.problem;
        return false;
    }
    m_device = device.id;
    // This device's own journal tells the last sequence number it used: a
    // store restored from a backup goes on after it, never under old numbers.
    const qint64 journalSeq = JournalLastSeq(journalPath());
    // flush() compares the journal with these two values to notice that it changed since, or that
    // the queue starts at a number already used. A missing journal counts as 0 bytes.
    m_journalLastSeq = journalSeq;
    m_journalBytes = QFileInfo(journalPath()).exists() ? QFileInfo(journalPath()).size() : 0;
    try {
        m_db.writeTransaction([&] {
            review::EnsureReviewTables(m_db);
            review::EnsureParametersTable(m_db);
            // These columns must exist before SyncTables runs, because its two indexes on
            // review_log name EventDevice and EventSeq. SQLite has no "if not exists" for adding a
            // column, so each is looked up by the first word of its declaration.
            for (const char* column : {"EventDevice text", "EventSeq integer", "TzOffset integer"}) {
                const QByteArray name = QByteArray(column).split(' ').front();
                if (!HasColumn(m_db, "review_log", name.constData()))
                    m_db.exec(QStringLiteral("Alter table review_log add column ") + QLatin1String(column));
            }
            m_db.exec(QString::fromLatin1(SyncTables));
            m_db.exec(QString::fromLatin1(SyncTriggers));
            {
                Statement self(m_db, "Select Device from sync_self");
                if (!self.step()) {
                    Statement add(m_db,
                                  "Insert into sync_self (One, Device, Seq, Clock) values (1, ?1, 0, 0)");
                    add.bind(1, m_device);
                    add.run();
                } else if (self.text(0) != m_device) {
                    // Another machine's store: this device starts its own numbers.
                    Statement set(m_db, "Update sync_self set Device=?1, Seq=0, Applying=0");
                    // Clock is deliberately not reset with Seq: marks already in the store carry
                    // values from it, and new marks have to come out later than those.
                    set.bind(1, m_device);
                    set.run();
                }
            }
            {
                // Raises Seq to the highest number this device is known to have used, wherever
                // that is recorded. With Seq 40, 57 in the journal, 50 in the log, an empty queue
                // and 55 in sync_devices, it becomes 57 and the next event is 58. Each subquery
                // needs its coalesce, because SQLite's max() of several arguments is NULL as soon
                // as one of them is.
                Statement floor(m_db,
                                "Update sync_self set Seq=max(Seq, ?1, coalesce((Select max(EventSeq) "
                                "from review_log where EventDevice=?2), 0), coalesce((Select max(Seq) "
                                "from sync_pending), 0), coalesce((Select Seq from sync_devices "
                                "where Device=?2), 0)), Applying=0");
                floor.bind(1, journalSeq).bind(2, m_device);
                floor.run();
            }
            // The history from before the first sync: this device's events.
            {
                Statement rows(m_db,
                               "Select Id, TN, WNomer, Word, ReviewedAt, Rating from review_log "
                               "where EventDevice is null order by Id");
                Statement name(m_db,
                               "Update review_log set EventDevice=?2, EventSeq=?3, TzOffset=?4 where Id=?1");
                // The rows are collected before any is changed: the update sets EventDevice, the
                // very column the query selects by, and SQLite does not define what a running
                // query sees of such changes.
                std::vector<Event> adopted;
                while (rows.step()) {
                    // The stored types are checked because a SQLite column can hold values of
                    // another type than the one declared. A row that fails keeps its NULL
                    // EventDevice, so it is met and passed over again at each later open().
                    if (!(rows.isInteger(1) && rows.isInteger(2) && rows.isText(3) && rows.isInteger(4)
                          && rows.isInteger(5) && review::PossibleTime(rows.integer(4))
                          && rows.integer(5) >= review::Again && rows.integer(5) <= review::Easy))
                        continue;   // damaged: kept here, never sent
                    Event e;
                    e.kind = Event::Kind::Grade;
                    e.seq = rows.integer(0);   // the row, for now
                    e.key = {int(rows.integer(1)), int(rows.integer(2)), rows.text(3)};
                    e.at = rows.integer(4);
                    e.rating = int(rows.integer(5));
                    e.tzOffset = TimeZoneOffset(e.at);
                    adopted.push_back(std::move(e));
                }
                // Numbers are given in the order of the row ids: with Seq at 57, rows 3 and 8
                // become events 58 and 59. The clock does not tick, since grades carry none. The
                // update does not fire sync_grade, which reacts to inserts, so the pending row is
                // added by hand.
                for (Event& e : adopted) {
                    const qint64 row = e.seq;
                    e.seq = NextIds(m_db, false).first;
                    name.bind(1, row).bind(2, m_device).bind(3, e.seq).bind(4, e.tzOffset);
                    name.run();
                    AddPending(m_db, e);
                }
            }
            {
                // Adopts marks of 1 or 2 that have no sync_marks row yet. Since the loop below
                // writes such a row for each, a mark is adopted once. Their real time is unknown,
                // so they get the clock of the adoption.
                Statement marks(m_db,
                                "Select TN, WNomer, Word, Mark from voc v where Mark in (1, 2) and "
                                "typeof(TN)='integer' and typeof(WNomer)='integer' and typeof(Word)='text' "
                                "and not exists (Select 1 from sync_marks m where m.TN=v.TN and "
                                "m.WNomer=v.WNomer and m.Word=v.Word)");
                std::vector<Event> adopted;
                while (marks.step()) {
                    Event e;
                    e.kind = Event::Kind::Mark;
                    e.key = {int(marks.integer(0)), int(marks.integer(1)), marks.text(2)};
                    e.mark = int(marks.integer(3));
                    adopted.push_back(std::move(e));
                }
                Statement keep(m_db,
                               "Insert or replace into sync_marks (TN, WNomer, Word, Mark, Clock, "
                               "Device, Waiting) values (?1, ?2, ?3, ?4, ?5, ?6, 0)");
                for (Event& e : adopted) {
                    // Ticks for each mark, so that even marks adopted within one millisecond get
                    // different, rising clock values.
                    std::tie(e.seq, e.clock) = NextIds(m_db, true);
                    keep.bind(1, e.key.tn)
                        .bind(2, e.key.wnomer)
                        .bind(3, e.key.word)
                        .bind(4, e.mark)
                        .bind(5, e.clock)
                        .bind(6, m_device);
                    keep.run();
                    AddPending(m_db, e);
                }
            }
            // Without a 'P' row no parameters event was ever made or merged here, so the newest
            // kept set is announced. The text is put together as in the sync_parameters trigger,
            // because InsertParameters() on the other devices splits it by position.
            if (Integer(m_db, "Select count(*) from sync_settings where Kind='P'") == 0) {
                Statement last(m_db,
                               "Select KeptAt || ' ' || Reviews || ' ' || LogLoss || ' ' || RmseBins "
                               "|| ' ' || Parameters from review_parameters order by Id desc limit 1");
                if (last.step()) {
                    Event e;
                    e.kind = Event::Kind::Parameters;
                    e.payload = last.utf8(0);
                    std::tie(e.seq, e.clock) = NextIds(m_db, true);
                    AddPending(m_db, e);
                    Statement keep(m_db,
                                   "Insert or replace into sync_settings (Kind, Clock, Device, Payload) "
                                   "values ('P', ?1, ?2, ?3)");
                    keep.bind(1, e.clock).bind(2, m_device).bind(3, e.payload);
                    keep.run();
                }
            }
        });
    } catch (const DbError& e) {
        problem = e.learnerMessage();
        return false;
    }
    // Set only after the transaction has been committed; after a failure flush() and merge() try
    // open() again.
    m_open = true;
    return true;
}

// Writes the queue to the journal and only then empties it. A crash between the two leaves events
// in both places, which the next flush recognises; the opposite order could lose them. An empty
// message means success, also when there was nothing to write, and `written` stays 0 unless lines
// were appended.
LearnerMessage Sync::flush(int* written)
{
    if (written)
        *written = 0;
    if (!m_open && !open())
        return problem;
    const QString path = journalPath();
    try {
        std::vector<Event> pending = PendingEvents(m_db);
        if (pending.empty())
            return {};
        const qint64 size = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
        // The journal is read in full only when something does not fit: its size is not the one
        // left by the last flush, or the first waiting number is not beyond its last one.
        // Otherwise the lines can simply be appended.
        if (size != m_journalBytes || pending.front().seq <= m_journalLastSeq) {
            const JournalRead own = ReadJournal(path);
            // A journal that does not exist yet is normal before the first flush and counts as
            // empty. With any other failure nothing is appended, and the events stay in the queue.
            if (own.outcome != JournalRead::Outcome::Read
                && !(own.outcome == JournalRead::Outcome::Unreadable && own.reason == ENOENT))
                return JournalProblem(own);
            m_journalLastSeq = own.events.empty() ? 0 : own.events.back().seq;
            m_journalBytes = size;
            if (pending.front().seq <= m_journalLastSeq) {
                // Events that reached the journal before a crash kept them
                // here are dropped; events numbered as the journal's (a store
                // restored from a backup) get the numbers after it. None of
                // them is known anywhere else yet.
                std::map<qint64, QByteArray> texts;
                // Only journal events from the first waiting number on can match a waiting one, so
                // older texts are not kept.
                for (size_t i = 0; i < own.events.size(); ++i)
                    if (own.events[i].seq >= pending.front().seq)
                        texts.emplace(own.events[i].seq, own.texts[i]);
                m_db.writeTransaction([&] {
                    Statement drop(m_db, "Delete from sync_pending where Seq=?1");
                    qint64 firstStale = 0;
                    // Drops waiting events whose text equals the journal's under the same number,
                    // up to the first that differs. From that one on the numbers are used for
                    // something else and must move. If the loop ends without a difference, nothing
                    // needs renumbering.
                    for (const Event& e : pending) {
                        if (e.seq > m_journalLastSeq)
                            break;
                        const auto it = texts.find(e.seq);
                        if (it != texts.end() && it->second == EventText(e)) {
                            drop.bind(1, e.seq);
                            drop.run();
                        } else {
                            firstStale = e.seq;
                            break;
                        }
                    }
                    if (firstStale == 0)
                        return;
                    // The first stale event gets the number after the journal's last. If the
                    // journal ends at 10 and the queue holds 8 to 11, with 8 identical and 9
                    // different, then 8 is dropped, the shift is 10 + 1 - 9 = 2, and 9, 10 and 11
                    // become 11, 12 and 13.
                    const qint64 shift = m_journalLastSeq + 1 - firstStale;
                    // Through negative numbers: no two rows meet on the way.
                    const QString me = QLatin1Char('\'') + TwoQuotes(m_device) + QLatin1Char('\'');
                    const QString from = QString::number(firstStale), by = QString::number(shift);
                    // SQLite checks unique keys row by row, so moving 9 straight to 11 would fail
                    // while the old 11 is still there; instead it goes to -11 and then to 11.
                    // RefSeq has no unique key and moves in one step. The log, the undone list and
                    // the references of waiting undos all have to follow, or an undo would point
                    // at another grade.
                    for (const QString& sql :
                         {QStringLiteral("Update review_log set EventSeq=-(EventSeq+%3) where EventDevice=%1 "
                                         "and EventSeq>=%2"),
                          QStringLiteral(
                              "Update review_log set EventSeq=-EventSeq where EventDevice=%1 and EventSeq<0"),
                          QStringLiteral("Update sync_undone set Seq=-(Seq+%3) where Device=%1 and Seq>=%2"),
                          QStringLiteral("Update sync_undone set Seq=-Seq where Device=%1 and Seq<0"),
                          QStringLiteral(
                              "Update sync_pending set RefSeq=RefSeq+%3 where RefDevice=%1 and RefSeq>=%2"),
                          QStringLiteral("Update sync_pending set Seq=-(Seq+%3) where Seq>=%2"),
                          QStringLiteral("Update sync_pending set Seq=-Seq where Seq<0")})
                        m_db.exec(QString(sql)
                                      .replace(QLatin1String("%1"), me)
                                      .replace(QLatin1String("%2"), from)
                                      .replace(QLatin1String("%3"), by));
                    // The shift may have passed the counter. Here Seq follows the highest waiting
                    // number, so that the next trigger does not hand out one that is in use.
                    m_db.exec(QStringLiteral("Update sync_self set Seq=max(Seq, (Select coalesce(max(Seq), "
                                             "0) from sync_pending))"));
                });
                // The list read earlier still has the old numbers and the dropped events. It can
                // now be empty, when all that waited had already reached the journal.
                pending = PendingEvents(m_db);
                if (pending.empty())
                    return {};
            }
        }
        QByteArray lines;
        for (const Event& e : pending)
            lines += JournalLine(EventText(e));
        const LearnerMessage fault = AppendToJournal(path, m_device, host, lines);
        if (!fault.isEmpty()) {
            // No file has this size, so the next flush reads the journal again and finds out how
            // much of the failed append arrived.
            m_journalBytes = -1;
            return fault;
        }
        m_journalLastSeq = pending.back().seq;
        m_journalBytes = QFileInfo(path).size();
        // Deletes up to the last number written instead of emptying the table: an event queued
        // after the list was read has a higher number and stays for the next flush.
        Statement done(m_db, "Delete from sync_pending where Seq<=?1");
        done.bind(1, m_journalLastSeq);
        m_db.writeTransaction([&] { done.run(); });
        if (written)
            *written = int(pending.size());
    } catch (const DbError& e) {
        return e.learnerMessage();
    }
    return {};
}

namespace {

// An ordering for std::set, which merge() uses to collect each touched word once however many of
// its grades arrived.
struct KeyLess {
    bool operator()(const review::WordKey& a, const review::WordKey& b) const
    {
        if (a.tn != b.tn)
            return a.tn < b.tn;
        if (a.wnomer != b.wnomer)
            return a.wnomer < b.wnomer;
        return a.word < b.word;
    }
};

// The parameters of a parameters event: the kept row's columns.
bool InsertParameters(Database& db, const QByteArray& payload)
{
    // The first four fields are single values and the rest is the parameter list, which contains
    // spaces itself and is joined again below. "1700000000 812 0.31 0.04 0.4 1.2 3.1" gives 812
    // reviews and the parameters "0.4 1.2 3.1". Fewer than six fields, or a field among the first
    // four that is not a number, gives false and writes nothing.
    const QList<QByteArray> parts = payload.split(' ');
    if (parts.size() < 6)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const qint64 at = parts[0].toLongLong(&ok1);
    const qint64 reviews = parts[1].toLongLong(&ok2);
    const double logLoss = parts[2].toDouble(&ok3);
    const double rmse = parts[3].toDouble(&ok4);
    if (!ok1 || !ok2 || !ok3 || !ok4)
        return false;
    Statement q(db,
                "Insert into review_parameters (KeptAt, Reviews, LogLoss, RmseBins, Parameters) "
                "values (?1, ?2, ?3, ?4, ?5)");
    q.bind(1, at).bind(2, reviews).bind(3, logLoss).bind(4, rmse).bind(5, parts.mid(4).join(' '));
    q.run();
    return true;
}

}

// Flushes this device's events, reads the journals, applies them in one transaction, then writes
// the settings file and exchanges tail manifests. Missing folders, a failed open() and database
// errors up to the commit end it at once; a bad journal is reported and skipped, and the others
// are still merged.
MergeResult Sync::merge()
{
    MergeResult result;
    const auto failed = [&](const LearnerMessage& m) {
        result.ok = false;
        result.problems << m;
        return result;
    };
    if (!QFileInfo(m_folder).isDir())
        return failed({QString::fromUtf8("Папки синхронизации %1 нет.").arg(m_folder),
                       QStringLiteral("The sync folder %1 is not there.").arg(m_folder)});
    if (DataFolderInside(m_dataFolder, m_folder))
        return failed(DataFolderInsideMessage(m_dataFolder, m_folder));
    if (!m_open && !open())
        return failed(problem);
    // A failed flush is reported but does not stop the merge, because the other devices' journals
    // can still be applied.
    const LearnerMessage flushFault = flush(&result.flushed);
    if (!flushFault.isEmpty()) {
        result.ok = false;
        result.problems << flushFault;
    }

    // The journals, each from where the last merge left it (they only grow).
    std::map<QString, qint64> readBefore;
    // The offsets are kept by file name, not by device, since a device's journal and a conflict
    // copy of it are files of different length.
    try {
        Statement q(m_db, "Select Name, Bytes from sync_files");
        while (q.step())
            readBefore[q.text(0)] = q.integer(1);
    } catch (const DbError& e) {
        return failed(e.learnerMessage());
    }
    std::vector<JournalRead> journals;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!IsJournalName(name))
            continue;
        const auto known = readBefore.find(name);
        JournalRead read = ReadJournal(m_folder + name, known == readBefore.end() ? 0 : known->second);
        // A skipped journal gets no new entry in sync_files, so the next merge tries it again from
        // the same place.
        if (read.outcome != JournalRead::Outcome::Read) {
            result.ok = false;
            result.problems << JournalProblem(read);
            continue;
        }
        // Own events not yet in the journal hold numbers the journal may
        // also hold (a restored store): never applied over them.
        if (read.device == m_device && !flushFault.isEmpty())
            continue;
        journals.push_back(std::move(read));
    }

    // Without a readable file of at most 4096 bytes the defaults of ReviewPrefs apply. The
    // retention found here is compared with the merged one further down.
    ReviewPrefs prefs;
    if (const std::optional<QByteArray> text = ReadRegularFile(reviewPrefsPath, 4096))
        prefs = DecodeReviewPrefs(*text);
    std::optional<QByteArray> newSettings;
    std::map<QString, DeviceCounts> counts;
    try {
        m_db.writeTransaction([&] {
            // The results start afresh inside the transaction's body, so that running the body
            // again would not count anything twice.
            counts.clear();
            newSettings.reset();
            result.parametersChanged = result.statesRebuilt = false;
            // Silences the triggers, which would otherwise turn each merged change into a new
            // event of this device and send it round again. It is set within the transaction, so a
            // rollback also restores 0.
            m_db.exec(QStringLiteral("Update sync_self set Applying=1"));
            std::map<QString, qint64> high;
            {
                Statement q(m_db, "Select Device, Seq from sync_devices");
                while (q.step())
                    high[q.text(0)] = q.integer(1);
            }
            // Two guards make a grade arrive at most once: the unique index on device and number
            // ignores one that is already here, and sync_undone keeps out one whose undo was read
            // earlier. The second matters because an undo can be in another device's journal than
            // its grade.
            Statement grade(m_db,
                            "Insert or ignore into review_log (TN, WNomer, Word, ReviewedAt, Rating, "
                            "EventDevice, EventSeq, TzOffset) select ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 "
                            "where not exists (Select 1 from sync_undone where Device=?6 and Seq=?7)");
            Statement undone(m_db, "Insert or ignore into sync_undone (Device, Seq) values (?1, ?2)");
            Statement undoneRow(
                m_db, "Select TN, WNomer, Word from review_log where EventDevice=?1 and EventSeq=?2");
            Statement undo(m_db, "Delete from review_log where EventDevice=?1 and EventSeq=?2");
            Statement markOf(m_db,
                             "Select Clock, Device from sync_marks where TN=?1 and WNomer=?2 and Word=?3");
            Statement keepMark(m_db,
                               "Insert or replace into sync_marks (TN, WNomer, Word, Mark, Clock, Device, "
                               "Waiting) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            // "is not" also compares NULL properly, and leaves rows alone that already have this
            // mark, so that the change count reflects real changes.
            Statement setMark(
                m_db, "Update voc set Mark=?4 where TN=?1 and WNomer=?2 and Word=?3 and Mark is not ?4");
            Statement wordHere(m_db, "Select 1 from voc where TN=?1 and WNomer=?2 and Word=?3 limit 1");
            Statement settingOf(m_db, "Select Clock, Device from sync_settings where Kind=?1");
            Statement keepSetting(m_db,
                                  "Insert or replace into sync_settings (Kind, Clock, Device, Payload) "
                                  "values (?1, ?2, ?3, ?4)");
            std::set<review::WordKey, KeyLess> touched;
            qint64 maxClock = 0;
            // SQLite reports the rows changed by the last finished insert, update or delete, so
            // this has to be asked directly after the statement in question. An ignored insert
            // gives 0.
            const auto changes = [&] { return sqlite3_changes(m_db.handle()); };
            for (const JournalRead& j : journals) {
                // Keyed by device, so a journal and its conflict copies add to the same counts and
                // share the same high number. Without a host name the first 8 characters of the id
                // stand in.
                DeviceCounts& c = counts[j.device];
                c.device = j.device;
                c.name = j.host.isEmpty() ? j.device.left(8) : j.host;
                qint64& hw = high[j.device];
                for (const Event& e : j.events) {
                    // Events up to the highest number applied before are passed over: with 40
                    // stored, a journal holding 39 to 43 applies 41 to 43. A conflict copy that
                    // reaches 45 then adds just 44 and 45.
                    if (e.seq <= hw)
                        continue;
                    switch (e.kind) {
                    case Event::Kind::Grade:
                        grade.bind(1, e.key.tn)
                            .bind(2, e.key.wnomer)
                            .bind(3, e.key.word)
                            .bind(4, e.at)
                            .bind(5, e.rating)
                            .bind(6, j.device)
                            .bind(7, e.seq)
                            .bind(8, e.tzOffset);
                        grade.run();
                        if (changes() > 0) {
                            ++c.grades;
                            touched.insert(e.key);
                        }
                        break;
                    case Event::Kind::Undo: {
                        // The undo is recorded even when its grade is not here, so that the grade
                        // is refused if it comes later. When the grade is here, its word is noted
                        // before the delete, because its review state has to be worked out anew.
                        undone.bind(1, e.refDevice).bind(2, e.refSeq);
                        undone.run();
                        undoneRow.bind(1, e.refDevice).bind(2, e.refSeq);
                        if (undoneRow.step()) {
                            touched.insert(
                                {int(undoneRow.integer(0)), int(undoneRow.integer(1)), undoneRow.text(2)});
                            // Comes after the word has been read, since a statement's columns are
                            // gone once it is reset.
                            undoneRow.reset();
                            undo.bind(1, e.refDevice).bind(2, e.refSeq);
                            undo.run();
                            ++c.undos;
                        } else {
                            undoneRow.reset();
                        }
                        break;
                    }
                    case Event::Kind::Mark: {
                        // The clock of a losing event counts too: this device's clock must pass
                        // every value it has seen.
                        maxClock = std::max(maxClock, e.clock);
                        markOf.bind(1, e.key.tn).bind(2, e.key.wnomer).bind(3, e.key.word);
                        // A word without a stored mark lets any event win; otherwise the later one
                        // does. A stored 7000 from "a1" gives way to 7000 from "b2", but not to
                        // 6999.
                        const bool wins =
                            !markOf.step() || Later(e.clock, j.device, markOf.integer(0), markOf.text(1));
                        markOf.reset();
                        if (!wins)
                            break;
                        wordHere.bind(1, e.key.tn).bind(2, e.key.wnomer).bind(3, e.key.word);
                        const bool here = wordHere.step();
                        wordHere.reset();
                        // The winner is kept even when this store lacks the word. It then waits
                        // with Waiting=1, and a later merge that finds the word sets the mark.
                        keepMark.bind(1, e.key.tn)
                            .bind(2, e.key.wnomer)
                            .bind(3, e.key.word)
                            .bind(4, e.mark)
                            .bind(5, e.clock)
                            .bind(6, j.device)
                            .bind(7, here ? 0 : 1);
                        keepMark.run();
                        if (here) {
                            setMark.bind(1, e.key.tn)
                                .bind(2, e.key.wnomer)
                                .bind(3, e.key.word)
                                .bind(4, e.mark);
                            setMark.run();
                            // A mark the word already had is not counted as news, while one kept
                            // for a missing word is.
                            if (changes() > 0)
                                ++c.marks;
                        } else {
                            ++c.marks;
                        }
                        break;
                    }
                    case Event::Kind::Parameters:
                    case Event::Kind::Settings: {
                        maxClock = std::max(maxClock, e.clock);
                        // sync_settings has one row for each kind, so parameters and settings are
                        // decided separately, each by its own clock.
                        const QByteArray kind(1, char(e.kind));
                        settingOf.bind(1, kind);
                        const bool wins = !settingOf.step()
                            || Later(e.clock, j.device, settingOf.integer(0), settingOf.text(1));
                        settingOf.reset();
                        if (!wins)
                            break;
                        keepSetting.bind(1, kind).bind(2, e.clock).bind(3, j.device).bind(4, e.payload);
                        keepSetting.run();
                        if (e.kind == Event::Kind::Parameters) {
                            if (InsertParameters(m_db, e.payload)) {
                                result.parametersChanged = true;
                                ++c.settings;
                            }
                        } else {
                            // Only remembered here; the file is written after the commit. If
                            // several settings events win one after another, the last of them is
                            // the latest and replaces the earlier ones.
                            newSettings = e.payload;
                            ++c.settings;
                        }
                        break;
                    }
                    }
                }
                // Raised after the whole journal and not after each event. Events are in sequence
                // order, so the last has the highest number; max() is needed because a conflict
                // copy may end before the journal already applied.
                if (!j.events.empty())
                    hw = std::max(hw, j.events.back().seq);
            }
            // Marks kept for words this store lacked: the words are here now.
            {
                Statement waiting(m_db,
                                  "Select m.TN, m.WNomer, m.Word, m.Mark, m.Device from sync_marks m where "
                                  "m.Waiting=1 and exists (Select 1 from voc v where v.TN=m.TN and "
                                  "v.WNomer=m.WNomer and v.Word=m.Word)");
                // Collected first, because the update below clears Waiting, which the running
                // query selects by.
                std::vector<std::pair<Event, QString>> arrived;
                while (waiting.step()) {
                    Event e;
                    e.key = {int(waiting.integer(0)), int(waiting.integer(1)), waiting.text(2)};
                    e.mark = int(waiting.integer(3));
                    arrived.push_back({e, waiting.text(4)});
                }
                Statement done(m_db, "Update sync_marks set Waiting=0 where TN=?1 and WNomer=?2 and Word=?3");
                for (const auto& [e, device] : arrived) {
                    setMark.bind(1, e.key.tn).bind(2, e.key.wnomer).bind(3, e.key.word).bind(4, e.mark);
                    setMark.run();
                    done.bind(1, e.key.tn).bind(2, e.key.wnomer).bind(3, e.key.word);
                    done.run();
                }
            }
            {
                // Stores the length of the whole lines, not the file's size, so a last line that
                // was cut off is read again once it is complete.
                Statement file(m_db, "Insert or replace into sync_files (Name, Bytes) values (?1, ?2)");
                for (const JournalRead& j : journals) {
                    file.bind(1, QFileInfo(j.path).fileName()).bind(2, j.wholeBytes);
                    file.run();
                }
            }
            {
                Statement keep(m_db, "Insert or replace into sync_devices (Device, Seq) values (?1, ?2)");
                for (const auto& [device, seq] : high) {
                    keep.bind(1, device).bind(2, seq);
                    keep.run();
                }
                // Takes over the highest clock seen, so a mark made here next is later than all
                // that was merged. With a merged clock of 9000 and a wall clock at 6000, the next
                // local mark gets 9001. Seq likewise passes the highest number applied from this
                // device's own journal.
                Statement self(m_db, "Update sync_self set Clock=max(Clock, ?1), Seq=max(Seq, ?2)");
                self.bind(1, maxClock).bind(2, high[m_device]);
                self.run();
            }
            // The states follow the merged log: of the words touched, or of
            // every word when the scheduler changed.
            const double retention =
                newSettings ? DecodeReviewPrefs(*newSettings).retention : prefs.retention;
            // Built after the events were applied, so it already uses merged parameters, and the
            // retention of merged settings although their file is not written yet.
            const review::Scheduler scheduler(retention, review::StoredParameters(m_db));
            std::vector<review::WordKey> words;
            if (result.parametersChanged || retention != prefs.retention) {
                result.statesRebuilt = true;
                // Words whose numbers do not fit in 32 bits are left out, because the conversion
                // to int below would turn them into other words.
                Statement all(m_db,
                              "Select distinct TN, WNomer, Word from review_log where typeof(TN)='integer' "
                              "and typeof(WNomer)='integer' and typeof(Word)='text' and TN between "
                              "-2147483648 and 2147483647 and WNomer between -2147483648 and 2147483647");
                while (all.step())
                    words.push_back({int(all.integer(0)), int(all.integer(1)), all.text(2)});
            } else {
                words.assign(touched.begin(), touched.end());
            }
            review::ReplayWords(m_db, scheduler, words);
            // Comes last, after the replay, so that nothing the merge writes is taken for a local
            // change.
            m_db.exec(QStringLiteral("Update sync_self set Applying=0"));
        });
    } catch (const DbError& e) {
        return failed(e.learnerMessage());
    }
    for (auto& [device, c] : counts)
        if (c.any())
            result.from << c;
    // The map was ordered by device id; the learner sees names, so the list is sorted by them.
    std::sort(result.from.begin(), result.from.end(),
              [](const DeviceCounts& a, const DeviceCounts& b) { return a.name < b.name; });

    if (newSettings) {
        // Written only after the commit, since a file cannot be rolled back with the database: a
        // merge that fails leaves the old settings in place. A fault here is added to the problems
        // but leaves `ok` as it is, as the merge itself is done.
        FileFault fault = MakeFolder(QFileInfo(reviewPrefsPath).absolutePath());
        if (!fault)
            fault = WriteFileWhole(reviewPrefsPath, *newSettings);
        if (fault)
            result.problems << LearnerMessage {
                QString::fromUtf8("Настройки повторения с другого компьютера не сохранены: %1")
                    .arg(FileFaultText(fault, true)),
                QStringLiteral("The review settings from another computer could not be saved: %1")
                    .arg(FileFaultText(fault, false))};
        else
            result.settingsChanged = true;
    }

    // This store's tails for the other devices, and theirs that it lacks.
    try {
        std::set<std::pair<QString, QString>> mine;
        QByteArray manifest = "name=" + host.toUtf8() + "\n";
        for (const TailDigest& t : TailDigests(m_db)) {
            // Other devices compare tails by name and digest, so a tail without a name could not
            // be matched and is left out.
            if (t.name.isEmpty())
                continue;
            mine.insert({t.name, t.digest});
            manifest +=
                "tail=" + t.name.toUtf8() + ' ' + QByteArray::number(t.tn) + ' ' + t.digest.toLatin1() + '\n';
        }
        const QString ownManifest = ManifestPath(m_folder, m_device);
        // Rewritten only when its text changed, so a merge without news gives the file-sync
        // program nothing to carry. A manifest that is missing or cannot be read counts as empty
        // and is written.
        if (ReadRegularFile(ownManifest, 1 << 20).value_or(QByteArray()) != manifest)
            if (const FileFault fault = WriteFileWhole(ownManifest, manifest))
                result.problems << LearnerMessage {FileFaultText(fault, true), FileFaultText(fault, false)};
        std::set<std::pair<QString, QString>> told;
        for (const QString& name : names) {
            // Accepts exactly a 32-character device id and ".lxm". The length test also drops
            // conflict copies, whose names are longer, and this device's own manifest is left out.
            if (!name.endsWith(QLatin1String(".lxm")) || name.size() != 36 || !IsDeviceId(name.left(32))
                || name.left(32) == m_device)
                continue;
            const std::optional<QByteArray> text = ReadRegularFile(m_folder + name, 1 << 20);
            if (!text)
                continue;
            QString deviceName = name.left(8);
            std::vector<LackingTail> theirs;
            // The tails are collected first and named afterwards, so the result does not depend on
            // the "name" line coming before them. A tail line without exactly three fields is
            // ignored.
            ForEachKeyValue(*text, [&](const QByteArray& key, const QByteArray& value) {
                if (key == "name") {
                    deviceName = QString::fromUtf8(value);
                } else if (key == "tail") {
                    const QList<QByteArray> f = value.split(' ');
                    if (f.size() == 3)
                        theirs.push_back(
                            {{}, QString::fromUtf8(f[0]), f[1].toInt(), QString::fromLatin1(f[2])});
                }
            });
            for (LackingTail& t : theirs) {
                // A tail counts as lacking when name and digest together are not found here, so
                // one of the same name with different words is reported too. The insert into
                // `told` runs only for such tails and lets each through once, under the first
                // manifest that lists it.
                if (mine.count({t.tail, t.digest}) || !told.insert({t.tail, t.digest}).second)
                    continue;
                t.deviceName = deviceName;
                result.lacking << t;
            }
        }
    } catch (const DbError& e) {
        // The merge is already committed at this point, so an error here is reported without
        // turning the result into a failure.
        result.problems << e.learnerMessage();
    }
    return result;
}

}
