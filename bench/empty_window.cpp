// The yardstick of bench_startup: a Qt Widgets process that shows one empty
// window and, like lexorin under LEXORIN_EXIT_AFTER_SHOW=1, quits as soon as
// the window has been shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(748, 442);
    window.show();
    if (qEnvironmentVariableIntValue("LEXORIN_EXIT_AFTER_SHOW") == 1)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
