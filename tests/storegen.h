#pragma once
// A large learner's store made straight in SQL, for the tests and benchmarks
// of backups: `words` words in tails of 500, `phrasesPerWord` phrases of each,
// `logPerWord` review-log rows of each, every seventh word marked. Throws
// DbError.
#include "review/ReviewStore.h"
#include "store/Database.h"

inline void MakeGeneratedStore(const QString& path, int words, int phrasesPerWord, int logPerWord)
{
    Database db;
    db.open(path);
    db.ensureSchema();
    review::EnsureReviewTables(db);
    const auto numbers = [](qint64 n) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(n - 1);
    };
    db.transaction([&] {
        db.exec(numbers(words)
                + "INSERT INTO voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect, Mark) "
                  "SELECT i / 500 + 1, printf('t%03d', i / 500 + 1), i % 500 + 1, 'word' || i, 'w3:d', "
                  "'O', 0, i % 3 = 0, i % 7 = 0 FROM n");
        db.exec(numbers(qint64(words) * phrasesPerWord)
                + QStringLiteral("INSERT INTO phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, "
                                 "Phrase, Konspekt) SELECT (i / %1) / 500 + 1, (i / %1) % 500 + 1, "
                                 "'word' || (i / %1), i % 3 + 1, i % %1 + 1, 'The word' || (i / %1) || "
                                 "' stands in example ' || i || ', a phrase of some length as the "
                                 "material has them.', 0 FROM n")
                      .arg(phrasesPerWord));
        db.exec(numbers(qint64(words) * logPerWord)
                + QStringLiteral("INSERT INTO review_log (TN, WNomer, Word, ReviewedAt, Rating) "
                                 "SELECT (i / %1) / 500 + 1, (i / %1) % 500 + 1, 'word' || (i / %1), "
                                 "1700000000 + (i * 7919) % 30000000, i % 4 + 1 FROM n")
                      .arg(logPerWord));
    });
}
