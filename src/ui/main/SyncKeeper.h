#pragma once
// The sync of the sitting: the sync folder kept in sync.conf, one
// syncing::Sync on the store while a folder is chosen, and when it merges:
// at the start, a little after a journal of the folder changed (a watch on
// the folder and its files), every few minutes, and, at the end, this
// device's journal flushed. After a merge that brought something the
// windows show the store as it is now; the sync window tells the last merge.
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

#include "sync/Sync.h"

class LexorinApp;
class TSyncForm;

class SyncKeeper : public QObject {
public:
    explicit SyncKeeper(LexorinApp& app);
    // Flushes this device's journal.
    ~SyncKeeper() override;
    SyncKeeper(const SyncKeeper&) = delete;
    SyncKeeper& operator=(const SyncKeeper&) = delete;

    // Starts with the folder kept (none: nothing happens until one is chosen).
    void start();
    // The learner chose `folder` (empty: none): kept in sync.conf, merged at
    // once. An empty text: done; else what the learner is told (a folder
    // holding the data folder, sync.conf unwritten), nothing changed then.
    QString choose(const QString& folder);
    const QString& folder() const { return m_folder; }

    // One merge now (the watch's and the timer's slot): none while the store
    // is busy with an import (it comes after) or while a merge runs.
    void merge();
    // This device's events into its journal (the end of the sitting).
    void flush();
    // The store was replaced by a backup: the sync starts again on it (its
    // triggers, this device's numbers after its journal's) and merges, so
    // that the other journals bring back what they hold.
    void StoreReplaced();

    // The last merge of the sitting (invalid time: none yet) and what it brought.
    const QDateTime& lastMerge() const { return m_lastMerge; }
    const syncing::MergeResult& lastResult() const { return m_last; }
    // The last merge in words: its time, what came from which computer, the
    // tails another computer has and this one lacks, the journals skipped.
    QString statusText(bool russian) const;

    // The sync window (made when first asked for) and its captions.
    TSyncForm* window();
    void Retranslate();

    static constexpr int SettleMs = 2000;   // a journal changed: merged after this quiet time
    static constexpr int PeriodMs = 5 * 60 * 1000;   // and every five minutes

private:
    void use(const QString& folder);
    void watch();
    void follow(const syncing::MergeResult& result);

    LexorinApp& app;
    QString m_folder;
    std::unique_ptr<syncing::Sync> m_sync;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_period;
    bool m_merging = false;
    QDateTime m_lastMerge;
    syncing::MergeResult m_last;
    QSet<QString> m_told;   // the problems told in a message this sitting
    TSyncForm* m_window = nullptr;
};
