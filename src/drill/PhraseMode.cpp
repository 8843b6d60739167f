#include "drill/Drill.h"

#include "store/Database.h"

void BuildPhraseRecords(WorkListRing& list, Query& q)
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
}

void Drill::BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit)
{
    BuildPhraseRecords(list, q);
    if (limit.On) {
        PhraseCountList.clear();
        PhraseListActive = true;
    }
}

void Drill::RebuildPhraseWorkList(Query& q, const QStringList& sql, const PhraseLimit& limit)
{
    WorkListStale = true;
    q.close();
    q.SQL = sql;
    q.open();
    BuildPhraseWorkList(WorkList, q, limit);
    WorkListStale = false;
}

bool Drill::CountPhraseOf(const QString& word, int limit)
{
    for (PhraseCount& node : PhraseCountList) {
        if (node.Word == word)
            return ++node.Count <= limit;
    }
    PhraseCountList << PhraseCount{CutTo(word, WordLength), 1};
    return 1 <= limit;
}

void Drill::EndPhraseRound(Query& q, const PhraseLimit& limit)
{
    ++RoundNumber;
    RoundChanged = true;
    BuildPhraseWorkList(WorkList, q, limit);
}

bool Drill::DrawNewPhrase(Query& q, const PhraseLimit& limit, const std::function<void()>& attempt,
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
                EndPhraseRound(q, limit);
            continue;
        }
        RandomWord r = WorkList.take(n);
        MakePhraseCurrent(r);
        r.PNomer = RoundNumber;
        PushHistory(r);
        if (WorkList.isEmpty())
            EndPhraseRound(q, limit);
        return true;
    }
}

void Drill::MakePhraseCurrent(const RandomWord& r)
{
    MakeCurrent(r);
    CurrentPhrase = r.Phrase;
    CurrentMeaning = r.Meaning;
}
