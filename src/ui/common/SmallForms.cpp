/*
 * Builds three small message boxes from fixed pixel layouts, turning designed outer sizes into
 * client sizes and sharing one maker for their OK buttons. The error box is made to be reused:
 * both ways of showing it first run Prepare, which sets the text, measures it, sizes the box and
 * places it on the screen. While it is shown, its activation events decide when it closes by
 * itself. The report box and the all-found box keep their designed sizes, so only their text
 * changes, and their OK buttons simply close them.
 */
#include "ui/common/SmallForms.h"
#include "ui/main/MainWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "ui/main/LexorinApp.h"
#include "ui/options/Settings.h"
#include "ui/common/Windows.h"

// Takes 8 pixels of side borders and 30 of caption and borders off the outer size, so 218 by 103
// becomes 210 by 73.
QSize ClientSizeOf(int outerWidth, int outerHeight)
{
    return QSize(outerWidth - 8, outerHeight - 30);
}

static QPushButton* OkButton(QWidget* parent, int left, int top)
{
    auto* b = new QPushButton("OK", parent);
    b->setObjectName("OKButton");
    b->setGeometry(left, top, 75, 25);
    b->setFont(FontN("MS Sans Serif", 768));
    return b;
}

TErrorForm::TErrorForm(LexorinApp& app, QWidget* parent) : QDialog(parent), app(app)
{
    setObjectName("TErrorForm");
    setWindowTitle("Error");
    setFixedSize(ClientSizeOf(218, 103));
    // The label sits in a frameless scroll area: a message longer than the
    // screen can show scrolls there.
    MessageArea = new QScrollArea(this);
    MessageArea->setObjectName("MessageArea");
    MessageArea->setFrameShape(QFrame::NoFrame);
    // Lets the label follow the width of the area, which is what makes wrapped text break at the
    // width Prepare chooses.
    MessageArea->setWidgetResizable(true);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    Label1 = new QLabel;
    Label1->setObjectName("Label1");
    Label1->setFont(FontN("Arial", 960, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageArea->setWidget(Label1);
    MessageArea->setGeometry(11, 12, 180, 16);
    OKButton = OkButton(this, 65, 42);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

QString TErrorForm::message() const
{
    return Label1->text();
}

void TErrorForm::Prepare(const QString& message)
{
    // The box grows to show a message on one line, from its designed size
    // up to the width of the screen; a longer message wraps at that width,
    // and one taller than the screen scrolls. The box and its OK button
    // always lie on the screen.
    constexpr int margin = 11, top = 12, lineHeight = 16, gap = 14, bottom = 6;
    const QSize designed = ClientSizeOf(218, 103);
    const QSize frame = QSize(218, 103) - designed;
    // The box opens beside the Setting window when there is one, so that window's screen sets the
    // limits; the fixed rectangle below serves only when no screen is found.
    const QScreen* screen = app.Setting && app.Setting->screen() ? app.Setting->screen() : this->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int widest = qMax(designed.width(), avail.width() - frame.width());

    Label1->setText(message);
    // The label may still be wrapping from an earlier message, and its size hint would then not be
    // the width of the text on one line.
    Label1->setWordWrap(false);
    const int oneLine = Label1->sizeHint().width();
    int width = qMax(designed.width(), oneLine + 2 * margin);
    int areaHeight = lineHeight;
    if (width > widest) {
        width = widest;
        Label1->setWordWrap(true);
        // Too tall for the screen, the text scrolls: the area takes what is left.
        const int tallest = avail.height() - frame.height() - top - gap - OKButton->height() - bottom;
        // The inner qMax keeps the upper bound from falling below one line on a very low screen.
        // With 768 pixels available, tallest is 768 - 30 - 12 - 14 - 25 - 6 = 681.
        areaHeight =
            qBound(lineHeight, Label1->heightForWidth(width - 2 * margin), qMax(lineHeight, tallest));
    }
    // Both branches agree at one line: 12 + 16 + 14 + 25 + 6 = 73, the designed height. Three
    // lines of 16 pixels would give 105.
    const int height =
        areaHeight == lineHeight ? designed.height() : top + areaHeight + gap + OKButton->height() + bottom;
    setFixedSize(width, height);
    if (width == designed.width() && height == designed.height()) {
        // The designed place is slightly off centre: centring in 210 pixels would give 67, not 65.
        OKButton->move(65, 42);
    } else {
        OKButton->move((width - OKButton->width()) / 2, top + areaHeight + gap);
    }
    // One line is centred as the label alone was and never scrolls; wrapped
    // text fills the width and scrolls as it needs (sideways only for a word
    // wider than the screen).
    const bool wrapped = Label1->wordWrap();
    const Qt::ScrollBarPolicy bars = wrapped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    MessageArea->setVerticalScrollBarPolicy(bars);
    MessageArea->setHorizontalScrollBarPolicy(bars);
    const int areaWidth = wrapped ? width - 2 * margin : oneLine;
    MessageArea->setGeometry((width - areaWidth) / 2, top, areaWidth, areaHeight);
    // The box is reused, so a long message scrolled down earlier must not leave the next one
    // starting part way.
    MessageArea->verticalScrollBar()->setValue(0);
    MessageArea->horizontalScrollBar()->setValue(0);

    QPoint at = app.Setting ? app.Setting->pos() + QPoint(76, 170) : pos();
    // QRect::right() is the last pixel inside, hence the + 1. On a 1024-pixel area starting at 0,
    // a box 218 wide outside can start at 806 at most.
    at.setX(qBound(avail.left(), at.x(), avail.right() + 1 - (width + frame.width())));
    at.setY(qBound(avail.top(), at.y(), avail.bottom() + 1 - (height + frame.height())));
    move(at);
}

void TErrorForm::ShowMessage(const QString& message)
{
    Prepare(message);
    show();
    raise();
    activateWindow();
}

void TErrorForm::ShowModalMessage(const QString& message)
{
    Prepare(message);
    RunModal(this);
}

void TErrorForm::showEvent(QShowEvent* e)
{
    // Forgets the activation of the previous showing; otherwise a change arriving before the box
    // is active again would close it at once.
    m_wasActive = false;
    QDialog::showEvent(e);
}

void TErrorForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    // ActivationChange comes both on gaining and on losing activation. Only a loss after a gain
    // closes the box, and the visibility test keeps a box already being hidden by OK from being
    // rejected as well.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible())
        reject();   // closes as soon as it loses the focus
}

TErrorTailsForm::TErrorTailsForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("TErrorTailsForm");
    setWindowTitle("Errors");
    setFixedSize(ClientSizeOf(442, 235));
    ErrorList = new QPlainTextEdit(this);
    ErrorList->setObjectName("ErrorList");
    ErrorList->setGeometry(6, 8, 422, 158);
    ErrorList->setReadOnly(true);
    ErrorList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ErrorList->setFont(FontN("Arial", 960));
    OKButton = OkButton(this, 77, 175);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
}

void TErrorTailsForm::SetReport(const QStringList& lines)
{
    ErrorList->setPlainText(lines.join('\n'));
}

bool TErrorTailsForm::ReportIsEmpty() const
{
    // True for an empty list and also for a single empty line, since neither puts a character in
    // the document; two empty lines leave a line break and count as a report.
    return ErrorList->document()->isEmpty();
}

void TErrorTailsForm::FocusOK()
{
    OKButton->setFocus();
}

TFilesOKForm::TFilesOKForm(LexorinApp& app, QWidget* parent) : QWidget(parent, Qt::Window), app(app)
{
    setObjectName("TFilesOKForm");
    setWindowTitle("Checked");
    setFixedSize(ClientSizeOf(159, 103));
    Label1 = new QLabel(UiText("filesok.Label1", app.prefs.RussianInterface), this);
    Label1->setObjectName("Label1");
    Label1->setFont(FontN("Arial", 960, true));
    Label1->move(6, 11);
    Label1->adjustSize();
    Label1->resize(Label1->width(), 16);
    OKButton = OkButton(this, 40, 40);
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
}

void TFilesOKForm::Retranslate()
{
    Label1->setText(UiText("filesok.Label1", app.prefs.RussianInterface));
    Label1->adjustSize();
    // adjustSize fits the width to the text of the current language; the height then goes back to
    // the designed 16 pixels, as in the constructor.
    Label1->resize(Label1->width(), 16);
}
