#pragma once
// The speech engine of Qt's speech module behind the Speaker interface: the
// offline flite engine when it is installed, else whatever engine Qt finds,
// with an English voice chosen by the system locale.
#include <QObject>
#include <QTextStream>
#include <memory>

#include "app/Speaker.h"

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
    bool canChangeRate() const override;

    // The engine object (null without an engine), for the command line.
    QTextToSpeech* engine() const { return m_tts; }

private:
    void setProblem(SpeechProblem problem, const QString& detail);

    QTextToSpeech* m_tts = nullptr;
    SpeechProblem m_problem = SpeechProblem::None;
    QString m_detail;
};

// Stops `tts` and waits until the engine took the stop (at most 3 seconds):
// Qt 6.4's flite engine crashes when destroyed while it synthesises.
void AwaitStop(QTextToSpeech* tts);

// The engine Qt should use: "flite" when listed, else the first one, else "".
QString PreferredSpeechEngine(const QStringList& engines);

// lexorin --say TEXT: speaks the text as a word through the windows' path
// (SpokenWord, the engine choice) and waits until it has been spoken or the
// engine gave up. Returns 0 when the text was queued on an engine (a missing
// audio device is reported on `err` but is no failure), 1 when no engine or
// no English voice is installed, 2 when there is nothing to say.
int SayFromCommandLine(const QString& text, QTextStream& out, QTextStream& err);
