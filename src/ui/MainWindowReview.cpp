// Review mode in the main window: the Review button (and the R key) turns it
// on and off; Next shows the next word of the review queue as word mode shows
// a word; the learner grades it with the four grade buttons or the keys 1 to
// 4, and the next word follows. The panel above the text area holds today's
// figures and the grade buttons, each with the interval its grade would give.
#include "ui/MainWindow.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Queries.h"
#include "drill/WorkList.h"
#include "review/Interval.h"
#include "review/ReviewStore.h"
#include "ui/Settings.h"
#include "ui/StatisticsForm.h"
#include "ui/Widgets.h"
#include "ui/Windows.h"

using namespace review;

namespace {

// Indexed by rating less one, so the order must follow the ratings from Again to Easy.
const char* const GradeNames[4] = {"AgainButton", "HardButton", "GoodButton", "EasyButton"};

// `rating` must be 1 to 4, as the index is not checked: 3 reads entry 2, "Хорошо" or "Good".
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

// The closing RetranslateReview writes to the review button, the statistics button, the label and
// the four grade buttons, so it must stay after their creation.
void TForm1::BuildReview()
{
    ReviewButton = Named(new QPushButton(this), "ReviewButton", 66, 3, 62, 20);
    ReviewButton->setCheckable(true);
    ReviewButton->setAutoDefault(false);
    ReviewButton->setFocusPolicy(Qt::NoFocus);
    // Qt emits clicked for a user's press but not for setChecked, so the setChecked in
    // SetReviewMode does not call back into it.
    connect(ReviewButton, &QPushButton::clicked, this, [this](bool on) { SetReviewMode(on); });

    ReviewPanel = Named(new QWidget(this), "ReviewPanel", 149, 154, 574, 52);
    ReviewLabel = Named(new QLabel(ReviewPanel), "ReviewLabel", 0, 2, 470, 20);
    StatisticsButton = Named(new QPushButton(ReviewPanel), "StatisticsButton", 480, 0, 94, 22);
    StatisticsButton->setAutoDefault(false);
    connect(StatisticsButton, &QPushButton::clicked, this, [this] { ShowStatistics(); });
    // The four buttons start at the same x; LayOutReview spreads them. Each lambda copies `r`, so
    // a button keeps its own rating after the loop ends.
    for (int r = Again; r <= Easy; ++r) {
        auto* b = Named(new QPushButton(ReviewPanel), GradeNames[r - 1], 0, 26, 140, 25);
        b->setAutoDefault(false);
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, r] { GradeShown(r); });
        GradeButtons[r - 1] = b;
    }
    ReviewPanel->hide();
    RetranslateReview();
}

// Fits the panel to the width W and, in review mode only, moves the text views below it. With W =
// 574 a grade button is (574 - 18) / 4 = 139 wide and the four stand at x = 0, 145, 290 and 435,
// the last ending exactly at 574.
void TForm1::LayOutReview(int W)
{
    const int areaTop = 154;
    ReviewPanel->setGeometry(149, areaTop, W, 52);
    ReviewLabel->resize(W - 104, 20);
    StatisticsButton->move(W - 94, 0);
    const int gap = 6;
    const int b = (W - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i)
        GradeButtons[i]->setGeometry(i * (b + gap), 26, b, 25);
    if (!InReviewMode())
        return;
    // The text views make room for the panel.
    for (QWidget* w : {static_cast<QWidget*>(DictWindow), static_cast<QWidget*>(TextWindow),
                       static_cast<QWidget*>(ConspectWindow), static_cast<QWidget*>(FileErrorMemo)}) {
        // QRect::bottom() is one less than the real lower edge, hence the + 1. The view then
        // starts at 154 + 56 = 210, four pixels under the panel, and keeps its lower edge unless
        // less than 40 pixels would remain. A second call on the same geometry changes nothing.
        const QRect g = w->geometry();
        w->setGeometry(g.x(), areaTop + 56, g.width(), std::max(40, g.bottom() + 1 - (areaTop + 56)));
    }
}

void TForm1::RetranslateReview()
{
    const bool ru = prefs.RussianInterface;
    ReviewButton->setText(Tr(ru, "Повтор", "Review"));
    ReviewButton->setToolTip(Tr(ru, "Повторение слов в нужное время (R)",
                                "Review words at the right time (R)"));
    StatisticsButton->setText(Tr(ru, "Статистика", "Statistics"));
    StatisticsButton->setToolTip(Tr(ru, "Статистика повторения", "Review statistics"));
    for (int r = Again; r <= Easy; ++r)
        GradeButtons[r - 1]->setToolTip(Tr(ru, "Клавиша %1", "Key %1").arg(r));
    // The captions of the grade buttons and the label hold computed values, so they are built
    // again instead of being translated in place.
    ShowGradeIntervals();
    ShowReviewFigures();
    if (m_statistics)
        m_statistics->Retranslate();
}

// The button is set before the early return, so it matches the mode even when nothing changes.
// Switching either way drops the shown word and the queue. `on` is stored first because
// InReviewMode, and through it the grade captions and the layout, reads it.
void TForm1::SetReviewMode(bool on)
{
    ReviewButton->setChecked(on);
    if (on == InReviewMode())
        return;
    app.review.on = on;
    app.review.shown.reset();
    app.review.forgetQueue();
    if (on) {
        // Review shows words: the word mode's display, whatever mode was on.
        if (ModeGroup->itemIndex() != 0) {
            ModeGroup->setItemIndex(0);
            ModeGroupClick(0);
        }
        ReviewPanel->show();
        ReviewPanel->raise();
        // No word is shown at this point, so this leaves the bare grade names and disables the
        // buttons until ReviewNext shows a word.
        ShowGradeIntervals();
        ReviewLabel->setText(Tr(prefs.RussianInterface, "Нажмите «Вперед» или пробел",
                                "Press Next or the space bar"));
    } else {
        ReviewPanel->hide();
    }
    AdjustAllSizes();
}

// Returns true when the queue can be used. It is kept while the query and the start of the day are
// the same; a changed search or a new day builds it again. builtFor is called only after build has
// returned, and a caught failure forgets the queue, so a partly built one is not taken for a
// finished one.
bool TForm1::BuildReviewQueue()
{
    Review& review = app.review;
    const qint64 now = Review::now();
    const qint64 dayStart = Review::dayStartOf(now);
    const QStringList query = PlainWordQuery(CurrentSearchField());
    if (review.queueFits(query, dayStart))
        return true;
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

// `review.shown` is emptied at the start and set only once a word is on display, so GradeShown
// does nothing if the queue cannot be built or has no word to give.
void TForm1::ReviewNext()
{
    Review& review = app.review;
    if (!FileErrorMemo->isHidden())
        FileErrorMemo->hide();
    if (app.Setting)
        app.Setting->SettingTheValues();
    OutLabel->hide();
    ExtraOutLabel->hide();
    CountLabel->hide();
    KrugLabel->hide();
    EKrugLabel->hide();
    ClearButton->setEnabled(true);
    review.shown.reset();
    if (!BuildReviewQueue())
        return;
    WordKey key;
    bool shown = false;
    try {
        // A key whose row is gone makes ShowReviewWord return false, and the queue is asked for
        // another until a word is shown or none is left.
        while (!shown && review.queue.next(Review::now(), key))
            shown = ShowReviewWord(key);
    } catch (const DbError& e) {
        ShowError(e.message());
    }
    if (shown) {
        // Must come before the two calls below, which choose their texts by whether a word is
        // shown.
        review.shown = key;
    } else {
        HideAllMarks();
        WriteWord(Tr(prefs.RussianInterface, "Повторять пока нечего", "Nothing to review now"),
                  ToQColor(prefs.WordFont.color));
        ClearTranscriptionBox();
        DisableEntryButtons();
    }
    ShowGradeIntervals();
    ShowReviewFigures();
    ClearTextOfOtherTail(drill.CurrentTail);
    HideMeaningFormOfOtherWord();
}

// Reads the word's row afresh and makes it the drill's current word. Returns false, with the
// display untouched, when the row is gone. A DbError is left to the caller.
bool TForm1::ShowReviewWord(const WordKey& key)
{
    Query q(store.db);
    // The word is filled in last, so a "%1" inside it cannot be taken for a place marker by a
    // later arg().
    q.SQL << QStringLiteral("Select * from voc where TN=%1 and WNomer=%2 and Word='%3'")
                 .arg(key.tn).arg(key.wnomer).arg(TwoQuotes(key.word));
    q.open();
    if (q.recordCount() == 0)
        return false;   // the word left its tail since the queue was built
    // A work list made from this row alone turns it into the RandomWord that MakeCurrent takes.
    WorkListRing one;
    BuildWorkList(one, q);
    const RandomWord r = one.take(one.count());
    drill.MakeCurrent(r);
    WordWindow->setFont(prefs.WordFont.font);
    HideAllMarks();
    WriteWord(drill.CurrentWord, ToQColor(prefs.WordFont.color));
    ShowWord(true);
    return true;
}

// Reached from the buttons; without review mode or a shown word it does nothing. The grade goes to
// the store before the queue is told, and on a DbError the word stays shown and can be graded
// again.
void TForm1::GradeShown(int rating)
{
    Review& review = app.review;
    if (!InReviewMode() || !review.shown)
        return;
    // A copy, because `review.shown` is reset before the next word is fetched.
    const WordKey key = *review.shown;
    try {
        const Card card = Grade(store.db, review.scheduler, key, Review::now(), rating);
        review.queue.graded(key, card);
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    review.shown.reset();
    ReviewNext();
}

// Forecasts each grade from the same card and the same moment: the interval is the due time `next`
// would give, less `now`. GradeShown reads the clock again, so the stored due time counts from the
// press, not from this forecast.
void TForm1::ShowGradeIntervals()
{
    const bool ru = prefs.RussianInterface;
    const Review& review = app.review;
    Card card;
    const bool shown = InReviewMode() && review.shown.has_value();
    if (shown) {
        try {
            card = LoadCard(store.db, *review.shown);
        } catch (const DbError&) {
            // If the card cannot be read, the forecast is made from a default Card and no error
            // box appears.
            card = Card();
        }
    }
    const qint64 now = Review::now();
    for (int r = Again; r <= Easy; ++r) {
        QString caption = GradeCaption(r, ru);
        if (shown)
            caption += QStringLiteral(" · ")
                + IntervalText(review.scheduler.next(card, now, r).due - now, ru);
        GradeButtons[r - 1]->setText(caption);
        GradeButtons[r - 1]->setEnabled(shown);
    }
}

// Does nothing until a queue is built, so the "Press Next" hint stays until then. With a word
// shown the label gives the counts; with none it gives the time of the next word or says that no
// words are left, and keeps the counts if neither applies.
void TForm1::ShowReviewFigures()
{
    if (!InReviewMode() || !app.review.queue.built())
        return;
    const bool ru = prefs.RussianInterface;
    const ReviewQueue& queue = app.review.queue;
    const DayFigures f = queue.figures();
    QString text = Tr(ru, "К повторению: %1 · новых: %2 · повторено сегодня: %3",
                      "Due: %1 · new: %2 · reviewed today: %3")
                       .arg(queue.dueCount()).arg(queue.newCount()).arg(f.reviewedToday);
    if (!app.review.shown) {
        qint64 next = 0;
        try {
            // On a DbError `next` stays 0, and the label does without a time.
            next = queue.nextDue(store.db, Review::now());
        } catch (const DbError&) {
        }
        if (next > 0) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(next);
            // A word due today is given by its local time alone, as "18:30"; any other day adds
            // the date.
            const QString when = at.date() == QDate::currentDate()
                ? at.toString(QStringLiteral("HH:mm"))
                : at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
            text = Tr(ru, "Повторено сегодня: %1 · следующее слово — в %2",
                      "Reviewed today: %1 · next word due at %2").arg(f.reviewedToday).arg(when);
        } else if (queue.dueCount() == 0 && queue.newCount() == 0) {
            text = Tr(ru, "Повторено сегодня: %1 · больше слов нет",
                      "Reviewed today: %1 · no more words").arg(f.reviewedToday);
        }
    }
    ReviewLabel->setText(text);
}

// The window is made on first use and kept, which is why RetranslateReview tests the pointer.
// Refresh runs at each opening, so a window made earlier does not show old figures.
void TForm1::ShowStatistics()
{
    if (!m_statistics)
        m_statistics = new TStatisticsForm(app, this);
    m_statistics->Refresh();
    m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}
