#pragma once
// The same progress on several machines, through a folder that a file-sync
// program keeps in step. Each copy of the program writes its own journal of
// events there (Journal.h) and merges every journal into its store:
// review_log holds the union of every device's grades (each with its event's
// device and sequence number), review_state of every word touched is replayed
// from the merged log, a mark and the review settings take the latest event
// by a hybrid logical clock (the device id breaks ties). The live store never
// lives in the sync folder.
//
// Where events are made: triggers of the store (made by Sync::open) turn every
// grade inserted into review_log, every grade deleted (an undo), every mark
// changed in voc and every set of parameters kept into an event in
// sync_pending, inside the transaction of the change itself; the review
// settings, kept in a file, go through EmitSettings. Flush appends the pending
// events to the journal, synced, and only then removes them from the store: a
// crash loses none and writes none twice (an event already in the journal is
// known by its text).
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "store/LearnerMessage.h"

class Database;

namespace syncing {

// What a merge brought from one device.
struct DeviceCounts {
    QString device;   // its id
    QString name;   // its host name, as its journal gives it
    int grades = 0;
    int undos = 0;
    int marks = 0;
    int settings = 0;   // review settings and parameters
    bool any() const { return grades + undos + marks + settings > 0; }
};

// A tail another device has and this store lacks (by name and digest).
struct LackingTail {
    QString deviceName;
    QString tail;
    int tn = 0;
    QString digest;
};

struct MergeResult {
    bool ok = true;   // every journal read, the store usable
    QList<DeviceCounts> from;   // the devices that brought something, by name
    QList<LearnerMessage> problems;   // journals skipped, the own journal unwritten, ...
    QList<LackingTail> lacking;
    int flushed = 0;   // this device's events written to its journal
    bool settingsChanged = false;   // the review settings file was written
    bool parametersChanged = false;
    bool statesRebuilt = false;   // every state replayed (parameters or retention changed)
};

// "12 оценок и 3 отметки с laptop" / "12 grades and 3 marks from laptop", a
// line for each device; "Нового нет." / "Nothing new." when nothing came.
QList<LearnerMessage> MergeSummary(const MergeResult& result);
// "laptop has the tail abc (digest ...), which this store lacks."
LearnerMessage LackingTailText(const LackingTail& tail);

// The store's tails as the manifests carry them: each tail number's name and
// digest (a hash of its words, number and text, in order), in one walk over
// voc. Throws DbError.
struct TailDigest {
    int tn = 0;
    QString name;
    QString digest;
};
QList<TailDigest> TailDigests(Database& db);

// The mark of a word as the store holds it now (none: no such row), for a
// window that follows a merge. Throws DbError.
std::optional<int> StoredMark(Database& db, const QString& tail, int wnomer, const QString& word);

// The review settings changed (the file's new text): an event, when the store
// takes part in a sync. Throws DbError.
void EmitSettings(Database& db, const QByteArray& reviewSettingsText);

class Sync {
public:
    // `dataFolder`: the store's folder (the device id is kept there);
    // `folder`: the sync folder.
    Sync(Database& db, const QString& dataFolder, const QString& folder);

    // Settable before open: the machine's id file, this device's name in the
    // journal, the review settings file (written when another device's change
    // wins), the wall clock of the hybrid clock (unset: the system's).
    QString machineIdPath = QStringLiteral("/etc/machine-id");
    QString host;
    QString reviewPrefsPath;

    // The device id, the store's sync tables and triggers; the store's
    // history before the first sync becomes this device's events. False with
    // `problem` set when it could not be done (nothing changed then).
    bool open();
    const QString& device() const { return m_device; }
    LearnerMessage problem;

    // Writes the pending events to this device's journal (an empty message:
    // done, or nothing to write).
    LearnerMessage flush(int* written = nullptr);
    // Flushes, then merges every journal of the sync folder into the store in
    // one transaction: the store is as it was or merged whole.
    MergeResult merge();

    QString journalPath() const;

private:
    Database& m_db;
    QString m_dataFolder;
    QString m_folder;
    QString m_device;
    bool m_open = false;
    // What this device's journal held when last read or written.
    qint64 m_journalBytes = -1;
    qint64 m_journalLastSeq = 0;
};

// Whether the data folder is the sync folder or inside it, and what the
// learner is told then.
bool DataFolderInside(const QString& dataFolder, const QString& folder);
LearnerMessage DataFolderInsideMessage(const QString& dataFolder, const QString& folder);

}
