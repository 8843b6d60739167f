/*
 * Builds and lays out the review panel and passes presses on as signals, without grading anything
 * itself. ReviewMode supplies the texts through ShowFigures and ShowGrades and answers
 * statisticsRequested and gradeRequested. Ratings run from 1 to 4, while the button array runs
 * from 0 to 3.
 */
#include "ui/review/ReviewBar.h"

#include <QLabel>
#include <QPushButton>

#include "app/Globals.h"
#include "ui/common/Widgets.h"

namespace {

const char* const GradeNames[4] = {"AgainButton", "HardButton", "GoodButton", "EasyButton"};

}

ReviewBar::ReviewBar(QWidget* parent) : QWidget(parent)
{
    Named(static_cast<QWidget*>(this), "ReviewPanel", 149, 154, 574, 52);
    ReviewLabel = Named(new QLabel(this), "ReviewLabel", 0, 2, 470, 20);
    StatisticsButton = Named(new QPushButton(this), "StatisticsButton", 480, 0, 94, 22);
    StatisticsButton->setAutoDefault(false);
    connect(StatisticsButton, &QPushButton::clicked, this, &ReviewBar::statisticsRequested);
    for (int r = 1; r <= 4; ++r) {
        auto* b = Named(new QPushButton(this), GradeNames[r - 1], 0, 26, 140, 25);
        b->setAutoDefault(false);
        b->setEnabled(false);
        // The rating is captured by value, so each button keeps its own number after the loop.
        connect(b, &QPushButton::clicked, this, [this, r] { emit gradeRequested(r); });
        GradeButtons[r - 1] = b;
    }
    hide();
}

void ReviewBar::Retranslate(bool ru)
{
    StatisticsButton->setText(Tr(ru, "Статистика", "Statistics"));
    StatisticsButton->setToolTip(Tr(ru, "Статистика повторения (F3)", "Review statistics (F3)"));
    for (int r = 1; r <= 4; ++r)
        GradeButtons[r - 1]->setToolTip(Tr(ru, "Клавиша %1", "Key %1").arg(r));
}

void ReviewBar::LayOut(int left, int top, int W)
{
    setGeometry(left, top, W, 52);
    ReviewLabel->resize(W - 104, 20);
    StatisticsButton->move(W - 94, 0);
    const int gap = 6;
    // The three gaps are taken off before dividing. At W = 574 each button is (574 - 18) / 4 = 139
    // wide, with left edges at 0, 145, 290 and 435, so the last ends at 574. A remainder stays
    // free at the right.
    const int b = (W - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i)
        GradeButtons[i]->setGeometry(i * (b + gap), 26, b, 25);
}

void ReviewBar::SetPointSize(int points)
{
    for (QWidget* w : {static_cast<QWidget*>(ReviewLabel), static_cast<QWidget*>(StatisticsButton),
                       static_cast<QWidget*>(GradeButtons[0]), static_cast<QWidget*>(GradeButtons[1]),
                       static_cast<QWidget*>(GradeButtons[2]), static_cast<QWidget*>(GradeButtons[3])}) {
        // Each control's own font is copied and changed, so its family and style stay.
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
    }
}

void ReviewBar::ShowFigures(const QString& text)
{
    ReviewLabel->setText(text);
}

void ReviewBar::ShowGrades(const QStringList& captions, bool enabled)
{
    for (int i = 0; i < 4; ++i) {
        // value(i) gives an empty caption when the list is shorter than four.
        GradeButtons[i]->setText(captions.value(i));
        GradeButtons[i]->setEnabled(enabled);
    }
}

bool ReviewBar::GradesEnabled() const
{
    // ShowGrades sets all four buttons alike, so the first speaks for them.
    return GradeButtons[0]->isEnabled();
}
