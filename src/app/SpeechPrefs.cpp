/*
 * Keeps the speech preferences in a small key=value text file and reads it leniently: an unusable
 * line is skipped. Reading starts from the defaults and overwrites them line by line, so when a
 * key is repeated the last usable line wins.
 */
#include "app/SpeechPrefs.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "store/FileRead.h"

QString SpeechPrefsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + "/lexorin/speech.conf";
}

SpeechPrefs ReadSpeechPrefs(const QString& path)
{
    SpeechPrefs prefs;
    // "key=value" lines.
    const std::optional<QByteArray> data = ReadRegularFile(path, SpeechPrefsMaxBytes);
    if (!data)
        return prefs;
    for (const QByteArray& raw : data->split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // An eq of -1 means no "=" and 0 means an empty key.
        if (line.startsWith('#') || eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok)
            continue;
        // A nonzero number turns speaking on. The rate is clamped, so 90 becomes 40 and -90
        // becomes -60.
        if (key == "speak_on_next")
            prefs.speakOnNext = n != 0;
        else if (key == "rate_percent")
            prefs.ratePercent = std::clamp(n, MinSpeechRatePercent, MaxSpeechRatePercent);
    }
    return prefs;
}

bool WriteSpeechPrefs(const QString& path, const SpeechPrefs& prefs, FileFault* fault)
{
    // The folder must exist before the file is written; if making it fails, that fault is the one
    // reported.
    FileFault f = MakeFolder(QFileInfo(path).absolutePath());
    if (!f) {
        const QByteArray text = "# Lexorin speech preferences\n"
                                "speak_on_next=" + QByteArray::number(prefs.speakOnNext ? 1 : 0)
                                + "\nrate_percent=" + QByteArray::number(prefs.ratePercent) + "\n";
        f = WriteFileWhole(path, text);
    }
    if (fault)
        *fault = f;
    return !f;
}
