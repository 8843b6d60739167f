#include "drill/Drill.h"

#include "drill/MarksQuery.h"
#include "store/Database.h"

namespace {

// The record of a voc row of the related-words and main-word queries.
RandomWord VocRecord(const Query& q)
{
    RandomWord r;
    r.Tail = q.asString("Tail");
    r.Word = CutTo(q.asString("Word"), WordLength);
    r.WNomer = q.asInteger("WNomer");
    r.WordType = q.asString("Type").left(1);
    r.Root = q.asInteger("Root");
    r.Conspect = q.asInteger("Conspect") == 1;
    r.Usvoeno = q.asInteger("Mark");
    r.Transcription = CutTo(q.asString("Transcription"), WordLength);
    return r;
}

} // namespace

void Drill::KeepCurrentWord()
{
    // The kept phrase is the jump's and the examples' own.
    const QString phrase = m_kept.Phrase;
    m_kept = m_current;
    m_kept.Phrase = phrase;
}

void Drill::RestoreKeptWord()
{
    m_current.Word = m_kept.Word;
    m_current.WNomer = m_kept.WNomer;
    m_current.WordType = m_kept.WordType;
    m_current.Meaning = m_kept.Meaning;
    m_current.Transcription = m_kept.Transcription;
    m_current.Conspect = m_kept.Conspect;
    m_current.Usvoeno = m_kept.Usvoeno;
}

QList<RandomWord> Drill::RelatedWordsOfCurrent(Database& db) const
{
    Query q(db);
    q.SQL = RelatedWordsQuery(m_current.WNomer, m_current.Tail);
    q.open();
    QList<RandomWord> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        rows << VocRecord(q);
    return rows;
}

RelatedView Drill::StartRelated(QList<RandomWord> rows)
{
    RelatedRound = 1;
    RoundChanged = true;
    // The drilled word is kept for the way back.
    KeepCurrentWord();
    m_relatedRows = std::move(rows);
    RelatedPos = 1;
    RelatedMode = true;
    return ShowRelatedRow();
}

RelatedView Drill::RelatedWordShown()
{
    return ShowRelatedRow();
}

RelatedView Drill::StepRelatedWords(bool forward)
{
    const RelatedStep step = StepRelated({RelatedPos, RelatedRound}, int(m_relatedRows.size()), forward);
    RelatedPos = step.pos;
    RelatedRound = step.round;
    return ShowRelatedRow();
}

RelatedView Drill::ShowRelatedRow()
{
    const int rows = int(m_relatedRows.size());
    // The related word of the row becomes the current word; a stored count
    // that disagrees with the rows gives an empty word.
    RandomWord r;
    if (RelatedPos >= 1 && RelatedPos <= rows)
        r = m_relatedRows[RelatedPos - 1];
    m_current.Word = r.Word;
    m_current.Root = r.Root;
    m_current.WNomer = r.WNomer;
    m_current.WordType = r.WordType;
    m_current.Transcription = r.Transcription;
    m_current.Conspect = r.Conspect;
    m_current.Usvoeno = r.Usvoeno;
    if (RelatedPos == 0)
        RelatedPos = 1;
    RelatedView view;
    view.word = CurrentRecord();
    view.pos = RelatedPos;
    view.count = rows;
    view.round = RelatedRound;
    view.single = m_kept.Root == 1;
    return view;
}

std::optional<MainWordView> Drill::JumpToMain(Database& db, bool phraseMode)
{
    // The main word first: with it missing from the store there is nothing
    // to show in place of the related one.
    Query q(db);
    q.SQL = MainWordQuery(m_current.Root, m_current.Tail);
    q.open();
    if (q.recordCount() == 0)
        return std::nullopt;
    q.first();
    const RandomWord main = VocRecord(q);
    JumpedToMain = true;
    if (phraseMode)
        m_kept.Phrase = LastPhrase;
    // The related word is kept for the way back.
    KeepCurrentWord();
    // Root and Mark stay the related word's.
    m_current.Word = main.Word;
    m_current.WNomer = main.WNomer;
    m_current.WordType = main.WordType;
    m_current.Transcription = main.Transcription;
    m_current.Conspect = main.Conspect;
    MainWordView view;
    view.word = CurrentRecord();
    view.word.Root = main.Root;
    view.word.Usvoeno = main.Usvoeno;
    view.keptWord = m_kept.Word;
    return view;
}

KeptWordView Drill::ReturnToKept(bool phraseMode)
{
    ExampleRound = 1;
    RelatedRound = 1;
    ExamplesFresh = true;
    KeptWordView view;
    // Leaving a browse of related words: the kept word again, with the main
    // word's count of related words.
    if (RelatedMode) {
        view.fromBrowse = true;
        RestoreKeptWord();
        m_current.Root = m_kept.Root;
        view.markShown = true;
        view.mark = m_kept.Usvoeno;
    }
    // Leaving the main word of a related word: the kept word again.
    if (JumpedToMain) {
        JumpedToMain = false;
        view.markShown = true;
        view.mark = m_kept.Usvoeno;
        RestoreKeptWord();
    }
    if (phraseMode) {
        m_current.Phrase = m_kept.Phrase;
        m_current.Meaning = m_kept.Meaning;
    } else {
        m_current.Meaning = 0;
        RelatedMode = false;
    }
    view.upArrow = IsRelatedType(m_current.WordType) && m_current.Root != 0;
    return view;
}

bool Drill::EndRelated()
{
    const bool wasOn = RelatedMode;
    RelatedMode = false;
    JumpedToMain = false;
    return wasOn;
}

bool IsRelatedType(const QString& type)
{
    return type == u"D" || type == u"Q" || type == u"I" || type == u"V";
}
