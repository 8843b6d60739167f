// lexorin-seed DATA_FOLDER PACKAGE.lxw TAIL_HTML_FOLDER
//
// Prepares a data folder: creates LexorinDB.db with its tables when missing,
// imports the package through the program's own import, and copies the tail's
// HTML files into DATA_FOLDER/<tail name>/.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextStream>

#include "app/Globals.h"
#include "store/Database.h"
#include "store/Package.h"
#include "store/Tails.h"

// Works in one pass: check the arguments, import the package into the database, then copy the HTML
// files. Each failure it detects goes through Fail, which prints to stderr and gives exit code 1.
// Files are copied only after an Imported outcome, because the target folder is named after the
// tail that the import returns.
static int Fail(const QString& message)
{
    QTextStream(stderr) << "lexorin-seed: " << message << Qt::endl;
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: lexorin-seed DATA_FOLDER PACKAGE.lxw TAIL_HTML_FOLDER");
    const QString dataFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString package = QString::fromLocal8Bit(argv[2]);
    const QString htmlFolder = QString::fromLocal8Bit(argv[3]);

    if (!QDir().mkpath(dataFolder))
        return Fail("cannot create " + dataFolder);
    // Later paths are joined by plain concatenation, so the slash is required: "/data" becomes
    // "/data/", giving "/data/LexorinDB.db".
    DataFolder = dataFolder + '/';
    if (!QFileInfo(htmlFolder).isDir())
        return Fail("no such folder: " + htmlFolder);

    // Declared outside the try block because the outcome, error and tail name are read after db
    // has gone out of scope.
    ImportResult result;
    try {
        Database db;
        db.open(DataFolder + "LexorinDB.db");
        db.ensureSchema();
        TailList tails;
        WhatTailsWeHave(db, tails);
        result = ImportPackage(db, package, tails);
    } catch (const DbError& e) {
        return Fail(e.message());
    }
    switch (result.outcome) {
    case ImportOutcome::Imported:
        break;
    case ImportOutcome::AlreadyInDatabase:
        return Fail("The tail is already in the database");
    case ImportOutcome::NumberTaken:
        return Fail(result.error);
    case ImportOutcome::Damaged:
        return Fail(result.error.isEmpty() ? QString("File is damaged.") : result.error);
    }

    // The name passed the package's check: lower-case Latin letters and digits only.
    const QString target = DataFolder + result.tail;
    if (!QDir().mkpath(target))
        return Fail("cannot create " + target);
    // Subfolders are not searched; with no matching file the loop is skipped and the run still
    // succeeds.
    const QStringList files = QDir(htmlFolder).entryList(
        {"*.htm", "*.html", "*.HTM", "*.HTML"}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QString to = target + '/' + name;
        // QFile::copy refuses to overwrite, so an existing copy must go first; a failed remove is
        // harmless when there was none.
        QFile::remove(to);
        if (!QFile::copy(htmlFolder + '/' + name, to))
            return Fail("cannot copy " + name + " to " + target);
    }
    QTextStream(stdout) << "imported tail " << result.tail << " into " << DataFolder << Qt::endl;
    return 0;
}
