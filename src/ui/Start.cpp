#include "ui/Start.h"

#include <QApplication>
#include <QWidget>

QWidget* StartWindows()
{
    auto* w = new QWidget;
    w->setObjectName("TForm1");
    w->setWindowTitle("Lexorin 4.0");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

int StartLexorin(QApplication& app)
{
    StartWindows();
    return app.exec();
}
