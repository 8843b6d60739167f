// The statistics window's pages of the memory model (Optimize, Keep, Back to
// the defaults, the workload at each retention) and of the past year (the
// calendar of reviews, the streaks, the spread of stability and recall).
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include "app/Globals.h"
#include "review/Optimizer.h"
#include "store/Database.h"
#include "ui/review/Backups.h"
#include "ui/review/ChartParts.h"
#include "ui/review/StatisticsForm.h"
#include "ui/common/Windows.h"
#include "ui/common/Desktop.h"

using namespace review;

// Links the window with the thread that fits the parameters. The window fills in path and current
// before the thread starts, and after that the worker only reads them. The atomics are the only
// members touched from both sides while it runs; out and outOfMemory are plain, so the window may
// read them only after waiting for the thread.
struct TStatisticsForm::FitShared {
    QString path;
    Parameters current;
    // Stopping is cooperative: the worker looks at this flag whenever the fit reports progress and
    // once more after the fit, so a request takes effect at the next of those points.
    std::atomic<bool> cancel {false};
    std::atomic<int> done {0};
    std::atomic<int> total {0};
    // A plain flag rather than an error text, because setting it needs no allocation at a moment
    // when memory has run out. OptimizeFinished turns it into words.
    bool outOfMemory = false;
    OptimizeOutcome out;   // written by the worker, read once it has finished
};

namespace {

constexpr qint64 Day = 86400;

// The chart views outlive each refresh, so every redraw starts by emptying its chart; otherwise
// old series and axes would pile up beside the new ones. QChart deletes the series it removes, so
// no pointer to one may be kept between redraws.
void DropAxes(QChart* chart)
{
    chart->removeAllSeries();
    ClearAxes(chart);
}

// Bars of words per bin, each bin named.
void ShowHistogram(QChartView* view, const QString& title, const Histogram& h, const QStringList& names,
                   const QColor& colour)
{
    QChart* chart = view->chart();
    DropAxes(chart);
    chart->setTitle(title);
    auto* set = new QBarSet(title);
    set->setColor(colour);
    // Starts at 1 so that a histogram of zeros still gets an axis from 0 to 1 instead of an empty
    // range.
    int top = 1;
    for (int n : h.counts) {
        *set << n;
        top = std::max(top, n);
    }
    auto* series = new QBarSeries();
    series->setBarWidth(0.85);
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis();
    // Bars and names are matched by position alone, so the names must come in the order of
    // h.counts and be as many.
    x->append(names);
    QFont small = x->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    x->setLabelsFont(small);
    auto* y = new QValueAxis();
    y->setRange(0, top);
    y->setLabelFormat(QStringLiteral("%d"));
    // Keeps the ticks on whole words, since the labels have no decimals: a top of 3 gives 4 ticks
    // at 0, 1, 2 and 3. Above 4 there are 5 ticks, and applyNiceNumbers then rounds the range and
    // the step.
    y->setTickCount(std::min(top, 4) + 1);
    if (top > 4)
        y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis that is already in the same chart, so both have to
    // be added before this.
    series->attachAxis(x);
    series->attachAxis(y);
}

// A count as the learner reads it: tenths only below ten.
QString Amount(double x)
{
    return QString::number(x, 'f', x < 10 ? 1 : 0);
}

// Takes a fraction, not a percentage: 0.0512 becomes "5.1 %".
QString Percent(double x)
{
    return QString::number(x * 100, 'f', 1) + QStringLiteral(" %");
}

}

// ---------------------------------------------------------------- calendar

TReviewCalendar::TReviewCalendar(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(sizeHint());
}

QSize TReviewCalendar::sizeHint() const
{
    // Comes to 796 by 122. With 54 week columns paintEvent then has (796 - 30) / 54, about 14.2,
    // across and (122 - 18) / 7, about 14.9, down, and uses the smaller as the cell size.
    return {54 * 14 + 40, 7 * 14 + 24};
}

// perDay holds one count a day, oldest first, with today as its last entry. today is a moment in
// seconds since the epoch, which paintEvent turns into a local date.
void TReviewCalendar::setDays(const QList<int>& perDay, qint64 today, const QLocale& locale)
{
    m_days = perDay;
    m_today = today;
    m_locale = locale;
    update();
}

void TReviewCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(m_days.size());
    int top = 1;
    for (int v : m_days)
        top = std::max(top, v);
    // Columns are weeks from Monday; the last column holds today.
    const QDate today = QDateTime::fromSecsSinceEpoch(m_today).date();
    // Qt numbers Monday as 1, so the rows run from 0 for Monday to 6 for Sunday.
    const int lastRow = today.dayOfWeek() - 1;
    // The days before this week are rounded up to whole weeks and one column is added for the
    // current week. With 365 days ending on a Wednesday, lastRow is 2 and (364 - 2 + 6) / 7 + 1
    // gives 53. An empty list still gives one column, so the division in the next step is never by
    // zero.
    const int columns = (n - 1 - lastRow + 6) / 7 + 1;
    // One size serves both directions, to keep the cells square. The margins taken off leave room
    // for the day names on the left and the month names on top.
    const double cell = std::min((width() - 30.0) / columns, (height() - 18.0) / 7);
    const double left = 26, up = 14;
    // On a dark scheme the empty days are a shade off the ground, the full
    // ones the readable form of the green.
    const QColor ground = palette().color(QPalette::Window), ink = palette().color(QPalette::WindowText);
    const bool dark = IsDarkPalette(palette());
    const QColor none = dark
        ? QColor::fromRgbF(ground.redF() * 0.8 + ink.redF() * 0.2, ground.greenF() * 0.8 + ink.greenF() * 0.2,
                           ground.blueF() * 0.8 + ink.blueF() * 0.2)
        : QColor(235, 235, 235);
    const QColor full = dark ? ReadableColor(QColor(30, 110, 60), ground) : QColor(30, 110, 60);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    p.setFont(small);
    p.setPen(palette().color(QPalette::WindowText));
    const QLocale& locale = m_locale;
    // Names only Monday, Wednesday and Friday, as the rows are too low for a name on each. dayName
    // counts from 1, hence row + 1.
    for (int row : {0, 2, 4})
        p.drawText(QRectF(0, up + row * cell, left - 2, cell), Qt::AlignRight | Qt::AlignVCenter,
                   locale.dayName(row + 1, QLocale::ShortFormat));
    int lastMonth = -1;
    for (int i = 0; i < n; ++i) {
        const int back = n - 1 - i;   // days before today
        const QDate d = today.addDays(-back);
        // Places in the grid, a column a week: today's is the last column's lastRow.
        const int place = (columns - 1) * 7 + lastRow - back;
        // place cannot be negative, because columns was rounded up, so the remainder is a valid
        // row. With 53 columns and lastRow 2, the day 364 days back has place 52 * 7 + 2 - 364 =
        // 2, which is Wednesday in the first column; 3 days back gives 363, which is row 6 of
        // column 51, the Sunday before.
        const int row = place % 7, c = place / 7;
        // How far the colour goes from none to full. The square root keeps quiet days visible
        // beside a very busy one, and the 0.25 sets a single review clearly apart from no reviews.
        // With a top of 100, 1 review gives 0.325, 25 give 0.625 and 100 give 1.
        const double share = m_days[i] == 0 ? 0 : 0.25 + 0.75 * std::sqrt(double(m_days[i]) / top);
        QColor fill;
        fill.setRgbF(none.redF() + (full.redF() - none.redF()) * share,
                     none.greenF() + (full.greenF() - none.greenF()) * share,
                     none.blueF() + (full.blueF() - none.blueF()) * share);
        // The two pixels left off each side are the gap between neighbouring cells.
        const QRectF r(left + c * cell, up + row * cell, cell - 2, cell - 2);
        p.fillRect(r, fill);
        // Only Mondays are tested, so a month that begins in the middle of a week is named over
        // the next week's column. The starting value of -1 matches no month, so the first Monday
        // drawn always gets a name.
        if (row == 0 && d.month() != lastMonth) {
            lastMonth = d.month();
            p.drawText(QRectF(r.left(), 0, 4 * cell, up), Qt::AlignLeft | Qt::AlignVCenter,
                       locale.standaloneMonthName(d.month(), QLocale::ShortFormat));
        }
    }
}

// ---------------------------------------------------------------- the pages

void TStatisticsForm::BuildMemoryPages()
{
    auto* memory = new QWidget();
    memory->setObjectName("MemoryPage");
    OptimizeButton = new QPushButton(memory);
    OptimizeButton->setObjectName("OptimizeButton");
    CancelOptimizeButton = new QPushButton(memory);
    CancelOptimizeButton->setObjectName("CancelOptimizeButton");
    // Cancel and Keep start disabled because there is no fit yet to stop or accept. From then on
    // ShowFit alone decides which buttons are enabled.
    CancelOptimizeButton->setEnabled(false);
    OptimizeProgress = new QProgressBar(memory);
    OptimizeProgress->setObjectName("OptimizeProgress");
    // An empty range of 0 to 0 would make Qt animate the bar as busy; 0 to 1 at value 0 shows it
    // at rest.
    OptimizeProgress->setRange(0, 1);
    OptimizeProgress->setValue(0);
    KeepButton = new QPushButton(memory);
    KeepButton->setObjectName("KeepButton");
    KeepButton->setEnabled(false);
    DefaultsButton = new QPushButton(memory);
    DefaultsButton->setObjectName("DefaultsButton");
    FitLabel = new QLabel(memory);
    FitLabel->setObjectName("FitLabel");
    FitLabel->setWordWrap(true);
    FitLabel->setTextFormat(Qt::PlainText);
    HistoryLabel = new QLabel(memory);
    HistoryLabel->setObjectName("HistoryLabel");
    HistoryLabel->setWordWrap(true);
    WorkloadChart = NewChartView(memory, "WorkloadChart");
    WorkloadChart->chart()->legend()->setVisible(true);
    WorkloadChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    QFont legendFont = WorkloadChart->chart()->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.85);
    WorkloadChart->chart()->legend()->setFont(legendFont);
    WorkloadLabel = new QLabel(memory);
    WorkloadLabel->setObjectName("WorkloadLabel");
    WorkloadLabel->setWordWrap(true);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(OptimizeButton);
    buttons->addWidget(CancelOptimizeButton);
    buttons->addWidget(KeepButton);
    buttons->addWidget(DefaultsButton);
    buttons->addStretch();
    auto* left = new QVBoxLayout();
    left->addLayout(buttons);
    left->addWidget(OptimizeProgress);
    left->addWidget(FitLabel);
    left->addWidget(HistoryLabel);
    left->addStretch();
    auto* page = new QHBoxLayout(memory);
    page->addLayout(left, 4);
    auto* right = new QVBoxLayout();
    right->addWidget(WorkloadChart, 1);
    right->addWidget(WorkloadLabel);
    page->addLayout(right, 5);

    auto* year = new QWidget();
    year->setObjectName("YearPage");
    ReviewCalendar = new TReviewCalendar(year);
    ReviewCalendar->setObjectName("ReviewCalendar");
    StreakLabel = new QLabel(year);
    StreakLabel->setObjectName("StreakLabel");
    StabilityChart = NewChartView(year, "StabilityChart");
    RecallChart = NewChartView(year, "RecallChart");
    auto* yearGrid = new QGridLayout(year);
    yearGrid->addWidget(ReviewCalendar, 0, 0, 1, 2);
    yearGrid->addWidget(StreakLabel, 1, 0, 1, 2);
    yearGrid->addWidget(StabilityChart, 2, 0);
    yearGrid->addWidget(RecallChart, 2, 1);
    yearGrid->setRowStretch(2, 1);

    // The order matters: RetranslateMemoryPages and RefreshMemoryPages address these pages by
    // index, this one as 1 and the year as 2, so the figures page must already be at 0. The titles
    // stay empty until RetranslateMemoryPages sets them.
    StatisticsTabs->addTab(memory, QString());
    StatisticsTabs->addTab(year, QString());

    connect(OptimizeButton, &QPushButton::clicked, this, &TStatisticsForm::OptimizeButtonClick);
    connect(CancelOptimizeButton, &QPushButton::clicked, this, &TStatisticsForm::CancelOptimize);
    connect(KeepButton, &QPushButton::clicked, this, &TStatisticsForm::KeepButtonClick);
    connect(DefaultsButton, &QPushButton::clicked, this, &TStatisticsForm::DefaultsButtonClick);
    // Turning to a page reads it again, so reviews made since the last visit are included.
    connect(StatisticsTabs, &QTabWidget::currentChanged, this, [this] { RefreshMemoryPages(); });
}

// Destroying a QThread that still runs is fatal, so a fit in progress is told to stop and waited
// for. The wait lasts until the worker next looks at the flag. m_shared is set whenever m_worker
// is, since OptimizeButtonClick sets both.
TStatisticsForm::~TStatisticsForm()
{
    if (m_worker) {
        m_shared->cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

// Sets the fixed texts, then has ShowFit rebuild the fit and history labels from the results
// already held, without reading the store. The texts of the workload and year charts are made when
// RefreshMemoryPages draws them.
void TStatisticsForm::RetranslateMemoryPages()
{
    const bool ru = app.prefs.RussianInterface;
    StatisticsTabs->setTabText(0, Tr(ru, "Цифры", "Figures"));
    StatisticsTabs->setTabText(1, Tr(ru, "Ваша память", "Your memory"));
    StatisticsTabs->setTabText(2, Tr(ru, "Ваш год", "Your year"));
    OptimizeButton->setText(Tr(ru, "Подобрать", "Optimize"));
    OptimizeButton->setToolTip(Tr(ru, "Подобрать параметры модели памяти по вашему журналу повторений",
                                  "Fit the memory model's parameters to your review log"));
    CancelOptimizeButton->setText(Tr(ru, "Прервать", "Cancel"));
    KeepButton->setText(Tr(ru, "Оставить", "Keep"));
    KeepButton->setToolTip(Tr(ru, "Планировать повторения с новыми параметрами",
                              "Schedule the reviews with the new parameters"));
    DefaultsButton->setText(Tr(ru, "Вернуть исходные", "Back to the defaults"));
    DefaultsButton->setToolTip(
        Tr(ru, "Планировать с параметрами по умолчанию", "Schedule with the default parameters"));
    ShowFit();
}

void TStatisticsForm::RefreshMemoryPages()
{
    // Each page is read when it is on show: the figures page stays as quick as it was.
    const bool ru = app.prefs.RussianInterface;
    // A failed read is reported and the window stays usable. The reads assign the members one by
    // one, and nothing is drawn for a page unless all of its reads succeed.
    try {
        if (StatisticsTabs->currentIndex() == 1) {
            m_history = ParameterHistory(app.store.db);
            const WorkloadStart start = ReadWorkloadStart(app.store.db, app.review.prefs.limits.newPerDay);
            // The simulation runs here on the interface thread, starting from the words in the
            // store, the daily limit of new words and the parameters in force.
            m_workloads = SimulateRetentions(start, app.review.parameters, app.review.now());
            ShowFit();
            ShowWorkload();
        } else if (StatisticsTabs->currentIndex() == 2) {
            const qint64 now = app.review.now();
            // One moment serves for both the present and the start of its day, so the two cannot
            // fall on different sides of a day boundary.
            m_motivation = ReadMotivation(app.store.db, app.review.scheduler, now, Review::dayStartOf(now));
            ShowYear();
        }
    } catch (const DbError& e) {
        ShowFault(Tr(ru, "Статистику прочитать не удалось", "The statistics could not be read")
                  + QStringLiteral(": ") + e.message());
    }
    // Comes last because the drawing above has just replaced the series and axes of the charts.
    SchemeCharts(this);
}

// Builds the whole state of the left side from m_fit, m_history and whether a fit is running, so
// it can be called after any change to them. The order of the branches counts: the worker sets
// done at every ending, so failure and cancelling must be tested before it.
void TStatisticsForm::ShowFit()
{
    const bool ru = app.prefs.RussianInterface;
    QStringList lines;
    const OptimizeOutcome& f = m_fit;
    if (Optimizing()) {
        lines << Tr(ru, "Параметры подбираются по журналу…", "Fitting the parameters to your log…");
    } else if (!f.error.isEmpty()) {
        lines << Tr(ru, "Подобрать параметры не удалось: %1", "The parameters could not be fitted: %1")
                     .arg(f.error);
    } else if (f.cancelled) {
        lines << Tr(ru, "Подбор прерван: ничего не изменилось.",
                    "Optimizing was cancelled: nothing changed.");
    } else if (f.done && f.fit.outcome == FitResult::Defaults) {
        lines << Tr(ru,
                    "Подбирать пока не по чему: нужны повторения слов в разные дни (сейчас в журнале "
                    "%1 оценок, пригодных для проверки: %2). Повторяйте слова несколько дней и "
                    "попробуйте снова.",
                    "Nothing to fit yet: the model needs reviews of words on different days (your log "
                    "has %1 grades, %2 of them usable to measure the model). Review for a few days "
                    "and try again.")
                     .arg(f.reviews)
                     .arg(f.fit.trainItems);
    } else if (f.done) {
        // Both figures come from Evaluate on one and the same training set, before and after the
        // fit, so they can be compared directly.
        lines << Tr(ru,
                    "Насколько предсказанное запоминание расходится с тем, что было: "
                    "%1 сейчас, %2 с новыми параметрами.",
                    "How far the predicted recall is from what happened: %1 now, %2 with the new "
                    "parameters.")
                     .arg(Percent(f.current.rmseBins), Percent(f.fresh.rmseBins));
        lines << Tr(ru,
                    "Насколько ваши ответы удивляют модель (логарифмическая потеря, меньше — лучше): "
                    "%1 сейчас, %2 с новыми.",
                    "How much your answers surprise the model (log loss, lower is better): %1 now, "
                    "%2 with the new ones.")
                     .arg(QString::number(f.current.logLoss, 'f', 4),
                          QString::number(f.fresh.logLoss, 'f', 4));
        lines << Tr(ru, "Измерено на %1 повторениях из %2 оценок журнала.",
                    "Measured on %1 reviews of the %2 grades in your log.")
                     .arg(f.fresh.items)
                     .arg(f.reviews);
        if (f.fit.outcome == FitResult::Pretrained)
            lines << Tr(ru, "Повторений пока мало: подобраны только начальные стабильности.",
                        "Few reviews yet: only the first stabilities were fitted.");
        // The sentence and the Keep button rest on the same comparison, so the text never invites
        // the learner to press a button that is disabled.
        lines << (FitsBetter(f.fresh, f.current)
                      ? Tr(ru, "Новые параметры описывают вашу память лучше: нажмите «Оставить».",
                           "The new parameters describe your memory better: press Keep.")
                      : Tr(ru, "Новые параметры не лучше: остаются прежние.",
                           "The new parameters fit no better: the current ones stay."));
    } else {
        // The state before the first fit, and again after UseParameters has cleared m_fit.
        lines << Tr(ru,
                    "«Подобрать» настраивает модель памяти под ваши ответы, записанные в журнале "
                    "повторений; параметры меняются, только если вы нажмёте «Оставить».",
                    "Optimize fits the memory model to the answers in your review log; the parameters "
                    "change only when you press Keep.");
    }
    FitLabel->setText(lines.join(QLatin1Char('\n')));
    // done alone is not enough, as it is also set after a failure or a cancelled run, where the
    // new parameters were not measured.
    KeepButton->setEnabled(!Optimizing() && f.done && !f.cancelled && f.error.isEmpty()
                           && FitsBetter(f.fresh, f.current));
    // Going back is offered only while the parameters in force differ from the defaults.
    DefaultsButton->setEnabled(!Optimizing() && app.review.parameters != DefaultParameters);
    OptimizeButton->setEnabled(!Optimizing());
    CancelOptimizeButton->setEnabled(Optimizing());

    QStringList history;
    if (m_history.isEmpty())
        history << Tr(ru, "Параметры по умолчанию: своих ещё не подбирали.",
                      "The default parameters: none of your own kept yet.");
    else
        history << Tr(ru, "Сохранённые параметры:", "Parameters kept:");
    // Shows at most the last five entries: 12 kept give indices 7 to 11. With 3 kept the
    // difference is -2, which the signed type can hold and max turns into 0.
    for (qsizetype i = std::max<qsizetype>(0, m_history.size() - 5); i < m_history.size(); ++i) {
        const KeptParameters& k = m_history[i];
        const QString when = QDateTime::fromSecsSinceEpoch(k.at).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // A row that holds the default parameters is named as such and leaves out its figures,
        // because DefaultsButtonClick stores it with 0 reviews and an empty evaluation.
        history << (k.w == DefaultParameters
                        ? Tr(ru, "%1 — исходные", "%1 — the defaults").arg(when)
                        : Tr(ru, "%1 — по %2 оценкам, расхождение %3", "%1 — from %2 grades, off by %3")
                              .arg(when)
                              .arg(k.reviews)
                              .arg(Percent(k.rmseBins)));
    }
    HistoryLabel->setText(history.join(QLatin1Char('\n')));
}

// Draws two curves over the same retentions, reviews a day on the left axis and words remembered
// on the right, then marks the cheapest retention and the current one on the reviews curve. It
// works from m_workloads alone, so RefreshMemoryPages has to fill that first.
void TStatisticsForm::ShowWorkload()
{
    const bool ru = app.prefs.RussianInterface;
    QChart* chart = WorkloadChart->chart();
    DropAxes(chart);
    chart->setTitle(Tr(ru, "Желаемое запоминание: работа за год", "Desired retention: a year's work"));
    auto* reviews = new QLineSeries();
    reviews->setName(Tr(ru, "повторений в день", "reviews a day"));
    auto* remembered = new QLineSeries();
    remembered->setName(Tr(ru, "слов через год", "words in a year"));
    // Starting at 1 keeps both vertical ranges from being empty when there is nothing to plot.
    double topReviews = 1, topWords = 1;
    for (const Workload& w : m_workloads) {
        reviews->append(w.retention * 100, w.reviewsPerDay);
        remembered->append(w.retention * 100, w.remembered);
        topReviews = std::max(topReviews, w.reviewsPerDay);
        topWords = std::max(topWords, w.remembered);
    }
    reviews->setColor(QColor(60, 100, 170));
    remembered->setColor(QColor(40, 130, 70));
    chart->addSeries(reviews);
    chart->addSeries(remembered);
    // An index into m_workloads, or negative when no retention can be called best; each use below
    // checks it.
    const int best = LeastWorkPerRemembered(m_workloads);
    auto* bestPoint = new QScatterSeries();
    bestPoint->setName(Tr(ru, "меньше работы на слово", "least work a word"));
    bestPoint->setColor(QColor(220, 150, 20));
    bestPoint->setMarkerSize(12);
    auto* currentPoint = new QScatterSeries();
    currentPoint->setName(Tr(ru, "ваше сейчас", "yours now"));
    currentPoint->setColor(QColor(200, 40, 40));
    currentPoint->setMarkerSize(14);
    currentPoint->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    // Finds the simulated retention that equals the learner's setting to within half a percentage
    // point, since exact equality of doubles is not reliable. If none is that near it stays -1,
    // and both the marker and the sentence about the present are left out.
    int current = -1;
    for (int i = 0; i < m_workloads.size(); ++i)
        if (std::abs(m_workloads[i].retention - app.review.prefs.retention) < 0.005)
            current = i;
    if (best >= 0)
        bestPoint->append(m_workloads[best].retention * 100, m_workloads[best].reviewsPerDay);
    if (current >= 0)
        currentPoint->append(m_workloads[current].retention * 100, m_workloads[current].reviewsPerDay);
    // Added before bestPoint so that, when both fall on one retention, the smaller round marker is
    // drawn over the larger square and both can be seen.
    chart->addSeries(currentPoint);
    chart->addSeries(bestPoint);
    auto* x = new QValueAxis();
    // One percentage point is added at each end to keep the outermost points and their markers off
    // the edge of the plot.
    x->setRange(Scheduler::MinRetention * 100 - 1, Scheduler::MaxRetention * 100 + 1);
    x->setTickType(QValueAxis::TicksDynamic);
    // With dynamic ticks the labels are counted from this anchor and fall on 70, 75, 80 and so on,
    // whatever odd number the range begins with.
    x->setTickAnchor(70);
    x->setTickInterval(5);
    x->setLabelFormat(QStringLiteral("%d %%"));
    x->setTitleText(Tr(ru, "желаемое запоминание", "desired retention"));
    auto* yReviews = new QValueAxis();
    // Leaves a tenth of the height free above the highest point.
    yReviews->setRange(0, topReviews * 1.1);
    yReviews->setLabelFormat(topReviews < 10 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    yReviews->setTitleText(Tr(ru, "повторений в день", "reviews a day"));
    auto* yWords = new QValueAxis();
    yWords->setRange(0, topWords * 1.1);
    yWords->setLabelFormat(topWords < 10 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    yWords->setTitleText(Tr(ru, "слов", "words"));
    yReviews->setTickCount(5);
    yWords->setTickCount(5);
    // applyNiceNumbers works from the range and tick count already set, so it must follow both. It
    // may widen the range to reach round steps.
    yReviews->applyNiceNumbers();
    yWords->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(yReviews, Qt::AlignLeft);
    chart->addAxis(yWords, Qt::AlignRight);
    // These three are all measured in reviews a day and share the left axis. The words curve is
    // attached to the right one below, as its numbers are of another size.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(reviews), static_cast<QAbstractSeries*>(bestPoint),
          static_cast<QAbstractSeries*>(currentPoint)}) {
        s->attachAxis(x);
        s->attachAxis(yReviews);
    }
    remembered->attachAxis(x);
    remembered->attachAxis(yWords);

    // Without words the empty chart and its axes stay on show, and only the text explains why. The
    // return also guards the uses of best as an index below.
    if (best < 0) {
        WorkloadLabel->setText(Tr(ru, "Считать нечего: в базе нет слов для повторения.",
                                  "Nothing to simulate: the store has no words to review."));
        return;
    }
    QString text = Tr(ru,
                      "Ваши слова на 365 дней вперёд с вашими параметрами. Меньше всего повторений на "
                      "каждое запомненное слово при %1: %2 повторений в день, через год помните %3 слов.",
                      "Your words over the next 365 days with your parameters. The least work per word "
                      "remembered is at %1: %2 reviews a day, %3 words remembered in a year.")
                       .arg(Percent(m_workloads[best].retention))
                       .arg(Amount(m_workloads[best].reviewsPerDay))
                       .arg(QString::number(m_workloads[best].remembered, 'f', 0));
    if (current >= 0)
        text += QLatin1Char(' ')
            + Tr(ru, "Сейчас (%1): %2 повторений в день, %3 слов.", "Now (%1): %2 reviews a day, %3 words.")
                  .arg(Percent(m_workloads[current].retention))
                  .arg(Amount(m_workloads[current].reviewsPerDay))
                  .arg(QString::number(m_workloads[current].remembered, 'f', 0));
    WorkloadLabel->setText(text);
}

// Shows what RefreshMemoryPages has read into m_motivation: the calendar, the totals and the two
// histograms. The totals are summed from the calendar's own counts, so the label always agrees
// with the cells.
void TStatisticsForm::ShowYear()
{
    const bool ru = app.prefs.RussianInterface;
    const Motivation& m = m_motivation;
    ReviewCalendar->setDays(m.calendar, app.review.now(), QLocale(ru ? QLocale::Russian : QLocale::English));
    int reviews = 0, days = 0;
    for (int n : m.calendar) {
        reviews += n;
        // The comparison counts as 1 or 0, so this adds up the days with at least one review.
        days += n > 0;
    }
    StreakLabel->setText(
        reviews == 0
            ? Tr(ru, "За последний год повторений не было.", "No reviews in the past year.")
            : Tr(ru,
                 "Дней подряд с повторением: %1 сейчас, %2 самое долгое за год. За год: %3 "
                 "повторений в %4 днях.",
                 "Days in a row with reviews: %1 now, %2 the longest this year. This year: %3 reviews "
                 "on %4 days.")
                  .arg(m.streaks.current)
                  .arg(m.streaks.longest)
                  .arg(reviews)
                  .arg(days));
    // The names are the upper limits of the bins and are matched by position, so a change to the
    // bins of m.stability needs the same change here.
    ShowHistogram(StabilityChart,
                  Tr(ru, "Стабильность слов на повторении, дней (%1 слов)",
                     "Stability of the words in review, days (%1 words)")
                      .arg(m.wordsInReview),
                  m.stability,
                  {QStringLiteral("≤1"), QStringLiteral("≤7"), QStringLiteral("≤30"), QStringLiteral("≤90"),
                   QStringLiteral("≤180"), QStringLiteral("≤365"), QStringLiteral("≤730"),
                   QStringLiteral(">730")},
                  QColor(60, 100, 170));
    // Here each name is the lower limit of its bin, so "50+" is followed by "60+". The seven names
    // must keep to the bins of m.recall.
    ShowHistogram(RecallChart, Tr(ru, "Вероятность вспомнить сейчас, %", "Probability of recall now, %"),
                  m.recall,
                  {QStringLiteral("0+"), QStringLiteral("50+"), QStringLiteral("60+"), QStringLiteral("70+"),
                   QStringLiteral("80+"), QStringLiteral("90+"), QStringLiteral("95+")},
                  QColor(40, 130, 70));
}

// ---------------------------------------------------------------- optimize

void TStatisticsForm::OptimizeButtonClick()
{
    // One fit at a time: a second one would overwrite m_worker and m_shared while the first thread
    // is still using its share.
    if (m_worker)
        return;
    m_fit = OptimizeOutcome();
    // A new object for each run, so the cancel flag and the counters of an earlier fit cannot leak
    // into this one.
    m_shared = std::make_shared<FitShared>();
    m_shared->path = app.store.db.path();
    m_shared->current = app.review.parameters;
    // The thread captures this copy and not the form. It keeps the shared data alive for as long
    // as the worker runs and leaves it no way to reach a widget.
    std::shared_ptr<FitShared> shared = m_shared;
    // The fit reads the log on a connection of its own and changes nothing.
    m_worker = QThread::create([shared] {
        OptimizeOutcome& out = shared->out;
        // Both kinds of failure are turned into data here, because an exception that leaves the
        // thread's function would end the program.
        try {
            TrainingSet set;
            {
                // The inner scope closes the connection as soon as the log is in memory, so it is
                // not held open during the long fit.
                Database db;
                db.open(shared->path);
                set = ReadTrainingSet(db);
            }
            out.reviews = int(set.reviews.size());
            out.current = Evaluate(set, shared->current);
            FitOptions options;
            // Called by the fit as it goes along: it passes the counts to the window and returns
            // false once cancelling is asked for.
            options.progress = [&](int done, int total) {
                shared->done = done;
                shared->total = total;
                return !shared->cancel;
            };
            out.fit = FitParameters(set, options);
            // The flag is tested again because Cancel may be pressed after the last progress
            // report. Such a run counts as cancelled, and its parameters are neither measured nor
            // offered.
            if (out.fit.outcome == FitResult::Cancelled || shared->cancel)
                out.cancelled = true;
            else
                out.fresh = Evaluate(set, out.fit.parameters);
        } catch (const DbError& e) {
            out.error = e.message();
        } catch (const std::bad_alloc&) {
            shared->outOfMemory = true;
        }
        // Means only that the worker has ended, whether by success, failure or cancelling. Readers
        // have to check error and cancelled as well.
        out.done = true;
    });
    // Widgets belong to the interface thread, so the worker only leaves its counts in the atomics,
    // and this timer copies them to the bar.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (!m_shared || !m_worker) {
            timer->deleteLater();
            return;
        }
        OptimizeProgress->setRange(0, std::max(1, m_shared->total.load()));
        OptimizeProgress->setValue(m_shared->done);
    });
    // The signal is sent from the worker's thread; naming this form as the context makes Qt queue
    // the call to the interface thread. It is connected before the start so that even a very short
    // run cannot end unnoticed.
    connect(m_worker, &QThread::finished, this, [this, timer] {
        timer->stop();
        timer->deleteLater();
        OptimizeFinished();
    });
    timer->start(50);
    OptimizeProgress->setRange(0, 0);   // busy until the first batch
    m_worker->start(QThread::LowPriority);
    ShowFit();
}

// Only raises the flag and returns at once. The page keeps its running state until the thread has
// ended and OptimizeFinished is called.
void TStatisticsForm::CancelOptimize()
{
    if (m_shared)
        m_shared->cancel = true;
}

void TStatisticsForm::OptimizeFinished()
{
    if (!m_worker)
        return;
    // The signal can arrive shortly before the thread is really over. Waiting here makes it
    // correct to read out and outOfMemory without a lock.
    m_worker->wait();
    m_worker->deleteLater();
    // Cleared before ShowFit, which now describes a finished fit; it also lets OptimizeButtonClick
    // start another one.
    m_worker = nullptr;
    m_fit = m_shared->out;
    const bool ru = app.prefs.RussianInterface;
    // The worker stored the bare message; the words around it are added here in the language of
    // the moment. ShowFit then puts its own sentence in front.
    if (m_shared->outOfMemory)
        m_fit.error = Tr(ru, "не хватило памяти", "not enough memory");
    else if (!m_fit.error.isEmpty())
        m_fit.error = Tr(ru, "журнал не прочитан: %1", "the log could not be read: %1").arg(m_fit.error);
    OptimizeProgress->setRange(0, 1);
    OptimizeProgress->setValue(m_fit.cancelled ? 0 : 1);
    ShowFit();
}

// The one way by which parameters are changed from this page, used by both Keep and the defaults.
// The new set is stored and takes over the scheduler, the words' states are rebuilt by it, and the
// window is read again.
void TStatisticsForm::UseParameters(const Parameters& w, const Evaluation& fit, int reviews)
{
    const bool ru = app.prefs.RussianInterface;
    // The store as it was is kept first.
    if (app.backups)
        app.backups->backUpBeforeChange();
    try {
        WaitCursor wait;
        KeepParameters(app.store.db,
                       {w, QDateTime::currentSecsSinceEpoch(), reviews, fit.logLoss, fit.rmseBins});
        // The scheduler must have the new parameters before RebuildStates, which works out the
        // states with it.
        app.review.setParameters(w);
        RebuildStates(app.store.db, app.review.scheduler);
    } catch (const DbError& e) {
        // The scheduler follows what the store holds.
        app.review.setParameters(StoredParameters(app.store.db));
        ShowFault(
            Tr(ru, "Параметры не сохранены: %1", "The parameters could not be kept: %1").arg(e.message()));
    }
    // The queue was formed under the earlier states, so it is dropped. This happens after a
    // failure too, when the scheduler has been set afresh from the store.
    app.review.forgetQueue();
    // Must stay below every use of w and fit: KeepButtonClick passes references into m_fit, so
    // this assignment overwrites what they refer to. It also brings back the introductory text and
    // disables Keep.
    m_fit = OptimizeOutcome();
    Refresh();
}

void TStatisticsForm::KeepButtonClick()
{
    if (Optimizing() || !m_fit.done || !FitsBetter(m_fit.fresh, m_fit.current))
        return;
    UseParameters(m_fit.fit.parameters, m_fit.fresh, m_fit.reviews);
}

void TStatisticsForm::DefaultsButtonClick()
{
    // A running fit compares itself with the parameters in force when it began, so they must not
    // be changed under it.
    if (Optimizing())
        return;
    // Their fit is not measured here: the row says so with no reviews.
    UseParameters(DefaultParameters, Evaluation(), 0);
}
