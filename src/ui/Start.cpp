/*
 * Runs the program from start to exit: a console command ends it early with its own exit code,
 * otherwise the windows are made, the event loop runs and the windows are deleted. The windows
 * live in global pointers, filled in one order and emptied in the reverse.
 */
#include "ui/Start.h"

#include <QApplication>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "speech/QtSpeaker.h"
#include "ui/MainWindow.h"
#include "ui/Placeholders.h"
#include "ui/Settings.h"
#include "ui/SmallForms.h"
#include "ui/TailsForm.h"
#include "ui/Windows.h"
#include "ui/WordSpeech.h"

TForm1* StartWindows()
{
    // Comes before the windows because their constructors already ask for fonts.
    SubstituteDesignFaces();
    Form1 = new TForm1;
    Setting = new TSetting;
    ErrorForm = new TErrorForm;
    MaskingForm = new TMaskingForm;
    MaskedForm = new TMaskedForm;
    TailsForm = new TTailsForm;
    FilesOKForm = new TFilesOKForm;
    FontForm = new TFontForm;
    MeaningForm = new TMeaningForm;
    HelpForm = new THelpForm;
    ErrorTailsForm = new TErrorTailsForm;
    InstallSpeech(Form1, FontForm);
    Form1->show();
    return Form1;
}

template <class T>
static void Drop(T*& w)
{
    delete w;
    w = nullptr;
}

void DestroyWindows()
{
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

int StartLexorin(QApplication& app)
{
    QCoreApplication::setApplicationName("lexorin");
    QCoreApplication::setApplicationVersion(LEXORIN_VERSION);
    // The test is for the presence of a code, not its value, so a command that returns 0 also ends
    // here without windows.
    if (const std::optional<int> rc = RunCommandLine(app, SayFromCommandLine))
        return *rc;
    StartWindows();
    // Start-up measurement (bench/bench_startup): leave as soon as the main
    // window has been shown.
    if (qEnvironmentVariableIntValue("LEXORIN_EXIT_AFTER_SHOW") == 1)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    // The windows go while the QApplication still exists, as Qt requires of widgets.
    DestroyWindows();
    return rc;
}
