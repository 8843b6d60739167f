#pragma once
// The review panel above the text area in review mode: today's figures, the
// statistics button and the four grade buttons, each with the interval its
// grade would give. The main window composes it and runs review mode; the
// panel tells it of the learner's presses.
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

class ReviewBar : public QWidget {
    Q_OBJECT
public:
    // objectName "ReviewPanel", hidden until review mode.
    explicit ReviewBar(QWidget* parent);

    void Retranslate(bool russian);   // the hints of the buttons, the statistics caption
    void LayOut(int left, int top, int width);
    void SetPointSize(int points);   // the size rule on the panel's controls
    void ShowFigures(const QString& text);
    // The grade buttons' captions (Again .. Easy), enabled while a word is on show.
    void ShowGrades(const QStringList& captions, bool enabled);
    bool GradesEnabled() const;

signals:
    void statisticsRequested();
    void gradeRequested(int rating);   // 1 Again .. 4 Easy

private:
    // The controls (their objectNames are their names).
    QLabel* ReviewLabel = nullptr;   // today's figures
    QPushButton* StatisticsButton = nullptr;
    QPushButton* GradeButtons[4] = {};   // AgainButton, HardButton, GoodButton, EasyButton
};
