#include "store/TailTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "store/FileRead.h"

namespace {

// The file of `base` in `folder`: "base.htm" before "base.html", letters in any
// case, regular files only.
QString FindText(const QDir& folder, const QString& base)
{
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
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

bool CopyOne(const QString& from, const QString& to, QString& error)
{
    const std::optional<QByteArray> read = ReadRegularFile(from, TextFileMaxBytes);
    if (!read) {
        error = QStringLiteral("cannot read ") + from;
        return false;
    }
    const QByteArray& bytes = *read;
    // A link here is removed, not followed: the new file is a regular file in
    // the tail's folder whatever the link pointed at.
    if (QFileInfo(to).isSymLink() && !QFile::remove(to)) {
        error = QStringLiteral("cannot replace ") + to;
        return false;
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error = QStringLiteral("cannot write ") + to + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

} // namespace

const QStringList& TailTextNames()
{
    static const QStringList names{"nov", "os", "ds", "cct", "cos", "cds"};
    return names;
}

TailTextsCopy CopyTailTexts(const QString& packagePath, const QString& tail,
                            const QString& dataFolder)
{
    TailTextsCopy result;
    const QDir beside = QFileInfo(packagePath).absoluteDir();
    QDir source(beside.filePath(tail));
    if (!QFileInfo(source.path()).isDir() || CountTexts(source) == 0)
        source = beside;
    if (CountTexts(source) == 0) {
        result.missing = TailTextNames();
        return result;
    }
    result.found = true;

    const QString target = QDir(dataFolder).filePath(tail);
    const QFileInfo targetInfo(target);
    if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isDir())) {
        result.error = target + QStringLiteral(" is not a folder");
        result.missing = TailTextNames();
        return result;
    }
    if (!QDir().mkpath(target)) {
        result.error = QStringLiteral("cannot create ") + target;
        result.missing = TailTextNames();
        return result;
    }
    const QDir targetDir(target);
    for (const QString& base : TailTextNames()) {
        const QString from = FindText(source, base);
        if (from.isEmpty() || !result.error.isEmpty()) {
            result.missing << base;
            continue;
        }
        const QString name = QFileInfo(from).fileName().toLower();
        // The other spelling of the same file would be read first or shadow
        // the new one: drop it.
        for (const QString& old : {base + ".htm", base + ".html"}) {
            const QString path = targetDir.filePath(old);
            if (old != name && (QFileInfo(path).isSymLink() || QFileInfo(path).isFile()))
                QFile::remove(path);
        }
        if (CopyOne(from, targetDir.filePath(name), result.error))
            result.copied << name;
        else
            result.missing << base;
    }
    return result;
}

QString TailTextsReport(const TailTextsCopy& copy, bool russian)
{
    QStringList parts;
    if (!copy.copied.isEmpty())
        parts << (russian ? QStringLiteral(u"Скопированы в папку хвоста: ")
                          : QStringLiteral("Copied into the tail's folder: "))
                     + copy.copied.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!copy.missing.isEmpty())
        parts << (russian ? QStringLiteral(u"Не найдены: ") : QStringLiteral("Still missing: "))
                     + copy.missing.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!copy.error.isEmpty())
        parts << (russian ? QStringLiteral(u"Копирование прервано (")
                          : QStringLiteral("Copying stopped ("))
                     + copy.error
                     + (russian ? QStringLiteral(u"); хвост остался в базе.")
                                : QStringLiteral("); the tail stays in the database."));
    return parts.join(QLatin1Char(' '));
}
