/*
 * Wraps one SQLite prepared statement: the constructors check that the connection is not held and
 * compile the text, bind fills the parameters, step moves to the next row, and the column readers
 * look at that row. A failure while preparing or stepping becomes a DbError with the engine's
 * message. Parameters count from 1 and columns from 0, as in SQLite.
 */
#include "store/Statement.h"

#include <sqlite3.h>

#include <cstring>

#include "store/Database.h"

Statement::Statement(Database& db, const char* sql) : m_db(db.handle())
{
    db.checkNotHeld();
    prepare(sql, -1);
}

Statement::Statement(Database& db, const QByteArray& sql) : m_db(db.handle())
{
    db.checkNotHeld();
    prepare(sql.constData(), int(sql.size()));
}

// A size of -1 lets the engine read up to the terminating NUL; otherwise size is the length in
// bytes.
void Statement::prepare(const char* sql, int size)
{
    if (!m_db)
        throw DbError(QStringLiteral("Database is not open"));
    if (sqlite3_prepare_v2(m_db, sql, size, &m_stmt, nullptr) != SQLITE_OK) {
        // Copied before the finalize, because later calls on the connection may overwrite the
        // engine's message.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(message);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int i, qint64 value)
{
    sqlite3_bind_int64(m_stmt, i, value);
    return *this;
}

Statement& Statement::bind(int i, double value)
{
    sqlite3_bind_double(m_stmt, i, value);
    return *this;
}

Statement& Statement::bind(int i, const QByteArray& utf8)
{
    // SQLITE_TRANSIENT makes the engine copy the bytes, so the caller's array may be gone before
    // step.
    sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::step()
{
    if (!m_stmt)
        return false;   // a text of no statement
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    throw DbError(message);
}

// Rows are discarded. The closing reset also clears the bindings, so each parameter must be bound
// again before another run, or it counts as NULL.
void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

bool Statement::isNumber(int column) const
{
    const int t = sqlite3_column_type(m_stmt, column);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

bool Statement::isText(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT;
}

quint32 Statement::types(int columns) const
{
    // The engine's numbers of the storage classes are those of Type.
    static_assert(SQLITE_INTEGER == Integer && SQLITE_FLOAT == Real && SQLITE_TEXT == Text
                  && SQLITE_BLOB == Blob && SQLITE_NULL == Null);
    // Three bits per column, column 0 lowest: an integer (1) followed by a text (3) gives 1 + 3 *
    // 8 = 25. The 32 bits have room for ten columns.
    quint32 mask = 0;
    for (int c = 0; c < columns; ++c)
        mask |= quint32(sqlite3_column_type(m_stmt, c)) << (3 * c);
    return mask;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

Statement::Type Statement::type(int column) const
{
    return Type(sqlite3_column_type(m_stmt, column));
}

// The view points into the engine's memory and ends with the next step, reset or conversion of the
// column; a NULL gives an empty view.
QByteArrayView Statement::textView(int column) const
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt, column) : 0);
}

QByteArrayView Statement::blobView(int column) const
{
    const char* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArrayView(p, p ? sqlite3_column_bytes(m_stmt, column) : 0);
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QByteArray Statement::utf8(int column) const
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArray(p ? p : "", sqlite3_column_bytes(m_stmt, column));
}

bool Statement::textEquals(int column, const QByteArray& utf8) const
{
    // The text is fetched before its length, so that the length counts UTF-8 bytes. A NULL column
    // has length 0 and equals an empty array.
    const void* p = sqlite3_column_text(m_stmt, column);
    const int n = sqlite3_column_bytes(m_stmt, column);
    return n == utf8.size() && (n == 0 || std::memcmp(p, utf8.constData(), size_t(n)) == 0);
}
