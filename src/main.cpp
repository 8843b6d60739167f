/*
 * Prepares the console command, constructs the QApplication, and returns StartLexorin's result as
 * the exit code.
 */
#include <QApplication>

#include "app/CommandLine.h"
#include "ui/main/Start.h"

int main(int argc, char** argv)
{
    const bool noDisplay = PrepareConsoleCommand(argc, argv);
    QApplication app(argc, argv);
    return StartLexorin(app, noDisplay);
}
