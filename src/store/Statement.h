#pragma once
// The one prepared statement of the program: values are bound, never made
// into SQL text; rows are stepped and their columns read; the statement is
// finalized when it goes. Query (store/Database.h) fetches its rows through
// it, and every other reader and writer of the store uses it directly.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;
class Database;

class Statement {
public:
    // Prepares `sql` on the connection: the first statement of the text (a
    // text of no statement, only blanks or comments, steps no row). Throws
    // DbError, also when the connection is closed or held.
    Statement(Database& db, const char* sql);
    Statement(Database& db, const QByteArray& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding starts at 1, as the engine counts.
    Statement& bind(int i, qint64 value);
    Statement& bind(int i, double value);
    Statement& bind(int i, const QByteArray& utf8);
    Statement& bind(int i, const QString& text) { return bind(i, text.toUtf8()); }
    Statement& bind(int i, int value) { return bind(i, qint64(value)); }

    // Whether the text held no statement (only blanks or comments).
    bool isEmpty() const { return m_stmt == nullptr; }

    // Steps once: true while a row is there. Throws DbError.
    bool step();
    // Steps a statement that returns no rows, then resets it for the next use.
    void run();
    void reset();

    // Whether the column holds an integer; a number (an integer or a real);
    // text (not a blob, not NULL).
    bool isInteger(int column) const;
    bool isNumber(int column) const;
    bool isText(int column) const;

    // The storage classes of the first `columns` columns (at most ten), three
    // bits each, column 0 lowest: compared whole with TypesOf.
    quint32 types(int columns) const;
    enum Type : quint32 { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
    static constexpr quint32 TypesOf(std::initializer_list<Type> types)
    {
        quint32 mask = 0;
        int shift = 0;
        for (Type t : types) {
            mask |= quint32(t) << shift;
            shift += 3;
        }
        return mask;
    }

    // How many columns a row has, and their names.
    int columnCount() const;
    QString columnName(int column) const;
    // The storage class of one column (Type).
    Type type(int column) const;

    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray utf8(int column) const;
    // A text or a blob column's bytes where the engine keeps them: valid
    // until the next step, reset or read of another type from the column.
    QByteArrayView textView(int column) const;
    QByteArrayView blobView(int column) const;
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    // Whether a text column holds exactly these bytes, without copying it.
    bool textEquals(int column, const QByteArray& utf8) const;

private:
    void prepare(const char* sql, int size);
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
