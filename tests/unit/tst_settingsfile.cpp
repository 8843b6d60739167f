/*
 * Checks a text format of settings from both ends, as bytes in memory and as files on disk. A file
 * is a decimal checksum line followed by the values lines: SettingsToLines yields those lines, and
 * the SettingsChecksum over them goes in front. DecodeSettingsFile gives an empty result for bytes
 * it rejects, so a test that wants to get past the checksum has to build a matching one first. The
 * disk tests go through WriteSettingsFile and ReadSettingsFile in temporary folders, where a write
 * either replaces the file whole or fails with a FileFault. The slots share no state.
 */
#include <QtTest>

#include "app/SettingsFile.h"
#include "testutil.h"

namespace {
// Swaps one line of an encoded file and leaves the checksum as it was. Index 0 is the checksum
// line, so index 5 here is entry 4 of SettingsToLines. The index must lie within the file.
QByteArray WithLine(const QByteArray& file, int lineIndex, const QByteArray& replacement)
{
    QList<QByteArray> lines = file.split('\n');
    // The split is at '\n', so each piece still ends in its '\r'; without it the new line would
    // differ in its ending too.
    lines[lineIndex] = replacement + "\r";
    return lines.join('\n');
}
}   // namespace

// QTest calls a _data slot once, then the slot of the same name for each row. A failed QVERIFY or
// QCOMPARE returns from its slot, which is why *back may follow QVERIFY(back).
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripRestoresEveryValue()
    {
        const SettingsData d = SampleSettings();
        const QByteArray bytes = EncodeSettingsFile(d);
        QVERIFY(bytes.endsWith("\r\n"));
        // The checksum line and 43 values lines, each closed by a line feed, the last one
        // included.
        QCOMPARE(bytes.count('\n'), 44);
        const auto back = DecodeSettingsFile(bytes);
        QVERIFY(back);
        // Compared as lines, so a field that SettingsToLines leaves out would not be noticed here.
        QCOMPARE(SettingsToLines(*back), SettingsToLines(d));
    }

    void checksumIsTheSumOfCodeUnitsWithCrLf()
    {
        QStringList lines = SettingsToLines(SampleSettings());
        quint32 expected = 0;
        for (const QString& l : lines) {
            for (QChar c : l)
                expected += c.unicode();
            // '\r' is 13 and '\n' is 10, counted for each line although the list holds no line
            // ends. A line "12" thus adds 49 + 50 + 23 = 122.
            expected += 23;
        }
        QCOMPARE(SettingsChecksum(lines), expected);
        const QByteArray bytes = EncodeSettingsFile(SampleSettings());
        QCOMPARE(bytes.left(bytes.indexOf('\r')), QByteArray::number(expected));
    }

    void lineFeedOnlyFilesAreAcceptedByTheSameSum()
    {
        QByteArray bytes = EncodeSettingsFile(SampleSettings());
        // The checksum line is left alone: the sum counts 23 per line whatever ending the file
        // has, so it still matches.
        bytes.replace("\r\n", "\n");
        QVERIFY(DecodeSettingsFile(bytes));
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = EncodeSettingsFile(SampleSettings());
        QTest::newRow("empty") << QByteArray();
        // This needs a sample whose value on that line is not 901, or the bytes would stay valid.
        QTest::newRow("width changed, checksum not") << WithLine(good, 5, "901");
        // Everything after the first '\n' is kept, so the checksum line alone is at fault.
        QTest::newRow("short first line") << QByteArray("12\r\n") + good.mid(good.indexOf('\n') + 1);
        QTest::newRow("non-digit checksum") << QByteArray("12a4\r\n") + good.mid(good.indexOf('\n') + 1);
        QTest::newRow("cut short") << good.left(good.size() / 2);
        // The length is given because the text holds a zero byte, where a plain literal would end
        // after 14 bytes. 18 is 17 written bytes plus the literal's closing zero.
        QTest::newRow("random bytes") << QByteArray("\x01\xff\x80garbage\r\n\r\n\x00zz", 18);
        // A number line that does not parse, with the checksum made to match.
        SettingsData d = SampleSettings();
        QStringList lines = SettingsToLines(d);
        lines[4] = "9x0";
        // The sum is taken after the change, so the rejection has to come from reading the number
        // and not from the checksum.
        QByteArray bad = QByteArray::number(SettingsChecksum(lines)) + "\r\n";
        for (const QString& l : lines)
            bad += l.toLatin1() + "\r\n";
        QTest::newRow("number line not a number") << bad;
        // Too few lines, checksum matching.
        lines = SettingsToLines(d).mid(0, 40);
        QByteArray few = QByteArray::number(SettingsChecksum(lines)) + "\r\n";
        for (const QString& l : lines)
            few += l.toLatin1() + "\r\n";
        QTest::newRow("40 values lines") << few;
    }
    void rejected()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!DecodeSettingsFile(bytes));
    }

    // Characters the code page lacks are written as '?', one for each. The checksum was summed
    // over the original characters, while the file now gives 63 for each '?', so the file no
    // longer fits its own sum.
    void faceOutsideTheCodePageSpoilsTheFile()
    {
        SettingsData d = SampleSettings();
        d.wordFont.face = QString::fromUtf8("Noto 漢字");
        const QByteArray bytes = EncodeSettingsFile(d);
        QVERIFY(bytes.contains("Noto ??"));
        QVERIFY(!DecodeSettingsFile(bytes));
    }

    void cyrillicFaceSurvives()
    {
        SettingsData d = SampleSettings();
        // In the checksum "Ш" counts as its Unicode value 1064, more than a byte can hold, so
        // decoding has to turn bytes into text before it sums.
        d.phraseFont.face = QString::fromUtf8("Шрифт");
        const auto back = DecodeSettingsFile(EncodeSettingsFile(d));
        QVERIFY(back);
        QCOMPARE(back->phraseFont.face, QString::fromUtf8("Шрифт"));
    }

    void writeReplacesTheFileWhole()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("LXSettings.txt");
        // An older, shorter file stands there first, so the write has to replace something.
        QVERIFY(WriteBytes(path, "old"));
        FileFault fault;
        QVERIFY(WriteSettingsFile(path, SampleSettings(), &fault));
        QCOMPARE(ReadBytes(path), EncodeSettingsFile(SampleSettings()));
        QVERIFY(ReadSettingsFile(path));
        // No temporary file is left beside it.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList {"LXSettings.txt"});
    }

    void writeIntoAMissingFolderFailsAndSaysSo()
    {
        QTemporaryDir tmp;
        FileFault fault;
        // The folder "none" is not made by the write; the fault has to name the path that failed.
        QVERIFY(!WriteSettingsFile(tmp.filePath("none/LXSettings.txt"), SampleSettings(), &fault));
        QVERIFY(fault);
        QVERIFY(FileFaultText(fault, false).contains("none/LXSettings.txt"));
    }

    // A full disk fails the write: the old file stays on disk as it was,
    // whole, and no temporary file is left beside it.
    void fullDiskKeepsTheOldFile()
    {
        NearlyFullDisk disk;
        const QString path = disk.path() + "/LXSettings.txt";
        // Written while there is still room, and with other values than the second write, so that
        // a replaced file would show.
        QVERIFY(WriteSettingsFile(path, SettingsData {}));
        const QByteArray old = ReadBytes(path);
        QVERIFY(disk.fill(0));
        FileFault fault;
        QVERIFY(!WriteSettingsFile(path, SampleSettings(), &fault));
        QCOMPARE(ReadBytes(path), old);
        QVERIFY(ReadSettingsFile(path));
        QCOMPARE(disk.files(), QStringList {"LXSettings.txt"});
        // The reason in the text is checked just for a mounted disk; the checks above hold for
        // either kind.
        if (disk.mounted())
            QVERIFY2(FileFaultText(fault, false).endsWith(": no space left on the disk."),
                     qPrintable(FileFaultText(fault, false)));
    }

    void hugeFileIsIgnored()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("LXSettings.txt");
        QByteArray big = EncodeSettingsFile(SampleSettings());
        // The start is a valid file, so what follows it is the one ground for ignoring it.
        big.append(QByteArray(SettingsMaxBytes, 'x'));
        QVERIFY(WriteBytes(path, big));
        QVERIFY(!ReadSettingsFile(path));
    }

    // Files that are no settings file at all are ignored whole, whatever their size.
    void hostileFilesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        // A fixed seed gives the same noise in each run, so a failure can be repeated.
        QRandomGenerator random(1251);
        QByteArray noise(64 * 1024, '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        QTest::newRow("random bytes") << noise << qint64(noise.size());
        // The row carries just the head and a size; the test stretches the file on disk, which
        // keeps 100 MB out of memory.
        QTest::newRow("100 MB") << EncodeSettingsFile(SampleSettings()) << qint64(100) * 1024 * 1024;
        // The smallest size above the limit. QTest wants the column's exact type, hence the qint64
        // around the sizes in the other rows.
        QTest::newRow("one byte over") << EncodeSettingsFile(SampleSettings()) << SettingsMaxBytes + 1;
    }
    void hostileFilesAreIgnored()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("LXSettings.txt");
        QVERIFY(WriteBytes(path, head));
        {
            // The block ends the QFile before the path is read.
            QFile f(path);
            QVERIFY(f.resize(size));   // the rest is zero bytes
        }
        QVERIFY(!ReadSettingsFile(path));
    }

    // A settings file that is a FIFO or a device is ignored at once.
    void specialFilesAreIgnored_data() { AddSpecialFileRows({"fifo", "zero", "urandom"}); }
    // Opening a FIFO for reading can wait for a writer, and a device such as zero has no end, so a
    // reader that went ahead would hang here instead of failing.
    void specialFilesAreIgnored()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("LXSettings.txt");
        QVERIFY(MakeSpecialFile(kind, path));
        QVERIFY(!ReadSettingsFile(path));
    }

    // A settings file that is a link is replaced by a regular file; the
    // link's target stays as it was.
    void writeNeverGoesThroughALink()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("data"));
        const QString target = tmp.filePath("elsewhere.txt");
        const QString path = tmp.filePath("data/LXSettings.txt");
        QVERIFY(WriteBytes(target, "someone else's file"));
        QVERIFY(QFile::link(target, path));
        FileFault fault;
        QVERIFY2(WriteSettingsFile(path, SampleSettings(), &fault), qPrintable(FileFaultText(fault, false)));
        QCOMPARE(ReadBytes(target), QByteArray("someone else's file"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ReadBytes(path), EncodeSettingsFile(SampleSettings()));
        // A dangling link is replaced as well, and nothing appears at its target.
        QVERIFY(QFile::remove(path));
        // QFile::link does not overwrite an existing name, hence the remove before it.
        QVERIFY(QFile::link(tmp.filePath("nowhere.txt"), path));
        QVERIFY(WriteSettingsFile(path, SampleSettings(), &fault));
        QVERIFY(!QFileInfo::exists(tmp.filePath("nowhere.txt")));
        QVERIFY(!QFileInfo(path).isSymLink());
    }

    // In rows with ok false the value is a filler and is not compared.
    void decimalParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("blank") << " 1" << false << 0;
        QTest::newRow("plus") << "+1" << false << 0;
        QTest::newRow("minus alone") << "-" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("too big") << "2147483648" << false << 0;
        // 2147483648 without its sign does not fit an int, so the digits cannot be gathered in a
        // positive int and negated afterwards.
        QTest::newRow("int min") << "-2147483648" << true << INT_MIN;
    }
    void decimalParsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = ParseDecimal(text);
        QCOMPARE(bool(v), ok);
        // An empty result must not be dereferenced.
        if (ok)
            QCOMPARE(*v, value);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
