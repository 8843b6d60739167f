#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline QString FixturePath(const QString& rel)
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_FIXTURES")) + "/" + rel;
}
inline QString DemoPath(const QString& rel)
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_DEMO")) + "/" + rel;
}
inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}
