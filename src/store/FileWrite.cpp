/*
 * Replaces files through a synced temporary file, builds folder chains, and words the failures in
 * Russian and English. The errno of a failing system call travels in a FileFault and becomes text
 * only at the end, when FileFaultText picks the sentence by step and FileFaultReason supplies the
 * cause. WriteFileWhole does not create the folder it writes into, so a missing one comes back as
 * ENOENT; MakeFolder has to run first. Nothing is remembered between calls.
 */
#include "store/FileWrite.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/FileRead.h"

namespace {

FileFault Fault(FileFault::Step step, const QString& path, int reason)
{
    FileFault f;
    f.step = step;
    f.path = path;
    f.reason = reason;
    return f;
}

// The folder part of an encoded path ("." for a bare name).
QByteArray FolderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return ".";
    // For "/b.txt" the part before the slash is empty, and opening an empty path would fail, so
    // the root is named outright.
    if (slash == 0)
        return "/";
    return name.left(slash);
}

// write may take fewer bytes than asked, so the loop advances by what was taken until nothing is
// left. `error` is set only when false is returned.
bool WriteAll(int fd, const QByteArray& bytes, int& error)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {   // a regular file that takes nothing more is full
            error = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

}   // namespace

FileFault WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    auto fail = [&](int reason) { return Fault(FileFault::Step::Write, path, reason); };

    // What is in the file's place now: a folder cannot be replaced; a regular
    // file lends its permission bits to the new one; anything else (a link,
    // a FIFO) is replaced by the rename below, never opened.
    struct stat old { };
    bool keepMode = false;
    if (::lstat(name.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        keepMode = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        // ENOENT just means a new file; any other lstat failure leaves the target's kind unknown,
        // so nothing is written.
        return fail(errno);
    }

    // A new file beside the target, so that the rename stays on one file system.
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        // O_EXCL makes the open fail if the random name is taken, so no existing file is ever
        // overwritten here. Only that case (EEXIST) is worth another name; other errors would
        // repeat and end the call at once.
        temp = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);

    int error = 0;
    // The mode given to open is cut down by the umask, while fchmod sets the bits exactly: a
    // target with 0600 stays 0600. It runs before the first byte is written, so the content is not
    // exposed under wider permissions.
    bool ok = !keepMode || ::fchmod(fd, old.st_mode & 07777) == 0;
    if (!ok)
        error = errno;
    ok = ok && WriteAll(fd, bytes, error);
    // A delayed write error (a full disk behind a cache) shows at the sync.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    // The descriptor is closed on the failure path too, but a close error counts only when nothing
    // failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename swaps the name in one step: whoever opens the path gets either the old file or the
    // complete new one.
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        // `error` was copied at the failing step because close and unlink may change errno.
        return fail(error);
    }

    // The new name itself reaches the disk with the folder; a folder that
    // cannot be synced (some file systems) leaves the file written all the same.
    const int dir = ::open(FolderOf(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

FileFault MakeFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FileFault {} : Fault(FileFault::Step::MakeFolder, path, NotAFolder);
    if (errno != ENOENT)
        return Fault(FileFault::Step::MakeFolder, path, errno);
    // A dangling link in the place of a folder: mkdir would fail with EEXIST.
    if (::lstat(name.constData(), &st) == 0)
        return Fault(FileFault::Step::MakeFolder, path, NotAFolder);

    // Without trimming, "/a/b/" would yield "/a/b", the same folder, as its parent. Trimmed, it
    // yields "/a", and the recursion climbs until a folder exists, the root is next or a bare name
    // remains. A parent's fault is returned unchanged, so it names the folder that really failed.
    QString parent = path;
    while (parent.endsWith(QLatin1Char('/')) && parent.size() > 1)
        parent.chop(1);
    const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        if (const FileFault f = MakeFolder(parent.left(slash)))
            return f;
    }
    if (::mkdir(name.constData(), 0777) != 0) {
        const int error = errno;
        // Made by someone else in the meantime: as good.
        if (error == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return {};
        return Fault(FileFault::Step::MakeFolder, path, error == EEXIST ? NotAFolder : error);
    }
    return {};
}

// System errno values are positive, so the negative constants NotARegularFile, FileTooLarge and
// NotAFolder can share the switch with them.
QString FileFaultReason(const FileFault& fault, bool russian)
{
    auto tr = [russian](const char* ru, const char* en) { return QString::fromUtf8(russian ? ru : en); };
    switch (fault.reason) {
    case ENOSPC:
        return tr("на диске нет места", "no space left on the disk");
    case EDQUOT:
        return tr("исчерпана дисковая квота", "the disk quota is used up");
    case EACCES:
    case EPERM:
        return tr("нет прав доступа", "permission denied");
    case EROFS:
        return tr("диск доступен только для чтения", "the disk is read-only");
    case EISDIR:
        return tr("на его месте папка", "a folder stands in its place");
    case ENOENT:
        return tr("нет такого файла или папки", "no such file or folder");
    case ENOTDIR:
        return tr("часть пути - не папка", "a part of the path is not a folder");
    case EFBIG:
        return tr("файл слишком велик для диска", "the file is too large for the disk");
    case EIO:
        return tr("ошибка ввода-вывода", "input/output error");
    case ENAMETOOLONG:
        return tr("слишком длинное имя", "the name is too long");
    case ELOOP:
        return tr("слишком много ссылок подряд", "too many links in a row");
    case EMFILE:
    case ENFILE:
        return tr("открыто слишком много файлов", "too many open files");
    case ENOMEM:
        return tr("недостаточно памяти", "not enough memory");
    case NotARegularFile:
        return tr("это не обычный файл", "it is not a regular file");
    case NotAFolder:
        return tr("на её месте файл или ссылка", "a file or a link stands in its place");
    case FileTooLarge:
        // A limit of 0 means none was recorded. The shift turns bytes into megabytes: 67108864 >>
        // 20 gives 64.
        if (fault.limit > 0)
            return (russian ? QString::fromUtf8("файл больше допустимых %1 МБ")
                            : QStringLiteral("the file is larger than the limit of %1 MB"))
                .arg(fault.limit >> 20);
        return tr("файл больше допустимого", "the file is larger than allowed");
    default:
        // strerror words its text by the process locale, whichever language `russian` selects; the
        // number identifies the error regardless.
        return (russian ? QString::fromUtf8("системная ошибка %1 (%2)")
                        : QStringLiteral("system error %1 (%2)"))
            .arg(fault.reason)
            .arg(QString::fromLocal8Bit(std::strerror(fault.reason)));
    }
}

QString FileFaultText(const FileFault& fault, bool russian)
{
    if (!fault)
        return {};
    QString what;
    switch (fault.step) {
    case FileFault::Step::Read:
        what = russian ? QString::fromUtf8("Не удалось прочитать файл %1: %2.")
                       : QStringLiteral("Could not read the file %1: %2.");
        break;
    case FileFault::Step::Write:
        what = russian ? QString::fromUtf8("Не удалось записать файл %1: %2.")
                       : QStringLiteral("Could not write the file %1: %2.");
        break;
    case FileFault::Step::MakeFolder:
        what = russian ? QString::fromUtf8("Не удалось создать папку %1: %2.")
                       : QStringLiteral("Could not create the folder %1: %2.");
        break;
    case FileFault::Step::None:
        break;
    }
    // The two-argument arg fills both places in one pass, so a "%2" inside the path itself is not
    // replaced by the reason.
    return what.arg(fault.path, FileFaultReason(fault, russian));
}

LearnerMessage FileFaultMessage(const FileFault& fault)
{
    return {FileFaultText(fault, true), FileFaultText(fault, false)};
}
