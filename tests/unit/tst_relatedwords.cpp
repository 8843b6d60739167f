// The related-words browse, the jump to a main word and the return to the
// kept word, driven on the drill without a window.
#include <QtTest>

#include "drill/Drill.h"
#include "drilltest.h"
#include "store/Database.h"

namespace {

struct VocRow {
    QString tail;
    int wnomer;
    QString word;
    QString type;
    int root;
    int mark = 0;
    int conspect = 0;
};

// A main word's Root counts its related words; a related word's Root is its
// main word's number.
const QList<VocRow>
    Rows =
        {
            {"ab", 1, "anchor", "O", 2},
            {"ab", 2, "at anchor", "I", 1},
            {"ab", 3, "anchorage", "Q", 1, 1, 1},
            {"ab", 4, "fog", "O", 1, 2},
            {"ab", 5, "foggy", "D", 4},
            {"ab", 6, "alone", "O", 0},
            {"ab", 7, "orphan", "V", 99},
            {"ab", 8, "ghost", "O", 3},   // counts three related words, the store has none
            {"cd", 9, "far anchor", "D", 1},
};

RandomWord Record(const VocRow& r)
{
    RandomWord w;
    w.Tail = r.tail;
    w.WNomer = r.wnomer;
    w.Word = r.word;
    w.WordType = r.type;
    w.Root = r.root;
    w.Usvoeno = r.mark;
    w.Conspect = r.conspect == 1;
    w.Transcription = "t" + r.word.left(3);
    return w;
}

RandomWord Word(const QString& word)
{
    for (const VocRow& r : Rows)
        if (r.word == word)
            return Record(r);
    return {};
}

}   // namespace

class TestRelatedWords : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;
    Drill drill = ClearedDrill();

    // The browse of `word`'s related words, started.
    RelatedView startOn(const QString& word)
    {
        drill.MakeCurrent(Word(word));
        return drill.StartRelated(drill.RelatedWordsOfCurrent(m_db));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(OpenScratchStore(m_dir, m_db));
        m_db.begin();
        for (const VocRow& r : Rows)
            m_db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                              "Conspect, Mark) values (1, '%1', %2, '%3', '%4', '%5', %6, %7, %8)")
                          .arg(r.tail)
                          .arg(r.wnomer)
                          .arg(TwoQuotes(r.word))
                          .arg(TwoQuotes(Record(r).Transcription))
                          .arg(r.type)
                          .arg(r.root)
                          .arg(r.conspect)
                          .arg(r.mark));
        m_db.commit();
    }
    void init() { drill = ClearedDrill(); }

    // Steps from the first related word: F forward, B back; after each the
    // word shown, its position, the count and the round.
    void browse_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("positions");
        QTest::addColumn<QString>("rounds");
        QTest::addColumn<int>("count");
        QTest::newRow("forward round")
            << "anchor"
            << "FFF" << QStringList {"at anchor", "anchorage", "at anchor", "anchorage"} << "1212"
            << "1122" << 2;
        QTest::newRow("back stops at the first")
            << "anchor"
            << "BBF" << QStringList {"at anchor", "at anchor", "at anchor", "anchorage"} << "1112"
            << "1111" << 2;
        QTest::newRow("back into the round before")
            << "anchor"
            << "FFBBB"
            << QStringList {"at anchor", "anchorage", "at anchor", "anchorage", "at anchor", "at anchor"}
            << "121211"
            << "112111" << 2;
        QTest::newRow("one related word")
            << "fog"
            << "FFB" << QStringList {"foggy", "foggy", "foggy", "foggy"} << "1111"
            << "1232" << 1;
        QTest::newRow("none in the store") << "ghost"
                                           << "FB" << QStringList {"", "", ""} << "111"
                                           << "111" << 0;
        QTest::newRow("no related words") << "alone"
                                          << "F" << QStringList {"", ""} << "11"
                                          << "11" << 0;
    }
    void browse()
    {
        QFETCH(QString, main);
        QFETCH(QString, steps);
        QFETCH(QStringList, words);
        QFETCH(QString, positions);
        QFETCH(QString, rounds);
        QFETCH(int, count);
        RelatedView view = startOn(main);
        QVERIFY(drill.RelatedMode());
        QVERIFY(drill.RoundChanged());
        for (int i = 0; i <= steps.size(); ++i) {
            if (i > 0)
                view = drill.StepRelatedWords(steps.at(i - 1) == u'F');
            const QString at = QString("after %1 steps").arg(i);
            QVERIFY2(view.word.Word == words.at(i), qPrintable(at + ": " + view.word.Word));
            QVERIFY2(view.pos == positions.mid(i, 1).toInt(), qPrintable(at));
            QVERIFY2(view.round == rounds.mid(i, 1).toInt(), qPrintable(at));
            QCOMPARE(view.count, count);
            QCOMPARE(view.single, main == "fog");
            // The word shown is the drill's current word.
            QCOMPARE(drill.CurrentWord(), view.word.Word);
            QCOMPARE(drill.CurrentRecord().WNomer, view.word.WNomer);
            QCOMPARE(drill.RelatedPos(), view.pos);
        }
        // The drilled word is kept, and the history is not touched.
        QCOMPARE(drill.Kept().Word, main);
        QVERIFY(drill.HistoryEntry(0).Word.isEmpty());
    }

    // A related row brings its own fields; the tail stays the drilled word's.
    void relatedRowFields()
    {
        startOn("anchor");
        const RelatedView view = drill.StepRelatedWords(true);
        QCOMPARE(view.word.Word, QString("anchorage"));
        QCOMPARE(drill.CurrentType(), QString("Q"));
        QCOMPARE(drill.CurrentRoot(), 1);
        QCOMPARE(drill.CurrentMark(), 1);
        QVERIFY(drill.CurrentInConspect());
        QCOMPARE(drill.CurrentTranscription(), QString("tanc"));
        QCOMPARE(drill.CurrentTail(), QString("ab"));
        QCOMPARE(drill.RelatedWordShown().word.Word, QString("anchorage"));
    }

    // Back from a browse: the kept word with its count of related words and
    // its mark; in word mode the browse ends, in phrase mode the phrase returns.
    void returnFromBrowse_data()
    {
        QTest::addColumn<bool>("phraseMode");
        QTest::newRow("word mode") << false;
        QTest::newRow("phrase mode") << true;
    }
    void returnFromBrowse()
    {
        QFETCH(bool, phraseMode);
        drill.MakeCurrent(Word("fog"));
        SetCurrent(drill, &RandomWord::Phrase, "in the fog");
        SetCurrent(drill, &RandomWord::Meaning, 4);
        drill.StartRelated(drill.RelatedWordsOfCurrent(m_db));
        drill.StepRelatedWords(true);
        DrillPoke(drill).ExampleRound = 3;
        DrillPoke(drill).ExamplesFresh = false;
        const KeptWordView back = drill.ReturnToKept(phraseMode);
        QVERIFY(back.fromBrowse);
        QVERIFY(back.markShown);
        QCOMPARE(back.mark, 2);
        QVERIFY(!back.upArrow);
        QCOMPARE(drill.CurrentWord(), QString("fog"));
        QCOMPARE(drill.CurrentRoot(), 1);
        QCOMPARE(drill.CurrentMark(), 2);
        QCOMPARE(drill.CurrentType(), QString("O"));
        QCOMPARE(drill.ExampleRound(), 1);
        QCOMPARE(drill.RelatedRound(), 1);
        QVERIFY(drill.ExamplesFresh());
        QCOMPARE(drill.RelatedMode(), phraseMode);
        // The browse kept no phrase: phrase mode takes the kept one back.
        QCOMPARE(drill.CurrentPhrase(), phraseMode ? QString() : QString("in the fog"));
        QCOMPARE(drill.CurrentMeaning(), phraseMode ? 4 : 0);
        QVERIFY(drill.EndRelated() == phraseMode);
        QVERIFY(!drill.RelatedMode());
    }

    // The jump from a related word to its main word: the main word's fields
    // but the related word's Root and Mark; the main word's mark is shown.
    void jumpToMain_data()
    {
        QTest::addColumn<bool>("phraseMode");
        QTest::newRow("word mode") << false;
        QTest::newRow("phrase mode") << true;
    }
    void jumpToMain()
    {
        QFETCH(bool, phraseMode);
        drill.MakeCurrent(Word("foggy"));
        SetCurrent(drill, &RandomWord::Phrase, "a foggy day");
        DrillPoke(drill).LastPhrase = "a foggy day";
        SetCurrent(drill, &RandomWord::Meaning, 2);
        const std::optional<MainWordView> view = drill.JumpToMain(m_db, phraseMode);
        QVERIFY(view);
        QVERIFY(drill.JumpedToMain());
        QCOMPARE(view->word.Word, QString("fog"));
        QCOMPARE(view->word.Usvoeno, 2);
        QCOMPARE(view->keptWord, QString("foggy"));
        QCOMPARE(drill.CurrentWord(), QString("fog"));
        QCOMPARE(drill.CurrentWordNumber(), 4);
        QCOMPARE(drill.CurrentType(), QString("O"));
        QCOMPARE(drill.CurrentTranscription(), QString("tfog"));
        QCOMPARE(drill.CurrentRoot(), 4);
        QCOMPARE(drill.CurrentMark(), 0);
        QCOMPARE(drill.Kept().Phrase, phraseMode ? QString("a foggy day") : QString());

        SetCurrent(drill, &RandomWord::Phrase, QString());
        const KeptWordView back = drill.ReturnToKept(phraseMode);
        QVERIFY(!back.fromBrowse);
        QVERIFY(back.markShown);
        QCOMPARE(back.mark, 0);
        QVERIFY(back.upArrow);
        QVERIFY(!drill.JumpedToMain());
        QCOMPARE(drill.CurrentWord(), QString("foggy"));
        QCOMPARE(drill.CurrentWordNumber(), 5);
        QCOMPARE(drill.CurrentType(), QString("D"));
        QCOMPARE(drill.CurrentRoot(), 4);
        QCOMPARE(drill.CurrentPhrase(), phraseMode ? QString("a foggy day") : QString());
        QCOMPARE(drill.CurrentMeaning(), phraseMode ? 2 : 0);
    }

    // A related word whose main word is not in the store: nothing moves.
    void jumpWithoutMainWord()
    {
        drill.MakeCurrent(Word("orphan"));
        QVERIFY(!drill.JumpToMain(m_db, false));
        QVERIFY(!drill.JumpedToMain());
        QCOMPARE(drill.CurrentWord(), QString("orphan"));
        QVERIFY(drill.Kept().Word.isEmpty());
        // A return without a browse or a jump shows no mark.
        const KeptWordView back = drill.ReturnToKept(false);
        QVERIFY(!back.markShown && !back.fromBrowse);
        QVERIFY(back.upArrow);
    }

    // A refused query throws before anything moves.
    void refusedQuery()
    {
        Database closed;
        drill.MakeCurrent(Word("anchor"));
        QVERIFY_THROWS_EXCEPTION(DbError, drill.RelatedWordsOfCurrent(closed));
        drill.MakeCurrent(Word("foggy"));
        QVERIFY_THROWS_EXCEPTION(DbError, drill.JumpToMain(closed, false));
        QVERIFY(!drill.JumpedToMain());
        QCOMPARE(drill.CurrentWord(), QString("foggy"));
    }
};

QTEST_GUILESS_MAIN(TestRelatedWords)
#include "tst_relatedwords.moc"
