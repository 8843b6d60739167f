#pragma once
// The program's command line: --help, --version, --import FILE.lxw, --check, --optimize,
// --say TEXT, --backup, --backups, --restore FILE and --sync [FOLDER]. Options
// that do their work without windows run here and end the program.
#include <QString>
#include <functional>
#include <optional>

#include "store/Package.h"

class QCoreApplication;
class QTextStream;

// Before the application object exists: a command line that only runs a
// console command (--help, --version, --import, --say) needs no display, so the
// windowing system is not asked for one. Nor is it when no display can be
// reached and the command line holds anything at all: it is read first, and a
// bad one is reported with the usage rather than by the toolkit's abort.
// Returns true when it chose to go without a display for that reason: the
// windows, if the command line asks for them, cannot be shown.
bool PrepareConsoleCommand(int argc, char** argv);

// The message for a start of the windows with no display to show them on.
QString NoDisplayMessage();

// Parses the application's arguments. Returns the exit code when the command
// line asked for a console command (it has then been done), or nothing when the
// windows are to start. --help and --version print and return 0; a bad
// command line prints the error and the usage and returns 2.
// --say TEXT is handed to `say` (the speech library; the core cannot speak).
using SayCommand = std::function<int(const QString& text, QTextStream& out, QTextStream& err)>;
// A single file on the command line (a package opened from a file manager)
// starts the windows: its absolute path goes to `packageToOpen`.
// --check is handed to `check` (the store check lives above this layer), with
// whether --redate-future was given too.
using CheckCommand = std::function<int(bool redateFuture, QTextStream& out, QTextStream& err)>;
// --optimize is handed to `optimize` (the optimizer lives above this layer too).
using OptimizeCommand = std::function<int(QTextStream& out, QTextStream& err)>;
// --sync [FOLDER] is handed to `sync` with the folder (empty: the one kept).
using SyncCommand = std::function<int(const QString& folder, QTextStream& out, QTextStream& err)>;
// --import hands the tail's number to `replayHistory` inside the import (the
// review states of its kept history, replayed above this layer).
std::optional<int> RunCommandLine(QCoreApplication& app, const SayCommand& say = {},
                                  QString* packageToOpen = nullptr, const CheckCommand& check = {},
                                  const ReplayHistory& replayHistory = {},
                                  const OptimizeCommand& optimize = {}, const SyncCommand& sync = {});

// lexorin --import FILE: imports the package into the data folder (created with
// its database when missing), copies the tail's text files found beside it and
// reports to `out` (what was done) and `err` (what failed). Returns 0 on
// success, 1 when the package was refused, the store failed, memory ran out or
// a text file could not be copied.
int ImportFromCommandLine(const QString& package, QTextStream& out, QTextStream& err,
                          const ReplayHistory& replayHistory = {});
