// Speech in the main window: the speak key and the speaker handed over at start.
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "speech/engine/QtSpeaker.h"
#include "ui/speech/WordSpeech.h"

void TForm1::SetSpeech(WordSpeech* speech)
{
    app.speech.reset(speech);
}

WordSpeech* TForm1::Speech() const
{
    return app.speech.get();
}

SpokenWordView TForm1::SpokenWord() const
{
    return {m_transcription->SpokenBox(), WordWindow, NextButton};
}

void TForm1::SpeakCurrent()
{
    if (app.speech)
        app.speech->speakCurrent();
}

void InstallSpeech(TForm1* form, QWidget* fontForm)
{
    form->SetSpeech(new WordSpeech(
        form, fontForm, [] { return std::make_unique<QtSpeaker>(); }, SpeechPrefsPath()));
}
