/*
 * Resets the drill's state and walks the current word's examples. The examples are read into
 * memory once; stepping then moves a row, an index and a round, and puts the row's phrase and
 * meaning into m_current. A key made from the current word tells when the rows belong to another
 * word. NextExample does not compare keys, so ExamplesStartAnew has to be asked first and
 * StartExamples run when it returns true.
 */
#include "drill/Drill.h"

#include "drill/Examples.h"
#include "store/Database.h"

void Drill::BackForwardErase()
{
    m_history = QVector<RandomWord>(HistorySize);
    m_historyPos = 1;
}

void Drill::ReleaseWorkLists()
{
    if (!m_workListStale)
        m_workList.clear();
    m_workListStale = true;
    if (m_phraseListActive)
        m_phraseCountList.clear();
    m_phraseListActive = false;
}

void Drill::PhraseShown(const QString& shown)
{
    // The stored phrase is saved before it is overwritten; a second call for the same phrase would
    // save the shown text instead.
    m_lastPhrase = m_current.Phrase;
    m_current.Phrase = shown;
}

void Drill::ClearCurrentWord()
{
    m_current.Word.clear();
    m_current.Transcription.clear();
    m_current.Meaning = 0;
    m_current.WNomer = 0;
    m_current.Root = 0;
}

void Drill::ClearDrill()
{
    m_roundNumber = 1;
    m_exampleRound = 1;
    m_relatedRound = 1;
    ClearCurrentWord();
    ReleaseWorkLists();
    m_examplesFresh = true;
    m_lookedUp = false;
    BackForwardErase();
}

void Drill::ClearWords()
{
    m_relatedRound = 1;
    ClearCurrentWord();
    m_current.Tail.clear();
    m_current.Usvoeno = 0;
    m_current.Conspect = false;
    m_kept.Phrase.clear();
    m_kept.Meaning = 0;
    m_lastPhrase.clear();
}

QString Drill::CurrentExamplesKey() const
{
    // The line breaks keep the parts apart: number 1 with word "2a" and number 12 with word "a"
    // would otherwise give the same key.
    return m_current.Tail + u'\n' + QString::number(m_current.WNomer) + u'\n' + m_current.Word;
}

void Drill::ExamplesFollowCurrentWord()
{
    if (!m_examplesFresh && m_examplesKey != CurrentExamplesKey())
        m_examplesFresh = true;
}

bool Drill::ExamplesStartAnew()
{
    ExamplesFollowCurrentWord();
    return m_examplesFresh;
}

int Drill::StartExamples(Database& db, bool conspectBox)
{
    m_examplesShown = true;
    m_exampleRound = 1;
    m_roundChanged = true;
    m_kept.Phrase = m_lastPhrase;
    m_kept.Meaning = m_current.Meaning;
    m_exampleRows.clear();
    m_exampleRow = 0;
    Query q(db);
    q.SQL = ExamplesQueryLines(m_current.Word, m_current.WNomer, conspectBox);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        RandomWord r;
        r.Phrase = q.asString("Phrase");
        r.Meaning = q.asInteger("Meaning");
        m_exampleRows << r;
    }
    // Set only after the whole read, so a query that throws on opening leaves the old key and no
    // rows.
    m_examplesKey = CurrentExamplesKey();
    m_exampleIndex = 1;
    return int(m_exampleRows.size());
}

std::optional<ExampleView> Drill::NextExample()
{
    const int n = int(m_exampleRows.size());
    if (n == 0) {
        m_examplesFresh = true;
        return std::nullopt;
    }
    // The walk gets m_examplesFresh before it is cleared, so it can tell the first showing from a
    // step.
    ExampleWalk walk {n, m_exampleRow, m_exampleIndex, m_exampleRound, m_examplesFresh};
    walk.forward();
    m_examplesFresh = false;
    m_exampleRow = walk.row;
    m_exampleIndex = walk.index;
    m_exampleRound = walk.round;
    return ShowExampleRow();
}

std::optional<ExampleView> Drill::PreviousExample()
{
    ExamplesFollowCurrentWord();
    const int n = int(m_exampleRows.size());
    if (m_examplesFresh || n == 0)
        return std::nullopt;
    ExampleWalk walk {n, m_exampleRow, m_exampleIndex, m_exampleRound, false};
    walk.back();
    m_exampleRow = walk.row;
    m_exampleIndex = walk.index;
    m_exampleRound = walk.round;
    return ShowExampleRow();
}

ExampleView Drill::ShowExampleRow()
{
    // Needs at least one row, so both callers return early on an empty list. The word itself
    // stays, so the examples key still matches.
    const RandomWord& r = m_exampleRows.at(m_exampleRow);
    m_current.Phrase = r.Phrase;
    m_current.Meaning = r.Meaning;
    return ExampleView {r.Phrase, r.Meaning, m_exampleIndex, int(m_exampleRows.size()), m_exampleRound};
}
