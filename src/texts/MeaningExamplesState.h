#pragma once
// The state the meaning display and the examples keep between presses.
#include <QString>

#include "texts/Meaning.h"

// 1-based position of the "*" mark among the characters (line feeds not
// counted) of the box that shows the meaning; 0 when there is none.
extern int MeaningMarkPos;
// Element 0: the table is filled; element m: the conspect number of meaning m.
extern ConspectMeaningTable ConspectMeaningNumbers;
// Examples are being stepped through in the word window.
extern bool ExamplesShown;
// The 1-based number of the example shown.
extern int ExampleIndex;

// The word (tail, number and word) whose examples the examples query holds.
extern QString ExamplesKey;
// The key of the current word (drill/DrillState.h).
QString CurrentExamplesKey();
// Another word became current since the examples query ran: the next press
// starts its examples anew (ExamplesFresh := true).
void ExamplesFollowCurrentWord();
