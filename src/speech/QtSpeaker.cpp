#include "speech/QtSpeaker.h"

#include <QEventLoop>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

#include "app/SpeechPrefs.h"
#include "texts/SpokenText.h"

QString PreferredSpeechEngine(const QStringList& engines)
{
    if (engines.contains(QStringLiteral("flite")))
        return QStringLiteral("flite");
    return engines.isEmpty() ? QString() : engines.first();
}

QtSpeaker::QtSpeaker(const QString& engine, QObject* parent) : QObject(parent)
{
    const QString name =
        engine.isEmpty() ? PreferredSpeechEngine(QTextToSpeech::availableEngines()) : engine;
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
    // No audio device: the engine says so at once, in the Ready state.
    if (m_tts->errorReason() == QTextToSpeech::ErrorReason::Playback
        || m_tts->state() == QTextToSpeech::Error)
        setProblem(SpeechProblem::NoAudio, m_tts->errorString());
    connect(m_tts, &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason reason, const QString& message) {
                setProblem(reason == QTextToSpeech::ErrorReason::Playback
                               ? SpeechProblem::NoAudio
                               : SpeechProblem::NoVoice,
                           message);
            });
}

QtSpeaker::~QtSpeaker()
{
    // Closing while speaking: Qt 6.4's flite engine must not be destroyed
    // while its thread synthesises, so it is stopped and the stop awaited
    // first (the thread takes the stop once the text in hand is done).
    if (m_tts && m_tts->state() == QTextToSpeech::Speaking)
        AwaitStop(m_tts);
}

void AwaitStop(QTextToSpeech* tts)
{
    QEventLoop loop;
    QObject::connect(tts, &QTextToSpeech::stateChanged, &loop,
                     [&loop](QTextToSpeech::State state) {
                         if (state != QTextToSpeech::Speaking)
                             loop.quit();
                     });
    // A guard, should an engine never report the stop.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    tts->stop(QTextToSpeech::BoundaryHint::Immediate);
    if (tts->state() == QTextToSpeech::Speaking)
        loop.exec();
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
    if (m_tts->state() == QTextToSpeech::Speaking)
        m_tts->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_tts->say(text);
}

void QtSpeaker::stop()
{
    if (m_tts && m_tts->state() == QTextToSpeech::Speaking)
        m_tts->stop(QTextToSpeech::BoundaryHint::Immediate);
}

bool QtSpeaker::canChangeRate() const
{
    // Qt 6.4's flite engine breaks its audio stream at any rate but the normal
    // one (an "Audio streaming error", at times a crash in its synthesis
    // thread, with a sound server running): it speaks at its own rate.
    return m_tts && m_tts->engine() != QStringLiteral("flite");
}

void QtSpeaker::setRate(double rate)
{
    if (canChangeRate())
        m_tts->setRate(std::clamp(rate, -1.0, 1.0));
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
        err << "lexorin: " << SpeechProblemHint(problem, speaker.problemDetail(), false)
            << Qt::endl;
        return 1;
    }
    speaker.setRate(ReadSpeechPrefs(SpeechPrefsPath()).rate());
    QTextToSpeech* tts = speaker.engine();
    QEventLoop loop;
    bool started = false;
    QObject::connect(tts, &QTextToSpeech::stateChanged, &loop,
                     [&](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Speaking)
                             started = true;
                         else if (state == QTextToSpeech::Error || started)
                             loop.quit();
                     });
    // A guard, should an engine never report the end: far longer than the
    // longest text takes.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    out << "Saying \"" << spoken << "\" with " << speaker.description() << Qt::endl;
    speaker.say(spoken);
    if (tts->state() != QTextToSpeech::Error)
        loop.exec();
    if (speaker.problem() == SpeechProblem::NoAudio)
        err << "lexorin: " << SpeechProblemHint(SpeechProblem::NoAudio, speaker.problemDetail(), false)
            << " The text was queued on the engine." << Qt::endl;
    return 0;
}
