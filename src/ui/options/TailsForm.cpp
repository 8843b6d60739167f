#include "ui/options/TailsForm.h"

#include <QDir>
#include <QFileInfo>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <new>
#include <optional>
#include <utility>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "store/Package.h"
#include "store/TailTexts.h"
#include "ui/review/Backups.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/MaskedForm.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/common/TailItems.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selected items in list order.
QList<QListWidgetItem*> Selected(const QListWidget* list)
{
    QList<QListWidgetItem*> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i);
    return out;
}

// The question asked before a tail is erased: erase cannot be undone (the
// review history of its words is kept).
QString EraseQuestion(const QString& name, int words, bool russian)
{
    if (!russian)
        return QString("Erase the tail %1 and its %2 %3? The review history is kept.")
            .arg(name)
            .arg(words)
            .arg(words == 1 ? "word" : "words");
    // Russian counts in three forms: 1, 21 слово; 2, 3, 4 слова; 5, 11 слов.
    const int ones = words % 10, tens = words % 100;
    const char* form = ones == 1 && tens != 11               ? "слово"
        : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? "слова"
                                                             : "слов";
    return QString::fromUtf8("Удалить хвост %1 и его %2 %3? История повторения сохранится.")
        .arg(name)
        .arg(words)
        .arg(QString::fromUtf8(form));
}

}   // namespace

TTailsForm::TTailsForm(LexorinApp& app, QWidget* parent) : QWidget(parent, Qt::Window), app(app)
{
    setObjectName("TTailsForm");
    setWindowTitle("XBOCTbI");
    setFixedSize(ClientSizeOf(343, 232));

    auto label = [this](const char* name, int left, const QString& text) {
        auto* l = new ClickLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(FontN("Arial", 960, true));
        l->move(left, 7);
        l->adjustSize();
        l->resize(l->width(), 16);
        connect(l, &ClickLabel::clicked, this, &TTailsForm::DeselectAll);
        return l;
    };
    Label1 = label("Label1", 15, UiText("tails.Label1", app.prefs.RussianInterface));
    Label2 = label("Label2", 147, UiText("tails.Label2", app.prefs.RussianInterface));

    auto list = [this](const char* name, int left) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(left, 31, 80, 161);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(FontN("MS Sans Serif", 768, true));
        return l;
    };
    LeftListBox = list("LeftListBox", 13);
    RightListBox = list("RightListBox", 145);
    connect(LeftListBox, &QListWidget::itemSelectionChanged, this, &TTailsForm::LeftListClick);
    connect(RightListBox, &QListWidget::itemSelectionChanged, this, &TTailsForm::RightListClick);

    auto button = [this](const char* name, int left, int top, int w, int h, const QString& text,
                         const QFont& f) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, top, w, h);
        b->setFont(f);
        b->setAutoDefault(false);
        return b;
    };
    const QFont arrows = FontN("MS Sans Serif", 1152, true);
    const QFont narrow = FontN("Arial Narrow", 768);
    RemoveButton = button("RemoveButton", 105, 75, 27, 22, "->", arrows);
    SendBackButton = button("SendBackButton", 105, 120, 27, 22, "<-", arrows);
    CheckFilesButton = button("CheckFilesButton", 236, 60, 92, 21,
                              UiText("tails.CheckFilesButton", app.prefs.RussianInterface), narrow);
    AddButton =
        button("AddButton", 236, 95, 92, 21, UiText("tails.AddButton", app.prefs.RussianInterface), narrow);
    EraseButton = button("EraseButton", 236, 130, 92, 21,
                         UiText("tails.EraseButton", app.prefs.RussianInterface), narrow);
    CloseButton = button("CloseButton", 236, 165, 92, 21,
                         UiText("tails.CloseButton", app.prefs.RussianInterface), FontN("Arial", 768));
    RemoveButton->setEnabled(false);
    SendBackButton->setEnabled(false);
    EraseButton->setEnabled(false);

    ImportProgressBar = new QProgressBar(this);
    ImportProgressBar->setObjectName("ImportProgressBar");
    ImportProgressBar->setGeometry(13, 200, 315, 18);
    ImportProgressBar->setFont(FontN("Arial", 768));
    ImportProgressBar->setRange(0, 1000);
    ImportProgressBar->setAlignment(Qt::AlignCenter);
    ImportProgressBar->hide();

    connect(RemoveButton, &QPushButton::clicked, this, &TTailsForm::RemoveButtonClick);
    connect(SendBackButton, &QPushButton::clicked, this, &TTailsForm::SendBackButtonClick);
    connect(CheckFilesButton, &QPushButton::clicked, this, &TTailsForm::CheckFilesButtonClick);
    connect(AddButton, &QPushButton::clicked, this, &TTailsForm::AddButtonClick);
    connect(EraseButton, &QPushButton::clicked, this, &TTailsForm::EraseButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TTailsForm::Retranslate()
{
    LeftListBox->setAccessibleName(Tr(app.prefs.RussianInterface, "Активные хвосты", "Active tails"));
    RightListBox->setAccessibleName(Tr(app.prefs.RussianInterface, "Резерв хвостов", "Reserve of tails"));
    for (ClickLabel* l : {Label1, Label2}) {
        l->setText(UiText(l == Label1 ? "tails.Label1" : "tails.Label2", app.prefs.RussianInterface));
        l->adjustSize();
        l->resize(l->width(), 16);
    }
    CheckFilesButton->setText(UiText("tails.CheckFilesButton", app.prefs.RussianInterface));
    AddButton->setText(UiText("tails.AddButton", app.prefs.RussianInterface));
    EraseButton->setText(UiText("tails.EraseButton", app.prefs.RussianInterface));
    CloseButton->setText(UiText("tails.CloseButton", app.prefs.RussianInterface));
}

QStringList TTailsForm::leftItems() const
{
    return Items(LeftListBox);
}

QStringList TTailsForm::rightItems() const
{
    return Items(RightListBox);
}

void TTailsForm::Open()
{
    WaitCursor wait;
    if (app.Setting)
        move(app.Setting->pos() + QPoint(6, 28));
    m_filling = true;
    LeftListBox->clear();
    RightListBox->clear();
    QStringList active;
    for (const ShownTail& t : app.Form1->Selectors().ActiveTails()) {
        LeftListBox->addItem(NewTailItem(t.title, t.name));
        active << t.name;
    }
    for (const TailEntry& t : app.store.tails)
        if (!active.contains(t.name))
            RightListBox->addItem(ReserveItem(t.name));
    m_filling = false;
    show();
    raise();
}

void TTailsForm::LeftListClick()
{
    if (m_filling)
        return;
    RemoveButton->setEnabled(!LeftListBox->selectedItems().isEmpty());
    EraseButton->setEnabled(false);
    m_filling = true;
    RightListBox->clearSelection();
    m_filling = false;
    SendBackButton->setEnabled(false);
}

void TTailsForm::RightListClick()
{
    if (m_filling)
        return;
    const bool any = !RightListBox->selectedItems().isEmpty();
    SendBackButton->setEnabled(any);
    EraseButton->setEnabled(any);
    m_filling = true;
    LeftListBox->clearSelection();
    m_filling = false;
    RemoveButton->setEnabled(false);
}

void TTailsForm::DeselectAll()
{
    m_filling = true;
    LeftListBox->clearSelection();
    RightListBox->clearSelection();
    m_filling = false;
    RemoveButton->setEnabled(false);
    SendBackButton->setEnabled(false);
    EraseButton->setEnabled(false);
    CloseButton->setFocus();
}

void TTailsForm::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    DeselectAll();
}

void TTailsForm::closeEvent(QCloseEvent* e)
{
    RemoveButton->setEnabled(false);
    SendBackButton->setEnabled(false);
    EraseButton->setEnabled(false);
    QWidget::closeEvent(e);
}

void TTailsForm::RemoveButtonClick()
{
    const QList<QListWidgetItem*> picked = Selected(LeftListBox);
    m_filling = true;
    if (picked.size() == LeftListBox->count()) {
        LeftListBox->clearSelection();   // at least one tail stays active
        m_filling = false;
    } else {
        for (QListWidgetItem* item : picked)
            RightListBox->addItem(LeftListBox->takeItem(LeftListBox->row(item)));
        RightListBox->clearSelection();
        m_filling = false;
        NewSetOfTails();
    }
    RemoveButton->setEnabled(false);
    CloseButton->setFocus();
}

void TTailsForm::SendBackButtonClick()
{
    m_filling = true;
    for (QListWidgetItem* item : Selected(RightListBox))
        LeftListBox->addItem(RightListBox->takeItem(RightListBox->row(item)));
    LeftListBox->clearSelection();
    m_filling = false;
    SendBackButton->setEnabled(false);
    EraseButton->setEnabled(false);
    NewSetOfTails();
    CloseButton->setFocus();
}

void TTailsForm::NewSetOfTails()
{
    app.Form1->ClearAll();
    app.Setting->ClearTails();
    // Each active item goes in as the tail it stands for, in the order of
    // the tail list; its title is only shown.
    QList<ShownTail> tails;
    for (const TailEntry& t : app.store.tails)
        for (int i = 0; i < LeftListBox->count(); ++i) {
            const QListWidgetItem* item = LeftListBox->item(i);
            if (TailNameOf(item) != t.name)
                continue;
            const QString entry = LatinUpper(item->text());
            tails.append({entry, t.name});
            app.Setting->AddTail(entry, t.name);
        }
    app.Form1->Selectors().SetActiveTails(tails, LeftListBox->count() == 1, app.prefs.RussianInterface);
    app.Setting->AllButtonClick();

    m_filling = true;
    LeftListBox->clear();
    for (const ShownTail& t : app.Form1->Selectors().ActiveTails())
        LeftListBox->addItem(NewTailItem(t.title, t.name));
    m_filling = false;
    // The marked-words browser's chosen list, shown or not.
    if (app.MaskedForm)
        app.MaskedForm->Refresh();
}

QListWidgetItem* TTailsForm::ReserveItem(const QString& name) const
{
    return NewTailItem(app.store.tailTitle(name), name);
}

void TTailsForm::RebuildTailList()
{
    if (const std::optional<QStringList> lines = app.Form1->RebuildTails())
        app.ErrorTailsForm->SetReport(*lines);
}

void TTailsForm::AddButtonClick()
{
    if (m_importing)
        return;
    // The chooser opens where the last package was found, at first at home.
    if (app.packageFolder.isEmpty() || !QFileInfo(app.packageFolder).isDir())
        app.packageFolder = QDir::homePath();
    const QString path = AskOpenFileName(this,
                                         Tr(app.prefs.RussianInterface, "Файлы слов и фраз (*.lxw)",
                                            "Words and phrases data files (*.lxw)"),
                                         app.packageFolder);
    if (path.isEmpty())
        return;
    app.packageFolder = QFileInfo(path).absolutePath();
    // The import itself reports memory running out and changes nothing then;
    // what follows it (the lists, the titles) may run out too.
    try {
        ImportFile(path);
    } catch (const std::bad_alloc&) {
        m_filling = false;
        app.ErrorForm->ShowMessage(
            Tr(app.prefs.RussianInterface, "Не хватило памяти, чтобы обновить списки хвостов; база цела.",
               "Not enough memory to bring the tail lists up to date; the database is whole."));
    }
}

void TTailsForm::ShowImportProgress(const ImportStep& step)
{
    app.busy.keepDrawing([this, &step] {
        const qint64 share = step.bytesTotal > 0 ? step.bytesRead * 1000 / step.bytesTotal : 0;
        ImportProgressBar->setValue(int(qBound(qint64(0), share, qint64(1000))));
        ImportProgressBar->setFormat(
            Tr(app.prefs.RussianInterface, "Добавлено строк: %1", "Rows added: %1").arg(step.rows));
        if (ImportProgressBar->isHidden()) {
            ImportProgressBar->show();
            ImportProgressBar->raise();
        }
    });
}

void TTailsForm::ImportFile(const QString& path)
{
    // One import at a time (the windows take no clicks while one runs; this
    // keeps out anything else that could start one).
    if (m_importing)
        return;
    WaitCursor wait;
    ImportResult r;
    m_importing = true;
    struct Done {
        TTailsForm* form;
        ~Done()
        {
            form->m_importing = false;
            form->ImportProgressBar->hide();
        }
    } done {this};
    // The windows are drawn while the package goes in, the progress bar with
    // them; the learner's clicks and keys wait until it is done, and so does
    // a window asked to close, until the lists are renewed.
    // A tail's rows about to be replaced are in a backup first.
    if (app.backups && app.backups->replacesATail(path))
        app.backups->backUpBeforeChange();
    std::optional<StoreBusy::Scope> busy(std::in_place, app.busy);
    const auto import = [&](bool replace) {
        try {
            const auto progress = [this](const ImportStep& step) { ShowImportProgress(step); };
            // The kept history of the tail's number (an erased tail's) is replayed in the import.
            const auto replay = [this](Database& db, int tn) {
                review::ReplayTail(db, app.review.scheduler, tn);
            };
            r = replace ? ReplaceWithPackage(app.store.db, path, app.store.tails, progress, replay)
                        : ImportPackage(app.store.db, path, app.store.tails, progress, replay);
        } catch (const DbError& e) {
            r.outcome = ImportOutcome::Damaged;
            r.error = e.message();
        }
        // The rows the undo history names may have been replaced: it starts anew.
        if (r.outcome == ImportOutcome::Imported)
            app.undo.clear();
        ImportProgressBar->hide();
        // What the learner did meanwhile (a mark in the main window, say) is
        // done now that the store is free, on what the windows showed then,
        // before the lists and the main window are renewed.
        app.busy.takeQueuedInput();
    };
    import(false);
    if (r.outcome == ImportOutcome::AlreadyInDatabase) {
        // The tail is there: replaced with the package if the learner wants,
        // its marks and review history kept.
        busy.reset();
        wait.restore();
        const bool ru = app.prefs.RussianInterface;
        if (!AskYesNo(this, ReplaceTailQuestion(r).text(ru), ru))
            return;
        busy.emplace(app.busy);   // the wait cursor again, over every window
        import(true);
    }
    if (r.outcome == ImportOutcome::AlreadyInDatabase || r.outcome == ImportOutcome::NumberTaken) {
        busy.reset();
        wait.restore();
        ShowMessageBox(this, ImportMessage(r).text(app.prefs.RussianInterface));
        return;
    }
    // The tail's text files beside the package go into its folder once the
    // import has committed, so the title below comes from its novella.
    TailTextsCopy texts;
    if (r.outcome == ImportOutcome::Imported)
        texts = CopyTailTexts(path, r.tail, app.store.DataFolder);
    bool active = false;   // a replaced tail that stays in the active list
    for (int i = 0; i < LeftListBox->count() && r.outcome == ImportOutcome::Imported; ++i)
        active = active || TailNameOf(LeftListBox->item(i)) == r.tail;
    if (r.outcome == ImportOutcome::Imported && !active) {
        // Listed as opening the window lists it. An item of a replaced tail
        // goes: the new one stands for it.
        m_filling = true;
        for (int i = RightListBox->count() - 1; i >= 0; --i)
            if (TailNameOf(RightListBox->item(i)) == r.tail)
                delete RightListBox->takeItem(i);
        RightListBox->addItem(ReserveItem(r.tail));   // a new tail starts in reserve
        m_filling = false;
    }
    RebuildTailList();
    NewSetOfTails();
    app.Form1->ClearAll();
    busy.reset();
    wait.restore();
    const bool ru = app.prefs.RussianInterface;
    if (r.outcome != ImportOutcome::Imported)
        app.ErrorForm->ShowMessage(ImportMessage(r).text(ru));
    else   // what went in, where the tail is, and which text files came with it
        ShowMessageBox(this,
                       ImportedMessage(r, active).text(ru)
                           + (texts.found || texts.fault ? u' ' + TailTextsReport(texts, ru) : QString()));
}

void TTailsForm::EraseButtonClick()
{
    // Each selected item is erased as the tail it stands for, once the
    // learner has agreed: erase cannot be undone. Declined, nothing changes.
    bool erased = false;
    bool backedUp = false;
    QString backup;   // the backup holding the erased rows, for the undo
    for (QListWidgetItem* item : Selected(RightListBox)) {
        const QString name = TailNameOf(item);
        if (name.isEmpty())
            continue;   // the placeholder of a store without tails
        try {
            const int words = TailWordCount(app.store.db, name);
            if (!AskYesNo(this, EraseQuestion(name, words, app.prefs.RussianInterface),
                          app.prefs.RussianInterface))
                continue;
            // The rows erased are in a backup first (one for all of them).
            if (app.backups && !std::exchange(backedUp, true)) {
                const BackupResult made = app.backups->backUpBeforeChange();
                if (made.ok())
                    backup = made.path;
            }
            WaitCursor wait;
            EraseTail(app.store.db, name);
            // Without a backup the erase cannot be undone (the undo would say so).
            app.undo.push(review::EraseEntry(name, backup));
        } catch (const DbError& e) {
            app.Form1->ShowError(e.message());
            break;
        }
        erased = true;
        m_filling = true;
        delete RightListBox->takeItem(RightListBox->row(item));
        m_filling = false;
        RebuildTailList();
    }
    if (!erased)
        return;
    SendBackButton->setEnabled(false);
    EraseButton->setEnabled(false);
    NewSetOfTails();
    CloseButton->setFocus();
}

void TTailsForm::StoreReplaced()
{
    QStringList active;
    for (int i = 0; i < LeftListBox->count(); ++i)
        active << TailNameOf(LeftListBox->item(i));
    RebuildTailList();
    bool any = false;
    for (const TailEntry& t : app.store.tails)
        any |= active.contains(t.name);
    m_filling = true;
    LeftListBox->clear();
    RightListBox->clear();
    for (const TailEntry& t : app.store.tails)
        (!any || active.contains(t.name) ? LeftListBox : RightListBox)->addItem(ReserveItem(t.name));
    m_filling = false;
    NewSetOfTails();
}

void TTailsForm::CheckFilesButtonClick()
{
    WaitCursor wait;
    const std::optional<QStringList> lines = app.Form1->RebuildTails();
    if (!lines)
        return;
    app.ErrorTailsForm->SetReport(*lines);
    if (app.ErrorTailsForm->ReportIsEmpty()) {
        app.FilesOKForm->move(pos() + QPoint(172, 112));
        app.FilesOKForm->show();
        app.FilesOKForm->raise();
    } else {
        app.ErrorTailsForm->move(app.Form1->pos() + QPoint(144, 24));
        app.ErrorTailsForm->show();
        app.ErrorTailsForm->raise();
        app.ErrorTailsForm->FocusOK();
    }
}

void TTailsForm::ClearActiveTails()
{
    LeftListBox->clear();
}

void TTailsForm::AddActiveTail(const QString& title, const QString& name)
{
    LeftListBox->addItem(NewTailItem(title, name));
}
