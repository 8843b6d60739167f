#pragma once
// Reading a whole file from the data folder or a chosen package, safely: only
// a regular file (after following links) is read, it is opened without
// blocking, and no more than a limit suited to its kind is read. A FIFO, a
// device, a folder or an oversized file reads like a missing one.
#include <QByteArray>
#include <QString>
#include <optional>

// Limits by kind of file (the settings file has its own, SettingsMaxBytes).
constexpr qint64 TextFileMaxBytes = qint64(64) << 20;   // tail texts and meaning files
constexpr qint64 PackageFileMaxBytes = qint64(64) << 20;   // *.lxw packages

// Why a file could not be read: an errno value, or one of these.
constexpr int NotARegularFile = -1;
constexpr int FileTooLarge = -2;

// The file's bytes; nullopt when it cannot be opened, is not a regular file,
// or holds more than maxBytes. `reason`, when given, receives why.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, int* reason = nullptr);

// The same file read piece by piece, for a file too large to hold whole
// (a package): opened and checked as ReadRegularFile does, and never more
// than maxBytes read from it, however it grows meanwhile.
class RegularFileReader {
public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // false when the file cannot be opened, is not a regular file or is
    // larger than maxBytes; `reason`, when given, receives why.
    bool open(const QString& path, qint64 maxBytes, int* reason = nullptr);
    // Up to `size` bytes into `buffer`: how many, 0 at the end of the file,
    // -1 when reading failed or the file grew past maxBytes (`reason`
    // receives an errno value or FileTooLarge).
    qsizetype read(char* buffer, qsizetype size, int* reason = nullptr);
    qint64 size() const { return m_size; }   // when it was opened
    qint64 bytesRead() const { return m_read; }

private:
    int m_fd = -1;
    qint64 m_max = 0;
    qint64 m_size = 0;
    qint64 m_read = 0;
};
