// The interface language switch: every window's texts at once.
#include <QPushButton>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "ui/FontForm.h"
#include "ui/HelpForm.h"
#include "ui/MainWindow.h"
#include "ui/Placeholders.h"
#include "ui/Settings.h"
#include "ui/SmallForms.h"
#include "ui/TailsForm.h"
#include "ui/Windows.h"

void ChangeInterface()
{
    // The texts, and the sizes that go with them.
    if (Form1)
        Form1->Retranslate();
    if (Setting) {
        Setting->Retranslate();
        const int points = ScreenSizeFromN(Form1->prefs.RussianInterface ? 768 : 960);
        for (QPushButton* b : {Setting->UbrannoeButton, Setting->StubbornButton}) {
            QFont f = b->font();
            f.setPointSize(points);
            b->setFont(f);
        }
    }
    if (MaskingForm)
        MaskingForm->Retranslate();
    if (MaskedForm)
        MaskedForm->Retranslate();
    if (TailsForm)
        TailsForm->Retranslate();
    if (FilesOKForm)
        FilesOKForm->Retranslate();
    if (FontForm)
        FontForm->Retranslate();
    if (HelpForm)
        HelpForm->Retranslate();
    // The labels that carry numbers or marks.
    if (Form1)
        Form1->RelabelStateLabels();
}
