/*
 * Checks how the data folder is chosen from the XDG variables and how a text is picked by
 * language. The variables belong to the whole process, so each folder test sets the ones it relies
 * on before calling FindDataFolder.
 */
#include <QtTest>

#include "app/Globals.h"
#include "app/Preferences.h"

class TestGlobals : public QObject {
    Q_OBJECT
private slots:
    void dataFolderUnderXdgDataHome()
    {
        QTemporaryDir tmp;
        qputenv("XDG_DATA_HOME", tmp.path().toLocal8Bit());
        QCOMPARE(FindDataFolder(), tmp.path() + "/Lexorin/");
    }
    void systemFolderOnlyWhenItHoldsAStore()
    {
        QTemporaryDir tmp;
        const QString home = tmp.path() + "/home-share";   // does not exist
        const QString system = tmp.path() + "/system-share";
        // The folder exists but holds no store yet, so its existence alone must not win.
        QDir().mkpath(system + "/Lexorin");
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
        // A new learner without a store anywhere gets the own folder.
        QCOMPARE(FindDataFolder(), home + "/Lexorin/");
        // An empty file is enough: the choice goes by the file's presence, not its content.
        QFile db(system + "/Lexorin/LexorinDB.db");
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        QCOMPARE(FindDataFolder(), system + "/Lexorin/");
        qunsetenv("XDG_DATA_DIRS");
    }
    void textsFollowTheLanguage()
    {
        QCOMPARE(Tr(true, "Закрыть", "Close"), QString::fromUtf8("Закрыть"));
        QCOMPARE(Tr(false, "Закрыть", "Close"), QString("Close"));
        Preferences prefs;
        // A new Preferences starts in Russian.
        QCOMPARE(prefs.tr("Закрыть", "Close"), QString::fromUtf8("Закрыть"));
        prefs.RussianInterface = false;
        QCOMPARE(prefs.tr("Закрыть", "Close"), QString("Close"));
    }
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
