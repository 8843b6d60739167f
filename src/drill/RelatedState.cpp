#include "drill/Drill.h"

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

bool IsRelatedType(const QString& type)
{
    return type == u"D" || type == u"Q" || type == u"I" || type == u"V";
}
