#pragma once
// The tail entries of the tail lists: the main window's tail box, the options
// window's tail list and the tails window's two lists. Each entry shows a
// title for the learner and keeps the name of its tail beside it; whatever
// is done to an entry is done to that tail, whatever its title reads (a
// novella's title may name another tail, or none).
#include <QString>
#include <QList>
#include <QStringList>

class QComboBox;
class QListWidget;
class QListWidgetItem;

// The tail name an entry keeps; empty for the tail box's two leading entries
// and for an index out of range.
QString TailNameAt(const QComboBox* box, int index);
QString TailNameOf(const QListWidgetItem* item);

// Adds a tail entry to the tail box.
void AddTailEntry(QComboBox* box, const QString& title, const QString& name);
// A new list item for a tail.
QListWidgetItem* NewTailItem(const QString& title, const QString& name);

// The names of the tail box's entries, one per entry (empty for the two
// leading entries): the tail box as the drill queries read it.
QStringList TailBoxNames(const QComboBox* box);

// A tail as a list shows it: its title, and the name of the tail it stands for.
struct ShownTail {
    QString title;
    QString name;
};
// The entries of the tail box that stand for tails: its single entry, or
// those from the third on.
QList<ShownTail> TailBoxTails(const QComboBox* box);
