#include "ui/review/ReviewMode.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/Globals.h"
#include "drill/Queries.h"
#include "drill/WorkList.h"
#include "review/Interval.h"
#include "review/ReviewStore.h"
#include "review/Undo.h"
#include "ui/main/LexorinApp.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/review/ReviewBar.h"
#include "ui/review/StatisticsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

using namespace review;

namespace {

// The timer to the next due word waits at most this long at a time (a far
// date never overflows its milliseconds; the clock is read again), and a
// second while the store is busy or a dialog waits for an answer.
constexpr qint64 LongestDueWaitMs = 3600 * 1000;
constexpr int DueRetryMs = 1000;

QString GradeCaption(int rating, bool russian)
{
    static const char* const ru[4] = {"Снова", "Трудно", "Хорошо", "Легко"};
    static const char* const en[4] = {"Again", "Hard", "Good", "Easy"};
    return Tr(russian, ru[rating - 1], en[rating - 1]);
}

}

ReviewMode::ReviewMode(TForm1& form, const QTextDocument* wordText)
    : QObject(&form), m_form(form), app(form.app), m_wordText(wordText)
{
    ReviewButton = Named(new QPushButton(&form), "ReviewButton", 66, 3, 62, 20);
    ReviewButton->setCheckable(true);
    ReviewButton->setAutoDefault(false);
    ReviewButton->setFocusPolicy(Qt::NoFocus);
    connect(ReviewButton, &QPushButton::clicked, this, [this](bool on) { SetReviewMode(on); });

    m_bar = new ReviewBar(&form);
    connect(m_bar, &ReviewBar::statisticsRequested, this, [this] {
        ShowStatistics();
        m_form.Words().FocusNext();   // the space bar presses Next afterwards
    });
    connect(m_bar, &ReviewBar::gradeRequested, this, [this](int r) { GradeShown(r); });
    m_dueTimer = new QTimer(this);
    m_dueTimer->setObjectName("ReviewDueTimer");
    m_dueTimer->setSingleShot(true);
    connect(m_dueTimer, &QTimer::timeout, this, [this] { ReviewWordFallsDue(); });
    // Every change of the word window may take the review word off show.
    connect(m_wordText, &QTextDocument::contentsChanged, this, [this] { FollowWordWindow(); });
    Retranslate();
}

bool ReviewMode::InReviewMode() const
{
    return app.review.on;
}

void ReviewMode::LayOut(int W)
{
    m_bar->LayOut(149, 154, W);
}

void ReviewMode::SetPointSizes(int buttonPoints, int panelPoints)
{
    QFont f = ReviewButton->font();
    f.setPointSize(buttonPoints);
    ReviewButton->setFont(f);
    m_bar->SetPointSize(panelPoints);
}

void ReviewMode::Retranslate()
{
    const bool ru = app.prefs.RussianInterface;
    ReviewButton->setText(Tr(ru, "Повтор", "Review"));
    ReviewButton->setToolTip(
        Tr(ru, "Повторение слов в нужное время (R)", "Review words at the right time (R)"));
    m_bar->Retranslate(ru);
    ShowGradeIntervals();
    ShowReviewFigures();
    if (app.Statistics)
        app.Statistics->Retranslate();
}

void ReviewMode::SetReviewMode(bool on)
{
    ReviewButton->setChecked(on);
    if (on == InReviewMode())
        return;
    app.review.on = on;
    app.review.shown.reset();
    app.review.forgetQueue();
    m_reviewWindowText.clear();
    if (on) {
        // Review shows words: the word mode's display, whatever mode was on.
        m_form.Words().ChooseWordMode();
        m_bar->show();
        m_bar->raise();
        ShowGradeIntervals();
        m_bar->ShowFigures(
            Tr(app.prefs.RussianInterface, "Нажмите «Вперед» или пробел", "Press Next or the space bar"));
    } else {
        m_bar->hide();
        m_dueTimer->stop();
    }
    m_form.AdjustAllSizes();
}

void ReviewMode::Recount()
{
    if (BuildReviewQueue()) {
        ShowGradeIntervals();
        ShowReviewFigures();
    }
}

void ReviewMode::ShowWordAgain(const WordKey& key)
{
    if (!InReviewMode())
        SetReviewMode(true);
    // The queue and the day's figures are counted again without the grade.
    app.review.forgetQueue();
    app.review.shown.reset();
    app.review.shownCard.reset();
    ReviewNextFrom(key);
}

bool ReviewMode::BuildReviewQueue(bool* rebuilt)
{
    Review& review = app.review;
    const qint64 now = app.review.now();
    const qint64 dayStart = Review::dayStartOf(now);
    const QStringList query = PlainWordQuery(m_form.Words().CurrentSearchField());
    if (rebuilt)
        *rebuilt = false;
    if (review.queueFits(query, dayStart))
        return true;
    if (rebuilt)
        *rebuilt = true;
    try {
        WaitCursor wait;
        review.queue.build(app.store.db, query, now, dayStart, review.prefs.limits);
        review.builtFor(query, dayStart);
        return true;
    } catch (const DbError& e) {
        review.forgetQueue();
        m_form.ShowError(e.message());
        return false;
    } catch (const std::bad_alloc&) {
        // What the queue held so far is freed with it; nothing was written.
        review.forgetQueue();
        m_form.ShowError(Tr(app.prefs.RussianInterface,
                            "Не хватило памяти, чтобы собрать слова для повторения; база не изменилась.",
                            "Not enough memory to gather the words to review; the database is unchanged."));
        return false;
    }
}

void ReviewMode::ReviewNext()
{
    ReviewNextFrom(std::nullopt);
}

void ReviewMode::ReviewNextFrom(const std::optional<WordKey>& first)
{
    Review& review = app.review;
    m_form.Words().ClearLastWord();
    // A word put away ungraded (something else filled the word window) comes
    // back, unless the queue is built anew: then it is in it again.
    const std::optional<WordKey> away = ReviewWordOnShow() ? std::nullopt : review.shown;
    review.shown.reset();
    m_form.Related().EndRelatedStates();
    bool rebuilt = false;
    if (!BuildReviewQueue(&rebuilt)) {
        ShowGradeIntervals();
        return;
    }
    WordKey key;
    bool shown = false;
    try {
        // A word brought back keeps the card it was first shown with, so that
        // a grade another copy gave it meanwhile is still seen.
        bool back = false;
        if (first && ShowReviewWord(*first)) {
            key = *first;   // an undone grade's word, shown again
            shown = true;
        } else if (away && !rebuilt) {
            key = *away;
            shown = back = ShowReviewWord(key);
        }
        while (!shown && review.queue.next(app.review.now(), key))
            shown = ShowReviewWord(key);
        if (shown && !(back && review.shownCard))
            review.shownCard = LoadCard(app.store.db, key, review.scheduler);
    } catch (const DbError& e) {
        m_form.ShowError(e.message());
    }
    if (shown)
        review.shown = key;
    else
        m_form.Words().ShowNoWord(Tr(app.prefs.RussianInterface, "Повторять пока нечего", "Nothing to review now"));
    m_reviewWord = app.drill.CurrentRecord();
    m_reviewWindowText = m_wordText->toPlainText();
    ShowGradeIntervals();
    ShowReviewFigures();
    m_form.Words().LeaveOtherWord();
}

bool ReviewMode::ShowReviewWord(const WordKey& key)
{
    const std::optional<RandomWord> r = WordRecordByKey(app.store.db, key.tn, key.wnomer, key.word);
    if (!r)
        return false;   // the word left its tail since the queue was built
    app.drill.MakeCurrent(*r);
    m_form.Words().ShowCurrentWord();
    return true;
}

void ReviewMode::GradeShown(int rating)
{
    Review& review = app.review;
    // One grade at a time, for the word on show.
    if (m_grading || !ReviewWordOnShow() || !review.shownCard)
        return;
    const QScopedValueRollback<bool> writing(m_grading, true);
    // The keys and clicks that came while the grade waited for the store are
    // taken before it is over: a grade among them is ignored.
    const auto takeQueued = qScopeGuard([this] {
        if (app.busy.busy() && std::uncaught_exceptions() == 0)
            app.busy.takeQueuedInput();
    });
    const WordKey key = *review.shown;
    try {
        const GradeResult result =
            Grade(app.store.db, review.scheduler, key, review.now(), rating, *review.shownCard);
        if (result.graded) {
            review.queue.graded(key, result.card);
            app.undo.push(GradeEntry(key, result, rating));
        } else
            ShowMessageBox(&m_form,
                           Tr(app.prefs.RussianInterface, "Это слово уже оценено в другой копии программы.",
                              "This word was graded in another copy of the program."));
    } catch (const DbError& e) {
        m_form.ShowError(e.message(app.prefs.RussianInterface));
        return;
    }
    review.shown.reset();
    ReviewNext();
}

bool ReviewMode::ReviewOwnsWordWindow() const
{
    const QString text = m_wordText->toPlainText();
    return !m_reviewWindowText.isEmpty()
        && (text == m_reviewWindowText || text.startsWith(m_reviewWindowText + QLatin1Char('\n')));
}

bool ReviewMode::ReviewWordOnShow() const
{
    if (!InReviewMode() || !app.review.shown || !ReviewOwnsWordWindow())
        return false;
    const RandomWord current = app.drill.CurrentRecord();
    return current.Tail == m_reviewWord.Tail && current.WNomer == m_reviewWord.WNomer
        && current.Word == m_reviewWord.Word && current.WordType == m_reviewWord.WordType;
}

void ReviewMode::FollowWordWindow()
{
    if (InReviewMode() && m_bar->GradesEnabled() != ReviewWordOnShow())
        ShowGradeIntervals();
}

void ReviewMode::ShowGradeIntervals()
{
    const bool ru = app.prefs.RussianInterface;
    const Review& review = app.review;
    Card card;
    const bool shown = ReviewWordOnShow();
    if (shown) {
        try {
            card = LoadCard(app.store.db, *review.shown, review.scheduler);
        } catch (const DbError&) {
            card = Card();
        }
    }
    const qint64 now = app.review.now();
    QStringList captions;
    for (int r = Again; r <= Easy; ++r) {
        QString caption = GradeCaption(r, ru);
        if (shown)
            caption +=
                QStringLiteral(" · ") + IntervalText(review.scheduler.next(card, now, r).due - now, ru);
        captions << caption;
    }
    m_bar->ShowGrades(captions, shown);
}

void ReviewMode::ShowReviewFigures()
{
    m_dueTimer->stop();
    if (!InReviewMode() || !app.review.queue.built())
        return;
    const bool ru = app.prefs.RussianInterface;
    const ReviewQueue& queue = app.review.queue;
    const DayFigures f = queue.figures();
    QString text = Tr(ru, "К повторению: %1 · новых: %2 · повторено сегодня: %3",
                      "Due: %1 · new: %2 · reviewed today: %3")
                       .arg(queue.dueCount())
                       .arg(queue.newCount())
                       .arg(f.reviewedToday);
    if (!app.review.shown) {
        qint64 next = 0;
        try {
            next = queue.nextDue(app.store.db, app.review.now());
        } catch (const DbError&) {
        }
        if (next > 0) {
            WaitForDueWord(next);
            const QDateTime at = QDateTime::fromSecsSinceEpoch(next);
            const QString when = at.date() == QDate::currentDate()
                ? at.toString(QStringLiteral("HH:mm"))
                : at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
            text = Tr(ru, "Повторено сегодня: %1 · следующее слово — в %2",
                      "Reviewed today: %1 · next word due at %2")
                       .arg(f.reviewedToday)
                       .arg(when);
        } else if (queue.dueCount() == 0 && queue.newCount() == 0) {
            text = Tr(ru, "Повторено сегодня: %1 · больше слов нет", "Reviewed today: %1 · no more words")
                       .arg(f.reviewedToday);
        }
    }
    m_bar->ShowFigures(text);
}

void ReviewMode::WaitForDueWord(qint64 due)
{
    m_dueAt = due;
    const qint64 seconds = std::max<qint64>(0, due - app.review.now());
    m_dueTimer->start(int(std::min(seconds, LongestDueWaitMs / 1000) * 1000));
}

void ReviewMode::ReviewWordFallsDue()
{
    Review& review = app.review;
    if (!InReviewMode() || review.shown)
        return;
    if (app.review.now() < m_dueAt) {
        WaitForDueWord(m_dueAt);
        return;
    }
    // Nothing runs on the store in the middle of its work, nor under a
    // dialog that waits for the learner.
    if (app.busy.busy() || QApplication::activeModalWidget()) {
        m_dueTimer->start(DueRetryMs);
        return;
    }
    // The queue was built before the word fell due: it is built again. The
    // word is shown where the review's own note is; over anything else the
    // learner put in the word window only the figures change.
    review.forgetQueue();
    if (ReviewOwnsWordWindow())
        ReviewNext();
    else if (BuildReviewQueue())
        ShowReviewFigures();
}

void ReviewMode::ShowStatistics()
{
    TStatisticsForm* statistics = app.StatisticsWindow();
    statistics->Refresh();
    statistics->show();
    statistics->raise();
    statistics->activateWindow();
}
