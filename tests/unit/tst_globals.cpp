#include <QtTest>

#include "app/Globals.h"

class TestGlobals : public QObject {
    Q_OBJECT
private slots:
    void dataFolderUnderXdgDataHome()
    {
        QTemporaryDir tmp;
        qputenv("XDG_DATA_HOME", tmp.path().toLocal8Bit());
        QCOMPARE(FindDataFolder(), tmp.path() + "/Lexorin/");
    }
    void textsFollowTheLanguage()
    {
        RussianInterface = true;
        QCOMPARE(Tr("Закрыть", "Close"), QString::fromUtf8("Закрыть"));
        RussianInterface = false;
        QCOMPARE(Tr("Закрыть", "Close"), QString("Close"));
        RussianInterface = true;
    }
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "tst_globals.moc"
