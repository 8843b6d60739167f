/*
 * Writes and reads a device's journal: a text file with a header line and one event per line, each
 * closed by its own checksum. EventText and ParseEvent are each other's inverse, and JournalLine
 * adds the checksum ReadJournal tests. AppendToJournal cuts off an unfinished last line, adds
 * whole lines and syncs them to disk. ReadJournal takes the file from the start or from a known
 * line boundary, and drops all its events if one line is wrong. JournalProblem words a failed read
 * for the learner.
 */
#include "sync/Journal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "store/FileRead.h"
#include "store/FileWrite.h"
#include "sync/Device.h"

namespace syncing {

namespace {

// First field of the header; a first line that fails its checksum and does not start with it makes
// the file foreign, not damaged.
constexpr const char* Magic = "LXJ1";
// The largest journal read: years of grades are a few tens of megabytes.
constexpr qint64 JournalMaxBytes = qint64(1) << 30;

// A text field: the tab, the line break and the backslash are escaped.
QByteArray Escaped(const QByteArray& raw)
{
    // With these characters escaped, a raw tab parts fields and a raw line break ends a line, so
    // the readers can split without looking inside a field.
    QByteArray out;
    out.reserve(raw.size());
    for (char c : raw) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escaped. Fails on a backslash at the end or before another character, which Escaped does
// not write; `out` then holds only the part before it.
bool Unescaped(const QByteArray& field, QByteArray& out)
{
    out.clear();
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

QByteArray Checksum(const QByteArray& text)
{
    // Eight bytes give 16 hex digits; with the "\t#" before them the mark is 18 bytes long, the
    // length the readers test.
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).left(8).toHex();
}

bool Integer(const QByteArray& field, qint64& out, qint64 low, qint64 high)
{
    bool ok = false;
    // `out` is written even when the check fails, so it counts only after true. The bounds are
    // what makes the later casts to int lossless.
    out = field.toLongLong(&ok);
    return ok && out >= low && out <= high;
}

constexpr qint64 IntMin = std::numeric_limits<int>::min();
constexpr qint64 IntMax = std::numeric_limits<int>::max();
constexpr qint64 Max64 = std::numeric_limits<qint64>::max();

// The event of a line's text; false when it is none.
bool ParseEvent(const QByteArray& text, Event& e)
{
    // The fields are the number, a one-letter kind and what the kind needs, in the order EventText
    // writes them. On false `e` may be half filled and must be thrown away.
    const QList<QByteArray> f = text.split('\t');
    if (f.size() < 2 || f[1].size() != 1)
        return false;
    if (!Integer(f[0], e.seq, 1, Max64))
        return false;
    qint64 a = 0, b = 0, c = 0, d = 0;
    QByteArray word;
    switch (f[1][0]) {
    case 'G':
        e.kind = Event::Kind::Grade;
        // The field count is tested first, since the indexes after it rely on it; || stops at the
        // first failure.
        if (f.size() != 8 || !Integer(f[2], a, IntMin, IntMax) || !Integer(f[3], b, IntMin, IntMax)
            || !Unescaped(f[4], word) || !Integer(f[5], e.at, review::EarliestTime, review::LatestTime)
            || !Integer(f[6], c, review::Again, review::Easy) || !Integer(f[7], d, -86400, 86400))
            return false;
        e.key = {int(a), int(b), QString::fromUtf8(word)};
        e.rating = int(c);
        e.tzOffset = int(d);
        return true;
    case 'M':
        e.kind = Event::Kind::Mark;
        if (f.size() != 7 || !Integer(f[2], a, IntMin, IntMax) || !Integer(f[3], b, IntMin, IntMax)
            || !Unescaped(f[4], word) || !Integer(f[5], c, 0, 2) || !Integer(f[6], e.clock, 0, Max64))
            return false;
        e.key = {int(a), int(b), QString::fromUtf8(word)};
        e.mark = int(c);
        return true;
    case 'U':
        e.kind = Event::Kind::Undo;
        // An undo names its event by device and number, so the id is checked for form here;
        // whether such an event exists is not known at this point.
        if (f.size() != 4 || !IsDeviceId(QString::fromLatin1(f[2])) || !Integer(f[3], e.refSeq, 1, Max64))
            return false;
        e.refDevice = QString::fromLatin1(f[2]);
        return true;
    case 'P':
    case 'S':
        // Both kinds have the same four fields and differ only in the letter; the payload is kept
        // as bytes and not interpreted.
        e.kind = f[1][0] == 'P' ? Event::Kind::Parameters : Event::Kind::Settings;
        return f.size() == 4 && Integer(f[2], e.clock, 0, Max64) && Unescaped(f[3], e.payload);
    default:
        return false;
    }
}

}

QByteArray EventText(const Event& e)
{
    // The kind is written as its enum value cast to a char, which has to be the letter ParseEvent
    // switches on.
    QByteArray t = QByteArray::number(e.seq) + '\t' + char(e.kind) + '\t';
    switch (e.kind) {
    case Event::Kind::Grade:
        t += QByteArray::number(e.key.tn) + '\t' + QByteArray::number(e.key.wnomer) + '\t'
            + Escaped(e.key.word.toUtf8()) + '\t' + QByteArray::number(e.at) + '\t'
            + QByteArray::number(e.rating) + '\t' + QByteArray::number(e.tzOffset);
        break;
    case Event::Kind::Mark:
        t += QByteArray::number(e.key.tn) + '\t' + QByteArray::number(e.key.wnomer) + '\t'
            + Escaped(e.key.word.toUtf8()) + '\t' + QByteArray::number(e.mark) + '\t'
            + QByteArray::number(e.clock);
        break;
    case Event::Kind::Undo:
        t += e.refDevice.toLatin1() + '\t' + QByteArray::number(e.refSeq);
        break;
    case Event::Kind::Parameters:
    case Event::Kind::Settings:
        t += QByteArray::number(e.clock) + '\t' + Escaped(e.payload);
        break;
    }
    return t;
}

QByteArray JournalLine(const QByteArray& text)
{
    // The checksum covers the text before the mark. A field may hold "#" but no raw tab, so the
    // last "\t#" of a line is the mark.
    return text + "\t#" + Checksum(text) + '\n';
}

QByteArray JournalHeader(const QString& device, const QString& host)
{
    return JournalLine(QByteArray(Magic) + '\t' + device.toLatin1() + '\t' + Escaped(host.toUtf8()));
}

QString JournalPath(const QString& folder, const QString& device)
{
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + device
        + QStringLiteral(".lxj");
}

bool IsJournalName(const QString& fileName)
{
    // 36 is the 32 digits of the id and the four characters of ".lxj".
    if (!fileName.endsWith(QLatin1String(".lxj")) || fileName.size() < 36)
        return false;
    if (!IsDeviceId(fileName.left(32)))
        return false;
    // Besides the plain name, a conflict copy is accepted: the id, ".sync-conflict-", anything,
    // and ".lxj" at the end.
    return fileName.size() == 36 || fileName.mid(32).startsWith(QLatin1String(".sync-conflict-"));
}

namespace {

// The file's header line and its bytes from `from` on (all of them when the
// file is shorter); `start` receives where they start.
std::optional<QByteArray> ReadFrom(const QString& path, qint64 from, qint64& start, int& reason)
{
    start = 0;
    const QFileInfo info(path);
    // A file shorter than `from` is no longer the one the offset was taken from, so it is read
    // whole with `start` at 0.
    if (from <= 0 || !info.isFile() || info.size() < from)
        return ReadRegularFile(path, JournalMaxBytes, &reason);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        reason = EACCES;
        return std::nullopt;
    }
    QByteArray head = f.readLine(4096);
    // The header is needed on every read, to check whose journal it is. Seeking one byte early
    // brings in the byte before `from`, which must be a line break if `from` is a line's start.
    if (!head.endsWith('\n') || head.size() > from || !f.seek(from - 1)) {
        f.close();
        return ReadRegularFile(path, JournalMaxBytes, &reason);
    }
    QByteArray rest = f.readAll();
    // No break there means the offset falls inside a line, so the offset is given up and the file
    // read whole.
    if (!rest.startsWith('\n'))
        return ReadRegularFile(path, JournalMaxBytes, &reason);
    // Makes `start` plus a position in the joined bytes the true file offset for the lines after
    // the header. With a header of 60 bytes and `from` 200, `start` is 140, and the first new
    // line, at position 60, is at 200.
    start = from - head.size();
    return head + rest.mid(1);
}

}

JournalRead ReadJournal(const QString& path, qint64 from)
{
    JournalRead r;
    r.path = path;
    qint64 start = 0;
    const std::optional<QByteArray> bytes = ReadFrom(path, from, start, r.reason);
    if (!bytes) {
        r.outcome = JournalRead::Outcome::Unreadable;
        return r;
    }
    const QByteArray& all = *bytes;
    // The first 32 characters of the name, so a conflict copy is taken for the same device as the
    // plain file.
    const QString named = QFileInfo(path).fileName().left(32);
    qsizetype pos = 0, lineStart = 0;
    int lineNo = 0;
    // Events read before the bad line are dropped too, so a caller cannot use part of a damaged
    // journal. The offset is that of the bad line's start.
    const auto damaged = [&](JournalRead::Outcome why) {
        r.outcome = why;
        r.damagedAt = start + lineStart;
        r.events.clear();
        r.texts.clear();
        return r;
    };
    while (pos < all.size()) {
        const qsizetype end = all.indexOf('\n', pos);
        // A line without its break may still be being written or copied; it is noted and left out,
        // and the lines before it count.
        if (end < 0) {
            r.cutLine = true;   // not whole yet
            break;
        }
        ++lineNo;
        lineStart = pos;
        const QByteArray line = all.mid(pos, end - pos);
        pos = end + 1;
        const qsizetype mark = line.lastIndexOf("\t#");
        // The length is tested before the checksum is computed; mark + 2 skips the "\t#".
        if (mark < 0 || line.size() - mark != 18 || Checksum(line.left(mark)) != line.mid(mark + 2))
            return damaged(lineNo == 1 && !line.startsWith(Magic) ? JournalRead::Outcome::Foreign
                                                                  : JournalRead::Outcome::Damaged);
        const QByteArray text = line.left(mark);
        if (lineNo == 1) {
            const QList<QByteArray> f = text.split('\t');
            QByteArray host;
            // The id in the header must be the one in the file name, so a journal renamed to
            // another id is refused.
            if (f.size() != 3 || f[0] != Magic || QString::fromLatin1(f[1]) != named
                || !Unescaped(f[2], host))
                return damaged(JournalRead::Outcome::Foreign);
            r.device = named;
            r.host = QString::fromUtf8(host);
            // Moves on only after a line has passed, and so rests just behind a line break: a
            // value that can serve as `from` in a later read.
            r.wholeBytes = start + pos;
            continue;
        }
        Event e;
        // Numbers must strictly rise, so a repeated one is damage as well. The first event of a
        // read has no predecessor here and is not compared.
        if (!ParseEvent(text, e) || (!r.events.empty() && e.seq <= r.events.back().seq))
            return damaged(JournalRead::Outcome::Damaged);
        r.events.push_back(std::move(e));
        // The text is kept as it stood in the file, at the same index as its event.
        r.texts.push_back(text);
        r.wholeBytes = start + pos;
    }
    // An empty file, or a header not yet whole: a journal just made.
    r.device = named;
    return r;
}

qint64 JournalLastSeq(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = f.size();
    // The last line is looked for in the final 64 KiB, which spares reading a long journal whole.
    const qint64 tail = std::min<qint64>(size, 64 * 1024);
    if (!f.seek(size - tail))
        return 0;
    const QByteArray bytes = f.read(tail);
    f.close();
    const qsizetype end = bytes.lastIndexOf('\n');
    // A line is whole in this window only between two breaks; bytes after the last break are an
    // unfinished line and are ignored. The test of `end` matters because lastIndexOf takes a start
    // of -1 as the last byte.
    const qsizetype begin = end > 0 ? bytes.lastIndexOf('\n', end - 1) : -1;
    if (begin >= 0) {
        const QByteArray line = bytes.mid(begin + 1, end - begin - 1);
        const qsizetype mark = line.lastIndexOf("\t#");
        Event e;
        if (mark > 0 && line.size() - mark == 18 && Checksum(line.left(mark)) == line.mid(mark + 2)
            && ParseEvent(line.left(mark), e))
            return e.seq;
    }
    // Reached when the window holds no whole, valid event line, as with a file of just a header. A
    // damaged journal has no events left and gives 0.
    const JournalRead whole = ReadJournal(path);
    return whole.events.empty() ? 0 : whole.events.back().seq;
}

LearnerMessage JournalProblem(const JournalRead& r)
{
    const QString name = QFileInfo(r.path).fileName();
    switch (r.outcome) {
    case JournalRead::Outcome::Read:
        return {};
    case JournalRead::Outcome::Unreadable: {
        FileFault fault;
        fault.step = FileFault::Step::Read;
        fault.path = r.path;
        fault.reason = r.reason;
        return {QString::fromUtf8("Журнал %1 не прочитать (%2): он пропущен.")
                    .arg(name, FileFaultReason(fault, true)),
                QStringLiteral("The journal %1 could not be read (%2): it is skipped.")
                    .arg(name, FileFaultReason(fault, false))};
    }
    case JournalRead::Outcome::Foreign:
        return {QString::fromUtf8("Файл %1 — не журнал этой версии Lexorin: он пропущен.").arg(name),
                QStringLiteral("%1 is not a journal of this version of Lexorin: it is skipped.").arg(name)};
    case JournalRead::Outcome::Damaged:
        return {QString::fromUtf8("Журнал %1 повреждён (с байта %2): он пропущен целиком.")
                    .arg(name)
                    .arg(r.damagedAt),
                QStringLiteral("The journal %1 is damaged (from byte %2 on): it is skipped whole.")
                    .arg(name)
                    .arg(r.damagedAt)};
    }
    return {};
}

namespace {

LearnerMessage WriteProblem(const QString& path, int error)
{
    FileFault fault;
    fault.step = FileFault::Step::Write;
    fault.path = path;
    // `error` is an errno value or NotARegularFile; FileFaultReason words both.
    fault.reason = error;
    const QString name = QFileInfo(path).fileName();
    return {
        QString::fromUtf8(
            "Журнал этого компьютера %1 не записан (%2): события запишутся при следующей синхронизации.")
            .arg(name, FileFaultReason(fault, true)),
        QStringLiteral(
            "This computer's journal %1 could not be written (%2): its events are written at the next sync.")
            .arg(name, FileFaultReason(fault, false))};
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // interrupted call is repeated; on another error errno is left for the caller.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}

LearnerMessage AppendToJournal(const QString& path, const QString& device, const QString& host,
                               const QByteArray& lines)
{
    // `lines` is written as it is, so it must be made of whole lines from JournalLine, numbered
    // above those in the file.
    const QByteArray name = QFile::encodeName(path);
    // Reading is needed to look for the last line break. O_NOFOLLOW refuses a link as the file,
    // and O_NONBLOCK keeps the open from waiting on a special file, which the type test below
    // turns away.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return WriteProblem(path, errno);
    // The error comes in as an argument, so errno is read before close can change it.
    const auto fail = [&](int error) {
        ::close(fd);
        return WriteProblem(path, error);
    };
    struct stat st { };
    if (fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(NotARegularFile);
    // A last line left cut by a crash is cut off: it never counted.
    off_t keep = st.st_size;
    // Goes back byte by byte to the last break: if a file of 103 bytes ends in a break and "abc",
    // `keep` becomes 100. Without any break it becomes 0 and the file is begun anew.
    while (keep > 0) {
        char c = 0;
        if (::pread(fd, &c, 1, keep - 1) != 1)
            return fail(errno);
        if (c == '\n')
            break;
        --keep;
    }
    if (keep != st.st_size && ::ftruncate(fd, keep) != 0)
        return fail(errno);
    // The header goes out together with the first lines, so a file that is new, empty or cut to
    // nothing begins with one.
    const QByteArray bytes = keep == 0 ? JournalHeader(device, host) + lines : lines;
    // pread does not move the file position, which is still 0 after the open; without the seek the
    // lines would overwrite the header.
    if (::lseek(fd, keep, SEEK_SET) < 0)
        return fail(errno);
    if (!WriteAll(fd, bytes.constData(), bytes.size())) {
        // Saved first, as the calls below may change errno.
        const int error = errno;
        // Takes back what was written in part, so the file ends at its old last line and the same
        // lines can be added later.
        if (::ftruncate(fd, keep) == 0)
            ::fsync(fd);
        return fail(error);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // Not through `fail`, which would close the descriptor a second time.
    if (::close(fd) != 0)
        return WriteProblem(path, errno);
    if (keep == 0) {
        // A new file: its name is synced too.
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened is no error: the journal's own bytes are already synced.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return {};
}

}
