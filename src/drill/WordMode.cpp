/*
 * Draws words for the drill and keeps the history of those shown. RebuildWorkList runs the query
 * and fills the work list; DrawNewWord takes records out until it is empty, then refills it for
 * the next round from the rows the query still holds. The history position is 1 for new words, 0
 * for the newest entry and negative for older ones.
 */
#include "drill/Drill.h"

#include <algorithm>

#include "drill/Queries.h"
#include "store/Database.h"

void Drill::RebuildWorkList(Query& q, const QStringList& sql)
{
    // Set before the steps that can throw, so a failing open() leaves the list flagged stale.
    m_workListStale = true;
    q.close();
    q.SQL = sql;
    q.Keys = WordRowKeys(sql);
    q.open();
    BuildWorkList(m_workList, q);
    m_workListStale = false;
}

bool Drill::DrawNewWord(Query& q, const PickRule& rule, bool phraseMode, bool lookingUp)
{
    // A list that ran dry without being rebuilt (a looked-up word, or the
    // query run again elsewhere with no rows) has nothing to pick.
    if (q.recordCount() == 0 || m_workList.isEmpty())
        return false;
    RandomWord r = m_workList.take(PickNumber(m_workList.count(), rule));
    // Made current before the history fields are filled in: PNomer carries the round number in the
    // history entry but is 0 in the current word.
    MakeCurrent(r);
    if (!phraseMode) {
        r.PNomer = m_roundNumber;
        r.Meaning = 0;
        r.Phrase.clear();
        PushHistory(r);
    }
    // The history entry was stored before this increment, so a round's last word keeps its own
    // round number. During a lookup the list stays empty and the next draw returns false.
    if (m_workList.isEmpty() && !lookingUp) {
        ++m_roundNumber;
        m_roundChanged = true;
        BuildWorkList(m_workList, q);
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
        m_workListStale = true;
        throw;
    }
}

const RandomWord& Drill::HistoryEntry(int k)
{
    return historySlot(k);
}

RandomWord& Drill::historySlot(int k)
{
    if (m_history.size() != HistorySize)
        BackForwardErase();
    Q_ASSERT(k >= -(HistorySize - 1) && k <= 0);
    // The oldest entry comes first: with 101 entries, k = -100 gives index 0 and k = 0 gives index
    // 100.
    return m_history[k + HistorySize - 1];
}

void Drill::PushHistory(const RandomWord& r)
{
    // Entry k + 1 into entry k for k = -100 .. -1, the oldest dropping out.
    historySlot(0);   // a history of its full size
    // The rotation brings the oldest entry to the end, where the new record overwrites it.
    std::rotate(m_history.begin(), m_history.begin() + 1, m_history.end());
    historySlot(0) = r;
}

bool Drill::HistoryBackAllowed()
{
    // The oldest entry has none before it, so a step back from there would leave historySlot's
    // range.
    if (m_historyPos < -(HistorySize - 2))
        return false;
    const int shown = m_historyPos >= 1 ? -1 : m_historyPos - 1;
    if (HistoryEntry(shown).Word.isEmpty())
        return false;
    return m_historyPos < 1 || !HistoryEntry(0).Word.isEmpty();
}

void Drill::HistoryStepBack()
{
    if (m_historyPos >= 1)
        m_historyPos = 0;
    --m_historyPos;
}

void Drill::HistoryStepForward()
{
    if (m_historyPos < 1)
        ++m_historyPos;
}

void Drill::MarkInHistory(const std::function<bool(const RandomWord&)>& which, int mark)
{
    for (RandomWord& entry : m_history)
        if (which(entry))
            entry.Usvoeno = mark;
}

void Drill::MarkShownHistoryEntry(int mark)
{
    if (m_history.size() != HistorySize)
        return;
    RandomWord& entry = historySlot(m_historyPos >= 1 ? 0 : m_historyPos);
    // The current word may have been replaced, for instance by a related word, and its mark must
    // not land on another word's entry.
    if (entry.Word == m_current.Word)
        entry.Usvoeno = mark;
}
