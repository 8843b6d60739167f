// The marked-words browser: its controls, the list query, moving words
// between marks and bringing one word into word mode.
#include "ui/drill/MaskedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolTip>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/MarkedQuery.h"
#include "store/Database.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/TailItems.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

// Returns the widget with its own type, so that a control can be created, named, placed and stored
// in its field in one expression. The parent given to the constructor owns the widget.
template <class W>
W* Placed(W* w, const char* name, int left, int top, int width, int height, const QFont& font)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    w->setFont(font);
    return w;
}

// A fixed single border with only a close box.
constexpr Qt::WindowFlags MaskedFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}   // namespace

TMaskedForm::TMaskedForm(LexorinApp& app, QWidget* parent) : QWidget(parent, MaskedFlags), app(app)
{
    FormCreate();
}

TMaskedForm::~TMaskedForm() = default;

// Builds the controls, sets their first states and connects the signals last. Because of that
// order the setChecked calls made while building run no handler and start no query.
void TMaskedForm::FormCreate()
{
    setObjectName("TMaskedForm");
    setWindowTitle("Lexorin - the marked");
    setFixedSize(239, 314);

    const QFont sans8 = FontN("MS Sans Serif", 768);
    const QFont arial8 = FontN("Arial", 768);
    const QFont arialBold8 = FontN("Arial", 768, true);
    const QFont arial10 = FontN("Arial", 960);

    ListBox1 = Placed(new QListWidget(this), "ListBox1", 10, 12, 128, 257, sans8);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);
    // Scrolling by whole rows keeps a row's top edge at the top of the list, which the row
    // arithmetic in ListBox1MouseMove relies on.
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Without tracking, Qt reports mouse moves only while a button is held down, and the hint
    // could not follow the pointer.
    ListBox1->viewport()->setMouseTracking(true);
    // Mouse and tooltip events of a list arrive at its viewport, so the filter is set there and
    // not on the list.
    ListBox1->viewport()->installEventFilter(this);

    CountLabel = Placed(new QLabel(this), "CountLabel", 147, 10, 24, 13, sans8);
    {
        QPalette p = CountLabel->palette();
        p.setColor(QPalette::WindowText, QColor(171, 54, 33));
        CountLabel->setPalette(p);
    }
    CountLabel->hide();

    RemovedBox = Placed(new QRadioButton(this), "RemovedBox", 147, 34, 87, 17, arialBold8);
    StubbornBox = Placed(new QRadioButton(this), "StubbornBox", 147, 56, 86, 17, arialBold8);
    RemainedBox = Placed(new QRadioButton(this), "RemainedBox", 147, 78, 86, 17, arialBold8);
    // None of the three is set until an entry point chooses one; setting one
    // clears the others (they share the window as their parent).

    SendBackButton = Placed(new QPushButton(this), "SendBackButton", 149, 108, 75, 25, arial10);
    RemoveButton = Placed(new QPushButton(this), "RemoveButton", 149, 142, 75, 25, arial8);
    ToStubbornButton = Placed(new QPushButton(this), "ToStubbornButton", 149, 176, 75, 25, arial8);
    LookButton = Placed(new QPushButton(this), "LookButton", 149, 210, 75, 25, arial10);
    CloseButton = Placed(new QPushButton(this), "CloseButton", 149, 244, 75, 25, arial10);
    for (QPushButton* b : {SendBackButton, RemoveButton, ToStubbornButton, LookButton})
        b->setEnabled(false);

    SearchFieldOnlyBox = Placed(new QCheckBox(this), "SearchFieldOnlyBox", 150, 277, 82, 17, arialBold8);
    SearchFieldOnlyBox->setChecked(true);
    Label1 = Placed(new ClickLabel(this), "Label1", 151, 296, 80, 14, arialBold8);

    // The two order buttons get a parent of their own. Radio buttons exclude each other within one
    // parent, so placed directly in the window they would clear the choice of mark.
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(13, 275, 121, 36);
    PoSlovnikamButton = Placed(new QRadioButton(Panel1), "PoSlovnikamButton", 9, 1, 110, 17, arial8);
    PoAlfavituButton = Placed(new QRadioButton(Panel1), "PoAlfavituButton", 9, 18, 110, 17, arial8);
    PoSlovnikamButton->setChecked(true);

    // The design-time texts are the Russian ones, the check box with a
    // leading blank until the first switch.
    Retranslate();
    SearchFieldOnlyBox->setText(QString::fromUtf8(" Только"));

    // A radio's or check box's click handling runs when its state changes,
    // by the learner or by code.
    connect(RemovedBox, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing one radio button also sends toggled(false) from the one it clears. Acting on
        // "on" alone gives one query for each change.
        if (on)
            RemovedBoxClick();
    });
    connect(StubbornBox, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            StubbornBoxClick();
    });
    connect(RemainedBox, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RemainedBoxClick();
    });
    connect(SearchFieldOnlyBox, &QCheckBox::toggled, this, &TMaskedForm::SearchFieldOnlyBoxClick);
    connect(PoSlovnikamButton, &QRadioButton::toggled, this, [this](bool on) {
        // Both order buttons lead to the same handler, which need not know which was chosen:
        // CurrentFilter reads the order from PoAlfavituButton when the query is built.
        if (on)
            PoAlfavituButtonClick();
    });
    connect(PoAlfavituButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            PoAlfavituButtonClick();
    });
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        // Filling or clearing the list from code changes the selection too; m_filling keeps those
        // changes from being handled as the learner's.
        if (!m_filling)
            ListBox1Click();
    });
    // A click that leaves the selection as it was sends no itemSelectionChanged, so clicks are
    // handled as well. One click may run the handler twice, which gives the same result, since it
    // only derives the button states again.
    connect(ListBox1, &QListWidget::clicked, this, [this] { ListBox1Click(); });
    // A click on this caption counts as a click on the bare window: it clears the selection and
    // does not switch the check box beside it.
    connect(Label1, &ClickLabel::clicked, this, &TMaskedForm::FormClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TMaskedForm::RemoveButtonClick);
    connect(ToStubbornButton, &QPushButton::clicked, this, &TMaskedForm::ToStubbornButtonClick);
    connect(SendBackButton, &QPushButton::clicked, this, &TMaskedForm::SendBackButtonClick);
    connect(LookButton, &QPushButton::clicked, this, &TMaskedForm::LookButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMaskedForm::CloseButtonClick);
}

// Replaces captions only; the list, the selection and the chosen mark stay. FormCreate calls it
// too, so every control named here must exist by then.
void TMaskedForm::Retranslate()
{
    RemovedBox->setText(Tr(app.prefs.RussianInterface, "Усвоенные", "Learnt"));
    StubbornBox->setText(Tr(app.prefs.RussianInterface, "\" Упрямые\"", "Stubborn"));
    RemainedBox->setText(Tr(app.prefs.RussianInterface, "Остальные", "Remained"));
    SendBackButton->setText(Tr(app.prefs.RussianInterface, "Вернуть", "Restore"));
    RemoveButton->setText(Tr(app.prefs.RussianInterface, "В усвоенные", "To \"learnt\""));
    ToStubbornButton->setText(Tr(app.prefs.RussianInterface, "В \"упрямые\"", "To \"stubborn\""));
    LookButton->setText(Tr(app.prefs.RussianInterface, "Смотреть", "Look"));
    CloseButton->setText(Tr(app.prefs.RussianInterface, "Закрыть", "Close"));
    SearchFieldOnlyBox->setText(Tr(app.prefs.RussianInterface, "Только", "Only in the"));
    Label1->setText(Tr(app.prefs.RussianInterface, "в поле поиска", "   search field"));
    PoSlovnikamButton->setText(Tr(app.prefs.RussianInterface, "по словникам", "Vocabulary order"));
    PoAlfavituButton->setText(Tr(app.prefs.RussianInterface, "по алфавиту", "Alphabet order"));
}

// --- Lists ---

int TMaskedForm::ShownMark() const
{
    if (RemovedBox->isChecked())
        return 1;
    if (StubbornBox->isChecked())
        return 2;
    if (RemainedBox->isChecked())
        return 0;
    // No list has been chosen yet. Refresh then runs no query, and ListBox1Click leaves the three
    // move buttons disabled, as -1 matches none of their marks.
    return -1;
}

QStringList TMaskedForm::Items() const
{
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->text();
    return out;
}

// Takes a fresh snapshot of the controls for each query, so nothing has to be told when a tail or
// a search box changes; the next NewQuery picks it up. Without an options window or a main window,
// their parts of the filter keep their default values.
MarkedFilter TMaskedForm::CurrentFilter() const
{
    MarkedFilter f;
    f.SearchFieldOnly = SearchFieldOnlyBox->isChecked();
    f.Alphabetic = PoAlfavituButton->isChecked();
    if (app.Setting) {
        f.CheckedTails = app.Setting->CheckedTailNames();
        const SearchField part = app.Setting->SearchFieldPart();
        f.OSBox = part.OSBox;
        f.DSBox = part.DSBox;
        f.IdiomBox = part.IdiomBox;
        f.QCheck = part.QCheck;
        f.ZCheck = part.ZCheck;
        f.GCheck = part.GCheck;
        f.XCheck = part.XCheck;
        f.ConspectBox = part.ConspectBox;
    }
    if (app.Form1)
        f.TailBoxNames = app.Form1->Selectors().TailNames();
    return f;
}

// Every list shown here comes through this method. It takes the base statement for one mark, lets
// MarkedQuery add the present filter, runs the result and refills the list with its words. The
// action buttons are left alone, so callers have to bring them into line with the new, unselected
// list.
void TMaskedForm::NewQuery(const QString& NewSQL)
{
    if (!app.Form1)
        return;
    WaitCursor wait;
    // The query object is created at first use and then kept; it is closed before its SQL is
    // replaced.
    if (!RemovedQuery)
        RemovedQuery = std::make_unique<Query>(app.store.db);
    RemovedQuery->close();
    RemovedQuery->SQL = MarkedQuery(NewSQL, CurrentFilter());
    m_lastQuery = RemovedQuery->SQL;
    // The query is opened before the old rows are cleared, so that a failure leaves the list and
    // its count untouched.
    try {
        RemovedQuery->open();
    } catch (const DbError& e) {
        // The list stays as it was.
        wait.restore();
        // The normal cursor is back before the message appears, so the learner does not answer it
        // under a wait cursor.
        app.Form1->ShowError(e.message());
        return;
    }
    // Clearing a list with selected rows changes the selection, and without the flag ListBox1Click
    // would run halfway through the refill.
    m_filling = true;
    ListBox1->clear();
    int count = 0;
    for (RemovedQuery->first(); !RemovedQuery->eof(); RemovedQuery->next()) {
        auto* item = new QListWidgetItem(RemovedQuery->asString("Word"));
        // Each row gets the fixed height by which ListBox1MouseMove divides; if the two differed,
        // hints would name the wrong word.
        item->setSizeHint(QSize(1, ItemHeight));
        ListBox1->addItem(item);
        ++count;
    }
    m_filling = false;
    RemovedQuery->close();
    if (count > 0) {
        CountLabel->setText(QString::number(count));
        CountLabel->show();
    } else {
        // An empty list shows no count at all rather than a zero.
        CountLabel->hide();
    }
}

void TMaskedForm::Refresh()
{
    const int mark = ShownMark();
    if (mark >= 0)
        NewQuery(MarkedBaseStatement(mark));
}

// Setting the button runs its toggled handler, which loads the list. If that button is already set
// there is no signal and no new query. Any mark other than 1 or 2 chooses the remaining words.
void TMaskedForm::SelectList(int Mark)
{
    QRadioButton* box = Mark == 1 ? RemovedBox : Mark == 2 ? StubbornBox : RemainedBox;
    box->setChecked(true);
}

// --- Handlers ---

void TMaskedForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not reset the check box and the buttons as a real opening does.
    if (!e->spontaneous())
        FormShow();
}

void TMaskedForm::FormShow()
{
    // If the box was off, this sends toggled, and SearchFieldOnlyBoxClick may then show the
    // options window and refresh the list before the lines below run.
    SearchFieldOnlyBox->setChecked(true);
    DisableActions();
    // The browser goes to the right of the options window with the tops level: with that window at
    // x = 100 and a frame 300 wide, it moves to x = 400.
    if (app.Setting)
        move(app.Setting->x() + app.Setting->frameGeometry().width(), app.Setting->y());
    // The learnt and stubborn lists are read again at each opening, as words may have been marked
    // since. The list of remaining words is not reloaded by this step.
    if (RemovedBox->isChecked() || StubbornBox->isChecked())
        Refresh();
}

void TMaskedForm::DisableActions()
{
    for (QPushButton* b : {SendBackButton, RemoveButton, ToStubbornButton, LookButton})
        b->setEnabled(false);
}

void TMaskedForm::ClassClick(QRadioButton* box, int Mark)
{
    if (!box->isChecked())
        return;
    // The new list starts with nothing selected, so no action can apply until a row is chosen.
    DisableActions();
    NewQuery(MarkedBaseStatement(Mark));
}

void TMaskedForm::RemovedBoxClick()
{
    ClassClick(RemovedBox, 1);
}

void TMaskedForm::StubbornBoxClick()
{
    ClassClick(StubbornBox, 2);
}

void TMaskedForm::RemainedBoxClick()
{
    ClassClick(RemainedBox, 0);
}

void TMaskedForm::SearchFieldOnlyBoxClick()
{
    // The limit takes its boxes from the options window, so turning it on brings that window up if
    // it is not visible. Turning it off just reloads the list without the limit.
    if (SearchFieldOnlyBox->isChecked() && app.Setting && !app.Setting->isVisible())
        app.Setting->show();
    Refresh();
}

void TMaskedForm::PoAlfavituButtonClick()
{
    Refresh();
}

// Look needs exactly one selected word, while the move buttons depend on the shown mark alone.
// With three words selected in the learnt list, Restore is enabled, and Look and both "To" buttons
// are disabled.
void TMaskedForm::ListBox1Click()
{
    LookButton->setEnabled(ListBox1->selectedItems().size() == 1);
    const int mark = ShownMark();
    SendBackButton->setEnabled(mark == 1 || mark == 2);
    RemoveButton->setEnabled(mark == 0);
    ToStubbornButton->setEnabled(mark == 0);
}

void TMaskedForm::FormClick()
{
    // Clearing the selection would run ListBox1Click, which enables the move buttons by mark even
    // with nothing selected. The flag holds it back, and DisableActions then turns all four off.
    m_filling = true;
    // NoUpdate moves the current row to the top without selecting it.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ListBox1->clearSelection();
    m_filling = false;
    DisableActions();
}

// A press that a child control accepts does not arrive here, so this answers presses on the
// window's bare ground.
void TMaskedForm::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        FormClick();
}

// Gives every selected word the new mark, first in the database and then in the drill state.
// Returns false only when the database refuses; an empty selection counts as success and leaves no
// undo step. The caller must have checked that Form1 exists.
bool TMaskedForm::MoveSelected(int Mark)
{
    // The texts are copied out first, because the callers reload the list afterwards and its items
    // are deleted then.
    QStringList words;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->isSelected())
            words << ListBox1->item(i)->text();
    if (words.isEmpty())
        return true;
    // The whole move in one transaction, one step of the undo.
    try {
        review::UndoEntry moved = review::MoveWords(app.store.db, words, Mark);
        // An entry without rows is not pushed, so an undo never spends a step on nothing.
        if (!moved.rows.isEmpty())
            app.undo.push(std::move(moved));
    } catch (const DbError& e) {
        // Leaving here skips the loop below, so the drill state does not take marks that the
        // database refused.
        app.Form1->ShowError(e.message());
        return false;
    }
    // History, current word and kept word take the new mark one word at a time, in the order of
    // the list.
    for (const QString& word : words)
        app.Form1->Marks().ModifyUsvoenoChain(word, Mark);
    return true;
}

// This button is enabled only while the remaining words are shown, so that is the list to read
// again. It is read whether or not the move succeeded.
void TMaskedForm::RemoveButtonClick()
{
    if (!app.Form1)
        return;
    WaitCursor wait;
    MoveSelected(1);
    NewQuery(MarkedBaseStatement(0));
    // The refill held back ListBox1Click, so the buttons still have the states of the old
    // selection and are turned off by hand.
    RemoveButton->setEnabled(false);
    ToStubbornButton->setEnabled(false);
    LookButton->setEnabled(false);
}

void TMaskedForm::ToStubbornButtonClick()
{
    if (!app.Form1)
        return;
    WaitCursor wait;
    MoveSelected(2);
    NewQuery(MarkedBaseStatement(0));
    // As after RemoveButtonClick, no row is selected in the reloaded list. Restore needs no
    // change, being disabled for this list already.
    RemoveButton->setEnabled(false);
    ToStubbornButton->setEnabled(false);
    LookButton->setEnabled(false);
}

void TMaskedForm::SendBackButtonClick()
{
    if (!app.Form1)
        return;
    WaitCursor wait;
    MoveSelected(0);
    // Words can be restored from two lists, so the one on screen is read again; the restored words
    // have mark 0 and no longer belong to it.
    if (RemovedBox->isChecked())
        NewQuery(MarkedBaseStatement(1));
    else if (StubbornBox->isChecked())
        NewQuery(MarkedBaseStatement(2));
    SendBackButton->setEnabled(false);
    LookButton->setEnabled(false);
}

void TMaskedForm::LookButtonClick()
{
    if (!app.Form1)
        return;
    QListWidgetItem* current = ListBox1->currentItem();
    // The word is copied before any window closes; without a current row it is an empty string.
    const QString word = current ? current->text() : QString();
    app.Form1->Words().LookUpTypedWord(word);
    close();
    // A window that is not open is left alone: closing the options window
    // would put the tail box back on the entry of its last opening.
    if (app.MaskingForm && app.MaskingForm->isVisible())
        app.MaskingForm->close();
    if (app.Setting && app.Setting->isVisible())
        app.Setting->close();
}

// Finds the row under the pointer from its height in the list. If ItemHeight were 13 and the top
// visible row 20, Y = 30 would give 30 / 13 = 2, so row 22. Outside the list's height nothing
// changes.
void TMaskedForm::ListBox1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    if (Y <= 0 || Y >= ListBox1->height())
        return;
    const QModelIndex top = ListBox1->indexAt(QPoint(1, 1));
    const int line = Y / ItemHeight + (top.isValid() ? top.row() : 0);
    if (line >= 0 && line < ListBox1->count())
        m_hint = ListBox1->item(line)->text();
    // Only a word of at least HintLength characters gets a hint; for shorter ones the tooltip is
    // set empty.
    m_showHint = m_hint.size() >= HintLength;
    ListBox1->setToolTip(m_showHint ? m_hint : QString());
}

// Mouse moves are noted and passed on, so selecting by dragging still works. Tooltip requests are
// answered here and stopped, so the list's own handling does not run after them.
bool TMaskedForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QPoint p = m->position().toPoint();
            ListBox1MouseMove(m->modifiers(), p.x(), p.y());
        } else if (event->type() == QEvent::ToolTip) {
            auto* h = static_cast<QHelpEvent*>(event);
            if (m_showHint)
                QToolTip::showText(h->globalPos(), m_hint, ListBox1);
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMaskedForm::CloseButtonClick()
{
    close();
}

// While this is true the shown words depend on the options window's search field, so a change
// there makes the list out of date until Refresh runs.
bool TMaskedForm::FollowsSearchField() const
{
    return SearchFieldOnlyBox->isChecked();
}
