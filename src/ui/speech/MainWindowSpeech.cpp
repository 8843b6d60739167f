// Speech in the main window: the speak key and the speaker handed over at start.
#include "ui/main/MainWindow.h"

#include "speech/engine/QtSpeaker.h"
#include "ui/speech/WordSpeech.h"

void TForm1::SetSpeech(WordSpeech* speech)
{
    delete m_speech;
    m_speech = speech;
}

void TForm1::SpeakCurrent()
{
    if (m_speech)
        m_speech->speakCurrent();
}

void InstallSpeech(TForm1* form, QWidget* fontForm)
{
    form->SetSpeech(new WordSpeech(
        form, fontForm, [] { return std::make_unique<QtSpeaker>(); }, SpeechPrefsPath()));
}
