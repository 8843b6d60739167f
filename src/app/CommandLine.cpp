/*
 * Decides from the arguments whether a start of the program runs a console command to its exit
 * code or goes on to the windows. PrepareConsoleCommand scans the raw argv before the application
 * exists and settles only the platform; RunCommandLine then parses the arguments in full. Import
 * and the backup commands are carried out from this layer, while check, optimize, speech and sync
 * go to functions passed in by the caller, which may be empty. A command line that cannot be
 * accepted returns 2, a command that failed here returns 1.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "app/BackupCommands.h"
#include "app/Globals.h"
#include "store/Database.h"
#include "store/Demo.h"
#include "store/FileWrite.h"
#include "store/Package.h"
#include "store/TailTexts.h"
#include "store/Tails.h"

namespace {

// Compares the raw argument text, since the parser cannot run before the application exists. An
// option added to RunCommandLine that works without windows has to be named here too, or it will
// ask for a display. The numbers given to strncmp are the lengths of the prefixes, "=" included.
bool IsConsoleOption(const char* arg)
{
    for (const char* name :
         {"--help", "-h", "--help-all", "--version", "-v", "--import", "--check", "--optimize"})
        if (std::strcmp(arg, name) == 0 || (std::strncmp(arg, "--import=", 9) == 0))
            return true;
    if (std::strcmp(arg, "--say") == 0 || std::strncmp(arg, "--say=", 6) == 0)
        return true;
    // --sync has no "=" form to look for: its folder is a positional argument. --restore takes a
    // value, so its "=" form is tested below.
    for (const char* name : {"--backup", "--backups", "--restore", "--sync"})
        if (std::strcmp(arg, name) == 0)
            return true;
    return std::strncmp(arg, "--restore=", 10) == 0;
}

// Whether the windowing system can be reached: a platform chosen on the
// command line or in QT_QPA_PLATFORM is taken as it is; otherwise an X11 or
// Wayland desktop names its display in the environment.
bool DisplayReachable(int argc, char** argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // A variable that is set but empty counts as not set, here and for the two display names
    // below.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0
            || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

}   // namespace

// A console option anywhere on the line wins over the display test, and the result is then false
// even without a display, because no windows were asked for.
bool PrepareConsoleCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (IsConsoleOption(argv[i])) {
            // Has to be set before the application object is built, as Qt chooses its platform
            // plugin then.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return false;
        }
    // A start without arguments is left alone: there is no command line to report on, so the
    // platform stays as the environment has it.
    if (argc > 1 && !DisplayReachable(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    return false;
}

QString NoDisplayMessage()
{
    return QStringLiteral("lexorin: no display to show the windows on "
                          "(neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

namespace {

// The import's progress on a terminal: one line rewritten in place at most
// every quarter of a second, the share of the file read and the rows written.
// Nothing when the error output is not a terminal (a script, a log file).
class TerminalProgress {
public:
    // The clock starts here so that elapsed() is valid from the first step on.
    TerminalProgress() : m_on(::isatty(STDERR_FILENO) == 1) { m_clock.start(); }
    // The function returned holds a pointer to this object, which must therefore outlive the
    // import. The first step is drawn at once; after that, a step is drawn only when 250 ms have
    // passed since the last drawing, so steps 100 and 260 ms after it give one new line. An empty
    // function means no progress is wanted.
    ImportProgress callback()
    {
        if (!m_on)
            return {};
        return [this](const ImportStep& step) {
            // Kept even when the step is not drawn, so that finish() can show the final figures.
            m_last = step;
            if (!m_shown || m_clock.elapsed() >= 250)
                show();
        };
    }
    // Ends the progress line with the last figures, when one was shown.
    void finish()
    {
        if (!m_shown)
            return;
        show();
        std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    void show()
    {
        m_clock.restart();
        m_shown = true;
        // A total of zero gives 0% instead of a division by zero. With 50 of 200 bytes read this
        // is 25; the cap below holds the figure at 100 should the bytes read pass the total.
        const qint64 percent = m_last.bytesTotal > 0 ? m_last.bytesRead * 100 / m_last.bytesTotal : 0;
        // The carriage return goes back to the start of the line to overwrite it, and the
        // percentage is padded to three places so that the text after it does not shift.
        std::fprintf(stderr, "\rImporting: %3d%%, %lld rows", int(qMin<qint64>(percent, 100)),
                     static_cast<long long>(m_last.rows));
        // No newline is written, so the line is pushed out explicitly.
        std::fflush(stderr);
    }

    bool m_on = false;
    bool m_shown = false;
    ImportStep m_last;
    QElapsedTimer m_clock;
};

// Checks the package, opens the store, imports, then copies the text files. Database errors are
// reported here, while running out of memory passes through to ImportFromCommandLine.
int ImportPackageFile(const QString& package, QTextStream& out, QTextStream& err,
                      const ReplayHistory& replayHistory)
{
    // Tested before the data folder is made, so a mistyped name does not leave an empty folder
    // behind.
    if (!QFileInfo(package).isFile()) {
        err << "lexorin: no such package file: " << package << Qt::endl;
        return 1;
    }
    const QString dataFolder = FindDataFolder();
    // A FileFault that converts to true is a failure, so the body runs only when the folder could
    // not be made.
    if (const FileFault f = MakeFolder(dataFolder)) {
        err << "lexorin: " << FileFaultText(f, false) << Qt::endl;
        return 1;
    }
    // Declared outside the try block because it is read after the database object has gone out of
    // scope.
    ImportResult result;
    try {
        Database db;
        OpenDataFolderDatabase(db, dataFolder);
        TailList tails;
        // Comes after the store is opened and before the import, which is given this list of
        // tails.
        WhatTailsWeHave(db, tails, dataFolder);
        TerminalProgress progress;
        result = ImportPackage(db, package, tails, progress.callback(), replayHistory);
        progress.finish();
    } catch (const DbError& e) {
        err << "lexorin: " << e.message() << Qt::endl;
        return 1;
    }
    // A refused package ends here, before any of its text files are copied.
    if (result.outcome != ImportOutcome::Imported) {
        err << "lexorin: " << ImportMessage(result).en << Qt::endl;
        return 1;
    }
    out << "Imported tail " << result.tail << " into " << dataFolder << Qt::endl;
    // The tail is already in the store at this point. A fault in copying still makes the exit code
    // 1, so that code alone does not mean that nothing was imported.
    const TailTextsCopy texts = CopyTailTexts(package, result.tail, dataFolder);
    // Neither found nor failed means there was nothing to copy, and the user is told which folder
    // the texts belong in.
    if (texts.found || texts.fault)
        out << TailTextsReport(texts, false) << Qt::endl;
    else
        out << "No text files beside the package: copy them into " << dataFolder + result.tail << "/"
            << Qt::endl;
    if (texts.fault) {
        err << "lexorin: " << FileFaultText(texts.fault, false) << Qt::endl;
        return 1;
    }
    return 0;
}

// "--" ends the options: what follows is a file, even one whose name starts
// with "-". Between an option and its value it leaves the option its value:
// "--import -- -x.lxw" imports -x.lxw (the parser would take "--" for the
// value and read "-x.lxw" as options).
QStringList ValueAfterEndOfOptions(QStringList args, const QList<QCommandLineOption>& valued)
{
    // Starts after the program's name and stops before the last argument, which has no value
    // following it.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        // A "--" met here is not an option's value, so it ends the options and the rest stays as
        // given.
        if (args[i] == QLatin1String("--"))
            break;
        bool takesValue = false;
        // Matches the separate form only: "--import=FILE" already carries its value. Only the
        // first name of each option is compared.
        for (const QCommandLineOption& o : valued)
            takesValue = takesValue || args[i] == QLatin1String("--") + o.names().constFirst();
        if (!takesValue)
            continue;
        // Swaps the two: "lexorin --import -- -x.lxw" becomes "lexorin --import -x.lxw --", and
        // the parser takes -x.lxw as the value. With nothing after the "--" there is nothing to
        // swap, and the order stays.
        if (args[i + 1] == QLatin1String("--") && i + 2 < args.size())
            args.move(i + 2, i + 1);
        // Without this step a value spelled like an option, as in "--say --import", would be taken
        // for one that needs a value of its own.
        ++i;   // the value, whatever it looks like
    }
    return args;
}

}   // namespace

int ImportFromCommandLine(const QString& package, QTextStream& out, QTextStream& err,
                          const ReplayHistory& replayHistory)
{
    try {
        return ImportPackageFile(package, out, err, replayHistory);
    } catch (const std::bad_alloc&) {
        // Whatever the import held is freed by now; the store is as it was
        // (the import rolls itself back) or holds the whole new tail.
        err << "lexorin: not enough memory to import " << package << Qt::endl;
        // The message names the package as given, and the code is the same as for any other failed
        // import.
        return 1;
    }
}

// The order of the tests below matters. Help and version come first and win over everything else
// that parses; --sync comes before the test for a package file, because both use the positional
// argument. Among the remaining commands the first one tested runs: import, restore, backup,
// backups, check, optimize, say.
std::optional<int> RunCommandLine(QCoreApplication& app, const SayCommand& say, QString* packageToOpen,
                                  const CheckCommand& checkStore, const ReplayHistory& replayHistory,
                                  const OptimizeCommand& optimizeStore, const SyncCommand& syncStore)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Lexorin: learn English words and phrases with mnemonic stories.\n"
        "Without options the program's windows start; with a package file FILE.lxw they\n"
        "start and offer to import it.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption import("import",
                                    "Imports the tail package FILE.lxw into the data folder, with the tail's "
                                    "text files found beside it, and exits.",
                                    "FILE.lxw");
    parser.addOption(import);
    const QCommandLineOption
        sayOption("say",
                  "Speaks TEXT as the windows speak a word and exits: 0 when it was handed to a "
                  "speech engine, 1 when no engine or English voice is installed.",
                  "TEXT");
    parser.addOption(sayOption);
    const QCommandLineOption
        check("check",
              "Checks the store (its integrity, its tables, the review tables), rebuilds the "
              "review state from the review log, reports what it found and changed, and exits: "
              "0 when the store is whole, 1 otherwise.");
    parser.addOption(check);
    const QCommandLineOption
        optimize("optimize",
                 "Fits the memory model's parameters to the review log, prints them and how "
                 "well the current and the new ones fit, keeps the new ones when they fit "
                 "better, rebuilds the review state with the parameters kept, and exits: 0, "
                 "or 1 when the store is unusable.");
    parser.addOption(optimize);
    const QCommandLineOption
        redate("redate-future",
               "With --check: re-dates the review log rows dated after now (a clock that "
               "was set ahead) to now, in their order, reports each change and replays "
               "the states of their words.");
    parser.addOption(redate);
    const QCommandLineOption
        backup("backup",
               "Backs up the store now into the data folder's backups/ and prints the backup's "
               "file (the newest backup when the store has not changed since), and exits.");
    parser.addOption(backup);
    const QCommandLineOption backups("backups", "Lists the backups, newest first, and exits.");
    parser.addOption(backups);
    const QCommandLineOption
        restore("restore",
                "Backs up the store, then puts FILE (a backup, or any whole Lexorin store) in its "
                "place, and exits. Close the program's windows first.",
                "FILE");
    parser.addOption(restore);
    const QCommandLineOption
        syncOption("sync",
                   "Merges the journals of the sync folder FOLDER (a folder a file-sync program such "
                   "as Syncthing keeps in step between machines; kept as the sync folder) into the "
                   "store, writes this computer's journal there, prints what was merged, and exits: "
                   "0, or 1 when a journal could not be read or the store is unusable. Without "
                   "FOLDER, the folder kept. Usage: --sync [FOLDER].");
    parser.addOption(syncOption);
    parser.addPositionalArgument("FILE.lxw",
                                 "A tail package to import (the windows ask first). A file "
                                 "whose name starts with \"-\" is given as ./-x.lxw or after "
                                 "--: lexorin -- -x.lxw, lexorin --import -- -x.lxw.",
                                 "[FILE.lxw]");
    // A bad command line: what is wrong, then how it is used.
    const auto refuse = [&parser](const QString& error) {
        // The temporary stream writes its text out when it is destroyed at the end of the
        // statement, before the code is returned.
        QTextStream(stderr) << "lexorin: " << error << "\n\n" << parser.helpText();
        return 2;
    };
    // parse() only reports an error, where process() would print and exit by itself. That keeps
    // the exit code here, and it is why help and version are handled by hand below.
    if (!parser.parse(ValueAfterEndOfOptions(app.arguments(), {import, sayOption}))) {
        // A file taken for options: how to name it.
        for (const QString& arg : app.arguments().mid(1))
            if (arg.startsWith('-') && QFileInfo(arg).isFile())
                return refuse(parser.errorText() + "\n(" + arg + " is a file: give it as ./" + arg
                              + " or after --)");
        return refuse(parser.errorText());
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << "Lexorin " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return refuse("unexpected argument: " + files[1]);
    // The one option that gives the positional argument another meaning, a folder instead of a
    // package.
    if (parser.isSet(syncOption)) {
        if (parser.isSet(import) || parser.isSet(check) || parser.isSet(optimize) || parser.isSet(sayOption)
            || parser.isSet(backup) || parser.isSet(backups) || parser.isSet(restore) || parser.isSet(redate))
            return refuse("--sync goes alone");
        QTextStream out(stdout), err(stderr);
        // Calling an empty std::function throws, so each function passed in is tested before its
        // call.
        if (!syncStore) {
            err << "lexorin: --sync: this program was built without the sync" << Qt::endl;
            return 1;
        }
        // value(0) gives an empty string when no folder was named, which stands for the folder
        // kept.
        return syncStore(files.value(0), out, err);
    }
    // These commands take their file, if they have one, as the option's own value, so a positional
    // argument beside them is a stray one.
    if (files.size() == 1) {
        if (parser.isSet(import) || parser.isSet(check) || parser.isSet(optimize) || parser.isSet(sayOption)
            || parser.isSet(backup) || parser.isSet(backups) || parser.isSet(restore))
            return refuse("unexpected argument: " + files[0]);
        if (!QFileInfo(files[0]).isFile())
            return refuse("no such package file: " + files[0]);
        // The absolute path stays right if the working directory changes before the package is
        // opened.
        if (packageToOpen)
            *packageToOpen = QFileInfo(files[0]).absoluteFilePath();
        return std::nullopt;
    }
    // --redate-future does nothing by itself; it is only a flag passed to the check.
    if (parser.isSet(redate) && !parser.isSet(check))
        return refuse("--redate-future goes with --check");
    if (parser.isSet(import)) {
        QTextStream out(stdout), err(stderr);
        return ImportFromCommandLine(parser.value(import), out, err, replayHistory);
    }
    if (parser.isSet(backup) || parser.isSet(backups) || parser.isSet(restore)) {
        QTextStream out(stdout), err(stderr);
        if (parser.isSet(restore))
            return RestoreFromCommandLine(parser.value(restore), out, err);
        return parser.isSet(backup) ? BackupFromCommandLine(out, err) : ListBackupsFromCommandLine(out, err);
    }
    if (parser.isSet(check)) {
        QTextStream out(stdout), err(stderr);
        if (!checkStore) {
            err << "lexorin: --check: this program was built without the store check" << Qt::endl;
            return 1;
        }
        return checkStore(parser.isSet(redate), out, err);
    }
    if (parser.isSet(optimize)) {
        QTextStream out(stdout), err(stderr);
        if (!optimizeStore) {
            err << "lexorin: --optimize: this program was built without the optimizer" << Qt::endl;
            return 1;
        }
        return optimizeStore(out, err);
    }
    if (parser.isSet(sayOption)) {
        QTextStream out(stdout), err(stderr);
        if (!say) {
            err << "lexorin: --say: this program was built without speech" << Qt::endl;
            return 1;
        }
        return say(parser.value(sayOption), out, err);
    }
    // No command and no file: the windows start, and packageToOpen is left untouched.
    return std::nullopt;
}
