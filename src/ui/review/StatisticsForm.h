#pragma once
// The statistics of review: for the tails of the search field or for all,
// how many words are new, in learning and in review; the reviews of the last
// 30 days; the words falling due in the next 30 days; the true retention; a
// bar per tail of its words in review. Below them the settings of review
// (retention, daily limits) and the check of the store. A second page fits
// the memory model to the learner's log (Optimize, Keep, Back to the
// defaults) and simulates the next year's work at each desired retention;
// a third shows the past year: a calendar of reviews, the streaks, how
// stability and recall are spread over the words in review.
#include <QLocale>
#include <QWidget>
#include <atomic>
#include <memory>

#include "review/OptimizeCommand.h"
#include "review/ReviewStore.h"
#include "review/Workload.h"
#include "ui/main/LexorinApp.h"

class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QGroupBox;
class QProgressBar;
class QTabWidget;
class QThread;

// The reviews of each day of the past year, a square a day, a column a
// week, darker for more reviews.
class TReviewCalendar : public QWidget {
public:
    explicit TReviewCalendar(QWidget* parent);
    // Reviews per day, today last; the names of days and months in `locale`.
    void setDays(const QList<int>& perDay, qint64 today, const QLocale& locale);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<int> m_days;
    qint64 m_today = 0;
    QLocale m_locale;
};

class TStatisticsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 980;
    static constexpr int DesignedHeight = 660;

    TStatisticsForm(LexorinApp& app, QWidget* parent = nullptr);
    ~TStatisticsForm() override;
    LexorinApp& app;

    // Reads the figures again and redraws the charts.
    void Refresh();
    void Retranslate();
    // What Refresh last read (for tests).
    const review::Statistics& Figures() const { return m_figures; }
    // The check of the store, with its report in a message box.
    void CheckButtonClick();

    // Fits the parameters to the log in a worker thread on a connection of
    // its own; the window shows the progress and stays drawn.
    void OptimizeButtonClick();
    void CancelOptimize();
    bool Optimizing() const { return m_worker != nullptr; }
    // Keeps the new parameters, or the defaults: a backup first, then the row
    // in review_parameters, the states rebuilt, the scheduler follows.
    void KeepButtonClick();
    void DefaultsButtonClick();
    // What the last fit found (for tests).
    struct OptimizeOutcome {
        bool done = false;
        bool cancelled = false;
        QString error;
        review::FitResult fit;
        review::Evaluation current, fresh;
        int reviews = 0;
    };
    const OptimizeOutcome& LastFit() const { return m_fit; }
    const QList<review::Workload>& Workloads() const { return m_workloads; }
    const review::Motivation& YearFigures() const { return m_motivation; }

private:
    void BuildMemoryPages();
    void RefreshMemoryPages();
    void RetranslateMemoryPages();
    void ShowFit();
    void ShowWorkload();
    void ShowYear();
    void UseParameters(const review::Parameters& w, const review::Evaluation& fit, int reviews);
    void OptimizeFinished();
    void SettingsChanged();
    QStringList ScopeWords();
    void ClearCharts();
    // A failure of this window, told in a box over it that stays until the
    // learner closes it (the error box closes as soon as it loses the focus,
    // and this window takes it when it is opened): shown once the window is
    // on the screen, the failures meanwhile in one box.
    void ShowFault(const QString& message);
    review::Statistics m_figures;
    QStringList m_faults;   // waiting to be shown
    bool m_filling = false;

    QThread* m_worker = nullptr;
    struct FitShared;   // what the worker and the window share
    std::shared_ptr<FitShared> m_shared;
    OptimizeOutcome m_fit;
    QList<review::Workload> m_workloads;
    review::Motivation m_motivation;
    QList<review::KeptParameters> m_history;

    // The controls (their objectNames are their names).
    QTabWidget* StatisticsTabs = nullptr;   // the figures, the memory model, the past year
    QComboBox* ScopeBox = nullptr;   // 0 the tails of the search field, 1 every tail
    QLabel* CountsLabel = nullptr;
    QLabel* EmptyLabel = nullptr;   // no review yet, or why the figures could not be read
    QChartView* StateChart = nullptr;
    QChartView* ReviewsChart = nullptr;
    QChartView* ForecastChart = nullptr;
    QChartView* RetentionChart = nullptr;
    QChartView* TailsChart = nullptr;
    QGroupBox* SettingsGroup = nullptr;
    QDoubleSpinBox* RetentionBox = nullptr;
    QSpinBox* NewLimitBox = nullptr;
    QSpinBox* ReviewLimitBox = nullptr;
    QPushButton* CheckButton = nullptr;
    QPushButton* BackupsButton = nullptr;   // the backups and their restore
    QPushButton* CloseButton = nullptr;
    // The memory model's page.
    QPushButton* OptimizeButton = nullptr;
    QPushButton* CancelOptimizeButton = nullptr;
    QProgressBar* OptimizeProgress = nullptr;
    QLabel* FitLabel = nullptr;   // the fit of the current and the new parameters
    QPushButton* KeepButton = nullptr;   // only when the new ones fit better
    QPushButton* DefaultsButton = nullptr;
    QLabel* HistoryLabel = nullptr;   // the parameters kept before
    QChartView* WorkloadChart = nullptr;   // reviews a day and words remembered per retention
    QLabel* WorkloadLabel = nullptr;
    // The past year's page.
    TReviewCalendar* ReviewCalendar = nullptr;
    QLabel* StreakLabel = nullptr;
    QChartView* StabilityChart = nullptr;
    QChartView* RecallChart = nullptr;
};
