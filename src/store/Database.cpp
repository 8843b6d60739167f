/*
 * Opens one SQLite connection, runs statements and transactions on it, and gives query results as
 * rows that can be walked in both directions. A query either copies every row into one flat vector
 * or, when row keys stand for its text, stores only integers and reads the current row back when a
 * value is asked for. Running a statement, opening a query and reading a keyed row first check
 * that the connection is not held, a state that also covers a wait for another connection's lock.
 * The connection must be open before a query is, and keyed rows work only with the handle they
 * were opened on.
 */
#include "store/Database.h"

#include <sqlite3.h>

#include "store/Statement.h"

#include <chrono>
#include <optional>

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(LearnerMessage::same(message))
{
}

// The base class holds the English text, so what() and message() agree, while the message in both
// languages stays in m_message.
DbError::DbError(const LearnerMessage& message)
    : std::runtime_error(message.en.toStdString()), m_message(message)
{
}

// Turns don't into don''t; the surrounding quotes are left to the caller.
QString TwoQuotes(const QString& value)
{
    QString result = value;
    result.replace(QLatin1Char('\''), QLatin1String("''"));
    return result;
}

// ---------------------------------------------------------------- Database

Database::~Database()
{
    close();
}

void Database::open(const QString& path, OpenMode mode)
{
    // The old connection goes first and m_db is set only after success, so a failed open leaves
    // the object closed.
    close();
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    const int flags = mode == OpenMode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
        : mode == OpenMode::Existing           ? SQLITE_OPEN_READWRITE
                                               : SQLITE_OPEN_READONLY;
    // One connection used by one thread: the engine need not lock it for
    // every call.
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually gives a handle even when opening fails: it holds the error text, so it is
    // read before the close, and it must be closed or it leaks. The handle is null only when
    // memory ran out, hence the text by code.
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(message);
    }
    m_db = db;
    m_path = path;
    // The wait is a setting of the handle, not of the file, so each new connection needs it
    // applied again.
    setLockWait(m_lockWait);
}

void Database::setLockWait(std::function<bool(qint64 waitedMs)> waiting)
{
    m_lockWait = std::move(waiting);
    if (!m_db)
        return;
    // SQLite has one busy handler per connection and a timeout is itself such a handler, so either
    // call replaces the other. The handler keeps `this`, which holds because a Database can't be
    // copied or moved.
    if (m_lockWait)
        sqlite3_busy_handler(m_db, &Database::LockWaitStep, this);
    else
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
}

void Database::setBusyTimeout(int ms)
{
    m_busyTimeoutMs = ms;
    // Applied through setLockWait so that a callback already set stays in force; the new timeout
    // then counts only once the callback is removed.
    setLockWait(std::move(m_lockWait));
}

qint64 Database::lastInsertId() const
{
    return m_db ? qint64(sqlite3_last_insert_rowid(m_db)) : 0;
}

// The engine calls this each time it finds the lock still taken, `count` being the earlier calls
// of the same wait. Returning 1 tries the lock again; 0 gives up and the statement fails as
// locked, which is also how an exception from the callback ends. At 20 ms a step, the third call
// reports about 60 ms.
int Database::LockWaitStep(void* self, int count)
{
    auto* db = static_cast<Database*>(self);
    const auto now = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    // A count of 0 marks a new wait, so time spent in an earlier one isn't added. The steady clock
    // is unaffected by changes of the system time.
    if (count == 0)
        db->m_lockWaitStart = now();
    sqlite3_sleep(LockWaitStepMs);
    // The engine allows no statement on this connection until the wait is over.
    Hold hold(*db);
    try {
        return db->m_lockWait(now() - db->m_lockWaitStart) ? 1 : 0;
    } catch (...) {
        return 0;   // nothing may leave through the engine
    }
}

void Database::checkNotHeld() const
{
    if (m_held)
        throw DbError(StoreBusyMessage());
}

LearnerMessage StoreBusyMessage()
{
    return {QString::fromUtf8("База занята (добавляется хвост); повторите чуть позже."),
            QStringLiteral("The store is busy (a tail is being added); try again in a moment.")};
}

void Database::close()
{
    if (m_db) {
        // A prepared statement may outlive this call, as a query keeps its row statement between
        // opens. sqlite3_close would then refuse; the v2 form lets the connection go once its last
        // statement is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::exec(const QString& sql)
{
    execUtf8(sql.toUtf8());
}

void Database::execUtf8(const QByteArray& text)
{
    if (!m_db)
        throw DbError(QStringLiteral("Database is not open"));
    checkNotHeld();
    char* error = nullptr;
    // Runs every statement of the text in turn, which the schema texts rely on, and stops at the
    // first error. Outside a transaction, the statements before the error stay done.
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(m_db));
        // The engine allocated this text, so it is freed here, after the copy into `message` and
        // before the throw.
        sqlite3_free(error);
        throw DbError(message);
    }
}

namespace {

// Each table as a new database gets it, with its indexes.
const char* const VocSchema =
    "CREATE TABLE IF NOT EXISTS voc (TN integer, Tail text, WNomer integer, Word text, "
    "Transcription text, Type text, Root integer, Conspect boolean, Mark integer default 0);"
    "CREATE INDEX IF NOT EXISTS voc_tail ON voc(Tail);"
    "CREATE INDEX IF NOT EXISTS voc_tn_wnomer ON voc(TN, WNomer);"
    // Covers the tail-list query (Distinct TN, Tail ... Order by TN) read at start-up.
    "CREATE INDEX IF NOT EXISTS voc_tn_tail ON voc(TN, Tail);"
    "CREATE INDEX IF NOT EXISTS voc_word ON voc(Word);";
const char* const PhrasesSchema =
    "CREATE TABLE IF NOT EXISTS phrases (NomerHvosta integer, NomerSlova integer, "
    "Slovo text, Meaning integer, PNomer integer, Phrase text, Konspekt boolean);"
    "CREATE INDEX IF NOT EXISTS phrases_tail_word ON phrases(NomerHvosta, NomerSlova);"
    "CREATE INDEX IF NOT EXISTS phrases_slovo ON phrases(Slovo, NomerSlova);";

}   // namespace

void Database::ensureSchema()
{
    // On a table that already exists, this still adds whichever of the listed indexes it lacks,
    // which ensureMissingTables does not.
    exec(QString::fromLatin1(VocSchema) + QString::fromLatin1(PhrasesSchema));
}

QStringList Database::ensureMissingTables()
{
    // Table names are matched without regard to case, as the engine does.
    auto has = [this](const char* table) {
        Query q(*this);
        // count(*) gives one row even when nothing matches, so column 0 can be read without a
        // check for rows.
        q.SQL << QStringLiteral("Select count(*) from sqlite_master where type='table' and "
                                "lower(name)='%1'")
                     .arg(QLatin1String(table));
        q.open();
        return q.asInteger(0) != 0;
    };
    QStringList made;
    transaction([&] {
        made.clear();
        if (!has("voc")) {
            exec(QString::fromLatin1(VocSchema));
            made << QStringLiteral("voc");
        }
        if (!has("phrases")) {
            exec(QString::fromLatin1(PhrasesSchema));
            made << QStringLiteral("phrases");
        }
    });
    return made;
}

void Database::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void Database::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void Database::rollback() noexcept
{
    // Autocommit is on when no transaction is open, as after the engine has rolled back by itself;
    // ROLLBACK would then be an error. The engine is called directly instead of through exec(), so
    // this neither throws nor is refused on a held connection.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::transaction(const std::function<void()>& change)
{
    runTransaction(QStringLiteral("BEGIN"), change);
}

void Database::writeTransaction(const std::function<void()>& change)
{
    runTransaction(QStringLiteral("BEGIN IMMEDIATE"), change);
}

void Database::runTransaction(const QString& beginSql, const std::function<void()>& change)
{
    // Stays outside the try: if BEGIN fails, as it does inside a transaction already open, there
    // is nothing of ours to undo and the outer transaction is left alone.
    exec(beginSql);
    try {
        change();
        // Inside the try, so a commit that fails, for instance on a lock, is rolled back too and
        // leaves no transaction open.
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// ---------------------------------------------------------------- row values

static bool IsAscii(const char* p, int size)
{
    // char may be signed, which would make bytes from 0x80 up negative and pass the test without
    // the cast.
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// A one-character ASCII text, made once and shared.
static const QVariant& OneCharacter(char c)
{
    static const QVector<QVariant> table = [] {
        QVector<QVariant> t;
        for (int i = 0; i < 128; ++i)
            t << QVariant(QString(QChar(i)));
        return t;
    }();
    // The mask keeps the index within the 128 entries whatever byte is passed; callers check for
    // ASCII first.
    return table[c & 0x7f];
}

// Appends column i of the current row of `q` to `values`. `previous` is
// the position of the previous row's first value in `values` (or -1): a text
// equal to its value in the same column is shared instead of decoded again.
static void AppendColumn(const Statement& q, int i, QVector<QVariant>& values, qsizetype previous)
{
    // SQLite types each value, not each column, so the kind is asked for anew in every row.
    switch (q.type(i)) {
    case Statement::Integer:
        values.append(QVariant(q.integer(i)));
        break;
    case Statement::Real:
        values.append(QVariant(q.real(i)));
        break;
    case Statement::Text: {
        const QByteArrayView text = q.textView(i);
        const char* p = text.data();
        const int size = int(text.size());
        if (previous >= 0) {
            const QVariant& before = values.at(previous + i);
            if (before.typeId() == QMetaType::QString) {
                const QString* known = static_cast<const QString*>(before.constData());
                // Only for ASCII does the byte count equal the QString's length and Latin-1 read
                // the same text. A three-letter Cyrillic word is 6 bytes against a length of 3, so
                // it is decoded again.
                if (known->size() == size && size <= 16 && IsAscii(p, size)
                    && QLatin1StringView(p, size) == *known) {
                    values.append(before);
                    break;
                }
            }
        }
        if (size == 1 && IsAscii(p, 1)) {
            values.append(OneCharacter(p[0]));   // type codes and the like
            break;
        }
        values.append(QVariant(QString::fromUtf8(p, size)));
        break;
    }
    case Statement::Blob:
        // Copied, because the engine's bytes last only until the statement moves on.
        values.append(QVariant(q.blobView(i).toByteArray()));
        break;
    default:
        values.append(QVariant());   // NULL: an invalid QVariant
        break;
    }
}

// ---------------------------------------------------------------- keyed rows

// The statement that reads one row by its keys: prepared once, stepped for
// each row asked for, reset after each.
class RowStatement {
public:
    RowStatement(Database& db, const QString& sql)
        : m_database(&db), m_handle(db.handle()), m_sql(sql), m_q(db, sql.toUtf8())
    {
        // Thrown for a text without a statement; openKeyed() catches it and has the query fetched
        // whole.
        if (m_q.isEmpty())
            throw DbError(QStringLiteral("No statement to read a row by: ") + sql);
        for (int i = 0; i < m_q.columnCount(); ++i)
            m_columns << m_q.columnName(i);
    }
    RowStatement(const RowStatement&) = delete;
    RowStatement& operator=(const RowStatement&) = delete;

    bool serves(const Database& db, const QString& sql) const
    {
        // The handle is compared as well as the object, since a Database that was closed and
        // reopened has a new connection that this statement doesn't belong to.
        return &db == m_database && db.handle() == m_handle && sql == m_sql;
    }
    const QStringList& columns() const { return m_columns; }

    // The row of these keys into `values`; false when there is none.
    bool read(const qint64* keys, int count, QVector<QVariant>& values)
    {
        // Rows kept from before a close or reopen end here with an error instead of being read
        // through the old connection.
        if (m_database->handle() != m_handle)
            throw DbError(QStringLiteral("Database is not open"));
        m_database->checkNotHeld();
        // SQLite refuses to bind a statement that is midway, as a read that threw would leave it.
        m_q.reset();
        for (int i = 0; i < count; ++i)
            m_q.bind(i + 1, keys[i]);
        const bool found = m_q.step();
        values.clear();
        if (found) {
            for (int i = 0; i < m_columns.size(); ++i)
                AppendColumn(m_q, i, values, -1);
        }
        // Ends the read, so the store isn't kept under a read lock between rows. The values were
        // copied out above.
        m_q.reset();
        return found;
    }

private:
    Database* m_database;
    sqlite3* m_handle;
    QString m_sql;
    Statement m_q;
    QStringList m_columns;
};

const QStringList& KeyedRows::columns() const
{
    return m_row->columns();
}

int KeyedRows::columnIndex(const QString& column) const
{
    const QStringList& names = columns();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool KeyedRows::read(int row, QVector<QVariant>& values) const
{
    const bool found = m_row->read(cells(row), m_keys, values);
    // A row that has gone gets a NULL in each column; the loop below still puts its kept values
    // in.
    if (!found)
        values = QVector<QVariant>(columns().size());
    for (int i = 0; i < m_keptColumn.size(); ++i) {
        if (m_keptColumn[i] < 0)
            continue;
        const qint64 v = kept(row, i);
        // Overwrites what the store holds now with the value from when the query ran, so the row
        // agrees with the list it was found in.
        values[m_keptColumn[i]] = v == NoValue ? QVariant() : QVariant(v);
    }
    return found;
}

qint64* KeyedRows::append()
{
    // A block holds 65536 rows: row 70000 falls in block 1 at place 4464, which with a width of 3
    // is cell 13392. Blocks never move, so cell pointers stay good. The new cells are not
    // initialized, so the caller fills all m_width of them, and m_width must be set before the
    // first append.
    const size_t block = size_t(m_count) >> BlockShift;
    if (block == m_blocks.size())
        m_blocks.emplace_back(new qint64[(BlockMask + 1) * size_t(m_width)]);
    qint64* c = m_blocks[block].get() + (size_t(m_count) & BlockMask) * size_t(m_width);
    ++m_count;
    return c;
}

// ---------------------------------------------------------------- Query

bool Query::openKeyed()
{
    // A text the keys cannot be read by (a store whose tables have no row
    // keys) is fetched whole instead, and fails there if it fails at all.
    std::optional<Statement> keys;
    try {
        keys.emplace(*m_db, Keys.KeySQL.join(QLatin1Char('\n')).toUtf8());
    } catch (const DbError&) {
        return false;
    }
    // One key and two kept integers make a width of 3. A key query with fewer columns is turned
    // down; further columns are ignored.
    const int width = Keys.Keys + int(Keys.Kept.size());
    if (keys->columnCount() < width)
        return false;
    if (!m_rowStatement || !m_rowStatement->serves(*m_db, Keys.RowSQL)) {
        try {
            // Earlier KeyedRows share ownership of the statement they were made with, so replacing
            // it here doesn't disturb them.
            m_rowStatement = std::make_shared<RowStatement>(*m_db, Keys.RowSQL);
        } catch (const DbError&) {
            return false;
        }
    }

    auto rows = std::make_shared<KeyedRows>();
    rows->m_keys = Keys.Keys;
    rows->m_width = width;
    rows->m_row = m_rowStatement;
    // Needs m_row set, as columnIndex asks it for the names. A name the query lacks also gives -1,
    // and that integer is then reachable only through kept().
    for (const QString& column : Keys.Kept)
        rows->m_keptColumn << (column.isEmpty() ? -1 : rows->columnIndex(column));
    // An error while stepping leaves open() as an exception, not as a fallback; the query stays
    // closed because m_active is not yet set.
    while (keys->step()) {
        qint64* c = rows->append();
        for (int i = 0; i < width; ++i)
            c[i] = keys->type(i) == Statement::Null ? KeyedRows::NoValue : keys->integer(i);
    }
    keys.reset();

    m_columns = rows->columns();
    m_rowCount = rows->count();
    m_keyed = std::move(rows);
    m_active = true;
    first();
    return true;
}

void Query::open()
{
    close();
    if (!m_db->handle())
        throw DbError(QStringLiteral("Database is not open"));
    m_db->checkNotHeld();
    // The text is compared line by line, so a query whose SQL was changed after its keys were set
    // is fetched whole.
    if (!Keys.isEmpty() && Keys.SQL == SQL && Values.isEmpty() && openKeyed())
        return;

    Statement q(*m_db, SQL.join(QLatin1Char('\n')).toUtf8());
    // SQLite numbers parameters from 1. Whatever is not a QString is bound as an integer, so an
    // invalid QVariant goes in as 0, not as NULL.
    for (int i = 0; i < Values.size(); ++i) {
        const QVariant& v = Values[i];
        if (v.typeId() == QMetaType::QString)
            q.bind(i + 1, v.toString());
        else
            q.bind(i + 1, v.toLongLong());
    }

    QStringList columns;
    QVector<QVariant> values;
    values.swap(m_values);   // emptied by close(), its room kept for the new rows
    int rowCount = 0;
    const int n = q.columnCount();   // none when the text holds no statement
    for (int i = 0; i < n; ++i)
        columns << q.columnName(i);
    values.reserve(n * 64);
    // With 4 columns `previous` is -4 for the first row, which turns sharing off, then 0, 4 and so
    // on.
    while (q.step()) {
        // The previous row's values, for sharing a text that repeats
        // (a tail name, a type code) instead of decoding it again.
        const qsizetype previous = values.size() - n;
        for (int i = 0; i < n; ++i)
            AppendColumn(q, i, values, previous);
        ++rowCount;
    }

    // The members are filled only after the last row was read, so an error midway leaves the query
    // closed and empty.
    m_columns = columns;
    m_values = std::move(values);
    m_rowCount = rowCount;
    m_active = true;
    first();
}

void Query::close()
{
    m_active = false;
    m_columns.clear();
    m_values.clear();
    // Drops only this query's share; a caller that took keyedRows() keeps its rows.
    m_keyed.reset();
    m_rowValues.clear();
    m_rowRead = -1;
    m_rowCount = 0;
    m_pos = 0;
    m_eof = true;
    m_bof = true;
}

void Query::first()
{
    m_pos = 0;
    m_bof = m_eof = (m_rowCount == 0);
}

void Query::last()
{
    m_pos = (m_rowCount == 0) ? 0 : m_rowCount - 1;
    m_bof = m_eof = (m_rowCount == 0);
}

void Query::next()
{
    if (m_rowCount == 0) {
        m_eof = m_bof = true;
        return;
    }
    m_bof = false;
    // At the last row only the flag changes: with 3 rows the third next() sets eof while m_pos
    // stays 2, so the last row can still be read.
    if (m_pos + 1 < m_rowCount)
        ++m_pos;
    else
        m_eof = true;
}

void Query::prior()
{
    if (m_rowCount == 0) {
        m_eof = m_bof = true;
        return;
    }
    // Since m_pos never passes the last row, prior() after running off the end of 3 rows goes to
    // index 1, not 2.
    m_eof = false;
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
}

bool Query::eof() const
{
    return m_eof;
}

bool Query::bof() const
{
    return m_bof;
}

void Query::moveTo(int index)
{
    if (m_rowCount == 0) {
        m_eof = m_bof = true;
        return;
    }
    // Out-of-range positions are clamped, 10 of 3 rows to 2 and -1 to 0, and neither flag is set
    // for it.
    m_pos = qBound(0, index, m_rowCount - 1);
    m_eof = m_bof = false;
}

int Query::columnIndex(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant& Query::value(int column) const
{
    static const QVariant none;
    if (!m_active)
        throw DbError(QStringLiteral("Query is not open"));
    // Checked before the row count, so a wrong column throws even when there are no rows.
    if (column < 0 || column >= m_columns.size())
        throw DbError(QStringLiteral("Field index out of range"));
    if (m_rowCount == 0)
        return none;
    if (m_keyed) {
        // Columns of one row cost a single read. The reference returned lasts only until another
        // row is read or the query is closed.
        if (m_rowRead != m_pos) {
            m_rowRead = -1;   // not read should the read fail
            m_keyed->read(m_pos, m_rowValues);
            m_rowRead = m_pos;
        }
        return m_rowValues[column];
    }
    // Row 2, column 3 of 5 columns is at 2 * 5 + 3 = 13. The cast makes the product 64-bit on
    // 64-bit platforms, where an int could overflow on a large result.
    return m_values[qsizetype(m_pos) * m_columns.size() + column];
}

int Query::fieldIndex(const QString& column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return i;
}

QString ValueText(const QVariant& v)
{
    // NULL and an empty text both come out empty; Query::isNull() tells them apart.
    if (!v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

int ValueInteger(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return int(v.toLongLong());
    case QMetaType::Double:
        // The fraction is cut off, not rounded: 2.9 gives 2.
        return int(v.toDouble());
    default: {
        // Blanks around the number are allowed: " 12 " gives 12 and a blank text 0, while "12a"
        // throws.
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
    }
}

QString Query::asString(int column) const
{
    return ValueText(value(column));
}

int Query::asInteger(int column) const
{
    return ValueInteger(value(column));
}

QString Query::asString(const QString& column) const
{
    return asString(fieldIndex(column));
}

int Query::asInteger(const QString& column) const
{
    return asInteger(fieldIndex(column));
}

bool Query::isNull(const QString& column) const
{
    // Also true for a column of a result without rows, where value() gives an invalid QVariant.
    return !value(fieldIndex(column)).isValid();
}
