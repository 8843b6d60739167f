#pragma once
// A data folder for one start of the windows, and small helpers of the window tests.
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include "app/Globals.h"
#include "app/SettingsFile.h"
#include "drill/Drill.h"
#include "store/Database.h"
#include "testutil.h"
#include "childwidget.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/WordPanel.h"
#include "ui/main/Start.h"
#include "ui/common/Windows.h"

struct DataFixture {
    QTemporaryDir tmp;
    DataFixture() { qputenv("XDG_DATA_HOME", tmp.path().toLocal8Bit()); }
    QString folder() const { return tmp.path() + "/Lexorin/"; }
    QString dbPath() const { return folder() + "LexorinDB.db"; }

    // A database with one word row per tail: {TN, name}.
    void makeDb(const QList<QPair<int, QString>>& tails)
    {
        QDir().mkpath(folder());
        Database db;
        db.open(dbPath());
        db.ensureSchema();
        for (const auto& t : tails) {
            db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Type, Mark) values "
                            "(%1, '%2', 1, 'word', 'O', 0)")
                        .arg(t.first)
                        .arg(TwoQuotes(t.second)));
            db.exec(QString("insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, "
                            "Phrase) values (%1, 1, 'word', 1, 1, 'A word')")
                        .arg(t.first));
        }
    }
    // A tail folder with the given files; the novella carries the title.
    void makeTailFolder(const QString& name, const QString& title,
                        const QStringList& stems = {"nov", "os", "ds", "cct", "cos", "cds"})
    {
        for (const QString& s : stems) {
            const QByteArray text = s == "nov" ? "<html><body>\n\"" + title.toLatin1() + "\"\n</body>\n"
                                               : QByteArray("<html></html>\n");
            WriteBytes(folder() + name + "/" + s + ".htm", text);
        }
    }
    int count(const QString& sql)
    {
        Database db;
        db.open(dbPath());
        Query q(db);
        q.SQL << sql;
        q.open();
        return q.asInteger(0);
    }
};

// The application object of the window test that runs: made by Start(),
// dropped by EndWindowTest(). Each test starts a program of its own.
inline std::unique_ptr<LexorinApp>& RunningApp()
{
    static std::unique_ptr<LexorinApp> app;
    return app;
}
inline LexorinApp& App()
{
    Q_ASSERT(RunningApp());
    return *RunningApp();
}

// Starts a fresh program and waits until its main window is active. A test
// of a start that meets another copy's lock makes the store's busy timeout
// short (the program's is Database::BusyTimeoutMs).
inline TForm1* Start(int busyTimeoutMs = Database::BusyTimeoutMs)
{
    RunningApp() = StartWindows(QString(), busyTimeoutMs);
    TForm1* f = App().Form1;
    f->activateWindow();
    QApplication::setActiveWindow(f);
    (void)QTest::qWaitForWindowActive(f);
    return f;
}

// Types one character at the focused control (or the main window).
inline void Type(const QString& ch, int key = 0)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : App().Form1;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(target, &release);
}

// After each test: the program closed, its windows and its state gone.
inline void EndWindowTest()
{
    RunningApp().reset();
}

// The foreground colour of the character at `position` of a text box.
inline QColor ColourAt(QTextEdit* box, int position)
{
    QTextCursor c(box->document());
    c.setPosition(position + 1);   // the format of the character before the cursor
    return c.charFormat().foreground().color();
}

// A settings file as the program writes it, with a geometry that fits the
// offscreen screen; the tests set the values they are about on top.
inline SettingsData FittingSettings()
{
    SettingsData s;
    s.left = 10;
    s.top = 20;
    s.width = 768;
    s.height = 488;
    s.wordFont = {"Courier New", 14, 5399080, true, false};
    s.phraseFont = {"Arial", 12, 857523, true, false};
    s.highlightColor = 8741123;
    s.screenVariableFace = "Times New Roman";
    s.screenVariableSize = 12;
    s.screenFixedFace = "Courier New";
    s.screenFixedSize = 14;
    s.printVariableFace = "Times New Roman";
    s.printFixedFace = "Courier New";
    s.bibliography = true;
    return s;
}
