#pragma once
// A device's journal in the sync folder, `<device>.lxj`: its events, one line
// each, appended by that device alone. The first line names the journal's
// device and host; every line ends in a checksum of itself, so that damage is
// found. A last line without its line break (a copy in progress, a crash
// while it was written) does not count until it is whole; a damaged line
// anywhere else makes the whole journal unusable.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "review/ReviewStore.h"
#include "store/LearnerMessage.h"

namespace syncing {

// An event: made once by one device, never changed; known everywhere by its
// device and sequence number.
struct Event {
    enum class Kind : char { Grade = 'G', Mark = 'M', Undo = 'U', Parameters = 'P', Settings = 'S' };
    Kind kind = Kind::Grade;
    qint64 seq = 0;
    review::WordKey key;   // a grade, a mark
    qint64 at = 0;   // a grade: its time (UTC seconds), rating, the device's offset from UTC
    int rating = 0;
    int tzOffset = 0;
    int mark = 0;   // a mark
    qint64 clock = 0;   // a mark, parameters, settings: the hybrid logical clock (ms)
    QString refDevice;   // an undo: the grade undone
    qint64 refSeq = 0;
    QByteArray payload;   // parameters, settings: their text
    bool operator==(const Event&) const = default;
};

// The event's line without its checksum and line break, and the whole line.
QByteArray EventText(const Event& e);
QByteArray JournalLine(const QByteArray& text);
// The journal's first line.
QByteArray JournalHeader(const QString& device, const QString& host);

// The journal file of a device in a folder (ending in "/" or not).
QString JournalPath(const QString& folder, const QString& device);
// Whether a file name is a journal's: `<device>.lxj`, or a file-sync
// program's copy of one (`<device>.sync-conflict-....lxj`).
bool IsJournalName(const QString& fileName);

struct JournalRead {
    enum class Outcome { Read, Unreadable, Foreign, Damaged };
    Outcome outcome = Outcome::Read;
    QString path;
    QString device;
    QString host;
    std::vector<Event> events;   // in sequence order
    std::vector<QByteArray> texts;   // each event's text, as EventText gives it
    qint64 wholeBytes = 0;   // the bytes of whole lines
    bool cutLine = false;   // a last line not yet whole was left out
    qint64 damagedAt = 0;   // with Damaged, Foreign: where the first bad line starts
    int reason = 0;   // with Unreadable: why (errno, NotARegularFile, FileTooLarge)
};
// Reads and checks a whole journal: the events of every whole line, or an
// outcome that tells why none of them may be used. With `from` (the bytes of
// whole lines read before: a journal only grows), only the lines after them
// are read and checked, with the header; a file shorter than that is read
// whole.
JournalRead ReadJournal(const QString& path, qint64 from = 0);
// The sequence number of the journal's last whole event, read from its end
// (0: none, or no such journal; the whole file is read when its end is not
// a good line).
qint64 JournalLastSeq(const QString& path);
// What the learner is told about a journal that is skipped.
LearnerMessage JournalProblem(const JournalRead& read);

// Appends the lines (each already a JournalLine) to the device's journal,
// the header first when the file is new; a cut last line left by a crash is
// cut off first. The lines count once they are synced to the disk: the
// function returns only then. An empty message: done.
LearnerMessage AppendToJournal(const QString& path, const QString& device, const QString& host,
                               const QByteArray& lines);

}
