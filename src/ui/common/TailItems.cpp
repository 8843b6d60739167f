/*
 * Keeps each tail's name in an entry's private data role, apart from the title on show, so code
 * can act on the right tail whatever the title reads.
 */
#include "ui/common/TailItems.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// The data role under which an entry keeps its tail's name.
constexpr int TailNameRole = Qt::UserRole + 1;

}   // namespace

QString TailNameAt(const QComboBox* box, int index)
{
    if (index < 0 || index >= box->count())
        return {};
    return box->itemData(index, TailNameRole).toString();
}

QString TailNameOf(const QListWidgetItem* item)
{
    return item ? item->data(TailNameRole).toString() : QString();
}

void AddTailEntry(QComboBox* box, const QString& title, const QString& name)
{
    box->addItem(title);
    box->setItemData(box->count() - 1, name, TailNameRole);
}

QListWidgetItem* NewTailItem(const QString& title, const QString& name)
{
    auto* item = new QListWidgetItem(title);
    item->setData(TailNameRole, name);
    return item;
}

QList<ShownTail> TailBoxTails(const QComboBox* box)
{
    QList<ShownTail> tails;
    // A box of one entry holds a lone tail at index 0. Otherwise the tails start at 2, after the
    // leading entries, so a box with those two alone gives an empty list.
    for (int i = box->count() == 1 ? 0 : 2; i < box->count(); ++i)
        tails.append({box->itemText(i), TailNameAt(box, i)});
    return tails;
}

QStringList TailBoxNames(const QComboBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << TailNameAt(box, i);
    return names;
}
