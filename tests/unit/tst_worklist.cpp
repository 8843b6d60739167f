// The work list, the pick, rounds and the history of word mode.
#include <QtTest>

#include "drill/Drill.h"
#include "drilltest.h"
#include "store/Database.h"

// Draws words from a small voc table and checks which word comes up, what is left to draw and
// where the history stands. One store stays open for the whole run, so tests that read voc fill it
// first, while the drill is replaced before each test. Next steps through the history, rebuilds a
// stale work list and draws; Back walks the history the other way. Ring and pick tests use the
// lower parts directly, without the store. Random draws are checked by range or as sorted sets,
// and exact sequences use in-order picks.
class TestWorkList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it, while the temporary directory still exists.
    Database m_db;
    Drill drill = ClearedDrill();

    // Words w1 .. wN of tail "ab", stored in order.
    void store(int n)
    {
        // Rows of an earlier test would otherwise join this test's query, since the tests share
        // one store.
        m_db.exec("Delete from voc");
        m_db.begin();
        // The first arg replaces each %1 and the second %2, so i = 2 stores 'w2', 'tr2', WNomer 2
        // with Conspect 0, and i = 3 gets Conspect 1. With n = 0 the table stays empty.
        for (int i = 1; i <= n; ++i)
            m_db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                              "Conspect, Mark) values (1, 'ab', %1, 'w%1', 'tr%1', 'O', 0, %2, 0)")
                          .arg(i)
                          .arg(i % 2));
        m_db.commit();
    }
    // The query comes as lines to be joined; the first ends in "where" so the condition can
    // follow.
    static QStringList AllWords() { return {"Select * from voc where", "Tail='ab'"}; }

    // One Next of word mode without windows: forward in the history, or a new word.
    static QString NextOf(Drill& drill, Query& q, const PickRule& rule = {})
    {
        // The step comes before the position is read: from -3 it leads to -2, which is shown
        // again, and from 0 to 1, which means a new word.
        drill.HistoryStepForward();
        // Entry 0 is the newest word and negative positions are older ones. Returning here leaves
        // the work list alone, so a word seen again uses up no pick of the round.
        if (drill.HistoryPos() < 1) {
            drill.MakeCurrent(drill.HistoryEntry(drill.HistoryPos()));
            return drill.CurrentWord();
        }
        // Rebuilding only a stale list matters: a rebuild on every call would bring back words
        // already drawn and no round would end.
        if (drill.WorkListStale())
            drill.RebuildWorkList(q, AllWords());
        // Both flags are false for plain word mode; phraseModeLeavesHistory sets the first and
        // lookedUpWordEndsNoRound the second. A failed draw gives an empty string.
        if (!drill.DrawNewWord(q, rule, false, false))
            return QString();
        return drill.CurrentWord();
    }
    QString Next(Query& q, const PickRule& rule = {}) { return NextOf(drill, q, rule); }
    QString Back()
    {
        // A refused step returns an empty string and moves nothing, which lets tests compare the
        // position before and after.
        if (!drill.HistoryBackAllowed())
            return QString();
        // The position must move first, because the next line reads the entry at the new position.
        drill.HistoryStepBack();
        drill.MakeCurrent(drill.HistoryEntry(drill.HistoryPos()));
        return drill.CurrentWord();
    }

private slots:
    // Qt Test runs this once before all tests, and a failure here skips them.
    void initTestCase() { QVERIFY(OpenScratchStore(m_dir, m_db)); }
    // Runs before every test and every data row, so no history, round number or work list carries
    // over.
    void init() { drill = ClearedDrill(); }

    // A drill made on a store runs its own drill query: the rows it found,
    // a run again after a mark (the ring keeps its rows), a refusal.
    void ownDrillQuery()
    {
        store(3);
        Drill own(m_db);
        QCOMPARE(own.DrillRowCount(), 0);
        own.RerunDrillQuery();   // not run yet: nothing to run again
        own.RebuildWorkList({"Select * from voc where", "Tail='ab' and Mark=0"});
        QCOMPARE(own.DrillRowCount(), 3);
        // w2 no longer meets Mark=0, so the query run again finds only w1 and w3, while the ring
        // still holds the three records read before.
        m_db.exec("Update voc set Mark=1 where WNomer=2");
        own.RerunDrillQuery();
        QCOMPARE(own.DrillRowCount(), 2);
        QCOMPARE(own.WorkList().count(), 3);
        PickRule inOrder;
        inOrder.InOrder = true;
        QVERIFY(own.DrawNewWord(inOrder, false, false));
        QCOMPARE(own.CurrentWord(), QString("w1"));
        QVERIFY(!own.WorkListStale());
        // With voc gone under that name the same query must fail, which gives the refusal to test.
        m_db.exec("Alter table voc rename to vocabulary");
        QVERIFY_THROWS_EXCEPTION(DbError, own.RerunDrillQuery());
        // A refused query marks the work list stale, although it was not stale just before.
        QVERIFY(own.WorkListStale());
        // Later tests use the same store and need the table under its own name.
        m_db.exec("Alter table vocabulary rename to voc");
    }

    // Follows one ring from four records down to none and back to one, with the order of the rest
    // checked after most picks.
    void ringPicksAndUnlinks()
    {
        WorkListRing ring;
        for (const char* w : {"a", "b", "c", "d"}) {
            RandomWord r;
            r.Word = w;
            ring << r;
        }
        QCOMPARE(ring.count(), 4);
        // n = count is the head; n counts links from the head, around the ring.
        QCOMPARE(ring.peek(4).Word, QString("a"));
        QCOMPARE(ring.peek(1).Word, QString("b"));
        // Seven links in a ring of four go once around and three further: a, then b, c, d.
        QCOMPARE(ring.peek(7).Word, QString("d"));
        QCOMPARE(ring.take(2).Word, QString("c"));
        QCOMPARE(Fields(ring.records(), &RandomWord::Word), QStringList({"a", "b", "d"}));
        // Taking the head makes its successor the head; the last links to it.
        QCOMPARE(ring.take(3).Word, QString("a"));
        QCOMPARE(Fields(ring.records(), &RandomWord::Word), QStringList({"b", "d"}));
        // The head is now b, so one link leads to d, the last record.
        QCOMPARE(ring.take(1).Word, QString("d"));
        QCOMPARE(Fields(ring.records(), &RandomWord::Word), QStringList({"b"}));
        // A single record links to itself, so one link from b is b again.
        QCOMPARE(ring.peek(1).Word, QString("b"));
        QCOMPARE(ring.take(1).Word, QString("b"));
        QVERIFY(ring.isEmpty());
        RandomWord r;
        r.Word = "e";
        // An emptied ring takes new records, and the first of them becomes the head.
        ring << r;
        QCOMPARE(Fields(ring.records(), &RandomWord::Word), QStringList({"e"}));
    }

    // Against a plain list walked link by link: n links from the head.
    void ringMatchesAWalk()
    {
        WorkListRing ring;
        QStringList model;
        for (int i = 0; i < 37; ++i) {
            RandomWord r;
            r.Word = QString::number(i);
            ring << r;
            model << r.Word;
        }
        // A fixed seed makes every run take the same picks, so a failure can be repeated.
        uint seed = 7;
        bool added = false;
        while (!model.isEmpty()) {
            seed = seed * 1103515245u + 12345u;
            // The shift leaves 24 bits, so the int is not negative and n runs from 1 to twice the
            // size. That covers walks that pass the head again.
            const int n = 1 + int(seed >> 8) % (2 * int(model.size()));
            QString walked = model[0];
            int at = 0;
            for (int k = 0; k < n; ++k) {
                at = (at + 1) % int(model.size());
                walked = model[at];
            }
            QCOMPARE(ring.peek(n).Word, walked);
            QCOMPARE(ring.take(n).Word, walked);
            // Index 0 of the model stays the head: when it is removed, its successor moves to
            // index 0, just as in the ring.
            model.removeAt(at);
            QCOMPARE(Fields(ring.records(), &RandomWord::Word), model);
            // After the late record the size is 21 and the next pick makes it 20 again; without
            // the flag a record would be added each time and the loop would not end.
            if (model.size() == 20 && !added) {   // records added after picks go last
                added = true;
                RandomWord r;
                r.Word = "late";
                ring << r;
                model << r.Word;
            }
        }
        QVERIFY(ring.isEmpty());
    }

    // Rows for a list of five: a digit counts only with lookup set, and then it wins over the
    // order.
    void pickNumber_data()
    {
        QTest::addColumn<bool>("inOrder");
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("expected");   // 0: any of 1 .. 5
        QTest::newRow("random") << false << false << "" << 0;
        // 5 is the full count, which the ring follows all the way round to its head, the first
        // record.
        QTest::newRow("in order") << true << false << "" << 5;
        // The number picked is the digit plus one: "2" gives 3, and "1" below gives 2.
        QTest::newRow("lookup digit") << false << true << "2" << 3;
        QTest::newRow("lookup digit wins") << true << true << "1" << 2;
        QTest::newRow("lookup without digit") << false << true << "" << 0;
        QTest::newRow("digit without lookup") << false << false << "3" << 0;
    }
    void pickNumber()
    {
        QFETCH(bool, inOrder);
        QFETCH(bool, lookup);
        QFETCH(QString, index);
        QFETCH(int, expected);
        PickRule rule {inOrder, lookup, index};
        // Random rows need many draws to show a number out of range; fixed rows must give the same
        // number each time.
        for (int i = 0; i < 50; ++i) {
            const int n = PickNumber(5, rule);
            // 0 can stand for "any" because a pick is never below 1 here.
            if (expected)
                QCOMPARE(n, expected);
            else
                QVERIFY(n >= 1 && n <= 5);
        }
    }

    // Stops as soon as four different numbers have come up. With even draws, 400 tries miss a
    // given number with a chance of about 0.75 to the power 400, practically never.
    void randomPickReachesEveryRecord()
    {
        QSet<int> seen;
        for (int i = 0; i < 400 && seen.size() < 4; ++i)
            seen << RandomPickNumber(4);
        QCOMPARE(seen.size(), 4);
    }

    void recordsFromRowsWithCuts()
    {
        m_db.exec("Delete from voc");
        // Both texts are longer than the 48 characters a record keeps, so the cut shows: 60 and 70
        // characters both come out as 48.
        const QString longWord(60, 'x');
        const QString longCode(70, 'k');
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, "
                  "Mark) values (1, 'ab', 7, '"
                  + longWord + "', '" + longCode + "', 'Qx', 3, 1, 2)");
        Query q(m_db);
        drill.RebuildWorkList(q, AllWords());
        QVERIFY(!drill.WorkListStale());
        QCOMPARE(drill.WorkList().count(), 1);
        const RandomWord r = drill.WorkList().peek(1);
        QCOMPARE(r.Word, longWord.left(48));
        QCOMPARE(r.Transcription, longCode.left(48));
        QCOMPARE(r.Tail, QString("ab"));
        QCOMPARE(r.WNomer, 7);
        // Only the first letter of the stored type "Qx" is kept.
        QCOMPARE(r.WordType, QString("Q"));
        QCOMPARE(r.Root, 3);
        // Usvoeno is filled from the Mark column.
        QCOMPARE(r.Usvoeno, 2);
        QVERIFY(r.Conspect);
        // The row says nothing of these three fields, so they start empty; PNomer gets the round
        // number only when the word is drawn.
        QCOMPARE(r.PNomer, 0);
        QCOMPARE(r.Meaning, 0);
        QVERIFY(r.Phrase.isEmpty());
        QCOMPARE(CutTo(QString(300, 'p'), PhraseLength).size(), 255);
    }

    // The record of a word by review's key: the word's first row of that tail
    // number and word number, quotes in the word bound as they are; nothing
    // for a key the store no longer has.
    void recordByKey()
    {
        m_db.exec("Delete from voc");
        // SQL writes a quote inside a string as two, so the stored word is o'clock. The first two
        // rows share one key and differ in code, type and root, which shows which of them was
        // read.
        m_db.exec(
            "Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) values "
            "(1, 'ab', 7, 'o''clock', 'k1', 'Dx', 3, 1, 2), (1, 'ab', 7, 'o''clock', 'k2', 'O', 4, 0, 0), "
            "(2, 'cd', 7, 'o''clock', 'k3', 'O', 5, 0, 1), (1, 'ab', 8, 'rock', 'k4', 'O', 0, 0, 0)");
        const std::optional<RandomWord> r = WordRecordByKey(m_db, 1, 7, "o'clock");
        QVERIFY(r);
        QCOMPARE(r->Tail, QString("ab"));
        QCOMPARE(r->Word, QString("o'clock"));
        QCOMPARE(r->Transcription, QString("k1"));
        QCOMPARE(r->WordType, QString("D"));
        QCOMPARE(r->Root, 3);
        QCOMPARE(r->Usvoeno, 2);
        QVERIFY(r->Conspect);
        QCOMPARE(WordRecordByKey(m_db, 2, 7, "o'clock")->Tail, QString("cd"));
        QCOMPARE(WordRecordByKey(m_db, 1, 8, "rock")->Transcription, QString("k4"));
        // Number 8 of this tail is "rock": number and word must both match.
        QVERIFY(!WordRecordByKey(m_db, 1, 8, "o'clock"));
        QVERIFY(!WordRecordByKey(m_db, 3, 7, "o'clock"));
        // Put into the SQL text, this word would end the string and make the condition true for
        // every row; bound as a value, it is just a word nobody stored.
        QVERIFY(!WordRecordByKey(m_db, 1, 7, "o'clock' or ''='"));
    }

    // Three words: all three before a repeat; then round 2 from the same rows.
    void roundsShowEveryWordOnce()
    {
        store(3);
        Query q(m_db);
        for (int round = 1; round <= 3; ++round) {
            QStringList shown;
            for (int i = 0; i < 3; ++i) {
                shown << Next(q);
                // The flag and the new round number come with the draw of the last word, yet that
                // word still carries the old round: the third draw gives RoundNumber 2 and PNomer
                // 1.
                QCOMPARE(drill.RoundChanged(), i == 2);
                QCOMPARE(drill.RoundNumber(), i == 2 ? round + 1 : round);
                QCOMPARE(drill.HistoryEntry(0).PNomer, round);
            }
            // Picks are random, so only the set of words is fixed, not their order.
            shown.sort();
            QCOMPARE(shown, QStringList({"w1", "w2", "w3"}));
            // Cleared by hand so that the first two draws of the next round must find it false.
            DrillPoke(drill).RoundChanged = false;
        }
        // The draw that ended round 3 has already filled the list for round 4.
        QCOMPARE(drill.WorkList().count(), 3);
    }

    // In-order picks take the head each time. Eight draws from four words end two rounds, so the
    // number stands at 3.
    void runThroughKeepsQueryOrder()
    {
        store(4);
        Query q(m_db);
        QStringList shown;
        for (int i = 0; i < 8; ++i)
            shown << Next(q, PickRule {true, false, {}});
        QCOMPARE(shown, QStringList({"w1", "w2", "w3", "w4", "w1", "w2", "w3", "w4"}));
        QCOMPARE(drill.RoundNumber(), 3);
    }

    // Two drills on one store keep their own work lists, rounds and
    // histories: stepping one never moves the other.
    void twoDrillsSideBySide()
    {
        store(3);
        // Each drill gets its own Query, because a drill fills its next round from the rows of the
        // query passed to it.
        Query q(m_db), otherQuery(m_db);
        Drill other = ClearedDrill();
        const PickRule inOrder {true, false, {}};
        QCOMPARE(Next(q, inOrder), QString("w1"));
        QStringList shown;
        // The fourth draw is already in round 2, since three words make a round.
        for (int i = 0; i < 4; ++i)
            shown << NextOf(other, otherQuery, inOrder);
        QCOMPARE(shown, QStringList({"w1", "w2", "w3", "w1"}));
        QCOMPARE(other.RoundNumber(), 2);
        QCOMPARE(drill.RoundNumber(), 1);
        QCOMPARE(drill.CurrentWord(), QString("w1"));
        QCOMPARE(drill.WorkList().count(), 2);
        QCOMPARE(Next(q, inOrder), QString("w2"));
        QCOMPARE(other.HistoryEntry(0).Word, QString("w1"));
        QCOMPARE(other.HistoryEntry(-1).Word, QString("w3"));
        QCOMPARE(drill.HistoryEntry(-1).Word, QString("w1"));
    }

    // With the last flag set, taking the only record leaves the list empty: it is not filled again
    // and the round number stays 1.
    void lookedUpWordEndsNoRound()
    {
        store(2);
        Query q(m_db);
        drill.RebuildWorkList(q, {"Select * from voc where", "Word='w2'"});
        QVERIFY(drill.DrawNewWord(q, PickRule {false, true, {}}, false, true));
        QCOMPARE(drill.CurrentWord(), QString("w2"));
        QVERIFY(drill.WorkList().isEmpty());
        QCOMPARE(drill.RoundNumber(), 1);
        QVERIFY(!drill.RoundChanged());
        // Nothing left to pick until the list is built again.
        QVERIFY(!drill.DrawNewWord(q, PickRule {}, false, true));
    }

    // The draw succeeds, but entry 0 stays blank because phrase mode writes no word into the
    // history.
    void phraseModeLeavesHistory()
    {
        store(2);
        Query q(m_db);
        drill.RebuildWorkList(q, AllWords());
        QVERIFY(drill.DrawNewWord(q, PickRule {}, true, false));
        QVERIFY(drill.HistoryEntry(0).Word.isEmpty());
    }

    void emptyQueryDrawsNothing()
    {
        // With n = 0 this only clears the table, so the query finds no rows.
        store(0);
        Query q(m_db);
        drill.RebuildWorkList(q, AllWords());
        QVERIFY(!drill.DrawNewWord(q, PickRule {}, false, false));
        QCOMPARE(drill.CurrentWord(), QString());
    }

    // Five words, three back, three forward, then a new word.
    void backAndForward()
    {
        // Six words with five shown leave exactly one for the round, so the new word is known to
        // differ even with random picks.
        store(6);
        Query q(m_db);
        QStringList shown;
        for (int i = 0; i < 5; ++i)
            shown << Next(q);
        QCOMPARE(Back(), shown[3]);
        QCOMPARE(Back(), shown[2]);
        QCOMPARE(Back(), shown[1]);
        // After a new word the position is 1 but that word is entry 0, so the first step back goes
        // to -1 and the third to -3.
        QCOMPARE(drill.HistoryPos(), -3);
        QCOMPARE(Next(q), shown[2]);
        QCOMPARE(Next(q), shown[3]);
        QCOMPARE(Next(q), shown[4]);
        QCOMPARE(drill.HistoryPos(), 0);
        const QString fresh = Next(q);
        QCOMPARE(drill.HistoryPos(), 1);
        QVERIFY(!shown.contains(fresh));   // the sixth word: the only one left this round
        QCOMPARE(drill.HistoryEntry(0).Word, fresh);
    }

    void backStepRules()
    {
        store(3);
        Query q(m_db);
        QVERIFY(!drill.HistoryBackAllowed());   // nothing shown
        Next(q);
        QVERIFY(!drill.HistoryBackAllowed());   // no word before the current one
        const QString first = drill.CurrentWord();
        Next(q);
        QCOMPARE(Back(), first);
        QVERIFY(!drill.HistoryBackAllowed());   // entry -2 is empty
        QCOMPARE(Back(), QString());
        // The refused step left the position where the one allowed step had put it.
        QCOMPARE(drill.HistoryPos(), -1);
    }

    // With 101 words shown, 100 back steps are possible and the 101st does nothing.
    void hundredBackSteps()
    {
        // As many words as draws keeps all of them in one round, so no word repeats and each
        // comparison points at one entry.
        store(101);
        Query q(m_db);
        QStringList shown;
        for (int i = 0; i < 101; ++i)
            shown << Next(q);
        // Step k shows the word drawn k before the last: k = 1 gives shown[99] and k = 100 gives
        // shown[0].
        for (int k = 1; k <= 100; ++k)
            QCOMPARE(Back(), shown[100 - k]);
        QCOMPARE(drill.HistoryPos(), -100);
        QVERIFY(!drill.HistoryBackAllowed());
        QCOMPARE(Back(), QString());
        QCOMPARE(drill.HistoryPos(), -100);
        QCOMPARE(drill.CurrentWord(), shown[0]);
    }

    void historyKeepsTheLast101()
    {
        store(105);
        Query q(m_db);
        QStringList shown;
        for (int i = 0; i < 105; ++i)
            shown << Next(q);
        QCOMPARE(drill.History().size(), HistorySize);
        // 105 words in 101 places push out the first four, so the oldest entry is shown[104 -
        // 100], the fifth word.
        QCOMPARE(drill.HistoryEntry(-100).Word, shown[4]);
        QCOMPARE(drill.HistoryEntry(0).Word, shown[104]);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkList)
#include "tst_worklist.moc"
