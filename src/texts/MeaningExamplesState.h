#pragma once
// The state the meaning display and the examples keep between presses.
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
