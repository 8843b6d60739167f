#include "store/Demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Package.h"
#include "store/TailTexts.h"
#include "store/Tails.h"

bool OpenDataFolderDatabase(Database& db, const QString& dataFolder)
{
    const QString file = QDir(dataFolder).filePath("LexorinDB.db");
    const bool fresh = !QFileInfo::exists(file);
    if (fresh)
        QDir().mkpath(dataFolder);
    db.open(file);
    db.ensureSchemaWhenBare();
    return fresh;
}

bool InstallDemoTail(Database& db, const QString& dataFolder, QString& error)
{
    // The import reads real files: the built-in copies go to a temporary folder
    // laid out as a package with its tail folder beside it.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        error = QStringLiteral("no temporary folder for the demo");
        return false;
    }
    QDir(temp.path()).mkdir("demo");
    const QDir texts(":/demo/demo");
    for (const QString& name : texts.entryList(QDir::Files)) {
        const QString to = temp.path() + "/demo/" + name;
        if (!QFile::copy(texts.filePath(name), to)) {
            error = QStringLiteral("cannot unpack the demo text ") + name;
            return false;
        }
    }
    const QString package = temp.path() + "/demo.lxw";
    if (!QFile::copy(":/demo/demo.lxw", package)) {
        error = QStringLiteral("cannot unpack the demo package");
        return false;
    }
    TailList tails;
    WhatTailsWeHave(db, tails, dataFolder);
    const ImportResult r = ImportPackage(db, package, tails);
    if (r.outcome != ImportOutcome::Imported) {
        error = r.error.isEmpty() ? QStringLiteral("the demo package was refused") : r.error;
        return false;
    }
    const TailTextsCopy copy = CopyTailTexts(package, r.tail, dataFolder);
    if (!copy.error.isEmpty()) {
        error = copy.error;
        return false;
    }
    return true;
}
