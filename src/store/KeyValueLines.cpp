/*
 * Passes key and value pairs to a callback in text order, duplicates included; the first '='
 * splits, so "a=b=c" gives "a" and "b=c".
 */
#include "store/KeyValueLines.h"

#include <QList>

void ForEachKeyValue(const QByteArray& text,
                     const std::function<void(const QByteArray& key, const QByteArray& value)>& take)
{
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith('#') || eq <= 0)
            continue;
        take(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}
