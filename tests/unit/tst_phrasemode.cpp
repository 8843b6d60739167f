// Phrase mode without windows: the phrase work list, the phrase limit and
// its count list, rounds and the history of phrases.
#include <QtTest>

#include "drill/Drill.h"
#include "drilltest.h"
#include "store/Database.h"

namespace {

struct Row {
    QString word;
    int wnomer;
    QString phrase;
    int meaning = 1;
    int konspekt = 0;
};

// The columns of the phrase query, rows in PNomer order.
QStringList PhraseRows()
{
    return {"Select Tail, WNomer, Word, Transcription, Meaning, Type, Root, Phrase, Mark, "
            "phrases.Konspekt from voc, phrases where voc.Word=phrases.Slovo and "
            "voc.WNomer=phrases.NomerSlova",
            "order by phrases.PNomer"};
}

}   // namespace

class TestPhraseMode : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;
    Drill drill = ClearedDrill();

    // One voc row per distinct word, one phrases row per Row, in order.
    void store(const QList<Row>& rows)
    {
        m_db.exec("Delete from voc");
        m_db.exec("Delete from phrases");
        m_db.begin();
        QSet<int> words;
        int order = 0;
        for (const Row& r : rows) {
            if (!words.contains(r.wnomer)) {
                words.insert(r.wnomer);
                m_db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, "
                                  "Root, Conspect, Mark) values (1, 'ab', %1, '%2', 'tr', 'D', 7, 0, 2)")
                              .arg(r.wnomer)
                              .arg(TwoQuotes(r.word)));
            }
            m_db.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, "
                              "Phrase, Konspekt) values (1, %1, '%2', %3, %4, '%5', %6)")
                          .arg(r.wnomer)
                          .arg(TwoQuotes(r.word))
                          .arg(r.meaning)
                          .arg(++order)
                          .arg(TwoQuotes(r.phrase))
                          .arg(r.konspekt));
        }
        m_db.commit();
    }

private slots:
    void initTestCase() { QVERIFY(OpenScratchStore(m_dir, m_db)); }
    void init() { drill = ClearedDrill(); }

    // The first row always makes a record, later rows only with a phrase;
    // the fields come from the row, cut to their lengths.
    void workListRows()
    {
        const QString longWord(60, QChar('w'));
        const QString longPhrase(300, QChar('p'));
        store(
            {{"first", 1, ""}, {"first", 1, "one", 2, 1}, {"blank", 2, ""}, {longWord, 3, longPhrase, 4, 0}});
        Query q(m_db);
        drill.RebuildPhraseWorkList(q, PhraseRows(), PhraseLimit {});
        QVERIFY(!drill.WorkListStale());
        QCOMPARE(drill.WorkList().count(), 3);
        const QList<RandomWord> records = drill.WorkList().records();
        QCOMPARE(Fields(records, &RandomWord::Phrase), QStringList({"", "one", QString(255, QChar('p'))}));
        const RandomWord& one = records.at(1);
        QCOMPARE(one.Word, QString("first"));
        QCOMPARE(one.Tail, QString("ab"));
        QCOMPARE(one.WNomer, 1);
        QCOMPARE(one.Meaning, 2);
        QVERIFY(one.Conspect);
        QCOMPARE(one.WordType, QString("D"));
        QCOMPARE(one.Root, 7);
        QCOMPARE(one.Usvoeno, 2);
        QCOMPARE(one.PNomer, 0);
        QCOMPARE(records.at(2).Word.size(), WordLength);
        QVERIFY(!records.at(2).Conspect);
        // Without the limit no count list is made.
        QVERIFY(!drill.PhraseListActive());

        // When the first row has no phrase it is still the only record.
        store({{"alone", 1, ""}});
        drill.RebuildPhraseWorkList(q, PhraseRows(), PhraseLimit {});
        QCOMPARE(drill.WorkList().count(), 1);
    }

    // A drawn phrase is current with its meaning and goes into the history
    // with its round; back steps find it there.
    void drawAndHistory()
    {
        store({{"a", 1, "alpha", 3}, {"b", 2, "beta", 5}});
        Query q(m_db);
        drill.RebuildPhraseWorkList(q, PhraseRows(), PhraseLimit {});
        const auto head = [](int count) { return count; };
        QVERIFY(drill.DrawNewPhrase(q, PhraseLimit {}, {}, head));
        QCOMPARE(drill.CurrentPhrase(), QString("alpha"));
        QCOMPARE(drill.CurrentMeaning(), 3);
        QCOMPARE(drill.CurrentWord(), QString("a"));
        QVERIFY(drill.DrawNewPhrase(q, PhraseLimit {}, {}, head));
        QCOMPARE(drill.CurrentPhrase(), QString("beta"));
        // The list ran out: round 2 from the same rows.
        QCOMPARE(drill.RoundNumber(), 2);
        QVERIFY(drill.RoundChanged());
        QCOMPARE(drill.WorkList().count(), 2);
        QCOMPARE(drill.HistoryEntry(0).Phrase, QString("beta"));
        QCOMPARE(drill.HistoryEntry(0).Meaning, 5);
        QCOMPARE(drill.HistoryEntry(0).PNomer, 1);
        QCOMPARE(drill.HistoryEntry(-1).Phrase, QString("alpha"));

        QVERIFY(drill.HistoryBackAllowed());
        drill.HistoryStepBack();
        drill.MakePhraseCurrent(drill.HistoryEntry(drill.HistoryPos()));
        QCOMPARE(drill.CurrentPhrase(), QString("alpha"));
        QCOMPARE(drill.CurrentMeaning(), 3);

        // A query without rows gives nothing to draw.
        store({});
        drill.RebuildPhraseWorkList(q, PhraseRows(), PhraseLimit {});
        QVERIFY(!drill.DrawNewPhrase(q, PhraseLimit {}, {}, head));
        QVERIFY(!drill.WorkListStale());
    }

    void countList()
    {
        QVERIFY(drill.CountPhraseOf("go", 2));
        QVERIFY(drill.CountPhraseOf("go", 2));
        QVERIFY(!drill.CountPhraseOf("go", 2));
        // Exact, case-sensitive comparison.
        QVERIFY(drill.CountPhraseOf("Go", 2));
        QCOMPARE(drill.PhraseCountList().size(), 2);
        QCOMPARE(drill.PhraseCountList().at(0).Count, 3);
        QCOMPARE(drill.PhraseCountList().at(1).Count, 1);
    }

    // Within a round at most L phrases of a word are shown, and exactly
    // min(L, its phrases) whatever the order of the draw; the counts start
    // afresh each round.
    void limitPerRound_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("limit");
        QTest::newRow("off") << false << 1;
        QTest::newRow("L=1") << true << 1;
        QTest::newRow("L=2") << true << 2;
        QTest::newRow("L=5") << true << 5;
    }
    void limitPerRound()
    {
        QFETCH(bool, on);
        QFETCH(int, limit);
        store({{"go", 1, "go 1"},
               {"go", 1, "go 2"},
               {"go", 1, "go 3"},
               {"see", 2, "see 1"},
               {"see", 2, "see 2"},
               {"be", 3, "be 1"},
               {"Go", 4, "Go 1"},
               {"Go", 4, "Go 2"}});
        const QMap<QString, int> phrases {{"go", 3}, {"see", 2}, {"be", 1}, {"Go", 2}};
        const PhraseLimit L {on, limit};
        Query q(m_db);
        drill.RebuildPhraseWorkList(q, PhraseRows(), L);
        QCOMPARE(drill.PhraseListActive(), on);

        for (int trial = 0; trial < 5; ++trial) {
            drill = ClearedDrill();
            drill.RebuildPhraseWorkList(q, PhraseRows(), L);
            // Shown phrases by round and word.
            QMap<int, QMap<QString, QStringList>> shown;
            int attempts = 0;
            while (drill.RoundNumber() < 4) {
                QVERIFY(drill.DrawNewPhrase(q, L, [&attempts] { ++attempts; }));
                const RandomWord& r = drill.HistoryEntry(0);
                shown[r.PNomer][r.Word] << r.Phrase;
            }
            QVERIFY(attempts >= 6);
            for (int round = 1; round <= 3; ++round) {
                for (auto it = phrases.begin(); it != phrases.end(); ++it) {
                    const QStringList got = shown[round][it.key()];
                    QCOMPARE(got.size(), on ? qMin(limit, it.value()) : it.value());
                    QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
                }
            }
        }
    }

    // A drop that empties the list ends the round and the draw goes on in
    // the next one, its count list empty again.
    void dropEndsRound()
    {
        store({{"go", 1, "go 1"}, {"go", 1, "go 2"}});
        const PhraseLimit L {true, 1};
        Query q(m_db);
        drill.RebuildPhraseWorkList(q, PhraseRows(), L);
        const auto head = [](int count) { return count; };
        QVERIFY(drill.DrawNewPhrase(q, L, {}, head));
        QCOMPARE(drill.CurrentPhrase(), QString("go 1"));
        QCOMPARE(drill.RoundNumber(), 1);
        int attempts = 0;
        QVERIFY(drill.DrawNewPhrase(
            q, L, [&attempts] { ++attempts; }, head));
        // "go 2" was over the limit and dropped; round 2 shows "go 1" again.
        QCOMPARE(attempts, 2);
        QCOMPARE(drill.RoundNumber(), 2);
        QVERIFY(drill.RoundChanged());
        QCOMPARE(drill.CurrentPhrase(), QString("go 1"));
        QCOMPARE(drill.HistoryEntry(0).PNomer, 2);
        QCOMPARE(drill.PhraseCountList().size(), 1);
        QCOMPARE(drill.PhraseCountList().at(0).Count, 1);
    }
};

QTEST_GUILESS_MAIN(TestPhraseMode)
#include "tst_phrasemode.moc"
