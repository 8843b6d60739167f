#include "ui/main/Start.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "app/Globals.h"
#include "review/OptimizeCommand.h"
#include "review/StoreCheck.h"
#include "speech/engine/QtSpeaker.h"
#include "ui/review/Backups.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/common/Placeholders.h"
#include "ui/main/RunningCopy.h"
#include "ui/main/SyncKeeper.h"
#include "ui/options/Settings.h"
#include "ui/common/Desktop.h"
#include "ui/common/SmallForms.h"
#include "ui/review/StatisticsForm.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Windows.h"
#include "ui/speech/WordSpeech.h"
#include "sync/SyncCommand.h"

void LexorinApp::CreateWindows()
{
    Form1 = new TForm1(*this);
    desktop = new DesktopAdapter(Form1);
    Setting = new TSetting(*this);
    ErrorForm = new TErrorForm(*this);
    MaskingForm = new TMaskingForm(*this);
    MaskedForm = new TMaskedForm(*this);
    TailsForm = new TTailsForm(*this);
    FilesOKForm = new TFilesOKForm(*this);
    FontForm = new TFontForm(*this);
    MeaningForm = new TMeaningForm;
    HelpForm = new THelpForm;
    ErrorTailsForm = new TErrorTailsForm;
    // A statement that meets another copy's lock (its import of a package)
    // waits as long as that copy needs, the windows drawn meanwhile, instead
    // of failing after a few seconds; closing the main window ends the wait.
    store.db.setLockWait([this](qint64) { return busy.lockWaitStep(Form1); });
}

template <class T> static void Drop(T*& w)
{
    delete w;
    w = nullptr;
}

TStatisticsForm* LexorinApp::StatisticsWindow()
{
    if (!Statistics)
        Statistics = new TStatisticsForm(*this);
    return Statistics;
}

void LexorinApp::RefreshShownStatistics()
{
    if (Statistics && Statistics->isVisible())
        Statistics->Refresh();
}

LexorinApp::~LexorinApp()
{
    sync.reset();
    backups.reset();
    runningCopy.reset();
    Drop(Statistics);
    speech.reset();
    Drop(ErrorTailsForm);
    Drop(HelpForm);
    Drop(MeaningForm);
    Drop(FontForm);
    Drop(FilesOKForm);
    Drop(TailsForm);
    Drop(MaskedForm);
    Drop(MaskingForm);
    Drop(ErrorForm);
    Drop(Setting);
    Drop(Form1);
}

std::unique_ptr<LexorinApp> StartWindows(const QString& packageToOpen, int busyTimeoutMs)
{
    SubstituteDesignFaces();
    // The desktop matches the windows to the installed menu entry, and every
    // window carries the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lexorin.Lexorin"));
    QIcon icon;
    for (int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/org.lexorin.Lexorin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    auto app = std::make_unique<LexorinApp>();
    app->store.db.setBusyTimeout(busyTimeoutMs);
    app->CreateWindows();
    InstallSpeech(app->Form1, app->FontForm);
    app->Form1->show();
    // Backups start once the window is up, in a thread of their own.
    app->backups = std::make_unique<BackupKeeper>(*app);
    app->backups->start();
    // The sync folder kept: merged once the window is up, then as its journals change.
    app->sync = std::make_unique<SyncKeeper>(*app);
    app->sync->start();
    // A package opened from a file manager: offered once the window is up.
    if (!packageToOpen.isEmpty()) {
        TForm1* form = app->Form1;
        QTimer::singleShot(0, form, [form, packageToOpen] { form->app.OfferPackage(packageToOpen); });
    }
    return app;
}

int StartLexorin(QApplication& app, bool noDisplay)
{
#ifdef __GLIBC__
    // Every thread that allocates (the toolkit's, the desktop libraries':
    // accessibility, input methods, speech) would otherwise get a malloc
    // arena of its own, each reserving 64 MB of address space: under an
    // address-space limit of a few hundred megabytes they leave the program
    // nothing. Two arenas serve one busy thread and the rest.
    mallopt(M_ARENA_MAX, 2);
#endif
    QCoreApplication::setApplicationName("lexorin");
    QCoreApplication::setApplicationVersion(LEXORIN_VERSION);
    QString package;
    if (const std::optional<int> rc =
            RunCommandLine(app, SayFromCommandLine, &package, CheckFromCommandLine, ReplayKeptHistory,
                           OptimizeFromCommandLine, syncing::SyncFromCommandLine))
        return *rc;
    if (noDisplay) {
        QTextStream(stderr) << NoDisplayMessage() << Qt::endl;
        return 1;
    }
    // One running copy per learner: a later start hands its package over.
    RunningCopy::Claim claim = RunningCopy::ClaimOrHandOver(RunningCopy::LearnerSocketName(), package);
    if (claim.handedOver)
        return 0;
    if (!claim.problem.isEmpty())
        QTextStream(stderr) << "lexorin: " << claim.problem << Qt::endl;
    std::unique_ptr<LexorinApp> program = StartWindows(package);
    ServeLaterStarts(*program, std::move(claim.server));
    // Start-up measurement (bench/bench_startup): leave as soon as the main
    // window has been shown.
    if (qEnvironmentVariableIntValue("LEXORIN_EXIT_AFTER_SHOW") == 1)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    program.reset();
    return rc;
}

void LexorinApp::OfferPackage(const QString& path)
{
    const bool ru = prefs.RussianInterface;
    const QString name = QFileInfo(path).fileName();
    if (!AskYesNo(Form1,
                  Tr(ru, "Импортировать пакет хвоста %1 с его текстами?",
                     "Import the tail package %1 with its texts?")
                      .arg(name),
                  ru))
        return;
    if (!TailsForm)
        return;
    packageFolder = QFileInfo(path).absolutePath();
    TailsForm->Open();
    TailsForm->ImportFile(path);
}
