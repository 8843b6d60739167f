// Related words in the main window: the browse of a main word's related
// words, the naming of a related word's main word and the jump to it, and the
// return to the drilled word.
#include "ui/drill/RelatedWords.h"

#include <QLabel>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/MarksQuery.h"
#include "texts/PhraseMarkup.h"
#include "texts/RootWord.h"
#include "ui/common/Widgets.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/common/Windows.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/WordPanel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TranscriptionPanel.h"

RelatedWords::RelatedWords(ClickLabel* name, ClickLabel* caption, QTextEdit* wordWindow,
                           RelatedArrows& arrows, TForm1& form)
    : QObject(&form), OutLabel(name), ExtraOutLabel(caption), m_wordWindow(wordWindow), m_arrows(arrows),
      m_form(form)
{
    connect(&m_arrows, &RelatedArrows::relatedRequested, this, &RelatedWords::StrelkiClick);
    connect(&m_arrows, &RelatedArrows::mainWordRequested, this, &RelatedWords::UpStrelkaClick);
    connect(&m_arrows, &RelatedArrows::jumpRequested, this, &RelatedWords::RightStrelkaClick);
    connect(OutLabel, &ClickLabel::clicked, this, [this] {
        // The examples take the label over without HideRightStrelka.
        if (OutLabelJumps && m_arrows.RightShown())
            RightStrelkaClick();
        else
            OutLabelClick();
    });
}

void RelatedWords::ShowCurrentTranscription()
{
    m_form.Transcription().ShowTranscription(m_form.drill.CurrentTranscription());
}

// OutLabel with the quoted drilled word (its hint) at x = 180, clickable
// back to it, and ExtraOutLabel's caption after it.
void RelatedWords::ShowBrowseLabels(bool single)
{
    const bool ru = m_form.prefs.RussianInterface;
    OutLabel->setText(OutLabel->toolTip());
    OutLabel->adjustSize();
    OutLabel->move(180, OutLabel->y());
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = false;
    OutLabel->show();
    ExtraOutLabel->setText(single ? Tr(ru, "-  родственное слово из ДС", "-  a related word from DS")
                                  : Tr(ru, "-  родственные слова из ДС", "-  related words from DS"));
    SetLabelColour(ExtraOutLabel, QColor(128, 128, 128));
    ExtraOutLabel->adjustSize();
    ExtraOutLabel->move(OutLabel->x() + OutLabel->width() + 4, ExtraOutLabel->y());
    ExtraOutLabel->show();
    if (m_form.Labels().SameWordsShown())
        m_form.Labels().SetSameWordsLabel();
}

void RelatedWords::StrelkiClick()
{
    Drill& drill = m_form.drill;
    // The query first: a refused query leaves the drilled word as it is.
    QList<RandomWord> rows;
    try {
        rows = drill.RelatedWordsOfCurrent(m_form.store.db);
    } catch (const DbError& e) {
        m_form.ShowError(e.message());
        return;
    }
    // A browse starts in its first round.
    WaitCursor wait;
    m_form.Labels().HideKrug();
    m_form.Labels().HideEKrug();
    m_form.Labels().HideProgon();
    // The count of related words is the main word's Root.
    const bool single = drill.CurrentRoot() == 1;
    OutLabel->setToolTip("\"" + FirstCapital(drill.CurrentWord()) + "\"");
    ShowBrowseLabels(single);
    // A word whose related words are all shown has no Next.
    if (single)
        m_form.Words().SetNextEnabled(false);
    const RelatedView view = drill.StartRelated(std::move(rows));
    m_form.Labels().HideAllMarks();
    ShowRelatedWord(view, false);
}

void RelatedWords::NextStrelki(bool Vpered)
{
    // The first call of a browse finds Strelki still shown.
    const bool step = !m_arrows.RelatedShown();
    ShowRelatedWord(step ? m_form.drill.StepRelatedWords(Vpered) : m_form.drill.RelatedWordShown(), step);
}

void RelatedWords::ShowRelatedWord(const RelatedView& view, bool stepped)
{
    DrillLabels& labels = m_form.Labels();
    m_wordWindow->setAlignment(Qt::AlignHCenter);
    labels.HideAllMarks();
    labels.HideEKrug();
    if (stepped) {
        if (view.round < 2)
            labels.HideKrug();
        else
            labels.ShowKrug(view.round);
        ShowBrowseLabels(view.single);
    }
    m_arrows.HideRelated();
    m_form.Marks().SetUsvoeno(view.word.Usvoeno);
    // Shown in olive.
    m_form.Word().WriteWord(view.word.Word, QColor(144, 144, 48));
    m_form.Word().WordWindowInput();
    labels.ShowMarks();
    ShowCurrentTranscription();
    labels.ShowCountLabel(view.pos, view.count);
}

void RelatedWords::UpStrelkaClick()
{
    Drill& drill = m_form.drill;
    QString w;
    try {
        w = RootWordByRootNumber(m_form.store.db, drill.CurrentRoot(), drill.CurrentTail(),
                                 m_form.area.HomonymCount);
    } catch (const DbError& e) {
        m_form.ShowError(e.message());
        return;
    }
    // The root word as a link to its main word.
    OutLabel->setText(FirstCapital(w));
    OutLabel->adjustSize();
    OutLabel->move(m_arrows.RightLeft() + 25, 4);
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = true;
    OutLabel->show();
    ExtraOutLabel->hide();
    m_arrows.ShowUp(false);
    m_arrows.ShowRight(true);
}

void RelatedWords::RightStrelkaClick()
{
    std::optional<MainWordView> view;
    try {
        view = m_form.drill.JumpToMain(m_form.store.db, m_form.Selectors().InPhraseMode());
    } catch (const DbError& e) {
        m_form.ShowError(e.message());
        return;
    }
    if (!view)
        return;
    WaitCursor wait;
    m_form.Labels().HideAllMarks();
    // The main word in red.
    m_form.Word().WriteWord(view->word.Word, QColor(208, 0, 0));
    m_form.Labels().ShowMarks();
    ShowCurrentTranscription();
    // The kept word's name leads back.
    OutLabel->setText("\"" + FirstCapital(view->keptWord) + "\"");
    OutLabel->adjustSize();
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = false;
    OutLabel->show();
    m_form.Labels().HideCount();
    // The main word cannot be marked from here.
    m_form.Marks().SetUsvoeno(view->word.Usvoeno);
    m_form.Marks().EnableButton(false);
    m_form.Word().WordWindowInput();
}

void RelatedWords::OutLabelClick()
{
    Drill& drill = m_form.drill;
    DrillLabels& labels = m_form.Labels();
    // Back from examples or a related word: the labels of the drill again.
    if (m_form.Selectors().InProgonMode())
        labels.ShowProgon();
    OutLabel->hide();
    ExtraOutLabel->hide();
    if (labels.SameWordsShown())
        labels.SetSameWordsLabel();
    labels.HideCount();
    const KeptWordView back = drill.ReturnToKept(m_form.Selectors().InPhraseMode());
    labels.HideKrug();
    labels.HideEKrug();
    if (drill.RoundNumber() > 1)
        labels.ShowKrug(drill.RoundNumber());
    m_wordWindow->clear();
    // Leaving a browse of related words: its arrows again.
    if (back.fromBrowse) {
        m_arrows.ShowRelatedAgain();
    }
    if (back.markShown)
        m_form.Marks().SetUsvoeno(back.mark);
    // The word or phrase written again with its marks.
    labels.HideAllMarks();
    if (m_form.Selectors().InPhraseMode()) {
        m_form.Word().WriteAndBold();
        ShowCurrentTranscription();
        labels.ShowMarks();
    } else {
        m_form.Word().WriteWord(drill.CurrentWord(), ToQColor(m_form.prefs.WordFont.color));
        m_form.Word().WordWindowInput();
        ShowCurrentTranscription();
        labels.ShowMarks();
    }
    if (back.upArrow)
        m_arrows.ShowUp(true);
    m_form.Words().SetNextEnabled(true);
}

void RelatedWords::HideRightStrelka()
{
    OutLabel->hide();
    OutLabel->move(180, 4);
    OutLabel->unsetCursor();
    OutLabelJumps = false;
    m_arrows.ShowRight(false);
    m_arrows.ShowUp(true);
}

void RelatedWords::EndRelatedStates()
{
    if (m_form.drill.EndRelated()
        && !(m_form.Selectors().InProgonMode() && m_form.Selectors().ManyTailsSpecified()))
        m_form.Words().SetNextEnabled(true);
}

void RelatedWords::LayOut()
{
    // A label on show keeps the place it was given beside the arrows.
    if (ExtraOutLabel->isHidden())
        ExtraOutLabel->move(310, 7);
    if (OutLabel->isHidden())
        OutLabel->move(180, 4);
}

void RelatedWords::SetPointSizes(int caption, int name)
{
    for (const auto& [label, points] : {std::pair {ExtraOutLabel, caption}, std::pair {OutLabel, name}}) {
        QFont f = label->font();
        f.setPointSize(points);
        label->setFont(f);
    }
}

bool RelatedWords::NameShown() const
{
    return !OutLabel->isHidden();
}

bool RelatedWords::CaptionShown() const
{
    return !ExtraOutLabel->isHidden();
}

int RelatedWords::CaptionRight() const
{
    return ExtraOutLabel->x() + ExtraOutLabel->width();
}

void RelatedWords::HideLabels()
{
    OutLabel->hide();
    ExtraOutLabel->hide();
}

void RelatedWords::HideName()
{
    OutLabel->hide();
}

void RelatedWords::ClickName()
{
    OutLabel->click();
}

void RelatedWords::SetHeader(const QString& name, int left, const QString& caption)
{
    OutLabel->setText(name);
    OutLabel->adjustSize();
    OutLabel->move(left, OutLabel->y());
    OutLabel->setCursor(Qt::PointingHandCursor);
    ExtraOutLabel->setText(caption);
    ExtraOutLabel->adjustSize();
    ExtraOutLabel->move(OutLabel->x() + OutLabel->width() + 4, ExtraOutLabel->y());
}

void RelatedWords::ShowHeader(const QColor& captionColour)
{
    OutLabel->show();
    SetLabelColour(ExtraOutLabel, captionColour);
    ExtraOutLabel->show();
}

void RelatedWords::ShowNote(const QString& text, const QColor& colour)
{
    SetLabelColour(ExtraOutLabel, colour);
    ExtraOutLabel->setText(text);
    ExtraOutLabel->adjustSize();
    const QRect w = m_wordWindow->geometry();
    ExtraOutLabel->move(w.left() + (w.width() - ExtraOutLabel->width()) / 2, ExtraOutLabel->y());
    ExtraOutLabel->show();
}
