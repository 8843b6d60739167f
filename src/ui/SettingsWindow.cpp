/*
 * Builds the options window at fixed positions and keeps its two bulk buttons in step with the
 * checks in the tail list. A single changed entry comes in through itemChanged and leads to a
 * recount; the bulk buttons set every entry with the list's signals blocked and then set the
 * button states themselves. Each of these paths ends in RenewRemovedList.
 */
#include "ui/Settings.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "ui/MainWindow.h"
#include "ui/SmallForms.h"
#include "ui/TailsForm.h"
#include "ui/Windows.h"

TSetting::TSetting(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("TSetting");
    setWindowTitle("Lexorin - Options");
    setFixedSize(ClientSizeOf(354, 341));
    setFont(FontN("MS Sans Serif", 768));

    TailsBox = new QListWidget(this);
    TailsBox->setObjectName("TailsBox");
    TailsBox->setGeometry(214, 14, 124, 170);
    connect(TailsBox, &QListWidget::itemChanged, this, [this] { TailsBoxClick(); });

    AllButton = new QPushButton(Tr("ВСЕ", "ALL"), this);
    AllButton->setObjectName("AllButton");
    AllButton->setGeometry(214, 188, 60, 22);
    connect(AllButton, &QPushButton::clicked, this, &TSetting::AllButtonClick);
    NoneButton = new QPushButton(Tr("Очистить", "Clear"), this);
    NoneButton->setObjectName("NoneButton");
    NoneButton->setGeometry(278, 188, 60, 22);
    // Entries are added unchecked, so at first there is nothing to clear.
    NoneButton->setEnabled(false);
    connect(NoneButton, &QPushButton::clicked, this, &TSetting::NoneButtonClick);

    SaveBox = new QCheckBox(Tr(" Сохранить при выходе", " Save when exit"), this);
    SaveBox->setObjectName("SaveBox");
    SaveBox->setGeometry(12, 240, 200, 20);
    QFont bold = font();
    bold.setBold(true);
    SaveBox->setFont(bold);
    SaveBox->setChecked(true);

    TailsButton = new QPushButton(Tr("Хвосты", "Tails"), this);
    TailsButton->setObjectName("TailsButton");
    TailsButton->setGeometry(258, 272, 80, 24);
    TailsButton->setFont(FontN("MS Sans Serif", 960));
    connect(TailsButton, &QPushButton::clicked, this, &TSetting::TailsButtonClick);
}

void TSetting::SettingTheValues()
{
    // The window is placed relative to the main one: with Form1 at (100, 50) it goes to (244, 76).
    // Without a main window it stays where it is.
    if (Form1)
        move(Form1->pos() + QPoint(144, 26));
    // The coverage, tail and vocabulary boxes follow the main window's
    // selectors here once the search field is in place.
}

void TSetting::AddTail(const QString& title)
{
    auto* item = new QListWidgetItem(title);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    const QSignalBlocker block(TailsBox);
    TailsBox->addItem(item);
}

int TSetting::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < TailsBox->count(); ++i)
        if (TailsBox->item(i)->checkState() == Qt::Checked)
            ++n;
    return n;
}

static void CheckAll(QListWidget* box, bool on)
{
    // Unblocked, each setCheckState that changes an entry would emit itemChanged and run
    // TailsBoxClick, with a full recount per entry.
    const QSignalBlocker block(box);
    for (int i = 0; i < box->count(); ++i)
        box->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TSetting::AllButtonClick()
{
    CheckAll(TailsBox, true);
    NoneButton->setEnabled(true);
    AllButton->setEnabled(false);
    RenewRemovedList();
}

void TSetting::NoneButtonClick()
{
    CheckAll(TailsBox, false);
    AllButton->setEnabled(true);
    NoneButton->setEnabled(false);
    RenewRemovedList();
}

void TSetting::TailsBoxClick()
{
    TailsTouched = true;
    const int n = checkedCount();
    // With 5 tails, 0 checked leaves only ALL enabled, 2 checked enables both, and 5 checked
    // leaves only Clear. An empty list disables both.
    NoneButton->setEnabled(n > 0);
    AllButton->setEnabled(n < TailsBox->count());
    RenewRemovedList();
}

void TSetting::RenewRemovedList()
{
    // Reloads the marked-words browser's list once that window is in place.
}

void TSetting::TailsButtonClick()
{
    // TailsForm is null before StartWindows has made the window and after DestroyWindows.
    if (TailsForm)
        TailsForm->Open();
}
