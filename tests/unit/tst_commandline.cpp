// The program's command line run as the learner's shell runs it, without a
// display: a bad command line prints the usage and ends with status 2.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "testutil.h"

class TestCommandLine : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // Runs the program with no display at all; returns its exit code.
    int run(const QStringList& args, QString* out, QString* err)
    {
        const QString exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("HOME", m_home.path());
        env.insert("XDG_DATA_HOME", m_home.path() + "/data");
        p.setProcessEnvironment(env);
        p.start(exe, args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = QString::fromUtf8(p.readAllStandardOutput());
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("LEXORIN_EXE"))
            QSKIP("LEXORIN_EXE not set");
    }

    void withoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("unknown short option") << QStringList{"-q"} << 2 << "Unknown option 'q'";
        // A file argument is a package to offer in the windows: it must exist,
        // and only one goes.
        QTest::newRow("no such package") << QStringList{"stray"} << 2 << "no such package file: stray";
        QTest::newRow("two packages") << QStringList{FixturePath("ui/ab.lxw"), "b.lxw"} << 2
                                      << "unexpected argument: b.lxw";
        QTest::newRow("a package and --check") << QStringList{"--check", FixturePath("ui/ab.lxw")} << 2
                                               << "unexpected argument: ";
        // A package to offer: the windows were asked for, and there is no display.
        QTest::newRow("package without a display") << QStringList{FixturePath("ui/ab.lxw")} << 1
                                                   << "no display";
        QTest::newRow("missing value") << QStringList{"--import"} << 2 << "Missing value after '--import'";
        // Only a toolkit option: the windows were asked for, and there is no display.
        QTest::newRow("windows without a display") << QStringList{"-style", "fusion"} << 1
                                                   << "no display";
    }
    void withoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, errorText);
        QString out, err;
        QCOMPARE(run(args, &out, &err), status);
        QVERIFY2(err.contains(errorText), qPrintable(err));
        if (status == 2)
            QVERIFY2(err.contains("Usage: ") && err.contains("--import <FILE.lxw>"), qPrintable(err));
        QVERIFY2(out.isEmpty(), qPrintable(out));
        // Nothing was created for a command line that did nothing.
        QVERIFY(!QFileInfo::exists(m_home.path() + "/data/Lexorin"));
    }

    void helpAndVersion()
    {
        QString out, err;
        QCOMPARE(run({"--help"}, &out, &err), 0);
        QVERIFY2(out.contains("Usage: "), qPrintable(out));
        QCOMPARE(run({"--version"}, &out, &err), 0);
        QVERIFY2(out.startsWith("Lexorin "), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
