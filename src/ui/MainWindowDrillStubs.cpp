// Work of other parts that word mode calls. Each is an empty stand-in until
// its part fills it: phrase mode, related words and the mark label.
#include "ui/MainWindow.h"

// Related words: one step forward (Vpered) or back through the words related
// to the current one.
void TForm1::NextStrelki(bool Vpered)
{
    Q_UNUSED(Vpered);
}

// The learnt/stubborn label for a mark value; also enables the Mark button.
void TForm1::SetUsvoeno(int Kind)
{
    Q_UNUSED(Kind);
}
