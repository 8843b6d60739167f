// Related words in the main window: the browse of a main word's related
// words, the naming of a related word's main word and the jump to it, and the
// return to the drilled word.
#include "ui/main/MainWindow.h"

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
    f->Transcription.ShowTranscription(f->drill.CurrentTranscription);
    f->UpdateTranscriptionWindow();
    f->NameTranscription(f->drill.CurrentTranscription);
}

// OutLabel with the quoted drilled word (its hint) at x = 180, clickable
// back to it, and ExtraOutLabel's caption after it.
void ShowBrowseLabels(TForm1* f)
{
    f->OutLabel->setText(f->OutLabel->toolTip());
    f->OutLabel->adjustSize();
    f->OutLabel->move(180, f->OutLabel->y());
    f->OutLabel->setCursor(Qt::PointingHandCursor);
    f->OutLabelJumps = false;
    f->OutLabel->show();
    const bool one = f->StrelkiLabel->property("Tag").toInt() == 1;
    f->ExtraOutLabel->setText(one ? Tr(f->prefs.RussianInterface, "-  родственное слово из ДС", "-  a related word from DS")
                                  : Tr(f->prefs.RussianInterface, "-  родственные слова из ДС", "-  related words from DS"));
    SetGrey(f->ExtraOutLabel);
    f->ExtraOutLabel->adjustSize();
    f->ExtraOutLabel->move(f->OutLabel->x() + f->OutLabel->width() + 4, f->ExtraOutLabel->y());
    f->ExtraOutLabel->show();
    if (!f->SameWordsLabel->isHidden())
        f->SetSameWordsLabel();
}

} // namespace

void TForm1::ConnectRelated()
{
    connect(Strelki, &ClickLabel::clicked, this, &TForm1::StrelkiClick);
    connect(StrelkiLabel, &ClickLabel::clicked, this, &TForm1::StrelkiClick);
    connect(UpStrelka, &ClickLabel::clicked, this, &TForm1::UpStrelkaClick);
    connect(RightStrelka, &ClickLabel::clicked, this, &TForm1::RightStrelkaClick);
    connect(OutLabel, &ClickLabel::clicked, this, [this] {
        // The examples take the label over without HideRightStrelka.
        if (OutLabelJumps && !RightStrelka->isHidden())
            RightStrelkaClick();
        else
            OutLabelClick();
    });
}

void TForm1::StrelkiClick()
{
    // The query first: a refused query leaves the drilled word as it is.
    try {
        Query4.close();
        Query4.SQL = RelatedWordsQuery(drill.CurrentWordNumber, drill.CurrentTail);
        Query4.open();
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    // A browse starts in its first round.
    WaitCursor wait;
    drill.RelatedRound = 1;
    KrugLabel->hide();
    EKrugLabel->hide();
    ProgonLabel->hide();
    drill.RoundChanged = true;
    OutLabel->setToolTip("\"" + FirstCapital(drill.CurrentWord) + "\"");
    ShowBrowseLabels(this);
    // A word whose related words are all shown has no Next.
    if (StrelkiLabel->property("Tag").toInt() == 1)
        NextButton->setEnabled(false);
    // The drilled word is kept for the way back.
    drill.KeepCurrentWord();
    Query4.first();
    HideAllMarks();
    drill.RelatedPos = 1;
    drill.RelatedMode = true;
    NextStrelki(true);
}

void TForm1::NextStrelki(bool Vpered)
{
    WordWindow->setAlignment(Qt::AlignHCenter);
    HideAllMarks();
    EKrugLabel->hide();
    const int rows = Query4.recordCount();
    // The first call of a browse finds Strelki still shown.
    if (Strelki->isHidden()) {
        const RelatedStep step = StepRelated({drill.RelatedPos, drill.RelatedRound}, rows, Vpered);
        drill.RelatedPos = step.pos;
        drill.RelatedRound = step.round;
        if (rows > 0)
            Query4.moveTo(drill.RelatedPos - 1);
        if (drill.RelatedRound < 2)
            KrugLabel->hide();
        else
            ShowKrug(drill.RelatedRound);
        ShowBrowseLabels(this);
    }
    Strelki->hide();
    StrelkiLabel->hide();
    // The related word of the row becomes the current word.
    if (rows > 0 && !Query4.eof()) {
        drill.CurrentWord = CutTo(Query4.asString("Word"), WordLength);
        drill.CurrentRoot = Query4.asInteger("Root");
        drill.CurrentWordNumber = Query4.asInteger("WNomer");
        drill.CurrentType = Query4.asString("Type").left(1);
        drill.CurrentTranscription = CutTo(Query4.asString("Transcription"), WordLength);
        drill.CurrentInConspect = Query4.asInteger("Conspect") == 1;
        drill.CurrentMark = Query4.asInteger("Mark");
    } else {
        // The stored count disagrees with the rows: an empty word.
        drill.CurrentWord.clear();
        drill.CurrentRoot = 0;
        drill.CurrentWordNumber = 0;
        drill.CurrentType.clear();
        drill.CurrentTranscription.clear();
        drill.CurrentInConspect = false;
        drill.CurrentMark = 0;
    }
    SetUsvoeno(drill.CurrentMark);
    // Shown in olive.
    WriteWord(drill.CurrentWord, QColor(144, 144, 48));
    WordWindowInput();
    ShowMarks();
    ShowCurrentTranscription(this);
    if (drill.RelatedPos == 0)
        drill.RelatedPos = 1;
    ShowCountLabel(drill.RelatedPos, rows);
}

void TForm1::UpStrelkaClick()
{
    QString w;
    try {
        w = RootWordByRootNumber(store.db, drill.CurrentRoot, drill.CurrentTail, area.HomonymCount);
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    // The root word as a link to its main word.
    OutLabel->setText(FirstCapital(w));
    OutLabel->adjustSize();
    OutLabel->move(RightStrelka->x() + 25, 4);
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = true;
    OutLabel->show();
    ExtraOutLabel->hide();
    UpStrelka->hide();
    RightStrelka->show();
}

void TForm1::RightStrelkaClick()
{
    // The main word first: with it missing from the store there is nothing
    // to show in place of the related one.
    try {
        Query4.close();
        Query4.SQL = MainWordQuery(drill.CurrentRoot, drill.CurrentTail);
        Query4.open();
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    if (Query4.recordCount() == 0)
        return;
    Query4.first();
    WaitCursor wait;
    drill.JumpedToMain = true;
    if (InPhraseMode())
        drill.SavedPhrase = drill.LastPhrase;
    // The related word is kept for the way back.
    drill.KeepCurrentWord();
    HideAllMarks();
    // CurrentRoot and CurrentMark stay the related word's.
    drill.CurrentWord = CutTo(Query4.asString("Word"), WordLength);
    drill.CurrentWordNumber = Query4.asInteger("WNomer");
    drill.CurrentType = Query4.asString("Type").left(1);
    drill.CurrentTranscription = CutTo(Query4.asString("Transcription"), WordLength);
    drill.CurrentInConspect = Query4.asInteger("Conspect") == 1;
    const int mainMark = Query4.asInteger("Mark");
    // The main word in red.
    WriteWord(drill.CurrentWord, QColor(208, 0, 0));
    ShowMarks();
    ShowCurrentTranscription(this);
    // The kept word's name leads back.
    OutLabel->setText("\"" + FirstCapital(drill.SavedWord) + "\"");
    OutLabel->adjustSize();
    OutLabel->setCursor(Qt::PointingHandCursor);
    OutLabelJumps = false;
    OutLabel->show();
    CountLabel->hide();
    // The main word cannot be marked from here.
    SetUsvoeno(mainMark);
    UsvoenoButton->setEnabled(false);
    WordWindowInput();
}

void TForm1::OutLabelClick()
{
    // Back from examples or a related word: the labels of the drill again.
    if (InProgonMode())
        ProgonLabel->show();
    OutLabel->hide();
    ExtraOutLabel->hide();
    if (!SameWordsLabel->isHidden())
        SetSameWordsLabel();
    CountLabel->hide();
    drill.ExampleRound = 1;
    drill.RelatedRound = 1;
    drill.ExamplesFresh = true;
    KrugLabel->hide();
    EKrugLabel->hide();
    if (drill.RoundNumber > 1)
        ShowKrug(drill.RoundNumber);
    WordWindow->clear();
    // Leaving a browse of related words: the kept word again.
    if (drill.RelatedMode) {
        RightStrelka->hide();
        UpStrelka->hide();
        Strelki->show();
        StrelkiLabel->show();
        drill.RestoreKeptWord();
        drill.CurrentRoot = drill.SavedRoot;   // the main word's count of related words
        SetUsvoeno(drill.SavedMark);
    }
    // Leaving the main word of a related word: the kept word again.
    if (drill.JumpedToMain) {
        drill.JumpedToMain = false;
        SetUsvoeno(drill.SavedMark);
        drill.RestoreKeptWord();
    }
    // The word or phrase written again with its marks.
    HideAllMarks();
    if (InPhraseMode()) {
        drill.CurrentPhrase = drill.SavedPhrase;
        drill.CurrentMeaning = drill.SavedMeaning;
        WriteAndBold();
        ShowCurrentTranscription(this);
        ShowMarks();
    } else {
        WriteWord(drill.CurrentWord, ToQColor(prefs.WordFont.color));
        WordWindowInput();
        ShowCurrentTranscription(this);
        ShowMarks();
        drill.CurrentMeaning = 0;
        drill.RelatedMode = false;
    }
    if (IsRelatedType(drill.CurrentType) && drill.CurrentRoot != 0)
        UpStrelka->show();
    NextButton->setEnabled(true);
}

void TForm1::HideRightStrelka()
{
    OutLabel->hide();
    OutLabel->move(180, 4);
    OutLabel->unsetCursor();
    OutLabelJumps = false;
    RightStrelka->hide();
    UpStrelka->show();
}

void TForm1::EndRelatedStates()
{
    if (drill.RelatedMode && !(InProgonMode() && ManyTailsSpecified()))
        NextButton->setEnabled(true);
    drill.RelatedMode = false;
    drill.JumpedToMain = false;
}

