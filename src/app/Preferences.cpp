/*
 * Fills the start-up font set: screen sizes are computed from the pixels per inch, while print
 * sizes are a plain 12.
 */
#include "app/Preferences.h"

void Preferences::CreateFontSet(double ppi)
{
    const LxFont main = MainFont();
    WordFont = MakeFont(main, "Courier New", SizeFromN(1344, ppi), true, 5399080);
    // PhraseFont takes WordFont as its base, so WordFont has to be set first.
    PhraseFont = MakeFont(WordFont, "Arial", SizeFromN(1152, ppi), true, 857523);
    ScreenVariableFont = MakeFont(main, "Times New Roman", SizeFromN(1152, ppi), false, main.color);
    ScreenFixedFont = MakeFont(main, "Courier New", SizeFromN(1344, ppi), false, main.color);
    PrintVariableFont = MakeFont(main, "Times New Roman", 12, false, main.color);
    PrintFixedFont = MakeFont(main, "Courier New", 12, false, main.color);
    HighlightColor = 8741123;
}
