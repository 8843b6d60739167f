#pragma once
class QApplication;
class QWidget;

// Creates the program's windows in their fixed order and shows the main window.
// Returns the main window (objectName "TForm1").
QWidget* StartWindows();

// StartWindows(), then the event loop until the main window closes.
int StartLexorin(QApplication& app);
