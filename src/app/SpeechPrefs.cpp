#include "app/SpeechPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

QString SpeechPrefsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + "/lexorin/speech.conf";
}

SpeechPrefs ReadSpeechPrefs(const QString& path)
{
    SpeechPrefs prefs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return prefs;
    // A few short "key=value" lines; anything longer is not this file.
    const QByteArray data = f.read(4096);
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith('#') || eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok)
            continue;
        if (key == "speak_on_next")
            prefs.speakOnNext = n != 0;
        else if (key == "rate_percent")
            prefs.ratePercent = std::clamp(n, MinSpeechRatePercent, MaxSpeechRatePercent);
    }
    return prefs;
}

bool WriteSpeechPrefs(const QString& path, const SpeechPrefs& prefs)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "# Lexorin speech preferences\n"
                            "speak_on_next=" + QByteArray::number(prefs.speakOnNext ? 1 : 0)
                            + "\nrate_percent=" + QByteArray::number(prefs.ratePercent) + "\n";
    return f.write(text) == text.size() && f.commit();
}
