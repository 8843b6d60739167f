// The marked-words browser's list query, as text and against a small
// database.
#include <QTemporaryDir>
#include <QtTest>

#include "drill/MarkedQuery.h"
#include "drilltest.h"
#include "review/Undo.h"
#include "store/Database.h"

// The expected SQL of the list query is pinned piece by piece first: the line of word kinds, then
// the two tail lines, then the whole statement as a list of lines. The last slot runs such
// statements on a temporary store, so that a text which looks right but selects wrong rows also
// fails. The slots share no state: each builds its own MarkedFilter, mostly through Kinds, and
// sets further fields on it. The metatype declaration lets a filter travel as a column of a Qt
// Test data table.
Q_DECLARE_METATYPE(MarkedFilter)

namespace {

// The arguments are positional and all bool, so a swapped pair still compiles; keep the order OS,
// DS, I, Q, Z, G, X. Fields not set here keep the defaults of MarkedFilter.
MarkedFilter Kinds(bool OS, bool DS, bool I, bool Q, bool Z, bool G, bool X)
{
    MarkedFilter f;
    f.OSBox = OS;
    f.DSBox = DS;
    f.IdiomBox = I;
    f.QCheck = Q;
    f.ZCheck = Z;
    f.GCheck = G;
    f.XCheck = X;
    return f;
}

}   // namespace

class TestMarkedQuery : public QObject {
    Q_OBJECT
private slots:
    // The rows pin how the boxes combine. Q depends on the vocabulary boxes: alone it admits Q and
    // V, with OS but not DS it adds nothing, with idioms only it adds V. The alternative Type=''
    // closes the list unless X is ticked, so even an empty choice gives a valid condition.
    void kindLine_data()
    {
        QTest::addColumn<MarkedFilter>("f");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << Kinds(false, false, false, false, false, false, false)
                                 << " and ((Type=''))";
        QTest::newRow("OS only") << Kinds(true, false, false, false, false, false, false)
                                 << " and ((Type='O') or (Type=''))";
        QTest::newRow("Q alone admits Q and V") << Kinds(false, false, false, true, false, false, false)
                                                << " and ((Type='Q') or (Type='V') or (Type=''))";
        QTest::newRow("all vocabularies with Q")
            << Kinds(true, true, true, true, false, false, false)
            << " and ((Type='O') or (Type='D') or (Type='I') or (Type='Q') or (Type='V') or (Type=''))";
        QTest::newRow("OS with Q: no Q without DS")
            << Kinds(true, false, false, true, false, false, false) << " and ((Type='O') or (Type=''))";
        QTest::newRow("idioms with Q") << Kinds(false, false, true, true, false, false, false)
                                       << " and ((Type='I') or (Type='V') or (Type=''))";
        QTest::newRow("X last: no empty alternative")
            << Kinds(true, false, false, false, false, false, true) << " and ((Type='O') or (Type='X'))";
        QTest::newRow("X alone") << Kinds(false, false, false, false, false, false, true)
                                 << " and ((Type='X'))";
        QTest::newRow("Z and G") << Kinds(false, false, false, false, true, true, false)
                                 << " and ((Type='Z') or (Type='G') or (Type=''))";
        QTest::newRow("everything") << Kinds(true, true, true, true, true, true, true)
                                    << " and ((Type='O') or (Type='D') or (Type='I') or (Type='Q') "
                                       "or (Type='V') or (Type='Z') or (Type='G') or (Type='X'))";
    }
    // QFETCH finds a column by the variable's name and type, so both must match the addColumn
    // calls of kindLine_data.
    void kindLine()
    {
        QFETCH(MarkedFilter, f);
        QFETCH(QString, line);
        QCOMPARE(MarkedKindLine(f), line);
    }

    // One list goes through both functions, and they differ on purpose. With nothing ticked the
    // first gives Tail='xxx', the second Tail=''. With two entries the first takes both, while the
    // second passes over them as the leading entries of a box and is left with Tail=''. A single
    // entry is used by both.
    void tailLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("all");
        QTest::newRow("none") << QStringList() << " and Tail='xxx'"
                              << " and ((Tail=''))";
        QTest::newRow("one tail alone") << QStringList {"ab1"} << " and ((Tail='ab1'))"
                                        << " and ((Tail='ab1'))";
        QTest::newRow("two tails") << QStringList {"ab", "cd"} << " and ((Tail='ab') or (Tail='cd'))"
                                   << " and ((Tail=''))";
        // The quote is doubled inside the SQL literal: 'x becomes '''x'. Left single, it would end
        // the literal early.
        QTest::newRow("quote in a tail entry") << QStringList {"'x"} << " and ((Tail='''x'))"
                                               << " and ((Tail='''x'))";
    }
    void tailLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, ticked);
        QFETCH(QString, all);
        QCOMPARE(MarkedTailLine(lines), ticked);
        QCOMPARE(MarkedAllTailsLine(lines), all);
    }

    // The first two entries are left out and the tails start at the third, so four entries give
    // two alternatives.
    void allTailsSkipsAnyAndList()
    {
        const QStringList box {QString::fromUtf8(" любой"), QString::fromUtf8(" список"), "ab", "cd2"};
        QCOMPARE(MarkedAllTailsLine(box), QString(" and ((Tail='ab') or (Tail='cd2'))"));
    }

    // The same filter is used twice, so the second half shows what switching SearchFieldOnly off
    // discards.
    void wholeQuery()
    {
        MarkedFilter f = Kinds(true, true, false, false, false, false, false);
        f.CheckedTails = {"ab"};
        f.ConspectBox = true;
        f.Alphabetic = true;
        f.TailBoxNames = {"zz"};   // not read while following the search field
        QCOMPARE(MarkedQuery(MarkedBaseStatement(1), f),
                 QStringList({"Select * from voc where Mark=1", " and ((Tail='ab'))",
                              " and ((Type='O') or (Type='D') or (Type=''))", "and Conspect=True",
                              "Order by Word"}));

        // The tail now comes from TailBoxNames (zz) instead of CheckedTails (ab). The kind boxes
        // and ConspectBox are still set, yet their lines must be gone.
        f.SearchFieldOnly = false;
        f.Alphabetic = false;
        QCOMPARE(MarkedQuery(MarkedBaseStatement(0), f),
                 QStringList({"Select * from voc where Mark=0", " and ((Tail='zz'))"}));
    }

    // The texts run on the engine: filters, order, and moves of every row of a
    // word (MoveWords, as the marked-words window moves them).
    void onTheDatabase()
    {
        QTemporaryDir tmp;
        Database db;
        db.open(tmp.filePath("t.db"));
        db.ensureSchema();
        // Columns are Tail, Word, Type and Mark. The order of the rows matters, since the queries
        // without Alphabetic are expected to return them as inserted. zebra stands twice in one
        // tail and it's in two tails, for the duplicates and the moves below.
        const char* rows[][4] = {
            {"ab", "zebra", "O", "0"}, {"ab", "apple", "D", "0"}, {"ab", "zebra", "D", "0"},
            {"ab", "it's", "O", "0"},  {"ab", "mango", "Q", "0"}, {"ab", "kiwi", "V", "0"},
            {"cd", "it's", "I", "0"},  {"cd", "lemon", "O", "1"},
        };
        // TwoQuotes is needed for it's, whose quote would otherwise end the SQL literal.
        for (const auto& r : rows)
            db.exec(QString("insert into voc (TN, Tail, WNomer, Word, Type, Mark, Conspect) values "
                            "(1, '%1', 1, '%2', '%3', %4, 0)")
                        .arg(r[0], TwoQuotes(r[1]), r[2], r[3]));

        MarkedFilter f = Kinds(true, false, false, false, false, false, false);
        f.CheckedTails = {"ab"};
        // The second zebra is of type D and the it's of tail cd is not ticked, so one row of each
        // remains.
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(0), f)), QStringList({"zebra", "it's"}));

        f = Kinds(false, false, false, true, false, false, false);
        f.CheckedTails = {"ab", "cd"};
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(0), f)), QStringList({"mango", "kiwi"}));

        f.CheckedTails.clear();
        // With no tail ticked the condition is Tail='xxx', which no row here meets: an empty
        // choice lists nothing, not everything.
        QVERIFY(QueryWords(db, MarkedQuery(MarkedBaseStatement(0), f)).isEmpty());

        // Stored order against alphabetic, duplicates kept.
        f = Kinds(true, true, true, false, false, false, false);
        f.CheckedTails = {"ab"};
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(0), f)),
                 QStringList({"zebra", "apple", "zebra", "it's"}));
        f.Alphabetic = true;
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(0), f)),
                 QStringList({"apple", "it's", "zebra", "zebra"}));

        // Every row of a word text moves, in every tail.
        review::MoveWords(db, {"it's"}, 1);
        // The moves come last because they change Mark, on which the Mark=0 queries above depend.
        review::MoveWords(db, {"zebra"}, 2);
        f = MarkedFilter();
        f.SearchFieldOnly = false;
        // Two empty entries fill the leading places that are passed over, so that ab and cd are
        // both searched.
        f.TailBoxNames = {"", "", "ab", "cd"};
        // lemon was inserted with Mark 1; the two it's rows, from ab and cd, joined it by the
        // move.
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(1), f)),
                 QStringList({"it's", "it's", "lemon"}));
        QCOMPARE(QueryWords(db, MarkedQuery(MarkedBaseStatement(2), f)), QStringList({"zebra", "zebra"}));
    }
};

// A QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMarkedQuery)
#include "tst_markedquery.moc"
