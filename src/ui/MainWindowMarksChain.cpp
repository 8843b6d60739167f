// The drill state follows marks changed by the marked-words browser.
#include "drill/DrillState.h"
#include "ui/MainWindow.h"

void TForm1::ModifyUsvoenoChain(const QString& Slovo, int Mark)
{
    for (RandomWord& entry : History)
        if (entry.Word == Slovo)
            entry.Usvoeno = Mark;
    if (CurrentWord == Slovo) {
        CurrentMark = Mark;
        SetUsvoeno(Mark);
    }
}
