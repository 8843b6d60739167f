#pragma once
// The six text files of a tail found beside its package and copied into the
// tail's folder in the data folder, so that a tail is added in one step.
#include <QString>
#include <QStringList>

#include "store/FileWrite.h"

struct TailTextsCopy {
    bool found = false;   // at least one of the six files lay beside the package
    QStringList copied;   // file names written whole into the tail's folder ("nov.htm", ...)
    QStringList missing;   // base names not found beside the package, or not copied ("cds", ...)
    FileFault fault;   // why copying stopped; what was copied stays
};

// The base names of a tail's text files, in the order they are reported.
const QStringList& TailTextNames();

// Looks for the tail's text files in the folder named after the tail beside the
// package, else beside the package itself, and copies those it finds into
// dataFolder + tail, each written whole or not at all (WriteFileWhole); the
// first failure stops the copying. `tail` must be a checked tail name
// (lower-case Latin letters and digits). Nothing is written outside that
// folder: a tail folder that is a link is refused, a file there that is a link
// is replaced by a regular file, never written through.
TailTextsCopy CopyTailTexts(const QString& packagePath, const QString& tail, const QString& dataFolder);

// What a copy did, for the learner: the files copied into the tail's folder,
// the ones still missing, and which file stopped the copying and why.
QString TailTextsReport(const TailTextsCopy& copy, bool russian);
