#include "store/FileRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileReader::~RegularFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFileReader::open(const QString& path, qint64 maxBytes, int* reason)
{
    auto fail = [this, reason](int why) {
        if (reason)
            *reason = why;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    };
    if (m_fd >= 0)
        ::close(m_fd);
    m_max = maxBytes;
    m_size = 0;
    m_read = 0;
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of
    // waiting for a writer; the type check below then refuses it.
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);

    // The type of what was opened (links followed), not of what a name
    // pointed to a moment before.
    struct stat st { };
    if (::fstat(m_fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(NotARegularFile);
    if (st.st_size > maxBytes)
        return fail(FileTooLarge);
    // Reads of a regular file never wait; back to blocking mode all the same.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_size = st.st_size;
    return true;
}

qsizetype RegularFileReader::read(char* buffer, qsizetype size, int* reason)
{
    auto fail = [reason](int why) -> qsizetype {
        if (reason)
            *reason = why;
        return -1;
    };
    if (m_fd < 0)
        return fail(EBADF);
    if (size <= 0)
        return 0;
    // The file may grow while it is read: one byte past the limit is enough
    // to tell that it is too large.
    const qsizetype room = qsizetype(qMin<qint64>(size, m_max + 1 - m_read));
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size_t(room));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        m_read += n;
        if (m_read > m_max)
            return fail(FileTooLarge);
        return qsizetype(n);
    }
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, int* reason)
{
    RegularFileReader file;
    if (!file.open(path, maxBytes, reason))
        return std::nullopt;
    QByteArray bytes;
    bytes.resize(qsizetype(file.size()));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(qMin<qint64>(maxBytes + 1, qMax<qint64>(filled * 2, 4096))));
        const qsizetype n = file.read(bytes.data() + filled, bytes.size() - filled, reason);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return bytes;
}
