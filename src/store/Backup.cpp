#include "store/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>
#include <unistd.h>

#include "store/Database.h"
#include "store/FileRead.h"
#include "store/KeyValueLines.h"
#include "store/Statement.h"

namespace {

constexpr qint64 Hour = 3600;
constexpr qint64 Day = 24 * Hour;

// ------------------------------------------------------------ small helpers

// One connection of the backup's own, closed when it goes: a Database whose
// failures are kept as the engine's text for the result instead of thrown.
class Connection {
public:
    bool open(const QString& path, Database::OpenMode mode)
    {
        return attempt([&] { m_db.open(path, mode); });
    }
    void close() { m_db.close(); }
    sqlite3* handle() const { return m_db.handle(); }
    // The last failure's text.
    QString error() const
    {
        if (!m_error.isEmpty())
            return m_error;
        return handle() ? QString::fromUtf8(sqlite3_errmsg(handle())) : QStringLiteral("out of memory");
    }
    bool exec(const char* sql)
    {
        return attempt([&] { m_db.exec(QString::fromUtf8(sql)); });
    }
    // The first column of the first row as text; nullopt on an engine error.
    std::optional<QString> text(const char* sql)
    {
        std::optional<QString> value;
        attempt([&] {
            Statement q(m_db, sql);
            value = q.step() ? q.text(0) : QString();
        });
        return value;
    }
    // The first column of every row; nullopt when the statement cannot be
    // made, the rows up to a failure otherwise.
    std::optional<QStringList> texts(const char* sql)
    {
        std::optional<QStringList> rows;
        attempt([&] {
            Statement q(m_db, sql);
            rows.emplace();
            while (q.step())
                *rows << q.text(0);
        });
        return rows;
    }
    qint64 integer(const char* sql)
    {
        const std::optional<QString> t = text(sql);
        bool ok = false;
        const qint64 n = t ? t->toLongLong(&ok) : -1;
        return ok ? n : -1;
    }
    bool hasTable(const char* name)
    {
        const QByteArray sql =
            QByteArray("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '") + name + "'";
        return integer(sql.constData()) > 0;
    }

private:
    bool attempt(const std::function<void()>& step)
    {
        m_error.clear();
        try {
            step();
            return true;
        } catch (const DbError& e) {
            m_error = e.message();
            return false;
        }
    }
    Database m_db;
    QString m_error;
};

// The errno behind the engine's last failure on `db` (ENOSPC for a full disk).
int SystemError(sqlite3* db, int rc)
{
    if ((rc & 0xff) == SQLITE_FULL)
        return ENOSPC;
    const int e = db ? sqlite3_system_errno(db) : 0;
    return e != 0 ? e : EIO;
}

bool SyncFile(const QString& path, int& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        error = errno;
    ::close(fd);
    return ok;
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A new empty regular file of this process under a name of its own:
// PREFIX-PID-RANDOM.tmp in the folder. Empty on failure (`error` says why).
QString NewTempFile(const QString& folder, const QString& prefix, int& error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = WithSlash(folder)
            + QStringLiteral("%1-%2-%3.tmp")
                  .arg(prefix)
                  .arg(qint64(::getpid()))
                  .arg(QRandomGenerator::global()->generate64(), 0, 16);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        error = errno;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Removes the temporary files of copies cut short: those with PREFIX whose
// process is gone (a copy of another running program is left alone).
void RemoveLeftovers(const QString& folder, const QString& prefix)
{
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(prefix)
                                + QStringLiteral("-(\\d+)-[0-9a-f]+\\.tmp$"));
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = re.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        QFile::remove(WithSlash(folder) + name);
    }
}

const QString BackupTempPrefix = QStringLiteral(".LexorinDB");
QString RestoreTempPrefix(const QString& storePath)
{
    return QLatin1Char('.') + QFileInfo(storePath).fileName() + QStringLiteral("-restore");
}

quint32 BigEndian32(const QByteArray& head, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The first 100 bytes of a regular file (the SQLite header), and its size.
std::optional<QByteArray> ReadHead(const QString& path, qint64* size = nullptr)
{
    RegularFileReader reader;
    if (!reader.open(path, qint64(1) << 50))   // any size: only the head is read
        return std::nullopt;
    QByteArray head(100, '\0');
    qsizetype got = 0;
    while (got < head.size()) {
        const qsizetype n = reader.read(head.data() + got, head.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (size)
        *size = reader.size();
    head.truncate(got);
    return head;
}

struct Head {
    bool sqlite = false;
    qint64 pageSize = 0;
    qint64 pages = 0;   // valid when sizeValid
    bool sizeValid = false;
    quint32 changes = 0;   // the file change counter
    bool wal = false;
};

Head ParseHead(const QByteArray& head)
{
    Head h;
    if (head.size() < 100 || !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return h;
    const int raw = (quint8(head[16]) << 8) | quint8(head[17]);
    h.pageSize = raw == 1 ? 65536 : raw;
    if (h.pageSize < 512 || (h.pageSize & (h.pageSize - 1)) != 0)
        return h;
    h.sqlite = true;
    h.changes = BigEndian32(head, 24);
    h.pages = BigEndian32(head, 28);
    h.sizeValid = BigEndian32(head, 92) == h.changes && h.pages > 0;
    h.wal = quint8(head[18]) == 2 || quint8(head[19]) == 2;
    return h;
}

// What identifies the store's content without reading it: the file (device,
// inode, last change) and the engine's change counter, which every commit of
// a writer moves on, with the page count. Empty when it cannot be trusted (a store in
// WAL mode keeps its changes in the log).
QByteArray ContentKey(const QString& storePath)
{
    const std::optional<QByteArray> head = ReadHead(storePath);
    if (!head)
        return {};
    const Head h = ParseHead(*head);
    struct stat st { };
    if (!h.sqlite || h.wal || !h.sizeValid || ::stat(QFile::encodeName(storePath).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ':'
        + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec))
        + ':' + QByteArray::number(h.changes) + ':' + QByteArray::number(h.pages);
}

// ------------------------------------------------------------ state.txt

struct State {
    QByteArray key;   // the content key of the store ...
    QString file;   // ... that this backup holds
    QDateTime restored;   // the last restore
    QString kept;   // the backup of the store that restore replaced
};

QString StatePath(const QString& folder)
{
    return WithSlash(folder) + QStringLiteral("state.txt");
}

State ReadState(const QString& folder)
{
    State s;
    if (const std::optional<QByteArray> text = ReadRegularFile(StatePath(folder), 4096))
        ForEachKeyValue(*text, [&s](const QByteArray& key, const QByteArray& value) {
            if (key == "key")
                s.key = value;
            else if (key == "file")
                s.file = QString::fromUtf8(value);
            else if (key == "kept")
                s.kept = QString::fromUtf8(value);
            else if (key == "restored")
                s.restored = QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
        });
    return s;
}

FileFault WriteState(const QString& folder, const State& s)
{
    QByteArray text = "# What the newest backup holds, and the last restore.\n";
    text += "key=" + s.key + "\n";
    text += "file=" + s.file.toUtf8() + "\n";
    if (s.restored.isValid())
        text += "restored=" + QByteArray::number(s.restored.toSecsSinceEpoch()) + "\n";
    if (!s.kept.isEmpty())
        text += "kept=" + s.kept.toUtf8() + "\n";
    return WriteFileWhole(StatePath(folder), text);
}

FileFault WriteFault(const QString& path, int reason)
{
    FileFault f;
    f.step = FileFault::Step::Write;
    f.path = path;
    f.reason = reason;
    return f;
}

const QString DamagedWord = QStringLiteral("damaged");

// A final name in the folder not yet taken: the time's name, or with -2, -3 ...
QString FreeName(const QString& folder, const QString& name)
{
    QString path = WithSlash(folder) + name;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = WithSlash(folder) + name.chopped(3) + QStringLiteral("-%1.db").arg(n);
    return path;
}

// The engine's quick check of the copy (every b-tree's pages and records),
// a table with its indexes at a time, the tables side by side, each on a
// connection of its own, and the counts of voc and review_log read beside
// it. Empty when the copy is whole.
QString QuickCheck(Connection& db, const QString& path, BackupCounts* counts)
{
    QStringList tables {QStringLiteral("sqlite_schema")};
    const std::optional<QStringList> named = db.texts("SELECT name FROM sqlite_schema WHERE type = 'table'");
    if (!named)
        return db.error();
    tables << *named;
    if (counts)
        *counts = {0, 0, 0};
    QList<QString> found(tables.size());
    const auto checkTable = [&found, &tables, &path, counts](qsizetype i) {
        Connection c;
        if (!c.open(path, Database::OpenMode::ReadOnly)) {
            found[i] = c.error();
            return;
        }
        c.exec("PRAGMA mmap_size=1073741824");
        QString name = tables[i];
        const QByteArray sql = "PRAGMA quick_check(\"" + name.replace('"', "\"\"").toUtf8() + "\")";
        const std::optional<QString> r = c.text(sql.constData());
        found[i] = !r ? c.error() : *r == QLatin1String("ok") ? QString() : *r;
        if (!counts || !found[i].isEmpty())
            return;
        if (tables[i] == QLatin1String("voc")) {
            counts->words = c.integer("SELECT count(*) FROM voc");
            counts->marks = c.integer("SELECT count(*) FROM voc WHERE Mark <> 0");
        } else if (tables[i] == QLatin1String("review_log")) {
            counts->logRows = c.integer("SELECT count(*) FROM review_log");
        }
    };
    std::vector<std::thread> checks;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        try {
            checks.emplace_back(checkTable, i);
        } catch (const std::system_error&) {
            checkTable(i);   // no thread to be had (a memory limit, say): checked here
        }
    }
    for (std::thread& t : checks)
        t.join();
    for (const QString& f : found)
        if (!f.isEmpty())
            return f;
    return {};
}

// Copies the database `from` (opened on `src`, its read transaction ended
// once the pages are copied) into the new empty file `temp`, checks the copy
// and syncs it. Empty when the copy is whole;
// otherwise the fault or the engine's message.
struct CopyFailure {
    FileFault fault;
    QString error;
    bool failed() const { return fault || !error.isEmpty(); }
};

CopyFailure CopyInto(Connection& src, const QString& temp, int pagesPerStep,
                     const std::function<bool()>& step, BackupCounts* counts)
{
    CopyFailure failure;
    Connection dest;
    if (!dest.open(temp, Database::OpenMode::Existing)) {
        failure.error = dest.error();
        return failure;
    }
    // The copy is synced once, whole, below; a copy cut short is never used.
    dest.exec("PRAGMA journal_mode=OFF");
    dest.exec("PRAGMA synchronous=OFF");
    // Both files are read through memory maps: no read call, no copy per page.
    src.exec("PRAGMA mmap_size=1073741824");
    dest.exec("PRAGMA mmap_size=1073741824");
    dest.exec("PRAGMA cache_size=-65536");
    sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", src.handle(), "main");
    if (!b) {
        failure.error = dest.error();
        return failure;
    }
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(b, pagesPerStep > 0 ? pagesPerStep : -1);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        if (rc != SQLITE_OK)
            sqlite3_sleep(20);
        if (step && !step()) {
            rc = SQLITE_INTERRUPT;
            break;
        }
    }
    const int finished = sqlite3_backup_finish(b);
    // The copy is made: writers of the store need not wait for its check.
    if (!sqlite3_get_autocommit(src.handle()))
        src.exec("COMMIT");
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = rc != SQLITE_DONE ? rc : finished;
        if ((code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN)
            failure.fault = WriteFault(temp, SystemError(dest.handle(), code));
        else
            failure.error = code == SQLITE_INTERRUPT ? QStringLiteral("interrupted") : dest.error();
        return failure;
    }
    // The structure of every page and every record of the copy is read
    // back while the copy goes to the disk (nothing writes it any more).
    int syncError = 0;
    bool synced = false;
    std::optional<std::thread> sync;
    try {
        sync.emplace([&] { synced = SyncFile(temp, syncError); });
    } catch (const std::system_error&) {
        // No thread to be had: synced after the check.
    }
    const QString check = QuickCheck(dest, temp, counts);
    if (sync)
        sync->join();
    else
        synced = SyncFile(temp, syncError);
    if (!check.isEmpty())
        failure.error = check;
    else if (!synced)
        failure.fault = WriteFault(temp, syncError);
    return failure;
}

QString Number(qint64 n)
{
    return n < 0 ? QStringLiteral("?") : QString::number(n);
}

}   // namespace

// ------------------------------------------------------------ names, list

QString BackupFolder(const QString& dataFolder)
{
    return WithSlash(dataFolder) + QStringLiteral("backups/");
}

QString BackupFileName(const QDateTime& madeUtc, const BackupCounts& counts)
{
    return QStringLiteral("LexorinDB-%1Z-w%2-m%3-l%4.db")
        .arg(madeUtc.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")))
        .arg(qMax<qint64>(counts.words, 0))
        .arg(qMax<qint64>(counts.marks, 0))
        .arg(qMax<qint64>(counts.logRows, 0));
}

std::optional<BackupFile> ParseBackupFileName(const QString& fileName)
{
    static const QRegularExpression re(
        QStringLiteral("^LexorinDB-(\\d{8}-\\d{6})Z(?:-w(\\d+)-m(\\d+)-l(\\d+)|-(damaged))(?:-\\d+)?\\.db$"));
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    BackupFile f;
    f.made = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!f.made.isValid())
        return std::nullopt;
    f.made.setTimeSpec(Qt::UTC);
    if (m.captured(5) == DamagedWord) {
        f.damaged = true;
    } else {
        f.counts.words = m.captured(2).toLongLong();
        f.counts.marks = m.captured(3).toLongLong();
        f.counts.logRows = m.captured(4).toLongLong();
    }
    return f;
}

QList<BackupFile> ListBackups(const QString& folder)
{
    QList<BackupFile> list;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::System, QDir::Name | QDir::Reversed)) {
        std::optional<BackupFile> f = ParseBackupFileName(name);
        if (!f)
            continue;
        f->path = dir.filePath(name);
        qint64 size = 0;
        const std::optional<QByteArray> head = ReadHead(f->path, &size);
        f->bytes = size;
        const Head h = head ? ParseHead(*head) : Head();
        if (!h.sqlite || (h.sizeValid && h.pages * h.pageSize != size))
            f->damaged = true;
        list << *f;
    }
    // Two backups of one second: the one written last first.
    QHash<QString, qint64> written;
    for (const BackupFile& f : list)
        written.insert(f.path, QFileInfo(f.path).lastModified().toMSecsSinceEpoch());
    std::stable_sort(list.begin(), list.end(), [&written](const BackupFile& a, const BackupFile& b) {
        return a.made != b.made ? a.made > b.made : written.value(a.path) > written.value(b.path);
    });
    return list;
}

QString BackupListLine(const BackupFile& file, bool russian)
{
    const QString when = file.made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (file.damaged)
        return russian ? QString::fromUtf8("%1 — повреждена").arg(when)
                       : QStringLiteral("%1 — damaged").arg(when);
    return (russian ? QString::fromUtf8("%1 — слов: %2, отметок: %3, записей журнала: %4")
                    : QStringLiteral("%1 — words: %2, marks: %3, log rows: %4"))
        .arg(when, Number(file.counts.words), Number(file.counts.marks), Number(file.counts.logRows));
}

// ------------------------------------------------------------ the backup

LearnerMessage BackupMessage(const BackupResult& r)
{
    switch (r.outcome) {
    case BackupOutcome::Made:
    case BackupOutcome::Unchanged:
    case BackupOutcome::NoStore:
        return {};
    case BackupOutcome::LowSpace: {
        const auto mb = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
        return {QString::fromUtf8("Резервная копия базы не сделана: на диске свободно %1 МБ, а нужно "
                                  "не меньше %2 МБ (вдвое больше базы).")
                    .arg(mb(r.freeBytes), mb(2 * r.storeBytes)),
                QStringLiteral("The store's backup was skipped: %1 MB free on the disk, at least %2 MB "
                               "needed (twice the store's size).")
                    .arg(mb(r.freeBytes), mb(2 * r.storeBytes))};
    }
    case BackupOutcome::Failed:
        break;
    }
    const LearnerMessage why = r.fault ? FileFaultMessage(r.fault) : LearnerMessage::same(r.error);
    return {QString::fromUtf8("Резервная копия базы не сделана. %1").arg(why.ru),
            QStringLiteral("The store's backup was not made. %1").arg(why.en)};
}

BackupResult MakeBackup(const BackupRequest& request)
{
    BackupResult result;
    const QString folder = WithSlash(request.folder);
    const QFileInfo store(request.storePath);
    if (!store.exists() || store.isSymLink() || !store.isFile()) {
        result.outcome = BackupOutcome::NoStore;
        return result;
    }
    if (const FileFault f = MakeFolder(folder)) {
        result.fault = f;
        return result;
    }
    RemoveLeftovers(folder, BackupTempPrefix);

    Connection src;
    if (!src.open(request.storePath, Database::OpenMode::Existing)) {
        result.error = src.error();
        return result;
    }
    // The read transaction holds off every writer's commit until the copy is
    // made: the copy is of one moment, and the key below is that moment's.
    if (!src.exec("BEGIN") || !src.text("SELECT count(*) FROM sqlite_master")) {
        result.error = src.error();
        return result;
    }
    const QByteArray key = ContentKey(request.storePath);
    State state = ReadState(folder);
    if (!key.isEmpty() && key == state.key && !state.file.isEmpty()
        && QFileInfo(folder + state.file).isFile()) {
        result.outcome = BackupOutcome::Unchanged;
        result.path = folder + state.file;
        return result;
    }
    const qint64 pages = src.integer("PRAGMA page_count");
    const qint64 pageSize = src.integer("PRAGMA page_size");
    result.storeBytes = qMax<qint64>(pages, 0) * qMax<qint64>(pageSize, 0);
    const QStorageInfo disk(folder);
    result.freeBytes = disk.bytesAvailable();
    if (result.freeBytes >= 0
        && double(result.freeBytes) < request.freeSpaceFactor * double(result.storeBytes)) {
        result.outcome = BackupOutcome::LowSpace;
        return result;
    }

    int error = 0;
    const QString temp = NewTempFile(folder, BackupTempPrefix, error);
    if (temp.isEmpty()) {
        result.fault = WriteFault(folder, error);
        return result;
    }
    BackupCounts counts;
    const CopyFailure failure = CopyInto(src, temp, request.pagesPerStep, request.step, &counts);
    src.exec("COMMIT");
    src.close();
    if (failure.failed()) {
        QFile::remove(temp);
        result.fault = failure.fault;
        result.error = failure.error;
        if (result.fault)
            result.fault.path = folder;
        return result;
    }
    const QString path = FreeName(folder, BackupFileName(request.now, counts));
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        result.fault = WriteFault(path, errno);
        QFile::remove(temp);
        return result;
    }
    SyncFolder(folder);
    result.outcome = BackupOutcome::Made;
    result.path = path;
    // Losing this only costs one more backup of the same content.
    state.key = key;
    state.file = QFileInfo(path).fileName();
    WriteState(folder, state);
    if (request.prune)
        PruneBackups(folder, request.now);
    return result;
}

// ------------------------------------------------------------ tiers

QStringList BackupsToPrune(const QList<BackupFile>& list, const QDateTime& now, const QString& kept)
{
    QStringList prune;
    QMap<QPair<int, qint64>, bool> taken;   // (tier, day/week/month): kept one already
    for (const BackupFile& f : list) {
        const qint64 age = f.made.secsTo(now);
        if ((!kept.isEmpty() && QFileInfo(f.path).fileName() == kept) || age < 48 * Hour)
            continue;
        QPair<int, qint64> bucket;
        const QDate date = f.made.toUTC().date();
        if (age < 14 * Day)
            bucket = {1, date.toJulianDay()};
        else if (age < 8 * 7 * Day)
            bucket = {2, (date.toJulianDay() - date.dayOfWeek() + 1) / 7};   // the week from Monday
        else if (age < 365 * Day)
            bucket = {3, qint64(date.year()) * 12 + date.month()};
        if (bucket.first == 0 || f.damaged || taken.contains(bucket)) {
            prune << f.path;
            continue;
        }
        taken.insert(bucket, true);
    }
    return prune;
}

QDateTime LastRestore(const QString& folder)
{
    return ReadState(folder).restored;
}

QString KeptByRestore(const QString& folder)
{
    return ReadState(folder).kept;
}

void PruneBackups(const QString& folder, const QDateTime& now)
{
    RemoveLeftovers(folder, BackupTempPrefix);
    for (const QString& path : BackupsToPrune(ListBackups(folder), now, KeptByRestore(folder)))
        QFile::remove(path);
}

// ------------------------------------------------------------ restore

LearnerMessage CheckStoreFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {QString::fromUtf8("Файла %1 нет.").arg(path),
                QStringLiteral("There is no file %1.").arg(path)};
    const std::optional<QByteArray> head = ReadHead(path);
    if (!head)
        return {QString::fromUtf8("%1 — не обычный файл.").arg(path),
                QStringLiteral("%1 is not a regular file.").arg(path)};
    if (!ParseHead(*head).sqlite)
        return {QString::fromUtf8("%1 — не база Lexorin (не база SQLite).").arg(path),
                QStringLiteral("%1 is not a Lexorin store (not an SQLite database).").arg(path)};
    Connection db;
    std::optional<QString> check;
    if (db.open(path, Database::OpenMode::ReadOnly))
        check = db.text("PRAGMA integrity_check(1)");
    if (!check || *check != QLatin1String("ok"))
        return {QString::fromUtf8("%1 повреждена: %2").arg(path, check ? *check : db.error()),
                QStringLiteral("%1 is damaged: %2").arg(path, check ? *check : db.error())};
    for (const char* table : {"voc", "phrases"})
        if (!db.hasTable(table))
            return {QString::fromUtf8("%1 — не база Lexorin: в ней нет таблицы %2.")
                        .arg(path, QLatin1String(table)),
                    QStringLiteral("%1 is not a Lexorin store: it has no table %2.")
                        .arg(path, QLatin1String(table))};
    return {};
}

RestoreResult RestoreBackup(const QString& storePath, const QString& backupPath, const QString& backupFolder,
                            const QDateTime& now)
{
    RestoreResult result;
    const QString folder = WithSlash(backupFolder);
    result.message = CheckStoreFile(backupPath);
    if (!result.message.isEmpty())
        return result;
    const QString storeFolder = QFileInfo(storePath).absolutePath();
    RemoveLeftovers(storeFolder, RestoreTempPrefix(storePath));

    // The store it replaces is kept first: as a backup, or, too damaged to
    // copy, as it is under a damaged name.
    BackupRequest before;
    before.storePath = storePath;
    before.folder = folder;
    before.now = now;
    before.prune = false;
    result.before = MakeBackup(before);
    if (result.before.outcome == BackupOutcome::Failed && !result.before.fault) {
        const QString kept =
            FreeName(folder,
                     QStringLiteral("LexorinDB-%1Z-%2.db")
                         .arg(now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")), DamagedWord));
        if (::link(QFile::encodeName(storePath).constData(), QFile::encodeName(kept).constData()) == 0) {
            SyncFolder(folder);
            result.before.outcome = BackupOutcome::Made;
            result.before.path = kept;
        }
    }
    if (!result.before.ok() && result.before.outcome != BackupOutcome::NoStore) {
        const LearnerMessage why = BackupMessage(result.before);
        result.message =
            {QString::fromUtf8("База не восстановлена: сначала нужна её резервная копия. %1").arg(why.ru),
             QStringLiteral("The store was not restored: it must be backed up first. %1").arg(why.en)};
        return result;
    }

    int error = 0;
    const QString temp = NewTempFile(storeFolder, RestoreTempPrefix(storePath), error);
    CopyFailure failure;
    if (temp.isEmpty()) {
        failure.fault = WriteFault(storeFolder, error);
    } else {
        Connection src;
        if (src.open(backupPath, Database::OpenMode::ReadOnly))
            failure = CopyInto(src, temp, -1, {}, nullptr);
        else
            failure.error = src.error();
    }
    if (!failure.failed()
        && ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(storePath).constData()) != 0)
        failure.fault = WriteFault(storePath, errno);
    if (failure.failed()) {
        if (!temp.isEmpty())
            QFile::remove(temp);
        const LearnerMessage why =
            failure.fault ? FileFaultMessage(failure.fault) : LearnerMessage::same(failure.error);
        result.message = {QString::fromUtf8("База не восстановлена; она осталась как была. %1").arg(why.ru),
                          QStringLiteral("The store was not restored; it is as it was. %1").arg(why.en)};
        return result;
    }
    SyncFolder(storeFolder);
    result.restored = true;
    // The restored content is that backup's: not backed up again as it is.
    State state = ReadState(folder);
    state.key = ContentKey(storePath);
    state.file = QFileInfo(backupPath).absolutePath() == QFileInfo(folder).absolutePath()
        ? QFileInfo(backupPath).fileName()
        : QString();
    state.restored = now.toUTC();
    state.kept = QFileInfo(result.before.path).fileName();
    WriteState(folder, state);
    return result;
}
