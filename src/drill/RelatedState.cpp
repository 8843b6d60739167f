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
    SavedWord = CurrentWord;
    SavedWordNumber = CurrentWordNumber;
    SavedType = CurrentType;
    SavedMark = CurrentMark;
    SavedInConspect = CurrentInConspect;
    SavedTranscription = CurrentTranscription;
    SavedMeaning = CurrentMeaning;
    SavedRoot = CurrentRoot;
}

void Drill::RestoreKeptWord()
{
    CurrentWord = SavedWord;
    CurrentWordNumber = SavedWordNumber;
    CurrentType = SavedType;
    CurrentMeaning = SavedMeaning;
    CurrentTranscription = SavedTranscription;
    CurrentInConspect = SavedInConspect;
    CurrentMark = SavedMark;
}

QList<RandomWord> Drill::RelatedWordsOfCurrent(Database& db) const
{
    Query q(db);
    q.SQL = RelatedWordsQuery(CurrentWordNumber, CurrentTail);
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
    CurrentWord = r.Word;
    CurrentRoot = r.Root;
    CurrentWordNumber = r.WNomer;
    CurrentType = r.WordType;
    CurrentTranscription = r.Transcription;
    CurrentInConspect = r.Conspect;
    CurrentMark = r.Usvoeno;
    if (RelatedPos == 0)
        RelatedPos = 1;
    RelatedView view;
    view.word = CurrentRecord();
    view.pos = RelatedPos;
    view.count = rows;
    view.round = RelatedRound;
    view.single = SavedRoot == 1;
    return view;
}

std::optional<MainWordView> Drill::JumpToMain(Database& db, bool phraseMode)
{
    // The main word first: with it missing from the store there is nothing
    // to show in place of the related one.
    Query q(db);
    q.SQL = MainWordQuery(CurrentRoot, CurrentTail);
    q.open();
    if (q.recordCount() == 0)
        return std::nullopt;
    q.first();
    const RandomWord main = VocRecord(q);
    JumpedToMain = true;
    if (phraseMode)
        SavedPhrase = LastPhrase;
    // The related word is kept for the way back.
    KeepCurrentWord();
    // CurrentRoot and CurrentMark stay the related word's.
    CurrentWord = main.Word;
    CurrentWordNumber = main.WNomer;
    CurrentType = main.WordType;
    CurrentTranscription = main.Transcription;
    CurrentInConspect = main.Conspect;
    MainWordView view;
    view.word = CurrentRecord();
    view.word.Root = main.Root;
    view.word.Usvoeno = main.Usvoeno;
    view.keptWord = SavedWord;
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
        CurrentRoot = SavedRoot;
        view.markShown = true;
        view.mark = SavedMark;
    }
    // Leaving the main word of a related word: the kept word again.
    if (JumpedToMain) {
        JumpedToMain = false;
        view.markShown = true;
        view.mark = SavedMark;
        RestoreKeptWord();
    }
    if (phraseMode) {
        CurrentPhrase = SavedPhrase;
        CurrentMeaning = SavedMeaning;
    } else {
        CurrentMeaning = 0;
        RelatedMode = false;
    }
    view.upArrow = IsRelatedType(CurrentType) && CurrentRoot != 0;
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
