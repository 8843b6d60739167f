#pragma once
// The learner's speech preferences. They live in a file of their own in the
// per-user configuration folder, so the settings file keeps its fixed format.
#include <QString>

#include "store/FileWrite.h"

struct SpeechPrefs {
    bool speakOnNext = false;   // say every new word as Next shows it
    int ratePercent = -20;   // -100 .. 100; a little slower than normal
    double rate() const { return ratePercent / 100.0; }
    bool operator==(const SpeechPrefs&) const = default;
};

constexpr int MinSpeechRatePercent = -60;
constexpr int MaxSpeechRatePercent = 40;

// <generic configuration folder>/lexorin/speech.conf
QString SpeechPrefsPath();

// The file holds a few short lines: a larger one is not this file.
constexpr qint64 SpeechPrefsMaxBytes = 4096;

// The preferences of the file; defaults for a missing file, one that is not a
// regular file or is larger than SpeechPrefsMaxBytes (read like every other
// file, ReadRegularFile), a missing or unreadable line; values out of range
// are brought into range.
SpeechPrefs ReadSpeechPrefs(const QString& path);

// Writes the file whole or not at all (WriteFileWhole; the folder is created
// when missing); false, with `fault` when given, when it could not be written.
bool WriteSpeechPrefs(const QString& path, const SpeechPrefs& prefs, FileFault* fault = nullptr);
