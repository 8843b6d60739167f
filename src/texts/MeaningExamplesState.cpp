#include "texts/MeaningExamplesState.h"

int MeaningMarkPos = 0;
ConspectMeaningTable ConspectMeaningNumbers{};
bool ExamplesShown = false;
int ExampleIndex = 1;
