#pragma once
// The statistics of review: for the tails of the search field or for all,
// how many words are new, in learning and in review; the reviews of the last
// 30 days; the words falling due in the next 30 days; the true retention; a
// bar per tail of its words in review. Below them the settings of review
// (retention, daily limits) and the check of the store.
#include <QWidget>

#include "review/ReviewStore.h"
#include "ui/LexorinApp.h"

class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QGroupBox;

class TStatisticsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 980;
    static constexpr int DesignedHeight = 660;

    TStatisticsForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;

    QComboBox* ScopeBox = nullptr;      // 0 the tails of the search field, 1 every tail
    QLabel* CountsLabel = nullptr;
    QLabel* EmptyLabel = nullptr;       // no review yet, or why the figures could not be read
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

    // Reads the figures again and redraws the charts.
    void Refresh();
    void Retranslate();
    // What Refresh last read (for tests).
    const review::Statistics& Figures() const { return m_figures; }
    // The check of the store, with its report in a message box.
    void CheckButtonClick();

private:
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
};
