/*
 * Decides when the store is merged with the journals of the sync folder and carries the result to
 * the windows. Watcher signals, the two timers and a newly used folder all lead to merge(), which
 * runs the Sync object, records its result, renews the watch and hands over to follow(). use()
 * changes folder, Sync, timers and watch together; without a Sync, merge() and flush() do nothing.
 */
#include "ui/main/SyncKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "app/Globals.h"
#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "store/FileRead.h"
#include "sync/SyncCommand.h"
#include "ui/common/SmallForms.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/main/UndoPanel.h"
#include "ui/options/SyncOptions.h"

SyncKeeper::SyncKeeper(LexorinApp& app) : app(app)
{
    // Starting a running single-shot timer begins its interval anew, so a burst of changes ends in
    // one merge: changes at 0 and 1.5 s give a merge at 3.5 s.
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    m_period.setInterval(PeriodMs);
    connect(&m_settle, &QTimer::timeout, this, &SyncKeeper::merge);
    connect(&m_period, &QTimer::timeout, this, &SyncKeeper::merge);
    // A journal written by another computer (or a new one come): merged once
    // the file-sync program has been quiet for a moment.
    const auto changed = [this](const QString& path) {
        // This device's own journal is passed over, or its own writes would call for another
        // merge.
        if (m_sync && path == m_sync->journalPath())
            return;
        m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
}

SyncKeeper::~SyncKeeper()
{
    // Flushing uses the database in app.store, so the store must outlive this object.
    flush();
    delete m_window;
}

void SyncKeeper::start()
{
    use(syncing::KeptSyncFolder());
}

void SyncKeeper::use(const QString& folder)
{
    // Timers and watched paths of the former folder go first, so that they cannot set off a merge
    // of the new one.
    m_settle.stop();
    m_period.stop();
    // Qt warns when it is given an empty list of paths, hence the checks here and in watch().
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_sync.reset();
    m_folder = folder;
    m_lastMerge = {};
    m_last = {};
    // m_folder is set even when the store is closed, so StoreReplaced() can start again from it.
    if (folder.isEmpty() || !app.store.db.isOpen())
        return;
    m_sync = std::make_unique<syncing::Sync>(app.store.db, app.store.DataFolder, folder);
    m_period.start();
    // The first merge runs from the event loop, after the caller has returned.
    QTimer::singleShot(0, this, &SyncKeeper::merge);
}

QString SyncKeeper::choose(const QString& given)
{
    const bool ru = app.prefs.RussianInterface;
    // The path is made absolute and cleaned before it is compared and kept: "/data/x/../sync"
    // becomes "/data/sync".
    const QString folder = given.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    if (!folder.isEmpty() && syncing::DataFolderInside(app.store.DataFolder, folder))
        return syncing::DataFolderInsideMessage(app.store.DataFolder, folder).text(ru);
    if (folder == m_folder)
        return {};
    // The choice is written before the running sync is touched: if that fails, the former folder
    // goes on as it was.
    const QString fault = syncing::KeepSyncFolder(folder, ru);
    if (!fault.isEmpty())
        return Tr(ru, "Папка синхронизации не сохранена: %1", "The sync folder could not be kept: %1")
            .arg(fault);
    // The former folder's journal is flushed while its Sync still exists; use() destroys it.
    flush();
    use(folder);
    return {};
}

// Runs after each merge because QFileSystemWatcher stops following a file that was removed or
// renamed, and new journals may have come. A folder absent now is tried again after the next
// merge. Needs m_sync.
void SyncKeeper::watch()
{
    const QDir dir(m_folder);
    if (!dir.exists())
        return;
    if (!m_watcher.directories().contains(m_folder))
        m_watcher.addPath(m_folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.lxj")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (!m_watcher.files().contains(path) && path != m_sync->journalPath())
            files << path;
    }
    if (!files.isEmpty())
        m_watcher.addPaths(files);
}

void SyncKeeper::merge()
{
    if (!m_sync || m_merging)
        return;
    // An import holds the store: the merge comes once it is done.
    if (app.busy.busy()) {
        // While the store stays busy this repeats each SettleMs, so the merge is put off and not
        // lost.
        m_settle.start();
        return;
    }
    // The flag stays up through follow() as well: a merge or flush called for in that time returns
    // at once.
    m_merging = true;
    // Another copy's write is waited for as every statement of the windows
    // waits (the store's lock wait draws the windows meanwhile).
    const syncing::MergeResult result = m_sync->merge();
    // Recorded before follow(), so that a window refreshed there reads this merge and not the one
    // before.
    m_last = result;
    m_lastMerge = QDateTime::currentDateTime();
    watch();
    follow(result);
    m_merging = false;
}

void SyncKeeper::follow(const syncing::MergeResult& result)
{
    const bool ru = app.prefs.RussianInterface;
    // If the file cannot be read, the preferences in use stay; the same holds for the parameters
    // below when the database throws.
    if (result.settingsChanged)
        if (const std::optional<QByteArray> text = ReadRegularFile(m_sync->reviewPrefsPath, 4096))
            app.review.setPrefs(DecodeReviewPrefs(*text));
    if (result.parametersChanged)
        try {
            app.review.setParameters(review::StoredParameters(app.store.db));
        } catch (const DbError&) {
        }
    if (!result.from.isEmpty() || result.settingsChanged || result.parametersChanged
        || result.statesRebuilt) {
        // The marks of the words on show, the review queue and figures, the
        // statistics: as the merged store has them.
        app.Form1->Undo().FollowMerge();
        app.RefreshShownStatistics();
    }
    if (m_window)
        m_window->Refresh();
    // A journal skipped is told once a sitting; the sync window keeps saying it.
    QStringList fresh;
    // The English text is the key, so a change of the interface language does not bring the same
    // problem up again.
    for (const LearnerMessage& problem : result.problems)
        if (!m_told.contains(problem.en)) {
            m_told.insert(problem.en);
            fresh << problem.text(ru);
        }
    if (!fresh.isEmpty() && app.ErrorForm)
        app.ErrorForm->ShowMessage(fresh.join(QLatin1Char('\n')));
}

void SyncKeeper::flush()
{
    if (!m_sync || m_merging || !app.store.db.isOpen())
        return;
    // A Sync that has no device name yet is opened first; if that fails, nothing is flushed.
    if (!m_sync->device().isEmpty() || m_sync->open())
        m_sync->flush();
}

void SyncKeeper::StoreReplaced()
{
    // use() receives a reference to m_folder itself, so it must not clear m_folder before its last
    // look at the argument.
    if (!m_folder.isEmpty())
        use(m_folder);
}

QString SyncKeeper::statusText(bool ru) const
{
    if (m_folder.isEmpty())
        return Tr(
            ru,
            "Синхронизации нет: выберите папку, которую Syncthing держит в согласии на ваших компьютерах.",
            "No sync: choose a folder that Syncthing keeps in step on your computers.");
    // use() clears the time, so this also answers between the choice of a folder and its first
    // merge.
    if (!m_lastMerge.isValid())
        return Tr(ru, "Синхронизации в этот раз ещё не было.", "No merge yet in this sitting.");
    QStringList lines;
    lines << Tr(ru, "Последняя синхронизация: %1", "Last merge: %1")
                 .arg(QLocale(ru ? QLocale::Russian : QLocale::English)
                          .toString(m_lastMerge, QLocale::ShortFormat));
    for (const LearnerMessage& line : syncing::MergeSummary(m_last))
        lines << line.text(ru);
    for (const syncing::LackingTail& tail : m_last.lacking)
        lines << syncing::LackingTailText(tail).text(ru);
    for (const LearnerMessage& problem : m_last.problems)
        lines << problem.text(ru);
    return lines.join(QLatin1Char('\n'));
}

TSyncForm* SyncKeeper::window()
{
    if (!m_window)
        m_window = new TSyncForm(app, *this);
    return m_window;
}

void SyncKeeper::Retranslate()
{
    if (m_window)
        m_window->Refresh();
}
