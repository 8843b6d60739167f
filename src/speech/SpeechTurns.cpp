/*
 * Holds at most one text behind the one in hand and decides when the engine gets a text or a stop.
 * Requests and engine reports record what is wanted; next() alone calls m_say and m_stop, at once
 * or when the m_alone timer runs out. While that timer runs, a newer text replaces the waiting
 * one.
 */
#include "speech/SpeechTurns.h"

#include <algorithm>
#include <utility>

SpeechTurns::SpeechTurns(SayFunction say, StopFunction stop, Pauses pauses, QObject* parent)
    : QObject(parent), m_say(std::move(say)), m_stop(std::move(stop)), m_pauses(pauses)
{
    m_alone.setSingleShot(true);
    connect(&m_alone, &QTimer::timeout, this, [this] { next(); });
}

double SpeechTurns::RateOfTry(double rate, int attempt)
{
    // Small steps: the learner hardly hears them, yet the stream differs.
    static constexpr double Step[MaxTries] = {0, 0.03, -0.03, 0.06};
    const double step = Step[std::clamp(attempt, 0, MaxTries - 1)];
    rate = std::clamp(rate, -1.0, 1.0);
    // At an end of the range the step goes the other way, not nowhere.
    const double tried = rate + step;
    // At rate 1 the second try would be 1.03, so it becomes 0.97.
    return tried > 1.0 || tried < -1.0 ? rate - step : tried;
}

void SpeechTurns::setRate(double rate)
{
    m_rate = std::clamp(rate, -1.0, 1.0);
}

bool SpeechTurns::busy() const
{
    return !m_inHand.isEmpty() || !m_waiting.isEmpty() || m_alone.isActive();
}

void SpeechTurns::speak(const QString& text)
{
    if (text.isEmpty())
        return;
    m_waiting = text;
    m_waitingAttempt = 0;
    // Handing over the new text cuts the old one, so a stop still pending is dropped; otherwise it
    // would outlive its purpose.
    m_stopWanted = false;
    if (!m_alone.isActive())
        next();
}

void SpeechTurns::stop()
{
    m_waiting.clear();
    if (m_inHand.isEmpty())
        return;
    m_stopWanted = true;
    if (!m_alone.isActive())
        next();
}

void SpeechTurns::audioStarted()
{
    if (!m_inHand.isEmpty())
        m_heard = true;
}

void SpeechTurns::ended()
{
    // Before its own audio started, the end is that of the text it cut.
    if (m_inHand.isEmpty() || !m_heard)
        return;
    drop();
    if (!m_alone.isActive())
        next();
}

bool SpeechTurns::audioFailed()
{
    if (m_inHand.isEmpty())
        return true;   // a late report about a text already stopped
    const bool heard = m_heard;
    // A newer waiting text takes precedence over a retry. Attempts count from 0, so the one
    // numbered 3 is the last.
    if (heard && m_attempt + 1 < MaxTries && m_waiting.isEmpty()) {
        m_waiting = m_inHand;
        m_waitingAttempt = m_attempt + 1;
    }
    drop();
    leaveAlone(m_pauses.settle);
    return heard;
}

void SpeechTurns::refused()
{
    if (m_inHand.isEmpty())
        return;
    drop();
    leaveAlone(m_pauses.settle);
}

void SpeechTurns::leaveAlone(int ms)
{
    // A pause is only ever lengthened: a short settle time must not cut a longer synthesis time
    // still running.
    if (!m_alone.isActive() || m_alone.remainingTime() < ms)
        m_alone.start(ms);
}

void SpeechTurns::drop()
{
    m_inHand.clear();
    m_heard = false;
    m_stopWanted = false;
}

void SpeechTurns::next()
{
    if (!m_waiting.isEmpty()) {
        m_inHand = std::exchange(m_waiting, QString());
        m_attempt = std::exchange(m_waitingAttempt, 0);
        m_heard = false;
        m_stopWanted = false;
        // Ten characters give 200 + 4 * 10 = 240 ms. The timer starts before m_say, so a report
        // arriving during that call already finds the engine left alone.
        leaveAlone(m_pauses.synthesis + m_pauses.synthesisPerChar * int(m_inHand.size()));
        m_say(m_inHand, RateOfTry(m_rate, m_attempt));
        return;
    }
    if (m_stopWanted) {
        // Cleared before m_stop, so that the engine's report of this stop finds no text in hand
        // and is ignored.
        drop();
        leaveAlone(m_pauses.settle);
        m_stop();
        return;
    }
    if (m_inHand.isEmpty() && idle)
        idle();
}
