#pragma once
// The small preference files beside the settings file are "key=value" lines;
// lines starting with "#" and lines without a key are passed over.
#include <QByteArray>
#include <functional>

// Calls `take` with the key and value (both trimmed) of every such line.
void ForEachKeyValue(const QByteArray& text,
                     const std::function<void(const QByteArray& key, const QByteArray& value)>& take);
