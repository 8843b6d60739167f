#pragma once
// The backups of a sitting and the restore window.
//
// BackupKeeper, made by the start once the main window is shown and held by
// the application object, makes the backups (store/Backup.h) in a worker
// thread on connections of its own, so that the windows go on answering:
// at the first start of a day, every 30 minutes of use in which the store
// changed, and, waited for with the windows drawn, before an operation that
// deletes or replaces rows (erase, an import that replaces a tail, the store
// check, a restore). A backup that cannot be made is told once a sitting.
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "store/Backup.h"

class LexorinApp;
class QListWidget;
class QPushButton;
class QThread;
class TBackupsForm;

class BackupKeeper : public QObject {
public:
    explicit BackupKeeper(LexorinApp& app);
    ~BackupKeeper() override;

    static constexpr int IntervalMs = 30 * 60 * 1000;
    static constexpr int FirstDelayMs = 2000;   // after the window is shown

    // Starts the timers: the first backup of the day, then every 30 minutes.
    void start();
    // A backup in the background now (none when one is running).
    void backUpInBackground();
    // A backup before a change that deletes or replaces rows: waited for,
    // the windows drawn meanwhile. A failure is told; the change goes on.
    BackupResult backUpBeforeChange();
    // Whether the package replaces a tail of the store (its second line names one).
    bool replacesATail(const QString& packagePath) const;
    // Replaces the store with the backup, reopens it and renews every
    // window. The learner is told what went wrong.
    bool restore(const QString& backupPath);
    // The restore window, made when first asked for.
    TBackupsForm* window();
    bool hasWindow() const { return m_window != nullptr; }

    bool running() const { return m_worker != nullptr; }
    QString folder() const;

private:
    BackupRequest request() const;
    // Runs `work` in a worker thread; with `wait`, returns when it is done,
    // the windows drawn meanwhile.
    void run(std::function<void()> work, bool wait);
    void finished(const BackupResult& r);
    void tell(const BackupResult& r);
    void waitForWorker();
    void endWorker();   // the worker's thread goes; its result is told

    LexorinApp& app;
    QTimer m_timer;
    QThread* m_worker = nullptr;
    int m_generation = 0;   // which worker a finished signal is of
    BackupResult m_last;   // of the worker's backup
    bool m_told = false;   // a failure was told this sitting
    TBackupsForm* m_window = nullptr;
};

// The list of backups (newest first, local time, counts; a damaged one shown
// as damaged and not restorable) with Restore and Close.
class TBackupsForm : public QWidget {
public:
    TBackupsForm(LexorinApp& app, BackupKeeper& keeper);
    LexorinApp& app;

    void Refresh();
    void Retranslate();
    void RestoreButtonClick();
    // The backup files in the list's order.
    const QList<BackupFile>& Files() const { return m_files; }

private:
    void SelectionChanged();
    BackupKeeper& m_keeper;
    QList<BackupFile> m_files;

    // The controls (their objectNames are their names).
    QListWidget* BackupsList = nullptr;
    QPushButton* RestoreButton = nullptr;
    QPushButton* CloseButton = nullptr;
};
