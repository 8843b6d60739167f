// Word mode's labels and pictures: round labels, the position counter, the
// rows of a typed word, the run-through caption and the kind pictures.
#include "ui/drill/DrillLabels.h"

#include <QLabel>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "texts/ExamplesText.h"
#include "ui/common/Widgets.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/texts/MeaningPanel.h"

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

// The left edge that puts a label's right edge 5 pixels left of the meaning
// panel's right edge.
int RoundLabelLeft(const QRect& meaning, const QLabel* label)
{
    return meaning.x() + meaning.width() - 5 - label->width();
}

// Places a round label by the meaning panel, with its number.
void PlaceRoundLabel(const QRect& meaning, QLabel* label, int number, bool russian)
{
    label->setText(RoundText(number, russian));
    label->setAccessibleName(Tr(russian, "круг %1", "round %1").arg(number));
    label->adjustSize();
    label->move(RoundLabelLeft(meaning, label), label->y());
    label->show();
}

}   // namespace

DrillLabels::DrillLabels(QLabel* count, QLabel* progon, QLabel* sameWords, QLabel* krug, QLabel* eKrug,
                         QLabel* conspectFrame, Places places, KindPictures& kinds, RelatedArrows& arrows,
                         TForm1& form)
    : QObject(&form), CountLabel(count), ProgonLabel(progon), SameWordsLabel(sameWords), KrugLabel(krug),
      EKrugLabel(eKrug), ConspectFrame(conspectFrame), m_places(places), m_kinds(kinds), m_arrows(arrows),
      m_form(form)
{
}

void DrillLabels::ShowKrug(int KrugNumber)
{
    EKrugLabel->hide();
    PlaceRoundLabel(m_form.Meaning().PanelGeometry(), KrugLabel, KrugNumber, m_form.prefs.RussianInterface);
}

void DrillLabels::ShowEKrug(int EKrugNumber)
{
    KrugLabel->hide();
    PlaceRoundLabel(m_form.Meaning().PanelGeometry(), EKrugLabel, EKrugNumber, m_form.prefs.RussianInterface);
}

void DrillLabels::ShowCountLabel(int What, int OutOfWhat)
{
    const bool ru = m_form.prefs.RussianInterface;
    CountLabel->setText(CountLabelText(What, OutOfWhat, ru));
    CountLabel->setAccessibleName(Tr(ru, "%1 из %2", "%1 of %2").arg(What).arg(OutOfWhat));
    CountLabel->adjustSize();
    // Kept for a redraw in the other language.
    CountLabel->setProperty("Tag", What);
    CountLabel->setProperty("Hint", QString::number(OutOfWhat));
    if (OutOfWhat > 0)
        CountLabel->show();
}

void DrillLabels::SetSameWordsLabel()
{
    const Drill& drill = m_form.drill;
    if (!drill.RelatedMode()) {
        SameWordsLabel->setText("(" + QString::number(drill.DrillRowCount())
                                + Tr(m_form.prefs.RussianInterface, " слова ", " words ") + "'"
                                + drill.CurrentWord() + "')");
        SameWordsLabel->adjustSize();
    }
    PlaceSameWordsLabel();
    SameWordsLabel->show();
}

void DrillLabels::PlaceSameWordsLabel()
{
    const RelatedWords& related = m_form.Related();
    const MarkPanel& marks = m_form.Marks();
    int left;
    if (related.CaptionShown())
        left = related.CaptionRight() + 20;
    else
        left = m_places.wordWindow->x() + m_places.wordWindow->width() - SameWordsLabel->width();
    const QRect mark = marks.LabelGeometry();
    if (marks.LabelShown() && left < mark.x() + mark.width() && left + SameWordsLabel->width() > mark.x())
        left = mark.x() + mark.width() + 10;
    SameWordsLabel->move(left, SameWordsLabel->y());
}

void DrillLabels::KeepSameWordsRightOf(const QRect& mark)
{
    const int left = SameWordsLabel->x();
    if (!SameWordsLabel->isHidden() && mark.x() < left + SameWordsLabel->width()
        && left < mark.x() + mark.width())
        SameWordsLabel->move(mark.x() + mark.width() + 10, SameWordsLabel->y());
}

void DrillLabels::SetProgonCaption()
{
    const bool ru = m_form.prefs.RussianInterface;
    QString caption;
    switch (MaterialKindOf(m_form.Selectors().MaterialText())) {
    case MaterialKind::DS:
        caption = Tr(ru, "Прогон доп. словника", "Scanning extra");
        break;
    case MaterialKind::Idioms:
        caption = Tr(ru, "Прогон идиом из словника", "Scanning idioms from");
        break;
    case MaterialKind::OS:
        caption = Tr(ru, "Прогон словника", "Scanning");
        break;
    default:
        // Run-through scans one vocabulary: anything else means the main one.
        m_form.Selectors().SetMaterial(1);
        caption = Tr(ru, "Прогон словника", "Scanning");
        break;
    }
    if (!m_form.Selectors().ManyTailsSpecified())
        caption += " \"" + m_form.Selectors().TailTitle(m_form.Selectors().TailIndex()) + "\"";
    SetProgonText(caption);
}

void DrillLabels::SetProgonText(const QString& caption)
{
    ProgonLabel->setText(caption);
    ProgonLabel->adjustSize();
    SetProgonLabel();
}

void DrillLabels::SetProgonLabel()
{
    if (!KrugLabel->isHidden())
        ProgonLabel->move(KrugLabel->x() - ProgonLabel->width() - 10, ProgonLabel->y());
    else
        ProgonLabel->move(m_form.Transcription().BoxRight() - ProgonLabel->width(), ProgonLabel->y());
    if (m_form.Selectors().InProgonMode())
        ProgonLabel->show();
}

void DrillLabels::HideAllMarks()
{
    m_kinds.HideAll();
    if (m_arrows.RightShown())
        m_form.Related().HideRightStrelka();
    m_arrows.ShowUp(false);
    ConspectFrame->hide();
}

void DrillLabels::ShowMarks()
{
    m_kinds.Show(m_form.drill.CurrentType());
    if (m_form.drill.CurrentInConspect()) {
        ConspectFrame->show();
        ConspectFrame->lower();
    }
}

void DrillLabels::PlaceWordLabels()
{
    // The word's name and its caption were placed right of the arrows when
    // shown (the arrows do not move); the round labels keep to the meaning
    // panel's right edge, the mark and same-words labels to the word window.
    for (QLabel* round : {KrugLabel, EKrugLabel})
        if (!round->isHidden())
            round->move(RoundLabelLeft(m_form.Meaning().PanelGeometry(), round), round->y());
    if (m_form.Marks().LabelShown())
        m_form.Marks().PlaceUsvoenoLabel();
    if (!SameWordsLabel->isHidden())
        PlaceSameWordsLabel();
}

void DrillLabels::RelabelStateLabels()
{
    // The mark label from its stored mark; the Mark button stays as it was.
    m_form.Marks().Relabel();
    // The round labels and the counter, shown again with their numbers.
    if (!KrugLabel->isHidden())
        ShowKrug(m_form.drill.RoundNumber());
    if (!EKrugLabel->isHidden())
        ShowEKrug(m_form.drill.ExampleRound());
    if (!CountLabel->isHidden())
        ShowCountLabel(CountLabel->property("Tag").toInt(), CountLabel->property("Hint").toString().toInt());
}

void DrillLabels::LayOut()
{
    ConspectFrame->setGeometry(149, 2, 19, 22);
    CountLabel->move(600, 7);
    // A round or same-words label on show keeps its own place (PlaceWordLabels).
    for (const auto& [label, left, top] : {std::tuple {EKrugLabel, 650, 4}, std::tuple {KrugLabel, 650, 4},
                                           std::tuple {SameWordsLabel, 403, 8}})
        if (label->isHidden())
            label->move(left, top);
    ProgonLabel->move(ProgonLabel->x(), 6);
}

void DrillLabels::PlaceCountLabel(bool russian)
{
    CountLabel->move(russian ? 610 : 600, CountLabel->y());
}

void DrillLabels::SetPointSizes(int small, int large, int sameWords)
{
    for (const auto& [label, points] :
         {std::pair {ProgonLabel, small}, std::pair {CountLabel, small}, std::pair {EKrugLabel, large},
          std::pair {KrugLabel, large}, std::pair {SameWordsLabel, sameWords}}) {
        QFont f = label->font();
        f.setPointSize(points);
        label->setFont(f);
    }
}

void DrillLabels::Retranslate(bool ru)
{
    ConspectFrame->setAccessibleName(Tr(ru, "Слово есть в конспекте", "The word is in the conspect"));
}

bool DrillLabels::SameWordsShown() const
{
    return !SameWordsLabel->isHidden();
}

void DrillLabels::HideKrug()
{
    KrugLabel->hide();
}

void DrillLabels::HideEKrug()
{
    EKrugLabel->hide();
}

void DrillLabels::HideCount()
{
    CountLabel->hide();
}

void DrillLabels::HideSameWords()
{
    SameWordsLabel->hide();
}

void DrillLabels::HideProgon()
{
    ProgonLabel->hide();
}

void DrillLabels::ShowProgon()
{
    ProgonLabel->show();
}

void DrillLabels::HideAll()
{
    for (QLabel* label : {KrugLabel, EKrugLabel, SameWordsLabel, CountLabel})
        label->hide();
}
