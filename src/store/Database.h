#pragma once
// Thin data-access layer over the SQLite C API.
//
// A query's SQL text is sent to the engine exactly as built: a value in it
// is either bound (Query::Values, Statement) or put between single quotes
// through TwoQuotes(). Text comes back exactly as stored (trailing blanks
// kept).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "store/LearnerMessage.h"

struct sqlite3;

// An error reported by the database engine; what() / message() is the engine's
// text. A store the program refuses to use carries its own message in both
// languages; message() is then the English one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    explicit DbError(const LearnerMessage& message);
    QString message() const { return m_message.en; }
    QString message(bool russian) const { return m_message.text(russian); }
    const LearnerMessage& learnerMessage() const { return m_message; }

private:
    LearnerMessage m_message;
};

// Doubles every single quote, so the value can stand between quotes in SQL text.
QString TwoQuotes(const QString& value);

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (or creates) the database file; or, as a backup opens a store
    // or its copy, one that exists, for reading and writing or reading only.
    // A statement that meets another connection's lock (a second copy of the
    // program) waits up to busyTimeoutMs() for it before it fails. Throws
    // DbError.
    enum class OpenMode { Create, Existing, ReadOnly };
    void open(const QString& path, OpenMode mode = OpenMode::Create);
    void close();
    // How long a statement waits for another connection's lock, this
    // connection's own: BusyTimeoutMs unless set (a test sets it small).
    static constexpr int BusyTimeoutMs = 5000;
    void setBusyTimeout(int ms);
    int busyTimeoutMs() const { return m_busyTimeoutMs; }
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Creates the tables voc and phrases when they are missing (a new learner's
    // empty database). Existing tables are left alone. Throws DbError.
    void ensureSchema();
    // Creates whichever of the two tables is missing, each with its indexes,
    // as a new database gets them, in one transaction; a table that exists is
    // left as it is, rows, columns and indexes. Returns the names of the
    // tables made ("voc", "phrases"). Throws DbError.
    QStringList ensureMissingTables();

    // Runs a statement that returns no rows. Throws DbError.
    void exec(const QString& sql);
    // The same for a statement already made as UTF-8 text (a long INSERT
    // built from a package's bytes).
    void execUtf8(const QByteArray& sql);

    // Explicit transaction around a multi-statement change (import, erase).
    void begin();
    void commit();
    void rollback() noexcept;
    // begin, `change`, commit; any exception rolls back and is thrown again,
    // so the change lands whole or not at all.
    void transaction(const std::function<void()>& change);
    // The same, with the write lock taken at its start (BEGIN IMMEDIATE):
    // a change that meets another copy's write waits for it at its start
    // instead of failing half-way, where the engine could not wait.
    void writeTransaction(const std::function<void()>& change);

    // How a statement waits for a lock that another connection holds (a
    // second copy of the program importing a package). Unset: up to
    // busyTimeoutMs(), then it fails with "database is locked". Set: the
    // statement sleeps LockWaitStepMs at a time and calls `waiting` with the
    // milliseconds waited so far, and waits on while it returns true.
    // `waiting` may process events: the connection is held meanwhile (see
    // Hold), as the engine allows no statement inside its wait.
    void setLockWait(std::function<bool(qint64 waitedMs)> waiting);
    static constexpr int LockWaitStepMs = 20;

    // While a Hold lives, every statement on the connection fails with a
    // DbError (StoreBusyMessage): the connection is in the middle of a piece
    // of work (an import between two of its statements, a statement waiting
    // for a lock) while the windows process events.
    class Hold {
    public:
        explicit Hold(Database& db) : m_db(db), m_was(db.m_held) { db.m_held = true; }
        ~Hold() { m_db.m_held = m_was; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Database& m_db;
        bool m_was;
    };
    bool held() const { return m_held; }
    // Throws DbError(StoreBusyMessage()) while the connection is held.
    void checkNotHeld() const;

    // The rowid of the last row this connection inserted.
    qint64 lastInsertId() const;

    sqlite3* handle() const { return m_db; }

private:
    static int LockWaitStep(void* self, int count);
    // `beginSql`, `change`, commit; any exception rolls back and is thrown again.
    void runTransaction(const QString& beginSql, const std::function<void()>& change);
    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_held = false;
    int m_busyTimeoutMs = BusyTimeoutMs;
    std::function<bool(qint64)> m_lockWait;
    qint64 m_lockWaitStart = 0;   // steady-clock ms when the current wait began
};

// What a statement refused on a held connection says.
LearnerMessage StoreBusyMessage();

// A value as text or as an integer, as Query hands them out: NULL is empty
// or 0; a text that is not a decimal integer throws DbError.
QString ValueText(const QVariant& v);
int ValueInteger(const QVariant& v);

// How a query may hold its rows as keys instead of values: KeySQL steps the
// same rows in the same order as the query and gives of each its keys, then
// a few integers kept with it; RowSQL reads the query's columns of one row by
// its keys. For queries of many rows whose values are wanted a row at a time.
struct RowKeys {
    QStringList SQL;   // the query these keys stand for; other text is fetched whole
    QStringList KeySQL;   // the keys (integers), then the kept integers
    int Keys = 1;   // how many of KeySQL's columns are keys
    // For each kept integer, the column of the query it stands for, its value
    // as the query ran (a changed value does not show), or empty for one of its own.
    QStringList Kept;
    QString RowSQL;   // one row's columns, the keys bound as ?1, ?2, ...

    bool isEmpty() const { return KeySQL.isEmpty(); }
};

class RowStatement;

// The rows of a query held as keys, in the query's order. Shared: a query
// that runs again gets rows of its own, and whoever kept the earlier ones
// (a work list) keeps them as they were.
class KeyedRows {
public:
    int count() const { return m_count; }
    qint64 key(int row, int i) const { return cells(row)[i]; }
    // A kept integer; NoValue when it was NULL.
    qint64 kept(int row, int i) const { return cells(row)[m_keys + i]; }
    static constexpr qint64 NoValue = std::numeric_limits<qint64>::min();

    // The query's columns.
    const QStringList& columns() const;
    int columnIndex(const QString& column) const;   // -1 when missing
    // The values of a row as the query gives them, kept values included.
    // A row no longer in the store reads as NULLs (and false). Throws DbError.
    bool read(int row, QVector<QVariant>& values) const;

private:
    friend class Query;
    const qint64* cells(int row) const
    {
        return m_blocks[size_t(row) >> BlockShift].get() + (size_t(row) & BlockMask) * size_t(m_width);
    }
    qint64* append();
    // The cells grow in blocks: no copy of what is there, no doubled room.
    static constexpr int BlockShift = 16;
    static constexpr size_t BlockMask = (size_t(1) << BlockShift) - 1;
    std::vector<std::unique_ptr<qint64[]>> m_blocks;
    int m_count = 0;
    int m_keys = 1;
    int m_width = 1;
    QVector<int> m_keptColumn;   // per kept integer: the column it stands for, or -1
    std::shared_ptr<RowStatement> m_row;
};

// A query object: its text is a list of lines joined with line breaks.
// open() runs it and fetches every row at once, or, when Keys stand for its
// text, only the rows' keys (its values then read a row at a time).
class Query {
public:
    explicit Query(Database& db) : m_db(&db) { }

    QStringList SQL;   // the lines of the statement
    // The values of its parameters ?1, ?2, ... in order (integers or
    // texts), bound, never made into SQL text.
    QList<QVariant> Values;
    RowKeys Keys;   // used while Keys.SQL is SQL and no Values are bound

    void open();   // throws DbError; closes first when active
    void close();
    bool active() const { return m_active; }

    int recordCount() const { return m_rowCount; }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;   // moved past the last row (or no rows)
    bool bof() const;   // moved before the first row (or no rows)
    int recNo() const { return m_pos; }   // 0-based index of the current row
    void moveTo(int index);

    // Column of the current row by name (case-insensitive) or position.
    QString asString(const QString& column) const;
    int asInteger(const QString& column) const;
    bool isNull(const QString& column) const;
    QString asString(int column) const;
    int asInteger(int column) const;
    int columnCount() const { return int(m_columns.size()); }
    int columnIndex(const QString& column) const;   // -1 when missing
    int fieldIndex(const QString& column) const;   // throws DbError when missing

    // The rows held as keys by the last open, or null when it fetched values.
    std::shared_ptr<const KeyedRows> keyedRows() const { return m_keyed; }

private:
    const QVariant& value(int column) const;
    bool openKeyed();   // false: not to be held as keys
    Database* m_db;
    bool m_active = false;
    std::shared_ptr<KeyedRows> m_keyed;
    std::shared_ptr<RowStatement> m_rowStatement;   // kept from one open to the next
    mutable QVector<QVariant> m_rowValues;   // the current keyed row, read
    mutable int m_rowRead = -1;   // ... at this position
    QStringList m_columns;
    QVector<QVariant> m_values;   // every row's columns one after the other
    int m_rowCount = 0;
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
};
