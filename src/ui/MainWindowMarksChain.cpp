// The drill state follows marks changed by the marked-words browser.
#include "drill/DrillState.h"
#include "ui/MainWindow.h"

void TForm1::ModifyUsvoenoChain(const QString& Slovo, int Mark)
{
    for (RandomWord& entry : History)
        if (entry.Word == Slovo)
            entry.Mark = Mark;
    if (CurrentWord == Slovo) {
        CurrentMark = Mark;
        SetUsvoeno(Mark);
    }
}

// Stand-in for the mark label until the marks code brings it; word mode
// carries the same stand-in (keep one when both are in).
void TForm1::SetUsvoeno(int Kind)
{
    Q_UNUSED(Kind);
}
