// The statements of marks and related words, as text and against a small
// database, and the step of the related-words browse.
#include <QTemporaryDir>
#include <QtTest>

#include "drill/MarksQuery.h"
#include "review/Undo.h"
#include "store/Database.h"

// Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per row.
// Nothing is kept in the class: the one slot that needs a store makes its own, so the slots can
// run singly or in another order.
class TestMarksQuery : public QObject {
    Q_OBJECT
private slots:
    // The rule behind the rows: asking for the mark a word already has takes it off, and asking
    // for the other one replaces it in a single step, without passing through MarkNone.
    void toggledMark_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("learnt on none") << MarkLearnt << MarkNone << MarkLearnt;
        QTest::newRow("learnt off") << MarkLearnt << MarkLearnt << MarkNone;
        QTest::newRow("learnt replaces stubborn") << MarkLearnt << MarkStubborn << MarkLearnt;
        QTest::newRow("stubborn on none") << MarkStubborn << MarkNone << MarkStubborn;
        QTest::newRow("stubborn off") << MarkStubborn << MarkStubborn << MarkNone;
        QTest::newRow("stubborn replaces learnt") << MarkStubborn << MarkLearnt << MarkStubborn;
    }
    void toggledMark()
    {
        QFETCH(int, kind);
        QFETCH(int, current);
        QFETCH(int, expected);
        QCOMPARE(ToggledMark(kind, current), expected);
    }

    void statementsAsText()
    {
        QCOMPARE(RelatedWordsQuery(17, "demo"),
                 QStringList({"Select * from voc where", "(Root=17) and (Tail='demo')",
                              "and ((Type='D') or (Type='Q') or (Type='I') or (Type='V'))"}));
        // The quote in the tail is doubled, x'y becoming 'x''y'. Left single, it would end the SQL
        // literal early and the statement would break.
        QCOMPARE(RelatedWordsQuery(1, "x'y").at(1), QString("(Root=1) and (Tail='x''y')"));
        QCOMPARE(MainWordQuery(9, "it's"),
                 QStringList({"Select * from voc where", "(WNomer=9) and (Tail='it''s')"}));
    }

    // The statements against a store: a mark changes only the word's own row
    // (SetMark, as the mark dialog writes it), words with quotes included;
    // the related-words query finds only the related types of the same tail.
    void statementsOnAStore()
    {
        // Declared before the database so that it is destroyed after it: the directory must
        // outlive the object that works on the file inside it.
        QTemporaryDir tmp;
        Database db;
        db.open(tmp.filePath("t.db"));
        db.ensureSchema();
        // Several rows are near misses. ab2 shares word and tail with ab1, and cd1 shares its word
        // and number. ab5 has root 1 but type Z, and cd2 has root 1 and type D but another tail.
        const char* rows[] = {
            "(1, 'ab', 1, 'o''clock', 'O', 2, 0)", "(1, 'ab', 2, 'o''clock', 'D', 1, 0)",
            "(1, 'ab', 3, 'rock', 'Q', 1, 0)",     "(1, 'ab', 4, 'rocks', 'I', 1, 0)",
            "(1, 'ab', 5, 'rocky', 'Z', 1, 0)",    "(2, 'cd', 1, 'o''clock', 'O', 0, 0)",
            "(2, 'cd', 2, 'stone', 'D', 1, 0)",
        };
        for (const char* r : rows)
            db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Type, Root, Mark) values ") + r);
        // Flattens the table into one string such as "ab1=1 ab2=0", sorted by tail and number, so
        // that one comparison shows the changed row and the untouched ones together.
        auto marks = [&db] {
            Query q(db);
            q.SQL << "Select Tail, WNomer, Mark from voc order by Tail, WNomer";
            q.open();
            QStringList out;
            for (q.first(); !q.eof(); q.next())
                out << q.asString("Tail") + QString::number(q.asInteger("WNomer")) + "="
                        + QString::number(q.asInteger("Mark"));
            return out.join(' ');
        };
        review::SetMark(db, "o'clock", 1, "ab", MarkLearnt);
        QCOMPARE(marks(), QString("ab1=1 ab2=0 ab3=0 ab4=0 ab5=0 cd1=0 cd2=0"));
        review::SetMark(db, "o'clock", 1, "ab", MarkStubborn);
        QCOMPARE(marks(), QString("ab1=2 ab2=0 ab3=0 ab4=0 ab5=0 cd1=0 cd2=0"));
        // A word cut or changed meanwhile matches nothing.
        review::SetMark(db, "o'cloc", 1, "ab", MarkNone);
        QCOMPARE(marks(), QString("ab1=2 ab2=0 ab3=0 ab4=0 ab5=0 cd1=0 cd2=0"));

        Query q(db);
        // Root 1 in tail ab fits rows 2 to 5, and the type list then drops rocky (Z). Row 1 has
        // root 2, so the main word is not listed among its own relatives.
        q.SQL = RelatedWordsQuery(1, "ab");
        q.open();
        QStringList words;
        for (q.first(); !q.eof(); q.next())
            words << q.asString("Word");
        QCOMPARE(words, QStringList({"o'clock", "rock", "rocks"}));
        q.SQL = MainWordQuery(1, "cd");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // Read straight after open(), without first(): the query has to stand on its first row by
        // then.
        QCOMPARE(q.asString("Type"), QString("O"));
    }

    void firstCapital()
    {
        QCOMPARE(FirstCapital("fog"), QString("Fog"));
        QCOMPARE(FirstCapital(""), QString(""));
        QCOMPARE(FirstCapital("at anchor"), QString("At anchor"));
    }

    // Positions count from 1. Stepping forward from row 3 of 3 gives row 1 of the next round, and
    // stepping back from row 1 of round 2 gives row 3 of round 1. Round 1 is the floor, so a step
    // back from its first row changes nothing, nor does a step with no rows.
    void stepRelated_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("round");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("newPos");
        QTest::addColumn<int>("newRound");
        QTest::newRow("forward") << 1 << 1 << 3 << true << 2 << 1;
        QTest::newRow("forward past the last") << 3 << 1 << 3 << true << 1 << 2;
        QTest::newRow("single row forward") << 1 << 1 << 1 << true << 1 << 2;
        QTest::newRow("back") << 3 << 2 << 3 << false << 2 << 2;
        QTest::newRow("back before the first, round 1") << 1 << 1 << 3 << false << 1 << 1;
        QTest::newRow("back before the first, round 2") << 1 << 2 << 3 << false << 3 << 1;
        QTest::newRow("no rows") << 1 << 1 << 0 << true << 1 << 1;
    }
    void stepRelated()
    {
        QFETCH(int, pos);
        QFETCH(int, round);
        QFETCH(int, rows);
        QFETCH(bool, forward);
        const RelatedStep s = StepRelated({pos, round}, rows, forward);
        // QTEST compares with the named column of the current data row, which is why newPos and
        // newRound are not fetched above.
        QTEST(s.pos, "newPos");
        QTEST(s.round, "newRound");
    }
};

QTEST_GUILESS_MAIN(TestMarksQuery)
#include "tst_marksquery.moc"
