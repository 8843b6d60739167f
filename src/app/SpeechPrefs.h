#pragma once
// The learner's speech preferences. They live in a file of their own in the
// per-user configuration folder, so the settings file keeps its fixed format.
#include <QString>

struct SpeechPrefs {
    bool speakOnNext = false;   // say every new word as Next shows it
    int ratePercent = -20;      // -100 .. 100; a little slower than normal
    double rate() const { return ratePercent / 100.0; }
    bool operator==(const SpeechPrefs&) const = default;
};

constexpr int MinSpeechRatePercent = -60;
constexpr int MaxSpeechRatePercent = 40;

// <generic configuration folder>/lexorin/speech.conf
QString SpeechPrefsPath();

// The preferences of the file; defaults for a missing file, a missing or
// unreadable line, and values out of range are brought into range.
SpeechPrefs ReadSpeechPrefs(const QString& path);

// Writes the file whole through a temporary file that replaces it (the
// folder is created when missing); false when it could not be written.
bool WriteSpeechPrefs(const QString& path, const SpeechPrefs& prefs);
