#pragma once
// Helpers shared by the tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <QTemporaryDir>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/SettingsFile.h"

inline QString FixturePath(const QString& rel)
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_FIXTURES")) + "/" + rel;
}
inline QString DemoPath(const QString& rel)
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_DEMO")) + "/" + rel;
}
// The program under test (LEXORIN_EXE), with the data folder `home`/Lexorin,
// its configuration in `home`/.config and no display.
inline QString Exe()
{
    return QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
}
inline void StartLexorin(QProcess& p, const QString& home, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(Exe(), args);
}
// Runs it to its end: the exit status, -1 when it did not end, -2 when it crashed.
inline int RunLexorin(const QString& home, const QStringList& args, QString* out = nullptr,
                      QString* err = nullptr)
{
    QProcess p;
    StartLexorin(p, home, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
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
    d.left = -8;
    d.top = 30;
    d.width = 900;
    d.height = 600;
    d.mode = 2;
    d.field = 1;
    d.wordBoxIndex = -1;
    d.activeTails = "*ABC01/X,DEF02";
    d.tailIndex = 3;
    d.transcriptionBoxOpen = false;
    d.osBox = false;
    d.dsBox = true;
    d.idiomBox = true;
    d.kromeUsvoennogo = true;
    d.kromeStubborn = false;
    d.tailChecks = "01";
    d.qCheck = true;
    d.zCheck = false;
    d.gCheck = true;
    d.xCheck = false;
    d.frazeLimit = true;
    d.frazeLimitIndex = 4;
    d.wordFont = {"Courier New", 14, 5399080, true, false};
    d.phraseFont = {"Arial", 12, 857523, false, true};
    d.highlightColor = 8741123;
    d.screenVariableFace = "Times New Roman";
    d.screenVariableSize = 13;
    d.screenFixedFace = "Courier New";
    d.screenFixedSize = 11;
    d.printVariableFace = "Liberation Serif";
    d.printFixedFace = "Liberation Mono";
    d.bibliography = true;
    d.russian = false;
    return d;
}

// Built with AddressSanitizer: its shadow memory cannot live under an
// address-space limit, so the tests that set one do not run there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
constexpr bool AddressSanitized = false;
#endif

// A place where writes run out of room, for the files that must be written
// whole or not at all. As root, a small tmpfs is mounted on the folder (a new
// one, or `folder`) and fill() takes all of it but `room` bytes: a real full
// disk (ENOSPC). Where mounting is not allowed, the process's file-size limit
// stands in for it: after fill() no file grows beyond `room` bytes (EFBIG,
// with SIGXFSZ ignored meanwhile). Both end with the object.
class NearlyFullDisk {
public:
    explicit NearlyFullDisk(const QString& folder = QString(), qint64 size = 256 * 1024)
        : m_path(folder.isEmpty() ? m_tmp.path() + "/disk" : folder)
    {
        QDir().mkpath(m_path);
        if (::geteuid() == 0) {
            const QByteArray options = "size=" + QByteArray::number(size);
            m_mounted =
                ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
        }
    }
    ~NearlyFullDisk() { release(); }
    NearlyFullDisk(const NearlyFullDisk&) = delete;
    NearlyFullDisk& operator=(const NearlyFullDisk&) = delete;

    QString path() const { return m_path; }
    bool mounted() const { return m_mounted; }

    bool fill(qint64 room)
    {
        if (m_mounted) {
            const QByteArray filler = QFile::encodeName(m_path + "/.filler");
            const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                return false;
            static const char block[4096] = {};
            qint64 size = 0;
            for (;;) {
                const ssize_t n = ::write(fd, block, sizeof block);
                if (n <= 0)
                    break;
                size += n;
            }
            const qint64 page = 4096;
            const qint64 keep = qMax<qint64>(0, size - (room + page - 1) / page * page);
            const bool ok = ::ftruncate(fd, keep) == 0 && ::fsync(fd) == 0;
            ::close(fd);
            return ok;
        }
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &m_oldLimit) != 0)
            return false;
        struct rlimit limit = m_oldLimit;
        limit.rlim_cur = rlim_t(room);
        m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return m_limited;
    }

    // The room back: the file-size limit lifted, the tmpfs taken off.
    void release()
    {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
            m_limited = false;
        }
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
            m_mounted = false;
        }
    }

    // The files of the folder, the filler left out.
    QStringList files() const
    {
        QStringList out = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System);
        out.removeAll(".filler");
        return out;
    }

private:
    QTemporaryDir m_tmp;
    QString m_path;
    bool m_mounted = false;
    bool m_limited = false;
    struct rlimit m_oldLimit { };
    void (*m_oldHandler)(int) = SIG_DFL;
};

// The process's address space capped at what it uses now plus `headroom`
// bytes, for as long as the object lives: an allocation beyond it fails.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 headroom)
    {
        if (::getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        struct rlimit limit = m_old;
        limit.rlim_cur = rlim_t(UsedAddressSpace() + headroom);
        m_set = UsedAddressSpace() > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { lift(); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool isSet() const { return m_set; }
    void lift()
    {
        if (m_set)
            ::setrlimit(RLIMIT_AS, &m_old);
        m_set = false;
    }
    // VmSize of /proc/self/status, in bytes; 0 when unknown.
    static qint64 UsedAddressSpace()
    {
        QFile f("/proc/self/status");
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

private:
    struct rlimit m_old { };
    bool m_set = false;
};
