#include "drill/PhraseMode.h"

#include "drill/WordMode.h"
#include "store/Database.h"

bool HighlightDone = false;

static int Column(const Query& q, const char* name)
{
    const QString column = QString::fromLatin1(name);
    const int i = q.columnIndex(column);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return i;
}

void BuildPhraseWorkList(WorkListRing& list, Query& q, const PhraseLimit& limit)
{
    list.clear();
    const int tail = Column(q, "Tail");
    const int word = Column(q, "Word");
    const int wnomer = Column(q, "WNomer");
    const int transcription = Column(q, "Transcription");
    const int type = Column(q, "Type");
    const int root = Column(q, "Root");
    const int phrase = Column(q, "Phrase");
    const int meaning = Column(q, "Meaning");
    const int mark = Column(q, "Mark");
    const int konspekt = Column(q, "Konspekt");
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
