/*
 * Checks how a store reads the text files of a tail, lists the tails of a database, reports their
 * missing files and finds a title. The files are real ones, written into a temporary data folder
 * that is made new for each test and deleted after it. A lookup that fails calls the store's
 * callback, which turns the file name into a message in the language chosen at that moment and
 * appends it to a shared list. Tests read that list to prove both that a message came and that
 * none did. The database is opened by the single test that needs one.
 */
#include <QtTest>

#include "store/Database.h"
#include "store/Store.h"
#include "store/Tails.h"
#include "testutil.h"

// Tail list, missing-file report, reading of tail files, letter fix-up, titles.
class TestTails : public QObject {
    Q_OBJECT
    QTemporaryDir* m_dir = nullptr;
    Store* m_store = nullptr;
    // Messages in the order the lookups failed. The tests compare the whole list, so an unexpected
    // extra message fails them too.
    QStringList m_messages;
    bool m_russian = true;   // the language of the missing-file messages

    // Plain joining without a separator, so it depends on DataFolder ending in a slash, as the
    // path given in init() does.
    QString data(const QString& rel) { return m_store->DataFolder + rel; }
    // Writes one vocabulary row, enough for the tail to be found. The table must exist, so
    // ensureSchema() has to run first. TwoQuotes() prepares the name for its place between single
    // quotes in the SQL.
    void addTail(Database& db, int tn, const QString& name)
    {
        db.exec(QString("Insert into voc (TN, Tail, WNomer, Word) values (%1, '%2', 1, 'w')")
                    .arg(tn)
                    .arg(TwoQuotes(name)));
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_store = new Store(m_dir->path() + "/Lexorin/");
        QDir().mkpath(m_store->DataFolder);
        m_russian = true;
        m_messages.clear();
        // m_russian is read when the callback runs, not when it is set, so a test can change the
        // language between two lookups.
        m_store->fileMissing = [this](const QString& name) {
            m_messages << FileNotFoundMessage(name, m_russian);
        };
    }
    void cleanup()
    {
        // The store goes before the folder it works in, because deleting the QTemporaryDir removes
        // the folder with its content.
        delete m_store;
        m_store = nullptr;
        delete m_dir;
        m_dir = nullptr;
    }

    void koi2win_data()
    {
        QTest::addColumn<QChar>("in");
        QTest::addColumn<QChar>("out");
        QTest::newRow("latin A") << QChar('A') << QChar('A');
        QTest::newRow("digit") << QChar('7') << QChar('7');
        QTest::newRow("blank") << QChar(' ') << QChar(' ');
        // These rows follow from reading KOI8-R bytes as windows-1251. Byte 0xC0 is ю in KOI8-R
        // but U+0410 in windows-1251, so U+0410 has to become ю; byte 0xE0 gives U+0430 for Ю in
        // the same way.
        QTest::newRow("U+0410") << QChar(0x0410) << QChar(0x044E);   // ю
        QTest::newRow("U+0411") << QChar(0x0411) << QChar(0x0430);   // а
        QTest::newRow("U+042F") << QChar(0x042F) << QChar(0x044A);   // ъ
        QTest::newRow("U+0430") << QChar(0x0430) << QChar(0x042E);   // Ю
        QTest::newRow("U+044F") << QChar(0x044F) << QChar(0x042A);   // Ъ
        // The two letters ё and Ё lie outside the main KOI8-R block, at 0xA3 and 0xB3.
        // Windows-1251 shows those bytes as U+0408 and U+0456, hence the separate rows.
        QTest::newRow("U+0408") << QChar(0x0408) << QChar(0x0451);   // ё
        QTest::newRow("U+0456") << QChar(0x0456) << QChar(0x0401);   // Ё
        QTest::newRow("U+0401 unchanged") << QChar(0x0401) << QChar(0x0401);
        QTest::newRow("U+0451 unchanged") << QChar(0x0451) << QChar(0x0451);
    }
    void koi2win()
    {
        QFETCH(QChar, in);
        QFETCH(QChar, out);
        QCOMPARE(Koi2Win(in), out);
    }

    void koi8TextIsRecoveredAfterWin1251Reading()
    {
        const QString russian = QString::fromUtf8("Жили-были ёлки и ЁЖИКИ, Съешь ещё.");
        QStringEncoder koi("KOI8-R");
        // KOI8-R is not one of Qt's built-in encodings, so whether the name is known depends on
        // how Qt was built.
        QVERIFY(koi.isValid());
        const QString asRead = DecodeWin1251(koi.encode(russian));
        // Shows that the wrong reading really changed the text. Otherwise a Koi2Win() that did
        // nothing could pass the next check.
        QVERIFY(asRead != russian);
        QCOMPARE(Koi2Win(asRead), russian);
    }

    void win1251RoundTripAndUnknownCharacters()
    {
        const QString text = QString::fromUtf8("Привет, don't ёЁ №€");
        QCOMPARE(DecodeWin1251(EncodeWin1251(text)), text);
        // A character that windows-1251 lacks becomes one question mark. The emoji in the next
        // check takes two QChars in a QString, yet must also give a single mark.
        QCOMPARE(EncodeWin1251(QString::fromUtf8("aΩ中b")), QByteArray("a??b"));
        QCOMPARE(EncodeWin1251(QString::fromUtf8("x😀y")), QByteArray("x?y"));
        QCOMPARE(EncodeWin1251(QString::fromUtf8("Я")), QByteArray("\xDF"));
    }

    void readAndMergeExtensions()
    {
        WriteBytes(data("abc/ds.htm"), "ds short");
        WriteBytes(data("abc/os.html"), "os long");
        WriteBytes(data("abc/nov.htm"), "nov short");
        WriteBytes(data("abc/nov.html"), "nov long");
        QString P;
        // The caller asks for .htm in all three cases: ds has that file, os is found as .html, and
        // for nov, where both exist, .htm wins. The expected texts end in a line break that the
        // files do not have.
        QVERIFY(m_store->readAndMerge("abc/ds.htm", P));
        QCOMPARE(P, QString("ds short\n"));
        QVERIFY(m_store->readAndMerge("abc/os.htm", P));
        QCOMPARE(P, QString("os long\n"));
        QVERIFY(m_store->readAndMerge("abc/nov.htm", P));
        QCOMPARE(P, QString("nov short\n"));
        QVERIFY(m_messages.isEmpty());
    }

    void readAndMergeLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Lines are joined with LF and the last one gets a break as well, so an empty file reads
        // as one empty line. A break already at the end is not doubled: "a\r\nb\r\n" and "a\r\nb"
        // give the same text.
        QTest::newRow("empty file") << QByteArray() << QString("\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QString("a\nb\n");
        QTest::newRow("no last break") << QByteArray("a\r\nb") << QString("a\nb\n");
        QTest::newRow("LF") << QByteArray("a\n\nb\n") << QString("a\n\nb\n");
        QTest::newRow("trailing blanks") << QByteArray("a  \r\n") << QString("a  \n");
        QTest::newRow("windows-1251") << QByteArray("\xDF\xE1\r\n") << QString::fromUtf8("Яб\n");
    }
    void readAndMergeLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        WriteBytes(data("abc/cct.htm"), bytes);
        // The old content must be gone afterwards: the text replaces P and is not appended to it.
        QString P = "old";
        QVERIFY(m_store->readAndMerge("abc/cct.htm", P));
        QCOMPARE(P, text);
    }

    void readAndMergeIgnoresLetterCase()
    {
        WriteBytes(data("Abc/NOV.Htm"), "found");
        QString P;
        QVERIFY(m_store->readAndMerge("ABC/nov.htm", P));
        QCOMPARE(P, QString("found\n"));
        // The result carries the spelling found on disk, for the folder as well as the file. No
        // match gives an empty string.
        QCOMPARE(m_store->findCaseInsensitive("abc/nov.htm"), data("Abc/NOV.Htm"));
        QCOMPARE(m_store->findCaseInsensitive("abc/none.htm"), QString());
        // The folder Abc exists and this path leads back to it, but a path that climbs out through
        // ".." is still answered with an empty string.
        QCOMPARE(m_store->findCaseInsensitive("../Lexorin/Abc"), QString());
    }

    void readAndMergeMissingFile()
    {
        QString P = "old";
        QVERIFY(!m_store->readAndMerge("abc/cct.htm", P));
        QCOMPARE(P, QString());
        m_russian = false;
        QVERIFY(!m_store->readAndMerge("abc/cct.htm", P));
        // The request was for cct.htm, but with neither spelling present the message names
        // cct.html. Both failed calls report, so a repeated miss is not swallowed.
        QCOMPARE(m_messages,
                 QStringList({QString::fromUtf8("Файл abc/cct.html не найден."),
                              QString("File abc/cct.html not found.")}));
    }

    // A tail file that is a FIFO, a device or a folder reads like a missing
    // file: no wait, no endless read.
    void readAndMergeSpecialFiles_data() { AddSpecialFileRows({"fifo", "zero", "urandom", "folder"}); }
    void readAndMergeSpecialFiles()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(data("abc")));
        QVERIFY(MakeSpecialFile(kind, data("abc/nov.htm")));
        QString P = "old";
        QVERIFY(!m_store->readAndMerge("abc/nov.htm", P));
        QCOMPARE(P, QString());
        // Here the message keeps .htm, unlike the case where nothing is there, because an entry of
        // that name exists and is merely not a readable file.
        QCOMPARE(m_messages, QStringList {QString::fromUtf8("Файл abc/nov.htm не найден.")});
        // A link to a regular file is read.
        QVERIFY(WriteBytes(data("real.htm"), "text"));
        QVERIFY(QFile::link(data("real.htm"), data("abc/os.htm")));
        QVERIFY(m_store->readAndMerge("abc/os.htm", P));
        QCOMPARE(P, QString("text\n"));
    }

    void tailListAndReport()
    {
        Database db;
        // The database lies beside the data folder, not in it, so removing the data folder at the
        // end of the test leaves it alone.
        db.open(m_dir->filePath("LexorinDB.db"));
        db.ensureSchema();
        TailList tails;
        // No named tail: one node with an empty name, and nothing to report.
        QCOMPARE(WhatTailsWeHave(db, tails, m_store->DataFolder), QStringList());
        QCOMPARE(tails.size(), 1);
        QCOMPARE(tails[0].name, QString());

        // The rows are added out of order on purpose: the list must come back by TN, not by
        // insertion.
        addTail(db, 5, "gone");
        addTail(db, 3, "abcdefghij");
        addTail(db, 4, "part");
        addTail(db, 9, "part");
        addTail(db, 1, "");
        for (const QString stem : {"nov.htm", "os.html", "ds.HTM"})
            WriteBytes(data("part/") + stem, "x");
        // On a case-sensitive file system this is a second, empty folder next to abcdefgh. The
        // report must use the folder with the exact spelling, or it would list six missing files.
        QDir().mkpath(data("ABCDEFGH"));
        for (const QString stem : {"nov", "os", "ds", "cct", "cos", "cds"})
            WriteBytes(data("abcdefgh/") + stem + ".htm", "x");

        const QStringList report = WhatTailsWeHave(db, tails, m_store->DataFolder);
        QStringList names;
        for (const TailEntry& t : tails)
            names << t.name;
        // By TN: 1 has no name and is left out, 3 is cut to eight characters, then 4, 5 and 9. The
        // name "part" under two numbers stays twice, and so its lines appear twice in the report.
        QCOMPARE(names, QStringList({"abcdefgh", "part", "gone", "part"}));
        const QString part = " В папке \"" + m_store->DataFolder + "part";
        const QStringList partLines = {
            part + QString::fromUtf8("\" не найден файл \"cct\" (конспект)"),
            part + QString::fromUtf8("\" не найден файл \"cos\" (осн. словник к конспекту)"),
            part + QString::fromUtf8("\" не найден файл \"cds\" (доп. словник к конспекту)"),
        };
        // The files nov.htm, os.html and ds.HTM all count as present, so part lacks just the last
        // three. A missing folder gives one line instead of six.
        QCOMPARE(report,
                 partLines
                     + QStringList {QString::fromUtf8("Не найдена папка '") + m_store->DataFolder + "gone'"}
                     + partLines);

        // Without the data folder, every tail gets the folder line and nothing else.
        QVERIFY(QDir(m_store->DataFolder).removeRecursively());
        const QStringList none = MissingFilesReport(m_store->DataFolder, tails);
        QCOMPARE(none.size(), 4);
        for (const QString& line : none)
            QVERIFY(line.startsWith(QString::fromUtf8("Не найдена папка '") + m_store->DataFolder));
    }

    void allSixFileLines()
    {
        QDir().mkpath(data("bare"));
        const QStringList report = MissingFilesReport(m_store->DataFolder, {TailEntry {"bare"}});
        const QString head = " В папке \"" + m_store->DataFolder + "bare\" не найден файл ";
        QCOMPARE(report,
                 QStringList({head + QString::fromUtf8("\"nov\" (новелла)"),
                              head + QString::fromUtf8("\"os\" (осн. словник к новелле)"),
                              head + QString::fromUtf8("\"ds\" (доп. словник к новелле)"),
                              head + QString::fromUtf8("\"cct\" (конспект)"),
                              head + QString::fromUtf8("\"cos\" (осн. словник к конспекту)"),
                              head + QString::fromUtf8("\"cds\" (доп. словник к конспекту)")}));
    }

    void titleRule_data()
    {
        QTest::addColumn<QString>("nov");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QString>("title");
        // The search for a title starts at the tenth character. "<HTML><P>" is nine long, so the
        // quote after it is the first that can open a title.
        QTest::newRow("pair after 10th") << "<HTML><P>\"Apple Story\" text\n" << true << "APPLE STORY";
        QTest::newRow("quote at 10th") << "123456789\"ab\"" << true << "AB";
        QTest::newRow("pair in first nine skipped")
            << "\"ab\"12345 x \"Real one\" \"z\"" << true << "REAL ONE";
        // The quote that closes the first pair stands tenth and is taken as an opening one, so the
        // title runs from there to the next quote.
        QTest::newRow("closing quote at 10th opens") << "\"abcdefgh\"Real\" one" << true << "REAL";
        QTest::newRow("no closing quote") << "0123456789 \"never closed" << true << "...TINY";
        QTest::newRow("short text") << "\"ab\"" << true << "...TINY";
        QTest::newRow("empty") << "" << true << "...TINY";
        QTest::newRow("latin capitals only")
            << "0123456789\"Ёлка and tree\"" << true << QString::fromUtf8("Ёлка AND TREE");
        QTest::newRow("import keeps text") << "0123456789\"Apple story\"" << false << "Apple story";
        // The fallback made from the folder name is in capitals even when the title's own case is
        // to be kept.
        QTest::newRow("import fallback") << "" << false << "...TINY";
        // An empty pair counts as a title that was found, so the result is empty and not the
        // fallback.
        QTest::newRow("empty pair") << "0123456789\"\"" << true << "";
    }
    void titleRule()
    {
        QFETCH(QString, nov);
        QFETCH(bool, capitals);
        QFETCH(QString, title);
        QCOMPARE(TitleFromNovText(nov, "tiny", capitals), title);
    }

    void titleFromFixtureTail()
    {
        const QString src = FixturePath("tails/tiny");
        QDir().mkpath(data("tiny"));
        for (const QString& f : QDir(src).entryList(QDir::Files))
            QVERIFY(QFile::copy(src + "/" + f, data("tiny/") + f));
        QCOMPARE(m_store->tailTitle("tiny"), QString("TINY TALE"));
        QCOMPARE(m_store->tailTitle("TINY", false), QString("Tiny Tale"));
        QVERIFY(MissingFilesReport(m_store->DataFolder, {TailEntry {"tiny"}}).isEmpty());
        QString P;
        QVERIFY(m_store->readAndMerge("tiny/nov.htm", P));
        // readAndMerge() leaves the KOI8-R text misread; the caller has to apply Koi2Win(). Latin
        // words such as "apple" pass through unchanged.
        QVERIFY(Koi2Win(P).contains(QString::fromUtf8("Жили-были apple")));
        QVERIFY(m_messages.isEmpty());

        // A missing novella still yields a title, and the lookup behind it reports the file once.
        QCOMPARE(m_store->tailTitle("lost"), QString("...LOST"));
        QCOMPARE(m_messages, QStringList {QString::fromUtf8("Файл lost/nov.html не найден.")});
    }

    void latinCase()
    {
        QCOMPARE(LatinUpper(QString::fromUtf8("abz09ёя_")), QString::fromUtf8("ABZ09ёя_"));
        QCOMPARE(LatinLower(QString::fromUtf8("ABZ09ЁЯ_")), QString::fromUtf8("abz09ЁЯ_"));
    }
};

QTEST_GUILESS_MAIN(TestTails)
#include "tst_tails.moc"
