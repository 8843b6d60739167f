// The drill state follows marks changed by the marked-words browser.
#include "drill/DrillState.h"
#include "drill/RelatedState.h"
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
    // The drilled word kept while a related or main word stands in its place
    // comes back with the mark it has now, not the one it had when kept.
    if ((RelatedMode || JumpedToMain) && SavedWord == Slovo)
        SavedMark = Mark;
}
