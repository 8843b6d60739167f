/*
 * Builds the review statistics window, reads its figures and saves the settings edited in it.
 * Refresh is the centre: it loads the settings into their boxes, reads one set of figures into
 * m_figures for the chosen scope, and draws the counts, the five charts and then the memory pages
 * from it; a failed read empties the charts instead. An edited setting goes through
 * SettingsChanged to memory, then to the settings file and the sync, and a new retention also
 * rebuilds the review states before the charts are drawn again. Failures gather in m_faults and
 * are told from the event loop, so several from one action share a box.
 */
#include "ui/review/StatisticsForm.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>
#include <new>
#include <utility>

#include "app/Globals.h"
#include "drill/Queries.h"
#include "review/StoreCheck.h"
#include "sync/Sync.h"
#include "ui/review/Backups.h"
#include "ui/common/Desktop.h"
#include "ui/review/ChartParts.h"
#include "store/FileWrite.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/common/Windows.h"

using namespace review;

namespace {

// Bars of one value a day; the axis counts days from today (first: the
// first bar's day), a tick a week.
void ShowBars(QChartView* view, const QString& title, const QList<int>& values, int first,
              const QString& daysTitle, const QColor& colour)
{
    QChart* chart = view->chart();
    // Removing the series leaves the axes in the chart, so they are cleared separately; otherwise
    // each refresh would add another set.
    chart->removeAllSeries();
    ClearAxes(chart);
    chart->setTitle(title);
    auto* set = new QBarSet(title);
    // Starts at 1, so a period of zeros still gives the value axis a range of 0 to 1 and not an
    // empty one.
    int top = 1;
    for (int v : values) {
        *set << v;
        top = std::max(top, v);
    }
    set->setColor(colour);
    auto* series = new QBarSeries();
    series->setBarWidth(0.8);
    series->append(set);
    chart->addSeries(series);
    // The bars stand on a category axis without labels; a value axis below
    // it names the days from today, a tick a week.
    auto* bars = new QBarCategoryAxis();
    // One category per value. The hidden labels are plain indexes because a category axis drops
    // repeated names, which would shift the bars.
    for (int i = 0; i < values.size(); ++i)
        bars->append(QString::number(i));
    bars->setLabelsVisible(false);
    bars->setGridLineVisible(false);
    auto* x = new QValueAxis();
    // Each bar is centred on its day, so the range runs half a day past both ends to line up with
    // the category axis. With 30 values and first = -29 it is -29.5 to 0.5, and the last bar
    // stands over 0, today; with first = 0 it is -0.5 to 29.5.
    x->setRange(first - 0.5, first + values.size() - 0.5);
    // Ticks are counted from the anchor at 0 and not from the range's edge, so they fall on -28,
    // -21 and so on to 0, or on 0, 7 and so on to 28.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(7);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(daysTitle);
    // A line without points: it gives the day axis a series of its own to be attached to, since
    // the bars themselves stand on the category axis.
    auto* days = new QLineSeries();
    chart->addSeries(days);
    auto* y = new QValueAxis();
    y->setRange(0, top);
    y->setLabelFormat(QStringLiteral("%d"));
    // Up to 5 there is a tick for each whole number: top 3 gives 4 ticks, 0 to 3. Above that 6
    // ticks could fall on fractions (top 8 would step by 1.6), so the axis then picks round steps
    // itself.
    y->setTickCount(std::min(top, 5) + 1);
    if (top > 5)
        y->applyNiceNumbers();   // whole-number ticks
    // attachAxis works only with axes and series that already belong to the chart, so the adding
    // comes first.
    chart->addAxis(bars, Qt::AlignBottom);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(bars);
    series->attachAxis(y);
    days->attachAxis(x);
    days->attachAxis(y);
}

}

// Creates the controls without texts, lays them out, connects the signals and lets Retranslate
// fill in the words last. Qt::Window makes it a window of its own even when it has a parent.
TStatisticsForm::TStatisticsForm(LexorinApp& app, QWidget* parent) : QWidget(parent, Qt::Window), app(app)
{
    setObjectName("StatisticsForm");
    resize(DesignedWidth, DesignedHeight);

    ScopeBox = new QComboBox(this);
    ScopeBox->setObjectName("ScopeBox");
    // Two blank entries hold the places that Retranslate names and ScopeWords tests by index. They
    // are added before the signal is connected, because the first entry moves the current index
    // from -1 to 0 and would start a Refresh on a half-built window.
    ScopeBox->addItems({QString(), QString()});
    CountsLabel = new QLabel(this);
    CountsLabel->setObjectName("CountsLabel");
    EmptyLabel = new QLabel(this);
    EmptyLabel->setObjectName("EmptyLabel");
    EmptyLabel->setWordWrap(true);
    CheckButton = new QPushButton(this);
    CheckButton->setObjectName("CheckButton");
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName("CloseButton");
    BackupsButton = new QPushButton(this);
    BackupsButton->setObjectName("BackupsButton");

    StateChart = NewChartView(this, "StateChart");
    ReviewsChart = NewChartView(this, "ReviewsChart");
    ForecastChart = NewChartView(this, "ForecastChart");
    RetentionChart = NewChartView(this, "RetentionChart");
    TailsChart = NewChartView(this, "TailsChart");

    SettingsGroup = new QGroupBox(this);
    SettingsGroup->setObjectName("SettingsGroup");
    RetentionBox = new QDoubleSpinBox(SettingsGroup);
    RetentionBox->setObjectName("RetentionBox");
    RetentionBox->setRange(Scheduler::MinRetention, Scheduler::MaxRetention);
    RetentionBox->setSingleStep(0.01);
    RetentionBox->setDecimals(2);
    NewLimitBox = new QSpinBox(SettingsGroup);
    NewLimitBox->setObjectName("NewLimitBox");
    NewLimitBox->setRange(0, MaxNewPerDay);
    ReviewLimitBox = new QSpinBox(SettingsGroup);
    ReviewLimitBox->setObjectName("ReviewLimitBox");
    ReviewLimitBox->setRange(0, MaxReviewsPerDay);
    auto* settings = new QHBoxLayout(SettingsGroup);
    auto* retentionLabel = new QLabel(SettingsGroup);
    // The three setting labels have no member pointers: Retranslate finds them by these object
    // names, so a name changed here must be changed there too.
    retentionLabel->setObjectName("RetentionLabel");
    retentionLabel->setBuddy(RetentionBox);
    auto* newLabel = new QLabel(SettingsGroup);
    newLabel->setObjectName("NewLimitLabel");
    newLabel->setBuddy(NewLimitBox);
    auto* reviewLabel = new QLabel(SettingsGroup);
    reviewLabel->setObjectName("ReviewLimitLabel");
    reviewLabel->setBuddy(ReviewLimitBox);
    settings->addWidget(retentionLabel);
    settings->addWidget(RetentionBox);
    settings->addSpacing(16);
    settings->addWidget(newLabel);
    settings->addWidget(NewLimitBox);
    settings->addSpacing(16);
    settings->addWidget(reviewLabel);
    settings->addWidget(ReviewLimitBox);
    settings->addStretch();

    auto* top = new QHBoxLayout();
    top->addWidget(ScopeBox);
    top->addWidget(CountsLabel, 1);
    auto* grid = new QGridLayout();
    grid->addWidget(StateChart, 0, 0);
    grid->addWidget(ReviewsChart, 0, 1);
    grid->addWidget(ForecastChart, 0, 2);
    grid->addWidget(RetentionChart, 1, 0);
    grid->addWidget(TailsChart, 1, 1, 1, 2);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(SettingsGroup, 1);
    bottom->addWidget(CheckButton);
    bottom->addWidget(BackupsButton);
    bottom->addWidget(CloseButton);
    StatisticsTabs = new QTabWidget(this);
    StatisticsTabs->setObjectName("StatisticsTabs");
    auto* figures = new QWidget();
    figures->setObjectName("FiguresPage");
    // The chart views were created as children of the window; setting the layout moves them to
    // this page, and addTab then hands the page to the tab widget.
    figures->setLayout(grid);
    StatisticsTabs->addTab(figures, QString());
    BuildMemoryPages();
    // The window scrolls where the screen is smaller than its design.
    auto* all = new QVBoxLayout(ScrolledContent(this));
    all->addLayout(top);
    all->addWidget(EmptyLabel);
    all->addWidget(StatisticsTabs, 1);
    all->addLayout(bottom);

    connect(ScopeBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(CheckButton, &QPushButton::clicked, this, &TStatisticsForm::CheckButtonClick);
    connect(BackupsButton, &QPushButton::clicked, this, [this] {
        // Inside the lambda a bare `app` would mean the constructor's parameter, which is not
        // captured, hence `this->app`. Without a backups object the button does nothing.
        if (!this->app.backups)
            return;
        TBackupsForm* w = this->app.backups->window();
        w->Refresh();
        w->show();
        w->raise();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // editingFinished comes on Enter or when the box loses the focus, so a number being typed is
    // not saved, and the states are not rebuilt, at each digit.
    connect(RetentionBox, &QDoubleSpinBox::editingFinished, this, &TStatisticsForm::SettingsChanged);
    connect(NewLimitBox, &QSpinBox::editingFinished, this, &TStatisticsForm::SettingsChanged);
    connect(ReviewLimitBox, &QSpinBox::editingFinished, this, &TStatisticsForm::SettingsChanged);
    // Needs every control above to exist. The window is not visible yet, so this sets texts
    // without reading the store.
    Retranslate();
}

void TStatisticsForm::Retranslate()
{
    const bool ru = app.prefs.RussianInterface;
    setWindowTitle(Tr(ru, "Статистика повторения", "Review statistics"));
    ScopeBox->setItemText(0, Tr(ru, "Хвосты поиска", "Tails of the search"));
    ScopeBox->setItemText(1, Tr(ru, "Все хвосты", "All tails"));
    ScopeBox->setToolTip(Tr(ru, "Какие хвосты считать", "Which tails to count"));
    CheckButton->setText(Tr(ru, "Проверить базу", "Check the store"));
    BackupsButton->setText(Tr(ru, "Резервные копии…", "Backups…"));
    BackupsButton->setToolTip(
        Tr(ru, "Резервные копии базы и восстановление из них", "The store's backups, and restoring one"));
    // Only a backups window that already exists needs its texts changed.
    if (app.backups && app.backups->hasWindow())
        app.backups->window()->Retranslate();
    CheckButton->setToolTip(Tr(ru, "Проверить базу и восстановить состояние повторения по журналу",
                               "Check the store and rebuild the review state from its log"));
    CloseButton->setText(Tr(ru, "Закрыть", "Close"));
    RetranslateMemoryPages();
    SettingsGroup->setTitle(Tr(ru, "Настройки повторения", "Review settings"));
    findChild<QLabel*>("RetentionLabel")->setText(Tr(ru, "Желаемое запоминание:", "Desired retention:"));
    findChild<QLabel*>("NewLimitLabel")->setText(Tr(ru, "Новых слов в день:", "New words a day:"));
    findChild<QLabel*>("ReviewLimitLabel")->setText(Tr(ru, "Повторений в день:", "Reviews a day:"));
    // The counts and the chart titles are composed in Refresh, so a change of language has to draw
    // them again. A hidden window skips the reading and keeps its old ones until the next Refresh.
    if (isVisible())
        Refresh();
}

// An empty list means no limit by word. The search field is read anew at each call, so the figures
// follow what it holds at the time of the Refresh.
QStringList TStatisticsForm::ScopeWords()
{
    // The words of word mode's search field, as the review panel counts
    // them; every word of the store for the other choice.
    if (ScopeBox->currentIndex() == 1 || !app.Form1)
        return {};
    return PlainWordQuery(app.Form1->Words().CurrentSearchField());
}

void TStatisticsForm::Refresh()
{
    const bool ru = app.prefs.RussianInterface;
    // While this is set SettingsChanged returns at once, so values loaded here are not taken for
    // the learner's edits and saved when only some of the boxes are filled.
    m_filling = true;
    RetentionBox->setValue(app.review.prefs.retention);
    NewLimitBox->setValue(app.review.prefs.limits.newPerDay);
    ReviewLimitBox->setValue(app.review.prefs.limits.reviewsPerDay);
    m_filling = false;

    const qint64 now = app.review.now();
    // The day's start is derived from the same instant that is passed as now, so the two cannot
    // disagree when midnight passes during the call.
    const qint64 dayStart = Review::dayStartOf(now);
    QString failure;
    try {
        WaitCursor wait;
        m_figures = ReadStatistics(app.store.db, app.review.scheduler, ScopeWords(), now, dayStart);
    } catch (const DbError& e) {
        // Dropping the earlier figures keeps Figures() from returning those of another scope after
        // a failed read.
        m_figures = Statistics();
        failure = e.message();
    } catch (const std::bad_alloc&) {
        // The figures read so far are freed; nothing was written.
        m_figures = Statistics();
        failure = Tr(ru, "не хватило памяти, чтобы посчитать статистику; база не изменилась",
                     "not enough memory to count the statistics; the database is unchanged");
    }
    // A failed read ends here: the charts are emptied, the reason stands in EmptyLabel and in a
    // box, and the memory pages are not refreshed.
    if (!failure.isEmpty()) {
        // No figures: neither zeros nor "no reviews yet".
        const QString headline =
            Tr(ru, "Статистику прочитать не удалось", "The statistics could not be read");
        CountsLabel->setText(headline + QLatin1Char('.'));
        EmptyLabel->setText(failure);
        EmptyLabel->setVisible(true);
        ClearCharts();
        ShowFault(headline + QStringLiteral(": ") + failure);
        return;
    }
    const Statistics& st = m_figures;
    CountsLabel->setText(
        Tr(ru, "Новых: %1 · в изучении: %2 · на повторении: %3", "New: %1 · learning: %2 · in review: %3")
            .arg(st.newWords)
            .arg(st.learningWords)
            .arg(st.reviewWords));
    int reviews = 0;
    for (int n : st.reviewsPerDay)
        reviews += n;
    // The hint needs both conditions: no reviews in the days counted and no word in learning or
    // review. With 0 reviews lately but 5 words in review it stays hidden, since reviews did
    // happen earlier.
    EmptyLabel->setVisible(reviews == 0 && st.learningWords + st.reviewWords == 0);
    EmptyLabel->setText(Tr(ru,
                           "Повторений ещё не было. Включите режим повторения кнопкой «Повтор» "
                           "или клавишей R в главном окне.",
                           "No reviews yet. Turn review mode on with the Review button or the R key "
                           "in the main window."));

    // New, learning and review words.
    {
        QChart* chart = StateChart->chart();
        // A pie has no axes, so clearing the series is enough here.
        chart->removeAllSeries();
        chart->setTitle(Tr(ru, "Слова", "Words"));
        auto* pie = new QPieSeries();
        const struct {
            QString name;
            int value;
            QColor colour;
        } parts[] = {{Tr(ru, "новые", "new"), st.newWords, QColor(170, 170, 170)},
                     {Tr(ru, "учатся", "learning"), st.learningWords, QColor(230, 150, 40)},
                     {Tr(ru, "повтор", "review"), st.reviewWords, QColor(40, 130, 70)}};
        for (const auto& p : parts) {
            // An empty part is left out, or the legend would list it with no slice to match.
            if (p.value == 0)
                continue;
            QPieSlice* slice = pie->append(QStringLiteral("%1 %2").arg(p.name).arg(p.value), p.value);
            slice->setColor(p.colour);
        }
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignBottom);
        QFont small = chart->legend()->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        chart->legend()->setFont(small);
    }
    // The number of days sets the axis of both daily charts of the past: with 30 days the first is
    // 1 - 30 = -29 and the last is 0, today. The forecast starts at 0 instead.
    const int days = int(st.reviewsPerDay.size());
    ShowBars(ReviewsChart, Tr(ru, "Повторений в день (30 дней)", "Reviews a day (30 days)"), st.reviewsPerDay,
             1 - days, Tr(ru, "дни до сегодня", "days before today"), QColor(60, 100, 170));
    ShowBars(ForecastChart, Tr(ru, "К повторению (следующие 30 дней)", "Due (next 30 days)"), st.duePerDay, 0,
             Tr(ru, "дни от сегодня", "days from today"), QColor(200, 90, 40));

    // The true retention of each day, in per cent.
    {
        QChart* chart = RetentionChart->chart();
        chart->removeAllSeries();
        ClearAxes(chart);
        // A negative retention stands for no reviews to judge by; otherwise it is a fraction, so
        // 0.873 is shown as 87.3 %.
        chart->setTitle(st.retention < 0
                            ? Tr(ru, "Истинное запоминание: нет данных", "True retention: no reviews")
                            : Tr(ru, "Истинное запоминание: %1 %", "True retention: %1 %")
                                  .arg(QString::number(st.retention * 100, 'f', 1)));
        auto* line = new QLineSeries();
        // Days marked negative are skipped, and the line joins the days on either side of them.
        // Index i lands on day i - days + 1, so with 30 days index 29 is today; this relies on
        // both daily lists having the same length.
        for (int i = 0; i < st.retentionPerDay.size(); ++i)
            if (st.retentionPerDay[i] >= 0)
                line->append(i - days + 1, st.retentionPerDay[i] * 100);
        // A line through a single point draws nothing, so the points are shown for the case where
        // only one day has data.
        line->setPointsVisible(true);
        chart->addSeries(line);
        auto* x = new QValueAxis();
        x->setRange(1 - days, 0);
        x->setLabelFormat(QStringLiteral("%d"));
        x->setTitleText(Tr(ru, "дни", "days"));
        auto* y = new QValueAxis();
        y->setRange(0, 100);
        // The label format is printf style, where a doubled sign prints one per cent sign.
        y->setLabelFormat(QStringLiteral("%d %%"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        line->attachAxis(x);
        line->attachAxis(y);
    }

    // Per tail: its words, and of them those in review.
    {
        QChart* chart = TailsChart->chart();
        chart->removeAllSeries();
        ClearAxes(chart);
        chart->setTitle(Tr(ru, "Слова хвостов на повторении", "Words of each tail in review"));
        auto* inReview = new QBarSet(Tr(ru, "на повторении", "in review"));
        inReview->setColor(QColor(40, 130, 70));
        auto* words = new QBarSet(Tr(ru, "всего слов", "all words"));
        words->setColor(QColor(200, 200, 200));
        QStringList names;
        int top = 1;
        // The last tails are drawn at the top; at most 12 fit the chart.
        const int first = std::max(0, int(st.tails.size()) - 12);
        for (int i = first; i < st.tails.size(); ++i) {
            names << st.tails[i].tail;
            *inReview << st.tails[i].inReview;
            *words << st.tails[i].words;
            // The total alone sets the scale, as the words in review are part of it.
            top = std::max(top, st.tails[i].words);
        }
        auto* series = new QHorizontalBarSeries();
        series->append(inReview);
        series->append(words);
        chart->addSeries(series);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignBottom);
        auto* y = new QBarCategoryAxis();
        // With no tails one blank category keeps the axis from being empty.
        y->append(names.isEmpty() ? QStringList {QString()} : names);
        auto* x = new QValueAxis();
        x->setRange(0, top);
        x->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(y, Qt::AlignLeft);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    RefreshMemoryPages();
}

// Leaves the charts without series or axes, so that a failed read does not show the figures of an
// earlier one.
void TStatisticsForm::ClearCharts()
{
    for (QChartView* view : {StateChart, ReviewsChart, ForecastChart, RetentionChart, TailsChart}) {
        view->chart()->removeAllSeries();
        ClearAxes(view->chart());
    }
}

// The first message queues one call that shows the box; those that come before it runs only join
// the list, and a repeated text is dropped. A settings change whose save, rebuild and refresh all
// fail thus gives one box with three lines.
void TStatisticsForm::ShowFault(const QString& message)
{
    if (m_faults.contains(message))
        return;
    m_faults << message;
    if (m_faults.size() > 1)
        return;   // the box is on its way
    // Queued, so the box opens after the current handler has returned to the event loop. With the
    // window as context the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The list is emptied before the box opens, so a failure that comes while the box is
            // up starts a new list and queues a box of its own.
            const QStringList faults = std::exchange(m_faults, {});
            ShowMessageBox(this, faults.join(QLatin1Char('\n')));
        },
        Qt::QueuedConnection);
}

// Applies the three boxes in order: memory, queue, file, sync, and for a new retention the states
// and the charts. A change of the daily limits alone does not redraw the window.
void TStatisticsForm::SettingsChanged()
{
    if (m_filling)
        return;
    // Starting from a copy of the current settings keeps whatever the boxes do not show.
    ReviewPrefs p = app.review.prefs;
    p.retention = RetentionBox->value();
    p.limits.newPerDay = NewLimitBox->value();
    p.limits.reviewsPerDay = ReviewLimitBox->value();
    // The signal also comes when the focus merely leaves a box, so unchanged values end here
    // without a write or a rebuild.
    if (p == app.review.prefs)
        return;
    // Compared before setPrefs, which replaces the old value.
    const bool retentionChanged = p.retention != app.review.prefs.retention;
    app.review.setPrefs(p);
    // The queue was built under the old limits and has to be built again.
    app.review.forgetQueue();
    const bool ru = app.prefs.RussianInterface;
    FileFault fault = MakeFolder(QFileInfo(ReviewPrefsPath()).absolutePath());
    if (!fault)
        fault = WriteFileWhole(ReviewPrefsPath(), EncodeReviewPrefs(p));
    // A failed save is told and the settings are not passed on to the sync, yet they stay in force
    // in memory and a new retention still rebuilds the states below.
    if (fault)
        ShowFault(
            Tr(ru, "Настройки повторения не сохранены: %1", "The review settings could not be saved: %1")
                .arg(FileFaultText(fault, ru)));
    else
        try {
            // The other machines of a sync take the new settings too.
            syncing::EmitSettings(app.store.db, EncodeReviewPrefs(p));
        } catch (const DbError& e) {
            ShowFault(e.message(ru));
        }
    // The state follows the log at the new retention.
    if (retentionChanged) {
        // A failed rebuild is told as well, and the Refresh after it still runs, so the window
        // shows what the store now holds.
        try {
            WaitCursor wait;
            RebuildStates(app.store.db, app.review.scheduler);
        } catch (const DbError& e) {
            ShowFault(e.message());
        }
        Refresh();
    }
}

void TStatisticsForm::CheckButtonClick()
{
    StoreCheck check;
    // The check may rebuild the review state: the store as it was is kept first.
    if (app.backups)
        app.backups->backUpBeforeChange();
    {
        // The block ends the wait cursor before the report opens.
        WaitCursor wait;
        check = CheckStore(app.store.db, app.review.scheduler);
    }
    // A check that rebuilt the states leaves the old queue out of date, and the figures are read
    // again below for the same reason.
    app.review.forgetQueue();
    const bool ru = app.prefs.RussianInterface;
    ShowMessageBox(this, CheckReportLines(check, ru).join(QLatin1Char('\n')));
    Refresh();
}
