#include "drill/RelatedState.h"

#include "drill/DrillState.h"

QString SavedWord;
int SavedWordNumber = 0;
QString SavedType;
int SavedMark = 0;
bool SavedInConspect = false;
QString SavedTranscription;
int SavedRoot = 0;
int RelatedPos = 0;

void KeepCurrentWord()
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

void RestoreKeptWord()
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
