// Marks in the main window: the mark label over the word, the Mark button
// that opens the mark dialog, and the label's way to the marked-words browser.
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/MarksQuery.h"
#include "ui/main/LexorinApp.h"
#include "ui/drill/MaskedForm.h"
#include "ui/drill/MaskingForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

bool Overlap(const QWidget* a, const QWidget* b)
{
    return a->x() < b->x() + b->width() && b->x() < a->x() + a->width();
}

}   // namespace

void TForm1::ConnectMarks()
{
    connect(UsvoenoButton, &QPushButton::clicked, this, &TForm1::UsvoenoButtonClick);
    connect(UsvoenoLabel, &ClickLabel::clicked, this, &TForm1::UsvoenoLabelClick);
}

void TForm1::SetUsvoeno(int Kind)
{
    // The label's text and colour; hidden while a word's name is shown.
    const bool nameShown = (!OutLabel->isHidden() || !ExtraOutLabel->isHidden()) && !drill.RelatedMode();
    if (Kind == MarkLearnt) {
        SetLabelColour(UsvoenoLabel, QColor(85, 85, 255));
        UsvoenoLabel->setText(Tr(prefs.RussianInterface, "усвоено", "learnt"));
        UsvoenoLabel->setAccessibleName(UsvoenoLabel->text());
    } else if (Kind == MarkStubborn) {
        SetLabelColour(UsvoenoLabel, QColor(128, 128, 128));
        UsvoenoLabel->setText(Tr(prefs.RussianInterface, "упрямое", "stubborn"));
        UsvoenoLabel->setAccessibleName(UsvoenoLabel->text());
    }
    UsvoenoLabel->adjustSize();
    if (Kind == MarkLearnt && !nameShown)
        UsvoenoLabel->show();
    // Under the coverage of stubborn words every word is stubborn: no label.
    else if (Kind == MarkStubborn && !nameShown && m_selectors->FieldIndex() != 2)
        UsvoenoLabel->show();
    else
        UsvoenoLabel->hide();
    PlaceUsvoenoLabel();
    UsvoenoLabel->setProperty("Tag", Kind);
    UsvoenoButton->setEnabled(true);
}

void TForm1::PlaceUsvoenoLabel()
{
    // Centred under the word, or right of the examples label.
    int left = WordWindow->x() + WordWindow->width() / 2 - UsvoenoLabel->width() / 2 - 1;
    if (!ExtraOutLabel->isHidden())
        left = ExtraOutLabel->x() + ExtraOutLabel->width() + 10;
    UsvoenoLabel->move(left, UsvoenoLabel->y());
    if (!UsvoenoLabel->isHidden() && !SameWordsLabel->isHidden() && Overlap(UsvoenoLabel, SameWordsLabel))
        SameWordsLabel->move(UsvoenoLabel->x() + UsvoenoLabel->width() + 10, SameWordsLabel->y());
}

void TForm1::UsvoenoButtonClick()
{
    if (!app.MaskingForm)
        return;
    if (app.MaskingForm->isVisible())
        app.MaskingForm->FormShow();   // captions and word anew
    else
        app.MaskingForm->show();
    app.MaskingForm->raise();
    app.MaskingForm->activateWindow();
}

void TForm1::UsvoenoLabelClick()
{
    if (!app.MaskedForm)
        return;
    const int mark = UsvoenoLabel->property("Tag").toInt();
    if (mark == MarkLearnt || mark == MarkStubborn)
        app.MaskedForm->SelectList(mark);
    app.MaskedForm->show();
    app.MaskedForm->raise();
}
