#pragma once
class QApplication;
class TForm1;

// Creates the program's eleven windows in their fixed order (the main window
// first; see ui/Windows.h for the pointers) and shows the main window.
// Returns the main window (objectName "TForm1").
TForm1* StartWindows();

// Deletes every window made by StartWindows and resets the pointers.
void DestroyWindows();

// Runs a console command of the command line (--help, --version, --import)
// and returns its exit code; otherwise StartWindows(), then the event loop
// until the main window closes.
int StartLexorin(QApplication& app);
