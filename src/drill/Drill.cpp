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

void Drill::PhraseShown(const QString& shown)
{
    LastPhrase = m_current.Phrase;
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

void Drill::ClearWords()
{
    ClearCurrentWord();
    m_current.Tail.clear();
    m_current.Usvoeno = 0;
    m_current.Conspect = false;
    m_kept.Phrase.clear();
    m_kept.Meaning = 0;
    LastPhrase.clear();
}

QString Drill::CurrentExamplesKey() const
{
    return m_current.Tail + u'\n' + QString::number(m_current.WNomer) + u'\n' + m_current.Word;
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
    m_kept.Phrase = LastPhrase;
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
    m_current.Phrase = r.Phrase;
    m_current.Meaning = r.Meaning;
    return ExampleView{r.Phrase, r.Meaning, ExampleIndex, int(m_exampleRows.size()), ExampleRound};
}
