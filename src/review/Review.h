#pragma once
// The review mode's state: the learner's settings of review, the scheduler
// made from them, the queue of the sitting and the word on show. One object
// for the whole run, owned by the application, beside the drill (which it
// never touches).
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

#include "review/Fsrs.h"
#include "review/ReviewPrefs.h"
#include "review/ReviewStore.h"

class Review {
public:
    ReviewPrefs prefs;
    review::Parameters parameters = review::DefaultParameters;   // the store's kept ones
    review::Scheduler scheduler;
    review::ReviewQueue queue;
    std::optional<review::WordKey> shown;   // the word on show, until graded
    std::optional<review::Card> shownCard;   // its card when it was shown
    bool on = false;   // the main window is in review mode

    void setPrefs(const ReviewPrefs& p)
    {
        prefs = p;
        scheduler = review::Scheduler(p.retention, parameters);
    }
    void setParameters(const review::Parameters& w)
    {
        parameters = w;
        scheduler = review::Scheduler(prefs.retention, w);
    }
    // The queue is built for this search field (the lines of its word query).
    bool queueFits(const QStringList& wordQuery, qint64 dayStart) const
    {
        return queue.built() && wordQuery == m_builtFor && dayStart == m_builtDay;
    }
    void builtFor(const QStringList& wordQuery, qint64 dayStart)
    {
        m_builtFor = wordQuery;
        m_builtDay = dayStart;
    }
    void forgetQueue()
    {
        queue.clear();
        m_builtFor.clear();
    }

    // The clock of review mode: unset, the system's clock (tests set it).
    std::function<qint64()> clock;
    // Now, and the start of the learner's day, in Unix seconds.
    qint64 now() const { return clock ? clock() : QDateTime::currentSecsSinceEpoch(); }
    static qint64 dayStartOf(qint64 t)
    {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
        return local.date().startOfDay().toSecsSinceEpoch();
    }

private:
    QStringList m_builtFor;
    qint64 m_builtDay = 0;
};
