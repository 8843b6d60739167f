/*
 * Picks an English voice from a list of locales and words the hint shown when speech is
 * unavailable. Neither function keeps state or touches an engine: the caller applies the index and
 * shows the text.
 */
#include "speech/Speaker.h"

int ChooseEnglishVoice(const QList<QLocale>& voices, const QLocale& preferred)
{
    // Gives the first English entry that passes the test, so ties go to the earlier voice. With
    // de_DE, en_US, en_GB and a German system locale the result is 2: the British pass runs before
    // the American one.
    auto find = [&](auto&& fits) {
        for (int i = 0; i < voices.size(); ++i)
            if (voices.at(i).language() == QLocale::English && fits(voices.at(i)))
                return i;
        return -1;
    };
    int i = -1;
    if (preferred.language() == QLocale::English)
        i = find([&](const QLocale& l) { return l.territory() == preferred.territory(); });
    if (i < 0)
        i = find([](const QLocale& l) { return l.territory() == QLocale::UnitedKingdom; });
    if (i < 0)
        i = find([](const QLocale& l) { return l.territory() == QLocale::UnitedStates; });
    if (i < 0)
        i = find([](const QLocale&) { return true; });
    return i;
}

QString SpeechProblemHint(SpeechProblem problem, const QString& detail, bool russian)
{
    auto text = [russian](const char* ru, const char* en) { return QString::fromUtf8(russian ? ru : en); };
    switch (problem) {
    case SpeechProblem::None:
        break;
    case SpeechProblem::NoEngine:
        return text("Озвучивание недоступно: нет движка речи. Установите пакет "
                    "qt6-speech-flite-plugin.",
                    "Speech unavailable: no speech engine. Install the package "
                    "qt6-speech-flite-plugin.");
    case SpeechProblem::NoVoice:
        return text("Озвучивание недоступно: нет английского голоса. Установите пакет "
                    "qt6-speech-flite-plugin.",
                    "Speech unavailable: no English voice. Install the package "
                    "qt6-speech-flite-plugin.");
    case SpeechProblem::NoAudio:
        // The sentence is joined from parts so that the engine's message stands in brackets before
        // the full stop; an empty message leaves no empty brackets.
        return text("Озвучивание недоступно: нет звукового устройства", "Speech unavailable: no audio device")
            + (detail.isEmpty() ? QString() : " (" + detail + ")")
            + text(". Подключите звуковое устройство (и сервер pulseaudio).",
                   ". Connect a sound device (and a pulseaudio server).");
    }
    return {};
}
