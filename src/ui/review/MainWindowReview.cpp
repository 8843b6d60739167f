// Review mode in the main window: the Review button (and the R key) turns it
// on and off; Next shows the next word of the review queue as word mode shows
// a word; the learner grades it with the four grade buttons or the keys 1 to
// 4, and the next word follows. The panel above the text area holds today's
// figures and the grade buttons, each with the interval its grade would give.
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Queries.h"
#include "drill/WorkList.h"
#include "review/Interval.h"
#include "review/ReviewStore.h"
#include "review/Undo.h"
#include "ui/main/LexorinApp.h"
#include "ui/options/Settings.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/RelatedWords.h"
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

bool TForm1::InReviewMode() const
{
    return app.review.on;
}

void TForm1::BuildReview()
{
    ReviewButton = Named(new QPushButton(this), "ReviewButton", 66, 3, 62, 20);
    ReviewButton->setCheckable(true);
    ReviewButton->setAutoDefault(false);
    ReviewButton->setFocusPolicy(Qt::NoFocus);
    connect(ReviewButton, &QPushButton::clicked, this, [this](bool on) { SetReviewMode(on); });

    m_reviewBar = new ReviewBar(this);
    connect(m_reviewBar, &ReviewBar::statisticsRequested, this, [this] {
        ShowStatistics();
        if (NextButton->isEnabled())
            NextButton->setFocus();   // the space bar presses Next afterwards
    });
    connect(m_reviewBar, &ReviewBar::gradeRequested, this, [this](int r) { GradeShown(r); });
    m_reviewDueTimer = new QTimer(this);
    m_reviewDueTimer->setObjectName("ReviewDueTimer");
    m_reviewDueTimer->setSingleShot(true);
    connect(m_reviewDueTimer, &QTimer::timeout, this, [this] { ReviewWordFallsDue(); });
    // Every change of the word window may take the review word off show.
    connect(WordWindow->document(), &QTextDocument::contentsChanged, this, [this] { FollowWordWindow(); });
    RetranslateReview();
}

void TForm1::LayOutReview(int W)
{
    const int areaTop = 154;
    m_reviewBar->LayOut(149, areaTop, W);
    m_undoNote->resize(W, m_undoNote->height());
    if (!InReviewMode())
        return;
    // The text views make room for the panel.
    for (QWidget* w : {static_cast<QWidget*>(DictWindow), static_cast<QWidget*>(TextWindow),
                       static_cast<QWidget*>(ConspectWindow), static_cast<QWidget*>(FileErrorMemo)}) {
        const QRect g = w->geometry();
        w->setGeometry(g.x(), areaTop + 56, g.width(), std::max(40, g.bottom() + 1 - (areaTop + 56)));
    }
}

void TForm1::RetranslateReview()
{
    const bool ru = prefs.RussianInterface;
    ReviewButton->setText(Tr(ru, "Повтор", "Review"));
    ReviewButton->setToolTip(
        Tr(ru, "Повторение слов в нужное время (R)", "Review words at the right time (R)"));
    m_reviewBar->Retranslate(ru);
    ShowGradeIntervals();
    ShowReviewFigures();
    if (app.Statistics)
        app.Statistics->Retranslate();
}

void TForm1::SetReviewMode(bool on)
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
        if (ModeGroup->itemIndex() != 0) {
            ModeGroup->setItemIndex(0);
            ModeGroupClick(0);
        }
        m_reviewBar->show();
        m_reviewBar->raise();
        ShowGradeIntervals();
        m_reviewBar->ShowFigures(
            Tr(prefs.RussianInterface, "Нажмите «Вперед» или пробел", "Press Next or the space bar"));
    } else {
        m_reviewBar->hide();
        m_reviewDueTimer->stop();
    }
    AdjustAllSizes();
}

bool TForm1::BuildReviewQueue(bool* rebuilt)
{
    Review& review = app.review;
    const qint64 now = app.review.now();
    const qint64 dayStart = Review::dayStartOf(now);
    const QStringList query = PlainWordQuery(CurrentSearchField());
    if (rebuilt)
        *rebuilt = false;
    if (review.queueFits(query, dayStart))
        return true;
    if (rebuilt)
        *rebuilt = true;
    try {
        WaitCursor wait;
        review.queue.build(store.db, query, now, dayStart, review.prefs.limits);
        review.builtFor(query, dayStart);
        return true;
    } catch (const DbError& e) {
        review.forgetQueue();
        ShowError(e.message());
        return false;
    } catch (const std::bad_alloc&) {
        // What the queue held so far is freed with it; nothing was written.
        review.forgetQueue();
        ShowError(Tr(prefs.RussianInterface,
                     "Не хватило памяти, чтобы собрать слова для повторения; база не изменилась.",
                     "Not enough memory to gather the words to review; the database is unchanged."));
        return false;
    }
}

void TForm1::ReviewNext()
{
    ReviewNextFrom(std::nullopt);
}

void TForm1::ReviewNextFrom(const std::optional<WordKey>& first)
{
    Review& review = app.review;
    if (!FileErrorMemo->isHidden())
        FileErrorMemo->hide();
    if (app.Setting)
        app.Setting->SettingTheValues();
    m_related->HideLabels();
    m_labels->HideCount();
    m_labels->HideKrug();
    m_labels->HideEKrug();
    ClearButton->setEnabled(true);
    // A word put away ungraded (something else filled the word window) comes
    // back, unless the queue is built anew: then it is in it again.
    const std::optional<WordKey> away = ReviewWordOnShow() ? std::nullopt : review.shown;
    review.shown.reset();
    m_related->EndRelatedStates();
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
            review.shownCard = LoadCard(store.db, key, review.scheduler);
    } catch (const DbError& e) {
        ShowError(e.message());
    }
    if (shown) {
        review.shown = key;
    } else {
        m_labels->HideAllMarks();
        WriteWord(Tr(prefs.RussianInterface, "Повторять пока нечего", "Nothing to review now"),
                  ToQColor(prefs.WordFont.color));
        ClearTranscriptionBox();
        DisableEntryButtons();
    }
    m_reviewWord = drill.CurrentRecord();
    m_reviewWindowText = WordWindow->toPlainText();
    ShowGradeIntervals();
    ShowReviewFigures();
    ClearTextOfOtherTail(drill.CurrentTail());
    HideMeaningFormOfOtherWord();
}

bool TForm1::ShowReviewWord(const WordKey& key)
{
    const std::optional<RandomWord> r = WordRecordByKey(store.db, key.tn, key.wnomer, key.word);
    if (!r)
        return false;   // the word left its tail since the queue was built
    drill.MakeCurrent(*r);
    WordWindow->setFont(prefs.WordFont.font);
    m_labels->HideAllMarks();
    WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
    ShowWord(true);
    return true;
}

void TForm1::GradeShown(int rating)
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
            Grade(store.db, review.scheduler, key, review.now(), rating, *review.shownCard);
        if (result.graded) {
            review.queue.graded(key, result.card);
            app.undo.push(GradeEntry(key, result, rating));
        } else
            ShowMessageBox(this,
                           Tr(prefs.RussianInterface, "Это слово уже оценено в другой копии программы.",
                              "This word was graded in another copy of the program."));
    } catch (const DbError& e) {
        ShowError(e.message(prefs.RussianInterface));
        return;
    }
    review.shown.reset();
    ReviewNext();
}

bool TForm1::ReviewOwnsWordWindow() const
{
    const QString text = WordWindow->toPlainText();
    return !m_reviewWindowText.isEmpty()
        && (text == m_reviewWindowText || text.startsWith(m_reviewWindowText + QLatin1Char('\n')));
}

bool TForm1::ReviewWordOnShow() const
{
    if (!InReviewMode() || !app.review.shown || !ReviewOwnsWordWindow())
        return false;
    const RandomWord current = drill.CurrentRecord();
    return current.Tail == m_reviewWord.Tail && current.WNomer == m_reviewWord.WNomer
        && current.Word == m_reviewWord.Word && current.WordType == m_reviewWord.WordType;
}

void TForm1::FollowWordWindow()
{
    if (InReviewMode() && m_reviewBar->GradesEnabled() != ReviewWordOnShow())
        ShowGradeIntervals();
}

void TForm1::ShowGradeIntervals()
{
    const bool ru = prefs.RussianInterface;
    const Review& review = app.review;
    Card card;
    const bool shown = ReviewWordOnShow();
    if (shown) {
        try {
            card = LoadCard(store.db, *review.shown, review.scheduler);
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
    m_reviewBar->ShowGrades(captions, shown);
}

void TForm1::ShowReviewFigures()
{
    m_reviewDueTimer->stop();
    if (!InReviewMode() || !app.review.queue.built())
        return;
    const bool ru = prefs.RussianInterface;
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
            next = queue.nextDue(store.db, app.review.now());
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
    m_reviewBar->ShowFigures(text);
}

void TForm1::WaitForDueWord(qint64 due)
{
    m_reviewDueAt = due;
    const qint64 seconds = std::max<qint64>(0, due - app.review.now());
    m_reviewDueTimer->start(int(std::min(seconds, LongestDueWaitMs / 1000) * 1000));
}

void TForm1::ReviewWordFallsDue()
{
    Review& review = app.review;
    if (!InReviewMode() || review.shown)
        return;
    if (app.review.now() < m_reviewDueAt) {
        WaitForDueWord(m_reviewDueAt);
        return;
    }
    // Nothing runs on the store in the middle of its work, nor under a
    // dialog that waits for the learner.
    if (app.busy.busy() || QApplication::activeModalWidget()) {
        m_reviewDueTimer->start(DueRetryMs);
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

void TForm1::ShowStatistics()
{
    TStatisticsForm* statistics = app.StatisticsWindow();
    statistics->Refresh();
    statistics->show();
    statistics->raise();
    statistics->activateWindow();
}
