// The buttons the selectors govern, as the other windows set them.
#include "ui/drill/DrillSelectors.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/texts/StudyTexts.h"

void TForm1::DisableStoryButtons()
{
    m_parts->texts->SetStoryButtonsEnabled(false);
}
