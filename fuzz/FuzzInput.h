#pragma once
// Helpers shared by the fuzzers: a Qt application for code that needs one
// (fonts), and a reader that takes small choices off the front of the input.
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

// Creates the application once; `gui` for code that measures text. It is
// never destroyed: at exit, after libFuzzer's own teardown, Qt's destructors
// would run against a half-dismantled process.
inline void FuzzApplication(bool gui)
{
    static QCoreApplication* app = nullptr;
    if (app)
        return;
    static int argc = 1;
    static char name[] = "lexorin-fuzz";
    static char* argv[] = {name, nullptr};
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
    } else {
        app = new QCoreApplication(argc, argv);
    }
}

// Takes bytes off the front of the input; what is left is the text itself.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : d(data), n(size) { }
    // A byte (0 once the input is used up).
    uint8_t Byte()
    {
        if (n == 0)
            return 0;
        --n;
        return *d++;
    }
    // The rest of the input as bytes.
    QByteArray Rest() const { return QByteArray(reinterpret_cast<const char*>(d), qsizetype(n)); }

private:
    const uint8_t* d;
    size_t n;
};
