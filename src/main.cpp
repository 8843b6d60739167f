#include <QApplication>

#include "app/CommandLine.h"
#include "ui/Start.h"

int main(int argc, char** argv)
{
    PrepareConsoleCommand(argc, argv);
    QApplication app(argc, argv);
    return StartLexorin(app);
}
