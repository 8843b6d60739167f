#pragma once
// A speech engine as the windows see it: a small interface, so that the
// windows are tested against a fake and the real engine lives in its own
// library (src/speech).
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

enum class SpeechProblem { None, NoEngine, NoVoice, NoAudio };

class Speaker {
public:
    virtual ~Speaker() = default;
    // None when the engine can speak; otherwise what is missing, with the
    // engine's own message (may be empty).
    virtual SpeechProblem problem() const = 0;
    virtual QString problemDetail() const = 0;
    // The engine and voice in use, e.g. "flite, slt (en_US)"; empty without one.
    virtual QString description() const = 0;
    // Starts speaking `text` (already plain, see SpokenText.h) and returns at
    // once; whatever was being spoken stops.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    // -1 (slowest) .. 0 (normal) .. 1 (fastest).
    virtual void setRate(double rate) = 0;
    // False for an engine that speaks at its own pace whatever the rate.
    virtual bool canChangeRate() const = 0;

    // Called when problem() changed while speaking (say, the audio device went).
    std::function<void()> problemChanged;
};

// The voice for the learner among voices of the given locales: one of
// `preferred` (the system locale) when it is English, else British or
// American English, else any English voice; -1 when none is English.
int ChooseEnglishVoice(const QList<QLocale>& voices, const QLocale& preferred);

// The hint of the speech controls when nothing can speak: what is missing
// and what to install; empty for SpeechProblem::None.
QString SpeechProblemHint(SpeechProblem problem, const QString& detail, bool russian);
