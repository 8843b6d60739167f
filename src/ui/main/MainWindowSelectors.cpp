// The selectors of the main window (mode, coverage, tail and material) as
// the other windows read and set them.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/InterfaceTexts.h"
#include "ui/common/TailItems.h"
#include "ui/common/Widgets.h"
#include "ui/main/MainWindow.h"

int TForm1::TailIndex() const
{
    return TailBox->currentIndex();
}

int TForm1::TailCount() const
{
    return TailBox->count();
}

QStringList TForm1::TailNames() const
{
    return TailBoxNames(TailBox);
}

QString TForm1::TailTitle() const
{
    return TailBox->currentText();
}

QList<ShownTail> TForm1::ActiveTails() const
{
    return TailBoxTails(TailBox);
}

void TForm1::SetActiveTails(const QList<ShownTail>& tails, bool alone)
{
    const QSignalBlocker block(TailBox);
    TailBox->clear();
    TailBox->addItem(UiText("main.TailBox.0", prefs.RussianInterface));
    TailBox->addItem(UiText("main.TailBox.1", prefs.RussianInterface));
    for (const ShownTail& t : tails)
        AddTailEntry(TailBox, t.title, t.name);
    if (alone && TailBox->count() > 2) {
        TailBox->removeItem(0);
        TailBox->removeItem(0);
    }
    TailBox->setCurrentIndex(0);
}

void TForm1::SelectTailEntry(int index)
{
    const QSignalBlocker block(TailBox);
    TailBox->setCurrentIndex(index);
}

void TForm1::RunTailBoxChange()
{
    // TailBoxChange listens to the learner's choices.
    emit TailBox->activated(TailBox->currentIndex());
}

int TForm1::FieldIndex() const
{
    return FieldGroup->itemIndex();
}

void TForm1::ChooseField(int index)
{
    // Choosing another item runs FieldGroupClick, as the learner's click does.
    if (FieldGroup->itemIndex() == index)
        return;
    FieldGroup->setItemIndex(index);
    emit FieldGroup->clicked(index);
}

QString TForm1::MaterialText() const
{
    return WordBox->currentText();
}

void TForm1::SetMaterial(int index)
{
    const QSignalBlocker block(WordBox);
    WordBox->setCurrentIndex(index);
}

void TForm1::SetTypedMaterial(const QString& text)
{
    const QSignalBlocker block(WordBox);
    WordBox->setCurrentIndex(-1);
    WordBox->setEditText(text);
}

void TForm1::SetNextEnabled(bool on)
{
    NextButton->setEnabled(on);
}

void TForm1::DisableStoryButtons()
{
    NovellaButton->setEnabled(false);
    ConspectButton->setEnabled(false);
}

void TForm1::LookUpTypedWord(const QString& word)
{
    ClearAll();
    // Word mode, as the learner's click on its item would choose it.
    if (ModeGroup->itemIndex() != 0)
        ModeGroup->item(0)->click();
    // The word goes in as typed material, so that word mode finds it in
    // whatever vocabulary it stands and keeps to it on the next steps (the
    // looked-up form of the texts would take only one vocabulary's row).
    WordBox->setCurrentIndex(-1);
    WordBox->setEditText(word);
    // As if Next had been pressed (whether or not the button is enabled).
    emit NextButton->clicked();
    activateWindow();
    setFocus();
}
