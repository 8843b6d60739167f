#pragma once
// Reading a whole file from the data folder or a chosen package, safely: only
// a regular file (after following links) is read, it is opened without
// blocking, and no more than a limit suited to its kind is read. A FIFO, a
// device, a folder or an oversized file reads like a missing one.
#include <QByteArray>
#include <QString>
#include <optional>

// Limits by kind of file (the settings file has its own, SettingsMaxBytes).
constexpr qint64 TextFileMaxBytes = qint64(64) << 20;      // tail texts and meaning files
constexpr qint64 PackageFileMaxBytes = qint64(64) << 20;   // *.lxw packages

// Why a file could not be read: an errno value, or one of these.
constexpr int NotARegularFile = -1;
constexpr int FileTooLarge = -2;

// The file's bytes; nullopt when it cannot be opened, is not a regular file,
// or holds more than maxBytes. `reason`, when given, receives why.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes,
                                          int* reason = nullptr);
