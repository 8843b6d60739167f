// The buttons the selectors govern, as the other windows set them, and the
// marked-words browser's look-up through the selectors.
#include <QPushButton>

#include "ui/drill/DrillSelectors.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/StudyTexts.h"

void TForm1::SetNextEnabled(bool on)
{
    NextButton->setEnabled(on);
}

void TForm1::DisableStoryButtons()
{
    m_texts->SetStoryButtonsEnabled(false);
}

void TForm1::LookUpTypedWord(const QString& word)
{
    ClearAll();
    // Word mode, as the learner's click on its item would choose it.
    m_selectors->ChooseMode(0);
    // The word goes in as typed material, so that word mode finds it in
    // whatever vocabulary it stands and keeps to it on the next steps (the
    // looked-up form of the texts would take only one vocabulary's row).
    m_selectors->SetTypedMaterial(word);
    // As if Next had been pressed (whether or not the button is enabled).
    emit NextButton->clicked();
    activateWindow();
    setFocus();
}
