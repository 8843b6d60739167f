/*
 * Stores the speech preferences as lines of integers. Reading starts from the defaults and
 * replaces only what it can parse; writing puts out both keys in the form the reader takes.
 */
#include "speech/SpeechPrefs.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "store/FileRead.h"
#include "store/KeyValueLines.h"

QString SpeechPrefsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lexorin/speech.conf";
}

SpeechPrefs ReadSpeechPrefs(const QString& path)
{
    SpeechPrefs prefs;
    // "key=value" lines.
    const std::optional<QByteArray> data = ReadRegularFile(path, SpeechPrefsMaxBytes);
    if (!data)
        return prefs;
    ForEachKeyValue(*data, [&](const QByteArray& key, const QByteArray& value) {
        bool ok = false;
        const int n = value.toInt(&ok);
        // A value that is no integer changes nothing: "rate_percent=fast" keeps -20, while
        // "rate_percent=90" is brought down to 40.
        if (!ok)
            return;
        if (key == "speak_on_next")
            prefs.speakOnNext = n != 0;
        else if (key == "rate_percent")
            prefs.ratePercent = std::clamp(n, MinSpeechRatePercent, MaxSpeechRatePercent);
    });
    return prefs;
}

bool WriteSpeechPrefs(const QString& path, const SpeechPrefs& prefs, FileFault* fault)
{
    FileFault f = MakeFolder(QFileInfo(path).absolutePath());
    // A FileFault that tests true is a failure, so the file is written only once its folder is
    // there, and `f` holds the first fault met.
    if (!f) {
        const QByteArray text = "# Lexorin speech preferences\n"
                                "speak_on_next="
            + QByteArray::number(prefs.speakOnNext ? 1 : 0)
            + "\nrate_percent=" + QByteArray::number(prefs.ratePercent) + "\n";
        f = WriteFileWhole(path, text);
    }
    if (fault)
        *fault = f;
    return !f;
}
