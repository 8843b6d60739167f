#pragma once
// The turns of the texts on a speech engine that must not be hurried.
//
// Qt 6.4's flite engine, with a sound server running, fails the audio stream
// ("Audio streaming error") of about one text in five at any rate: the same
// text at the same rate fails every time, at the end of its synthesis, and the
// engine then drops the whole text. And its synthesis thread crashes now and
// then when a stop from the program meets its own handling of such a failure,
// when the engine is destroyed meanwhile, or when a text is started at once
// after a stop. So:
// - a new text is handed over without a stop: the engine cuts the text it is
//   saying itself, in its own thread;
// - while the engine synthesises a text (a time bound by the text's length)
//   and for a moment after a stop or a failure it is left alone: no stop, no
//   new text; of the texts that come meanwhile only the newest is said, and a
//   stop waits for its turn;
// - a text whose stream failed after its audio started is tried again a
//   little faster or slower (the audio device works, the stream did not).
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class SpeechTurns : public QObject {
public:
    using SayFunction = std::function<void(const QString& text, double rate)>;
    using StopFunction = std::function<void()>;

    // How long the engine is left alone, in milliseconds.
    struct Pauses {
        int settle = 300;   // after a stop or a failed text
        int synthesis = 200;   // after a text is handed over ...
        int synthesisPerChar = 4;   // ... and for each of its characters
    };

    // `say` hands a text to the engine at a rate (-1 .. 1), cutting whatever
    // it says; `stop` silences it.
    SpeechTurns(SayFunction say, StopFunction stop, Pauses pauses, QObject* parent = nullptr);

    // The program's requests. A new text cuts the one in hand.
    void speak(const QString& text);
    void stop();
    void setRate(double rate);   // from the next text on

    // The engine's reports about the text in hand.
    void audioStarted();   // its audio is playing
    void ended();   // its audio ended
    // Its audio failed. True when the audio had started: the stream broke,
    // not the device, and the text is tried again (at most MaxTries times in
    // all); false when no audio started for it: there is no audio device.
    bool audioFailed();
    // The engine could not take the text at all; nothing to try again.
    void refused();

    // A text is in hand or waits, or the engine is being left alone.
    bool busy() const;
    bool engineLeftAlone() const { return m_alone.isActive(); }
    // Called when the engine has nothing in hand, nothing waits and it is
    // no longer left alone.
    std::function<void()> idle;

    static constexpr int MaxTries = 4;
    // The rate of the given try (0 = the first): the learner's rate, then a
    // little faster, a little slower, a little faster again; within -1 .. 1.
    static double RateOfTry(double rate, int attempt);

private:
    void leaveAlone(int ms);
    void next();   // the engine is free: the waiting text, the stop, or idle
    void drop();   // nothing in hand any more

    SayFunction m_say;
    StopFunction m_stop;
    Pauses m_pauses;
    QTimer m_alone;
    double m_rate = 0;
    QString m_inHand;   // the text the engine has, until its audio ended
    int m_attempt = 0;   // the try of the text in hand
    bool m_heard = false;   // its audio started
    bool m_stopWanted = false;   // stop it once the engine is free
    QString m_waiting;   // the text to hand over once the engine is free
    int m_waitingAttempt = 0;
};
