// The merge of another machine's journal at the scale of years of use: a
// store of WORDS words with ten review-log rows each (this device's own
// history, already in its journal), and a journal of FOREIGN grades of
// another device, one per word of the first FOREIGN words. Two figures,
// measured in turn in one process (best process CPU of 3, the store copied
// afresh before each run, the copy not timed):
// - the merge (`lexorin --sync`'s work: Sync::open, then Sync::merge: the
//   journals read and checked, the grades inserted under their event ids in
//   one transaction, the touched words' states replayed, the manifest of
//   the tails written);
// - its floor: a bare insert of the same rows (one prepared statement, every
//   column bound) and the replay of the same touched words (ReplayWords), in
//   one transaction.
// The line `ratio=...` divides the first by the second; the target is 2.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "../tests/storegen.h"
#include "review/Fsrs.h"
#include "review/ReviewStore.h"
#include "store/Statement.h"
#include "store/Database.h"
#include "sync/Journal.h"
#include "sync/Sync.h"

using namespace review;
using namespace syncing;

namespace {

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const QString Foreign(32, QLatin1Char('f'));

Event ForeignGrade(int i)
{
    Event e;
    e.seq = i + 1;
    e.key = {i / 500 + 1, i % 500 + 1, QStringLiteral("word%1").arg(i)};
    e.at = 1731000000 + qint64(i) * 13;
    e.rating = 1 + i % 4;
    e.tzOffset = 3600;
    return e;
}

struct Setup {
    QTemporaryDir dir;
    QString data() const { return dir.path() + "/data/"; }
    QString folder() const { return dir.path() + "/shared/"; }
    QString base() const { return dir.path() + "/base.db"; }
    QString work() const { return data() + "LexorinDB.db"; }
    QString machine() const { return dir.path() + "/machine-id"; }
    // The sync of the store open on `db`, opened.
    std::unique_ptr<Sync> open(Database& db) const
    {
        auto sync = std::make_unique<Sync>(db, data(), folder());
        sync->machineIdPath = machine();
        sync->host = QStringLiteral("desktop");
        sync->reviewPrefsPath = dir.path() + "/review.conf";
        if (!sync->open())
            sync.reset();
        return sync;
    }
};

void Measure(int words, int foreign)
{
    Setup s;
    QDir().mkpath(s.data());
    QDir().mkpath(s.folder());
    QFile m(s.machine());
    m.open(QIODevice::WriteOnly);
    m.write("bench machine\n");
    m.close();
    MakeGeneratedStore(s.work(), words, 0, 10);
    {
        // This device's history is in its journal already, and merged once.
        Database db;
        db.open(s.work());
        const std::unique_ptr<Sync> sync = s.open(db);
        if (!sync || !sync->merge().ok) {
            std::fprintf(stderr, "setup failed\n");
            return;
        }
    }
    QFile::copy(s.work(), s.base());
    QByteArray lines;
    std::vector<WordKey> touched;
    for (int i = 0; i < foreign; ++i) {
        const Event e = ForeignGrade(i);
        lines += JournalLine(EventText(e));
        touched.push_back(e.key);
    }
    AppendToJournal(JournalPath(s.folder(), Foreign), Foreign, QStringLiteral("laptop"), lines);

    const auto fresh = [&] {
        QFile::remove(s.work());
        QFile::copy(s.base(), s.work());
    };
    double merge = 1e9, floor = 1e9;
    for (int run = 0; run < 3; ++run) {
        fresh();
        {
            const double c0 = CpuSeconds();
            Database db;
            db.open(s.work());
            const std::unique_ptr<Sync> sync = s.open(db);
            if (!sync)
                return;
            const MergeResult r = sync->merge();
            merge = std::min(merge, CpuSeconds() - c0);
            if (!r.ok || r.from.size() != 1 || r.from[0].grades != foreign) {
                std::fprintf(stderr, "merge failed\n");
                return;
            }
        }
        fresh();
        {
            const double c0 = CpuSeconds();
            Database db;
            db.open(s.work());
            db.writeTransaction([&] {
                db.exec(QStringLiteral("Update sync_self set Applying=1"));
                Statement insert(db,
                                 "Insert into review_log (TN, WNomer, Word, ReviewedAt, Rating, "
                                 "EventDevice, EventSeq, TzOffset) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
                for (int i = 0; i < foreign; ++i) {
                    const Event e = ForeignGrade(i);
                    insert.bind(1, e.key.tn)
                        .bind(2, e.key.wnomer)
                        .bind(3, e.key.word)
                        .bind(4, e.at)
                        .bind(5, e.rating)
                        .bind(6, Foreign)
                        .bind(7, e.seq)
                        .bind(8, e.tzOffset);
                    insert.run();
                }
                ReplayWords(db, Scheduler(), touched);
                db.exec(QStringLiteral("Update sync_self set Applying=0"));
            });
            floor = std::min(floor, CpuSeconds() - c0);
        }
    }
    std::printf("words=%d log=%d foreign=%d merge=%.3fs floor=%.3fs ratio=%.2f (target 2)\n", words,
                words * 10, foreign, merge, floor, merge / floor);
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Measure(10000, 10000);
    Measure(100000, 10000);
    Measure(100000, 100000);
    return 0;
}
