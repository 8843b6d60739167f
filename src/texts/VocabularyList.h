#pragma once
// The vocabulary list views: the main vocabulary ("os.htm", "cos.htm") and the
// additional vocabulary ("ds.htm", "cds.htm") with its foldable sections,
// parsed into the display text, its runs and the `WordMap` of head words and
// section switches. The current word is not searched for in these views.
#include "texts/TextRuns.h"

#include <QString>

struct VocabularyView : ParsedText {
    bool mainList = true;
    QString title;   // the tail title as in the file (between the quotes)
    QString ShownTailTitle;   // "\"" + title + "\""
    int ShownText = 3;   // 3, or 4GXZ for the additional list (e.g. 4000, 4100)
    int listLine = 4;   // map line where the list text starts (4 main, 2 additional)
    bool hasList = false;   // the file had its "<pre>" list
};

// Relative path of a vocabulary file: tail + "/os.htm" or "/ds.htm", under
// conspect coverage "/cos.htm" or "/cds.htm".
QString VocabularyFile(const QString& tail, bool mainList, bool conspectCoverage);

// `ShownText` of the additional list for a `GXZ` argument ("000" gives 4000,
// "100" gives 4100). Characters other than "1" count as "0".
int AdditionalShownText(const QString& GXZ);

// The main vocabulary (`OSButtonClick`). Header: an empty line; eight blanks +
// "\"title\" - основной словник" + " к новелле" (" к конспекту" under
// conspect coverage); two empty lines; the list from line 4. Base: screen
// fixed font; text runs: screen variable font one point smaller.
VocabularyView ParseMainVocabulary(const QString& P, bool conspectCoverage);

// The additional vocabulary (`ShowDS` with `GXZ`: "1" unfolds the section of
// already known words (G), unusable words (X), words just for note (Z)).
// Header: an empty line; eight blanks + "\"title\" - дополнительный словник"
// + suffix; the list from line 2.
VocabularyView ParseAdditionalVocabulary(const QString& P, const QString& GXZ, bool conspectCoverage);
