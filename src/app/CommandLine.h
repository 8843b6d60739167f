#pragma once
// The program's command line: --help, --version, --import FILE.lxw and --say TEXT. Options
// that do their work without windows run here and end the program.
#include <QString>
#include <functional>
#include <optional>

class QCoreApplication;
class QTextStream;

// Before the application object exists: a command line that only runs a
// console command (--help, --version, --import, --say) needs no display, so the
// windowing system is not asked for one.
void PrepareConsoleCommand(int argc, char** argv);

// Parses the application's arguments. Returns the exit code when the command
// line asked for a console command (it has then been done), or nothing when the
// windows are to start. --help and --version print and return 0; a bad option
// prints the error and returns 2.
// --say TEXT is handed to `say` (the speech library; the core cannot speak).
using SayCommand = std::function<int(const QString& text, QTextStream& out, QTextStream& err)>;
std::optional<int> RunCommandLine(QCoreApplication& app, const SayCommand& say = {});

// lexorin --import FILE: imports the package into the data folder (created with
// its database when missing), copies the tail's text files found beside it and
// reports to `out` (what was done) and `err` (what failed). Returns 0 on
// success, 1 when the package was refused, the store failed, memory ran out or
// a text file could not be copied.
int ImportFromCommandLine(const QString& package, QTextStream& out, QTextStream& err);
