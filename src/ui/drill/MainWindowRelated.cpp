// Related words in the main window: the browse of a main word's related
// words, the naming of a related word's main word and the jump to it, and the
// return to the drilled word.
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/WordPanel.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/RelatedArrows.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/MarksQuery.h"
#include "texts/PhraseMarkup.h"
#include "texts/RootWord.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

void SetGrey(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(p);
}

void ShowCurrentTranscription(TForm1* f)
{
    f->Transcription.ShowTranscription(f->drill.CurrentTranscription());
    f->UpdateTranscriptionWindow();
    f->NameTranscription(f->drill.CurrentTranscription());
}

// OutLabel with the quoted drilled word (its hint) at x = 180, clickable
// back to it, and ExtraOutLabel's caption after it.
void ShowBrowseLabels(TForm1* f, bool single)
{
    f->OutLabel->setText(f->OutLabel->toolTip());
    f->OutLabel->adjustSize();
    f->OutLabel->move(180, f->OutLabel->y());
    f->OutLabel->setCursor(Qt::PointingHandCursor);
    f->OutLabelJumps = false;
    f->OutLabel->show();
    f->ExtraOutLabel->setText(
        single ? Tr(f->prefs.RussianInterface, "-  родственное слово из ДС", "-  a related word from DS")
               : Tr(f->prefs.RussianInterface, "-  родственные слова из ДС", "-  related words from DS"));
    SetGrey(f->ExtraOutLabel);
    f->ExtraOutLabel->adjustSize();
    f->ExtraOutLabel->move(f->OutLabel->x() + f->OutLabel->width() + 4, f->ExtraOutLabel->y());
    f->ExtraOutLabel->show();
    if (!f->SameWordsLabel->isHidden())
        f->SetSameWordsLabel();
}

}   // namespace

void TForm1::ConnectRelated()
{
    connect(m_arrows, &RelatedArrows::relatedRequested, this, &TForm1::StrelkiClick);
    connect(m_arrows, &RelatedArrows::mainWordRequested, this, &TForm1::UpStrelkaClick);
    connect(m_arrows, &RelatedArrows::jumpRequested, this, &TForm1::RightStrelkaClick);
    connect(OutLabel, &ClickLabel::clicked, this, [this] {
        // The examples take the label over without HideRightStrelka.
        if (OutLabelJumps && m_arrows->RightShown())
            RightStrelkaClick();
        else
            OutLabelClick();
    });
}

void TForm1::StrelkiClick()
{
    // The query first: a refused query leaves the drilled word as it is.
    QList<RandomWord> rows;
    try {
        rows = drill.RelatedWordsOfCurrent(store.db);
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    // A browse starts in its first round.
    WaitCursor wait;
    KrugLabel->hide();
    EKrugLabel->hide();
    ProgonLabel->hide();
    // The count of related words is the main word's Root.
    const bool single = drill.CurrentRoot() == 1;
    OutLabel->setToolTip("\"" + FirstCapital(drill.CurrentWord()) + "\"");
    ShowBrowseLabels(this, single);
    // A word whose related words are all shown has no Next.
    if (single)
        m_words->SetNextEnabled(false);
    const RelatedView view = drill.StartRelated(std::move(rows));
    HideAllMarks();
    ShowRelatedWord(view, false);
}

void TForm1::NextStrelki(bool Vpered)
{
    // The first call of a browse finds Strelki still shown.
    const bool step = !m_arrows->RelatedShown();
    ShowRelatedWord(step ? drill.StepRelatedWords(Vpered) : drill.RelatedWordShown(), step);
}

void TForm1::ShowRelatedWord(const RelatedView& view, bool stepped)
{
    WordWindow->setAlignment(Qt::AlignHCenter);
    HideAllMarks();
    EKrugLabel->hide();
    if (stepped) {
        if (view.round < 2)
            KrugLabel->hide();
        else
            ShowKrug(view.round);
        ShowBrowseLabels(this, view.single);
    }
    m_arrows->HideRelated();
    SetUsvoeno(view.word.Usvoeno);
    // Shown in olive.
    m_word->WriteWord(view.word.Word, QColor(144, 144, 48));
    m_word->WordWindowInput();
    ShowMarks();
    ShowCurrentTranscription(this);
    ShowCountLabel(view.pos, view.count);
}

void TForm1::UpStrelkaClick()
{
    QString w;
    try {
        w = RootWordByRootNumber(store.db, drill.CurrentRoot(), drill.CurrentTail(), area.HomonymCount);
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    // The root word as a link to its main word.
    OutLabel->setText(FirstCapital(w));
    OutLabel->adjustSize();
    OutLabel->move(m_arrows->RightLeft() + 25, 4);
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = true;
    OutLabel->show();
    ExtraOutLabel->hide();
    m_arrows->ShowUp(false);
    m_arrows->ShowRight(true);
}

void TForm1::RightStrelkaClick()
{
    std::optional<MainWordView> view;
    try {
        view = drill.JumpToMain(store.db, m_selectors->InPhraseMode());
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    if (!view)
        return;
    WaitCursor wait;
    HideAllMarks();
    // The main word in red.
    m_word->WriteWord(view->word.Word, QColor(208, 0, 0));
    ShowMarks();
    ShowCurrentTranscription(this);
    // The kept word's name leads back.
    OutLabel->setText("\"" + FirstCapital(view->keptWord) + "\"");
    OutLabel->adjustSize();
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = false;
    OutLabel->show();
    CountLabel->hide();
    // The main word cannot be marked from here.
    SetUsvoeno(view->word.Usvoeno);
    UsvoenoButton->setEnabled(false);
    m_word->WordWindowInput();
}

void TForm1::OutLabelClick()
{
    // Back from examples or a related word: the labels of the drill again.
    if (m_selectors->InProgonMode())
        ProgonLabel->show();
    OutLabel->hide();
    ExtraOutLabel->hide();
    if (!SameWordsLabel->isHidden())
        SetSameWordsLabel();
    CountLabel->hide();
    const KeptWordView back = drill.ReturnToKept(m_selectors->InPhraseMode());
    KrugLabel->hide();
    EKrugLabel->hide();
    if (drill.RoundNumber() > 1)
        ShowKrug(drill.RoundNumber());
    WordWindow->clear();
    // Leaving a browse of related words: its arrows again.
    if (back.fromBrowse) {
        m_arrows->ShowRelatedAgain();
    }
    if (back.markShown)
        SetUsvoeno(back.mark);
    // The word or phrase written again with its marks.
    HideAllMarks();
    if (m_selectors->InPhraseMode()) {
        m_word->WriteAndBold();
        ShowCurrentTranscription(this);
        ShowMarks();
    } else {
        m_word->WriteWord(drill.CurrentWord(), ToQColor(prefs.WordFont.color));
        m_word->WordWindowInput();
        ShowCurrentTranscription(this);
        ShowMarks();
    }
    if (back.upArrow)
        m_arrows->ShowUp(true);
    m_words->SetNextEnabled(true);
}

void TForm1::HideRightStrelka()
{
    OutLabel->hide();
    OutLabel->move(180, 4);
    OutLabel->unsetCursor();
    OutLabelJumps = false;
    m_arrows->ShowRight(false);
    m_arrows->ShowUp(true);
}

void TForm1::EndRelatedStates()
{
    if (drill.EndRelated() && !(m_selectors->InProgonMode() && m_selectors->ManyTailsSpecified()))
        m_words->SetNextEnabled(true);
}
