// Files written whole or not at all: a full disk, a link, a FIFO or a folder
// in the file's place, and what the learner is told about each.
#include <QtTest>

#include <QTemporaryDir>
#include <cerrno>

#include "store/FileRead.h"
#include "store/FileWrite.h"
#include "testutil.h"

// Checks functions that write a file, make a folder and read a file, looking at their answers and
// at what is left on the disk. WriteFileWhole and MakeFolder answer with a FileFault that is true
// on failure, so a negated QVERIFY here means success; ReadRegularFile hands its reason out
// through an int. The tests of wording build a FileFault by hand and compare the sentences made
// from its step, path, reason and limit. Tests that touch the disk work in a temporary folder or
// disk of their own, and the class holds no state between them.
class TestFileWrite : public QObject {
    Q_OBJECT
private slots:
    void writesAndReplacesWhole()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("file.txt");
        QVERIFY(!WriteFileWhole(path, "first"));
        QCOMPARE(ReadBytes(path), QByteArray("first"));
        QVERIFY(!WriteFileWhole(path, "second, longer"));
        QCOMPARE(ReadBytes(path), QByteArray("second, longer"));
        // Empty content is a valid write: the file must end up empty, not keep its 14 bytes or
        // count as a failure.
        QVERIFY(!WriteFileWhole(path, QByteArray()));
        QCOMPARE(ReadBytes(path), QByteArray());
        // QDir::Hidden makes the listing include dot files, so a temporary file left under a
        // hidden name would be caught too.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"file.txt"});
    }

    // On a full disk the write fails, says why, and the old file stays whole
    // with no temporary file left beside it.
    void fullDiskKeepsTheOldFile()
    {
        NearlyFullDisk disk;
        const QString path = disk.path() + "/file.txt";
        // The old content has to be written before the disk is filled, or there would be nothing
        // to prove kept.
        QVERIFY(!WriteFileWhole(path, "old content"));
        QVERIFY(disk.fill(0));
        const FileFault f = WriteFileWhole(path, QByteArray(3000, 'n'));
        QVERIFY(f);
        QCOMPARE(f.step, FileFault::Step::Write);
        QCOMPARE(f.path, path);
        // The expected reason depends on how the helper limits the space: ENOSPC when a disk is
        // really mounted, otherwise EFBIG, the system's answer to a write beyond the allowed file
        // size.
        QCOMPARE(f.reason, disk.mounted() ? ENOSPC : EFBIG);
        QCOMPARE(ReadBytes(path), QByteArray("old content"));
        QCOMPARE(disk.files(), QStringList {"file.txt"});
    }

    // Whatever stands in the file's place is replaced, never written through
    // nor waited on; a folder cannot be replaced and is left as it was.
    void replacesWhatStandsInItsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void replacesWhatStandsInItsPlace()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("data/file.txt");
        const QString target = tmp.filePath("elsewhere.txt");
        QVERIFY(QDir().mkpath(tmp.filePath("data")));
        if (kind == "link") {
            QVERIFY(WriteBytes(target, "someone else's file"));
            QVERIFY(QFile::link(target, path));
        } else if (kind == "dangling") {
            // The same link as above, but the target is never created, so a write that followed
            // the link would bring it into being.
            QVERIFY(QFile::link(target, path));
        } else {
            QVERIFY(MakeSpecialFile(kind, path));
        }
        // Opening a FIFO for writing normally blocks until a reader comes, and there is none here,
        // so a write through it would hang the test instead of failing it.
        const FileFault f = WriteFileWhole(path, "new");
        QVERIFY2(!f, qPrintable(FileFaultText(f, false)));
        const QFileInfo info(path);
        // Both checks are needed: isFile() follows links and would also be true for a link to a
        // regular file.
        QVERIFY(!info.isSymLink());
        QVERIFY(info.isFile());
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        // With a real target its bytes must be untouched; for the other kinds nothing may have
        // appeared at that path.
        if (kind == "link")
            QCOMPARE(ReadBytes(target), QByteArray("someone else's file"));
        else
            QVERIFY(!QFileInfo::exists(target));
    }

    void folderInItsPlaceIsAFailure()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("file.txt");
        // Making the subfolder turns file.txt itself into a folder, and one that is not empty, so
        // its loss would show.
        QVERIFY(QDir().mkpath(path + "/inside"));
        const FileFault f = WriteFileWhole(path, "new");
        QVERIFY(f);
        QCOMPARE(f.reason, EISDIR);
        QVERIFY(QFileInfo(path + "/inside").isDir());
        // The subfolder is not listed under QDir::Files, so an empty list means that the failed
        // write left no temporary file.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void missingFolderAndReadOnlyFolder()
    {
        QTemporaryDir tmp;
        // WriteFileWhole does not create the parent folder; a caller that needs it has to call
        // MakeFolder first.
        FileFault f = WriteFileWhole(tmp.filePath("none/file.txt"), "x");
        QCOMPARE(f.reason, ENOENT);
        // Permissions bind everyone but root.
        if (::geteuid() != 0) {
            QVERIFY(QDir().mkpath(tmp.filePath("locked")));
            // Read and execute without write: the folder can be entered and listed, but no new
            // name can be made in it, not even for a temporary file.
            QVERIFY(QFile::setPermissions(tmp.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner));
            f = WriteFileWhole(tmp.filePath("locked/file.txt"), "x");
            QCOMPARE(f.reason, EACCES);
        }
    }

    void keepsThePermissionBits()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("file.txt");
        QVERIFY(WriteBytes(path, "old"));
        // 0640 differs from 0644, which a new file gets under the common umask 022, and from 0600,
        // usual for temporary files, so bits that were not carried over would show. chmod is used
        // because it ignores the umask.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(!WriteFileWhole(path, "new"));
        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // st_mode also holds the file type; the mask 07777 leaves the permission bits with setuid,
        // setgid and sticky.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    void makeFolder()
    {
        QTemporaryDir tmp;
        // One call makes all three levels, a, a/b and a/b/c.
        QVERIFY(!MakeFolder(tmp.filePath("a/b/c")));
        QVERIFY(QFileInfo(tmp.filePath("a/b/c")).isDir());
        QVERIFY(!MakeFolder(tmp.filePath("a/b/c")));   // there already
        QVERIFY(WriteBytes(tmp.filePath("file"), "x"));
        // A file at the very path gives NotAFolder, while a file standing where a parent folder is
        // needed gives the system's ENOTDIR.
        QCOMPARE(MakeFolder(tmp.filePath("file")).reason, NotAFolder);
        QCOMPARE(MakeFolder(tmp.filePath("file/sub")).reason, ENOTDIR);
        // A dangling link takes up the name although exists() is false for it, so it must be
        // reported, and its target must not be created through it.
        QVERIFY(QFile::link(tmp.filePath("nowhere"), tmp.filePath("dangling")));
        QCOMPARE(MakeFolder(tmp.filePath("dangling")).reason, NotAFolder);
        QVERIFY(!QFileInfo::exists(tmp.filePath("nowhere")));
        // A link to a folder serves as the folder.
        QVERIFY(QFile::link(tmp.filePath("a"), tmp.filePath("toA")));
        QVERIFY(!MakeFolder(tmp.filePath("toA/d")));
        QVERIFY(QFileInfo(tmp.filePath("a/d")).isDir());
    }

    void readReasons()
    {
        QTemporaryDir tmp;
        int reason = 0;
        QVERIFY(!ReadRegularFile(tmp.filePath("none"), 100, &reason));
        QCOMPARE(reason, ENOENT);
        // 101 bytes against a limit of 100: one byte over is already refused.
        QVERIFY(WriteBytes(tmp.filePath("big"), QByteArray(101, 'x')));
        QVERIFY(!ReadRegularFile(tmp.filePath("big"), 100, &reason));
        QCOMPARE(reason, FileTooLarge);
        // A plain blocking open of a FIFO without a writer would wait forever, so the reader has
        // to refuse it without waiting.
        QVERIFY(MakeSpecialFile("fifo", tmp.filePath("fifo")));
        QVERIFY(!ReadRegularFile(tmp.filePath("fifo"), 100, &reason));
        QCOMPARE(reason, NotARegularFile);
    }

    // What the learner reads: the file and the reason, in either language.
    void messages_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        // The steps travel through the table as int, a type QtTest can already fetch, and
        // messages() casts them back to FileFault::Step.
        const int write = int(FileFault::Step::Write);
        const int read = int(FileFault::Step::Read);
        const int folder = int(FileFault::Step::MakeFolder);
        QTest::newRow("full disk") << write << ENOSPC
                                   << QString::fromUtf8(
                                          "Не удалось записать файл /d/nov.htm: на диске нет места.")
                                   << "Could not write the file /d/nov.htm: no space left on the disk.";
        QTest::newRow("permission") << write << EACCES
                                    << QString::fromUtf8(
                                           "Не удалось записать файл /d/nov.htm: нет прав доступа.")
                                    << "Could not write the file /d/nov.htm: permission denied.";
        QTest::newRow("read-only disk")
            << write << EROFS
            << QString::fromUtf8("Не удалось записать файл /d/nov.htm: диск доступен только для чтения.")
            << "Could not write the file /d/nov.htm: the disk is read-only.";
        QTest::newRow("quota") << write << EDQUOT
                               << QString::fromUtf8(
                                      "Не удалось записать файл /d/nov.htm: исчерпана дисковая квота.")
                               << "Could not write the file /d/nov.htm: the disk quota is used up.";
        QTest::newRow("folder in the place")
            << write << EISDIR
            << QString::fromUtf8("Не удалось записать файл /d/nov.htm: на его месте папка.")
            << "Could not write the file /d/nov.htm: a folder stands in its place.";
        // NotARegularFile, FileTooLarge and NotAFolder go in the same int field as errno values,
        // so they must stay distinct from the errno values that have sentences here.
        QTest::newRow("not regular") << read << NotARegularFile
                                     << QString::fromUtf8(
                                            "Не удалось прочитать файл /d/nov.htm: это не обычный файл.")
                                     << "Could not read the file /d/nov.htm: it is not a regular file.";
        // The 64 MB in the text comes with the limit that messages() sets from TextFileMaxBytes; a
        // change of that constant calls for a change of this row.
        QTest::newRow("too large")
            << read << FileTooLarge
            << QString::fromUtf8("Не удалось прочитать файл /d/nov.htm: файл больше допустимых 64 МБ.")
            << "Could not read the file /d/nov.htm: the file is larger than the limit of 64 MB.";
        QTest::newRow("memory") << read << ENOMEM
                                << QString::fromUtf8(
                                       "Не удалось прочитать файл /d/nov.htm: недостаточно памяти.")
                                << "Could not read the file /d/nov.htm: not enough memory.";
        // The Russian pronoun follows the noun: "её" for a folder here, "его" for a file in the
        // EISDIR row, so the two sentences cannot share one ending.
        QTest::newRow("folder")
            << folder << NotAFolder
            << QString::fromUtf8("Не удалось создать папку /d/nov.htm: на её месте файл или ссылка.")
            << "Could not create the folder /d/nov.htm: a file or a link stands in its place.";
    }
    void messages()
    {
        QFETCH(int, step);
        QFETCH(int, reason);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        FileFault f;
        f.step = FileFault::Step(step);
        f.path = "/d/nov.htm";
        f.reason = reason;
        // Set for every row, though only the "too large" sentence shows a size.
        f.limit = TextFileMaxBytes;
        QCOMPARE(FileFaultText(f, true), russian);
        QCOMPARE(FileFaultText(f, false), english);
        // FileFaultMessage carries both languages at once and must agree with FileFaultText word
        // for word.
        QCOMPARE(FileFaultMessage(f).ru, russian);
        QCOMPARE(FileFaultMessage(f).en, english);
    }

    // A reason without words of its own still names the file and the number.
    void otherReasonsNameTheNumber()
    {
        FileFault f;
        f.step = FileFault::Step::Write;
        f.path = "/d/x";
        f.reason = EPIPE;
        for (bool russian : {true, false}) {
            const QString text = FileFaultText(f, russian);
            QVERIFY2(text.contains("/d/x") && text.contains(QString::number(EPIPE)), qPrintable(text));
            // "Unknown error" is what the C library says of a number it does not know; the learner
            // must not see it in either language.
            QVERIFY(!text.contains("Unknown error"));
        }
        // A default FileFault means that nothing failed, so its text is empty.
        QCOMPARE(FileFaultText(FileFault {}, true), QString());
    }
};

// Runs the tests with a core application and no display. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
