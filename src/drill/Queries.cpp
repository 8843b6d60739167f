/*
 * Builds the SQL for drawing words and phrases from the state of the search controls, plus the key
 * forms that let rows be fetched singly by rowid. WordQuery and PhraseQuery choose between a typed
 * word and the general filters, and WordQuery may put a run-through or lookup query in its place.
 * The general filters join a tail condition, a type condition and mark or conspect conditions as
 * separate lines. The fixed opening texts are shared with WordRowKeys and PhraseRowKeys, which
 * recognise a query by them.
 */
#include "drill/Queries.h"

#include "store/Database.h"

namespace {

// A text value as an SQL string literal.
QString Quoted(const QString& v)
{
    return QLatin1Char('\'') + TwoQuotes(v) + QLatin1Char('\'');
}

bool IsCapitalLatin(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// WordRowKeys compares a query's first line with this text, so a word query that should get keys
// must hold it as a line of its own.
const QString kSelectWords = QStringLiteral("Select * from voc where");
// The closing space matters: PhraseRowKeys cuts off exactly this text and puts another column list
// in front of the join.
const QString kPhraseColumns = QStringLiteral(
    "Select Tail, WNomer, Word, Transcription, Meaning, Type, Root, Phrase, Mark, phrases.Konspekt ");
const QString kPhraseJoin =
    QStringLiteral("from voc, phrases where voc.Word=phrases.Slovo and voc.WNomer=phrases.NomerSlova");
const QString kSelectPhrases = kPhraseColumns + kPhraseJoin;

// Continues an existing condition with "or". A row with WNomer 12 and tail ab gives or (Root=12
// and Tail='ab' and (Type='D' or ...)), the bracket opened in the first line closing in the third.
void AppendRelated(QStringList& lines, const QList<RelatedRow>& related)
{
    for (const RelatedRow& r : related) {
        lines << QStringLiteral("or (Root=") + QString::number(r.WNomer)
              << QStringLiteral("and Tail=") + Quoted(r.Tail)
              << QStringLiteral("and (Type='D' or Type='Q' or Type='I' or Type='V'))");
    }
}

// The typed word of the material box and, when it ends in a capital, the rows
// of its auxiliary query.
TypedWord ReadTypedWord(const SearchField& f, const RelatedRowsReader& readRelated,
                        QList<RelatedRow>& related)
{
    const TypedWord t = SplitTypedWord(f.WordBoxText);
    if (t.Capital && readRelated)
        related = readRelated(TypedWordAuxQuery(t.Word));
    return t;
}

}   // namespace

bool ManyTailsSpecified(int tailBoxIndex, int tailBoxCount)
{
    return tailBoxIndex < 2 && tailBoxCount > 1;
}

bool ManyTailsSpecified(const SearchField& f)
{
    return ManyTailsSpecified(f.TailBoxIndex, f.TailBoxNames.size());
}

QString ExtraTypesFor(MaterialKind kind, bool QCheck, bool ZCheck, bool GCheck, bool XCheck)
{
    // The pieces open with " or ", so the result must follow an alternative inside a bracket, as
    // in TypeCondition's ((Type='D') or (Type='Q') or (Type='Z')).
    QString s;
    if (QCheck) {
        switch (kind) {
        case MaterialKind::DS:
            s += QStringLiteral(" or (Type='Q')");
            break;
        case MaterialKind::Idioms:
            s += QStringLiteral(" or (Type='V')");
            break;
        case MaterialKind::All:
            s += QStringLiteral(" or (Type='Q') or (Type='V')");
            break;
        default:
            break;
        }
    }
    if (ZCheck)
        s += QStringLiteral(" or (Type='Z')");
    if (GCheck)
        s += QStringLiteral(" or (Type='G')");
    if (XCheck)
        s += QStringLiteral(" or (Type='X')");
    return s;
}

void PreparingExtraMarks(SearchField& f)
{
    // The DS case of TypeCondition reads this stored text, while the Idioms and All cases read the
    // check boxes directly, so it has to be refreshed after the kind or a box changes.
    f.ExtraTypesCondition = ExtraTypesFor(f.material(), f.QCheck, f.ZCheck, f.GCheck, f.XCheck);
}

QStringList TailCondition(const SearchField& f)
{
    const QStringList& box = f.TailBoxNames;
    const int n = box.size();
    // A condition no word meets (every tail has a name): the query of a tail
    // box that names no tail still runs and selects nothing.
    const QString noTail = QStringLiteral("((Tail=''))");
    if (n == 0)
        return {};
    if (n > 1 && f.TailBoxIndex == 1)
        return {f.TailsCondition.isEmpty() ? noTail : f.TailsCondition};
    // An index below 0 or past the end names no line and falls through to the cases below: the
    // single line, or all tails.
    if (f.TailBoxIndex >= 2 && f.TailBoxIndex < n)
        return {QStringLiteral("Tail=") + Quoted(box[f.TailBoxIndex])};
    if (n == 1)
        return {QStringLiteral("(Tail=") + Quoted(box[0]) + QStringLiteral(")")};

    // " любой": every tail entry, 2 .. n-1 (none in a store without tails).
    if (n == 2)
        return {noTail};
    QStringList lines;
    // Tails a, b, c become ((Tail='a') or (Tail='b') or (Tail='c')); the outer bracket keeps the
    // "and" conditions that follow from binding to the last tail alone.
    for (int k = 2; k < n; ++k) {
        const QString piece = QStringLiteral("(Tail=") + Quoted(box[k]) + QStringLiteral(")");
        const bool first = k == 2, last = k == n - 1;
        if (first && last)
            lines << QStringLiteral("(") + piece + QStringLiteral(")");
        else if (first)
            lines << QStringLiteral("(") + piece + QStringLiteral(" or ");
        else if (last)
            lines << piece + QStringLiteral(")");
        else
            lines << piece + QStringLiteral(" or");
    }
    return lines;
}

QStringList TypeCondition(const SearchField& f)
{
    // TypesCondition is used as it stands, so text in it has to bring its own "and" like the other
    // cases.
    if (f.MixedVocabulary)
        return {f.TypesCondition};
    switch (f.material()) {
    case MaterialKind::OS:
        return {QStringLiteral("and Type='O'")};
    case MaterialKind::DS:
        if (!f.ExtraTypesCondition.isEmpty())
            return {QStringLiteral("and ((Type='D')") + f.ExtraTypesCondition + QStringLiteral(")")};
        return {QStringLiteral("and Type='D'")};
    case MaterialKind::Idioms:
        return {f.QCheck ? QStringLiteral("and ((Type='I') or (Type='V'))") : QStringLiteral("and Type='I'")};
    // Here the boxes work by exclusion: an unticked box takes its types out, and with all four
    // ticked the list is empty and no type is ruled out.
    case MaterialKind::All: {
        QStringList lines;
        if (!f.QCheck)
            lines << QStringLiteral("and Type<>'V' and Type<>'Q'");
        if (!f.ZCheck)
            lines << QStringLiteral("and Type<>'Z'");
        if (!f.GCheck)
            lines << QStringLiteral("and Type<>'G'");
        if (!f.XCheck)
            lines << QStringLiteral("and Type<>'X'");
        return lines;
    }
    case MaterialKind::Mixed:
    case MaterialKind::TypedWord:
        break;
    }
    return {};
}

TypedWord SplitTypedWord(const QString& typedText)
{
    int i = 0;
    while (i < typedText.size() && typedText[i] == QLatin1Char(' '))
        ++i;
    const QString w = typedText.mid(i);
    TypedWord t;
    // Tested before lower-casing: "  abC" gives the word abc with Capital set. A trailing space
    // stays in the word and, being the last character, leaves Capital clear.
    t.Capital = !w.isEmpty() && IsCapitalLatin(w.back());
    t.Word = w.toLower();
    return t;
}

QStringList TypedWordAuxQuery(const QString& word)
{
    return {QStringLiteral("Select WNomer, Tail from voc where"), QStringLiteral("Word=") + Quoted(word)};
}

QStringList TypedWordQuery(const QString& word, const QList<RelatedRow>& related)
{
    QStringList lines {kSelectWords, QStringLiteral("Word=") + Quoted(word)};
    AppendRelated(lines, related);
    return lines;
}

QStringList RunThroughQuery(const SearchField& f, bool* materialToOS)
{
    QStringList lines {kSelectWords, QStringLiteral("Tail=") + Quoted(f.CurrentTailStem)};
    bool toOS = false;
    switch (f.material()) {
    case MaterialKind::OS:
        lines << QStringLiteral("and Type='O'");
        break;
    case MaterialKind::DS:
        lines << QStringLiteral("and (Type='D' or Type='Q' or Type='I' or Type='V')");
        break;
    case MaterialKind::Idioms:
        lines << QStringLiteral("and (Type='I' or Type='V')");
        break;
    // Kinds without a run-through of their own fall back to type O, and the flag lets the caller
    // follow that change.
    default:
        toOS = true;
        lines << QStringLiteral("and Type='O'");
        break;
    }
    if (f.ConspectField)
        lines << QStringLiteral("and Conspect=True");
    if (f.StubbornField)
        lines << QStringLiteral("and Mark=2");
    if (materialToOS)
        *materialToOS = toOS;
    return lines;
}

QStringList LookupQuery(const QString& LookupWord, int ShownText)
{
    // The test is on the first digit, so 4, 41 and 42 all count as additional vocabulary, while 0
    // to 3 give type O.
    const bool additional = QString::number(ShownText).startsWith(QLatin1Char('4'));
    return {kSelectWords, QStringLiteral("Word=") + Quoted(LookupWord),
            additional ? QStringLiteral("and Type<>'O'") : QStringLiteral("and Type='O'")};
}

QStringList PlainWordQuery(const SearchField& f)
{
    QStringList lines {kSelectWords};
    lines << TailCondition(f) << TypeCondition(f);
    if (f.ConspectField)
        lines << QStringLiteral("and Conspect=True");
    if (f.StubbornField)
        lines << QStringLiteral("and Mark=2");
    if (f.KromeUsvoennogoBox)
        lines << QStringLiteral("and Mark<>1");
    // Skipped when stubborn words are asked for, because Mark=2 and Mark<>2 together would select
    // nothing.
    if (f.KromeStubbornBox && !f.StubbornField)
        lines << QStringLiteral("and Mark<>2");
    return lines;
}

QStringList PlainPhraseQuery(const SearchField& f)
{
    QStringList lines {kSelectPhrases + QStringLiteral(" and Phrase<>'' and")};
    lines << TailCondition(f) << TypeCondition(f);
    if (f.ConspectBox)
        lines << QStringLiteral("and phrases.Konspekt=True");
    if (f.KromeUsvoennogoBox)
        lines << QStringLiteral("and Mark<>1");
    if (f.StubbornField)
        lines << QStringLiteral("and Mark=2");
    else if (f.KromeStubbornBox)
        lines << QStringLiteral("and Mark<>2");
    return lines;
}

QStringList TypedPhraseQuery(const QString& word, bool ConspectBox, const QList<RelatedRow>& related)
{
    // The bracket opened here and closed in the last line holds the related alternatives inside
    // the table join; without it an "or" would pair their words with unrelated phrases.
    QStringList lines {kSelectPhrases + QStringLiteral(" and"), QStringLiteral("(Word=") + Quoted(word)};
    if (ConspectBox)
        lines << QStringLiteral("and phrases.Konspekt=True");
    AppendRelated(lines, related);
    lines << QStringLiteral(")");
    return lines;
}

DrillQuery WordQuery(const SearchField& f, const RelatedRowsReader& readRelated)
{
    DrillQuery q;
    const bool runThrough = f.Mode == 2;
    const bool lookup = !f.LookupWord.isEmpty();
    if (f.material() == MaterialKind::TypedWord) {
        q.TypedWord = true;
        QList<RelatedRow> related;
        // The auxiliary query is only worth running when this form is the one used.
        const TypedWord t =
            (runThrough || lookup) ? SplitTypedWord(f.WordBoxText) : ReadTypedWord(f, readRelated, related);
        q.TypedWordCapital = t.Capital;
        q.SQL = TypedWordQuery(t.Word, related);
    } else {
        q.SQL = PlainWordQuery(f);
    }
    // Later assignments win: a lookup replaces a run-through, which replaces the typed or plain
    // query, yet TypedWord and TypedWordCapital keep what the material gave.
    if (runThrough)
        q.SQL = RunThroughQuery(f, &q.MaterialToOS);
    if (lookup)
        q.SQL = LookupQuery(f.LookupWord, f.ShownText);
    return q;
}

DrillQuery PhraseQuery(const SearchField& f, const RelatedRowsReader& readRelated)
{
    DrillQuery q;
    if (f.material() == MaterialKind::TypedWord) {
        q.TypedWord = true;
        QList<RelatedRow> related;
        const TypedWord t = ReadTypedWord(f, readRelated, related);
        q.TypedWordCapital = t.Capital;
        q.SQL = TypedPhraseQuery(t.Word, f.ConspectBox, related);
    } else {
        q.SQL = PlainPhraseQuery(f);
    }
    return q;
}

// The key forms select the same tables' columns as the queries they stand
// for (a column of voc and one of phrases that no index holds), so the
// engine walks the rows by the same plan and in the same order.
RowKeys WordRowKeys(const QStringList& sql)
{
    RowKeys k;
    if (sql.isEmpty() || sql.first() != kSelectWords)
        return k;
    k.SQL = sql;
    k.KeySQL = sql;
    // The conditions stay untouched, so the keys list the same rows: with "Word='ab'" as the
    // second line, the key query reads "Select rowid, Mark from voc where Word='ab'".
    k.KeySQL.first() = QStringLiteral("Select rowid, Mark from voc where");
    k.Keys = 1;
    k.Kept = {QStringLiteral("Mark")};
    k.RowSQL = QStringLiteral("Select * from voc where rowid=?1");
    return k;
}

RowKeys PhraseRowKeys(const QStringList& sql)
{
    RowKeys k;
    if (sql.isEmpty() || !sql.first().startsWith(kSelectPhrases))
        return k;
    k.SQL = sql;
    k.KeySQL = sql;
    k.KeySQL.first() = QStringLiteral("Select voc.rowid, phrases.rowid, Mark, Phrase<>'' ")
        + sql.first().mid(kPhraseColumns.size());
    k.Keys = 2;
    // The nameless second value is Phrase<>'', which BuildPhraseRecords reads by position to pass
    // over rows with empty phrases.
    k.Kept = {QStringLiteral("Mark"), QString()};
    // The columns and their order match the full query, so positions found with fieldIndex also
    // fit a row read by its keys.
    k.RowSQL = kPhraseColumns + QStringLiteral("from voc, phrases where voc.rowid=?1 and phrases.rowid=?2");
    return k;
}
