// The backups of a sitting and the restore window: a backup after the start,
// one before an erase, the list reached from the statistics window, a
// restore that renews the tails, a damaged backup not restorable, and a
// failure told once a sitting in the interface's language.
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "store/Backup.h"
#include "ui/review/Backups.h"
#include "ui/common/SmallForms.h"
#include "ui/common/TailItems.h"
#include "ui/options/TailsForm.h"
#include "uitest.h"

class TestBackups : public QObject {
    Q_OBJECT
    QStringList m_messages;

    void startTwo(DataFixture& d)
    {
        d.makeDb({{1, "aa"}, {2, "bb"}});
        d.makeTailFolder("aa", "...AA");
        d.makeTailFolder("bb", "...BB");
        Start();
    }
    QList<BackupFile> backups(DataFixture& d) { return ListBackups(BackupFolder(d.folder())); }

private slots:
    void init()
    {
        m_messages.clear();
        MessageBoxHook = [this](QWidget*, const QString& text) { m_messages << text; };
        ModalHook = [](QDialog* dialog) {
            return qobject_cast<QMessageBox*>(dialog) ? int(QMessageBox::Yes) : 0;
        };
    }
    void cleanup()
    {
        EndWindowTest();
        MessageBoxHook = nullptr;
        ModalHook = nullptr;
    }

    // The first start of the day backs the store up, after the window is shown.
    void backupAfterTheStart()
    {
        DataFixture d;
        startTwo(d);
        QVERIFY(backups(d).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(backups(d).size(), 1, 15000);
        QTRY_VERIFY(!App().backups->running());
        QCOMPARE(backups(d).first().counts.words, qint64(2));
    }

    // An erase keeps the tail's rows in a backup first; the restore window,
    // reached from the statistics window, brings them back and renews the lists.
    void eraseThenRestoreFromTheWindow()
    {
        DataFixture d;
        startTwo(d);
        TTailsForm* t = App().TailsForm;
        t->Open();
        Child<QListWidget>(t, "LeftListBox")->setCurrentRow(1);
        Child<QListWidget>(t, "LeftListBox")->item(1)->setSelected(true);
        t->RemoveButtonClick();
        Child<QListWidget>(t, "RightListBox")->item(0)->setSelected(true);
        Child<QPushButton>(t, "EraseButton")->click();
        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 0);
        const QList<BackupFile> before = backups(d);
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.first().counts.words, qint64(2));

        App().Form1->Review().ShowStatistics();
        QPushButton* button = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !button)
                button = w->findChild<QPushButton*>("BackupsButton");
        QVERIFY(button);
        button->click();
        TBackupsForm* form = App().backups->window();
        QVERIFY(form->isVisible());
        QCOMPARE(form->objectName(), QString("TBackupsForm"));
        QCOMPARE(Child<QListWidget>(form, "BackupsList")->count(), 1);
        QVERIFY(
            Child<QListWidget>(form, "BackupsList")->item(0)->text().contains(QString::fromUtf8("слов: 2")));
        QVERIFY(!Child<QPushButton>(form, "RestoreButton")->isEnabled());
        Child<QListWidget>(form, "BackupsList")->setCurrentRow(0);
        QVERIFY(Child<QPushButton>(form, "RestoreButton")->isEnabled());
        Child<QPushButton>(form, "RestoreButton")->click();

        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 1);
        QCOMPARE(App().store.tails.size(), 2);
        // The active tail stays active; the tail back from the backup is in reserve.
        QStringList boxTails;
        for (int i = 0; i < Child<QComboBox>(App().Form1, "TailBox")->count(); ++i)
            boxTails << TailNameAt(Child<QComboBox>(App().Form1, "TailBox"), i);
        QCOMPARE(boxTails, QStringList {"aa"});
        QCOMPARE(Child<QListWidget>(t, "RightListBox")->count(), 1);
        QCOMPARE(TailNameOf(Child<QListWidget>(t, "RightListBox")->item(0)), QString("bb"));
        QVERIFY(!m_messages.isEmpty() && m_messages.last().contains(QString::fromUtf8("восстановлена")));
        // The store as it was (without bb) is a backup too; none was deleted.
        QCOMPARE(Child<QListWidget>(form, "BackupsList")->count(), 2);
        QCOMPARE(form->Files().first().counts.words, qint64(1));
        // The program goes on with the restored store.
        Child<QPushButton>(App().Form1, "NextButton")->click();
    }

    // An import that replaces a tail keeps its rows in a backup first; one
    // that adds a new tail makes none.
    void importThatReplacesATailIsBackedUpFirst()
    {
        DataFixture d;
        startTwo(d);
        QTemporaryDir src;
        WriteBytes(src.filePath("fresh.lxw"), "3\r\ncc\r\n1\\cat\\kat\\O\\_\\\r\n.\r\n.\r\n");
        App().TailsForm->ImportFile(src.filePath("fresh.lxw"));
        QCOMPARE(d.count("select count(*) from voc where Tail='cc'"), 1);
        QVERIFY(backups(d).isEmpty());
        WriteBytes(src.filePath("bbnew.lxw"),
                   "2\r\nbb\r\n1\\dog\\dog\\O\\_\\\r\n2\\fox\\foks\\O\\_\\\r\n.\r\n.\r\n");
        App().TailsForm->ImportFile(src.filePath("bbnew.lxw"));
        QCOMPARE(d.count("select count(*) from voc where Tail='bb'"), 2);
        const QList<BackupFile> list = backups(d);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().counts.words, qint64(3));   // aa, bb's old word, cc
    }

    void aDamagedBackupIsNotRestorable()
    {
        DataFixture d;
        startTwo(d);
        App().backups->backUpBeforeChange();
        QFile cut(backups(d).first().path);
        QVERIFY(cut.resize(cut.size() / 2));
        TBackupsForm* form = App().backups->window();
        form->Refresh();
        Child<QListWidget>(form, "BackupsList")->setCurrentRow(0);
        QVERIFY(Child<QListWidget>(form, "BackupsList")
                    ->item(0)
                    ->text()
                    .contains(QString::fromUtf8("повреждена")));
        QVERIFY(!Child<QPushButton>(form, "RestoreButton")->isEnabled());
        form->RestoreButtonClick();
        QCOMPARE(App().store.tails.size(), 2);
    }

    // A backup that cannot be made is told once a sitting, in the interface's
    // language, and the erase goes on.
    void aFailureIsToldOnce_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("ru") << true;
        QTest::newRow("en") << false;
    }
    void aFailureIsToldOnce()
    {
        QFETCH(bool, russian);
        DataFixture d;
        QVERIFY(QDir().mkpath(d.folder()));
        QVERIFY(WriteBytes(d.folder() + "backups", "a file in the folder's place"));
        startTwo(d);
        App().prefs.RussianInterface = russian;
        QVERIFY(!App().backups->backUpBeforeChange().ok());
        QVERIFY(App().ErrorForm->isVisible());
        QVERIFY2(App().ErrorForm->message().contains(
                     russian ? QString::fromUtf8("Резервная копия базы не сделана")
                             : QString("backup was not made")),
                 qPrintable(App().ErrorForm->message()));
        App().ErrorForm->hide();
        QVERIFY(!App().backups->backUpBeforeChange().ok());
        QVERIFY(!App().ErrorForm->isVisible());
    }
};

QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
