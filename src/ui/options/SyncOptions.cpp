/*
 * Builds the window where the sync folder is picked or dropped and a merge is started, and opens
 * it from the options window. The form keeps no sync state: folder and status text are read from
 * the keeper in Refresh, the interface language from the app's preferences. Both folder buttons
 * end in Choose, which hands the new value to the keeper and then redraws from what the keeper
 * holds.
 */
#include "ui/options/SyncOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "app/Globals.h"
#include "sync/SyncCommand.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/SyncKeeper.h"
#include "ui/options/Settings.h"
#include "ui/common/Windows.h"

// Without a parent this is a window of its own. Its widgets belong to it, but app and keeper are
// held by reference and must outlive it.
TSyncForm::TSyncForm(LexorinApp& app, SyncKeeper& keeper)
    : QWidget(nullptr, Qt::Window), app(app), keeper(keeper)
{
    setObjectName(QStringLiteral("TSyncForm"));
    auto* column = new QVBoxLayout(this);
    SyncFolderLabel = new QLabel(this);
    SyncFolderLabel->setObjectName(QStringLiteral("SyncFolderLabel"));
    SyncFolderEdit = new QLineEdit(this);
    SyncFolderEdit->setObjectName(QStringLiteral("SyncFolderEdit"));
    SyncFolderEdit->setReadOnly(true);
    SyncFolderEdit->setMinimumWidth(360);
    // The buddy lets the & shortcut in the label's caption move the focus to the folder field.
    SyncFolderLabel->setBuddy(SyncFolderEdit);
    auto* buttons = new QHBoxLayout;
    SyncFolderButton = new QPushButton(this);
    SyncFolderButton->setObjectName(QStringLiteral("SyncFolderButton"));
    SyncNoneButton = new QPushButton(this);
    SyncNoneButton->setObjectName(QStringLiteral("SyncNoneButton"));
    SyncNowButton = new QPushButton(this);
    SyncNowButton->setObjectName(QStringLiteral("SyncNowButton"));
    buttons->addWidget(SyncFolderButton);
    buttons->addWidget(SyncNoneButton);
    buttons->addStretch();
    buttons->addWidget(SyncNowButton);
    SyncStatusLabel = new QLabel(this);
    SyncStatusLabel->setObjectName(QStringLiteral("SyncStatusLabel"));
    SyncStatusLabel->setWordWrap(true);
    SyncStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SyncStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SyncStatusLabel->setMinimumHeight(80);
    column->addWidget(SyncFolderLabel);
    column->addWidget(SyncFolderEdit);
    column->addLayout(buttons);
    column->addWidget(SyncStatusLabel, 1);
    connect(SyncFolderButton, &QPushButton::clicked, this, &TSyncForm::SyncFolderButtonClick);
    connect(SyncNoneButton, &QPushButton::clicked, this, &TSyncForm::SyncNoneButtonClick);
    // Plain keeper would name the constructor's parameter, which the lambda does not capture,
    // hence this->.
    connect(SyncNowButton, &QPushButton::clicked, this, [this] { this->keeper.merge(); });
    Refresh();
}

void TSyncForm::Refresh()
{
    const bool ru = app.prefs.RussianInterface;
    setWindowTitle(Tr(ru, "Lexorin - Синхронизация", "Lexorin - Sync"));
    SyncFolderLabel->setText(Tr(ru,
                                "&Папка синхронизации (её держит в согласии Syncthing или другая программа):",
                                "Sync &folder (kept in step by Syncthing or another program):"));
    SyncFolderButton->setText(Tr(ru, "Выбрать папку...", "Choose folder..."));
    SyncNoneButton->setText(Tr(ru, "Нет", "None"));
    SyncNowButton->setText(Tr(ru, "Синхронизировать", "Sync now"));
    SyncFolderEdit->setText(keeper.folder().isEmpty() ? Tr(ru, "нет", "none") : keeper.folder());
    // Read back after the caption is set above; the shortcut's & is removed from a copy, so the
    // label keeps it.
    SyncFolderEdit->setAccessibleName(SyncFolderLabel->text().remove(QLatin1Char('&')));
    SyncNoneButton->setEnabled(!keeper.folder().isEmpty());
    SyncNowButton->setEnabled(!keeper.folder().isEmpty());
    SyncStatusLabel->setText(keeper.statusText(ru));
}

void TSyncForm::showEvent(QShowEvent* e)
{
    // The language, folder or status may have changed while the window was hidden.
    Refresh();
    QWidget::showEvent(e);
}

void TSyncForm::SyncFolderButtonClick()
{
    const QString folder = AskFolder(this, keeper.folder());
    // An empty string means "no folder" to Choose, so an empty answer from the chooser stops here
    // and the current folder stays.
    if (!folder.isEmpty())
        Choose(folder);
}

void TSyncForm::SyncNoneButtonClick()
{
    Choose(QString());
}

void TSyncForm::Choose(const QString& folder)
{
    // The keeper answers with the text of a problem, empty when there is none.
    const QString problem = keeper.choose(folder);
    if (!problem.isEmpty())
        ShowMessageBox(this, problem);
    // Done after a problem too, so the field shows the folder the keeper really has.
    Refresh();
}

void TSetting::SyncButtonClick()
{
    if (!app.sync)
        return;
    TSyncForm* w = app.sync->window();
    w->show();
    // A window already open but covered is brought to the front.
    w->raise();
    w->activateWindow();
}
