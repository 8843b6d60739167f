#pragma once
// A prepared statement with bound values, for the review tables: their rows
// are written and read many at a time, and values never become SQL text.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;
class Database;

namespace review {

class Statement {
public:
    // Prepares `sql` on the connection. Throws DbError.
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binding starts at 1, as the engine counts.
    Statement& bind(int i, qint64 value);
    Statement& bind(int i, double value);
    Statement& bind(int i, const QByteArray& utf8);
    Statement& bind(int i, const QString& text) { return bind(i, text.toUtf8()); }
    Statement& bind(int i, int value) { return bind(i, qint64(value)); }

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

    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray utf8(int column) const;
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    // Whether a text column holds exactly these bytes, without copying it.
    bool textEquals(int column, const QByteArray& utf8) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}
