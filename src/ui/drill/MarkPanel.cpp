// Marks in the main window: the mark label over the word, the Mark button
// that opens the mark dialog, and the label's way to the marked-words browser.
#include "ui/drill/MarkPanel.h"

#include <QLabel>
#include <QPushButton>

#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "drill/Drill.h"
#include "drill/MarksQuery.h"
#include "ui/common/Widgets.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MaskedForm.h"
#include "ui/drill/MaskingForm.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"

// The panel takes over two controls built by the main window and reacts to their clicks; as a
// QObject child of the form it is destroyed with it. What the label shows goes through SetUsvoeno,
// which writes text, colour, visibility and place and stores the mark in the label's "Tag"
// property. UsvoenoLabelClick and Relabel later read the mark back from there, so the tag and the
// caption have to change together.
MarkPanel::MarkPanel(ClickLabel* label, QPushButton* button, const QWidget* wordWindow, TForm1& form)
    : QObject(&form), UsvoenoLabel(label), UsvoenoButton(button), m_wordWindow(wordWindow), m_form(form)
{
    connect(UsvoenoButton, &QPushButton::clicked, this, &MarkPanel::UsvoenoButtonClick);
    connect(UsvoenoLabel, &ClickLabel::clicked, this, &MarkPanel::UsvoenoLabelClick);
}

void MarkPanel::SetUsvoeno(int Kind)
{
    const bool ru = m_form.prefs.RussianInterface;
    // The label's text and colour; hidden while a word's name is shown.
    const bool nameShown =
        (m_form.Related().NameShown() || m_form.Related().CaptionShown()) && !m_form.drill.RelatedMode();
    if (Kind == MarkLearnt) {
        SetLabelColour(UsvoenoLabel, QColor(85, 85, 255));
        UsvoenoLabel->setText(Tr(ru, "усвоено", "learnt"));
        UsvoenoLabel->setAccessibleName(UsvoenoLabel->text());
    } else if (Kind == MarkStubborn) {
        SetLabelColour(UsvoenoLabel, QColor(128, 128, 128));
        UsvoenoLabel->setText(Tr(ru, "упрямое", "stubborn"));
        UsvoenoLabel->setAccessibleName(UsvoenoLabel->text());
    }
    // The new caption's width must be settled first, because PlaceUsvoenoLabel centres by it.
    UsvoenoLabel->adjustSize();
    if (Kind == MarkLearnt && !nameShown)
        UsvoenoLabel->show();
    // Under the coverage of stubborn words every word is stubborn: no label.
    else if (Kind == MarkStubborn && !nameShown && m_form.Selectors().FieldIndex() != 2)
        UsvoenoLabel->show();
    else
        UsvoenoLabel->hide();
    // Placing comes after show or hide, because the placing code checks whether the label is
    // hidden before it moves the same-words label.
    PlaceUsvoenoLabel();
    // The mark is stored even when the label stays hidden, so Relabel can work it out again later.
    UsvoenoLabel->setProperty("Tag", Kind);
    // The button is enabled for every mark, so a caller that wants it disabled must do that after
    // this call.
    UsvoenoButton->setEnabled(true);
}

// Only the horizontal place is worked out; the top stays as LayOut set it. With a word window at x
// = 100 and 400 wide, a label 60 wide goes to 100 + 200 - 30 - 1 = 269.
void MarkPanel::PlaceUsvoenoLabel()
{
    // Centred under the word, or right of the examples label.
    int left = m_wordWindow->x() + m_wordWindow->width() / 2 - UsvoenoLabel->width() / 2 - 1;
    if (m_form.Related().CaptionShown())
        left = m_form.Related().CaptionRight() + 10;
    UsvoenoLabel->move(left, UsvoenoLabel->y());
    // A hidden label takes no room, so it must not push the same-words label aside.
    if (!UsvoenoLabel->isHidden())
        m_form.Labels().KeepSameWordsRightOf(UsvoenoLabel->geometry());
}

void MarkPanel::UsvoenoButtonClick()
{
    LexorinApp& app = m_form.app;
    if (!app.MaskingForm)
        return;
    // Calling show() on a window already open brings no new show event, so its refresh is called
    // directly.
    if (app.MaskingForm->isVisible())
        app.MaskingForm->FormShow();   // captions and word anew
    else
        app.MaskingForm->show();
    app.MaskingForm->raise();
    app.MaskingForm->activateWindow();
}

void MarkPanel::UsvoenoLabelClick()
{
    LexorinApp& app = m_form.app;
    if (!app.MaskedForm)
        return;
    // With mark 0 no list is chosen here, and the browser opens on whatever list it had. The
    // choice is made before show(), so that the browser's FormShow already finds the right button
    // set.
    const int mark = UsvoenoLabel->property("Tag").toInt();
    if (mark == MarkLearnt || mark == MarkStubborn)
        app.MaskedForm->SelectList(mark);
    app.MaskedForm->show();
    app.MaskedForm->raise();
}

// Changes only the drill state in memory; MoveSelected calls it once for each word after the
// database has taken the move. Words are compared exactly, case included.
void MarkPanel::ModifyUsvoenoChain(const QString& Slovo, int Mark)
{
    Drill& drill = m_form.drill;
    drill.MarkInHistory([&](const RandomWord& entry) { return entry.Word == Slovo; }, Mark);
    if (drill.CurrentWord() == Slovo) {
        drill.MarkCurrent(Mark);
        SetUsvoeno(Mark);
    }
    // The drilled word kept while a related or main word stands in its place
    // comes back with the mark it has now, not the one it had when kept.
    if ((drill.RelatedMode() || drill.JumpedToMain()) && drill.Kept().Word == Slovo)
        drill.MarkKept(Mark);
}

void MarkPanel::Retranslate(bool ru)
{
    UsvoenoButton->setText(UiText("main.UsvoenoButton", ru));
    if (!ru)
        UsvoenoLabel->setText(UiText("main.UsvoenoLabel", ru));
}

void MarkPanel::RetranslateHint(bool ru)
{
    const QString hint =
        Tr(ru, "Пометить слово усвоенным или «упрямым» (U)", "Mark the word learnt or stubborn (U)");
    Hint(UsvoenoButton, hint);
}

void MarkPanel::Relabel()
{
    // SetUsvoeno enables the button as a side effect, so its state is saved here and put back
    // afterwards. A tag never set reads as 0, which leaves the label hidden.
    const bool markEnabled = UsvoenoButton->isEnabled();
    SetUsvoeno(UsvoenoLabel->property("Tag").toInt());
    UsvoenoButton->setEnabled(markEnabled);
}

void MarkPanel::LayOut(const QRect& button)
{
    // The x is kept, since PlaceUsvoenoLabel decides it.
    UsvoenoLabel->move(UsvoenoLabel->x(), 7);
    UsvoenoButton->setGeometry(button);
}

void MarkPanel::SetPointSizes(int button, int label)
{
    for (const auto& [w, points] :
         {std::pair<QWidget*, int> {UsvoenoButton, button}, std::pair<QWidget*, int> {UsvoenoLabel, label}}) {
        // Starting from the widget's own font keeps its face and weight; only the size changes.
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
    }
}

void MarkPanel::AddToReadingOrder(QList<QWidget*>& order) const
{
    order << UsvoenoButton;
}

void MarkPanel::EnableButton(bool on)
{
    UsvoenoButton->setEnabled(on);
}

void MarkPanel::ClickButton()
{
    // The key goes through the button's own clicked signal, so it takes the same path as the
    // mouse.
    if (UsvoenoButton->isEnabled())
        UsvoenoButton->click();
}

void MarkPanel::HideLabel()
{
    UsvoenoLabel->hide();
}

bool MarkPanel::LabelShown() const
{
    // isHidden() tells the label's own state, so the answer does not depend on whether the main
    // window itself is on screen.
    return !UsvoenoLabel->isHidden();
}

QRect MarkPanel::LabelGeometry() const
{
    return UsvoenoLabel->geometry();
}
