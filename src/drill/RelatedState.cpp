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

}   // namespace

void Drill::KeepCurrentWord()
{
    // The kept phrase is the jump's and the examples' own.
    const QString phrase = m_kept.Phrase;
    m_kept = m_current;
    m_kept.Phrase = phrase;
}

void Drill::TakeWordOf(const RandomWord& r)
{
    m_current.Word = r.Word;
    m_current.WNomer = r.WNomer;
    m_current.WordType = r.WordType;
    m_current.Transcription = r.Transcription;
    m_current.Conspect = r.Conspect;
}

void Drill::RestoreKeptWord()
{
    TakeWordOf(m_kept);
    m_current.Meaning = m_kept.Meaning;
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
    m_relatedRound = 1;
    m_roundChanged = true;
    // The drilled word is kept for the way back.
    KeepCurrentWord();
    m_relatedRows = std::move(rows);
    m_relatedPos = 1;
    m_relatedMode = true;
    return ShowRelatedRow();
}

RelatedView Drill::RelatedWordShown()
{
    return ShowRelatedRow();
}

RelatedView Drill::StepRelatedWords(bool forward)
{
    const RelatedStep step = StepRelated({m_relatedPos, m_relatedRound}, int(m_relatedRows.size()), forward);
    m_relatedPos = step.pos;
    m_relatedRound = step.round;
    return ShowRelatedRow();
}

RelatedView Drill::ShowRelatedRow()
{
    const int rows = int(m_relatedRows.size());
    // The related word of the row becomes the current word; a stored count
    // that disagrees with the rows gives an empty word.
    RandomWord r;
    if (m_relatedPos >= 1 && m_relatedPos <= rows)
        r = m_relatedRows[m_relatedPos - 1];
    TakeWordOf(r);
    m_current.Root = r.Root;
    m_current.Usvoeno = r.Usvoeno;
    if (m_relatedPos == 0)
        m_relatedPos = 1;
    RelatedView view;
    view.word = CurrentRecord();
    view.pos = m_relatedPos;
    view.count = rows;
    view.round = m_relatedRound;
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
    m_jumpedToMain = true;
    if (phraseMode)
        m_kept.Phrase = m_lastPhrase;
    // The related word is kept for the way back.
    KeepCurrentWord();
    // Root and Mark stay the related word's.
    TakeWordOf(main);
    MainWordView view;
    view.word = CurrentRecord();
    view.word.Root = main.Root;
    view.word.Usvoeno = main.Usvoeno;
    view.keptWord = m_kept.Word;
    return view;
}

KeptWordView Drill::ReturnToKept(bool phraseMode)
{
    m_exampleRound = 1;
    m_relatedRound = 1;
    m_examplesFresh = true;
    KeptWordView view;
    // Leaving a browse of related words: the kept word again, with the main
    // word's count of related words.
    if (m_relatedMode) {
        view.fromBrowse = true;
        RestoreKeptWord();
        m_current.Root = m_kept.Root;
        view.markShown = true;
        view.mark = m_kept.Usvoeno;
    }
    // Leaving the main word of a related word: the kept word again.
    if (m_jumpedToMain) {
        m_jumpedToMain = false;
        view.markShown = true;
        view.mark = m_kept.Usvoeno;
        RestoreKeptWord();
    }
    if (phraseMode) {
        m_current.Phrase = m_kept.Phrase;
        m_current.Meaning = m_kept.Meaning;
    } else {
        m_current.Meaning = 0;
        m_relatedMode = false;
    }
    view.upArrow = IsRelatedType(m_current.WordType) && m_current.Root != 0;
    return view;
}

bool Drill::EndRelated()
{
    const bool wasOn = m_relatedMode;
    m_relatedMode = false;
    m_jumpedToMain = false;
    return wasOn;
}

bool IsRelatedType(const QString& type)
{
    return type == u"D" || type == u"Q" || type == u"I" || type == u"V";
}
