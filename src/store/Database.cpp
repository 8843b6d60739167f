#include "store/Database.h"

#include <sqlite3.h>

#include <chrono>

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(LearnerMessage::same(message))
{
}

DbError::DbError(const LearnerMessage& message)
    : std::runtime_error(message.en.toStdString()), m_message(message)
{
}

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

void Database::open(const QString& path)
{
    close();
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    // One connection used by one thread: the engine need not lock it for
    // every call.
    const int rc = sqlite3_open_v2(name.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(message);
    }
    m_db = db;
    m_path = path;
    setLockWait(m_lockWait);
}

void Database::setLockWait(std::function<bool(qint64 waitedMs)> waiting)
{
    m_lockWait = std::move(waiting);
    if (!m_db)
        return;
    if (m_lockWait)
        sqlite3_busy_handler(m_db, &Database::LockWaitStep, this);
    else
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

int Database::LockWaitStep(void* self, int count)
{
    auto* db = static_cast<Database*>(self);
    const auto now = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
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
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error)
                                      : QString::fromUtf8(sqlite3_errmsg(m_db));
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

} // namespace

void Database::ensureSchema()
{
    exec(QString::fromLatin1(VocSchema) + QString::fromLatin1(PhrasesSchema));
}

QStringList Database::ensureMissingTables()
{
    // Table names are matched without regard to case, as the engine does.
    auto has = [this](const char* table) {
        Query q(*this);
        q.SQL << QStringLiteral("Select count(*) from sqlite_master where type='table' and "
                                "lower(name)='%1'").arg(QLatin1String(table));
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
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::transaction(const std::function<void()>& change)
{
    begin();
    try {
        change();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void Database::writeTransaction(const std::function<void()>& change)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        change();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// ---------------------------------------------------------------- Query

static bool IsAscii(const char* p, int size)
{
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
    return table[c & 0x7f];
}

void Query::open()
{
    close();
    sqlite3* db = m_db->handle();
    if (!db)
        throw DbError(QStringLiteral("Database is not open"));
    m_db->checkNotHeld();

    const QByteArray text = SQL.join(QLatin1Char('\n')).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(message);
    }

    QStringList columns;
    QVector<QVariant> values;
    values.swap(m_values);   // emptied by close(), its room kept for the new rows
    int rowCount = 0;
    if (stmt) {   // null when the text holds no statement
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i)
            columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
        values.reserve(n * 64);
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                const QString message = QString::fromUtf8(sqlite3_errmsg(db));
                sqlite3_finalize(stmt);
                throw DbError(message);
            }
            // The previous row's values, for sharing a text that repeats
            // (a tail name, a type code) instead of decoding it again.
            const qsizetype previous = values.size() - n;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    values.append(QVariant(qint64(sqlite3_column_int64(stmt, i))));
                    break;
                case SQLITE_FLOAT:
                    values.append(QVariant(sqlite3_column_double(stmt, i)));
                    break;
                case SQLITE_TEXT: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    const int size = sqlite3_column_bytes(stmt, i);
                    if (previous >= 0) {
                        const QVariant& before = values.at(previous + i);
                        if (before.typeId() == QMetaType::QString) {
                            const QString* text = static_cast<const QString*>(before.constData());
                            if (text->size() == size && size <= 16 && IsAscii(p, size)
                                && QLatin1StringView(p, size) == *text) {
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
                case SQLITE_BLOB: {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    values.append(QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i))));
                    break;
                }
                default:
                    values.append(QVariant());   // NULL: an invalid QVariant
                    break;
                }
            }
            ++rowCount;
        }
        sqlite3_finalize(stmt);
    }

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
    if (column < 0 || column >= m_columns.size())
        throw DbError(QStringLiteral("Field index out of range"));
    if (m_rowCount == 0)
        return none;
    return m_values[qsizetype(m_pos) * m_columns.size() + column];
}

int Query::fieldIndex(const QString& column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return i;
}

QString Query::asString(int column) const
{
    const QVariant& v = value(column);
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

int Query::asInteger(int column) const
{
    const QVariant& v = value(column);
    if (!v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return int(v.toLongLong());
    case QMetaType::Double:
        return int(v.toDouble());
    default: {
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
    return !value(fieldIndex(column)).isValid();
}
