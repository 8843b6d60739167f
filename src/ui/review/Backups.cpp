/*
 * Copies the store in a worker thread, on a timer or before a change, and puts a chosen copy back.
 * Each job goes through run, which keeps its thread in m_worker. A backup leaves its outcome in
 * m_last, and endWorker, back on the window thread, clears the worker and hands that outcome to
 * finished for telling and refreshing. A caller that needs the result waits in waitForWorker,
 * which also takes over a background worker. A restore closes the program's connection, has the
 * store replaced, reopens it and then renews the windows. The window lists the files and passes
 * the chosen path to restore.
 */
#include "ui/review/Backups.h"

#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/Globals.h"
#include "review/ReviewStore.h"
#include "store/Demo.h"
#include "store/FileRead.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/SyncKeeper.h"
#include "ui/main/MainWindow.h"
#include "ui/review/ReviewMode.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Windows.h"

// ------------------------------------------------------------ BackupKeeper

BackupKeeper::BackupKeeper(LexorinApp& app) : app(app)
{
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BackupKeeper::backUpInBackground);
}

BackupKeeper::~BackupKeeper()
{
    // A backup under way is let finish: its temporary file is never left.
    if (m_worker) {
        // The thread object may be deleted only once its thread has ended, so the wait comes
        // first. The result of this last backup is not told.
        m_worker->wait();
        delete m_worker;
    }
    // The window is made without a parent widget, so the keeper owns it. It is null when nobody
    // asked for it, and the delete then does nothing.
    delete m_window;
}

void BackupKeeper::start()
{
    m_timer.start();
    // The first start of a day: the store as the learner left it, unless a
    // backup of today already holds it (the same content is never copied twice).
    QTimer::singleShot(FirstDelayMs, this, [this] {
        // The newest file comes first, so one look at it is enough. Its time is turned to local
        // time before the dates are compared: a copy made at 23:30 UTC counts as the next day's at
        // UTC+3.
        const QList<BackupFile> list = ListBackups(folder());
        const QDate today = QDate::currentDate();
        if (list.isEmpty() || list.first().made.toLocalTime().date() != today)
            backUpInBackground();
    });
}

QString BackupKeeper::folder() const
{
    return BackupFolder(app.store.DataFolder);
}

BackupRequest BackupKeeper::request() const
{
    BackupRequest r;
    r.storePath = app.store.DataFolder + QStringLiteral("LexorinDB.db");
    r.folder = folder();
    return r;
}

void BackupKeeper::run(std::function<void()> work, bool wait)
{
    // The pointer is overwritten here, so no worker may be under way: the callers either return
    // early or call waitForWorker first.
    m_worker = QThread::create(std::move(work));
    // The finished signal arrives through the event loop and may come after waitForWorker has
    // ended the same worker. Worker 1 runs as generation 1 and endWorker makes it 2, so its late
    // signal, still carrying 1, is ignored even if a new worker (generation 3) is running.
    const int generation = ++m_generation;
    if (!wait) {
        // Unless waitForWorker has taken it over meanwhile.
        connect(m_worker, &QThread::finished, this, [this, generation] {
            if (generation == m_generation && m_worker)
                endWorker();
        });
        m_worker->start(QThread::LowPriority);
        return;
    }
    m_worker->start();
    waitForWorker();
}

void BackupKeeper::waitForWorker()
{
    if (!m_worker)
        return;
    // The windows are drawn (the learner's input waits) until it is done.
    {
        // The busy scope closes before endWorker runs, because endWorker may show a message. Each
        // pass waits at most 10 ms for the thread and then lets the windows draw.
        StoreBusy::Scope busy(app.busy);
        while (!m_worker->wait(QDeadlineTimer(10)))
            app.busy.keepDrawing();
    }
    endWorker();
}

void BackupKeeper::endWorker()
{
    // This can be reached from the worker's own finished signal, so the thread object is left to
    // the event loop to delete. m_worker is cleared before finished is called, so running() is
    // already false while the result is told.
    m_worker->deleteLater();
    m_worker = nullptr;
    ++m_generation;
    finished(m_last);
}

void BackupKeeper::backUpInBackground()
{
    // A tick that finds a worker still running is dropped, not queued; the next one comes with the
    // timer. Without a data folder there is no store to copy.
    if (m_worker || app.store.DataFolder.isEmpty())
        return;
    // The paths are gathered on the window thread and copied into the lambda, so the worker does
    // not read the application's state. It writes m_last, which this thread reads after the worker
    // has finished.
    const BackupRequest r = request();
    m_last = {};
    run([this, r] { m_last = MakeBackup(r); }, false);
}

BackupResult BackupKeeper::backUpBeforeChange()
{
    // A background backup may have begun before the latest rows were written, so it is waited for
    // and a new one is made rather than its result reused.
    waitForWorker();
    const BackupRequest r = request();
    m_last = {};
    run([this, r] { m_last = MakeBackup(r); }, true);
    return m_last;
}

void BackupKeeper::finished(const BackupResult& r)
{
    // Low space is told each time it reaches here, but a failure only when it carries a fault or
    // an error text. Other outcomes pass in silence.
    if (r.outcome == BackupOutcome::LowSpace
        || (r.outcome == BackupOutcome::Failed && (r.fault || !r.error.isEmpty())))
        tell(r);
    if (m_window && m_window->isVisible() && r.outcome == BackupOutcome::Made)
        m_window->Refresh();
}

void BackupKeeper::tell(const BackupResult& r)
{
    // Without the error window nothing is marked as told, so a later failure can still be shown.
    if (m_told || !app.ErrorForm)
        return;
    m_told = true;
    app.ErrorForm->ShowMessage(BackupMessage(r).text(app.prefs.RussianInterface));
}

// Answers false for a file that cannot be opened, is empty or has a single line. Trimming drops
// the carriage return of a CRLF file: from "12\r\nabc\r\n" the name compared is "abc".
bool BackupKeeper::replacesATail(const QString& packagePath) const
{
    // The first two lines: the tail's number and its name.
    RegularFileReader reader;
    if (!reader.open(packagePath, PackageFileMaxBytes))
        return false;
    char head[256];
    const qsizetype n = reader.read(head, sizeof head);
    if (n <= 0)
        return false;
    const QList<QByteArray> lines = QByteArray(head, n).split('\n');
    if (lines.size() < 2)
        return false;
    const QString tail = QString::fromLatin1(lines[1].trimmed());
    for (const TailEntry& t : app.store.tails)
        if (t.name == tail)
            return true;
    return false;
}

bool BackupKeeper::restore(const QString& backupPath)
{
    waitForWorker();
    const bool ru = app.prefs.RussianInterface;
    const QString storePath = app.store.DataFolder + QStringLiteral("LexorinDB.db");
    RestoreResult result;
    {
        // This program's connection lets go of the store while it is replaced.
        app.store.db.close();
        const QString dataFolder = app.store.DataFolder;
        const QString backups = folder();
        // Emptied so that endWorker does not hand finished the outcome of an earlier backup.
        m_last = {};
        // The lambda writes to the local result by reference, which holds because run with wait
        // returns after the worker has ended.
        run(
            [this, &result, storePath, backupPath, backups] {
                // Its backup of the store first is told with the restore.
                result = RestoreBackup(storePath, backupPath, backups);
            },
            true);
        // The store is reopened before the result is looked at, so a restore that failed still
        // leaves the program with an open connection.
        try {
            OpenDataFolderDatabase(app.store.db, dataFolder);
            review::EnsureReviewTables(app.store.db);
        } catch (const DbError& e) {
            app.ErrorForm->ShowMessage(e.message(ru));
            return false;
        }
    }
    if (!result.restored) {
        app.ErrorForm->ShowMessage(result.message.text(ru));
        return false;
    }
    // Every window shows the restored store: the tails, the drill, review.
    // The undo history was of the store replaced: it goes.
    app.undo.clear();
    // With the queue forgotten and no word on show, the ReviewNext below builds the queue from the
    // restored store instead of bringing back a word of the old one. It runs after the tails are
    // renewed.
    app.review.forgetQueue();
    app.review.shown.reset();
    app.TailsForm->StoreReplaced();
    if (app.sync)
        app.sync->StoreReplaced();
    if (app.Form1->Review().InReviewMode())
        app.Form1->Review().ReviewNext();
    app.RefreshShownStatistics();
    if (m_window)
        m_window->Refresh();
    ShowMessageBox(m_window,
                   Tr(ru, "База восстановлена из резервной копии. Прежняя база сохранена в %1",
                      "The store was restored from the backup. The store as it was is kept in %1")
                       .arg(result.before.path));
    return true;
}

TBackupsForm* BackupKeeper::window()
{
    if (!m_window)
        m_window = new TBackupsForm(app, *this);
    return m_window;
}

// ------------------------------------------------------------ the window

TBackupsForm::TBackupsForm(LexorinApp& app, BackupKeeper& keeper) : app(app), m_keeper(keeper)
{
    setObjectName("TBackupsForm");
    resize(560, 360);
    BackupsList = new QListWidget(this);
    BackupsList->setObjectName("BackupsList");
    RestoreButton = new QPushButton(this);
    RestoreButton->setObjectName("RestoreButton");
    RestoreButton->setEnabled(false);
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName("CloseButton");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    auto* all = new QVBoxLayout(this);
    all->addWidget(BackupsList, 1);
    all->addLayout(buttons);
    connect(BackupsList, &QListWidget::currentRowChanged, this, &TBackupsForm::SelectionChanged);
    connect(BackupsList, &QListWidget::itemDoubleClicked, this, &TBackupsForm::RestoreButtonClick);
    connect(RestoreButton, &QPushButton::clicked, this, &TBackupsForm::RestoreButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last, since it sets the texts of the controls made above and fills the list through
    // Refresh.
    Retranslate();
}

void TBackupsForm::Retranslate()
{
    const bool ru = app.prefs.RussianInterface;
    setWindowTitle(Tr(ru, "Резервные копии базы", "Backups of the store"));
    RestoreButton->setText(Tr(ru, "Восстановить", "Restore"));
    RestoreButton->setToolTip(
        Tr(ru, "Заменить базу выбранной копией (сначала копируется нынешняя база)",
           "Replace the store with the chosen backup (the store as it is is backed up first)"));
    CloseButton->setText(Tr(ru, "Закрыть", "Close"));
    Refresh();
}

void TBackupsForm::Refresh()
{
    const bool ru = app.prefs.RussianInterface;
    // Row i of the list is m_files[i]. The list is read before clear(), whose change of the
    // current row can already call SelectionChanged.
    m_files = ListBackups(m_keeper.folder());
    BackupsList->clear();
    for (const BackupFile& f : m_files) {
        auto* item = new QListWidgetItem(BackupListLine(f, ru), BackupsList);
        item->setToolTip(f.path);
        if (f.damaged)
            item->setForeground(Qt::gray);
    }
    if (m_files.isEmpty())
        BackupsList->addItem(Tr(ru, "Резервных копий пока нет.", "No backups yet."));
    SelectionChanged();
}

void TBackupsForm::SelectionChanged()
{
    const int row = BackupsList->currentRow();
    // The "No backups yet" line is row 0 while m_files has size 0, so the upper bound keeps
    // Restore off for it.
    RestoreButton->setEnabled(row >= 0 && row < m_files.size() && !m_files[row].damaged);
}

void TBackupsForm::RestoreButtonClick()
{
    const int row = BackupsList->currentRow();
    // A double click arrives here whatever the state of the button, so its conditions are checked
    // again.
    if (row < 0 || row >= m_files.size() || m_files[row].damaged)
        return;
    const bool ru = app.prefs.RussianInterface;
    const QString when = m_files[row].made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!AskYesNo(this,
                  Tr(ru,
                     "Заменить базу копией от %1? Нынешняя база сначала будет сохранена в резервной копии.",
                     "Replace the store with the backup of %1? The store as it is is backed up first.")
                      .arg(when),
                  ru))
        return;
    m_keeper.restore(m_files[row].path);
}
