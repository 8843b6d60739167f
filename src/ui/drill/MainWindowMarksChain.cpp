// The drill state follows marks changed by the marked-words browser.
#include "drill/Drill.h"
#include "ui/main/MainWindow.h"

void TForm1::ModifyUsvoenoChain(const QString& Slovo, int Mark)
{
    drill.MarkInHistory([&](const RandomWord& entry) { return entry.Word == Slovo; }, Mark);
    if (drill.CurrentWord() == Slovo) {
        drill.MarkCurrent(Mark);
        SetUsvoeno(Mark);
    }
    // The drilled word kept while a related or main word stands in its place
    // comes back with the mark it has now, not the one it had when kept.
    if ((drill.RelatedMode() || drill.JumpedToMain()) && drill.Kept().Word == Slovo)
        drill.MarkKept(Mark);
}
