/*
 * Checks the texts that turn a drill search field into SQL, and the helpers those texts are put
 * together from. A case fills a SearchField, passes it through PreparingExtraMarks where special
 * kinds matter, and compares the built query line by line with the expected list. The plain word
 * and phrase cases then also run their text on a small store filled once at the start, and the
 * words found are compared with a table keyed by the case's name. Auxiliary queries go through a
 * reader callback, so a test can supply their rows or fail if one is asked for.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "drill/Queries.h"
#include "drill/SearchField.h"
#include "drilltest.h"
#include "store/Database.h"

// Qt Test keeps column values as QVariant, so the types used in addColumn and QFETCH have to be
// known to the meta-type system before the first use below.
Q_DECLARE_METATYPE(SearchField)
Q_DECLARE_METATYPE(RelatedRow)

namespace {

// Entries 0 and 1 are the special ones (any tail, list), so with this box index 2 means ab and
// index 3 means cd. Captions start with a blank, real tails do not.
const QStringList kTwoTails = {QStringLiteral(" любой"), QStringLiteral(" список"), QStringLiteral("ab"),
                               QStringLiteral("cd")};
// Same layout with English captions. The second caption has two leading blanks, and the expected
// queries are the same as for the Russian box.
const QStringList kTwoTailsEn = {QStringLiteral(" any tail"), QStringLiteral("  list"), QStringLiteral("ab"),
                                 QStringLiteral("cd")};
// Three tails are the smallest box that has a middle one, whose query line ends differently from
// the first; ef2 adds a code with a digit and another length.
const QStringList kThreeTails = {QStringLiteral(" любой"), QStringLiteral(" список"), QStringLiteral("ab"),
                                 QStringLiteral("cd"), QStringLiteral("ef2")};

// The search field as at start-up, over the given tail box.
SearchField Field(const QStringList& tailBox = kTwoTails, int tailIndex = 0)
{
    // Whatever is not assigned here keeps the defaults of SearchField, and many expected texts
    // depend on them: Q on, Z, G and X off, learnt words (Mark 1) left out. Changing a default
    // changes the expected lines below.
    SearchField f;
    f.TailBoxNames = tailBox;
    f.TailBoxIndex = tailIndex;
    return f;
}

// What NextButtonClick does before building: recompute the special-kind pieces.
SearchField Prepared(SearchField f)
{
    // The field comes in by value, so the caller's copy keeps its settings and a data block can
    // alter it again for a second row.
    PreparingExtraMarks(f);
    return f;
}

// The first line of a word query. It ends in where, so the tail or word condition that follows
// carries no leading "and".
const QString kSel = QStringLiteral("Select * from voc where");
// The phrase query joins each phrase to its word by both text and number, and Phrase<>'' drops
// words whose phrase is empty. The closing "and" takes the next condition directly.
const QString kPhraseSel = QStringLiteral(
    "Select Tail, WNomer, Word, Transcription, Meaning, Type, Root, Phrase, Mark, phrases.Konspekt from voc, "
    "phrases where voc.Word=phrases.Slovo and voc.WNomer=phrases.NomerSlova and Phrase<>'' and");
// For a typed word the Phrase<>'' condition is absent. What follows is put in brackets, because
// AND binds tighter than OR: without them the "or (Root=..." groups would escape the join
// conditions.
const QString kTypedPhraseSel = QStringLiteral(
    "Select Tail, WNomer, Word, Transcription, Meaning, Type, Root, Phrase, Mark, phrases.Konspekt from voc, "
    "phrases where voc.Word=phrases.Slovo and voc.WNomer=phrases.NomerSlova and");

// A reader that must not be called.
QList<RelatedRow> NoReader(const QStringList&)
{
    // qFail records the failure but does not leave the function, so an empty list is still
    // returned and the query builder can finish normally.
    QTest::qFail("auxiliary query run unexpectedly", __FILE__, __LINE__);
    return {};
}

// A small store the query texts run on: a word of each type in tail ab, a
// learnt and a stubborn one, one of the conspect, two words in cd and one in
// each of ef2 and 'k. A word's text says what it is: tail, type, then 1 or 2
// for its mark and c for the conspect. Some words have a phrase (that of abOc
// is empty), with the conspect mark given below.
void FillFixture(Database& db)
{
    // The members are in the order of the braced rows below; a new member in the middle would
    // shift the values of all the rows.
    struct Row {
        const char* tail;
        const char* type;
        int mark;
        int conspect;
        const char* word;
        int phraseKonspekt;   // -1: no phrase, 2: an empty one
    };
    // The mark 1 word abO1 belongs in no expected result, so it shows up if the exclusion of
    // learnt words is lost. abOc has the conspect mark on the word but an empty phrase, which
    // separates the word query's conspect test from the phrase query's. The tail 'k needs its
    // quote doubled both here and in the query.
    const Row rows[] = {
        {"ab", "O", 0, 0, "abO", 1},  {"ab", "O", 1, 0, "abO1", 0},  {"ab", "O", 2, 1, "abO2c", 1},
        {"ab", "O", 0, 1, "abOc", 2}, {"ab", "D", 0, 0, "abD", 1},   {"ab", "Q", 0, 0, "abQ", 0},
        {"ab", "G", 0, 0, "abG", -1}, {"ab", "I", 0, 0, "abI", -1},  {"ab", "V", 0, 0, "abV", -1},
        {"ab", "Z", 0, 0, "abZ", -1}, {"ab", "X", 0, 0, "abX", 1},   {"cd", "O", 0, 0, "cdO", -1},
        {"cd", "D", 0, 0, "cdD", 1},  {"ef2", "O", 0, 0, "efO", -1}, {"'k", "O", 0, 0, "kO", -1},
    };
    // The running number becomes WNomer in voc and NomerSlova in phrases, which is what the phrase
    // query joins on. It starts at 1, so abO is 1 and kO is 15.
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        // Each arg call fills the lowest placeholders still open: tail %1, number %2, then word
        // and type together as %3 and %4, conspect %5 and mark %6. The order of the calls must
        // therefore follow the numbering.
        db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Type, Root, Conspect, Mark) values "
                        "(1, '%1', %2, '%3', '%4', 0, %5, %6)")
                    .arg(TwoQuotes(r.tail))
                    .arg(n)
                    .arg(r.word, r.type)
                    .arg(r.conspect)
                    .arg(r.mark));
        // Type kinds without a phrase have -1 and get no row, so the join leaves them out. The
        // value 2 stands for an empty phrase and is stored as conspect mark 0, not as 2.
        if (r.phraseKonspekt >= 0)
            db.exec(QString("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, "
                            "Konspekt) values (1, %1, '%2', 1, 1, '%3', %4)")
                        .arg(n)
                        .arg(r.word, r.phraseKonspekt == 2 ? QString() : QString("a phrase of ") + r.word)
                        .arg(r.phraseKonspekt == 2 ? 0 : r.phraseKonspekt));
    }
}

// The words of the rows a query gives, sorted, joined by blanks.
QString Words(Database& db, const QStringList& sql)
{
    // Sorting makes the comparison independent of row order, since the queries have no ORDER BY.
    // The order is by character code: abO2c comes before abOc because '2' sorts before 'c'.
    QStringList words = QueryWords(db, sql);
    words.sort();
    return words.join(' ');
}

// The rows each case of wordQuery and phraseQuery selects from the fixture.
const QHash<QString, QString> WordQueryRows = {
    {"default field, any of two tails", "abD abI abO abO2c abOc abQ abV cdD cdO"},
    {"default field, English tail box", "abD abI abO abO2c abOc abQ abV cdD cdO"},
    {"any of three tails: the middle one has no trailing blank",
     "abD abI abO abO2c abOc abQ abV cdD cdO efO"},
    {"single-entry box", "abO abO2c abOc"},
    {"one tail of several", "cdO"},
    {QString::fromUtf8("DS with Q and G: из ДС"), "abD abG abQ"},
    {"DS with Q and G: from DS", "abD abG abQ"},
    {"DS alone", "abD"},
    {"idioms with Q", "abI abV"},
    {"idioms without Q", "abI"},
    {"all without Q and G", "abD abI abO abO2c abOc abX abZ"},
    {"list", "abO abO2c abOc cdO"},
    {"mixed", "abD abO abO2c abOc abQ"},
    {"mixed, entry chosen later", "abD abO abO2c abOc abQ"},
    {"conspects, except stubborn", "abOc"},
    {"stubborn coverage overrides except-stubborn", "abO2c"},
    {"quote in a tail entry is doubled", "cdO kO"},
    {"any tail of a store without tails", ""},
    {"list of no checked tails, never built", ""},
};
// Fewer words than in the word table, since a phrase must exist and be non-empty. In the default
// case abI and abV have no phrase, abOc has an empty one and abO1 is learnt, which leaves abD,
// abO, abO2c and abQ in tail ab.
const QHash<QString, QString> PhraseQueryRows = {
    {"default field", "abD abO abO2c abQ cdD"},
    {"conspect box, except stubborn", "abO"},
    {"stubborn coverage", "abO2c"},
    {"list, DS with Q and X", "abD abQ abX cdD"},
    {"any tail of a store without tails", ""},
};

}   // namespace

// Qt Test calls initTestCase once before the others, and before each test slot the slot of the
// same name ending in _data, then repeats the test for every row that added. The cases share one
// store and only read it, so their order does not matter.
class TestQueries : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the directory so that it is destroyed first; the database object is gone
    // before QTemporaryDir removes the files under it.
    Database m_db;

private slots:
    void initTestCase()
    {
        // Without a valid directory the database path is meaningless. A failure in this slot makes
        // Qt Test skip the test functions, so later cases do not fail for a secondary reason.
        QVERIFY(m_dir.isValid());
        m_db.open(m_dir.filePath("t.db"));
        // The tables have to exist before FillFixture inserts into them.
        m_db.ensureSchema();
        FillFixture(m_db);
    }

    void manyTailsSpecified_data()
    {
        // The count includes the two special entries, so 4 is a box with two tails. No selection
        // (-1) counts as many tails there, but a box with a single entry names one tail whatever
        // the index is.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("many");
        QTest::newRow("any tail") << 0 << 4 << true;
        QTest::newRow("list") << 1 << 4 << true;
        QTest::newRow("no selection") << -1 << 4 << true;
        QTest::newRow("one tail of several") << 2 << 4 << false;
        QTest::newRow("single-entry box") << 0 << 1 << false;
        QTest::newRow("single-entry box, no selection") << -1 << 1 << false;
    }
    void manyTailsSpecified()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, many);
        QCOMPARE(ManyTailsSpecified(index, count), many);
    }

    void preparingExtraMarks_data()
    {
        // The expected text is made of pieces that start with " or ", so it can stand directly
        // behind a first type: (Type='D') followed by the Q piece reads (Type='D') or (Type='Q').
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("q");
        QTest::addColumn<bool>("z");
        QTest::addColumn<bool>("g");
        QTest::addColumn<bool>("x");
        QTest::addColumn<QString>("extra");
        // What Q adds depends on the material: type Q for DS, type V for idioms, both for all, and
        // nothing for OS, a mix or a typed word. The pieces keep the order Q, V, Z, G, X.
        QTest::newRow("DS, Q") << " из ДС" << true << false << false << false << " or (Type='Q')";
        QTest::newRow("DS, Q, English") << " from DS" << true << false << false << false << " or (Type='Q')";
        QTest::newRow("idioms, Q") << " идиомы" << true << false << false << false << " or (Type='V')";
        QTest::newRow("all, Q") << "  ALL" << true << false << false << false
                                << " or (Type='Q') or (Type='V')";
        QTest::newRow("OS, Q gives nothing") << " из ОС" << true << false << false << false << "";
        QTest::newRow("mixed, Q gives nothing")
            << " спец." << true << true << false << false << " or (Type='Z')";
        QTest::newRow("typed word, all special kinds")
            << "dog" << true << true << true << true << " or (Type='Z') or (Type='G') or (Type='X')";
        QTest::newRow("all, everything")
            << " весь" << true << true << true << true
            << " or (Type='Q') or (Type='V') or (Type='Z') or (Type='G') or (Type='X')";
        QTest::newRow("nothing on") << " весь" << false << false << false << false << "";
    }
    void preparingExtraMarks()
    {
        QFETCH(QString, material);
        QFETCH(bool, q);
        QFETCH(bool, z);
        QFETCH(bool, g);
        QFETCH(bool, x);
        QFETCH(QString, extra);
        SearchField f;
        f.WordBoxText = material;
        f.QCheck = q;
        f.ZCheck = z;
        f.GCheck = g;
        f.XCheck = x;
        // A leftover value shows that the function replaces the old text. If it appended, or
        // returned early with nothing checked, "stale" would remain in the result.
        f.ExtraTypesCondition = QStringLiteral("stale");
        PreparingExtraMarks(f);
        QCOMPARE(f.ExtraTypesCondition, extra);
    }

    void materialKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        const QStringList ru = WordBoxEntries(true), en = WordBoxEntries(false);
        // The position of an entry in the material box must equal the number of its MaterialKind
        // in both languages, because the loop index is used as the expected kind.
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("ru %d", i) << ru[i] << i;
            QTest::addRow("en %d", i) << en[i] << i;
        }
        // These four labels are set by the choice of vocabularies and are not entries of the box,
        // yet they must not be taken for typed words.
        for (const char* label : {" ОС+ДС", " ОС+ид.", " ДС+ид.", " спец."})
            QTest::addRow("%s", label) << QString::fromUtf8(label) << int(MaterialKind::Mixed);
        QTest::newRow("typed") << "bank" << int(MaterialKind::TypedWord);
        // The leading blank is what tells a caption from a word the user typed, so the bare word
        // is drilled as a word.
        QTest::newRow("caption without its blank is typed") << "весь" << int(MaterialKind::TypedWord);
        QTest::newRow("empty typed text") << "" << int(MaterialKind::TypedWord);
    }
    void materialKind()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(int(MaterialKindOf(text)), kind);
    }

    // The word query of the search field (no replacing form involved).
    void wordQuery_data()
    {
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<QStringList>("lines");

        // Index 0 lists every tail after the two special entries. The comparison is exact, blanks
        // included: the first tail line ends in "or " with a blank. Z, G and X are off and get an
        // exclusion line each, while Q is on, so types Q and V are left in.
        QTest::newRow("default field, any of two tails")
            << Prepared(Field()) << QStringList {kSel,
                                                 "((Tail='ab') or ",
                                                 "(Tail='cd'))",
                                                 "and Type<>'Z'",
                                                 "and Type<>'G'",
                                                 "and Type<>'X'",
                                                 "and Mark<>1"};
        QTest::newRow("default field, English tail box")
            << Prepared(Field(kTwoTailsEn)) << QStringList {kSel,
                                                            "((Tail='ab') or ",
                                                            "(Tail='cd'))",
                                                            "and Type<>'Z'",
                                                            "and Type<>'G'",
                                                            "and Type<>'X'",
                                                            "and Mark<>1"};
        // A middle line ends in "or" without the blank that the first has, and the last one closes
        // the outer bracket.
        QTest::newRow("any of three tails: the middle one has no trailing blank")
            << Prepared(Field(kThreeTails))
            << QStringList {kSel,
                            "((Tail='ab') or ",
                            "(Tail='cd') or",
                            "(Tail='ef2'))",
                            "and Type<>'Z'",
                            "and Type<>'G'",
                            "and Type<>'X'",
                            "and Mark<>1"};
        {
            // In a box with one entry, index 0 is a real tail and not the caption for any tail.
            // Its condition is bracketed, unlike that of a tail picked from a longer box.
            SearchField f = Field({"ab"}, 0);
            f.WordBoxText = " из ОС";
            QTest::newRow("single-entry box")
                << Prepared(f) << QStringList {kSel, "(Tail='ab')", "and Type='O'", "and Mark<>1"};
        }
        {
            // Index 3 is cd, and a single picked tail gives a bare condition without brackets.
            SearchField f = Field(kTwoTails, 3);
            f.WordBoxText = " из ОС";
            QTest::newRow("one tail of several")
                << Prepared(f) << QStringList {kSel, "Tail='cd'", "and Type='O'", "and Mark<>1"};
        }
        // Both captions must give the same text. With Q on by default and G checked, the type D is
        // widened to three alternatives in one bracket. The tag ends in the caption, blank
        // included, and must match the key in WordQueryRows.
        for (const char* ds : {" из ДС", " from DS"}) {
            SearchField f = Field(kTwoTails, 2);
            f.WordBoxText = QString::fromUtf8(ds);
            f.GCheck = true;
            QTest::addRow("DS with Q and G:%s", ds)
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and ((Type='D') or (Type='Q') or (Type='G'))",
                                "and Mark<>1"};
        }
        {
            SearchField f = Field(kTwoTails, 2);
            f.WordBoxText = " из ДС";
            // With Q off too there is nothing to join, so the type line falls back to the plain
            // form without brackets.
            f.QCheck = false;
            QTest::newRow("DS alone")
                << Prepared(f) << QStringList {kSel, "Tail='ab'", "and Type='D'", "and Mark<>1"};
        }
        {
            SearchField f = Field(kTwoTails, 2);
            f.WordBoxText = " idioms";
            QTest::newRow("idioms with Q")
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and ((Type='I') or (Type='V'))", "and Mark<>1"};
            f.QCheck = false;
            f.ZCheck = true;   // special kinds do not join the idioms
            QTest::newRow("idioms without Q")
                << Prepared(f) << QStringList {kSel, "Tail='ab'", "and Type='I'", "and Mark<>1"};
        }
        {
            // For all words the boxes work by exclusion: Q off removes types V and Q in one line,
            // G off removes G, and the checked Z and X add no line. The fixture then gives abX and
            // abZ as well, but not abQ, abV or abG.
            SearchField f = Field(kTwoTails, 2);
            f.QCheck = false;
            f.ZCheck = true;
            f.XCheck = true;
            QTest::newRow("all without Q and G")
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and Type<>'V' and Type<>'Q'", "and Type<>'G'",
                                "and Mark<>1"};
        }
        {
            // Index 1 takes the stored TailsCondition as it is. The third tail, ef2, is in the box
            // but not in the condition, so efO must not be found.
            SearchField f = Field(kThreeTails, 1);
            f.TailsCondition = "((Tail='ab') or (Tail='cd'))";
            f.WordBoxText = " из ОС";
            QTest::newRow("list") << Prepared(
                f) << QStringList {kSel, "((Tail='ab') or (Tail='cd'))", "and Type='O'", "and Mark<>1"};
        }
        {
            // With MixedVocabulary set the type line is the stored TypesCondition, not one derived
            // from the caption.
            SearchField f = Field(kTwoTails, 2);
            f.WordBoxText = " ОС+ДС";
            f.MixedVocabulary = true;
            f.TypesCondition = "and ((Type='O') or (Type='D') or (Type='Q'))";
            QTest::newRow("mixed") << Prepared(f)
                                   << QStringList {kSel, "Tail='ab'",
                                                   "and ((Type='O') or (Type='D') or (Type='Q'))",
                                                   "and Mark<>1"};
            f.WordBoxText = " из ДС";   // an entry chosen after OK does not clear the mix
            QTest::newRow("mixed, entry chosen later")
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and ((Type='O') or (Type='D') or (Type='Q'))",
                                "and Mark<>1"};
        }
        {
            // ConspectField tests the mark on the word itself. Of the two conspect words in ab,
            // abO2c has Mark 2 and is excluded, which leaves abOc. With the learnt box off there
            // is no Mark<>1 line.
            SearchField f = Field(kTwoTails, 2);
            f.WordBoxText = " из ОС";
            f.ConspectField = true;
            f.KromeUsvoennogoBox = false;
            f.KromeStubbornBox = true;
            QTest::newRow("conspects, except stubborn")
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and Type='O'", "and Conspect=True", "and Mark<>2"};
            // KromeStubbornBox is still on from the row above. If its Mark<>2 were kept beside
            // Mark=2 the query could select nothing, so the coverage replaces it; Mark<>1 stays
            // and does no harm.
            f.ConspectField = false;
            f.StubbornField = true;
            f.KromeUsvoennogoBox = true;
            QTest::newRow("stubborn coverage overrides except-stubborn")
                << Prepared(f)
                << QStringList {kSel, "Tail='ab'", "and Type='O'", "and Mark=2", "and Mark<>1"};
        }
        {
            // The tail 'k becomes '''k' in SQL: the opening quote, the doubled quote, k and the
            // closing quote. The fixture word kO is found only if the stored tail and the query
            // agree.
            SearchField f = Field({" любой", " список", "'k", "cd"}, 0);
            f.WordBoxText = " из ОС";
            QTest::newRow("quote in a tail entry is doubled")
                << Prepared(f)
                << QStringList {kSel, "((Tail='''k') or ", "(Tail='cd'))", "and Type='O'", "and Mark<>1"};
        }
        // A store whose tails are all in reserve (or gone): the tail box holds
        // its two special entries only, and the query selects no word.
        QTest::newRow("any tail of a store without tails")
            << Prepared(Field({" любой", " список"}, 0))
            << QStringList {kSel, "((Tail=''))", "and Type<>'Z'", "and Type<>'G'", "and Type<>'X'",
                            "and Mark<>1"};
        // Index 1 is chosen while TailsCondition still has its start-up value. The expected line
        // compares Tail with an empty string, so the statement stays valid SQL and matches no word
        // of the fixture.
        QTest::newRow("list of no checked tails, never built")
            << Prepared(Field(kTwoTails, 1))
            << QStringList {kSel, "((Tail=''))", "and Type<>'Z'", "and Type<>'G'", "and Type<>'X'",
                            "and Mark<>1"};
    }
    void wordQuery()
    {
        QFETCH(SearchField, field);
        QFETCH(QStringList, lines);
        // The plain builder and the full one have to agree whenever there is no typed word, lookup
        // or run-through. NoReader also makes the case fail if the full one asks for related rows.
        QCOMPARE(PlainWordQuery(field), lines);
        const DrillQuery q = WordQuery(field, NoReader);
        QCOMPARE(q.SQL, lines);
        QVERIFY(!q.TypedWord);
        QVERIFY(!q.MaterialToOS);
        // The text run on the fixture store selects the rows the case means.
        QVERIFY(WordQueryRows.contains(QTest::currentDataTag()));
        // Equal texts do not show that the SQL does what the case is named for, so the words it
        // really selects are compared too. A new data row needs an entry in WordQueryRows under
        // the same tag, or the check before this one fails.
        QCOMPARE(Words(m_db, q.SQL), WordQueryRows.value(QTest::currentDataTag()));
    }

    // A typed word, in word mode and in phrase mode.
    void typedWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("conspectBox");
        QTest::addColumn<QList<RelatedRow>>("rows");
        QTest::addColumn<QStringList>("aux");   // empty: the auxiliary query must not run
        QTest::addColumn<QStringList>("wordLines");
        QTest::addColumn<QStringList>("phraseLines");

        // Each related row adds a group of three lines. The pair 12, ab gives "or (Root=12", "and
        // Tail='ab'" and the type line, whose last bracket closes the group. Two rows show that
        // the groups follow one another in the reader's order.
        const QList<RelatedRow> bankRows {{12, "ab"}, {7, "cd"}};
        const QStringList bankRelated {"or (Root=12",
                                       "and Tail='ab'",
                                       "and (Type='D' or Type='Q' or Type='I' or Type='V'))",
                                       "or (Root=7",
                                       "and Tail='cd'",
                                       "and (Type='D' or Type='Q' or Type='I' or Type='V'))"};

        // The word is searched in lower case. The capitals are a signal to fetch its related words
        // first, and both the word and the phrase query take up the resulting groups.
        QTest::newRow("BANK drills its related DS words")
            << "BANK" << false << bankRows
            << QStringList {"Select WNomer, Tail from voc where", "Word='bank'"}
            << QStringList {kSel, "Word='bank'"} + bankRelated
            << QStringList {kTypedPhraseSel, "(Word='bank'"} + bankRelated + QStringList {")"};
        // A capital at the start alone does not ask for related words. The reader would return
        // rows here too, so their absence from the expected lines means that it was not called.
        QTest::newRow("Bank does not")
            << "Bank" << false << bankRows << QStringList {} << QStringList {kSel, "Word='bank'"}
            << QStringList {kTypedPhraseSel, "(Word='bank'", ")"};
        // One capital at the end is enough to run the auxiliary query. It finds nothing here, so
        // no Root group follows. The conspect box adds a line to the phrase query only, inside the
        // bracket.
        QTest::newRow("o'clock: quote doubled in both queries")
            << "o'clocK" << true << QList<RelatedRow> {}
            << QStringList {"Select WNomer, Tail from voc where", "Word='o''clock'"}
            << QStringList {kSel, "Word='o''clock'"}
            << QStringList {kTypedPhraseSel, "(Word='o''clock'", "and phrases.Konspekt=True", ")"};
        QTest::newRow("o'clock typed plainly") << "o'clock" << false << QList<RelatedRow> {} << QStringList {}
                                               << QStringList {kSel, "Word='o''clock'"}
                                               << QStringList {kTypedPhraseSel, "(Word='o''clock'", ")"};
        // Leading blanks do not make this a caption, since it matches no entry of the material
        // box. The trailing blank is part of the text compared with Word.
        QTest::newRow("leading blanks dropped, trailing kept")
            << "   take off " << false << QList<RelatedRow> {} << QStringList {}
            << QStringList {kSel, "Word='take off '"}
            << QStringList {kTypedPhraseSel, "(Word='take off '", ")"};
        // The tail comes from the reader and not from the user, but it is still put into SQL text,
        // so x'y must become x''y.
        QTest::newRow("tail from the database is quoted too")
            << "DOG" << false << QList<RelatedRow> {{3, "x'y"}}
            << QStringList {"Select WNomer, Tail from voc where", "Word='dog'"}
            << QStringList {kSel, "Word='dog'", "or (Root=3", "and Tail='x''y'",
                            "and (Type='D' or Type='Q' or Type='I' or Type='V'))"}
            << QStringList {kTypedPhraseSel,
                            "(Word='dog'",
                            "or (Root=3",
                            "and Tail='x''y'",
                            "and (Type='D' or Type='Q' or Type='I' or Type='V'))",
                            ")"};
    }
    void typedWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, conspectBox);
        QFETCH(QList<RelatedRow>, rows);
        QFETCH(QStringList, aux);
        QFETCH(QStringList, wordLines);
        QFETCH(QStringList, phraseLines);

        // Tail ab is selected, yet no expected text has a condition for the selected tail: a typed
        // word is looked for in all tails.
        SearchField f = Field(kTwoTails, 2);
        f.WordBoxText = typed;
        f.ConspectBox = conspectBox;
        f.KromeStubbornBox = true;   // marks and kinds play no part
        PreparingExtraMarks(f);

        // Collects the text of every auxiliary query, so the comparison checks both what was asked
        // and how many times.
        QList<QStringList> seen;
        // The lambda refers to seen and rows by reference; both outlive it, as it is used only
        // within this function.
        const RelatedRowsReader reader = [&](const QStringList& sql) {
            seen << sql;
            return rows;
        };

        const DrillQuery w = WordQuery(f, reader);
        QCOMPARE(w.SQL, wordLines);
        QVERIFY(w.TypedWord);
        QCOMPARE(w.TypedWordCapital, !aux.isEmpty());
        QCOMPARE(seen, aux.isEmpty() ? QList<QStringList> {} : QList<QStringList> {aux});

        // Cleared so that the phrase pass is counted by itself; otherwise the query recorded by
        // the word pass would still be in the list.
        seen.clear();
        f.Mode = 1;
        const DrillQuery p = PhraseQuery(f, reader);
        QCOMPARE(p.SQL, phraseLines);
        QCOMPARE(p.TypedWordCapital, !aux.isEmpty());
        QCOMPARE(seen, aux.isEmpty() ? QList<QStringList> {} : QList<QStringList> {aux});
    }

    void runThrough_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("conspect");
        QTest::addColumn<bool>("stubborn");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("toOS");
        QTest::newRow("OS") << " из ОС" << false << false << QStringList {kSel, "Tail='cd'", "and Type='O'"}
                            << false;
        QTest::newRow("DS") << " from DS" << false << false
                            << QStringList {kSel, "Tail='cd'",
                                            "and (Type='D' or Type='Q' or Type='I' or Type='V')"}
                            << false;
        QTest::newRow("idioms, conspects")
            << " идиомы" << true << false
            << QStringList {kSel, "Tail='cd'", "and (Type='I' or Type='V')", "and Conspect=True"} << false;
        // Material that is not OS, DS or idioms is replaced by OS, and MaterialToOS reports the
        // replacement to the caller.
        QTest::newRow("all falls back to OS, stubborn")
            << " весь" << false << true << QStringList {kSel, "Tail='cd'", "and Type='O'", "and Mark=2"}
            << true;
        QTest::newRow("mixed label falls back to OS")
            << " ОС+ДС" << false << false << QStringList {kSel, "Tail='cd'", "and Type='O'"} << true;
    }
    void runThrough()
    {
        QFETCH(QString, material);
        QFETCH(bool, conspect);
        QFETCH(bool, stubborn);
        QFETCH(QStringList, lines);
        QFETCH(bool, toOS);
        // The tail box and CurrentTailStem both name cd, so the expected tail line is the same
        // whichever of them the builder reads.
        SearchField f = Field(kTwoTails, 3);
        f.Mode = 2;
        f.CurrentTailStem = f.TailBoxNames[3];
        f.WordBoxText = material;
        f.ConspectField = conspect;
        f.StubbornField = stubborn;
        // Z is checked to show that the special kinds are ignored in this mode: no expected line
        // mentions them.
        f.ZCheck = true;
        // Neither mark exclusion applies, whatever the boxes say.
        for (bool krome : {false, true}) {
            f.KromeUsvoennogoBox = krome;
            f.KromeStubbornBox = krome;
            const DrillQuery q = WordQuery(Prepared(f), NoReader);
            QCOMPARE(q.SQL, lines);
            QCOMPARE(q.MaterialToOS, toOS);
        }
    }

    void lookup_data()
    {
        QTest::addColumn<int>("shownText");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typeLine");
        // ShownText decides the type line: with 0, 1 and 3 the word is looked up among type O,
        // with 4000 and 4100 among the other types.
        QTest::newRow("novella") << 1 << 0 << "and Type='O'";
        QTest::newRow("main vocabulary") << 3 << 0 << "and Type='O'";
        QTest::newRow("additional vocabulary") << 4100 << 0 << "and Type<>'O'";
        QTest::newRow("additional vocabulary, folded") << 4000 << 0 << "and Type<>'O'";
        // Mode 2 would otherwise give a run-through query with a tail line. A lookup word takes
        // precedence over the mode.
        QTest::newRow("lookup wins over run-through") << 4000 << 2 << "and Type<>'O'";
        QTest::newRow("nothing shown") << 0 << 1 << "and Type='O'";
    }
    void lookup()
    {
        QFETCH(int, shownText);
        QFETCH(int, mode);
        QFETCH(QString, typeLine);
        // A tail is selected and CurrentTailStem is set, but the lookup text has only the word and
        // the type: neither the tail nor the marks narrow it.
        SearchField f = Field(kTwoTails, 2);
        f.Mode = mode;
        f.CurrentTailStem = "ab";
        f.LookupWord = "o'clock";
        f.ShownText = shownText;
        // The extra brackets around the expected list are needed because QCOMPARE is a macro, and
        // the preprocessor would split its arguments at the commas inside the braces.
        QCOMPARE(WordQuery(Prepared(f), NoReader).SQL, (QStringList {kSel, "Word='o''clock'", typeLine}));
        // A typed word in the material box loses to the lookup and runs no auxiliary query.
        f.WordBoxText = "BANK";
        QCOMPARE(WordQuery(Prepared(f), NoReader).SQL, (QStringList {kSel, "Word='o''clock'", typeLine}));
    }

    void phraseQuery_data()
    {
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<QStringList>("lines");
        {
            SearchField f = Field();
            f.Mode = 1;
            // Apart from the first line, these are the conditions the word query has for the same
            // field.
            QTest::newRow("default field")
                << Prepared(f)
                << QStringList {kPhraseSel,      "((Tail='ab') or ", "(Tail='cd'))", "and Type<>'Z'",
                                "and Type<>'G'", "and Type<>'X'",    "and Mark<>1"};
        }
        {
            SearchField f = Field(kTwoTails, 2);
            f.Mode = 1;
            f.WordBoxText = " из ОС";
            // ConspectBox tests the mark on the phrase, phrases.Konspekt, and not the one on the
            // word. In tail ab the type O phrases of abO and abO2c carry it, and the second is
            // stubborn, so only abO remains.
            f.ConspectBox = true;
            f.KromeStubbornBox = true;
            QTest::newRow("conspect box, except stubborn")
                << Prepared(f)
                << QStringList {kPhraseSel,    "Tail='ab'",  "and Type='O'", "and phrases.Konspekt=True",
                                "and Mark<>1", "and Mark<>2"};
            // Under the stubborn coverage the conspect box still counts, ConspectField does not.
            f.StubbornField = true;
            // KromeStubbornBox is still checked, and as in the word query Mark=2 takes the place
            // of Mark<>2. The order differs, though: here the learnt exclusion comes before the
            // coverage line.
            f.ConspectField = false;
            QTest::newRow("stubborn coverage")
                << Prepared(f)
                << QStringList {kPhraseSel,    "Tail='ab'", "and Type='O'", "and phrases.Konspekt=True",
                                "and Mark<>1", "and Mark=2"};
        }
        {
            SearchField f = Field(kTwoTails, 1);
            f.Mode = 1;
            f.TailsCondition = "((Tail='ab') or (Tail='cd'))";
            f.WordBoxText = " из ДС";
            f.XCheck = true;
            // With both mark exclusions off the text ends at the type line. No phrase of a learnt
            // word appears even so, because the only one in the fixture is of type O.
            f.KromeUsvoennogoBox = false;
            QTest::newRow("list, DS with Q and X")
                << Prepared(f)
                << QStringList {kPhraseSel, "((Tail='ab') or (Tail='cd'))",
                                "and ((Type='D') or (Type='Q') or (Type='X'))"};
        }
        {
            SearchField f = Field({" любой", " список"}, 0);
            f.Mode = 1;
            QTest::newRow("any tail of a store without tails")
                << Prepared(f)
                << QStringList {kPhraseSel, "((Tail=''))", "and Type<>'Z'", "and Type<>'G'",
                                "and Type<>'X'", "and Mark<>1"};
        }
    }
    void phraseQuery()
    {
        QFETCH(SearchField, field);
        QFETCH(QStringList, lines);
        const DrillQuery q = PhraseQuery(field, NoReader);
        QCOMPARE(q.SQL, lines);
        // Both builders are compared with the same lines, as in wordQuery, so neither can change
        // without the other.
        QCOMPARE(PlainPhraseQuery(field), lines);
        QVERIFY(PhraseQueryRows.contains(QTest::currentDataTag()));
        QCOMPARE(Words(m_db, q.SQL), PhraseQueryRows.value(QTest::currentDataTag()));
    }

    void tailsCondition_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QString>("condition");
        // Only real tails are given here, without the two special box entries, and the flags match
        // the names by position.
        const QStringList three {"ab", "cd", "ef"};
        QTest::newRow("two of three")
            << three << QList<bool> {true, true, false} << "((Tail='ab') or (Tail='cd'))";
        // The unchecked name in the middle must leave neither an empty term nor a second "or".
        QTest::newRow("first and last")
            << three << QList<bool> {true, false, true} << "((Tail='ab') or (Tail='ef'))";
        QTest::newRow("digit kept") << QStringList {"ab", "cd1"} << QList<bool> {true, true}
                                    << "((Tail='ab') or (Tail='cd1'))";
        // Names are taken whole, whatever their length; a one-letter tail and a six-letter one are
        // handled alike.
        QTest::newRow("whole codes of any length")
            << QStringList {"ab0", "cde", "harbor", "x"} << QList<bool> {true, true, true, true}
            << "((Tail='ab0') or (Tail='cde') or (Tail='harbor') or (Tail='x'))";
        // A single tail keeps the outer bracket, so the condition has the same shape for any
        // number of tails.
        QTest::newRow("one") << three << QList<bool> {false, true, false} << "((Tail='cd'))";
        // With nothing checked an empty bracket would be a syntax error. Comparing with an empty
        // string keeps the condition valid and gives the same text as a box without tails.
        QTest::newRow("none matches nothing") << three << QList<bool> {false, false, false} << "((Tail=''))";
        QTest::newRow("quote doubled") << QStringList {"'b"} << QList<bool> {true} << "((Tail='''b'))";
    }
    void tailsCondition()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, checked);
        QFETCH(QString, condition);
        QCOMPARE(BuildTailsCondition(names, checked), condition);
    }

    // OK: two of three tails checked gives " список" and its condition in the query.
    void okWithTwoOfThreeTails()
    {
        SearchField f = Field(kThreeTails, 1);
        // mid(2) drops the two captions, so the three flags line up with ab, cd and ef2. Passing
        // the whole box would shift them by two.
        f.TailsCondition = BuildTailsCondition(kThreeTails.mid(2), {true, true, false});
        QCOMPARE(f.TailsCondition, QStringLiteral("((Tail='ab') or (Tail='cd'))"));
        const QStringList lines = WordQuery(Prepared(f), NoReader).SQL;
        QCOMPARE(lines.value(1), QStringLiteral("((Tail='ab') or (Tail='cd'))"));
    }

    void chooseVocabularies_data()
    {
        QTest::addColumn<bool>("os");
        QTest::addColumn<bool>("ds");
        QTest::addColumn<bool>("id");
        QTest::addColumn<bool>("q");
        QTest::addColumn<bool>("z");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typeLine");   // the word query's line after the tail
        // One vocabulary, or all three, corresponds to an entry of the material box: the index is
        // 0 to 3 and the label is empty. For all three with Q on, the line after the tail is the
        // first exclusion, that of Z.
        QTest::newRow("all three") << true << true << true << true << false << 0 << ""
                                   << "and Type<>'Z'";
        QTest::newRow("OS only") << true << false << false << true << false << 1 << ""
                                 << "and Type='O'";
        QTest::newRow("DS only") << false << true << false << true << false << 2 << ""
                                 << "and ((Type='D') or (Type='Q'))";
        QTest::newRow("idioms only") << false << false << true << false << false << 3 << ""
                                     << "and Type='I'";
        // Two vocabularies have no entry in the box, so the index is -1, a label names the pair,
        // and the types are listed in one bracket.
        QTest::newRow("OS+DS, Q") << true << true << false << true << false << -1 << " ОС+ДС"
                                  << "and ((Type='O') or (Type='D') or (Type='Q'))";
        QTest::newRow("OS+DS") << true << true << false << false << false << -1 << " ОС+ДС"
                               << "and ((Type='O') or (Type='D'))";
        QTest::newRow("OS+idioms, Q") << true << false << true << true << false << -1 << " ОС+ид."
                                      << "and ((Type='O') or (Type='I') or (Type='V'))";
        QTest::newRow("DS+idioms, Q") << false << true << true << true << false << -1 << " ДС+ид."
                                      << "and ((Type='I') or (Type='D') or (Type='Q') or (Type='V'))";
        // None of the three vocabularies is checked, only special kinds. Q then brings both types
        // Q and V, as it does for all words.
        QTest::newRow("special, Q and Z") << false << false << false << true << true << -1 << " спец."
                                          << "and ((Type='Q') or (Type='V') or (Type='Z'))";
        // With Q off there is no first type for the " or " pieces to follow. The term Type=' '
        // fills that place, keeps the bracket valid and matches no type in the fixture.
        QTest::newRow("special, Z only") << false << false << false << false << true << -1 << " спец."
                                         << "and ((Type=' ') or (Type='Z'))";
    }
    void chooseVocabularies()
    {
        QFETCH(bool, os);
        QFETCH(bool, ds);
        QFETCH(bool, id);
        QFETCH(bool, q);
        QFETCH(bool, z);
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(QString, typeLine);

        SearchField f = Field(kTwoTails, 2);
        f.OSBox = os;
        f.DSBox = ds;
        f.IdiomBox = id;
        f.QCheck = q;
        f.ZCheck = z;
        // The material starts as OS, so a result for another vocabulary has to come from the check
        // boxes and not from the old caption.
        f.WordBoxText = " из ОС";
        const VocabularyChoice c = ChooseVocabularies(f);
        QCOMPARE(c.MixedVocabulary, index < 0);
        QCOMPARE(c.WordBoxIndex, index);
        QCOMPARE(c.Label, label);

        // Apply the choice as OK does and build the next step's query.
        f.MixedVocabulary = c.MixedVocabulary;
        // The label and the condition belong to a mix; otherwise WordBoxIndex is a valid position
        // in the box. In the mixed rows it is -1 and must not be used as an index.
        if (c.MixedVocabulary) {
            f.WordBoxText = c.Label;
            f.TypesCondition = c.TypesCondition;
        } else {
            f.WordBoxText = WordBoxEntries(false)[c.WordBoxIndex];
        }
        // Prepared runs after the material text is set, because the extra types depend on it:
        // computed for OS, the Q box would have added nothing.
        const QStringList lines = WordQuery(Prepared(f), NoReader).SQL;
        QCOMPARE(lines.value(2), typeLine);
    }

    void noTypeChosen()
    {
        SearchField f;
        // These boxes are cleared explicitly, while Z, G and X are left at their defaults, which
        // must be off for the first check to hold.
        f.OSBox = f.DSBox = f.IdiomBox = f.QCheck = false;
        QVERIFY(NoTypeChosen(f));
        // One special kind on its own already counts as a choice, even with all three vocabularies
        // unchecked.
        f.XCheck = true;
        QVERIFY(!NoTypeChosen(f));
    }
};

// The guiless main runs the tests under QCoreApplication, so no display is needed. The moc output
// is included at the end because the Q_OBJECT class is defined in this source file and must be
// complete by then.
QTEST_GUILESS_MAIN(TestQueries)
#include "tst_queries.moc"
