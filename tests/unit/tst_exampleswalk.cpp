// The examples walk of the current word, driven on the drill without a
// window: forward and back over its phrases in rounds, a word without
// examples, the conspect ones only, and a new word starting anew.
#include <QtTest>

#include "drill/Drill.h"
#include "drilltest.h"
#include "store/Database.h"

namespace {

RandomWord Word(int wnomer, const QString& word)
{
    RandomWord r;
    r.Tail = "ab";
    r.WNomer = wnomer;
    r.Word = word;
    r.WordType = "O";
    return r;
}

}   // namespace

class TestExamplesWalk : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;
    Drill drill = ClearedDrill();

private slots:
    void initTestCase()
    {
        QVERIFY(OpenScratchStore(m_dir, m_db));
        m_db.begin();
        m_db.exec("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
                  "values (1, 'ab', 1, 'tide', '', 'O', 0, 0, 0), (1, 'ab', 2, 'calm', '', 'O', 0, 0, 0)");
        // Stored out of order: the walk goes by meaning, then by number; an
        // empty phrase is no example.
        m_db.exec("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, Konspekt) "
                  "values (1, 1, 'tide', 2, 1, 'the tide turned', 1), "
                  "(1, 1, 'tide', 1, 2, 'high tide', 0), "
                  "(1, 1, 'tide', 1, 1, 'low tide', 1), "
                  "(1, 1, 'tide', 1, 3, '', 1)");
        m_db.commit();
    }
    void init() { drill = ClearedDrill(); }

    // Steps after the first example: F forward (Examples), B back (its right
    // button); after each the example shown, its number and the round.
    void walk_data()
    {
        QTest::addColumn<bool>("conspect");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("indexes");
        QTest::addColumn<QString>("rounds");
        const QString low = "low tide", high = "high tide", turned = "the tide turned";
        QTest::newRow("forward wraps")
            << false << "FFFF" << QStringList {low, high, turned, low, high} << "12312"
            << "11122";
        QTest::newRow("back stops at the first")
            << false << "BFB" << QStringList {low, low, high, low} << "1121"
            << "1111";
        QTest::newRow("back into the round before")
            << false << "FFFBB" << QStringList {low, high, turned, low, turned, high} << "123132"
            << "111211";
        QTest::newRow("conspect only") << true << "FFB" << QStringList {low, turned, low, turned} << "1212"
                                       << "1121";
    }
    void walk()
    {
        QFETCH(bool, conspect);
        QFETCH(QString, steps);
        QFETCH(QStringList, phrases);
        QFETCH(QString, indexes);
        QFETCH(QString, rounds);
        drill.MakeCurrent(Word(1, "tide"));
        DrillPoke(drill).LastPhrase = "before";
        SetCurrent(drill, &RandomWord::Meaning, 7);
        QVERIFY(drill.ExamplesStartAnew());
        QCOMPARE(drill.StartExamples(m_db, conspect), conspect ? 2 : 3);
        QVERIFY(drill.ExamplesShown());
        QVERIFY(drill.RoundChanged());
        QCOMPARE(drill.Kept().Phrase, QString("before"));
        QCOMPARE(drill.Kept().Meaning, 7);
        for (int i = 0; i <= steps.size(); ++i) {
            const std::optional<ExampleView> view =
                i == 0 || steps.at(i - 1) == u'F' ? drill.NextExample() : drill.PreviousExample();
            const QString at = QString("after %1 steps").arg(i);
            QVERIFY2(view, qPrintable(at));
            QVERIFY2(view->phrase == phrases.at(i), qPrintable(at + ": " + view->phrase));
            QVERIFY2(view->index == indexes.mid(i, 1).toInt(), qPrintable(at));
            QVERIFY2(view->round == rounds.mid(i, 1).toInt(), qPrintable(at));
            QCOMPARE(view->count, conspect ? 2 : 3);
            // The example shown is the drill's current phrase.
            QCOMPARE(drill.CurrentPhrase(), view->phrase);
            QCOMPARE(drill.CurrentMeaning(), view->meaning);
            QCOMPARE(view->meaning, view->phrase == "the tide turned" ? 2 : 1);
            QVERIFY(!drill.ExamplesStartAnew());
        }
    }

    // A word without examples: nothing shown, and the next press asks again.
    void noExamples()
    {
        drill.MakeCurrent(Word(2, "calm"));
        QVERIFY(drill.ExamplesStartAnew());
        QCOMPARE(drill.StartExamples(m_db, false), 0);
        QVERIFY(!drill.NextExample());
        QVERIFY(drill.ExamplesFresh());
        QVERIFY(!drill.PreviousExample());
        QVERIFY(drill.ExamplesStartAnew());
    }

    // Before a walk, nothing to step back to; another word made current
    // starts its own walk anew, the same word goes on.
    void followsTheCurrentWord()
    {
        drill.MakeCurrent(Word(1, "tide"));
        QVERIFY(!drill.PreviousExample());
        drill.StartExamples(m_db, false);
        QVERIFY(drill.NextExample());
        QCOMPARE(drill.NextExample()->index, 2);
        drill.MakeCurrent(Word(1, "tide"));
        QVERIFY(!drill.ExamplesStartAnew());
        QCOMPARE(drill.PreviousExample()->index, 1);
        drill.MakeCurrent(Word(2, "calm"));
        QVERIFY(!drill.PreviousExample());
        QVERIFY(drill.ExamplesStartAnew());
        QCOMPARE(drill.StartExamples(m_db, false), 0);
    }

    // A refused query keeps no examples.
    void refusedQuery()
    {
        drill.MakeCurrent(Word(1, "tide"));
        drill.StartExamples(m_db, false);
        QVERIFY(drill.NextExample());
        Database closed;
        DrillPoke(drill).ExamplesFresh = true;
        QVERIFY_THROWS_EXCEPTION(DbError, drill.StartExamples(closed, false));
        QVERIFY(!drill.NextExample());
        QVERIFY(drill.ExamplesFresh());
    }
};

QTEST_GUILESS_MAIN(TestExamplesWalk)
#include "tst_exampleswalk.moc"
