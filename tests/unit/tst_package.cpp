/*
 * Drives package handling from end to end: parsing package bytes, importing a file into the voc
 * and phrases tables, replacing and erasing tails, and wording the messages about an import. Each
 * test function and data row starts on a new temporary folder and database, so the members m_dir,
 * m_db and m_dataFolder are shared between helpers but not between tests. Most tests build bytes
 * with Lines, put them in a file with writePackage, pass its path to ImportPackage together with
 * the list tails() has just read, and then look at the outcome and the rows. Where an import or
 * erase must change nothing, the rows are read before and after and compared.
 */
#include <QtTest>

#include "store/Database.h"
#include "store/FileRead.h"
#include "store/Package.h"
#include "store/Tails.h"
#include "testutil.h"

// A package made of lines, written as Windows-1251 with CR LF.
static QByteArray Lines(const QStringList& lines)
{
    // The join puts breaks between the lines only, and the added one closes the last, so
    // Lines({"7"}) gives "7" CR LF. An empty string in the list becomes an empty line.
    return EncodeWin1251(lines.join("\r\n") + "\r\n");
}

// Package parsing, import and erase.
class TestPackage : public QObject {
    Q_OBJECT
    QTemporaryDir* m_dir = nullptr;
    // Opened by init on a file inside m_dir and closed by cleanup before that folder goes. One
    // test closes it and opens it again in a deeper folder.
    Database m_db;
    QString m_dataFolder;   // the data folder of the test, ending in "/"

    // The file name counts as much as the bytes: an import is refused when the stem of the name
    // equals a tail already in the database. Tests pick fileName to meet that refusal or to get
    // past it.
    QString writePackage(const QString& fileName, const QByteArray& bytes)
    {
        const QString path = m_dir->filePath("in/" + fileName);
        WriteBytes(path, bytes);
        return path;
    }
    // Every row of both tables, as text, in a fixed order.
    QStringList dump()
    {
        // The rows are ordered by their content and not by rowid, so a tail that was removed and
        // imported again compares equal to what it was before.
        QStringList rows;
        Query q(m_db);
        // Mark is among the columns, so a lost mark shows when two dumps are compared.
        // typeof(Word) keeps a NULL word apart from an empty text, whatever asString makes of a
        // NULL.
        q.SQL << "Select TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark,"
              << " typeof(Word) as WT from voc order by TN, Tail, WNomer, Word";
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i)
                r << q.asString(i);
            rows << "voc|" + r.join('|');
        }
        // The same Query serves the second table, so its first result is closed before the text is
        // exchanged.
        q.close();
        // Assigned, not streamed: << would append to the lines of the first statement.
        q.SQL = QStringList {"Select * from phrases order by NomerHvosta, NomerSlova, Meaning, "
                             "PNomer, Phrase"};
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i)
                r << q.asString(i);
            rows << "phrases|" + r.join('|');
        }
        return rows;
    }
    // Reads the list from the database at each call. An import is given such a list, so one kept
    // from before an earlier import would lack the tail that import added.
    TailList tails()
    {
        TailList t;
        WhatTailsWeHave(m_db, t, m_dataFolder);
        return t;
    }
    // Meant for "select count(*)" statements: these give one row even when nothing matches, so the
    // value is read without asking for eof first.
    int count(const QString& sql)
    {
        Query q(m_db);
        q.SQL << sql;
        q.open();
        return q.asInteger(0);
    }
    // Imports the same content under any name: tail number 7, name "tiny", 5 words and 5 phrases.
    // As "tiny.lxw" it is refused once the tail is there; as "Tiny.lxw" or "tiny2.lxw" it gets
    // past the stem check and replaces the rows.
    ImportResult importFixture(const QString& fileName)
    {
        const QString path = writePackage(fileName, ReadBytes(FixturePath("packages/tiny.lxw")));
        return ImportPackage(m_db, path, tails());
    }

private slots:
    // QtTest calls this before each test function and again for each of its data rows, so no row
    // sees what the row before it stored.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // The closing slash is needed because file names are appended to this string directly.
        m_dataFolder = m_dir->path() + "/";
        m_db.open(m_dir->filePath("LexorinDB.db"));
        m_db.ensureSchema();
    }
    // Also runs after a test that failed. The database is closed first, so its file is no longer
    // open when deleting m_dir removes the folder.
    void cleanup()
    {
        m_db.close();
        delete m_dir;
        m_dir = nullptr;
    }

    // Parses the fixture as it is and once more with bare LF breaks, and expects the same package
    // both times. A field without a value comes out as an empty optional, while slovo is a plain
    // string that the parser takes from the word with the phrase's number.
    void parseFixture()
    {
        const QByteArray bytes = ReadBytes(FixturePath("packages/tiny.lxw"));
        // Guards the fixture itself: if its CR LF breaks were lost, both rounds of the loop would
        // parse the same bytes and the CR LF case would go untested.
        QVERIFY(bytes.contains("\r\n"));
        // replace changes the array it is called on, so it works on a copy and leaves the first
        // element as it was read.
        for (const QByteArray& b : {bytes, QByteArray(bytes).replace("\r\n", "\n")}) {
            const std::optional<Package> p = ParsePackage(b);
            QVERIFY(p);
            QCOMPARE(p->tn, 7);
            QCOMPARE(p->tail, QString("tiny"));
            QCOMPARE(p->words.size(), 5);
            const PackageWord& w1 = p->words[0];
            QCOMPARE(w1.wnomer, 1);
            QCOMPARE(w1.word, std::optional<QString>("apple"));
            QCOMPARE(w1.transcription, std::optional<QString>("'{pl"));
            QCOMPARE(w1.type, std::optional<QString>("O"));
            QVERIFY(!w1.root);
            QVERIFY(w1.conspect);
            QCOMPARE(p->words[1].root, std::optional<int>(1));
            QVERIFY(!p->words[1].conspect);
            QVERIFY(!p->words[3].word);
            // The blank at the end belongs to the word: fields are not trimmed.
            QCOMPARE(p->words[4].word, std::optional<QString>("end "));

            QCOMPARE(p->phrases.size(), 5);
            QCOMPARE(p->phrases[0].slovo, QString("apple"));
            QVERIFY(p->phrases[0].konspekt);
            QCOMPARE(p->phrases[1].phrase, std::optional<QString>(QString::fromUtf8("Яблоко в день")));
            QVERIFY(!p->phrases[2].meaning && !p->phrases[2].pnomer && !p->phrases[2].phrase);
            QCOMPARE(p->phrases[3].slovo, QString("_"));   // its word field was "_"
            QCOMPARE(p->phrases[4].slovo, QString());   // no word 9 in the package
        }
    }

    // A well-formed package here is head + word + dot + phrase + dot; the rows leave out a part of
    // it or spoil one. ParsePackage must refuse them all, and damaged() then sends the same bytes
    // through an import.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QStringList head = {"7", "tiny"};
        // The fields are number, word, transcription, type and root, each closed by a backslash; a
        // phrase line has word number, meaning, PNomer and phrase. Two backslashes in this source
        // are one in the package.
        const QStringList word = {"1\\apple\\_\\O\\_\\"};
        const QStringList phrase = {"1\\1\\1\\An apple\\"};
        const QStringList dot = {"."};
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("no tail line") << Lines({"7"});
        QTest::newRow("ends in words") << Lines(head + word);
        QTest::newRow("no second dot") << Lines(head + word + dot + phrase);
        QTest::newRow("word lacks backslash")
            << Lines(head + QStringList {"1\\apple\\_\\O\\_"} + dot + phrase + dot);
        QTest::newRow("phrase lacks backslash")
            << Lines(head + word + dot + QStringList {"1\\1\\1\\An apple"} + dot);
        QTest::newRow("empty word line") << Lines(head + QStringList {""} + dot + phrase + dot);
        QTest::newRow("tail number") << Lines(QStringList {"x7", "tiny"} + word + dot + phrase + dot);
        QTest::newRow("word number text")
            << Lines(head + QStringList {"one\\apple\\_\\O\\_\\"} + dot + phrase + dot);
        // Word numbers run from 1 to 500. The rows with 0 and 501 stand just outside that range,
        // for words and for phrases, and acceptedVariants takes 500 itself.
        QTest::newRow("word number 0")
            << Lines(head + QStringList {"0\\apple\\_\\O\\_\\"} + dot + phrase + dot);
        QTest::newRow("word number 501")
            << Lines(head + QStringList {"501\\apple\\_\\O\\_\\"} + dot + phrase + dot);
        QTest::newRow("phrase word 501") << Lines(head + word + dot + QStringList {"501\\1\\1\\x\\"} + dot);
        QTest::newRow("phrase word 0") << Lines(head + word + dot + QStringList {"0\\1\\1\\x\\"} + dot);
        // A root is either a number or "_" for none, so a letter there damages the package.
        QTest::newRow("root text") << Lines(head + QStringList {"1\\apple\\_\\O\\x\\"} + dot + phrase + dot);
        QTest::newRow("meaning text") << Lines(head + word + dot + QStringList {"1\\a\\1\\x\\"} + dot);
        // This row and those after it spoil only the tail name: a path separator, a quote, a
        // capital letter, no name at all, a blank at the end. Small letters with a digit pass, as
        // "ab1" does in acceptedVariants.
        QTest::newRow("tail ../x") << Lines(QStringList {"7", "../x"} + word + dot + phrase + dot);
        QTest::newRow("tail a/b") << Lines(QStringList {"7", "a/b"} + word + dot + phrase + dot);
        QTest::newRow("tail A'b") << Lines(QStringList {"7", "A'b"} + word + dot + phrase + dot);
        QTest::newRow("tail Tiny") << Lines(QStringList {"7", "Tiny"} + word + dot + phrase + dot);
        QTest::newRow("tail empty") << Lines(QStringList {"7", ""} + word + dot + phrase + dot);
        QTest::newRow("tail blank") << Lines(QStringList {"7", "tiny "} + word + dot + phrase + dot);
        // The tail list keeps 8 characters of a name: a longer one could not be erased.
        QTest::newRow("tail of 9 letters")
            << Lines(QStringList {"7", "ninechars"} + word + dot + phrase + dot);
        // 0x98 has no character in Windows-1251.
        QTest::newRow("byte 0x98 in a word")
            << Lines(head + word + dot + phrase + dot).replace("apple", "app\x98le");
        // Only the phrase line holds "An apple", so the word line stays well formed and the
        // refusal has to come from the phrase.
        QTest::newRow("byte 0x98 in a phrase")
            << Lines(head + word + dot + phrase + dot).replace("An apple", "An \x98");
        // No word or phrase holds a NUL byte (the engine would refuse the text).
        QTest::newRow("NUL in a word")
            << Lines(head + word + dot + phrase + dot).replace("apple\\", QByteArray("app\0le\\", 7));
        QTest::newRow("NUL in a phrase") << ReadBytes(FixturePath("packages/nulphrase.lxw"));
    }
    // First the parser alone must refuse the bytes, then an import of them must leave a filled
    // database as it was. Many rows carry the number and name of the tail already stored, so an
    // import that removed the old rows and did not bring them back would be caught.
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ParsePackage(bytes));

        // A tail that existed keeps its rows and its marks.
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        // One mark of 1 among unmarked words makes the dump differ from that of a freshly imported
        // tail, so a silent second import of the same words could not pass for no change.
        m_db.exec("Update voc set Mark=1 where WNomer=2");
        const QStringList before = dump();
        // The stem "other" is not the name of a stored tail, so the refusal comes from the content
        // and not from the file name.
        const ImportResult r = ImportPackage(m_db, writePackage("other.lxw", bytes), tails());
        QVERIFY(r.outcome == ImportOutcome::Damaged);
        QCOMPARE(dump(), before);
        QCOMPARE(count("Select count(*) from voc where Mark=1"), 1);
        // The package lies in the folder in/, so a tail named "../x", taken as a path from there,
        // would end up at this place.
        QVERIFY(!QFileInfo::exists(m_dataFolder + "x"));
    }

    // The second "." is missing, which shows only at the end of the file, after a good word line
    // and a good phrase line. The result still names the tail, but neither table may keep a row of
    // it.
    void damagedNewTailLeavesNothing()
    {
        const QByteArray bytes = Lines({"3", "fresh", "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\"});
        const ImportResult r = ImportPackage(m_db, writePackage("fresh.lxw", bytes), tails());
        QVERIFY(r.outcome == ImportOutcome::Damaged);
        QCOMPARE(r.tail, QString("fresh"));
        QCOMPARE(dump(), QStringList());
        // A path where no file exists gives the same outcome as a broken package.
        QVERIFY(ImportPackage(m_db, m_dir->filePath("in/none.lxw"), tails()).outcome
                == ImportOutcome::Damaged);
    }

    void acceptedVariants_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("phrases");
        // The two numbers of each row are the words and phrases the parser should find.
        QTest::newRow("LF only") << QByteArray("1\nab1\n1\\a\\_\\O\\_\\\n.\n1\\1\\1\\x\\\n.\n") << 1 << 1;
        // No phrase line stands between the two dots: an empty phrase section is accepted, and so
        // is a last line without a break.
        QTest::newRow("no break after dot") << QByteArray("1\r\nab\r\n1\\a\\_\\O\\_\\\r\n.\r\n.") << 1 << 0;
        // Reading ends at the second ".", so the line after it, which would be no valid phrase,
        // does no harm. 500 is the highest word number there is, and the phrase refers to it with
        // its other fields empty.
        QTest::newRow("text after dot")
            << Lines({"1", "ab", "500\\a\\_\\O\\_\\", ".", "500\\_\\_\\_\\T", ".", "junk \\"}) << 1 << 1;
    }
    void acceptedVariants()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, words);
        QFETCH(int, phrases);
        const std::optional<Package> p = ParsePackage(bytes);
        QVERIFY(p);
        QCOMPARE(p->words.size(), words);
        QCOMPARE(p->phrases.size(), phrases);
    }

    // The package is read in pieces of a quarter of a megabyte: a line that
    // runs over the end of a piece, and a CR at the end of a piece whose LF
    // begins the next, are read as in one piece. Phrases of lengths around
    // the piece size, with every kind of line break, come out whole and in
    // order, from the bytes and from the file alike.
    void linesAcrossReadPieces()
    {
        // Has to equal the piece size of the reader, because the lengths below are worked out from
        // it. With another value the test would still pass, but its line ends would no longer fall
        // on the seams.
        constexpr int Piece = 256 * 1024;
        QByteArray bytes = "5\r\npieces\r\n1\\w\\_\\O\\_\\\r\n.\r\n";
        QStringList expected;
        const QByteArray breaks[] = {"\r\n", "\n", "\r"};
        // The bytes of a phrase line other than its text: "1\1\1\" is 6 bytes and the closing
        // backslash 1, so 7.
        const qsizetype head = QByteArray("1\\1\\1\\").size() + 1;   // + the closing backslash
        // Counts the phrases. Each of the 12 gets a letter of its own, so phrases that were
        // swapped or run together show in the comparison.
        int k = 0;
        // Each line ends (before its break) 2 or 1 bytes before a piece's
        // end, on it or 1 byte after it, with each kind of break.
        for (const QByteArray& lineBreak : breaks)
            for (int delta = -2; delta <= 1; ++delta) {
                // The text fills the line up to delta bytes from the end of the piece. At first
                // bytes holds 26, so with delta -2 the length is 262144 - 26 - 7 - 2 = 262109 and
                // the line ends at 262142. Its CR LF then fills the piece exactly. The next line,
                // with delta -1, ends one byte before the seam, so its CR is the last byte of one
                // piece and its LF the first of the next.
                qsizetype length = Piece - bytes.size() % Piece - head + delta;
                // Too little room is left in the piece, so the line ends at the following seam.
                // After the first line with a bare LF, bytes ends 1 byte before a seam; delta -1
                // then gives 1 - 7 - 1 = -7, and adding a piece makes 262137.
                if (length < 1)
                    length += Piece;
                const QByteArray text = QByteArray(length, char('a' + k++ % 26));
                bytes += "1\\1\\1\\" + text + "\\" + lineBreak;
                expected << QString::fromLatin1(text);
            }
        bytes += ".";   // the last line without a break
        // Makes sure that the data holds both a CR LF and a lone CR followed at once by the next
        // line's "1"; without them the loop above would prove less than it should.
        QVERIFY(bytes.contains("\r\n") && bytes.contains("\\\r1"));
        const std::optional<Package> p = ParsePackage(bytes);
        QVERIFY(p);
        QStringList parsed;
        for (const PackagePhrase& x : p->phrases)
            parsed << x.phrase.value_or("<none>");
        QCOMPARE(parsed.size(), expected.size());
        // Compared with QVERIFY, which keeps texts of a quarter of a megabyte out of the output
        // when the test fails. The sizes were compared just before, so a missing phrase is still
        // told from a changed one.
        QVERIFY(parsed == expected);

        // The second round goes through a file and the database, where the pieces are really read
        // one after another.
        QVERIFY(ImportPackage(m_db, writePackage("pieces.lxw", bytes), tails()).outcome
                == ImportOutcome::Imported);
        Query q(m_db);
        // Rows get rising rowids as they are inserted into the empty table, so this order is the
        // order in which the import wrote them.
        q.SQL << "Select Phrase from phrases order by rowid";
        q.open();
        QStringList stored;
        for (; !q.eof(); q.next())
            stored << q.asString(0);
        QVERIFY(stored == expected);
    }

    // Every byte a package may hold goes into the store as the character
    // the Windows-1251 decoder gives it, in a word, a transcription and a
    // phrase alike.
    void everyByteStoredAsDecoded()
    {
        QByteArray all;
        // Left out are the bytes with a part of their own in the format, CR, LF and the backslash,
        // then 0x98, which has no character, and 0, which the loop skips by starting at 1. That
        // leaves 251 bytes. The underscore can stay, since it means "no value" only when it is the
        // whole field.
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n' && b != '\\' && b != 0x98)
                all += char(b);
        const QByteArray bytes =
            "6\r\nbytes\r\n1\\" + all + "\\" + all + "\\O\\_\\\r\n.\r\n1\\1\\1\\" + all + "\\\r\n.\r\n";
        QVERIFY(ImportPackage(m_db, writePackage("bytes.lxw", bytes), tails()).outcome
                == ImportOutcome::Imported);
        const QString decoded = DecodeWin1251(all);
        Query q(m_db);
        // One word and one phrase carry the number 6, so the join gives exactly one row. Slovo is
        // in the list because the import copies the word into it, and the copy must hold the same
        // characters.
        q.SQL << "Select Word, Transcription, Slovo, Phrase from voc, phrases where voc.TN=6 "
                 "and phrases.NomerHvosta=6";
        q.open();
        QCOMPARE(q.recordCount(), 1);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(q.asString(c), decoded);
    }

    void importStoresTheRows()
    {
        const ImportResult r = importFixture("tiny.lxw");
        QVERIFY(r.outcome == ImportOutcome::Imported);
        QCOMPARE(r.tail, QString("tiny"));
        // Mark=0 does not match NULL, so this also shows that newly imported words get a real zero
        // as their mark.
        QCOMPARE(count("Select count(*) from voc where TN=7 and Tail='tiny' and Mark=0"), 5);
        QCOMPARE(count("Select count(*) from voc where Conspect=True"), 2);
        QCOMPARE(count("Select count(*) from voc where Word='end '"), 1);
        // The doubled quote is SQL's way of writing one: the stored word is don't.
        QCOMPARE(count("Select count(*) from voc where Word='don''t'"), 1);
        QCOMPARE(count("Select count(*) from voc where Word is null and WNomer=4"), 1);
        // typeof makes sure that the root was stored as an integer and not as the text of one.
        QCOMPARE(count("Select count(*) from voc where Root=1 and typeof(Root)='integer'"), 1);
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=7"), 5);
        QCOMPARE(count("Select count(*) from phrases where phrases.Konspekt=True"), 1);
        // Word 4 has no text and is NULL in voc, but its phrase holds "_" in Slovo. The phrase for
        // word 9, which the package does not have, holds an empty text and not NULL.
        QCOMPARE(count("Select count(*) from phrases where NomerSlova=4 and Slovo='_'"), 1);
        QCOMPARE(count("Select count(*) from phrases where NomerSlova=9 and Slovo=''"), 1);
        QCOMPARE(count("Select count(*) from phrases where Phrase is null and NomerSlova=2"), 1);
        // Of the 5 phrases, the one for word 4 drops out because NULL equals nothing, and the one
        // for word 9 because there is no such word. That leaves 3.
        QCOMPARE(count("Select count(*) from voc, phrases where voc.Word=phrases.Slovo "
                       "and voc.WNomer=phrases.NomerSlova"),
                 3);
        Query q(m_db);
        q.SQL << "Select Phrase from phrases where NomerSlova=1 and PNomer=2";
        q.open();
        QCOMPARE(q.asString("Phrase"), QString::fromUtf8("Яблоко в день"));
        TailList t = tails();
        QCOMPARE(t.size(), 1);
        QCOMPARE(t[0].name, QString("tiny"));
    }

    // Rows written many to a statement give the same database as rows
    // written one by one: the same rows in the same order, with the same
    // types, across batch boundaries and with long and quoted texts.
    void importMatchesRowByRowWriting()
    {
        QStringList lines = {"12", "batch"};
        // The different divisors mix missing and given fields in changing combinations, and the
        // roots run from -8 to 8. Word 36, for example, is divisible by 9, 4 and 3 but not by 5
        // and becomes "36\w'36\_\O\_\T". The quote in each word tests the doubling.
        for (int w = 1; w <= 500; ++w)
            lines << QString("%1\\w'%1\\%2\\%3\\%4\\%5")
                         .arg(w)
                         .arg(w % 9 == 0 ? "_" : "tr'" + QString::number(w))
                         .arg(w % 5 == 0 ? "_" : "O")
                         .arg(w % 4 == 0 ? "_" : QString::number(w % 17 - 8))
                         .arg(w % 3 == 0 ? "T" : "x");
        lines << ".";
        // Three phrases for each word, each kind with its own gap: the first has all its fields
        // and a text of 3001 to 3500 Cyrillic letters, the second lacks the meaning and has quotes
        // in its text, the third lacks PNomer and ends in "T".
        for (int w = 1; w <= 500; ++w)
            for (int k = 1; k <= 3; ++k)
                lines << QString("%1\\%2\\%3\\%4\\%5")
                             .arg(w)
                             .arg(k == 2 ? "_" : QString::number(k))
                             .arg(k == 3 ? "_" : QString::number(-k))
                             .arg(k == 1 ? QString(3000 + w, QChar(0x0436)) : "it's '" + QString::number(w))
                             .arg(k == 3 ? "T" : "");
        lines << "."
              << "";
        const QByteArray bytes = Lines(lines);
        QVERIFY(ImportPackage(m_db, writePackage("batch.lxw", bytes), tails()).outcome
                == ImportOutcome::Imported);

        // A second database is filled from the same parsed package with one insert for each row,
        // and serves as the expected result.
        Database one;
        one.open(m_dir->filePath("one.db"));
        one.ensureSchema();
        const Package p = *ParsePackage(bytes);
        // One transaction around the 2000 inserts; without it each of them would be committed by
        // itself, which is far slower.
        one.begin();
        // Makes an SQL literal: NULL for a missing value, otherwise the text in quotes with its
        // own quotes doubled. number does the same for integers.
        auto text = [](const std::optional<QString>& v) {
            return v ? "'" + TwoQuotes(*v) + "'" : QString("NULL");
        };
        auto number = [](const std::optional<int>& v) { return v ? QString::number(*v) : QString("NULL"); };
        // Mark is not named here, so the column's default fills it in. The import has to arrive at
        // the same value and, through typeof(Mark) below, the same type.
        for (const PackageWord& w : p.words)
            one.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                             "Conspect) values (12, 'batch', %1, %2, %3, %4, %5, %6)")
                         .arg(w.wnomer)
                         .arg(text(w.word), text(w.transcription), text(w.type), number(w.root))
                         .arg(w.conspect ? 1 : 0));
        for (const PackagePhrase& x : p.phrases)
            one.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, "
                             "Phrase, Konspekt) values (12, %1, %2, %3, %4, %5, %6)")
                         .arg(x.nomerSlova)
                         .arg(text(x.slovo), number(x.meaning), number(x.pnomer), text(x.phrase))
                         .arg(x.konspekt ? 1 : 0));
        one.commit();
        // Lists a database as text: for each table first its rows with their rowid, then the types
        // of their values. The rowid makes the order of writing part of the comparison.
        auto rows = [](Database& db) {
            QStringList out;
            for (const char* table : {"voc", "phrases"}) {
                Query q(db);
                q.SQL << QString("Select rowid, * from %1 order by rowid").arg(table);
                q.open();
                for (; !q.eof(); q.next()) {
                    QString row = table;
                    for (int i = 0; i < q.columnCount(); ++i)
                        row += "|" + q.asString(i);
                    out << row;
                }
                q.close();
                // Values that read alike as text can differ in type, such as 1 and '1', so the
                // types are listed as well. This is the statement for voc; for phrases it is
                // exchanged just below.
                q.SQL = QStringList {QString("Select typeof(TN) || typeof(Tail) || typeof(WNomer) || "
                                             "typeof(Word) || typeof(Root) || typeof(Conspect) || "
                                             "typeof(Mark) from voc order by rowid")};
                if (QString(table) == "phrases")
                    q.SQL = QStringList {QString("Select typeof(NomerHvosta) || typeof(Slovo) || "
                                                 "typeof(Meaning) || typeof(PNomer) || typeof(Phrase) || "
                                                 "typeof(Konspekt) from phrases order by rowid")};
                q.open();
                for (; !q.eof(); q.next())
                    out << q.asString(0);
            }
            return out;
        };
        const QStringList expected = rows(one);
        // Each stored row appears twice, once with its values and once with its types: 2 * 2000 =
        // 4000. The check also keeps two empty lists from passing as equal.
        QCOMPARE(expected.size(), 2 * (500 + 1500));
        QCOMPARE(rows(m_db), expected);
    }

    void refusalByStem()
    {
        // The stem "tiny" equals the tail's name, but the database is still empty, so this first
        // import goes through. The same call further down is refused.
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        m_db.exec("Update voc set Mark=2 where WNomer=1");
        const QStringList before = dump();

        // Same stem: refused, nothing changed.
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::AlreadyInDatabase);
        QCOMPARE(dump(), before);

        // Stem differing in letter case: imported, and it replaces the tail's
        // rows; the learner's mark stays with its word.
        const ImportResult r = importFixture("Tiny.lxw");
        QVERIFY(r.outcome == ImportOutcome::Imported);
        // Still 5 and 5: the old rows were replaced, not joined by a second set.
        QCOMPARE(count("Select count(*) from voc"), 5);
        QCOMPARE(count("Select count(*) from phrases"), 5);
        QCOMPARE(dump(), before);
    }

    // The learner agreed to replace a tail refused by its stem: the package
    // replaces it, the marks and the review history of its words kept, and
    // the result counts what went in.
    void replaceWithPackageKeepsMarksAndReviews()
    {
        const ImportResult first = importFixture("tiny.lxw");
        QVERIFY(first.outcome == ImportOutcome::Imported);
        QCOMPARE(first.words, 5);
        QCOMPARE(first.phrases, 5);
        QVERIFY(!first.replaced);
        m_db.exec("Update voc set Mark=2 where WNomer=1");
        // The review log is made by hand for this test; IF NOT EXISTS lets the statement pass
        // where the table is already there.
        m_db.exec("CREATE TABLE IF NOT EXISTS review_log (Id integer PRIMARY KEY, TN integer NOT NULL, "
                  "WNomer integer "
                  "NOT NULL, Word text NOT NULL, ReviewedAt integer NOT NULL, Rating integer NOT NULL)");
        // The entry copies number and text from word 1 itself, so the join at the end finds it
        // only as long as both still agree with the stored word.
        m_db.exec("Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                  "Select TN, WNomer, Word, 1000, 3 from voc where WNomer=1");
        const QStringList before = dump();
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::AlreadyInDatabase);

        // The stem is still "tiny", for which ImportPackage has just refused the file: this call
        // is the way past that refusal.
        const ImportResult r = ReplaceWithPackage(m_db, FixturePath("packages/tiny.lxw"), tails());
        QVERIFY(r.outcome == ImportOutcome::Imported);
        QVERIFY(r.replaced);
        QCOMPARE(r.words, 5);
        QCOMPARE(r.phrases, 5);
        QCOMPARE(dump(), before);
        QCOMPARE(count("Select count(*) from review_log r join voc v on v.TN=r.TN and v.WNomer=r.WNomer "
                       "and v.Word=r.Word"),
                 1);
    }

    // What an import did, in both languages, with the noun in its number.
    void importedMessages_data()
    {
        // The counts are chosen for the Russian noun forms. 1 and 21 take the singular, 3 and 22
        // the form for a few, and 0, 11 and 112 the form for many; 11 and 112 do so although they
        // end in 1 and 2. English needs only one form for 1 and another for the rest.
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("phrases");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        // This sentence follows when the tail is not in the active list. For an active tail the
        // message says instead that it stays there.
        const QString reserveRu =
            QString::fromUtf8(" Он ждёт в резерве, пока вы не перенесёте его в список активных (<-).");
        const QString reserveEn = " It waits in the reserve list until you move it to the active list (<-).";
        QTest::newRow("new, one of each")
            << 1 << 1 << false << false
            << QString::fromUtf8("Хвост \"t\" добавлен в базу: 1 слово и 1 фраза.") + reserveRu
            << "The tail \"t\" was added: 1 word and 1 phrase." + reserveEn;
        QTest::newRow("new, few") << 22 << 3 << false << false
                                  << QString::fromUtf8("Хвост \"t\" добавлен в базу: 22 слова и 3 фразы.")
                + reserveRu << "The tail \"t\" was added: 22 words and 3 phrases." + reserveEn;
        QTest::newRow("new, many") << 11 << 112 << false << false
                                   << QString::fromUtf8("Хвост \"t\" добавлен в базу: 11 слов и 112 фраз.")
                + reserveRu << "The tail \"t\" was added: 11 words and 112 phrases." + reserveEn;
        QTest::newRow("replaced, active")
            << 21 << 0 << true << true
            << QString::fromUtf8(
                   "Хвост \"t\" заменён: в нём 21 слово и 0 фраз. Он остаётся в списке активных хвостов.")
            << "The tail \"t\" was replaced: it holds 21 words and 0 phrases. It stays in the list of active "
               "tails.";
    }
    void importedMessages()
    {
        QFETCH(int, words);
        QFETCH(int, phrases);
        QFETCH(bool, replaced);
        QFETCH(bool, active);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        // The result is filled in by hand, since the wording depends only on its fields and on the
        // active flag.
        ImportResult r;
        r.outcome = ImportOutcome::Imported;
        r.tail = "t";
        r.words = words;
        r.phrases = phrases;
        r.replaced = replaced;
        QCOMPARE(ImportedMessage(r, active).ru, russian);
        QCOMPARE(ImportedMessage(r, active).en, english);
    }

    // An updated package (another file name, the same tail) keeps the marks
    // of the words it still has under the same number and text; a word that
    // changed or went starts afresh.
    void updatedPackageKeepsTheMarks()
    {
        const QByteArray first = Lines({"5", "upd", "1\\one\\_\\O\\_\\", "2\\two\\_\\O\\_\\",
                                        "3\\_\\_\\O\\_\\", "4\\four\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        QVERIFY(ImportPackage(m_db, writePackage("upd.lxw", first), tails()).outcome
                == ImportOutcome::Imported);
        // Word 3 has no text and is marked too, to see whether a missing text counts as unchanged.
        m_db.exec("Update voc set Mark=1 where WNomer in (1, 3)");
        m_db.exec("Update voc set Mark=2 where WNomer in (2, 4)");
        // Word 2 is spelled anew, word 4 is gone, word 5 is new.
        const QByteArray second = Lines({"5", "upd", "1\\one\\_\\O\\_\\", "2\\Two\\_\\O\\_\\",
                                         "3\\_\\_\\D\\1\\", "5\\four\\_\\O\\_\\", ".", "1\\1\\1\\y\\", "."});
        // The file has another stem than "upd.lxw", because "upd" is now a tail in the database
        // and a file of that name would be refused.
        QVERIFY(ImportPackage(m_db, writePackage("upd-2.lxw", second), tails()).outcome
                == ImportOutcome::Imported);
        QStringList marks;
        Query q(m_db);
        q.SQL << "Select WNomer, Mark, typeof(Mark) from voc order by WNomer";
        q.open();
        for (; !q.eof(); q.next())
            marks << q.asString(0) + ":" + q.asString(1) + ":" + q.asString(2);
        // Word 1 keeps its mark. Word 2 became "Two", and a change of letter case is a change of
        // text, so it starts at 0. Word 3 has no text in either package and keeps its 1 although
        // its type and root changed. Word 5 has the text of the old word 4 but another number, so
        // the mark 2 does not pass to it.
        QCOMPARE(marks, QStringList({"1:1:integer", "2:0:integer", "3:1:integer", "5:0:integer"}));
        // Phrases carry no marks and are simply exchanged: "x" is gone and "y" is the only one
        // left.
        QCOMPARE(count("Select count(*) from phrases where Phrase='y'"), 1);
        QCOMPARE(count("Select count(*) from phrases"), 1);
    }

    // A package whose tail number is another tail's is refused and changes
    // nothing: phrases belong to a tail only through its number.
    void tailNumberOfAnotherTailRefused()
    {
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        m_db.exec("Update voc set Mark=2 where WNomer=1");
        const QStringList before = dump();
        // Only the number 7 clashes with the stored tail: name and stem are both new.
        // numberTakenNamesTheOwner checks the exact outcome of the same package.
        const QByteArray clash = Lines({"7", "clash", "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        const ImportResult r = ImportPackage(m_db, writePackage("clash.lxw", clash), tails());
        QVERIFY(r.outcome != ImportOutcome::Imported);
        QCOMPARE(dump(), before);
        QCOMPARE(tails().size(), 1);
    }

    // Erase removes the rows of its own tail only, even where two tails
    // already share a number: the shared phrases stay with the other tail.
    void eraseRemovesOnlyItsOwnTail()
    {
        // Written with plain SQL, because an import refuses a number that another tail has. Both
        // tails get word 1 and one phrase under the number 5.
        for (const char* tail : {"aa", "bb"}) {
            m_db.exec(QString("Insert into voc (TN, Tail, WNomer, Word) values (5, '%1', 1, 'w')").arg(tail));
            m_db.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Phrase) "
                              "values (5, 1, 'w', '%1')")
                          .arg(tail));
        }
        m_db.exec("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Phrase) values (6, 1, 'w', 'x')");
        EraseTail(m_db, "bb");
        QCOMPARE(count("Select count(*) from voc where Tail='aa'"), 1);
        QCOMPARE(count("Select count(*) from voc where Tail='bb'"), 0);
        // Both phrases stay, even the one added along with "bb": a phrase row holds only the tail
        // number, so it cannot be told whose it is while "aa" still uses 5.
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=5"), 2);
        EraseTail(m_db, "aa");
        QCOMPARE(count("Select count(*) from voc"), 0);
        // With "aa" gone no tail uses the number 5 any more, so now both phrases go. The phrase
        // under 6 stays, although no word has that number.
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=5"), 0);
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=6"), 1);
    }

    // A package over the size limit is refused, however well formed, and the
    // learner is told it is larger than the limit, and the limit.
    void oversizedPackageIsRefused()
    {
        QByteArray bytes = Lines({"3", "big", "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        // The package is good before the filling is added, so its size is the only reason left for
        // the refusal.
        QVERIFY(ParsePackage(bytes));
        bytes.append(QByteArray(64 * 1024 * 1024, 'z'));   // after the second ".": ignored text
        const ImportResult r = ImportPackage(m_db, writePackage("big.lxw", bytes), tails());
        QVERIFY(r.outcome == ImportOutcome::TooLarge);
        QCOMPARE(count("Select count(*) from voc"), 0);
        QCOMPARE(ImportMessage(r).en, QString("The file is larger than the limit of 64 MB."));
        QCOMPARE(ImportMessage(r).ru, QString::fromUtf8("Файл больше допустимых 64 МБ."));
    }

    // What the learner is told of an import that did not happen, in either
    // language; an engine's message is the engine's own.
    void importMessages_data()
    {
        // The outcome travels through the table as an int and is turned back into an ImportOutcome
        // in importMessages.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("already there")
            << int(ImportOutcome::AlreadyInDatabase) << QString()
            << QString::fromUtf8("Этот хвост уже есть в базе") << "The tail is already in the database";
        QTest::newRow("number taken")
            << int(ImportOutcome::NumberTaken) << QString()
            << QString::fromUtf8("Номер хвоста 7 уже принадлежит хвосту \"tiny\" в базе")
            << "The tail number 7 belongs to the tail \"tiny\" in the database";
        QTest::newRow("damaged") << int(ImportOutcome::Damaged) << QString()
                                 << QString::fromUtf8("Файл поврежден.") << "File is damaged.";
        QTest::newRow("too large") << int(ImportOutcome::TooLarge) << QString()
                                   << QString::fromUtf8("Файл больше допустимых 64 МБ.")
                                   << "The file is larger than the limit of 64 MB.";
        QTest::newRow("memory") << int(ImportOutcome::OutOfMemory) << QString()
                                << QString::fromUtf8(
                                       "Не хватило памяти, чтобы добавить этот файл; база не изменилась.")
                                << "Not enough memory to add this file; the database is unchanged.";
        // With an error text set, that text takes the place of the "damaged" message and is the
        // same in both languages.
        QTest::newRow("engine") << int(ImportOutcome::Damaged) << "database is locked"
                                << "database is locked"
                                << "database is locked";
        // A successful import has no message here; its wording comes from ImportedMessage.
        QTest::newRow("imported") << int(ImportOutcome::Imported) << QString() << QString() << QString();
    }
    void importMessages()
    {
        QFETCH(int, outcome);
        QFETCH(QString, error);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        ImportResult r;
        r.outcome = ImportOutcome(outcome);
        r.error = error;
        // Only this outcome names a number and an owner, so they are filled in for it alone, with
        // the values its data row expects.
        if (r.outcome == ImportOutcome::NumberTaken) {
            r.number = 7;
            r.owner = "tiny";
        }
        QCOMPARE(ImportMessage(r).ru, russian);
        QCOMPARE(ImportMessage(r).en, english);
    }

    // The refusal of a number that another tail carries names both.
    void numberTakenNamesTheOwner()
    {
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        const QByteArray clash = Lines({"7", "clash", "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        const ImportResult r = ImportPackage(m_db, writePackage("clash.lxw", clash), tails());
        QVERIFY(r.outcome == ImportOutcome::NumberTaken);
        QCOMPARE(r.number, 7);
        QCOMPARE(r.owner, QString("tiny"));
    }

    // Memory running out in the middle of an import is reported, and the
    // store is as it was: here a phrase line too long to be held under the
    // limit comes after thousands of rows already written.
    void outOfMemoryChangesNothing()
    {
        // AddressSanitizer reserves a very large address range for its own bookkeeping, which does
        // not go together with a limit on address space.
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        m_db.exec("Update voc set Mark=2 where WNomer=1");
        const QStringList before = dump();
        // Number and name are those of the stored tail, so this import is a replacement: when it
        // fails, the old words, phrases and marks have to be there again, not just the new rows
        // gone.
        QByteArray bytes = Lines({"7", "tiny", "1\\apple\\_\\O\\_\\", "."});
        const QByteArray line = "1\\1\\1\\" + QByteArray(250, 'p') + "\\\r\n";
        for (int i = 0; i < 5000; ++i)
            bytes += line;
        // One line of 60 MB. With the 5000 lines of 259 bytes before it the file stays under 64
        // MB, so it is not refused as too large. As a QString, with two bytes for each character,
        // this text alone would take 120 MB, more than the 96 MB passed to the limit below.
        bytes += "1\\1\\1\\" + QByteArray(60 << 20, 'q') + "\\\r\n.\r\n";
        const QString path = writePackage("big.lxw", bytes);
        // Gives up the test's own copy of the file, so that it does not take up memory beside the
        // import.
        bytes = QByteArray();
        ImportResult r;
        {
            // The limit is held by an object of this inner block, which ends before the checks
            // that follow need memory of their own.
            AddressSpaceLimit limit(96 << 20);
            QVERIFY(limit.isSet());
            r = ImportPackage(m_db, path, tails());
        }
        QVERIFY2(r.outcome == ImportOutcome::OutOfMemory, qPrintable(ImportMessage(r).en));
        QCOMPARE(dump(), before);
        // The connection is usable again.
        QVERIFY(importFixture("tiny2.lxw").outcome == ImportOutcome::Imported);
    }

    // A package near the size limit is read and written line by line, never
    // held whole: it goes in under an address-space limit far below what
    // holding it would take (the file, its text, its lines and its rows).
    void largePackageImportsInBoundedMemory()
    {
        if (AddressSanitized)
            QSKIP("an address-space limit cannot be set under AddressSanitizer");
        QByteArray bytes = Lines({"7", "big", "1\\apple\\_\\O\\_\\", "."});
        const QByteArray line = "1\\1\\1\\" + QByteArray(250, 'p') + "\\\r\n";
        // Reserved in one go, so the array need not be moved as it grows towards the size limit.
        bytes.reserve(PackageFileMaxBytes);
        int phrases = 0;
        // The 3 keeps room for the closing "." and its CR LF, so the finished file stays just
        // below PackageFileMaxBytes.
        while (bytes.size() + line.size() + 3 < PackageFileMaxBytes) {
            bytes += line;
            ++phrases;
        }
        bytes += ".\r\n";
        const QString path = writePackage("big.lxw", bytes);
        bytes = QByteArray();
        ImportResult r;
        {
            AddressSpaceLimit limit(64 << 20);
            QVERIFY(limit.isSet());
            r = ImportPackage(m_db, path, tails());
        }
        QVERIFY2(r.outcome == ImportOutcome::Imported, qPrintable(ImportMessage(r).en));
        // Each phrase line refers to word 1, so "apple" must stand in each row, from the first
        // line read to the last, and the count must equal the lines written.
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=7 and Slovo='apple'"), phrases);
    }

    // A package that is not a regular file is damaged at once, without
    // waiting on a FIFO or reading a device without end.
    void specialFilesAreDamaged_data() { AddSpecialFileRows({"fifo", "zero", "folder"}); }
    void specialFilesAreDamaged()
    {
        QFETCH(QString, kind);
        const QString path = m_dir->filePath("special.lxw");
        QVERIFY(MakeSpecialFile(kind, path));
        QVERIFY(ImportPackage(m_db, path, tails()).outcome == ImportOutcome::Damaged);
        QCOMPARE(count("Select count(*) from voc"), 0);
    }

    // The stem "longtailname" is not the tail's name "longtail", so the stem check does not stop
    // the second import of the same file. That import replaces the tail, and one word remains.
    void longStemNeverRefused()
    {
        const QByteArray bytes = Lines({"2", "longtail", "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        const QString path = writePackage("longtailname.lxw", bytes);
        QVERIFY(ImportPackage(m_db, path, tails()).outcome == ImportOutcome::Imported);
        QCOMPARE(tails()[0].name, QString("longtail"));
        QVERIFY(ImportPackage(m_db, path, tails()).outcome == ImportOutcome::Imported);
        QCOMPARE(count("Select count(*) from voc"), 1);
        // A stem of 8 characters equal to the cut name is refused.
        QVERIFY(ImportPackage(m_db, writePackage("longtail.lxw", bytes), tails()).outcome
                == ImportOutcome::AlreadyInDatabase);
    }

    void hostileQuotesStoredExactly()
    {
        const QString evil = "'; drop table voc; --";
        // Besides quotes, the text holds ":p", "!a", "&b" and "{c}", which look like parameters or
        // placeholders and must come out unchanged.
        const QString phrase = "it''s 'x' \"q\" :p !a &b {c}";
        const QByteArray bytes =
            Lines({"4", "evil", "1\\" + evil + "\\'{\\O\\_\\", ".", "1\\1\\1\\" + phrase + "\\", "."});
        const ImportResult r = ImportPackage(m_db, writePackage("evil.lxw", bytes), tails());
        QVERIFY(r.outcome == ImportOutcome::Imported);
        Query q(m_db);
        // The word is looked up through TwoQuotes and then read back, so it has to be found by its
        // exact text and also returned as such.
        q.SQL << "Select Word, Slovo, Phrase from voc, phrases"
              << "where voc.TN=phrases.NomerHvosta and voc.WNomer=phrases.NomerSlova"
              << "and Word='" + TwoQuotes(evil) + "'";
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("Word"), evil);
        QCOMPARE(q.asString("Slovo"), evil);
        QCOMPARE(q.asString("Phrase"), phrase);
    }

    // Word and phrase texts that would break a statement built without quote
    // doubling are stored exactly, and both tables stay.
    void hostileTextsStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("drop table") << "'; drop table voc; --";
        QTest::newRow("double quotes") << "say \"no\" \"\"";
        QTest::newRow("comment") << "a -- b";
        QTest::newRow("semicolons") << "x; y;";
        QTest::newRow("quote pairs") << "O'Neil''s '''";
        // In an insert that writes many rows at once, this text without quote doubling would close
        // its own row and begin another.
        QTest::newRow("closing paren") << "'), (1, 'x'); --";
    }
    void hostileTextsStoredExactly()
    {
        QFETCH(QString, text);
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        // The text goes in as word, transcription and phrase, and the import copies the word into
        // Slovo. No row of the table holds a backslash, since that would end the field.
        const QByteArray bytes = Lines(
            {"4", "evil", "1\\" + text + "\\" + text + "\\O\\_\\", ".", "1\\1\\1\\" + text + "\\", "."});
        QVERIFY(ImportPackage(m_db, writePackage("evil.lxw", bytes), tails()).outcome
                == ImportOutcome::Imported);
        Query q(m_db);
        q.SQL << "Select Word, Transcription, Slovo, Phrase from voc, phrases"
              << "where voc.TN=4 and phrases.NomerHvosta=4 and voc.WNomer=phrases.NomerSlova";
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("Word"), text);
        QCOMPARE(q.asString("Transcription"), text);
        QCOMPARE(q.asString("Slovo"), text);
        QCOMPARE(q.asString("Phrase"), text);
        q.close();
        QCOMPARE(count("Select count(*) from sqlite_master where type='table' and "
                       "name in ('voc', 'phrases')"),
                 2);
        // The tail imported beforehand has to be complete as well: a statement smuggled in by the
        // text could have touched its rows.
        QCOMPARE(count("Select count(*) from voc where TN=7"), 5);
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=7"), 5);
    }

    // A tail name that could leave the data folder as a path makes the package
    // damaged, and nothing is written anywhere.
    void hostileTailNamesStayInside_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("parent") << "../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("quote") << "x'y";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("absolute") << "/tmp/x";
    }
    void hostileTailNamesStayInside()
    {
        QFETCH(QString, tail);
        // The data folder inside the temporary folder, so that its parent can be watched.
        m_db.close();
        QVERIFY(QDir(m_dir->path()).mkpath("data/in"));
        m_dataFolder = m_dir->filePath("data") + "/";
        m_db.open(m_dataFolder + "LexorinDB.db");
        m_db.ensureSchema();
        const QString path = m_dataFolder + "in/hostile.lxw";
        QVERIFY(WriteBytes(path, Lines({"7", tail, "1\\a\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."})));
        // Names of files and folders, without "." and "..".
        const auto entries = [](const QString& dir) {
            return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        };
        // Both lists are taken when the database and the package are already in place, so that
        // anything added later can only come from the parse or the import.
        const QStringList outside = entries(m_dir->path());
        const QStringList inside = entries(m_dataFolder);

        QVERIFY(!ParsePackage(ReadBytes(path)));
        QVERIFY(ImportPackage(m_db, path, tails()).outcome == ImportOutcome::Damaged);
        QCOMPARE(count("Select count(*) from voc"), 0);
        QCOMPARE(entries(m_dir->path()), outside);
        QCOMPARE(entries(m_dataFolder), inside);
        QCOMPARE(entries(m_dataFolder + "in"), QStringList {"hostile.lxw"});
    }

    // Without the phrases table the engine refuses the import. The words and their marks must be
    // as before, and the error must name the missing table.
    void engineErrorRollsBack()
    {
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        m_db.exec("Update voc set Mark=1");
        m_db.exec("Drop table phrases");
        // dump() reads phrases too, which does not exist at this point, so this test lists voc by
        // itself.
        auto vocRows = [&] {
            QStringList rows;
            Query q(m_db);
            q.SQL << "Select * from voc order by WNomer";
            q.open();
            for (; !q.eof(); q.next())
                rows << q.asString("Word") + "|" + q.asString("Mark");
            return rows;
        };
        const QStringList before = vocRows();
        QCOMPARE(before.size(), 5);
        // The capital letter gets the file past the stem check; otherwise it would be refused
        // before a statement failed.
        const ImportResult r = importFixture("Tiny.lxw");
        QVERIFY(r.outcome == ImportOutcome::Damaged);
        QVERIFY2(r.error.contains("phrases"), qPrintable(r.error));
        QCOMPARE(vocRows(), before);
        QCOMPARE(count("Select count(*) from voc where Mark=1"), 5);
        // The connection is usable again afterwards (no transaction left open).
        m_db.ensureSchema();
        // Works only because ensureSchema has just made the phrases table again.
        QVERIFY(importFixture("Tiny.lxw").outcome == ImportOutcome::Imported);
    }

    void deleteThisTail()
    {
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        const QByteArray other = Lines({"8", "other", "1\\apple\\_\\O\\_\\", ".", "1\\1\\1\\x\\", "."});
        QVERIFY(ImportPackage(m_db, writePackage("other.lxw", other), tails()).outcome
                == ImportOutcome::Imported);
        // Nothing is deleted, so the 5 words of "tiny" and the 1 of "other" make 6.
        DeleteThisTail(m_db, "TINY");   // letter case counts
        QCOMPARE(count("Select count(*) from voc"), 6);
        DeleteThisTail(m_db, "tiny");
        QCOMPARE(count("Select count(*) from voc"), 1);
        QCOMPARE(count("Select count(*) from phrases"), 1);
        QCOMPARE(count("Select count(*) from phrases where NomerHvosta=8"), 1);
        // Put into the statement without quote doubling, this name would turn the condition into
        // one that is true for all rows. As a plain name it matches no tail.
        DeleteThisTail(m_db, "x' or '1'='1");
        QCOMPARE(count("Select count(*) from voc"), 1);
    }

    // An erase the engine refuses half-way (here the phrases) leaves the
    // tail whole, marks included.
    void eraseIsWholeOrNothing()
    {
        QVERIFY(importFixture("tiny.lxw").outcome == ImportOutcome::Imported);
        m_db.exec("Update voc set Mark=2");
        const int phrases = count("Select count(*) from phrases");
        // The trigger fires once for each row deleted, so without phrases it would not fire and
        // the erase would succeed.
        QVERIFY(phrases > 0);
        // Makes the engine abort when a phrase is deleted, so the erase fails in the middle of its
        // work.
        m_db.exec("Create trigger keep before delete on phrases begin "
                  "select raise(abort, 'phrases are kept'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, EraseTail(m_db, "tiny"));
        // All 5 words are present with their marks, whichever of the two tables the erase began
        // with.
        QCOMPARE(count("Select count(*) from voc where Mark=2"), 5);
        QCOMPARE(count("Select count(*) from phrases"), phrases);
        m_db.exec("Drop trigger keep");
        // The same erase now goes through, which shows that the failed one left nothing behind to
        // block it.
        EraseTail(m_db, "tiny");
        QCOMPARE(count("Select count(*) from voc"), 0);
        QCOMPARE(count("Select count(*) from phrases"), 0);
    }

    void packageStem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::newRow("unix") << "/home/x/tiny.lxw"
                              << "tiny";
        // A backslash parts folders here on any platform, and the ending goes whatever its letter
        // case, while the stem keeps its capital.
        QTest::newRow("windows") << "C:\\x\\Tiny.LXW"
                                 << "Tiny";
        // Only the part after the last dot is the ending, so "c.d.lxw" gives "c.d".
        QTest::newRow("two dots") << "/a.b/c.d.lxw"
                                  << "c.d";
        // The dot in the folder name is not taken for the start of an ending.
        QTest::newRow("no dot") << "/a.b/tiny"
                                << "tiny";
        QTest::newRow("bare") << "tiny.lxw"
                              << "tiny";
    }
    void packageStem()
    {
        QFETCH(QString, path);
        QFETCH(QString, stem);
        QCOMPARE(PackageStem(path), stem);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
