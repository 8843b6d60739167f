#pragma once
// Thin data-access layer over the SQLite C API.
//
// Every SQL text is sent to the engine exactly as built: nothing is bound as a
// parameter, so every text value must go through TwoQuotes() before it is put
// between single quotes. Text comes back exactly as stored (trailing blanks kept).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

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

    // Opens (or creates) the database file. A statement that meets another
    // connection's lock (a second copy of the program) waits up to
    // BusyTimeoutMs for it before it fails. Throws DbError.
    void open(const QString& path);
    static constexpr int BusyTimeoutMs = 5000;
    void close();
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
    // BusyTimeoutMs, then it fails with "database is locked". Set: the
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

    sqlite3* handle() const { return m_db; }

private:
    static int LockWaitStep(void* self, int count);
    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_held = false;
    std::function<bool(qint64)> m_lockWait;
    qint64 m_lockWaitStart = 0;   // steady-clock ms when the current wait began
};

// What a statement refused on a held connection says.
LearnerMessage StoreBusyMessage();

// A query object: its text is a list of lines joined with line breaks.
// open() runs it and fetches every row at once.
class Query {
public:
    explicit Query(Database& db) : m_db(&db) {}

    QStringList SQL;            // the lines of the statement

    void open();                // throws DbError; closes first when active
    void close();
    bool active() const { return m_active; }

    int recordCount() const { return m_rowCount; }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;           // moved past the last row (or no rows)
    bool bof() const;           // moved before the first row (or no rows)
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
    int fieldIndex(const QString& column) const;    // throws DbError when missing

private:
    const QVariant& value(int column) const;
    Database* m_db;
    bool m_active = false;
    QStringList m_columns;
    QVector<QVariant> m_values;   // every row's columns one after the other
    int m_rowCount = 0;
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
};
