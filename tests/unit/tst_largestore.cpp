// The drill over a large generated store, its rows held as keys: full rounds
// of word mode and phrase mode (with and without the phrase limit) show every
// row once and none twice, the next round starts afresh, a mark set during a
// round changes only the next round; and the rows held as keys are the
// rows, in the order and with the values, of the query fetched whole.
#include <QtTest>

#include "drill/Drill.h"
#include "drill/Queries.h"
#include "drilltest.h"
#include "store/Database.h"

namespace {

constexpr int Tails = 40;

QString TailName(int tn)
{
    return QStringLiteral("t%1").arg(tn, 2, 10, QLatin1Char('0'));
}

// The search field over every tail (tail box on " любой"), as at start-up.
SearchField EveryTail(const QString& material = QStringLiteral(" весь"))
{
    SearchField f;
    f.TailBoxNames << QString() << QString();
    for (int tn = 1; tn <= Tails; ++tn)
        f.TailBoxNames << TailName(tn);
    f.TailBoxIndex = 0;
    f.WordBoxText = material;
    PreparingExtraMarks(f);
    return f;
}

// Every row of `sql` fetched whole: each row's values joined.
QStringList FetchedRows(Database& db, const QStringList& sql)
{
    Query q(db);
    q.SQL = sql;
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c)
            values << q.asString(c);
        rows << values.join(u'|');
    }
    return rows;
}

QString WordKey(const RandomWord& r)
{
    return r.Tail + u'/' + QString::number(r.WNomer);
}

QString PhraseKey(const RandomWord& r)
{
    return WordKey(r) + u'/' + r.Phrase;
}

}   // namespace

class TestLargeStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;

private slots:
    // 40 tails of 500 words (20,000 rows, all kinds and marks), and about
    // 20,000 phrases: 1 to 9 for each of the first 100 words of a tail (the
    // ninth empty); one word spelled alike in two tails.
    void initTestCase()
    {
        QVERIFY(OpenScratchStore(m_dir, m_db));
        m_db.exec(
            QStringLiteral(
                "WITH RECURSIVE t(tn) AS (SELECT 1 UNION ALL SELECT tn + 1 FROM t WHERE tn < %1), "
                "w(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM w WHERE n < 500) "
                "INSERT INTO voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
                "SELECT tn, printf('t%02d', tn), n, CASE WHEN n = 7 AND tn <= 2 THEN 'alike' "
                "ELSE printf('w%dt%d', n, tn) END, printf('tr%d', n), substr('OOODDIQVZGX', n % 11 + 1, 1), "
                "n % 5, n % 3 = 0, CASE WHEN n % 13 = 0 THEN 1 WHEN n % 17 = 0 THEN 2 ELSE 0 END "
                "FROM t, w")
                .arg(Tails));
        m_db.exec(
            QStringLiteral(
                "WITH RECURSIVE t(tn) AS (SELECT 1 UNION ALL SELECT tn + 1 FROM t WHERE tn < %1), "
                "w(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM w WHERE n < 100), "
                "p(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM p WHERE k < 9) "
                "INSERT INTO phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, Konspekt) "
                "SELECT tn, n, CASE WHEN n = 7 AND tn <= 2 THEN 'alike' ELSE printf('w%dt%d', n, tn) END, "
                "k % 3 + 1, k, CASE WHEN k = 9 THEN '' ELSE printf('Phrase %d of word %d in t%02d', k, n, "
                "tn) END, "
                "k = 1 FROM t, w, p WHERE k <= 1 + n % 9")
                .arg(Tails));
    }

    // The keys stand for the rows: the same rows in the same order with the
    // same values, for every shape of the drill queries.
    void keyedRowsAreTheQueryRows_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("phrase");
        SearchField f = EveryTail();
        QTest::newRow("words, every tail") << WordQuery(f, nullptr).SQL << false;
        f.TailBoxIndex = 5;
        QTest::newRow("words, one tail") << WordQuery(f, nullptr).SQL << false;
        QTest::newRow("typed word") << TypedWordQuery(QStringLiteral("alike"), {}) << false;
        QTest::newRow("typed word and its related words")
            << TypedWordQuery(QStringLiteral("w10t3"), {{10, QStringLiteral("t03")}}) << false;
        f.Mode = 2;
        f.CurrentTailStem = TailName(4);
        f.WordBoxText = QStringLiteral(" из ДС");
        QTest::newRow("run-through") << RunThroughQuery(f) << false;
        QTest::newRow("looked-up word") << LookupQuery(QStringLiteral("w33t9"), 0) << false;
        SearchField p = EveryTail();
        QTest::newRow("phrases, every tail") << PhraseQuery(p, nullptr).SQL << true;
        p.ConspectBox = true;
        p.StubbornField = true;
        QTest::newRow("phrases, conspect, stubborn") << PhraseQuery(p, nullptr).SQL << true;
        QTest::newRow("phrases of a typed word")
            << TypedPhraseQuery(QStringLiteral("alike"), false, {}) << true;
        QTest::newRow("phrases of a typed word, an empty one too")
            << TypedPhraseQuery(QStringLiteral("w8t3"), false, {}) << true;
    }
    void keyedRowsAreTheQueryRows()
    {
        QFETCH(QStringList, sql);
        QFETCH(bool, phrase);
        Query q(m_db);
        q.SQL = sql;
        q.Keys = phrase ? PhraseRowKeys(sql) : WordRowKeys(sql);
        QVERIFY(!q.Keys.isEmpty());
        q.open();
        QVERIFY(q.keyedRows());
        const QStringList whole = FetchedRows(m_db, sql);
        QVERIFY(!whole.isEmpty());
        QCOMPARE(q.recordCount(), whole.size());
        QStringList keyed;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (int c = 0; c < q.columnCount(); ++c)
                values << q.asString(c);
            keyed << values.join(u'|');
        }
        QCOMPARE(keyed, whole);
    }

    // A mark set since the query ran does not show in its rows (as in rows
    // fetched whole); the query run again shows it.
    void keptMarkIsTheMarkAsTheQueryRan_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("phrase");
        QTest::newRow("words") << TypedWordQuery(QStringLiteral("alike"), {}) << false;
        QTest::newRow("phrases") << TypedPhraseQuery(QStringLiteral("alike"), false, {}) << true;
    }
    void keptMarkIsTheMarkAsTheQueryRan()
    {
        QFETCH(QStringList, sql);
        QFETCH(bool, phrase);
        Query q(m_db);
        q.SQL = sql;
        q.Keys = phrase ? PhraseRowKeys(sql) : WordRowKeys(sql);
        q.open();
        QVERIFY(q.keyedRows());
        q.last();
        QCOMPARE(q.asInteger(QStringLiteral("Mark")), 0);
        m_db.exec(QStringLiteral("Update voc set Mark=2 where Word='alike'"));
        q.first();
        QCOMPARE(q.asInteger(QStringLiteral("Mark")), 0);
        QCOMPARE(q.keyedRows()->kept(0, 0), 0);
        q.close();
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("Mark")), 2);
        m_db.exec(QStringLiteral("Update voc set Mark=0 where Word='alike'"));
    }

    // Text of another shape is fetched whole.
    void otherQueriesAreFetchedWhole()
    {
        QVERIFY(
            WordRowKeys({QStringLiteral("Select Word from voc where"), QStringLiteral("TN=1")}).isEmpty());
        QVERIFY(PhraseRowKeys({QStringLiteral("Select * from phrases")}).isEmpty());
        Query q(m_db);
        q.SQL = QStringList {QStringLiteral("Select * from voc where"), QStringLiteral("TN=1")};
        q.Keys = WordRowKeys(QStringList {QStringLiteral("Select * from voc where"), QStringLiteral("TN=2")});
        q.open();
        QVERIFY(!q.keyedRows());
        QCOMPARE(q.recordCount(), 500);
    }

    // A store whose table has no row keys: its rows are fetched whole, and
    // the drill goes on as ever.
    void tableWithoutRowKeys()
    {
        QTemporaryDir dir;
        Database db;
        db.open(dir.filePath(QStringLiteral("other.db")));
        db.exec(QStringLiteral(
            "CREATE TABLE voc (TN integer, Tail text, WNomer integer, Word text, Transcription text, "
            "Type text, Root integer, Conspect boolean, Mark integer default 0, "
            "PRIMARY KEY (Tail, WNomer)) WITHOUT ROWID;"
            "INSERT INTO voc VALUES (1, 'ab', 1, 'one', 'w', 'O', 0, 0, 0), (1, 'ab', 2, 'two', 'w', 'O', 0, "
            "0, 0)"));
        Drill drill = ClearedDrill();
        Query q(db);
        drill.RebuildWorkList(q, {QStringLiteral("Select * from voc where"), QStringLiteral("Tail='ab'")});
        QVERIFY(!q.keyedRows());
        QStringList shown;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(drill.DrawNewWord(q, PickRule {true, false, {}}, false, false));
            shown << drill.CurrentWord();
        }
        QCOMPARE(shown, QStringList({"one", "two"}));
    }

    // A full round of word mode over every row of the query: each row once
    // and none twice; a mark set halfway (the query run again, as the
    // mark dialog does) leaves this round's records as they were, and the
    // next round is built from the new rows.
    void wordRound()
    {
        Drill drill = ClearedDrill();
        Query q(m_db);
        const QStringList sql = WordQuery(EveryTail(), nullptr).SQL;
        drill.RebuildWorkList(q, sql);
        QVERIFY(q.keyedRows());
        const int rows = q.recordCount();
        QVERIFY(rows > 10000);
        QSet<QString> expected;
        {
            Query whole(m_db);
            whole.SQL = sql;
            whole.open();
            for (whole.first(); !whole.eof(); whole.next())
                expected << whole.asString(QStringLiteral("Tail")) + u'/'
                        + whole.asString(QStringLiteral("WNomer"));
        }
        QCOMPARE(expected.size(), rows);

        QSet<QString> shown;
        bool marked = false;
        for (int i = 0; i < rows; ++i) {
            QVERIFY(drill.DrawNewWord(q, PickRule {}, false, false));
            const RandomWord& r = drill.HistoryEntry(0);
            QVERIFY2(!shown.contains(WordKey(r)), qPrintable(WordKey(r)));
            shown << WordKey(r);
            QCOMPARE(r.PNomer, 1);
            QCOMPARE(drill.RoundNumber(), i == rows - 1 ? 2 : 1);
            QCOMPARE(drill.WorkList().count(), i == rows - 1 ? q.recordCount() : rows - i - 1);
            if (marked && r.Tail == TailName(1))
                QVERIFY(drill.CurrentMark() != 1);   // the mark as the round's query ran
            if (i == rows / 2) {
                m_db.exec(QStringLiteral("Update voc set Mark=1 where Tail='t01'"));
                q.close();
                q.open();
                marked = true;
            }
        }
        QCOMPARE(shown, expected);
        QVERIFY(drill.RoundChanged());

        // Round 2: the rows of the query as it ran after the mark.
        const int next = q.recordCount();
        QVERIFY(next < rows);
        QCOMPARE(drill.WorkList().count(), next);
        QSet<QString> round2;
        for (int i = 0; i < 500; ++i) {
            QVERIFY(drill.DrawNewWord(q, PickRule {}, false, false));
            const RandomWord& r = drill.HistoryEntry(0);
            QCOMPARE(r.PNomer, 2);
            QVERIFY(r.Tail != TailName(1));
            QVERIFY(!round2.contains(WordKey(r)));
            round2 << WordKey(r);
        }
        QCOMPARE(drill.RoundNumber(), 2);
        m_db.exec(QStringLiteral("Update voc set Mark=CASE WHEN WNomer % 13 = 0 THEN 1 "
                                 "WHEN WNomer % 17 = 0 THEN 2 ELSE 0 END where Tail='t01'"));
    }

    // A full round of phrase mode: every phrase once, or, under the limit,
    // exactly min(L, its phrases) of each word and no phrase twice; then the
    // next round starts with the counts afresh.
    void phraseRound_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("limit");
        QTest::newRow("no limit") << false << 3;
        QTest::newRow("L=1") << true << 1;
        QTest::newRow("L=3") << true << 3;
    }
    void phraseRound()
    {
        QFETCH(bool, on);
        QFETCH(int, limit);
        const PhraseLimit L {on, limit};
        Drill drill = ClearedDrill();
        Query q(m_db);
        const QStringList sql = PhraseQuery(EveryTail(), nullptr).SQL;
        drill.RebuildPhraseWorkList(q, sql, L);
        QVERIFY(q.keyedRows());
        const int rows = q.recordCount();
        QVERIFY(rows > 10000);
        QCOMPARE(drill.WorkList().count(), rows);

        // The phrases of each word, by its text (the limit counts words by their text).
        QHash<QString, QSet<QString>> phrases;
        {
            Query whole(m_db);
            whole.SQL = sql;
            whole.open();
            for (whole.first(); !whole.eof(); whole.next())
                phrases[whole.asString(QStringLiteral("Word"))] << whole.asString(QStringLiteral("Tail"))
                        + u'/' + whole.asString(QStringLiteral("WNomer")) + u'/'
                        + whole.asString(QStringLiteral("Phrase"));
        }
        QVERIFY(phrases.contains(QStringLiteral("alike")));
        // Each of the two rows of the word spelled alike takes the 8 phrases
        // of both tails (the query joins phrases by word and number).
        QCOMPARE(phrases.value(QStringLiteral("alike")).size(), 2 * 2 * 8);

        QHash<QString, QSet<QString>> shown;
        int count = 0;
        RandomWord first2;
        for (;;) {
            QVERIFY(drill.DrawNewPhrase(q, L));
            const RandomWord& r = drill.HistoryEntry(0);
            if (r.PNomer != 1) {
                first2 = r;
                break;
            }
            QVERIFY2(!shown[r.Word].contains(PhraseKey(r)), qPrintable(PhraseKey(r)));
            shown[r.Word] << PhraseKey(r);
            QVERIFY(!r.Phrase.isEmpty());
            QVERIFY(++count <= rows);
        }
        QCOMPARE(first2.PNomer, 2);
        QCOMPARE(drill.RoundNumber(), 2);
        QCOMPARE(shown.size(), phrases.size());
        for (auto it = phrases.cbegin(); it != phrases.cend(); ++it) {
            const QSet<QString>& got = shown.value(it.key());
            QVERIFY(got.size() == (on ? qMin(limit, int(it.value().size())) : int(it.value().size())));
            QVERIFY(it.value().contains(got));
        }

        // The start of round 2: no phrase twice, the counts started afresh.
        QSet<QString> round2 {PhraseKey(first2)};
        QHash<QString, int> perWord {{first2.Word, 1}};
        for (int i = 0; i < 300; ++i) {
            QVERIFY(drill.DrawNewPhrase(q, L));
            const RandomWord& r = drill.HistoryEntry(0);
            QCOMPARE(r.PNomer, 2);
            QVERIFY(!round2.contains(PhraseKey(r)));
            round2 << PhraseKey(r);
            if (on)
                QVERIFY(++perWord[r.Word] <= limit);
        }
    }
};

QTEST_GUILESS_MAIN(TestLargeStore)
#include "tst_largestore.moc"
