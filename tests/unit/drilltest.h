#pragma once
// A scratch store and the drill state for the drill tests that run without
// windows.
#include <QStringList>
#include <QTemporaryDir>

#include "drill/DrillState.h"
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

// A fresh drill as after a reset: no work list, round 1, nothing looked up,
// no current word or phrase, the history erased.
inline void ResetDrill()
{
    WorkList.clear();
    WorkListStale = true;
    RoundNumber = 1;
    RoundChanged = false;
    LookupWord.clear();
    LookupIndex.clear();
    PhraseCountList.clear();
    PhraseListActive = false;
    CurrentWord.clear();
    CurrentPhrase.clear();
    CurrentMeaning = 0;
    BackForwardErase();
}

// One text field of every record, in order: Fields(records, &RandomWord::Word).
inline QStringList Fields(const QList<RandomWord>& records, QString RandomWord::*field)
{
    QStringList list;
    for (const RandomWord& r : records)
        list << r.*field;
    return list;
}
