#pragma once
// Pieces the statistics window's charts share.
#include <QChart>
#include <QChartView>

// The chart gives its axes back when they are removed: they are deleted here.
inline void ClearAxes(QChart* chart)
{
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

// A chart view without a legend, named, at least as large as a chart stays readable.
inline QChartView* NewChartView(QWidget* parent, const char* name)
{
    auto* view = new QChartView(new QChart(), parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 200);
    view->chart()->legend()->hide();
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    return view;
}
