/*
 * Builds the four selectors that decide what is drilled (mode, field, tail and material) and
 * answers questions about their state. The learner's actions leave as this object's signals. Plain
 * setters change a control silently, whereas ChooseMode, ChooseField and RunTailBoxChange also set
 * off the handlers, as a click would. The tail box has two layouts, two leading entries followed
 * by tails or a lone tail, and the code tells them apart by the entry count. Captions start in
 * Russian and follow the language through Retranslate and RetranslateHints.
 */
#include "ui/drill/DrillSelectors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>

#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "drill/SearchField.h"
#include "drill/WorkList.h"
#include "ui/common/Widgets.h"

namespace {

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

}   // namespace

DrillSelectors::DrillSelectors(QWidget* form) : QObject(form)
{
    ModeGroup = new RadioGroup(U("Режим"), {U("Слово"), U("Фраза"), U("Прогон")}, form);
    Named(ModeGroup, "ModeGroup", 18, 9, 109, 107);
    ModeGroup->setItemIndex(0);
    FieldGroup = new RadioGroup(U("Охват"), {U("Новеллы"), U("Конспекты"), U("«Упрямые»")}, form);
    Named(FieldGroup, "FieldGroup", 18, 129, 109, 107);
    FieldGroup->setItemIndex(0);

    auto box = [form](QGroupBox* frame, const char* name, int top, bool editable) {
        auto* b = Named(new ElidingComboBox(frame), name, 8, top, 93, 27);
        b->setEditable(editable);
        QFont f = form->font();
        f.setBold(true);
        b->setFont(f);
        // White box, olive text (made readable on a dark scheme).
        QPalette p = b->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Button, Qt::white);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, QColor(128, 128, 0));
        b->setPalette(p);
        return b;
    };
    TailGroup = Named(new QGroupBox(U("Хвост"), form), "TailGroup", 20, 254, 109, 52);
    TailBox = box(TailGroup, "TailBox", 16, false);
    TailBox->setMaxVisibleItems(15);
    // The box is narrow for titles like "...NAME/STORY": its list opens as
    // wide as the longest title, and the hint holds the chosen title whole
    // (eventFilter).
    TailBox->installEventFilter(this);
    WordGroup = Named(new QGroupBox(U("Материал"), form), "WordGroup", 20, 314, 109, 52);
    WordBox = box(WordGroup, "WordBox", 18, true);
    WordBox->addItems({U(" весь"), U(" из ОС"), U(" из ДС"), U(" идиомы")});
    // Typed words must not become entries: the list keeps its four items, which SetMaterialItems
    // captions by position.
    WordBox->setInsertPolicy(QComboBox::NoInsert);
    // A typed word longer than the drill's longest text (a phrase) finds
    // nothing, and each key would cost more on an ever longer text.
    WordBox->lineEdit()->setMaxLength(PhraseLength);
    // Filling an empty box selects its first entry; this undoes that, so the box starts with no
    // material chosen and an empty line.
    WordBox->setCurrentIndex(-1);

    connect(ModeGroup, &RadioGroup::clicked, this, &DrillSelectors::modeClicked);
    connect(FieldGroup, &RadioGroup::clicked, this, &DrillSelectors::fieldClicked);
    // Changes made by code arrive through neither signal.
    connect(TailBox, &QComboBox::activated, this, &DrillSelectors::tailChosen);
    // Picking an entry and typing a word arrive as the same signal; MaterialIsTypedWord() tells
    // which the text amounts to.
    connect(WordBox, &QComboBox::activated, this, &DrillSelectors::materialChanged);
    connect(WordBox->lineEdit(), &QLineEdit::textEdited, this, &DrillSelectors::materialChanged);
    WordBox->installEventFilter(this);
    // The line edit inside the box receives keys itself, so a filter on the box alone would miss
    // Enter pressed while typing.
    WordBox->lineEdit()->installEventFilter(this);
}

bool DrillSelectors::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TailBox) {
        // Measured when the list is about to open (a press on the box), not
        // on every title added while the box is filled.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            // The list is widened before the box handles the event, and returning false lets the
            // box go on to open it.
            FitTailList();
            return false;
        }
        if (e->type() != QEvent::ToolTip || TailBox->currentText().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), TailBox->currentText(), TailBox);
        // The hint is already on show, so the event stops here instead of going on to the box's
        // own tooltip handling.
        return true;
    }
    // Enter in the material box or its line: Next.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit materialEntered();
            // Swallowing the key keeps the box from also acting on Enter.
            return true;
        }
    }
    return false;
}

// Sets the least width of the opened list from its longest title. Each title is measured in both
// the list's font and the box's, since they may differ, and the wider result counts. With a widest
// title of 200 pixels, a frame of 1 and a scroll bar of 17, the list gets 200 + 2 + 16 + 17 = 235.
void DrillSelectors::FitTailList()
{
    QAbstractItemView* list = TailBox->view();
    int widest = 0;
    for (int i = 0; i < TailBox->count(); ++i)
        widest = qMax(widest,
                      qMax(list->fontMetrics().horizontalAdvance(TailBox->itemText(i)),
                           TailBox->fontMetrics().horizontalAdvance(TailBox->itemText(i))));
    list->setMinimumWidth(widest + 2 * list->frameWidth() + 16
                          + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void DrillSelectors::Retranslate(bool ru)
{
    ModeGroup->setTitle(UiText("main.ModeGroup", ru));
    ModeGroup->setItems(UiItems("main.ModeGroup", ru));
    FieldGroup->setTitle(UiText("main.FieldGroup", ru));
    FieldGroup->setItems(UiItems("main.FieldGroup", ru));
    TailGroup->setTitle(UiText("main.TailGroup", ru));
    if (TailBox->count() > 1) {
        // A single tail is left as it is; the selection stays.
        const QSignalBlocker block(TailBox);
        TailBox->setItemText(0, UiText("main.TailBox.0", ru));
        TailBox->setItemText(1, UiText("main.TailBox.1", ru));
    }
    WordGroup->setTitle(UiText("main.WordGroup", ru));
    // Captions are replaced in place, so the chosen index survives a change of language.
    SetMaterialItems(UiItems("main.WordBox", ru));
}

void DrillSelectors::RetranslateHints(bool ru)
{
    TailBox->setAccessibleName(Tr(ru, "Хвост", "Tail"));
    WordBox->setAccessibleName(Tr(ru, "Материал", "Material"));
    WordBox->setAccessibleDescription(
        Tr(ru, "Словник, или введите слово и нажмите Enter", "A vocabulary, or type a word and press Enter"));
    if (WordBox->lineEdit())
        WordBox->lineEdit()->setAccessibleName(Tr(ru, "Материал или слово", "Material or a word"));
}

// Chains the Tab key through the radio buttons, the two boxes and then `next`. Each call links one
// neighbouring pair, so the pairs must run in order: six buttons, two boxes and `next` make nine
// widgets and eight links.
void DrillSelectors::SetReadingOrder(QWidget* next)
{
    QList<QWidget*> order;
    for (RadioGroup* g : {ModeGroup, FieldGroup})
        for (int i = 0; i < g->count(); ++i)
            order << g->item(i);
    order << TailBox << WordBox << next;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void DrillSelectors::SetPointSizes(int frames, int boxes)
{
    for (QWidget* w :
         std::initializer_list<QWidget*> {ModeGroup, FieldGroup, TailGroup, WordGroup, TailBox, WordBox}) {
        // Starting from the control's own font changes the size alone, so the two boxes stay bold.
        QFont f = w->font();
        f.setPointSize(w == TailBox || w == WordBox ? boxes : frames);
        w->setFont(f);
    }
}

// Gives 0 for word, 1 for phrase, 2 for run-through and -1 when no button is on; InPhraseMode and
// InProgonMode test the same index.
int DrillSelectors::Mode() const
{
    return ModeGroup->itemIndex();
}

bool DrillSelectors::InPhraseMode() const
{
    return ModeGroup->itemIndex() == 1;
}

bool DrillSelectors::InProgonMode() const
{
    return ModeGroup->itemIndex() == 2;
}

// Moves the selection without emitting modeClicked; ChooseMode is the way to have the handlers
// run.
void DrillSelectors::SetMode(int index)
{
    ModeGroup->setItemIndex(index);
}

void DrillSelectors::ChooseMode(int index)
{
    // Clicking the button itself makes the group emit clicked, and so modeClicked. The index must
    // name an existing item, since item() gives null for others.
    if (ModeGroup->itemIndex() != index)
        ModeGroup->item(index)->click();
}

void DrillSelectors::FocusMode()
{
    // With no button on, the index is -1 and the focus goes to the first one.
    if (QRadioButton* b = ModeGroup->item(qMax(0, ModeGroup->itemIndex())))
        b->setFocus();
}

int DrillSelectors::FieldIndex() const
{
    return FieldGroup->itemIndex();
}

void DrillSelectors::SetField(int index)
{
    FieldGroup->setItemIndex(index);
}

void DrillSelectors::ChooseField(int index)
{
    // Choosing another item runs the change handler, as the learner's click does.
    if (FieldGroup->itemIndex() == index)
        return;
    // The selection moves first, so a handler that asks FieldIndex() already gets the new item.
    // setItemIndex emits nothing, hence the signal sent by hand after it.
    FieldGroup->setItemIndex(index);
    emit FieldGroup->clicked(index);
}

int DrillSelectors::TailIndex() const
{
    return TailBox->currentIndex();
}

int DrillSelectors::TailCount() const
{
    return TailBox->count();
}

QString DrillSelectors::TailTitle(int index) const
{
    return TailBox->itemText(index);
}

QString DrillSelectors::TailName(int index) const
{
    return TailNameAt(TailBox, index);
}

QStringList DrillSelectors::TailNames() const
{
    return TailBoxNames(TailBox);
}

QList<ShownTail> DrillSelectors::ActiveTails() const
{
    return TailBoxTails(TailBox);
}

// True when a leading entry, or nothing, is selected in a box of more than one entry. With two
// leading entries and five tails, index 1 gives true and index 4 false; a lone tail at index 0
// gives false because the count is 1.
bool DrillSelectors::ManyTailsSpecified() const
{
    return TailBox->currentIndex() < 2 && TailBox->count() > 1;
}

void DrillSelectors::ClearTails()
{
    const QSignalBlocker block(TailBox);
    TailBox->clear();
}

void DrillSelectors::AddTailHeads(bool russian)
{
    const QSignalBlocker block(TailBox);
    TailBox->addItem(UiText("main.TailBox.0", russian));
    TailBox->addItem(UiText("main.TailBox.1", russian));
}

void DrillSelectors::AddTail(const QString& title, const QString& name)
{
    const QSignalBlocker block(TailBox);
    AddTailEntry(TailBox, title, name);
}

void DrillSelectors::SetActiveTails(const QList<ShownTail>& tails, bool alone, bool russian)
{
    const QSignalBlocker block(TailBox);
    TailBox->clear();
    // AddTailHeads has a blocker of its own, which on leaving restores the state it found, so the
    // box stays blocked here.
    AddTailHeads(russian);
    for (const ShownTail& t : tails)
        AddTailEntry(TailBox, t.title, t.name);
    // A lone tail stands without the leading entries: three entries become one, the layout
    // TailBoxTails and ManyTailsSpecified recognise by its count. With no tails the leading
    // entries stay.
    if (alone && TailBox->count() > 2) {
        TailBox->removeItem(0);
        // The second leading entry has moved up to 0, so the same index is removed twice.
        TailBox->removeItem(0);
    }
    // Selects the first leading entry, or the lone tail where those were removed.
    TailBox->setCurrentIndex(0);
}

void DrillSelectors::SelectTailEntry(int index)
{
    const QSignalBlocker block(TailBox);
    TailBox->setCurrentIndex(index);
}

// Reports the current entry as if the learner had just picked it, which brings on tailChosen.
// SelectTailEntry is silent, so call this after it when the change must take effect.
void DrillSelectors::RunTailBoxChange()
{
    // The change handler listens to the learner's choices.
    emit TailBox->activated(TailBox->currentIndex());
}

QString DrillSelectors::MaterialText() const
{
    return WordBox->currentText();
}

int DrillSelectors::MaterialIndex() const
{
    return WordBox->currentIndex();
}

bool DrillSelectors::MaterialIsTypedWord() const
{
    // Goes by the text, not the index: while the learner types, the index can still point at the
    // entry chosen before.
    return MaterialKindOf(WordBox->currentText()) == MaterialKind::TypedWord;
}

void DrillSelectors::SetMaterial(int index)
{
    const QSignalBlocker block(WordBox);
    WordBox->setCurrentIndex(index);
}

void DrillSelectors::SetTypedMaterial(const QString& text)
{
    const QSignalBlocker block(WordBox);
    // The index goes first, because changing it to -1 empties the line and would wipe a text set
    // earlier. With no entry current, captioning the list anew leaves the typed word alone.
    WordBox->setCurrentIndex(-1);
    WordBox->setEditText(text);
}

void DrillSelectors::SetMaterialItems(const QStringList& items)
{
    const QSignalBlocker block(WordBox);
    // Stops at the shorter of the two lists, so entries are neither added nor removed.
    for (int i = 0; i < items.size() && i < WordBox->count(); ++i)
        WordBox->setItemText(i, items[i]);
}

bool DrillSelectors::MaterialHasFocus(const QWidget* focus) const
{
    // The focus usually sits in the line edit inside the box, hence the ancestor test; null, when
    // nothing has the focus, gives false.
    return focus && (focus == WordBox || WordBox->isAncestorOf(focus));
}
