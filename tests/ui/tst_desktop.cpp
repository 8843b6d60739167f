// The program on a learner's desktop: hints that name the keys, the first
// start's hint, Esc on the help, Qt's own texts in the interface's language,
// the icon and desktop file name, a package opened from a file manager, and
// a name for every control a screen reader reaches, in both languages.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "ui/drill/DrillLabels.h"
#include "ui/options/FontForm.h"
#include "ui/main/HelpForm.h"
#include "ui/main/RunningCopy.h"
#include "ui/options/Settings.h"
#include "ui/review/StatisticsForm.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

static QString U(const char* s)
{
    return QString::fromUtf8(s);
}

namespace {

void English(bool on)
{
    Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(on ? 1 : 0)->click();
}

// The controls of a window that a screen reader reaches (focusable) or reads
// (labels with text or a picture, text boxes, tables), shown at the moment,
// that have no accessible name.
QStringList Nameless(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty())
            continue;
        const bool reached = w->focusPolicy() != Qt::NoFocus;
        auto* label = qobject_cast<QLabel*>(w);
        const bool read = (label && (!label->text().isEmpty() || !label->pixmap().isNull()))
            || qobject_cast<QAbstractButton*>(w);
        if (!reached && !read)
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            out << w->objectName();
    }
    return out;
}

// Where a key typed now goes: the focused control, or the main window.
QWidget* Focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : App().Form1;
}

}   // namespace

class TestDesktop : public QObject {
    Q_OBJECT
    QStringList m_questions;
    int m_answer = QMessageBox::Yes;

private slots:
    void init()
    {
        m_questions.clear();
        ModalHook = [this](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return 0;
            m_questions << box->windowTitle() + ": " + box->text();
            return m_answer;
        };
        MessageBoxHook = [](QWidget*, const QString&) {};
    }
    void cleanup()
    {
        EndWindowTest();
        ModalHook = nullptr;
        MessageBoxHook = nullptr;
        OpenFileHook = nullptr;
    }

    // Every command button's hint names its key, in the interface's language.
    void hintsNameTheKeys()
    {
        DemoFixture data;
        TForm1* f = Start();
        const QList<QPair<QPushButton*, QString>> keys = {{Child<QPushButton>(f, "NextButton"), U("пробел")},
                                                          {Child<QPushButton>(f, "MeaningButton"), "(M)"},
                                                          {Child<QPushButton>(f, "ExampleButton"), "(E)"},
                                                          {Child<QPushButton>(f, "NovellaButton"), "(S)"},
                                                          {Child<QPushButton>(f, "ConspectButton"), "(K)"},
                                                          {Child<QPushButton>(f, "ClearButton"), "(Esc)"},
                                                          {Child<QPushButton>(f, "UsvoenoButton"), "(U)"},
                                                          {Child<QPushButton>(f, "ReviewButton"), "(R)"},
                                                          {Child<QPushButton>(f, "HelpButton"), "(F1)"},
                                                          {Child<QPushButton>(f, "OptionsButton"), "(F2)"},
                                                          {Child<QPushButton>(f, "StatisticsButton"), "(F3)"},
                                                          {Child<QPushButton>(f, "PrintButton"), "(Ctrl+P)"}};
        for (const auto& k : keys)
            QVERIFY2(k.first->toolTip().contains(k.second), qPrintable(k.first->objectName()));
        QVERIFY(Child<QPushButton>(f, "MeaningButton")->toolTip().startsWith(U("Значение")));
        English(true);
        QCOMPARE(Child<QPushButton>(f, "MeaningButton")->toolTip(), QString("Meaning of the word (M)"));
        QVERIFY(Child<QPushButton>(f, "NextButton")->toolTip().contains("space bar"));
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->isVisibleTo(f))
                QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
    }

    // The first hint stands where the word will appear until the first word.
    void firstHint()
    {
        DemoFixture data;
        TForm1* f = Start();
        QVERIFY(Child<QLabel>(f, "FirstHint")->isVisible());
        QCOMPARE(Child<QLabel>(f, "FirstHint")->text(), U("Нажмите «Вперед» или пробел"));
        QVERIFY(Child<QTextEdit>(f, "WordWindow")
                    ->geometry()
                    .contains(Child<QLabel>(f, "FirstHint")->geometry().center()));
        English(true);
        QCOMPARE(Child<QLabel>(f, "FirstHint")->text(), QString("Press Next or the space bar"));
        Next(f);
        QVERIFY(!Child<QLabel>(f, "FirstHint")->isVisible());
    }

    // The windows of the command buttons and the related-words arrows have
    // keys; a window opened by its button leaves the space bar to Next.
    void keysOfTheCommandWindows()
    {
        DemoFixture data;
        TForm1* f = Start();
        THelpForm* help = App().HelpForm;
        QTest::mouseClick(Child<QPushButton>(f, "HelpButton"), Qt::LeftButton);
        QVERIFY(help->isVisible());
        help->close();
        QApplication::setActiveWindow(f);
        Type(" ", Qt::Key_Space);
        QVERIFY2(!help->isVisible(), "the space bar opened the help again");
        QVERIFY(!Shown(f).startsWith('<'));

        const QList<QPair<Qt::Key, QWidget*>> windows = {{Qt::Key_F1, help}, {Qt::Key_F2, App().Setting}};
        for (const auto& w : windows) {
            QVERIFY(!w.second->isVisible());
            QTest::keyClick(Focused(), w.first);
            QVERIFY2(w.second->isVisible(), qPrintable(w.second->objectName()));
            w.second->hide();
        }
        QTest::keyClick(Focused(), Qt::Key_F3);
        QWidget* statistics = App().Statistics;
        QVERIFY(statistics && statistics->isVisible());
        statistics->hide();

        TypeWord(f, "wreckage");
        Type("o");
        QVERIFY(!Child<ClickLabel>(f, "RightStrelka")->isHidden());
        Type(U("о"));
        QCOMPARE(Shown(f), QString("wreck"));
        Type(QString(QChar(27)), Qt::Key_Escape);
        Type(QString(QChar(27)), Qt::Key_Escape);
        TypeWord(f, "wreck");
        Type(U("а"));
        QVERIFY(App().drill.RelatedMode());
        QCOMPARE(Shown(f), QString("wreckage"));
        QCOMPARE(Child<ClickLabel>(f, "Strelki")->toolTip().right(3), QString("(A)"));
        QCOMPARE(Child<ClickLabel>(f, "UpStrelka")->toolTip().right(3), QString("(O)"));

        int printed = 0;
        PrintDialogHook = [&](QPrinter*, QWidget*) {
            ++printed;
            return false;
        };
        Child<QPushButton>(f, "NovellaButton")->click();
        QVERIFY(Child<QPushButton>(f, "PrintButton")->isEnabled());
        QTest::keyClick(Focused(), Qt::Key_P, Qt::ControlModifier);
        PrintDialogHook = nullptr;
        QCOMPARE(printed, 1);
    }

    void escClosesTheHelp()
    {
        DemoFixture data;
        TForm1* f = Start();
        Child<QPushButton>(f, "HelpButton")->click();
        THelpForm* help = App().HelpForm;
        QVERIFY(help->isVisible());
        QVERIFY(Child<QTextBrowser>(help, "TheBrowser")->toPlainText().contains("FSRS"));
        help->activateWindow();
        QApplication::setActiveWindow(help);
        QTest::keyClick(Child<QTextBrowser>(help, "TheBrowser"), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    // Qt's own buttons speak the interface's language; message boxes carry
    // the program's name.
    void qtTextsInTheLearnersLanguage()
    {
        DemoFixture data;
        Start();
        {
            QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), U("Отмена"));
        }
        English(true);
        {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
        }
        English(false);
        {
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), U("Отмена"));
        }
        AskYesNo(App().Form1, "?", true);
        QCOMPARE(m_questions.value(0), QString("Lexorin: ?"));
    }

    // Every window carries the program's icon; the desktop finds its entry.
    void iconAndDesktopName()
    {
        DemoFixture data;
        TForm1* f = Start();
        QCOMPARE(QGuiApplication::desktopFileName(), QString("org.lexorin.Lexorin"));
        QVERIFY(!f->windowIcon().isNull());
        QVERIFY(f->windowIcon().availableSizes().contains(QSize(64, 64)));
        for (QWidget* w : {static_cast<QWidget*>(App().HelpForm), static_cast<QWidget*>(App().TailsForm),
                           static_cast<QWidget*>(App().Setting)})
            QCOMPARE(w->windowIcon().cacheKey(), f->windowIcon().cacheKey());
    }

    // A package named on the command line is offered; Yes imports it with
    // the tails window open, No changes nothing. The chooser opens at the
    // package's folder afterwards.
    void packageFromTheCommandLine()
    {
        DataFixture d;
        d.makeDb({{1, "aa"}});
        d.makeTailFolder("aa", "...AA");
        Start();
        m_answer = QMessageBox::No;
        App().OfferPackage(FixturePath("ui/ab.lxw"));
        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions[0].contains(U("Импортировать пакет хвоста ab.lxw")), qPrintable(m_questions[0]));
        QCOMPARE(d.count("select count(*) from voc where Tail='ab'"), 0);
        m_answer = QMessageBox::Yes;
        App().OfferPackage(FixturePath("ui/ab.lxw"));
        QCOMPARE(d.count("select count(*) from voc where Tail='ab'"), 2);
        QVERIFY(App().TailsForm->isVisible());
        QCOMPARE(App().packageFolder, QFileInfo(FixturePath("ui/ab.lxw")).absolutePath());
    }

    // A second start of the real program while this one runs hands its
    // package over and ends with status 0; this copy raises its window, asks
    // as for a package named on the command line and, answered Yes, imports
    // it. A start with nothing only raises the window.
    void secondStartHandsItsPackageOver()
    {
        const QString exe = qEnvironmentVariable("LEXORIN_EXE");
        if (exe.isEmpty())
            QSKIP("LEXORIN_EXE not set");
        QTemporaryDir runtime;
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            if (runtimeBefore.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        });
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        DataFixture d;
        d.makeDb({{1, "aa"}});
        d.makeTailFolder("aa", "...AA");
        TForm1* f = Start();
        RunningCopy::Claim claim = RunningCopy::ClaimOrHandOver(RunningCopy::LearnerSocketName(), {});
        QVERIFY2(claim.server && !claim.handedOver, qPrintable(claim.problem));
        ServeLaterStarts(App(), std::move(claim.server));
        auto secondStart = [&exe](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            p.setProcessEnvironment(env);
            p.start(exe, args);
            // This copy's event loop runs meanwhile: it answers the start.
            QDeadlineTimer deadline(30000);
            while (p.state() != QProcess::NotRunning && !deadline.hasExpired())
                QTest::qWait(20);
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
                return -1;   // it ran on as a second copy
            }
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        };
        f->showMinimized();
        QCOMPARE(secondStart({}), 0);
        QTRY_VERIFY(!f->isMinimized());
        QVERIFY(m_questions.isEmpty());

        m_answer = QMessageBox::Yes;
        QCOMPARE(secondStart({FixturePath("ui/ab.lxw")}), 0);
        QTRY_COMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions[0].contains(U("Импортировать пакет хвоста ab.lxw")), qPrintable(m_questions[0]));
        QTRY_COMPARE(d.count("select count(*) from voc where Tail='ab'"), 2);
        QVERIFY(App().TailsForm->isVisible());
    }

    // Every control a screen reader reaches has a name, in both languages;
    // the transcription reads as text, the round label as words.
    void namesForScreenReaders()
    {
        DemoFixture data;
        TForm1* f = Start();
        QCOMPARE(Nameless(f).join(", "), QString());
        Next(f);
        QCOMPARE(Nameless(f).join(", "), QString());
        const QString code = App().drill.CurrentTranscription();
        QVERIFY(!code.isEmpty());
        QCOMPARE(Child<QLabel>(f, "TranscriptionWindow")->accessibleName(), TranscriptionText(code));
        QCOMPARE(QAccessible::queryAccessibleInterface(Child<QTextEdit>(f, "WordWindow"))
                     ->text(QAccessible::Value)
                     .trimmed(),
                 App().drill.CurrentWord());
        f->Labels().ShowKrug(2);
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->accessibleName(), U("круг 2"));
        const QString russianName = Child<QTextEdit>(f, "WordWindow")->accessibleName();
        English(true);
        QVERIFY(Child<QTextEdit>(f, "WordWindow")->accessibleName() != russianName);
        QCOMPARE(Nameless(f).join(", "), QString());
        f->Labels().ShowKrug(2);
        QCOMPARE(Child<QLabel>(f, "KrugLabel")->accessibleName(), QString("round 2"));
        Child<QPushButton>(f, "OptionsButton")->click();
        QCOMPARE(Nameless(App().Setting).join(", "), QString());
        App().FontForm->show();
        QCOMPARE(Nameless(App().FontForm).join(", "), QString());
        Child<QPushButton>(App().Setting, "TailsButton")->click();
        QCOMPARE(Nameless(App().TailsForm).join(", "), QString());
        English(false);
        QCOMPARE(Nameless(App().TailsForm).join(", "), QString());
        QCOMPARE(Nameless(App().Setting).join(", "), QString());
        QCOMPARE(Nameless(App().FontForm).join(", "), QString());
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
