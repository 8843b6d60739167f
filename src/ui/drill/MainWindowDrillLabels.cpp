// Word mode's labels and pictures: round labels, the position counter, the
// rows of a typed word, the run-through caption and the kind pictures.
#include "ui/main/MainWindow.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/RelatedArrows.h"

#include <QComboBox>
#include <QLabel>
#include <QTextEdit>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "ui/common/Widgets.h"
#include "texts/ExamplesText.h"

namespace {

// "-й круг", or the English ordinal suffix: 1, 2 and 3 have their own, every
// other number (11 to 13 and 21 to 23 included) takes "-th round".
QString RoundText(int number, bool russian)
{
    if (russian)
        return QString::number(number) + QString::fromUtf8("-й круг");
    const char* suffix = number == 1 ? "-st round"
        : number == 2                ? "-nd round"
        : number == 3                ? "-rd round"
                                     : "-th round";
    return QString::number(number) + QString::fromLatin1(suffix);
}

// Places a round label with its right edge 5 pixels left of the meaning
// panel's right edge.
void PlaceRoundLabel(TForm1* f, QLabel* label, int number)
{
    label->setText(RoundText(number, f->prefs.RussianInterface));
    label->setAccessibleName(Tr(f->prefs.RussianInterface, "круг %1", "round %1").arg(number));
    label->adjustSize();
    // QRect::right() is left + width - 1, hence the + 1. For a panel at 100 that is 400 wide,
    // right() is 499, so a label 60 wide goes to 435 and ends 5 pixels short of 500. The width is
    // valid only after adjustSize() has fitted the new text.
    label->move(f->Meaning().PanelGeometry().right() + 1 - 5 - label->width(), label->y());
    label->show();
}

}   // namespace

void TForm1::ShowKrug(int KrugNumber)
{
    // The two round labels exclude each other: each is hidden before the other is placed.
    EKrugLabel->hide();
    PlaceRoundLabel(this, KrugLabel, KrugNumber);
}

void TForm1::ShowEKrug(int EKrugNumber)
{
    KrugLabel->hide();
    PlaceRoundLabel(this, EKrugLabel, EKrugNumber);
}

void TForm1::ShowCountLabel(int What, int OutOfWhat)
{
    CountLabel->setText(CountLabelText(What, OutOfWhat, prefs.RussianInterface));
    CountLabel->setAccessibleName(
        Tr(prefs.RussianInterface, "%1 из %2", "%1 of %2").arg(What).arg(OutOfWhat));
    CountLabel->adjustSize();
    // Kept for a redraw in the other language.
    CountLabel->setProperty("Tag", What);
    CountLabel->setProperty("Hint", QString::number(OutOfWhat));
    // With a total of 0 the text and the kept numbers still change, but the label is not brought
    // up.
    if (OutOfWhat > 0)
        CountLabel->show();
}

void TForm1::SetSameWordsLabel()
{
    // In related mode the existing text stays, and the label is only placed and shown again.
    // Otherwise it is resized before placing, because PlaceSameWordsLabel works from its width.
    if (!drill.RelatedMode()) {
        SameWordsLabel->setText("(" + QString::number(drill.DrillRowCount())
                                + Tr(prefs.RussianInterface, " слова ", " words ") + "'" + drill.CurrentWord()
                                + "')");
        SameWordsLabel->adjustSize();
    }
    PlaceSameWordsLabel();
    SameWordsLabel->show();
}

void TForm1::PlaceSameWordsLabel()
{
    int left;
    // isHidden() reports the label's own state, so the choice holds even while the window itself
    // is not on screen.
    if (!ExtraOutLabel->isHidden())
        left = ExtraOutLabel->x() + ExtraOutLabel->width() + 20;
    else
        left = WordWindow->x() + WordWindow->width() - SameWordsLabel->width();
    // Moves clear of the mark label when their horizontal spans meet. With left 300 and width 80
    // against a mark label at 350 that is 60 wide, 300 < 410 and 380 > 350, so left becomes 420.
    if (!UsvoenoLabel->isHidden() && left < UsvoenoLabel->x() + UsvoenoLabel->width()
        && left + SameWordsLabel->width() > UsvoenoLabel->x())
        left = UsvoenoLabel->x() + UsvoenoLabel->width() + 10;
    SameWordsLabel->move(left, SameWordsLabel->y());
}

void TForm1::SetProgonCaption()
{
    QString caption;
    switch (MaterialKindOf(m_selectors->MaterialText())) {
    case MaterialKind::DS:
        caption = Tr(prefs.RussianInterface, "Прогон доп. словника", "Scanning extra");
        break;
    case MaterialKind::Idioms:
        caption = Tr(prefs.RussianInterface, "Прогон идиом из словника", "Scanning idioms from");
        break;
    case MaterialKind::OS:
        caption = Tr(prefs.RussianInterface, "Прогон словника", "Scanning");
        break;
    // SetMaterial runs no change handler, so WordBoxChange is not entered from here and cannot
    // call back into this method.
    default:
        // Run-through scans one vocabulary: anything else means the main one.
        m_selectors->SetMaterial(1);
        caption = Tr(prefs.RussianInterface, "Прогон словника", "Scanning");
        break;
    }
    // A single chosen tail is named in quotes after the caption; with several there is no one
    // title to give.
    if (!m_selectors->ManyTailsSpecified())
        caption += " \"" + m_selectors->TailTitle(m_selectors->TailIndex()) + "\"";
    ProgonLabel->setText(caption);
    ProgonLabel->adjustSize();
    SetProgonLabel();
}

void TForm1::HideAllMarks()
{
    // ShowMarks only switches things on, so whatever the previous word left has to be cleared here
    // before the next word is shown.
    m_kinds->HideAll();
    if (m_arrows->RightShown())
        HideRightStrelka();
    m_arrows->ShowUp(false);
    m_texts->ShowConspectFrame(false);
}

// Reads the kind and the conspect flag from the drill's current word, so that word must be set
// first.
void TForm1::ShowMarks()
{
    m_kinds->Show(drill.CurrentType());
    if (drill.CurrentInConspect())
        m_texts->ShowConspectFrame(true);
}
