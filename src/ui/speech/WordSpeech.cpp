/*
 * Speaks the word on show and runs the small window where speech is set. A click on the word, the
 * Next button and the test button each choose a text, ask canSpeak() and hand the text to the
 * engine. That engine is made by the factory at the first need, so m_speaker stays null until
 * speaker() has run, and code that uses the pointer directly must check it or call canSpeak()
 * first. Settings change only through setPrefs, which applies and saves them, and updateControls
 * redraws the window from the settings and the engine's state.
 */
#include "ui/speech/WordSpeech.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "texts/SpokenText.h"
#include "ui/main/MainWindow.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"
#include "ui/options/FontForm.h"

namespace {

// Text spoken by the window's test button when the word window is empty.
const char* const SampleText = "Lexorin";

}   // namespace

// The form's word widgets must exist by now, because SpokenWord() hands over pointers to them that
// are kept and connected here.
WordSpeech::WordSpeech(TForm1* form, TFontForm* fontForm, SpeakerFactory factory, QString prefsPath)
    : m_form(form), m_view(form->SpokenWord()), m_factory(std::move(factory)),
      m_prefsPath(std::move(prefsPath)), m_prefs(ReadSpeechPrefs(m_prefsPath))
{
    m_view.transcription->installEventFilter(this);
    // A text edit receives its mouse events on the viewport, so a filter on the edit itself would
    // miss the clicks.
    m_view.wordWindow->viewport()->installEventFilter(this);
    // A new word, phrase or example stops the one being spoken.
    connect(m_view.wordWindow->document(), &QTextDocument::contentsChanged, this, &WordSpeech::stop);
    // Connected after the drill's own handler: the new word is shown by now.
    connect(m_view.next, &QPushButton::clicked, this, [this] {
        // The setting is read at each click, so changing it needs no reconnecting.
        if (m_prefs.speakOnNext)
            speakCurrent();
    });
    // The program ends while speaking: silence first.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &WordSpeech::stop);
    if (fontForm) {
        // The speech window opens from the fonts window.
        fontForm->AddVoiceButton(this, [this] { showWindow(); });
        connect(fontForm, &TFontForm::shown, this, [this] { updateControls(); });
        updateControls();
    }
}

// The engine is silenced first. The speech window has no parent widget that would delete it, so it
// is deleted here.
WordSpeech::~WordSpeech()
{
    if (m_speaker)
        m_speaker->stop();
    delete m_window;
}

// Makes the engine on the first call and returns the same one afterwards. The stored rate is
// applied here, since setPrefs can pass it on only to an engine that exists.
Speaker& WordSpeech::speaker()
{
    if (!m_speaker) {
        m_speaker = m_factory();
        m_speaker->setRate(m_prefs.rate());
        m_speaker->problemChanged = [this] {
            updateControls();
            // The device went while a word was spoken: told once the engine's signal is over.
            QTimer::singleShot(0, this, [this] { tellNoAudio(); });
        };
        // This leads back into speaker() through canSpeak(), which is harmless only because
        // m_speaker is already set.
        updateControls();
    }
    return *m_speaker;
}

// Not const, because asking may create the engine. After it has returned, m_speaker can be used
// without a check.
bool WordSpeech::canSpeak()
{
    return speaker().problem() == SpeechProblem::None;
}

QString WordSpeech::hint()
{
    const SpeechProblem p = speaker().problem();
    if (p != SpeechProblem::None)
        return SpeechProblemHint(p, speaker().problemDetail(), m_form->prefs.RussianInterface);
    return m_form->prefs.tr("Щелчок или клавиша V: произнести слово", "Click or press V to hear the word");
}

QString WordSpeech::currentText() const
{
    return WhatToSpeak(m_view.wordWindow->toPlainText(), m_form->drill.CurrentWord(),
                       m_form->drill.CurrentPhrase());
}

void WordSpeech::speakCurrent()
{
    const QString text = currentText();
    if (text.isEmpty())
        return;
    if (!canSpeak()) {
        tellNoAudio();
        return;
    }
    // Cuts off what is still being said, so a second click starts the word again.
    m_speaker->stop();
    m_speaker->say(text);
}

void WordSpeech::tellNoAudio()
{
    // Only a missing audio device earns a message box; the other problems appear just in the
    // hints. Both speakCurrent and the engine's own notice come here, and the flag is set before
    // the box opens, so the two cannot show it twice.
    if (m_toldNoAudio || !m_speaker || m_speaker->problem() != SpeechProblem::NoAudio)
        return;
    m_toldNoAudio = true;   // once a sitting: the controls' hint says it from then on
    ShowMessageBox(m_form,
                   SpeechProblemHint(SpeechProblem::NoAudio, m_speaker->problemDetail(),
                                     m_form->prefs.RussianInterface));
}

void WordSpeech::stop()
{
    // Uses the pointer and not speaker(): this runs at every change of the word window's text and
    // must not create an engine just to silence it.
    if (m_speaker)
        m_speaker->stop();
}

void WordSpeech::setPrefs(const SpeechPrefs& prefs)
{
    // Equal settings end here, without writing the file or redrawing.
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    if (m_speaker)
        m_speaker->setRate(m_prefs.rate());
    FileFault fault;
    if (!WriteSpeechPrefs(m_prefsPath, m_prefs, &fault)) {
        // They apply for this run all the same.
        const bool russian = m_form->prefs.RussianInterface;
        m_form->ShowError(Tr(russian, "Настройки речи не сохранены. ", "The speech settings were not saved. ")
                          + FileFaultText(fault, russian));
    }
    updateControls();
}

bool WordSpeech::eventFilter(QObject* watched, QEvent* event)
{
    const bool onWord = watched == m_view.transcription || watched == m_view.wordWindow->viewport();
    if (onWord && event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (onWord && event->type() == QEvent::MouseButtonRelease) {
        // A click, not the end of a selection drag.
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both directions, so 3 across and 4 down count as 7. Below the
        // system's drag distance it is a click; beyond that the learner was selecting text.
        if (e->button() == Qt::LeftButton
            && (e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            speakCurrent();
    } else if (onWord && event->type() == QEvent::ToolTip) {
        // The hint in the language and state of the moment it is shown.
        auto* w = watched == m_view.transcription ? static_cast<QWidget*>(m_view.transcription)
                                                  : static_cast<QWidget*>(m_view.wordWindow);
        // Set before the event goes on to the widget, so the tip that appears already has the new
        // text.
        w->setToolTip(hint());
    } else if (watched == m_window && event->type() == QEvent::Show) {
        updateControls();
    }
    return QObject::eventFilter(watched, event);
}

QWidget* WordSpeech::window()
{
    if (!m_window)
        buildWindow();
    return m_window;
}

void WordSpeech::showWindow()
{
    window()->show();
    m_window->raise();
    m_window->activateWindow();
}

void WordSpeech::buildWindow()
{
    // With CustomizeWindowHint the frame has only the parts listed, so there are no buttons to
    // minimize or maximize a window of fixed size.
    m_window = new QWidget(nullptr,
                           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName("SpeechForm");
    m_window->setFixedSize(340, 190);
    m_stateLabel = Named(new QLabel(m_window), "SpeechStateLabel", 12, 8, 316, 62);
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_onNextBox = Named(new QCheckBox(m_window), "SpeakOnNextBox", 12, 76, 316, 20);
    m_rateLabel = Named(new QLabel(m_window), "SpeechRateLabel", 12, 106, 110, 20);
    m_rateSlider = Named(new QSlider(Qt::Horizontal, m_window), "SpeechRateSlider", 126, 106, 202, 20);
    m_rateSlider->setRange(MinSpeechRatePercent, MaxSpeechRatePercent);
    m_rateSlider->setSingleStep(10);
    m_rateSlider->setPageStep(10);
    m_rateSlider->setTickInterval(20);
    m_rateSlider->setTickPosition(QSlider::TicksBelow);
    m_rateHint = Named(new QLabel(m_window), "SpeechRateHint", 12, 128, 316, 18);
    m_sayButton = Named(new QPushButton(m_window), "SpeakTestButton", 12, 150, 140, 26);
    m_sayButton->setAutoDefault(false);
    m_closeButton = Named(new QPushButton(m_window), "SpeechCloseButton", 238, 150, 90, 26);
    m_closeButton->setAutoDefault(false);
    m_window->installEventFilter(this);

    connect(m_onNextBox, &QCheckBox::toggled, this, [this](bool on) {
        // The change is made on a copy because setPrefs compares it with m_prefs; altering m_prefs
        // itself would look like no change and would not be saved.
        SpeechPrefs p = m_prefs;
        p.speakOnNext = on;
        setPrefs(p);
    });
    connect(m_rateSlider, &QSlider::valueChanged, this, [this](int value) {
        SpeechPrefs p = m_prefs;
        p.ratePercent = value;
        setPrefs(p);
    });
    connect(m_sayButton, &QPushButton::clicked, this, [this] {
        if (!canSpeak())
            return;
        const QString text = currentText();
        m_speaker->stop();
        m_speaker->say(text.isEmpty() ? QString::fromLatin1(SampleText) : text);
    });
    connect(m_closeButton, &QPushButton::clicked, m_window, &QWidget::close);
    // Has to come after all the controls are made, since it writes to every one of them.
    updateControls();
}

void WordSpeech::updateControls()
{
    // Leaving before canSpeak() means that a redraw without a window does not create the engine.
    if (!m_window)
        return;
    const bool ok = canSpeak();
    m_window->setWindowTitle(m_form->prefs.tr("Lexorin - Озвучивание", "Lexorin - Speech"));
    m_stateLabel->setText(ok ? m_form->prefs.tr("Голос: ", "Voice: ") + speaker().description() : hint());
    m_onNextBox->setText(
        m_form->prefs.tr("Произносить новое слово по «Вперед»", "Speak each new word (Next)"));
    m_rateLabel->setText(m_form->prefs.tr("Скорость: ", "Rate: ") + QString::number(m_prefs.ratePercent)
                         + "%");
    m_sayButton->setText(m_form->prefs.tr("Произнести (V)", "Say it (V)"));
    m_closeButton->setText(m_form->prefs.tr("Закрыть", "Close"));
    {
        // Filling in the controls must not look like the user changing them: unblocked, the
        // signals would call setPrefs from inside this redraw.
        const QSignalBlocker a(m_onNextBox), b(m_rateSlider);
        m_onNextBox->setChecked(m_prefs.speakOnNext);
        m_rateSlider->setValue(m_prefs.ratePercent);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_onNextBox), static_cast<QWidget*>(m_sayButton)}) {
        w->setEnabled(ok);
        w->setToolTip(ok ? QString() : hint());
    }
    // A voice that keeps its own pace: the stored rate stays as it is, for
    // an engine that can change it.
    const bool rateApplies = ok && speaker().canChangeRate();
    m_rateHint->setText(
        m_form->prefs.tr("Этот голос говорит в своём темпе.", "This voice speaks at its own pace."));
    // Shown only for a working voice that cannot change its rate; without a voice the state label
    // already gives the reason.
    m_rateHint->setVisible(ok && !rateApplies);
    for (QWidget* w : {static_cast<QWidget*>(m_rateLabel), static_cast<QWidget*>(m_rateSlider)}) {
        w->setEnabled(rateApplies);
        // The tip explains a disabled control: the engine's problem if there is one, else the
        // voice's fixed pace, and nothing when the slider works.
        w->setToolTip(!ok ? hint() : rateApplies ? QString() : m_rateHint->text());
    }
}
