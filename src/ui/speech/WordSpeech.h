#pragma once
// Speech in the windows: the current word or phrase of the main window spoken
// on a click on the transcription box or the word window, on the speak key
// and, when the learner wants it, on Next; and the small speech window with
// its preferences, opened from the fonts window.
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

#include "speech/Speaker.h"
#include "speech/SpeechPrefs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class QTextEdit;
class TForm1;
class TFontForm;

using SpeakerFactory = std::function<std::unique_ptr<Speaker>()>;

// The controls of the main window that the speech follows, lent by the
// window (TForm1::SpokenWord()) for as long as the speech lives.
struct SpokenWordView {
    QWidget* transcription = nullptr;   // a click speaks; its hint says how
    QTextEdit* wordWindow = nullptr;   // likewise; a change of its text stops the speaking
    QPushButton* next = nullptr;   // after Next the new word is spoken, when wanted
};

class WordSpeech : public QObject {
public:
    // The speaker is made by `factory` when first needed; the preferences are
    // read from `prefsPath` and written back there when changed.
    WordSpeech(TForm1* form, TFontForm* fontForm, SpeakerFactory factory, QString prefsPath);
    ~WordSpeech() override;

    // The speak key, a click on the word: speaks what the word window shows.
    void speakCurrent();
    // What speakCurrent would say now (empty: nothing).
    QString currentText() const;
    void stop();

    Speaker& speaker();
    bool canSpeak();   // the speaker has no problem
    QString hint();   // the hint of the speech controls
    const SpeechPrefs& prefs() const { return m_prefs; }
    void setPrefs(const SpeechPrefs& prefs);   // applied and written at once

    // The texts of the speech button and window in the interface language of
    // the moment (the language switch calls it).
    void retranslate() { updateControls(); }

    // The speech window (objectName "SpeechForm"), made on first use.
    QWidget* window();
    void showWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void updateControls();
    // Speaking was asked for and there is no sound device: said once a sitting.
    void tellNoAudio();

    TForm1* m_form;
    SpokenWordView m_view;
    SpeakerFactory m_factory;
    std::unique_ptr<Speaker> m_speaker;
    QString m_prefsPath;
    SpeechPrefs m_prefs;
    QPoint m_pressAt;
    bool m_toldNoAudio = false;

    QWidget* m_window = nullptr;
    QLabel* m_stateLabel = nullptr;
    QCheckBox* m_onNextBox = nullptr;
    QLabel* m_rateLabel = nullptr;
    QSlider* m_rateSlider = nullptr;
    QLabel* m_rateHint = nullptr;   // shown when the voice keeps its own pace
    QPushButton* m_sayButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

// Hands the main window its speech: the engine of Qt's speech module, made on
// first use, and the preferences of SpeechPrefsPath(); the speech window's
// button goes into the fonts window.
void InstallSpeech(TForm1* form, TFontForm* fontForm);
