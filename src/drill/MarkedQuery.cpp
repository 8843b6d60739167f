/*
 * Assembles the list query for words of one mark as lines of SQL text: a base statement, then
 * conditions that bring their own leading "and", then an optional sort. MarkedQuery picks between
 * two sets of conditions: the ticked tails and kinds, or the tails of the main window's box with
 * no kind condition. Tail names from either source go through TailAlternatives, which doubles
 * their quotes.
 */
#include "drill/MarkedQuery.h"

#include "drill/Queries.h"
#include "store/Database.h"

namespace {

// The text every tail and kind line starts with; a separator goes in only
// once something has been appended after it.
constexpr int kOpeningLength = 13;

// The length test stands in for a first-item flag: the opening text is 13 characters long, so
// "ab", "cd" gives " and ((Tail='ab') or (Tail='cd'))". An empty list leaves (Tail='').
QString TailAlternatives(const QStringList& names)
{
    QString s = QStringLiteral(" and ((Tail='");
    for (const QString& name : names) {
        if (s.size() > kOpeningLength)
            s += QStringLiteral("') or (Tail='");
        s += TwoQuotes(name);
    }
    return s + QStringLiteral("'))");
}

}   // namespace

QString MarkedBaseStatement(int mark)
{
    return QStringLiteral("Select * from voc where Mark=") + QString::number(mark);
}

QString MarkedTailLine(const QStringList& checkedTails)
{
    if (checkedTails.isEmpty())
        return QStringLiteral(" and Tail='xxx'");
    return TailAlternatives(checkedTails);
}

QString MarkedKindLine(const MarkedFilter& f)
{
    const bool anyVocabulary = f.OSBox || f.DSBox || f.IdiomBox;
    const struct {
        bool on;
        const char* letters;
    } steps[] = {
        {f.OSBox, "O"},
        {f.DSBox, "D"},
        {f.IdiomBox, "I"},
        {f.QCheck && f.DSBox, "Q"},
        {f.QCheck && f.IdiomBox, "V"},
        {f.QCheck && !anyVocabulary, "Q') or (Type='V"},
        {f.ZCheck, "Z"},
        {f.GCheck, "G"},
        {f.XCheck, "X"},
    };
    QString s = QStringLiteral(" and ((Type='");
    bool appended = false;
    for (const auto& step : steps) {
        // The step after an appending one writes the separator even when it is off itself, so O
        // alone gives " and ((Type='O') or (Type=''))".
        if (appended && s.size() > kOpeningLength)
            s += QStringLiteral("') or (Type='");
        appended = false;
        if (step.on) {
            s += QLatin1String(step.letters);
            appended = true;
        }
    }
    return s + QStringLiteral("'))");
}

QString MarkedAllTailsLine(const QStringList& tailBoxNames)
{
    return TailAlternatives(tailBoxNames.size() >= 2 ? tailBoxNames.mid(2) : tailBoxNames);
}

QStringList MarkedQuery(const QString& NewSQL, const MarkedFilter& f)
{
    QStringList lines {NewSQL};
    if (f.SearchFieldOnly) {
        lines << MarkedTailLine(f.CheckedTails) << MarkedKindLine(f);
        if (f.ConspectBox)
            lines << QStringLiteral("and Conspect=True");
    } else {
        lines << MarkedAllTailsLine(f.TailBoxNames);
    }
    if (f.Alphabetic)
        lines << QStringLiteral("Order by Word");
    return lines;
}
