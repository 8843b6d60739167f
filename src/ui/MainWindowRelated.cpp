// Related words in the main window: the browse of a main word's related
// words, the naming of a related word's main word and the jump to it, and the
// return to the drilled word.
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/DrillState.h"
#include "drill/MarksQuery.h"
#include "drill/RelatedState.h"
#include "texts/PhraseMarkup.h"
#include "texts/RootWord.h"
#include "ui/Widgets.h"
#include "ui/Windows.h"

namespace {

void SetGrey(QLabel* label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(p);
}

void ShowCurrentTranscription(TForm1* f)
{
    f->Transcription.ShowTranscription(CurrentTranscription);
    f->UpdateTranscriptionWindow();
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
        Query4.SQL = RelatedWordsQuery(CurrentWordNumber, CurrentTail);
        Query4.open();
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    // A browse starts in its first round.
    WaitCursor wait;
    RelatedRound = 1;
    KrugLabel->hide();
    EKrugLabel->hide();
    ProgonLabel->hide();
    RoundChanged = true;
    OutLabel->setToolTip("\"" + FirstCapital(CurrentWord) + "\"");
    ShowBrowseLabels(this);
    // A word whose related words are all shown has no Next.
    if (StrelkiLabel->property("Tag").toInt() == 1)
        NextButton->setEnabled(false);
    // The drilled word is kept for the way back.
    KeepCurrentWord();
    Query4.first();
    HideAllMarks();
    RelatedPos = 1;
    RelatedMode = true;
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
        const RelatedStep step = StepRelated({RelatedPos, RelatedRound}, rows, Vpered);
        RelatedPos = step.pos;
        RelatedRound = step.round;
        if (rows > 0)
            Query4.moveTo(RelatedPos - 1);
        if (RelatedRound < 2)
            KrugLabel->hide();
        else
            ShowKrug(RelatedRound);
        ShowBrowseLabels(this);
    }
    Strelki->hide();
    StrelkiLabel->hide();
    // The related word of the row becomes the current word.
    if (rows > 0 && !Query4.eof()) {
        CurrentWord = CutTo(Query4.asString("Word"), WordLength);
        CurrentRoot = Query4.asInteger("Root");
        CurrentWordNumber = Query4.asInteger("WNomer");
        CurrentType = Query4.asString("Type").left(1);
        CurrentTranscription = CutTo(Query4.asString("Transcription"), WordLength);
        CurrentInConspect = Query4.asInteger("Conspect") == 1;
        CurrentMark = Query4.asInteger("Mark");
    } else {
        // The stored count disagrees with the rows: an empty word.
        CurrentWord.clear();
        CurrentRoot = 0;
        CurrentWordNumber = 0;
        CurrentType.clear();
        CurrentTranscription.clear();
        CurrentInConspect = false;
        CurrentMark = 0;
    }
    SetUsvoeno(CurrentMark);
    // Shown in olive.
    WriteWord(CurrentWord, QColor(144, 144, 48));
    WordWindowInput();
    ShowMarks();
    ShowCurrentTranscription(this);
    if (RelatedPos == 0)
        RelatedPos = 1;
    ShowCountLabel(RelatedPos, rows);
}

void TForm1::UpStrelkaClick()
{
    QString w;
    try {
        w = RootWordByRootNumber(store.db, CurrentRoot);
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
        Query4.SQL = MainWordQuery(CurrentRoot, CurrentTail);
        Query4.open();
    } catch (const DbError& e) {
        ShowError(e.message());
        return;
    }
    if (Query4.recordCount() == 0)
        return;
    Query4.first();
    WaitCursor wait;
    JumpedToMain = true;
    if (InPhraseMode())
        SavedPhrase = LastPhrase;
    // The related word is kept for the way back.
    KeepCurrentWord();
    HideAllMarks();
    // CurrentRoot and CurrentMark stay the related word's.
    CurrentWord = CutTo(Query4.asString("Word"), WordLength);
    CurrentWordNumber = Query4.asInteger("WNomer");
    CurrentType = Query4.asString("Type").left(1);
    CurrentTranscription = CutTo(Query4.asString("Transcription"), WordLength);
    CurrentInConspect = Query4.asInteger("Conspect") == 1;
    const int mainMark = Query4.asInteger("Mark");
    // The main word in red.
    WriteWord(CurrentWord, QColor(208, 0, 0));
    ShowMarks();
    ShowCurrentTranscription(this);
    // The kept word's name leads back.
    OutLabel->setText("\"" + FirstCapital(SavedWord) + "\"");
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
    ExampleRound = 1;
    RelatedRound = 1;
    ExamplesFresh = true;
    KrugLabel->hide();
    EKrugLabel->hide();
    if (RoundNumber > 1)
        ShowKrug(RoundNumber);
    WordWindow->clear();
    // Leaving a browse of related words: the kept word again.
    if (RelatedMode) {
        RightStrelka->hide();
        UpStrelka->hide();
        Strelki->show();
        StrelkiLabel->show();
        RestoreKeptWord();
        CurrentRoot = SavedRoot;   // the main word's count of related words
        SetUsvoeno(SavedMark);
    }
    // Leaving the main word of a related word: the kept word again.
    if (JumpedToMain) {
        JumpedToMain = false;
        SetUsvoeno(SavedMark);
        RestoreKeptWord();
    }
    // The word or phrase written again with its marks.
    HideAllMarks();
    if (InPhraseMode()) {
        CurrentPhrase = SavedPhrase;
        CurrentMeaning = SavedMeaning;
        WriteAndBold();
        ShowCurrentTranscription(this);
        ShowMarks();
    } else {
        WriteWord(CurrentWord, ToQColor(prefs.WordFont.color));
        WordWindowInput();
        ShowCurrentTranscription(this);
        ShowMarks();
        CurrentMeaning = 0;
        RelatedMode = false;
    }
    if (IsRelatedType(CurrentType) && CurrentRoot != 0)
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
    if (RelatedMode && !(InProgonMode() && ManyTailsSpecified()))
        NextButton->setEnabled(true);
    RelatedMode = false;
    JumpedToMain = false;
}

