#include "store/Demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <new>
#include <sys/stat.h>

#include "store/Database.h"
#include "store/FileWrite.h"
#include "store/Package.h"
#include "store/TailTexts.h"
#include "store/Tails.h"

namespace {

LearnerMessage UnusableStore(const QString& file, bool link)
{
    if (link)
        return {QString::fromUtf8("База данных %1 не может быть открыта: на её месте стоит "
                                  "ссылка. Уберите ссылку или положите на её место сам файл базы.")
                    .arg(file),
                QStringLiteral("The database %1 cannot be used: a link stands in its place. "
                               "Remove the link or put the database file itself there.")
                    .arg(file)};
    return {QString::fromUtf8("База данных %1 не может быть открыта: на её месте не файл, а "
                              "папка или особый файл.")
                .arg(file),
            QStringLiteral("The database %1 cannot be used: a folder or a special file stands "
                           "in its place.")
                .arg(file)};
}

// Copies a file built into the program to a real file.
FileFault Unpack(const QString& resource, const QString& to)
{
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly)) {
        FileFault f;
        f.step = FileFault::Step::Read;
        f.path = resource;
        f.reason = ENOENT;
        return f;
    }
    return WriteFileWhole(to, in.readAll());
}

}   // namespace

bool OpenDataFolderDatabase(Database& db, const QString& dataFolder, QStringList* repaired)
{
    const QString file = QDir(dataFolder).filePath("LexorinDB.db");
    // The store's place as it is, links not followed: the engine would create
    // a new store at a dangling link's target, outside the data folder.
    struct stat st { };
    const bool fresh = ::lstat(QFile::encodeName(file).constData(), &st) != 0;
    if (!fresh && !S_ISREG(st.st_mode))
        throw DbError(UnusableStore(file, S_ISLNK(st.st_mode)));
    if (fresh) {
        if (const FileFault f = MakeFolder(dataFolder))
            throw DbError(FileFaultMessage(f));
    }
    db.open(file);
    const QStringList made = db.ensureMissingTables();
    // A file with neither table (empty, or another program's) is a new store
    // as well; one that kept a table has lost the other.
    if (repaired)
        *repaired = fresh || made.size() == 2 ? QStringList() : made;
    return fresh;
}

LearnerMessage RepairedStoreMessage(const QString& file, const QStringList& tables)
{
    const QString names = tables.join(QStringLiteral(", "));
    return {QString::fromUtf8("В базе %1 не было таблицы %2. Она создана заново, пустой; "
                              "остальное в базе не тронуто.")
                .arg(file, names),
            QStringLiteral("The database %1 lacked its table %2. It was made anew, empty; "
                           "the rest of the database is untouched.")
                .arg(file, names)};
}

bool InstallDemoTail(Database& db, const QString& dataFolder, LearnerMessage& error)
{
    try {
        // The import reads real files: the built-in copies go to a temporary
        // folder laid out as a package with its tail folder beside it.
        QTemporaryDir temp;
        if (!temp.isValid()) {
            error = {QString::fromUtf8("Нет временной папки для демонстрационного хвоста."),
                     QStringLiteral("No temporary folder for the demo tail.")};
            return false;
        }
        const QDir texts(":/demo/demo");
        FileFault f = MakeFolder(temp.path() + "/demo");
        for (const QString& name : texts.entryList(QDir::Files))
            if (!f)
                f = Unpack(texts.filePath(name), temp.path() + "/demo/" + name);
        if (f) {
            error = FileFaultMessage(f);
            return false;
        }
        const QString package = temp.path() + "/demo.lxw";
        if ((f = Unpack(":/demo/demo.lxw", package))) {
            error = FileFaultMessage(f);
            return false;
        }
        TailList tails;
        WhatTailsWeHave(db, tails, dataFolder);
        const ImportResult r = ImportPackage(db, package, tails);
        if (r.outcome != ImportOutcome::Imported) {
            error = ImportMessage(r);
            return false;
        }
        const TailTextsCopy copy = CopyTailTexts(package, r.tail, dataFolder);
        if (copy.fault) {
            error = FileFaultMessage(copy.fault);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        ImportResult failed;
        failed.outcome = ImportOutcome::OutOfMemory;
        error = ImportMessage(failed);
        return false;
    }
}
