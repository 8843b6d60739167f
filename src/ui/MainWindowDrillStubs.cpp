// Work of other parts that word mode calls. Each is an empty stand-in until
// its part fills it: phrase mode.
#include "ui/MainWindow.h"

// Phrase mode: shows the next phrase, or the history entry at HistoryPos.
// Until phrase mode is in place a Next in phrase mode shows nothing.
void TForm1::NextPhrase()
{
}
