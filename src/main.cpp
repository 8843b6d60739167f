#include <QApplication>

#include "ui/Start.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return StartLexorin(app);
}
