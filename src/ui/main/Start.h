#pragma once
#include <QString>
#include <memory>

#include "store/Database.h"

class QApplication;
class LexorinApp;

// Makes the application object: its owners, then the program's eleven
// windows in their fixed order (the main window first; see ui/LexorinApp.h),
// and shows the main window. Deleting the object closes everything.
// `packageToOpen` (a package named on the command line) is offered for import
// once the main window is up. `busyTimeoutMs` is the store connection's busy
// timeout while the windows are made, before the lock wait takes over
// (Database::BusyTimeoutMs; a test of a start under another copy's lock makes
// it short).
std::unique_ptr<LexorinApp> StartWindows(const QString& packageToOpen = QString(),
                                         int busyTimeoutMs = Database::BusyTimeoutMs);

// Runs a console command of the command line (--help, --version, --import)
// and returns its exit code; otherwise StartWindows(), then the event loop
// until the main window closes. With `noDisplay` (PrepareConsoleCommand found
// none) the windows are not started: the message goes to the error stream
// and the result is 1.
int StartLexorin(QApplication& app, bool noDisplay = false);
