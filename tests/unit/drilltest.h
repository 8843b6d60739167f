#pragma once
// A scratch store and a drill for the drill tests that run without windows.
#include <QStringList>
#include <QTemporaryDir>
#include <type_traits>

#include "drill/Drill.h"
#include "drill/WorkList.h"
#include "store/Database.h"

// Opens the store of the folder with its tables; false when the folder is not there.
inline bool OpenScratchStore(const QTemporaryDir& dir, Database& db)
{
    if (!dir.isValid())
        return false;
    db.open(dir.filePath("LexorinDB.db"));
    db.ensureSchema();
    return true;
}

// A drill as the program has it after the clear operations: round 1, the
// history erased, nothing current.
inline Drill ClearedDrill()
{
    Drill d;
    d.ClearDrill();
    return d;
}

// One text field of every record, in order: Fields(records, &RandomWord::Word).
inline QStringList Fields(const QList<RandomWord>& records, QString RandomWord::*field)
{
    QStringList list;
    for (const RandomWord& r : records)
        list << r.*field;
    return list;
}

// Sets one field of the drill's current word, as a test places a word
// without drawing it: SetCurrent(drill, &RandomWord::Word, "apple").
template <typename T>
inline void SetCurrent(Drill& d, T RandomWord::*field, const std::type_identity_t<T>& value)
{
    RandomWord w = d.Current();
    w.*field = value;
    d.MakePhraseCurrent(w);
}

// The Word column of every row a query gives, in its order.
inline QStringList QueryWords(Database& db, const QStringList& sql)
{
    Query q(db);
    q.SQL = sql;
    q.open();
    QStringList words;
    for (q.first(); !q.eof(); q.next())
        words << q.asString("Word");
    return words;
}

// The drill's own state, for a test to set up a state no step makes
// directly: DrillPoke(drill).RoundNumber = 3.
struct DrillPoke {
    explicit DrillPoke(Drill& d)
        : RoundNumber(d.m_roundNumber), RoundChanged(d.m_roundChanged), HistoryPos(d.m_historyPos),
          History(d.m_history), WorkList(d.m_workList), WorkListStale(d.m_workListStale),
          PhraseListActive(d.m_phraseListActive), PhraseCountList(d.m_phraseCountList),
          LookedUp(d.m_lookedUp), RelatedMode(d.m_relatedMode), MeaningShown(d.m_meaningShown),
          HighlightDone(d.m_highlightDone), LastPhrase(d.m_lastPhrase), ExampleRound(d.m_exampleRound),
          ExamplesFresh(d.m_examplesFresh), ExamplesShown(d.m_examplesShown)
    {
    }
    int& RoundNumber;
    bool& RoundChanged;
    int& HistoryPos;
    QVector<RandomWord>& History;
    WorkListRing& WorkList;
    bool& WorkListStale;
    bool& PhraseListActive;
    QList<PhraseCount>& PhraseCountList;
    bool& LookedUp;
    bool& RelatedMode;
    bool& MeaningShown;
    bool& HighlightDone;
    QString& LastPhrase;
    int& ExampleRound;
    bool& ExamplesFresh;
    bool& ExamplesShown;
};
