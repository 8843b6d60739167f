// Speech in the windows against a fake speaker: what is spoken for a word,
// for a phrase with its source part and highlight marks, on the speak key and
// on clicks; stopping on a new word; speaking on Next; the speech window's
// preferences kept out of the settings file; the controls disabled without an
// engine, the rate disabled for a voice that keeps its own pace. Then the
// real engine, where one is installed (and a sound server runs), and
// lexorin --say.
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTextToSpeech>
#include <memory>

#include "speech/SpeechPrefs.h"
#include "demofixture.h"
#include "speech/engine/QtSpeaker.h"
#include "texts/SpokenText.h"
#include "ui/options/FontForm.h"
#include "ui/common/SmallForms.h"
#include "ui/common/Widgets.h"
#include "ui/speech/WordSpeech.h"
#include "../unit/drilltest.h"

namespace {

struct FakeLog {
    QStringList said;
    int stops = 0;
    double rate = 0;
    int made = 0;
};

class FakeSpeaker : public Speaker {
public:
    FakeSpeaker(std::shared_ptr<FakeLog> log, SpeechProblem problem, bool canChangeRate)
        : m_log(std::move(log)), m_problem(problem), m_canChangeRate(canChangeRate)
    {
    }
    SpeechProblem problem() const override { return m_problem; }
    QString problemDetail() const override { return {}; }
    QString description() const override { return "fake, test (en_US)"; }
    void say(const QString& text) override { m_log->said << text; }
    void stop() override { ++m_log->stops; }
    void setRate(double rate) override { m_log->rate = rate; }
    bool canChangeRate() const override { return m_canChangeRate; }

private:
    std::shared_ptr<FakeLog> m_log;
    SpeechProblem m_problem;
    bool m_canChangeRate;
};

// The windows with a fake speaker and preferences in `prefsPath`.
// The log outlives the windows: the speaker is stopped as they are destroyed.
WordSpeech* FakeSpeech(TForm1* f, const std::shared_ptr<FakeLog>& log, const QString& prefsPath,
                       SpeechProblem problem = SpeechProblem::None, bool canChangeRate = true)
{
    auto* speech = new WordSpeech(
        f, App().FontForm,
        [log, problem, canChangeRate] {
            ++log->made;
            return std::make_unique<FakeSpeaker>(log, problem, canChangeRate);
        },
        prefsPath);
    App().speech.reset(speech);
    return speech;
}

void ShowPhrase(TForm1* f, const QString& word, const QString& stored)
{
    SetCurrent(App().drill, &RandomWord::Word, word);
    SetCurrent(App().drill, &RandomWord::Phrase, stored);
    f->Word().WriteAndBold();
}

void ShowWordText(TForm1* f, const QString& word)
{
    SetCurrent(App().drill, &RandomWord::Word, word);
    Child<QTextEdit>(f, "WordWindow")->setPlainText("\n" + word);
}

}   // namespace

class TestSpeech : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    QString prefsPath() const { return m_config.path() + "/lexorin/speech.conf"; }
private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    void init() { QFile::remove(prefsPath()); }
    void cleanup() { EndWindowTest(); }

    void speakKeyAndClicks()
    {
        DemoFixture d;
        QVERIFY(d.imported);
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        FakeSpeech(f, log, prefsPath());
        QCOMPARE(log->made, 0);   // nothing made before it is needed

        // Nothing shown: nothing said.
        App().speech->speakCurrent();
        QVERIFY(log->said.isEmpty());

        // A drilled word of the demo tail, by the key in both layouts.
        const QString shown = Next(f);
        QVERIFY(!shown.isEmpty());
        Child<QPushButton>(f, "NextButton")->setFocus();
        Type("v");
        Type(QString::fromUtf8("в"));
        QCOMPARE(log->said,
                 QStringList({SpokenWord(App().drill.CurrentWord()), SpokenWord(App().drill.CurrentWord())}));
        QCOMPARE(log->rate, SpeechPrefs {}.rate());

        // A click on the transcription box and on the word window.
        log->said.clear();
        QTest::mouseClick(Child<QLabel>(f, "TranscriptionWindow"), Qt::LeftButton);
        QTest::mouseClick(Child<QTextEdit>(f, "WordWindow")->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(log->said,
                 QStringList({SpokenWord(App().drill.CurrentWord()), SpokenWord(App().drill.CurrentWord())}));
        // The right button and a selection drag say nothing.
        QTest::mouseClick(Child<QLabel>(f, "TranscriptionWindow"), Qt::RightButton);
        QTest::mousePress(Child<QTextEdit>(f, "WordWindow")->viewport(), Qt::LeftButton, {}, QPoint(5, 30));
        QTest::mouseRelease(Child<QTextEdit>(f, "WordWindow")->viewport(), Qt::LeftButton, {},
                            QPoint(200, 30));
        QCOMPARE(log->said.size(), 2);

        // The word with its bracket abbreviation.
        log->said.clear();
        ShowWordText(f, "take [sb] in");
        Type("v");
        QCOMPARE(log->said, QStringList {"take somebody in"});

        // A phrase: without its source part and without the highlight.
        log->said.clear();
        ShowPhrase(f, "take [sb] in", "She #took him in# at once.<Doe, 'Sea'>");
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains("(Doe, \"Sea\")"));
        Type("v");
        QCOMPARE(log->said, QStringList {"She took him in at once."});

        // Hostile text shown as the word: plain and cut.
        log->said.clear();
        QString hostile = "<speak>\"x\" & ";
        while (hostile.size() < 10000)
            hostile += "word ";
        ShowWordText(f, hostile);
        Type("v");
        QCOMPARE(log->said.size(), 1);
        QVERIFY(log->said.first().size() <= MaxSpokenLength);
        QVERIFY(!log->said.first().contains('<'));
    }

    void examplesAreSpoken()
    {
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        FakeSpeech(f, log, prefsPath());
        // A word of the demo tail with examples.
        for (int i = 0; i < 40 && !Child<QPushButton>(f, "ExampleButton")->isEnabled(); ++i)
            Next(f);
        QVERIFY(Child<QPushButton>(f, "ExampleButton")->isEnabled());
        Child<QPushButton>(f, "ExampleButton")->click();
        QVERIFY(!App().drill.CurrentPhrase().isEmpty());
        App().speech->speakCurrent();
        QCOMPARE(log->said, QStringList {SpokenPhrase(App().drill.CurrentPhrase())});
        QVERIFY(!log->said.first().contains('#'));
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->toPlainText().contains(log->said.first()));
    }

    void newWordStopsAndSpeakOnNext()
    {
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        WordSpeech* speech = FakeSpeech(f, log, prefsPath());
        Next(f);
        App().speech->speakCurrent();
        QCOMPARE(log->said.size(), 1);

        // Off by default: Next stops the word and says nothing.
        const int stops = log->stops;
        Next(f);
        QVERIFY(log->stops > stops);
        QCOMPARE(log->said.size(), 1);
        // History back stops it as well.
        App().speech->speakCurrent();
        const int before = log->stops;
        Back(f);
        QVERIFY(log->stops > before);

        // On: each new word is said once it is shown, by the button and by the space key.
        SpeechPrefs p = speech->prefs();
        p.speakOnNext = true;
        speech->setPrefs(p);
        log->said.clear();
        Next(f);
        QCOMPARE(log->said, QStringList {SpokenWord(App().drill.CurrentWord())});
        Child<QPushButton>(f, "NextButton")->setFocus();
        Type(" ", Qt::Key_Space);
        QCOMPARE(log->said.last(), SpokenWord(App().drill.CurrentWord()));
        QVERIFY(log->said.size() >= 2);
    }

    // The fonts window's speech button follows the interface language, and
    // keeps its font through the switch.
    void speechButtonFollowsTheLanguage()
    {
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        FakeSpeech(f, log, prefsPath());
        App().FontForm->show();
        auto* open = App().FontForm->findChild<QPushButton*>("SpeechButton");
        QVERIFY(open);
        QCOMPARE(open->text(), QString::fromUtf8("Голос"));
        // The font of the command row beside it, whatever the desktop's default.
        const QFont font = open->font();
        QCOMPARE(font.family(), Child<QPushButton>(App().FontForm, "OKButton")->font().family());
        QCOMPARE(font.pointSize(), Child<QPushButton>(App().FontForm, "OKButton")->font().pointSize());
        QVERIFY(!QFontInfo(font).fixedPitch());
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QVERIFY(!App().prefs.RussianInterface);
        QCOMPARE(open->text(), QString("Voice"));
        QCOMPARE(open->toolTip(), QString("Speaking the words"));
        QCOMPARE(open->font(), font);
        QVERIFY(!QFontInfo(open->font()).fixedPitch());
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(0)->click();
        QCOMPARE(open->text(), QString::fromUtf8("Голос"));
        QCOMPARE(open->font(), font);
    }

    // The fonts window's Voice button belongs to the speech that put it
    // there: a new speech (made while the old one still lives) leaves one
    // button, which opens the new speech's window and follows the language,
    // and the button goes with the speech.
    void speechButtonGoesWithTheSpeech()
    {
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        FakeSpeech(f, log, prefsPath());
        WordSpeech* second = FakeSpeech(f, log, prefsPath());
        App().FontForm->show();
        const QList<QPushButton*> buttons = App().FontForm->findChildren<QPushButton*>("SpeechButton");
        QCOMPARE(buttons.size(), 1);
        buttons[0]->click();
        QVERIFY(second->window()->isVisible());
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(1)->click();
        QCOMPARE(buttons[0]->text(), QString("Voice"));
        const QPointer<QPushButton> button = buttons[0];
        App().speech.reset();
        QVERIFY(!button);
        QVERIFY(!App().FontForm->findChild<QPushButton*>("SpeechButton"));
    }

    void speechWindowAndSettingsFile()
    {
        DemoFixture d;
        WriteBytes(d.folder() + "LXSettings.txt", EncodeSettingsFile(FittingSettings()));
        // One run of the windows with the speech window opened, its options
        // toggled or not; the settings file as the exit leaves it.
        auto run = [&](bool toggle) {
            TForm1* f = Start();
            auto log = std::make_shared<FakeLog>();
            WordSpeech* speech = FakeSpeech(f, log, prefsPath());
            App().FontForm->show();
            auto* open = App().FontForm->findChild<QPushButton*>("SpeechButton");
            QVERIFY(open);
            QCOMPARE(open->geometry(), QRect(12, 215, 44, 24));
            QCOMPARE(App().FontForm->size(), QSize(384, 251));
            open->click();
            QWidget* w = speech->window();
            QVERIFY(w->isVisible());
            QCOMPARE(w->objectName(), QString("SpeechForm"));
            auto* box = w->findChild<QCheckBox*>("SpeakOnNextBox");
            auto* slider = w->findChild<QSlider*>("SpeechRateSlider");
            auto* state = w->findChild<QLabel*>("SpeechStateLabel");
            QVERIFY(box && slider && state);
            QVERIFY(box->isEnabled() && slider->isEnabled());
            QVERIFY(state->text().contains("fake, test"));
            if (toggle) {
                QVERIFY(!box->isChecked());
                QCOMPARE(slider->value(), -20);
                // The preferences file follows at once.
                box->setChecked(true);
                slider->setValue(-40);
                QCOMPARE(ReadSpeechPrefs(prefsPath()), (SpeechPrefs {true, -40}));
                QCOMPARE(log->rate, -0.4);
                box->setChecked(false);
                QCOMPARE(ReadSpeechPrefs(prefsPath()), (SpeechPrefs {false, -40}));
            }
            App().FontForm->close();
            f->close();
            EndWindowTest();
        };
        // The first exit completes the tail checks the fixture's file leaves
        // empty; from the second on the file is settled.
        run(false);
        run(false);
        if (QTest::currentTestFailed())
            return;
        const QByteArray settings = ReadBytes(d.folder() + "LXSettings.txt");
        QVERIFY(!settings.isEmpty());
        QVERIFY(!QFile::exists(prefsPath()));   // nothing toggled, nothing written
        // Dated back, to see that the exit after the toggles wrote it again.
        const QDateTime dated = QDateTime::currentDateTime().addDays(-2);
        {
            QFile file(d.folder() + "LXSettings.txt");
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(dated, QFileDevice::FileModificationTime));
        }
        run(true);
        QCOMPARE(ReadBytes(d.folder() + "LXSettings.txt"), settings);
        QVERIFY(QFileInfo(d.folder() + "LXSettings.txt").lastModified() > dated.addDays(1));

        // The next start reads the preferences back.
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        QCOMPARE(FakeSpeech(f, log, prefsPath())->prefs(), (SpeechPrefs {false, -40}));
    }

    void noEngineDisablesTheControls_data()
    {
        QTest::addColumn<int>("problem");
        QTest::newRow("no engine") << int(SpeechProblem::NoEngine);
        QTest::newRow("no voice") << int(SpeechProblem::NoVoice);
        QTest::newRow("no audio") << int(SpeechProblem::NoAudio);
    }

    void noEngineDisablesTheControls()
    {
        QFETCH(int, problem);
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        QStringList boxes;
        MessageBoxHook = [&](QWidget*, const QString& text) { boxes << text; };
        WordSpeech* speech = FakeSpeech(f, log, prefsPath(), SpeechProblem(problem));
        SpeechPrefs p;
        p.speakOnNext = true;
        speech->setPrefs(p);
        Next(f);
        Type("v");
        QTest::mouseClick(Child<QLabel>(f, "TranscriptionWindow"), Qt::LeftButton);
        Next(f);
        Type("v");
        QVERIFY(log->said.isEmpty());
        // No sound device is told once a sitting, however often speaking is asked for.
        if (problem == int(SpeechProblem::NoAudio)) {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith(
                         QString::fromUtf8("Озвучивание недоступно: нет звукового устройства")),
                     qPrintable(boxes[0]));
        } else {
            QCOMPARE(boxes.size(), 0);
        }
        QVERIFY(!App().ErrorForm->isVisible());
        MessageBoxHook = nullptr;

        speech->showWindow();
        QWidget* w = speech->window();
        for (const char* name : {"SpeakOnNextBox", "SpeechRateSlider", "SpeakTestButton"}) {
            auto* c = w->findChild<QWidget*>(name);
            QVERIFY2(c && !c->isEnabled(), name);
            QVERIFY(!c->toolTip().isEmpty());
        }
        QVERIFY(w->findChild<QWidget*>("SpeechCloseButton")->isEnabled());
        const QString hint = w->findChild<QLabel*>("SpeechStateLabel")->text();
        if (problem != int(SpeechProblem::NoAudio))
            QVERIFY2(hint.contains("qt6-speech-flite-plugin"), qPrintable(hint));
        QCOMPARE(hint, speech->hint());
        // The hint in English with the English interface.
        App().prefs.RussianInterface = false;
        QVERIFY(speech->hint().startsWith("Speech unavailable"));
    }

    // An engine that keeps its own pace: the rate slider and its label are
    // disabled with a hint in the interface's language, the stored rate stays
    // as it is; the other controls work. An engine that can change its rate
    // shows no hint.
    void ownPaceDisablesTheRate_data()
    {
        QTest::addColumn<bool>("canChangeRate");
        QTest::newRow("own pace") << false;
        QTest::newRow("rate applies") << true;
    }

    void ownPaceDisablesTheRate()
    {
        QFETCH(bool, canChangeRate);
        DemoFixture d;
        QVERIFY(WriteSpeechPrefs(prefsPath(), SpeechPrefs {false, -40}));
        const QByteArray stored = ReadBytes(prefsPath());
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        WordSpeech* speech = FakeSpeech(f, log, prefsPath(), SpeechProblem::None, canChangeRate);
        speech->showWindow();
        QWidget* w = speech->window();
        auto* slider = w->findChild<QSlider*>("SpeechRateSlider");
        auto* rateLabel = w->findChild<QLabel*>("SpeechRateLabel");
        auto* hint = w->findChild<QLabel*>("SpeechRateHint");
        QVERIFY(slider && rateLabel && hint);
        QCOMPARE(slider->isEnabled(), canChangeRate);
        QCOMPARE(rateLabel->isEnabled(), canChangeRate);
        QCOMPARE(hint->isVisible(), !canChangeRate);
        QCOMPARE(slider->value(), -40);
        QVERIFY(rateLabel->text().contains("-40"));
        for (const char* name : {"SpeakOnNextBox", "SpeakTestButton", "SpeechCloseButton"})
            QVERIFY2(w->findChild<QWidget*>(name)->isEnabled(), name);
        QVERIFY(w->findChild<QLabel*>("SpeechStateLabel")->text().contains("fake, test"));
        if (!canChangeRate) {
            QCOMPARE(hint->text(), QString::fromUtf8("Этот голос говорит в своём темпе."));
            QCOMPARE(slider->toolTip(), hint->text());
            QVERIFY(QFontMetrics(hint->font()).horizontalAdvance(hint->text()) <= hint->width());
            // In English once the window is shown again.
            f->prefs.RussianInterface = false;
            w->close();
            speech->showWindow();
            QCOMPARE(hint->text(), QString("This voice speaks at its own pace."));
            QCOMPARE(slider->toolTip(), hint->text());
            QVERIFY(QFontMetrics(hint->font()).horizontalAdvance(hint->text()) <= hint->width());
            QVERIFY(!slider->isEnabled());
        }
        // The other controls still work; the stored rate is left alone.
        Next(f);
        w->findChild<QPushButton*>("SpeakTestButton")->click();
        QCOMPARE(log->said, QStringList {SpokenWord(App().drill.CurrentWord())});
        w->findChild<QCheckBox*>("SpeakOnNextBox")->setChecked(true);
        QCOMPARE(ReadSpeechPrefs(prefsPath()), (SpeechPrefs {true, -40}));
        w->findChild<QCheckBox*>("SpeakOnNextBox")->setChecked(false);
        QCOMPARE(ReadBytes(prefsPath()), stored);
    }

    void closingWhileSpeaking()
    {
        DemoFixture d;
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        FakeSpeech(f, log, prefsPath());
        Next(f);
        App().speech->speakCurrent();
        const int stops = log->stops;
        f->close();
        EndWindowTest();
        QVERIFY(log->stops > stops);
    }

    // The real engine, where one is installed: made, asked to speak, and
    // destroyed while speaking, without blocking.
    void realEngineSmoke()
    {
        if (QTextToSpeech::availableEngines().isEmpty())
            QSKIP("no speech engine installed");
        auto speaker = std::make_unique<QtSpeaker>();
        if (speaker->problem() == SpeechProblem::NoEngine || speaker->problem() == SpeechProblem::NoVoice)
            QSKIP(qPrintable(SpeechProblemHint(speaker->problem(), {}, false)));
        QVERIFY(speaker->description().contains('('));
        speaker->setRate(SpeechPrefs {}.rate());
        speaker->say(SpokenWord("take [sb] in"));
        speaker->say(PlainSpeech(QString(10000, 'x')));
        speaker->stop();
        speaker->say("beacon");
        speaker.reset();
    }

    // With a sound server: words whose audio stream Qt 6.4's flite engine
    // fails at one rate or another, each said to its end, at the normal and
    // at the learner's rate, as a burst of Next presses and stops; the
    // engine's failures are not taken for a missing audio device, and nothing
    // crashes.
    void realEngineSpeaksEveryWord()
    {
        if (QTextToSpeech::availableEngines().isEmpty())
            QSKIP("no speech engine installed");
        QtSpeaker speaker;
        if (speaker.problem() != SpeechProblem::None)
            QSKIP(qPrintable(SpeechProblemHint(speaker.problem(), speaker.problemDetail(), false)));
        if (speaker.description().startsWith("flite"))
            QVERIFY(speaker.canChangeRate());   // the learner's rate applies
        const QStringList words = {"beacon", "take somebody in", "give up", "remarkable",
                                   "She took him in at once."};
        for (const double rate : {0.0, SpeechPrefs {}.rate()}) {
            speaker.setRate(rate);
            for (const QString& word : words) {
                speaker.say(word);
                speaker.awaitIdle(30000);
                QVERIFY2(speaker.problem() == SpeechProblem::None,
                         qPrintable(word + ": " + speaker.problemDetail()));
            }
            for (int i = 0; i < 12; ++i) {
                speaker.stop();
                speaker.say(words.at(i % words.size()));
                QTest::qWait(60);
            }
            speaker.stop();
            speaker.awaitIdle(30000);
            QVERIFY2(speaker.problem() == SpeechProblem::None, qPrintable(speaker.problemDetail()));
        }
    }

    // A FIFO in the preferences' place neither holds up the start nor is
    // written into; a link there is replaced, its target left alone.
    void specialFileInThePreferencesPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a file") << "link";
    }
    void specialFileInThePreferencesPlace()
    {
        QFETCH(QString, kind);
        DemoFixture d;
        QVERIFY(QDir().mkpath(m_config.path() + "/lexorin"));
        const QString target = m_config.path() + "/elsewhere.conf";
        if (kind == "fifo") {
            QVERIFY(MakeSpecialFile("fifo", prefsPath()));
        } else {
            QVERIFY(WriteBytes(target, "speak_on_next=1\nrate_percent=-60\n"));
            QVERIFY(QFile::link(target, prefsPath()));
        }
        TForm1* f = Start();   // reads the preferences (SpeechPrefsPath) without waiting
        auto log = std::make_shared<FakeLog>();
        WordSpeech* speech = FakeSpeech(f, log, prefsPath());
        if (kind == "link")
            QCOMPARE(speech->prefs(), (SpeechPrefs {true, -60}));   // read through the link
        else
            QCOMPARE(speech->prefs(), SpeechPrefs {});
        speech->showWindow();
        auto* box = speech->window()->findChild<QCheckBox*>("SpeakOnNextBox");
        box->setChecked(!box->isChecked());
        const QFileInfo info(prefsPath());
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(ReadSpeechPrefs(prefsPath()), speech->prefs());
        if (kind == "link")
            QCOMPARE(ReadBytes(target), QByteArray("speak_on_next=1\nrate_percent=-60\n"));
        QVERIFY(!App().ErrorForm->isVisible());
        QFile::remove(target);
    }

    // Preferences that cannot be written are said so, in the interface's
    // language; the file keeps what it had.
    void unsavedPreferencesAreTold()
    {
        DemoFixture d;
        NearlyFullDisk disk;
        const QString path = disk.path() + "/speech.conf";
        QVERIFY(WriteSpeechPrefs(path, SpeechPrefs {false, -40}));
        const QByteArray stored = ReadBytes(path);
        QVERIFY(disk.fill(0));
        TForm1* f = Start();
        auto log = std::make_shared<FakeLog>();
        WordSpeech* speech = FakeSpeech(f, log, path);
        speech->showWindow();
        auto* box = speech->window()->findChild<QCheckBox*>("SpeakOnNextBox");
        box->setChecked(true);
        QVERIFY(speech->prefs().speakOnNext);   // applies for this run all the same
        QCOMPARE(ReadBytes(path), stored);
        QVERIFY2(App().ErrorForm->message().startsWith(QString::fromUtf8("Настройки речи не сохранены.")),
                 qPrintable(App().ErrorForm->message()));
        QVERIFY(App().ErrorForm->message().contains(path));
        f->prefs.RussianInterface = false;
        box->setChecked(false);
        QVERIFY2(App().ErrorForm->message().startsWith("The speech settings were not saved."),
                 qPrintable(App().ErrorForm->message()));
        QCOMPARE(ReadBytes(path), stored);
    }

    // lexorin --say reads its rate from the preferences: a FIFO there is
    // passed over, not waited on.
    void sayWithAFifoForItsPreferences()
    {
        const QString exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        if (exe.isEmpty())
            QSKIP("LEXORIN_EXE not set");
        QVERIFY(QDir().mkpath(m_config.path() + "/lexorin"));
        QVERIFY(MakeSpecialFile("fifo", prefsPath()));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", m_config.path());
        p.setProcessEnvironment(env);
        p.start(exe, {"--say", "beacon"});
        const bool finished = p.waitForFinished(60000);
        if (!finished)
            p.kill();
        QVERIFY2(finished, "lexorin --say waited on the FIFO");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() == 0 || p.exitCode() == 1);   // 1: no engine or voice here
    }

    void sayFromTheCommandLine()
    {
        const QString exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        if (exe.isEmpty())
            QSKIP("LEXORIN_EXE not set");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");   // --say needs no display
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        QtSpeaker probe;
        // "beacon": a word whose stream the flite engine fails at the normal
        // rate, which once crashed the program as it left.
        for (const QString word : {"take somebody in", "beacon"}) {
            p.start(exe, {"--say", word});
            QVERIFY(p.waitForFinished(120000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            if (probe.problem() == SpeechProblem::NoEngine || probe.problem() == SpeechProblem::NoVoice) {
                QCOMPARE(p.exitCode(), 1);
                QVERIFY2(err.contains("qt6-speech-flite-plugin"), qPrintable(err));
                break;
            }
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out + err));
            QVERIFY2(out.contains(word), qPrintable(out));
            if (probe.problem() == SpeechProblem::NoAudio)
                QVERIFY2(err.contains("no audio device"), qPrintable(err));
            else
                QVERIFY2(!err.contains("no audio device"), qPrintable(err));
        }
        // Nothing to say: a clear refusal.
        p.start(exe, {"--say", "[n]"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("nothing to say"));
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
