#include "drill/Drill.h"

#include <algorithm>

#include "drill/Queries.h"
#include "store/Database.h"

void Drill::RebuildWorkList(Query& q, const QStringList& sql)
{
    WorkListStale = true;
    q.close();
    q.SQL = sql;
    q.Keys = WordRowKeys(sql);
    q.open();
    BuildWorkList(WorkList, q);
    WorkListStale = false;
}

bool Drill::DrawNewWord(Query& q, const PickRule& rule, bool phraseMode, bool lookingUp)
{
    // A list that ran dry without being rebuilt (a looked-up word, or the
    // query run again elsewhere with no rows) has nothing to pick.
    if (q.recordCount() == 0 || WorkList.isEmpty())
        return false;
    RandomWord r = WorkList.take(PickNumber(WorkList.count(), rule));
    MakeCurrent(r);
    if (!phraseMode) {
        r.PNomer = RoundNumber;
        r.Meaning = 0;
        r.Phrase.clear();
        PushHistory(r);
    }
    if (WorkList.isEmpty() && !lookingUp) {
        ++RoundNumber;
        RoundChanged = true;
        BuildWorkList(WorkList, q);
    }
    return true;
}

void Drill::MakeCurrent(const RandomWord& r)
{
    // The phrase and its meaning stay: a word record has none.
    const QString phrase = m_current.Phrase;
    const int meaning = m_current.Meaning;
    m_current = r;
    m_current.PNomer = 0;
    m_current.Phrase = phrase;
    m_current.Meaning = meaning;
}

RandomWord Drill::CurrentRecord() const
{
    RandomWord r = m_current;
    r.Phrase.clear();
    r.Meaning = 0;
    return r;
}

void Drill::RerunDrillQuery()
{
    if (!m_rows || m_rows->SQL.isEmpty())
        return;
    try {
        m_rows->close();
        m_rows->open();
    } catch (const DbError&) {
        WorkListStale = true;
        throw;
    }
}

RandomWord& Drill::HistoryEntry(int k)
{
    if (History.size() != HistorySize)
        BackForwardErase();
    Q_ASSERT(k >= -(HistorySize - 1) && k <= 0);
    return History[k + HistorySize - 1];
}

void Drill::PushHistory(const RandomWord& r)
{
    // Entry k + 1 into entry k for k = -100 .. -1, the oldest dropping out.
    HistoryEntry(0);   // a history of its full size
    std::rotate(History.begin(), History.begin() + 1, History.end());
    HistoryEntry(0) = r;
}

bool Drill::HistoryBackAllowed()
{
    if (HistoryPos < -(HistorySize - 2))
        return false;
    const int shown = HistoryPos >= 1 ? -1 : HistoryPos - 1;
    if (HistoryEntry(shown).Word.isEmpty())
        return false;
    return HistoryPos < 1 || !HistoryEntry(0).Word.isEmpty();
}

void Drill::HistoryStepBack()
{
    if (HistoryPos >= 1)
        HistoryPos = 0;
    --HistoryPos;
}

void Drill::HistoryStepForward()
{
    if (HistoryPos < 1)
        ++HistoryPos;
}
