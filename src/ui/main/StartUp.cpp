// Start-up and shutdown of the main window.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/drill/WordMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/RelatedWords.h"

#include "review/OptimizeCommand.h"
#include "review/ReviewPrefs.h"
#include "review/ReviewStore.h"
#include "store/FileRead.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <cmath>
#include <memory>
#include <new>

#include "app/Fonts.h"
#include "texts/Transcription.h"
#include "app/Globals.h"
#include "store/Demo.h"
#include "drill/Drill.h"
#include "ui/options/FontForm.h"
#include "ui/review/ReviewMode.h"
#include "ui/main/LexorinApp.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/common/TailItems.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

void TForm1::FormCreate()
{
    store.db.close();
    store.DataFolder = FindDataFolder();
    // A new learner has no data folder or database yet: the database is made
    // with both tables and given the demo tail, so the first start shows material.
    // A database file with neither table (an empty file) only gets the tables.
    try {
        QStringList repaired;
        if (OpenDataFolderDatabase(store.db, store.DataFolder, &repaired)) {
            LearnerMessage error;
            if (!InstallDemoTail(store.db, store.DataFolder, error))
                m_parts->start.StartupError = error;
        }
        // A store that lost a table is told so; one that lost its words
        // keeps the tails the settings file names, for a store put right again.
        if (!repaired.isEmpty()) {
            m_parts->start.TailsLostAtStart = repaired.contains(QStringLiteral("voc"));
            m_parts->start.StartupNote = RepairedStoreMessage(store.db.path(), repaired);
        }
    } catch (const DbError& e) {
        m_parts->start.StartupError = e.learnerMessage();
    } catch (const std::bad_alloc&) {
        m_parts->start.StartupError = {QString::fromUtf8("Не хватило памяти, чтобы открыть базу."),
                                       QStringLiteral("Not enough memory to open the database.")};
    }
    // The review tables, in a store of any age; review mode reports a store
    // that cannot take them. An older store's log gets the state before each
    // row once (seconds for millions of rows, all or nothing): its progress
    // is shown when it takes longer than a moment.
    try {
        if (store.db.isOpen()) {
            std::unique_ptr<QProgressDialog> shown;
            QElapsedTimer since;
            since.start();
            const StoreBusy::Scope busy(app.busy);
            review::EnsureReviewTables(store.db, [&](qint64 done, qint64 total) {
                if (!shown && since.elapsed() < 300)
                    return;
                app.busy.keepDrawing([&] {
                    if (!shown) {
                        shown = std::make_unique<QProgressDialog>();
                        shown->setObjectName(QStringLiteral("UpgradeProgress"));
                        shown->setWindowTitle(QStringLiteral("Lexorin"));
                        shown->setLabelText(Tr(prefs.RussianInterface,
                                               "База обновляется для этой версии программы: журнал "
                                               "повторений (один раз)…",
                                               "The store is being updated for this version of the "
                                               "program: the review log (once)…"));
                        shown->setCancelButton(nullptr);
                        shown->setRange(0, 1000);
                        shown->setMinimumDuration(0);
                        shown->show();
                    }
                    shown->setValue(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000)))
                                              : 0);
                });
            });
        }
    } catch (const DbError&) {
    }
    if (store.db.isOpen())
        app.review.setParameters(review::StoredParameters(store.db));
    if (const std::optional<QByteArray> text = ReadRegularFile(ReviewPrefsPath(), 4096))
        app.review.setPrefs(DecodeReviewPrefs(*text));
    store.fileMissing = [this](const QString& fileName) {
        if (app.ErrorForm)
            app.ErrorForm->ShowMessage(FileNotFoundMessage(fileName, prefs.RussianInterface));
    };
    connect(OptionsButton, &QPushButton::clicked, this, [this] {
        if (!app.Setting)
            return;
        // Its FormShow brings the boxes in step with the selectors.
        app.Setting->show();
        app.Setting->raise();
    });
    connect(HelpButton, &QPushButton::clicked, this, &TForm1::HelpButtonClick);
    // A button that opens a window keeps no focus: when the window is gone,
    // the space bar presses Next again, not the button.
    const auto focusNext = [this] { m_parts->words->FocusNext(); };
    for (QPushButton* b : {HelpButton, OptionsButton})
        connect(b, &QPushButton::clicked, this, focusNext);
    connect(m_parts->texts, &StudyTexts::printPressed, this, focusNext);
}

void TForm1::ShowError(const QString& message)
{
    if (app.ErrorForm)
        app.ErrorForm->ShowMessage(message);
    else
        m_parts->start.StartupError = LearnerMessage::same(message);
}

std::optional<QStringList> TForm1::RebuildTails()
{
    try {
        return store.whatTailsWeHave();
    } catch (const DbError& e) {
        ShowError(e.message());
        return std::nullopt;
    }
}

// The missing-file report of the main window, as the start finds it.
static bool ReportTails(TForm1& f)
{
    const std::optional<QStringList> lines = f.RebuildTails();
    if (lines)
        f.Texts().SetFileReport(lines->join('\n'));
    return lines.has_value();
}

void TForm1::TailBoxContentFromDB()
{
    m_parts->selectors->AddTailHeads(true);
    if (store.tails.isEmpty() && !ReportTails(*this))
        return;
    // The options window lists every active tail, a single one too (as the
    // settings file and the tails window list it): the list is where the
    // learner sees which tails the search covers.
    for (const TailEntry& t : store.tails) {
        const QString title = store.tailTitle(t.name);
        m_parts->selectors->AddTail(title, t.name);
        app.Setting->AddTail(title, t.name);
        if (store.tails.size() == 1) {
            m_parts->selectors->ClearTails();
            m_parts->selectors->AddTail(title, t.name);
            return;
        }
    }
}

// ReadSettings and WriteSettings: SettingsApply.cpp.

// At the start: log rows dated after now (a clock that was set ahead) are
// told, with the offer to re-date them to now.
static void OfferToRedateFutureGrades(TForm1& f);

void TForm1::SetControlFonts()
{
    const auto sized = &SetPointSizeFromN;
    m_parts->words->SetPointSizes();
    sized({ClearButton}, 1056);
    sized({HelpButton, OptionsButton, CloseButton}, 864);
    m_parts->selectors->SetPointSizes(ScreenSizeFromN(960), ScreenSizeFromN(1152));
    m_parts->texts->SetPointSizes();
    m_parts->meaning->SetPointSizes();
    // The labels above the word window and the Mark button.
    m_parts->related->SetPointSizes(ScreenSizeFromN(960), ScreenSizeFromN(1152));
    m_parts->marks->SetPointSizes(ScreenSizeFromN(1056), ScreenSizeFromN(960));
    m_parts->labels->SetPointSizes(ScreenSizeFromN(960), ScreenSizeFromN(1152), ScreenSizeFromN(768));
    sized({WordWindow}, 1536);
    sized({m_parts->FirstHint}, 960);
    // Review mode's controls: the Review button as the small buttons, the
    // panel as the command buttons.
    m_parts->review->SetPointSizes(ScreenSizeFromN(864), ScreenSizeFromN(960));
    m_parts->arrows->SetPointSize(ScreenSizeFromN(960));
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    // Colours, the transcription box and its glyph strip.
    // (BackColor and TranscriptionColor are fixed values.)
    m_parts->transcription->SetPixelsPerInch(int(std::lround(ScreenPixelsPerInch())));
    m_parts->texts->SetPhoneticStrips(m_parts->transcription->PhoneticSymbols());
    // No text view.
    area.ShownText = ShownNone;
    // Fonts.
    SetControlFonts();
    QPalette p = WordWindow->palette();
    p.setColor(QPalette::Base, BackColor());
    WordWindow->setPalette(p);
    prefs.CreateFontSet(ScreenPixelsPerInch());

    const bool storeFailed = !m_parts->start.StartupError.isEmpty();

    // Tails and the missing-file report.
    m_parts->start.StoreReadAtStart =
        !storeFailed && store.db.isOpen() && ReportTails(*this) && !m_parts->start.TailsLostAtStart;

    // Settings, or the defaults.
    prefs.RussianInterface = true;
    if (!ReadSettings()) {
        const QRect screen = this->screen()->geometry();
        move(screen.x() + (screen.width() - (DesignedClientWidth + FrameWidth)) / 2,
             screen.y() + (screen.height() - (DesignedClientHeight + FrameHeight)) / 2);
        resize(DesignedClientWidth, DesignedClientHeight);
        m_parts->selectors->ClearTails();
        app.Setting->ClearTails();
        if (store.db.isOpen())
            TailBoxContentFromDB();
        if (m_parts->selectors->TailCount() > 1
            && m_parts->selectors->TailTitle(0) == QString::fromUtf8(" любой")
            && m_parts->selectors->TailTitle(1) == QString::fromUtf8(" список"))
            m_parts->selectors->SelectTailEntry(m_parts->selectors->TailCount() > 2 ? 2 : 0);
        else
            m_parts->selectors->SelectTailEntry(0);
        app.Setting->SavedTailIndex = qMax(0, m_parts->selectors->TailIndex());
        m_parts->selectors->SetMaterial(1);
    }

    // Language: every window in English before the first drawing.
    if (prefs.RussianInterface) {
        app.FontForm->ShowLanguage(true);
        ApplyQtTranslations(app);
    } else {
        ChangeInterface(app);
        app.FontForm->ShowLanguage(false);
        m_parts->labels->PlaceCountLabel(false);
    }

    // A store that failed is told in the interface's language.
    if (storeFailed) {
        ShowError(m_parts->start.StartupError.text(prefs.RussianInterface));
        m_parts->start.StartupError = {};
    } else if (!m_parts->start.StartupNote.isEmpty()) {
        ShowError(m_parts->start.StartupNote.text(prefs.RussianInterface));
        m_parts->start.StartupNote = {};
    }

    if (!storeFailed && store.db.isOpen())
        OfferToRedateFutureGrades(*this);

    // Empty panels.
    WordWindow->clear();
    m_parts->texts->EmptyText();

    // Drill state.
    drill.ClearWords();
    drill.BackForwardErase();
    drill.SetPreviousMode(m_parts->selectors->Mode());
    app.Setting->SettingTheValues();
    // A tail box restored on " список" needs its tail condition before any OK.
    if (m_parts->selectors->TailCount() > 1 && m_parts->selectors->TailIndex() == 1)
        app.Setting->BuildTailsConditionFromChecks();
    area.LookupWord.clear();

    // The transcription box beside the word panel.
    AdjustAllSizes();

    // Buttons of a single tail.
    if (!m_parts->selectors->ManyTailsSpecified()) {
        m_parts->texts->SetTextButtonsEnabled(true);
    } else if (m_parts->selectors->InProgonMode()) {
        m_parts->words->SetNextEnabled(false);
    }

    // The missing-file report over the text area.
    if (m_parts->texts->ShowFileErrors())
        ClearButton->setEnabled(true);

    // Run-through caption.
    if (m_parts->selectors->InProgonMode()) {
        m_parts->selectors->SetMaterial(1);
        const QString caption = Tr(prefs.RussianInterface, "Прогон словника", "Scanning");
        m_parts->labels->SetProgonText(
            m_parts->selectors->ManyTailsSpecified()
                ? caption
                : caption + " \"" + m_parts->selectors->TailTitle(m_parts->selectors->TailIndex()) + "\"");
        drill.SetPreviousWordBoxIndex(-2);
    } else {
        m_parts->labels->HideProgon();
    }
}

static void OfferToRedateFutureGrades(TForm1& f)
{
    const bool ru = f.prefs.RussianInterface;
    const qint64 now = f.app.review.now();
    review::FutureRows future;
    try {
        future = review::CountFutureRows(f.store.db, now);
    } catch (const DbError&) {
        return;   // no review tables: review mode tells of it
    }
    if (future.rows == 0)
        return;
    try {
        const QString question =
            Tr(ru,
               "В журнале повторения записей с датой позже текущего времени: %1 (последняя — %2). "
               "Часы компьютера, видимо, были переведены вперёд, и пока записи так датированы, их "
               "слова не придут к повторению вовремя. Перенести эти записи на текущее время, в "
               "прежнем порядке?",
               "Review log rows dated after now: %1 (the latest at %2). The computer's clock was "
               "probably set ahead, and while the rows are so dated their words will not come up "
               "for review on time. Re-date these rows to now, in their order?")
                .arg(future.rows)
                .arg(review::TimeText(future.latest));
        if (!AskYesNo(&f, question, ru))
            return;
        const QList<review::Redated> changes = review::RedateFuture(f.store.db, f.app.review.scheduler, now);
        QStringList lines {
            Tr(ru, "Перенесено на текущее время записей журнала: %1.", "Log rows re-dated to now: %1.")
                .arg(changes.size())};
        for (qsizetype i = 0; i < changes.size() && i < 20; ++i)
            lines << QStringLiteral("%1: %2 → %3")
                         .arg(changes[i].key.word, review::TimeText(changes[i].from),
                              review::TimeText(changes[i].to));
        if (changes.size() > 20)
            lines << QStringLiteral("…");
        f.app.review.forgetQueue();
        ShowMessageBox(&f, lines.join(QLatin1Char('\n')));
    } catch (const DbError& e) {
        f.ShowError(e.message(ru));
    }
}

void TForm1::FormClose()
{
    if (m_parts->selectors->TailCount() == 0)
        return;
    // The settings take the normal geometry of a maximised or minimised window
    // (CollectSettings): the window system may report the restored geometry
    // only after this handler, so it is not read back from the window.
    if (app.Setting && app.Setting->SaveAtExit())
        WriteSettings();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        showNormal();
    store.db.close();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
        // The run ends with the main window: the others go, and the event
        // loop ends even when a window shown meanwhile (a report put up by
        // work that ended with the close) would keep it going.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this)
                w->hide();
        QCoreApplication::quit();
    }
    e->accept();
}
