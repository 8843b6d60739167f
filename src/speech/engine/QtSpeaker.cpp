#include "speech/engine/QtSpeaker.h"

#include <QEventLoop>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>
#include <cmath>

#include "speech/SpeechPrefs.h"
#include "texts/SpokenText.h"

QString PreferredSpeechEngine(const QStringList& engines)
{
    if (engines.contains(QStringLiteral("flite")))
        return QStringLiteral("flite");
    return engines.isEmpty() ? QString() : engines.first();
}

QtSpeaker::QtSpeaker(const QString& engine, QObject* parent)
    : QObject(parent),
      m_turns(
          [this](const QString& text, double rate) {
              if (m_canChangeRate)
                  m_tts->setRate(rate);
              m_tts->say(text);
          },
          [this] { m_tts->stop(QTextToSpeech::BoundaryHint::Immediate); }, SpeechTurns::Pauses {})
{
    const QString name = engine.isEmpty() ? PreferredSpeechEngine(QTextToSpeech::availableEngines()) : engine;
    if (name.isEmpty()) {
        setProblem(SpeechProblem::NoEngine, {});
        return;
    }
    m_tts = new QTextToSpeech(name, this);
    // Qt 6.4's flite engine reports Initialization as its error reason after a
    // good start too; only an engine in the Error state failed to start.
    if (m_tts->engine().isEmpty()
        || (m_tts->state() == QTextToSpeech::Error
            && m_tts->errorReason() == QTextToSpeech::ErrorReason::Initialization)) {
        setProblem(SpeechProblem::NoEngine, m_tts->errorString());
        return;
    }
    QList<QVoice> voices = m_tts->availableVoices();
    QList<QLocale> locales;
    for (const QVoice& v : voices)
        locales += v.locale();
    const int chosen = ChooseEnglishVoice(locales, QLocale::system());
    if (chosen < 0) {
        // Engines that list voices by the current locale only: ask for English.
        m_tts->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        voices = m_tts->availableVoices();
        locales.clear();
        for (const QVoice& v : voices)
            locales += v.locale();
        const int english = ChooseEnglishVoice(locales, QLocale::system());
        if (english < 0) {
            setProblem(SpeechProblem::NoVoice, {});
            return;
        }
        m_tts->setVoice(voices.at(english));
    } else {
        m_tts->setVoice(voices.at(chosen));
    }
    // An engine that keeps a rate it is given can speak slower; the probe
    // leaves the engine at its normal rate.
    m_tts->setRate(-0.5);
    m_canChangeRate = std::abs(m_tts->rate() + 0.5) < 0.01;
    m_tts->setRate(0);
    // No audio device: the engine says so at once, in the Ready state.
    if (m_tts->errorReason() == QTextToSpeech::ErrorReason::Playback
        || m_tts->state() == QTextToSpeech::Error)
        setProblem(SpeechProblem::NoAudio, m_tts->errorString());
    connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking)
            m_turns.audioStarted();
        else if (state == QTextToSpeech::Ready)
            m_turns.ended();
    });
    connect(m_tts, &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason reason, const QString& message) {
                switch (reason) {
                case QTextToSpeech::ErrorReason::Playback:
                    // A stream that broke after its audio started is tried
                    // again; no audio at all means no device.
                    if (!m_turns.audioFailed())
                        setProblem(SpeechProblem::NoAudio, message);
                    break;
                case QTextToSpeech::ErrorReason::Input:
                    // This text could not be synthesised; the next one may be.
                    m_turns.refused();
                    break;
                default:
                    m_turns.refused();
                    setProblem(SpeechProblem::NoVoice, message);
                    break;
                }
            });
}

QtSpeaker::~QtSpeaker()
{
    // Closing while speaking: Qt 6.4's flite engine must not be destroyed
    // while its thread synthesises or handles a stop, so the text in hand is
    // stopped and the engine left to settle first.
    if (m_tts) {
        m_turns.stop();
        awaitIdle(3000);
    }
}

void QtSpeaker::awaitIdle(int guardMs)
{
    if (!m_turns.busy())
        return;
    QEventLoop loop;
    m_turns.idle = [&loop] { loop.quit(); };
    // A guard, should an engine never report the end.
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_turns.idle = nullptr;
}

void QtSpeaker::setProblem(SpeechProblem problem, const QString& detail)
{
    const bool changed = problem != m_problem || detail != m_detail;
    m_problem = problem;
    m_detail = detail;
    if (changed && problemChanged)
        problemChanged();
}

QString QtSpeaker::description() const
{
    if (!m_tts || m_problem == SpeechProblem::NoEngine)
        return {};
    const QVoice v = m_tts->voice();
    return m_tts->engine() + ", " + v.name() + " (" + v.locale().name() + ")";
}

void QtSpeaker::say(const QString& text)
{
    if (!m_tts || m_problem == SpeechProblem::NoEngine || m_problem == SpeechProblem::NoVoice)
        return;
    m_turns.speak(text);
}

void QtSpeaker::stop()
{
    if (m_tts)
        m_turns.stop();
}

void QtSpeaker::setRate(double rate)
{
    m_turns.setRate(rate);
}

int SayFromCommandLine(const QString& text, QTextStream& out, QTextStream& err)
{
    const QString spoken = SpokenWord(text);
    if (spoken.isEmpty()) {
        err << "lexorin: --say: nothing to say" << Qt::endl;
        return 2;
    }
    QtSpeaker speaker;
    const SpeechProblem problem = speaker.problem();
    if (problem == SpeechProblem::NoEngine || problem == SpeechProblem::NoVoice) {
        err << "lexorin: " << SpeechProblemHint(problem, speaker.problemDetail(), false) << Qt::endl;
        return 1;
    }
    speaker.setRate(ReadSpeechPrefs(SpeechPrefsPath()).rate());
    out << "Saying \"" << spoken << "\" with " << speaker.description() << Qt::endl;
    speaker.say(spoken);
    // A guard, should an engine never report the end: far longer than the
    // longest text takes.
    speaker.awaitIdle(60000);
    if (speaker.problem() == SpeechProblem::NoAudio)
        err << "lexorin: " << SpeechProblemHint(SpeechProblem::NoAudio, speaker.problemDetail(), false)
            << " The text was queued on the engine." << Qt::endl;
    return 0;
}
