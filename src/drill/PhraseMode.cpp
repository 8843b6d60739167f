/*
 * Turns the rows of the phrase query into a work list and draws phrases from it until it runs
 * empty, when the round number rises and the list is refilled from the same open query.
 * RebuildPhraseWorkList runs the query and fills the list; DrawNewPhrase then picks, checks the
 * per-word limit through CountPhraseOf, makes the accepted record current and puts it into the
 * history. The query must stay open between draws, because the end of a round reads its rows
 * again.
 */
#include "drill/Drill.h"

#include "drill/Queries.h"
#include "store/Database.h"

namespace {

// The columns of the phrase query a record takes.
struct PhraseColumns {
    int tail, word, wnomer, transcription, type, root, phrase, meaning, mark, konspekt;
};

// A phrase record from a row's values, `text(column)` and `integer(column)`.
template <typename Text, typename Integer>
RandomWord PhraseRecord(const PhraseColumns& c, const Text& text, const Integer& integer)
{
    RandomWord r;
    r.Tail = text(c.tail);
    r.Word = CutTo(text(c.word), WordLength);
    r.WNomer = integer(c.wnomer);
    r.Transcription = CutTo(text(c.transcription), WordLength);
    r.WordType = text(c.type).left(1);
    r.Root = integer(c.root);
    r.Phrase = CutTo(text(c.phrase), PhraseLength);
    r.Meaning = integer(c.meaning);
    r.Usvoeno = integer(c.mark);
    r.Conspect = integer(c.konspekt) == 1;
    return r;
}

}   // namespace

void BuildPhraseRecords(WorkListRing& list, Query& q)
{
    list.clear();
    // The column positions are copied into the reader below, which still needs them after this
    // function has returned.
    const PhraseColumns c {q.fieldIndex(QStringLiteral("Tail")),
                           q.fieldIndex(QStringLiteral("Word")),
                           q.fieldIndex(QStringLiteral("WNomer")),
                           q.fieldIndex(QStringLiteral("Transcription")),
                           q.fieldIndex(QStringLiteral("Type")),
                           q.fieldIndex(QStringLiteral("Root")),
                           q.fieldIndex(QStringLiteral("Phrase")),
                           q.fieldIndex(QStringLiteral("Meaning")),
                           q.fieldIndex(QStringLiteral("Mark")),
                           q.fieldIndex(QStringLiteral("Konspekt"))};
    if (std::shared_ptr<const KeyedRows> rows = q.keyedRows()) {
        // The rows' numbers only, a record read when it is picked; whether a
        // row has a phrase was kept with its keys.
        list.keepRows(rows, [c](const KeyedRows& rows, int row) {
            QVector<QVariant> values;
            rows.read(row, values);
            return PhraseRecord(
                c, [&](int i) { return ValueText(values[i]); },
                [&](int i) { return ValueInteger(values[i]); });
        });
        for (int row = 0; row < rows->count(); ++row) {
            // Kept value 1 is the Phrase<>'' column set up by PhraseRowKeys. Row 0 goes in
            // whatever it holds, so a query with rows does not give an empty list.
            if (row == 0 || rows->kept(row, 1) == 1)
                list.appendRow(row);
        }
        return;
    }
    list.reserve(q.recordCount());
    bool first = true;
    for (q.first(); !q.eof(); q.next()) {
        if (!first && q.asString(c.phrase).isEmpty())
            continue;
        first = false;
        list.append(PhraseRecord(
            c, [&](int i) { return q.asString(i); }, [&](int i) { return q.asInteger(i); }));
    }
}

void Drill::BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit)
{
    BuildPhraseRecords(list, q);
    if (limit.On) {
        m_phraseCountList.clear();
        m_phraseListActive = true;
    }
}

void Drill::RebuildPhraseWorkList(Query& q, const QStringList& sql, const PhraseLimit& limit)
{
    // Set before the query is touched, so an exception from open() or the build leaves the list
    // marked stale.
    m_workListStale = true;
    q.close();
    q.SQL = sql;
    q.Keys = PhraseRowKeys(sql);
    q.open();
    BuildPhraseWorkList(m_workList, q, limit);
    m_workListStale = false;
}

bool Drill::CountPhraseOf(const QString& word, int limit)
{
    // The list is searched through an index of its words, made again when
    // the list was changed behind it.
    auto found = m_phraseCountIndex.constFind(word);
    // A miss stands while index and list have the same size, a hit while its node still holds the
    // word. Once a filled list has been cleared neither condition holds, and the index is made
    // anew.
    if (found == m_phraseCountIndex.cend()
            ? m_phraseCountIndex.size() != m_phraseCountList.size()
            : (*found >= m_phraseCountList.size() || m_phraseCountList.at(*found).Word != word)) {
        m_phraseCountIndex.clear();
        for (qsizetype i = m_phraseCountList.size() - 1; i >= 0; --i)
            m_phraseCountIndex[m_phraseCountList.at(i).Word] = i;   // the first node of a word wins
        found = m_phraseCountIndex.constFind(word);
    }
    // The count goes up even past the limit: with limit 3 the fourth phrase makes it 4 and gives
    // false.
    if (found != m_phraseCountIndex.cend())
        return ++m_phraseCountList[*found].Count <= limit;
    const PhraseCount node {CutTo(word, WordLength), 1};
    m_phraseCountIndex.insert(node.Word, m_phraseCountList.size());
    m_phraseCountList << node;
    return 1 <= limit;
}

void Drill::EndPhraseRound(Query& q, const PhraseLimit& limit)
{
    ++m_roundNumber;
    m_roundChanged = true;
    BuildPhraseWorkList(m_workList, q, limit);
}

bool Drill::DrawNewPhrase(Query& q, const PhraseLimit& limit, const std::function<void()>& attempt,
                          const std::function<int(int)>& pick)
{
    if (q.recordCount() == 0 || m_workList.isEmpty())
        return false;
    // The loop ends because a refilled list comes with an empty count list, so its first pick
    // counts as 1, which is within a limit of 1 or more.
    for (;;) {
        if (attempt)
            attempt();
        const int n = pick(m_workList.count());
        if (limit.On && !CountPhraseOf(m_workList.peek(n).Word, limit.Limit)) {
            // Over the limit: out of this round unseen.
            m_workList.take(n);
            if (m_workList.isEmpty())
                EndPhraseRound(q, limit);
            continue;
        }
        RandomWord r = m_workList.take(n);
        MakePhraseCurrent(r);
        // Stamped before EndPhraseRound can raise m_roundNumber, so the last phrase of a round is
        // filed under the round it was drawn in.
        r.PNomer = m_roundNumber;
        PushHistory(r);
        if (m_workList.isEmpty())
            EndPhraseRound(q, limit);
        return true;
    }
}

void Drill::MakePhraseCurrent(const RandomWord& r)
{
    MakeCurrent(r);
    m_current.Phrase = r.Phrase;
    m_current.Meaning = r.Meaning;
}
