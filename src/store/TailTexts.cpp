/*
 * Copies a tail's text files from beside a package into the data folder and words the outcome for
 * the learner. CopyTailTexts picks the source folder, makes the target folder, then takes the base
 * names in order: FindText gives the real file and CopyOne reads and writes it. The outcome
 * travels in TailTextsCopy, which TailTextsReport turns into sentences. A fault ends the copying,
 * but files already copied stay and are reported.
 */
#include "store/TailTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/FileRead.h"

#include <cerrno>
#include <new>

namespace {

// The file of `base` in `folder`: "base.htm" before "base.html", letters in any
// case, regular files only.
QString FindText(const QDir& folder, const QString& base)
{
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    // The extension is the outer loop, so with both "nov.html" and "NOV.HTM" in the folder the
    // second wins, whatever order the listing has.
    for (const char* ext : {".htm", ".html"}) {
        const QString wanted = base + QLatin1String(ext);
        for (const QString& entry : entries)
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return folder.filePath(entry);
    }
    return {};
}

int CountTexts(const QDir& folder)
{
    int n = 0;
    for (const QString& base : TailTextNames())
        if (!FindText(folder, base).isEmpty())
            ++n;
    return n;
}

// A failed read is made into a FileFault here and a failed write comes back as one, so the caller
// tests a single value for both.
FileFault CopyOne(const QString& from, const QString& to)
{
    int reason = 0;
    const std::optional<QByteArray> bytes = ReadRegularFile(from, TextFileMaxBytes, &reason);
    if (!bytes) {
        FileFault fault;
        fault.step = FileFault::Step::Read;
        fault.path = from;
        fault.reason = reason;
        fault.limit = TextFileMaxBytes;
        return fault;
    }
    // A link in the file's place is replaced, never followed.
    return WriteFileWhole(to, *bytes);
}

}   // namespace

const QStringList& TailTextNames()
{
    static const QStringList names {"nov", "os", "ds", "cct", "cos", "cds"};
    return names;
}

TailTextsCopy CopyTailTexts(const QString& packagePath, const QString& tail, const QString& dataFolder)
{
    TailTextsCopy result;
    const QDir beside = QFileInfo(packagePath).absoluteDir();
    QDir source(beside.filePath(tail));
    // The tail's own folder wins once it holds a single text: with "abc/nov.htm" there and
    // "os.htm" beside the package, "os" is reported missing.
    if (!QFileInfo(source.path()).isDir() || CountTexts(source) == 0)
        source = beside;
    if (CountTexts(source) == 0) {
        result.missing = TailTextNames();
        return result;
    }
    result.found = true;

    const QString target = QDir(dataFolder).filePath(tail);
    // Refused before anything is made: files written under a link would land outside the data
    // folder.
    if (QFileInfo(target).isSymLink()) {
        result.fault.step = FileFault::Step::MakeFolder;
        result.fault.path = target;
        result.fault.reason = NotAFolder;
    } else {
        result.fault = MakeFolder(target);
    }
    if (result.fault) {
        result.missing = TailTextNames();
        return result;
    }
    const QDir targetDir(target);
    for (const QString& base : TailTextNames()) {
        const QString from = FindText(source, base);
        // After a fault the loop runs on just to list the remaining names, so each base name ends
        // in `copied` or in `missing`.
        if (from.isEmpty() || result.fault) {
            result.missing << base;
            continue;
        }
        // "Nov.HTM" is written as "nov.htm", the spelling the clean-up below compares with.
        const QString name = QFileInfo(from).fileName().toLower();
        try {
            result.fault = CopyOne(from, targetDir.filePath(name));
        } catch (const std::bad_alloc&) {
            // Running out of memory becomes a read fault, so the files already copied are still
            // reported instead of being lost with the exception.
            result.fault.step = FileFault::Step::Read;
            result.fault.path = from;
            result.fault.reason = ENOMEM;
        }
        if (result.fault) {
            result.missing << base;
            continue;
        }
        result.copied << name;
        // The other spelling of the same file would be read first or shadow
        // the new one: it goes once the new one is in place.
        for (const QString& old : {base + ".htm", base + ".html"}) {
            // The link test stands apart because isFile follows a link and would miss one whose
            // target is gone.
            const QString path = targetDir.filePath(old);
            if (old != name && (QFileInfo(path).isSymLink() || QFileInfo(path).isFile()))
                QFile::remove(path);
        }
    }
    return result;
}

QString TailTextsReport(const TailTextsCopy& copy, bool russian)
{
    // A sentence is added only when it has something to tell; a result with no names and no fault
    // gives an empty text.
    QStringList parts;
    if (!copy.copied.isEmpty())
        parts << (russian ? QStringLiteral(u"Скопированы в папку хвоста: ")
                          : QStringLiteral("Copied into the tail's folder: "))
                + copy.copied.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!copy.missing.isEmpty())
        parts << (russian ? QStringLiteral(u"Не найдены: ") : QStringLiteral("Still missing: "))
                + copy.missing.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (copy.fault)
        parts << (russian ? QStringLiteral(u"Копирование прервано; хвост остался в базе.")
                          : QStringLiteral("Copying stopped; the tail stays in the database."))
              << FileFaultText(copy.fault, russian);
    return parts.join(QLatin1Char(' '));
}
