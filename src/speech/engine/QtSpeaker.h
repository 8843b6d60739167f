#pragma once
// The speech engine of Qt's speech module behind the Speaker interface: the
// offline flite engine when it is installed, else whatever engine Qt finds,
// with an English voice chosen by the system locale.
#include <QObject>
#include <QTextStream>
#include <memory>

#include "speech/Speaker.h"
#include "speech/SpeechTurns.h"

class QTextToSpeech;

class QtSpeaker : public QObject, public Speaker {
public:
    // `engine` empty: flite when present, else the first engine Qt lists.
    explicit QtSpeaker(const QString& engine = {}, QObject* parent = nullptr);
    ~QtSpeaker() override;

    SpeechProblem problem() const override { return m_problem; }
    QString problemDetail() const override { return m_detail; }
    QString description() const override;
    void say(const QString& text) override;
    void stop() override;
    void setRate(double rate) override;
    bool canChangeRate() const override { return m_canChangeRate; }

    // Runs the event loop until the engine has nothing in hand and is no
    // longer left alone (at most `guardMs`): the text was spoken, stopped or
    // given up (see SpeechTurns.h).
    void awaitIdle(int guardMs);

private:
    void setProblem(SpeechProblem problem, const QString& detail);

    QTextToSpeech* m_tts = nullptr;
    SpeechTurns m_turns;
    SpeechProblem m_problem = SpeechProblem::None;
    QString m_detail;
    bool m_canChangeRate = false;
};

// The engine Qt should use: "flite" when listed, else the first one, else "".
QString PreferredSpeechEngine(const QStringList& engines);

// lexorin --say TEXT: speaks the text as a word through the windows' path
// (SpokenWord, the engine choice) and waits until it has been spoken or the
// engine gave up. Returns 0 when the text was queued on an engine (a missing
// audio device is reported on `err` but is no failure), 1 when no engine or
// no English voice is installed, 2 when there is nothing to say.
int SayFromCommandLine(const QString& text, QTextStream& out, QTextStream& err);
