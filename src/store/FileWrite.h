#pragma once
// Writing a file whole or not at all, and what the learner is told when a file
// could not be read, written or given its folder.
//
// Every file the program writes goes through WriteFileWhole: the bytes go to
// a new temporary file beside the target, every write, the sync and the close
// are checked, and only a complete file is renamed over the target. A failure
// at any step removes the temporary file and leaves the target as it was.
#include <QByteArray>
#include <QString>

#include "store/LearnerMessage.h"

// What went wrong with a file; empty (false) when nothing did.
struct FileFault {
    enum class Step { None, Read, Write, MakeFolder };
    Step step = Step::None;
    QString path;   // the file or folder concerned
    int reason = 0;   // an errno value, or NotARegularFile, FileTooLarge, NotAFolder
    qint64 limit = 0;   // the size limit, with FileTooLarge
    explicit operator bool() const { return step != Step::None; }
};

// A folder's place holds something else (a file, a link).
constexpr int NotAFolder = -3;

// Writes `bytes` as the file `path` whole, or leaves what was there untouched
// and says why. A link, a FIFO or another special file in the file's place is
// replaced by the new regular file, never written through; a folder there is
// a failure. A regular file that was there keeps its permission bits.
FileFault WriteFileWhole(const QString& path, const QByteArray& bytes);

// Makes the folder and its missing parents (links to folders are followed).
// Something other than a folder in the place of one is a failure.
FileFault MakeFolder(const QString& path);

// The reason alone, in words: "no space left on the disk", "permission denied".
QString FileFaultReason(const FileFault& fault, bool russian);
// The whole sentence: what could not be done with which file, and why.
QString FileFaultText(const FileFault& fault, bool russian);
LearnerMessage FileFaultMessage(const FileFault& fault);
