/*
 * Builds three small message windows: an error box, a read-only list of errors and a notice with
 * one translated label. They share the size conversion and the OK button helper, and each connects
 * that button to its own way of closing. The error box passes every message through Prepare, which
 * fits the box to the text before showing, and it dismisses itself on losing activation.
 */
#include "ui/SmallForms.h"
#include "ui/MainWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "ui/LexorinApp.h"
#include "ui/Settings.h"
#include "ui/Windows.h"

// Turns a designed outer size into the client size that resize and setFixedSize expect, taking 8
// off the width and 30 off the height for the frame: 218 by 103 becomes 210 by 73.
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
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(11, 12, 180, 16);
    Label1->setFont(FontN("Arial", 960, true));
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
    Label1->setText(message);
    // The label must take the width of its text first, as the box width is worked out from it.
    Label1->adjustSize();
    // The box grows to show a long message (an engine's) whole, and shrinks
    // back to its designed width for a short one.
    const int designed = ClientSizeOf(218, 103).width();
    // With 11 on each side, a label 300 wide gives a box of 322 and an OK button at (322 - 75) / 2
    // = 123; one 100 wide keeps the box at 210 and the button at 65.
    const int wide = qMax(designed, Label1->width() + 2 * 11);
    if (wide != width()) {
        setFixedWidth(wide);
        OKButton->move(wide == designed ? 65 : (wide - OKButton->width()) / 2, OKButton->y());
    }
    Label1->setGeometry((width() - Label1->width()) / 2, 12, Label1->width(), 16);
    if (app.Setting)
        move(app.Setting->pos() + QPoint(76, 170));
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
    // Activation from an earlier showing must not count, or the box could close before it becomes
    // active this time.
    m_wasActive = false;
    QDialog::showEvent(e);
}

void TErrorForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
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
    // Each language's text has its own length, so the label is measured again, and its height is
    // then put back to 16.
    Label1->adjustSize();
    Label1->resize(Label1->width(), 16);
}
