#pragma once
// Review mode in the main window: the Review button (and the R key) turns it
// on and off; Next shows the next word of the review queue as word mode shows
// a word; the learner grades it with the four grade buttons or the keys 1 to
// 4, and the next word follows. The panel above the text area (ReviewBar)
// holds today's figures and the grade buttons, each with the interval its
// grade would give. The main window makes this object where its Review button
// and panel belong in its stacking order; the object builds them there and is
// their only user. It shows its words through the main window's word panel.
#include <QObject>
#include <QString>
#include <optional>

#include "drill/WorkList.h"

class LexorinApp;
class QPushButton;
class QTextDocument;
class QTimer;
class ReviewBar;
class TForm1;
namespace review {
struct WordKey;
}

class ReviewMode : public QObject {
    Q_OBJECT
public:
    // `wordText`: the word window's text, whose every change may take the
    // review word off show.
    ReviewMode(TForm1& form, const QTextDocument* wordText);

    void Retranslate();   // the Review button, the panel and the open statistics window
    void LayOut(int width);   // the panel over the text area's top, `width` wide
    // The size rule: the Review button at `buttonPoints`, the panel at `panelPoints`.
    void SetPointSizes(int buttonPoints, int panelPoints);

    bool InReviewMode() const;
    void SetReviewMode(bool on);
    void ReviewNext();   // Next in review mode
    void GradeShown(int rating);   // grades the word on show, then the next one
    bool Grading() const { return m_grading; }   // a grade is being written
    void ShowStatistics();
    // The review word is on show while the drill's current word is the one
    // ReviewNext made current and the word window holds what ReviewNext
    // wrote (a note may follow it); whatever else fills the word window takes
    // the grades away until Next brings the word back.
    bool ReviewWordOnShow() const;
    // The store changed under review mode: the queue is built again, the
    // grade buttons and figures follow it (the word on show stays).
    void Recount();
    // An undone grade's word on show again, ready to be graded.
    void ShowWordAgain(const review::WordKey& key);

private:
    bool BuildReviewQueue(bool* rebuilt = nullptr);
    bool ShowReviewWord(const review::WordKey& key);
    // ReviewNext, showing `first` when it can be shown.
    void ReviewNextFrom(const std::optional<review::WordKey>& first);
    void ShowGradeIntervals();
    void ShowReviewFigures();
    bool ReviewOwnsWordWindow() const;
    void FollowWordWindow();   // each change of the word window
    // With nothing to show, the next word is shown when it falls due (at
    // `due`, Unix seconds), without a press.
    void WaitForDueWord(qint64 due);
    void ReviewWordFallsDue();

    TForm1& m_form;
    LexorinApp& app;
    const QTextDocument* m_wordText;
    // The controls (their objectNames are their names).
    QPushButton* ReviewButton = nullptr;   // review mode on and off (key R)
    ReviewBar* m_bar = nullptr;   // above the text area in review mode (objectName "ReviewPanel")
    QTimer* m_dueTimer = nullptr;   // "ReviewDueTimer"
    qint64 m_dueAt = 0;
    RandomWord m_reviewWord;   // the drill's current word as ReviewNext left it
    QString m_reviewWindowText;   // the word window's text as ReviewNext left it
    bool m_grading = false;   // a grade is being written
};
