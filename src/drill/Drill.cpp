#include "drill/Drill.h"

#include "drill/Examples.h"
#include "store/Database.h"

void Drill::BackForwardErase()
{
    History = QVector<RandomWord>(HistorySize);
    HistoryPos = 1;
}

void Drill::ReleaseWorkLists()
{
    if (!WorkListStale)
        WorkList.clear();
    WorkListStale = true;
    if (PhraseListActive)
        PhraseCountList.clear();
    PhraseListActive = false;
}

QString Drill::CurrentExamplesKey() const
{
    return CurrentTail + u'\n' + QString::number(CurrentWordNumber) + u'\n' + CurrentWord;
}

void Drill::ExamplesFollowCurrentWord()
{
    if (!ExamplesFresh && ExamplesKey != CurrentExamplesKey())
        ExamplesFresh = true;
}

bool Drill::ExamplesStartAnew()
{
    ExamplesFollowCurrentWord();
    return ExamplesFresh;
}

int Drill::StartExamples(Database& db, bool conspectBox)
{
    ExamplesShown = true;
    ExampleRound = 1;
    RoundChanged = true;
    SavedPhrase = LastPhrase;
    SavedMeaning = CurrentMeaning;
    m_exampleRows.clear();
    m_exampleRow = 0;
    Query q(db);
    q.SQL = ExamplesQueryLines(CurrentWord, CurrentWordNumber, conspectBox);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        RandomWord r;
        r.Phrase = q.asString("Phrase");
        r.Meaning = q.asInteger("Meaning");
        m_exampleRows << r;
    }
    ExamplesKey = CurrentExamplesKey();
    ExampleIndex = 1;
    return int(m_exampleRows.size());
}

std::optional<ExampleView> Drill::NextExample()
{
    const int n = int(m_exampleRows.size());
    if (n == 0) {
        ExamplesFresh = true;
        return std::nullopt;
    }
    ExampleWalk walk{n, m_exampleRow, ExampleIndex, ExampleRound, ExamplesFresh};
    walk.forward();
    ExamplesFresh = false;
    m_exampleRow = walk.row;
    ExampleIndex = walk.index;
    ExampleRound = walk.round;
    return ShowExampleRow();
}

std::optional<ExampleView> Drill::PreviousExample()
{
    ExamplesFollowCurrentWord();
    const int n = int(m_exampleRows.size());
    if (ExamplesFresh || n == 0)
        return std::nullopt;
    ExampleWalk walk{n, m_exampleRow, ExampleIndex, ExampleRound, false};
    walk.back();
    m_exampleRow = walk.row;
    ExampleIndex = walk.index;
    ExampleRound = walk.round;
    return ShowExampleRow();
}

ExampleView Drill::ShowExampleRow()
{
    const RandomWord& r = m_exampleRows.at(m_exampleRow);
    CurrentPhrase = r.Phrase;
    CurrentMeaning = r.Meaning;
    return ExampleView{r.Phrase, r.Meaning, ExampleIndex, int(m_exampleRows.size()), ExampleRound};
}
