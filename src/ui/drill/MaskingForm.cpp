// The mark dialog: its controls, the change of a word's mark in the store and
// in the drill, and the way to the marked-words browser.
#include "ui/drill/MaskingForm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/MarksQuery.h"
#include "store/Database.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/MaskedForm.h"
#include "ui/common/SmallForms.h"
#include "ui/common/Windows.h"

namespace {

// A fixed single border with the system menu only.
constexpr Qt::WindowFlags MaskingFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Sizes are in pixels, so the text keeps its proportion to the buttons and rows, which are placed
// in fixed pixels too.
QFont PixelFont(const char* face, int px, bool bold = false)
{
    QFont f(QString::fromLatin1(face));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Left edges by column. At 75 pixels a button, 16, 118 and 220 leave gaps of 27, and the last
// button ends at 295.
constexpr int ButtonLefts[3] = {16, 118, 220};
constexpr int Row1Top = 78;
constexpr int Row2Top = 148;

// The label is first shrunk to its present text, so a call is needed after each change of text or
// font. Capping the width at the form's keeps the left edge from going negative. A label of 201 on
// a form of 319 lands at (319 - 201) / 2 = 59. The height comes from the caller, not from the
// text.
void CentreLabel(QWidget* form, QLabel* label, int top, int height)
{
    label->adjustSize();
    const int width = qMin(label->width(), form->width());
    label->setGeometry((form->width() - width) / 2, top, width, height);
}

}   // namespace

TMaskingForm::TMaskingForm(LexorinApp& app, QWidget* parent) : QWidget(parent, MaskingFlags), app(app)
{
    FormCreate();
}

TMaskingForm::~TMaskingForm() = default;

void TMaskingForm::FormCreate()
{
    setObjectName("TMaskingForm");
    setWindowTitle("Lexorin - Masking");
    setFixedSize(ClientSizeOf(319, 234));

    WordLabel = new QLabel(this);
    WordLabel->setObjectName("WordLabel");
    QFont word("Times New Roman");
    word.setBold(true);
    word.setPointSize(16);
    WordLabel->setFont(word);
    {
        QPalette p = WordLabel->palette();
        p.setColor(QPalette::WindowText, QColor(0, 128, 0));
        WordLabel->setPalette(p);
    }
    WordLabel->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setFont(PixelFont("Times New Roman", 16));
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setFont(PixelFont("Times New Roman", 16));

    auto button = [this](const char* name, int column, int top) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(ButtonLefts[column], top, 75, 25);
        b->setFont(PixelFont("Arial", 13));
        b->setAutoDefault(true);
        return b;
    };
    DaButton = button("DaButton", 0, Row1Top);
    NetButton = button("NetButton", 1, Row1Top);
    UbrannoeButton = button("UbrannoeButton", 2, Row1Top);
    StubbornDaButton = button("StubbornDaButton", 0, Row2Top);
    StubbornNetButton = button("StubbornNetButton", 1, Row2Top);
    StubbornButton = button("StubbornButton", 2, Row2Top);

    // Has to follow the creation of the labels and buttons, since it uses their pointers
    // unchecked. It also gives the two browser buttons their final font in place of the one set
    // above.
    Retranslate();

    connect(DaButton, &QPushButton::clicked, this, &TMaskingForm::DaButtonClick);
    connect(StubbornDaButton, &QPushButton::clicked, this, &TMaskingForm::StubbornDaButtonClick);
    connect(NetButton, &QPushButton::clicked, this, &TMaskingForm::NetButtonClick);
    connect(StubbornNetButton, &QPushButton::clicked, this, &TMaskingForm::NetButtonClick);
    connect(UbrannoeButton, &QPushButton::clicked, this, &TMaskingForm::UbrannoeButtonClick);
    connect(StubbornButton, &QPushButton::clicked, this, &TMaskingForm::StubbornButtonClick);
}

void TMaskingForm::Retranslate()
{
    DaButton->setText(Tr(app.prefs.RussianInterface, "Да", "Yes"));
    StubbornDaButton->setText(Tr(app.prefs.RussianInterface, "Да", "Yes"));
    NetButton->setText(Tr(app.prefs.RussianInterface, "Нет", "No"));
    StubbornNetButton->setText(Tr(app.prefs.RussianInterface, "Нет", "No"));
    UbrannoeButton->setText(Tr(app.prefs.RussianInterface, "Усвоенные", "Learnt"));
    StubbornButton->setText(Tr(app.prefs.RussianInterface, "Упрямые", "Stubborn"));
    // The long Russian captions take the smaller size.
    const QFont browse = FontN("Arial", app.prefs.RussianInterface ? 768 : 960);
    UbrannoeButton->setFont(browse);
    StubbornButton->setFont(browse);

    // Each question follows the mark the word has now, so the two can differ: for a learnt word
    // the first offers to erase while the second still offers to mark as stubborn. FormShow
    // therefore calls this again for each word.
    Label1->setText(
        app.drill.CurrentMark() == MarkLearnt
            ? Tr(app.prefs.RussianInterface, "Убрать пометку \"усвоено\"?", "Erase the \"learnt\" mark?")
            : Tr(app.prefs.RussianInterface, "Пометить как усвоенное?", "Mark as learnt?"));
    Label2->setText(
        app.drill.CurrentMark() == MarkStubborn
            ? Tr(app.prefs.RussianInterface, "Убрать пометку \"упрямое\"?", "Erase the \"stubborn\" mark?")
            : Tr(app.prefs.RussianInterface, "Пометить как \"упрямое\"?", "Mark as \"stubborn\"?"));
    // Centred only now that the texts are set. The first question spans 50 to 72, which leaves 6
    // pixels above its buttons at 78.
    CentreLabel(this, Label1, Row1Top - 28, 22);
    CentreLabel(this, Label2, Row2Top - 28, 22);
}

void TMaskingForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the dialog where the user left it and the focus unchanged.
    if (!e->spontaneous())
        FormShow();
}

void TMaskingForm::FitWordLabel()
{
    WordLabel->setText(app.drill.CurrentWord());
    QFont f = WordLabel->font();
    // Starts from 16 again because the label still has the font shrunk for the previous word;
    // otherwise a short word after a long one would stay small.
    f.setPointSize(16);
    // Leaves 20 pixels of the form's width free: on a form 319 wide the text may take 299. The
    // floor of 1 point ends the loop for a word that never fits.
    while (f.pointSize() > 1 && QFontMetrics(f).horizontalAdvance(app.drill.CurrentWord()) > width() - 20)
        f.setPointSize(f.pointSize() - 1);
    WordLabel->setFont(f);
    const int w = QFontMetrics(f).horizontalAdvance(app.drill.CurrentWord()) + 4;
    const int h = QFontMetrics(f).height() + 4;
    WordLabel->setGeometry((width() - w) / 2, 12, w, h);
}

void TMaskingForm::FormShow()
{
    // The place is taken from the main window at every show, so the dialog follows it when it has
    // been moved.
    if (app.Form1)
        move(app.Form1->x() + 179, app.Form1->y() + 26);
    FitWordLabel();
    Retranslate();
    DaButton->setFocus();
}

void TMaskingForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    // The same event reports both gaining and losing activation. Only a loss after a gain counts,
    // so an inactive state reported while the dialog is still opening does not close it. The flag
    // is cleared before the handler, since closing can bring another such event.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive) {
        m_wasActive = false;
        FormDeactivate();
    }
}

void TMaskingForm::FormDeactivate()
{
    // Losing activation dismisses the dialog, except while the browser is visible: the browser
    // buttons open that window on top, and the dialog must outlast the switch to it.
    if (isVisible() && !(app.MaskedForm && app.MaskedForm->isVisible()))
        close();
}

void TMaskingForm::DaButtonClick()
{
    ChangeMark(MarkLearnt);
}

void TMaskingForm::StubbornDaButtonClick()
{
    ChangeMark(MarkStubborn);
}

void TMaskingForm::NetButtonClick()
{
    close();
}

void TMaskingForm::UbrannoeButtonClick()
{
    if (!app.MaskedForm)
        return;
    // The class is chosen before the window is shown, so it does not first appear with another
    // list. Raising it matters when it is already open behind other windows.
    app.MaskedForm->SelectList(MarkLearnt);
    app.MaskedForm->show();
    app.MaskedForm->raise();
}

void TMaskingForm::StubbornButtonClick()
{
    if (!app.MaskedForm)
        return;
    app.MaskedForm->SelectList(MarkStubborn);
    app.MaskedForm->show();
    app.MaskedForm->raise();
}

void TMaskingForm::ChangeMark(int kind)
{
    if (!app.Form1)
        return;
    WaitCursor wait;
    // Worked out once, before MarkCurrent below changes the drill's mark. The store, the history,
    // the drill and the panel all get this same value.
    const int K = ToggledMark(kind, app.drill.CurrentMark());
    try {
        // The word's row and the mark it had, for the undo.
        review::UndoEntry marked = review::SetMark(app.store.db, app.drill.CurrentWord(),
                                                   app.drill.CurrentWordNumber(), app.drill.CurrentTail(), K);
        // An entry without rows has nothing to take back, so it would only add an empty undo step.
        if (!marked.rows.isEmpty())
            app.undo.push(std::move(marked));
    } catch (const DbError& e) {
        // The mark stays as it was, in the store and on the screen.
        wait.restore();
        app.Form1->ShowError(e.message());
        return;
    }
    // Reached only once the store has accepted the mark.
    close();

    // The drill query again, so that the next round's list has the new mark;
    // the records of this round's list keep the old one.
    try {
        app.drill.RerunDrillQuery();
    } catch (const DbError& e) {
        // No return here, unlike above: the mark is already stored, so the browser, the history
        // and the panel must still catch up.
        app.Form1->ShowError(e.message());
    }

    if (app.MaskedForm && app.MaskedForm->isVisible())
        app.MaskedForm->Refresh();

    // Rerunning the query leaves this round's records alone, so the word on show and its history
    // entry get the new mark by hand.
    app.drill.MarkShownHistoryEntry(K);
    app.drill.MarkCurrent(K);
    app.Form1->Marks().SetUsvoeno(K);
}
