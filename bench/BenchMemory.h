#pragma once
// The peak resident size of the running process, as the benchmarks that
// measure memory in child processes of their own report it.
#include <QByteArray>
#include <QFile>

namespace benchmemory {

// VmHWM in KB: the high-water mark of this process's own memory since it
// started (the rusage figure of a spawned child would carry the parent's
// peak over the exec); -1 when it cannot be read.
inline long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}
