#pragma once
// A store as it was before review mode: voc and phrases only, `words` words
// per tail in tails 1 "ab" and 2 "cd" (word N is w'N), for the tests of the
// review tables.
#include <QString>

#include "store/Database.h"

inline void MakeOldStore(Database& db, int words)
{
    db.ensureSchema();
    db.begin();
    for (int tn = 1; tn <= 2; ++tn)
        for (int i = 1; i <= words; ++i)
            db.exec(QString("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, "
                            "Conspect, Mark) values (%1, '%2', %3, 'w''%3', 'tr', 'O', 0, 0, 0)")
                        .arg(tn)
                        .arg(tn == 1 ? "ab" : "cd")
                        .arg(i));
    db.commit();
}
