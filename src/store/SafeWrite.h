#pragma once
// Writing a whole file safely: into a temporary file beside it, every write
// and the flush checked, then renamed over the old one. On any failure the
// old file stays as it was and `error` says why.
#include <QByteArray>
#include <QString>

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);
