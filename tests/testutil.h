#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

#include <sys/stat.h>

#include "app/SettingsFile.h"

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

// Special files in a file's place: "fifo" (a named pipe), "folder", or
// "zero" / "urandom" (a link to that device). The rows of a test table.
inline void AddSpecialFileRows(const QStringList& kinds)
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : kinds)
        QTest::newRow(qPrintable(kind)) << kind;
}
inline bool MakeSpecialFile(const QString& kind, const QString& path)
{
    if (kind == "fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "folder")
        return QDir().mkpath(path);
    return QFile::link("/dev/" + kind, path);
}

// A settings file with most values off their defaults.
inline SettingsData SampleSettings()
{
    SettingsData d;
    d.left = -8; d.top = 30; d.width = 900; d.height = 600;
    d.mode = 2; d.field = 1; d.wordBoxIndex = -1;
    d.activeTails = "*ABC01/X,DEF02";
    d.tailIndex = 3;
    d.transcriptionBoxOpen = false;
    d.osBox = false; d.dsBox = true; d.idiomBox = true;
    d.kromeUsvoennogo = true; d.kromeStubborn = false;
    d.tailChecks = "01";
    d.qCheck = true; d.zCheck = false; d.gCheck = true; d.xCheck = false;
    d.frazeLimit = true; d.frazeLimitIndex = 4;
    d.wordFont = {"Courier New", 14, 5399080, true, false};
    d.phraseFont = {"Arial", 12, 857523, false, true};
    d.highlightColor = 8741123;
    d.screenVariableFace = "Times New Roman"; d.screenVariableSize = 13;
    d.screenFixedFace = "Courier New"; d.screenFixedSize = 11;
    d.printVariableFace = "Liberation Serif"; d.printFixedFace = "Liberation Mono";
    d.bibliography = true;
    d.russian = false;
    return d;
}
