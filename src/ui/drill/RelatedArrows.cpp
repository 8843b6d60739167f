/*
 * Turns clicks on four labels, built elsewhere and only pointed to here, into three signals, and
 * switches which of them are on show. The labels' own hidden flags are the only record of that
 * state. Showing the related words' arrow also clears the other two, but ShowUp and ShowRight
 * touch just their own label, so the caller swaps them in pairs, as RelatedWords does.
 */
#include "ui/drill/RelatedArrows.h"

#include "app/Globals.h"
#include "ui/common/Widgets.h"

RelatedArrows::RelatedArrows(ClickLabel* related, ClickLabel* count, ClickLabel* up, ClickLabel* right,
                             QObject* parent)
    : QObject(parent), Strelki(related), StrelkiLabel(count), UpStrelka(up), RightStrelka(right)
{
    connect(Strelki, &ClickLabel::clicked, this, &RelatedArrows::relatedRequested);
    connect(StrelkiLabel, &ClickLabel::clicked, this, &RelatedArrows::relatedRequested);
    connect(UpStrelka, &ClickLabel::clicked, this, &RelatedArrows::mainWordRequested);
    connect(RightStrelka, &ClickLabel::clicked, this, &RelatedArrows::jumpRequested);
}

void RelatedArrows::Retranslate(bool ru)
{
    Strelki->setToolTip(Tr(ru, "Родственные слова из дополнительного словника (A)",
                           "Related words from the additional vocabulary (A)"));
    UpStrelka->setToolTip(Tr(ru, "Показать соответствующее слово из основного словника (O)",
                             "Show the matching word of the main vocabulary (O)"));
    RightStrelka->setToolTip(Tr(ru, "Перейти к этому слову (O)", "Go to this word (O)"));
    Strelki->setAccessibleName(Tr(ru, "Родственные слова", "Related words"));
    Strelki->setAccessibleDescription(Tr(ru, "Показать родственные слова", "Show the related words"));
    UpStrelka->setAccessibleName(Tr(ru, "Главное слово", "Main word"));
    UpStrelka->setAccessibleDescription(Tr(ru, "Назвать главное слово", "Name the main word"));
    RightStrelka->setAccessibleName(Tr(ru, "Перейти к главному слову", "Go to the main word"));
    StrelkiLabel->setAccessibleName(Tr(ru, "Число родственных слов", "Number of related words"));
}

void RelatedArrows::LayOut()
{
    Strelki->move(178, 6);
    StrelkiLabel->move(203, 12);
    // This arrow and the next take almost the same spot, so showing both would draw one over the
    // other.
    UpStrelka->move(173, 3);
    RightStrelka->move(173, 4);
}

void RelatedArrows::SetPointSize(int points)
{
    QFont f = StrelkiLabel->font();
    f.setPointSize(points);
    StrelkiLabel->setFont(f);
}

void RelatedArrows::ShowRelated(int count)
{
    RightStrelka->hide();
    UpStrelka->hide();
    Strelki->show();
    StrelkiLabel->setText(QString::number(count));
    StrelkiLabel->setProperty("Tag", count);
    // CountRight reads the label's width, so it must fit the new number: 14 wide at x = 203 gives
    // 217.
    StrelkiLabel->adjustSize();
    StrelkiLabel->show();
}

void RelatedArrows::ShowRelatedAgain()
{
    // The number is not set again, so this relies on an earlier ShowRelated.
    RightStrelka->hide();
    UpStrelka->hide();
    Strelki->show();
    StrelkiLabel->show();
}

void RelatedArrows::HideRelated()
{
    Strelki->hide();
    StrelkiLabel->hide();
}

void RelatedArrows::ShowUp(bool on)
{
    UpStrelka->setVisible(on);
}
void RelatedArrows::ShowRight(bool on)
{
    RightStrelka->setVisible(on);
}
bool RelatedArrows::RelatedShown() const
{
    // Asks for the label's own flag, since isVisible would also be false while the main window is
    // hidden. NextStrelki relies on this to tell the start of a browse from a step.
    return !Strelki->isHidden();
}
bool RelatedArrows::UpShown() const
{
    return !UpStrelka->isHidden();
}
bool RelatedArrows::RightShown() const
{
    return !RightStrelka->isHidden();
}
int RelatedArrows::RightLeft() const
{
    return RightStrelka->x();
}
int RelatedArrows::CountRight() const
{
    return StrelkiLabel->x() + StrelkiLabel->width();
}
