#include "drill/PhraseMode.h"

#include "drill/WordMode.h"
#include "store/Database.h"

bool HighlightDone = false;

void BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit)
{
    list.clear();
    const int tail = q.fieldIndex(QStringLiteral("Tail"));
    const int word = q.fieldIndex(QStringLiteral("Word"));
    const int wnomer = q.fieldIndex(QStringLiteral("WNomer"));
    const int transcription = q.fieldIndex(QStringLiteral("Transcription"));
    const int type = q.fieldIndex(QStringLiteral("Type"));
    const int root = q.fieldIndex(QStringLiteral("Root"));
    const int phrase = q.fieldIndex(QStringLiteral("Phrase"));
    const int meaning = q.fieldIndex(QStringLiteral("Meaning"));
    const int mark = q.fieldIndex(QStringLiteral("Mark"));
    const int konspekt = q.fieldIndex(QStringLiteral("Konspekt"));
    list.reserve(q.recordCount());
    bool first = true;
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.asString(phrase);
        if (!first && text.isEmpty())
            continue;
        first = false;
        RandomWord r;
        r.Tail = q.asString(tail);
        r.Word = CutTo(q.asString(word), WordLength);
        r.WNomer = q.asInteger(wnomer);
        r.Transcription = CutTo(q.asString(transcription), WordLength);
        r.WordType = q.asString(type).left(1);
        r.Root = q.asInteger(root);
        r.Phrase = CutTo(text, PhraseLength);
        r.Meaning = q.asInteger(meaning);
        r.Usvoeno = q.asInteger(mark);
        r.Conspect = q.asInteger(konspekt) == 1;
        list.append(std::move(r));
    }
    if (limit.On) {
        PhraseCountList.clear();
        PhraseListActive = true;
    }
}

void RebuildPhraseWorkList(Query& q, const QStringList& sql, const PhraseLimit& limit)
{
    WorkListStale = true;
    q.close();
    q.SQL = sql;
    q.open();
    BuildPhraseWorkList(WorkList, q, limit);
    WorkListStale = false;
}

bool CountPhraseOf(const QString& word, int limit)
{
    for (PhraseCount& node : PhraseCountList) {
        if (node.Word == word)
            return ++node.Count <= limit;
    }
    PhraseCountList << PhraseCount{CutTo(word, WordLength), 1};
    return 1 <= limit;
}

// The list ran empty: the next round, from the rows of the same query.
static void EndRound(Query& q, const PhraseLimit& limit)
{
    ++RoundNumber;
    RoundChanged = true;
    BuildPhraseWorkList(WorkList, q, limit);
}

bool DrawNewPhrase(Query& q, const PhraseLimit& limit, const std::function<void()>& attempt,
                   const std::function<int(int)>& pick)
{
    if (q.recordCount() == 0 || WorkList.isEmpty())
        return false;
    for (;;) {
        if (attempt)
            attempt();
        const int n = pick(WorkList.count());
        if (limit.On && !CountPhraseOf(WorkList.peek(n).Word, limit.Limit)) {
            // Over the limit: out of this round unseen.
            WorkList.take(n);
            if (WorkList.isEmpty())
                EndRound(q, limit);
            continue;
        }
        RandomWord r = WorkList.take(n);
        MakePhraseCurrent(r);
        r.PNomer = RoundNumber;
        PushHistory(r);
        if (WorkList.isEmpty())
            EndRound(q, limit);
        return true;
    }
}

void MakePhraseCurrent(const RandomWord& r)
{
    MakeCurrent(r);
    CurrentPhrase = r.Phrase;
    CurrentMeaning = r.Meaning;
}
