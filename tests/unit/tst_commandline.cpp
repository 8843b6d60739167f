// The program's command line run as the learner's shell runs it, without a
// display: a bad command line prints the usage and ends with status 2. And
// later starts beside a running copy, offscreen.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "testutil.h"
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

class TestCommandLine : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // Runs the program with no display at all; returns its exit code. With
    // `terminal`, its error output goes to that terminal instead.
    int run(const QStringList& args, QString* out, QString* err, const QString& terminal = {},
            const QString& folder = {})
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
        if (!folder.isEmpty())
            p.setWorkingDirectory(folder);
        if (!terminal.isEmpty())
            p.setStandardErrorFile(terminal);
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
        QTest::newRow("unknown option") << QStringList {"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("unknown short option") << QStringList {"-q"} << 2 << "Unknown option 'q'";
        // A file argument is a package to offer in the windows: it must exist,
        // and only one goes.
        QTest::newRow("no such package") << QStringList {"stray"} << 2 << "no such package file: stray";
        QTest::newRow("two packages")
            << QStringList {FixturePath("ui/ab.lxw"), "b.lxw"} << 2 << "unexpected argument: b.lxw";
        QTest::newRow("a package and --check")
            << QStringList {"--check", FixturePath("ui/ab.lxw")} << 2 << "unexpected argument: ";
        // A package to offer: the windows were asked for, and there is no display.
        QTest::newRow("package without a display")
            << QStringList {FixturePath("ui/ab.lxw")} << 1 << "no display";
        QTest::newRow("re-dating without --check")
            << QStringList {"--redate-future"} << 2 << "--redate-future goes with --check";
        QTest::newRow("missing value") << QStringList {"--import"} << 2 << "Missing value after '--import'";
        // Only a toolkit option: the windows were asked for, and there is no display.
        QTest::newRow("windows without a display") << QStringList {"-style", "fusion"} << 1 << "no display";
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

    // lexorin --import tells how far it is on a terminal, and only there: a
    // script or a log file gets no progress lines.
    void importProgressOnlyOnATerminal()
    {
        QTemporaryDir tmp;
        QByteArray package = "4\r\nprog\r\n1\\one\\_\\O\\_\\\r\n2\\two\\_\\O\\_\\\r\n.\r\n";
        for (int i = 0; i < 3; ++i)
            package += "1\\1\\1\\A phrase\\\r\n";
        package += ".\r\n";
        for (const char* name : {"p1.lxw", "p2.lxw"}) {
            QFile f(tmp.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(package);
        }
        QString out, err;
        QCOMPARE(run({"--import", tmp.filePath("p1.lxw")}, &out, &err), 0);
        QVERIFY2(out.contains("Imported tail prog"), qPrintable(out));
        QVERIFY2(!err.contains("Importing"), qPrintable(err));

        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString terminal = QString::fromLocal8Bit(::ptsname(master));
        QCOMPARE(run({"--import", tmp.filePath("p2.lxw")}, &out, &err, terminal), 0);
        QVERIFY2(out.contains("Imported tail prog"), qPrintable(out));
        QByteArray shown;
        char buffer[4096];
        pollfd fd {master, POLLIN, 0};
        while (::poll(&fd, 1, 200) > 0 && (fd.revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, n);
        }
        ::close(master);
        QVERIFY2(shown.contains("\rImporting: 100%, 5 rows"), shown.constData());
        QVERIFY2(shown.endsWith('\n'), shown.constData());
    }

    // A package whose name starts with "-": after "--", or as ./-x.lxw; alone
    // it is read as options, and the error says how to name it.
    void packageNamedLikeAnOption_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("--import -- file")
            << QStringList {"--import", "--", "-x.lxw"} << 0 << "Imported tail dash";
        QTest::newRow("--import ./file") << QStringList {"--import", "./-x.lxw"} << 0 << "Imported tail dash";
        // The windows were asked for, with the package to offer.
        QTest::newRow("-- file") << QStringList {"--", "-x.lxw"} << 1 << "no display";
        QTest::newRow("./file") << QStringList {"./-x.lxw"} << 1 << "no display";
        QTest::newRow("file alone") << QStringList {"-x.lxw"} << 2
                                    << "-x.lxw is a file: give it as ./-x.lxw or after --";
        QTest::newRow("more after the file")
            << QStringList {"--import", "--", "-x.lxw", "extra"} << 2 << "unexpected argument: extra";
    }
    void packageNamedLikeAnOption()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir tmp;
        QVERIFY(WriteBytes(tmp.filePath("-x.lxw"),
                           "4\r\ndash\r\n1\\one\\_\\O\\_\\\r\n.\r\n1\\1\\1\\A phrase\\\r\n.\r\n"));
        QDir(m_home.path() + "/data").removeRecursively();
        QString out, err;
        QCOMPARE(run(args, &out, &err, {}, tmp.path()), status);
        QVERIFY2((status == 0 ? out : err).contains(said), qPrintable(out + err));
        if (status == 2)
            QVERIFY2(err.contains("Usage: ") && err.contains("lexorin -- -x.lxw"), qPrintable(err));
    }

    void helpAndVersion()
    {
        QString out, err;
        QCOMPARE(run({"--help"}, &out, &err), 0);
        QVERIFY2(out.contains("Usage: "), qPrintable(out));
        QCOMPARE(run({"--version"}, &out, &err), 0);
        QVERIFY2(out.startsWith("Lexorin "), qPrintable(out));
    }

    // One running copy per learner and data folder, with two real programs:
    // a second start (with nothing, or with a package) hands over to the
    // running copy and ends with status 0, even while the running copy has
    // the offer's question open; --check and --import work beside it. A copy
    // killed leaves its socket behind: the next start replaces it and is the
    // running copy from then on.
    void oneRunningCopy()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir("run"));
        QFile::setPermissions(home.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString exe = QString::fromLocal8Bit(qgetenv("LEXORIN_EXE"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        auto launch = [&](QProcess& p, const QStringList& args) {
            p.setProcessEnvironment(env);
            p.start(exe, args);
            QVERIFY(p.waitForStarted());
        };
        // The exit status of a start that should end by itself (-1: it ran on).
        auto ended = [&](const QStringList& args, int ms = 30000) {
            QProcess p;
            launch(p, args);
            if (!p.waitForFinished(ms)) {
                p.kill();
                p.waitForFinished();
                return -1;
            }
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        };
        // The running copy's socket (not the lock taken while a start claims it).
        auto listening = [&] {
            const QStringList names = QDir(home.path() + "/run").entryList(QDir::System | QDir::Files);
            return !names.filter(QRegularExpression("^lexorin-[0-9a-f]+$")).isEmpty();
        };

        QProcess first, next;
        // The copies that run on end with the test, whatever its outcome.
        const auto endCopies = qScopeGuard([&] {
            for (QProcess* p : {&first, &next}) {
                p->kill();
                p->waitForFinished();
            }
        });
        launch(first, {});
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
        QCOMPARE(ended({}), 0);
        // The running copy now asks whether to import; the question stays open.
        QCOMPARE(ended({FixturePath("ui/ab.lxw")}), 0);
        QCOMPARE(ended({}), 0);
        QCOMPARE(ended({"--check"}), 0);
        QCOMPARE(ended({"--import", FixturePath("ui/ab.lxw")}), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(listening());   // the socket of the killed copy is left behind
        launch(next, {});
        // It does not hand over to the dead copy: it runs on, and takes later starts.
        QVERIFY(!next.waitForFinished(3000));
        QCOMPARE(ended({}), 0);
        QCOMPARE(next.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
