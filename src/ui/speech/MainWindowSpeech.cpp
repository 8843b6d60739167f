// Speech in the main window: the controls the speech follows, and the
// speaker handed over at start.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/WordMode.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "speech/engine/QtSpeaker.h"
#include "ui/options/FontForm.h"
#include "ui/speech/WordSpeech.h"

SpokenWordView TForm1::SpokenWord() const
{
    return {m_parts->transcription->SpokenBox(), WordWindow, m_parts->words->NextForSpeech()};
}

void InstallSpeech(TForm1* form, TFontForm* fontForm)
{
    form->app.speech = std::make_unique<WordSpeech>(
        form, fontForm, [] { return std::make_unique<QtSpeaker>(); }, SpeechPrefsPath());
}
