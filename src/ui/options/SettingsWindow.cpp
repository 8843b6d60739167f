// The options window: its controls, captions and the small handlers.
#include "ui/options/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/MaskedForm.h"
#include "ui/common/Placeholders.h"
#include "ui/common/SmallForms.h"
#include "ui/common/TailItems.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Windows.h"

namespace {

// Returns the same pointer with its own type, so a control can be created, named and placed in one
// expression. The position is relative to the control's parent: for the boxes in PolePoiska, to
// that frame.
template <class W> W* Placed(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// The object name is also the name of the image resource: "ImageQ" loads ":/assets/ImageQ.png".
// Renaming a picture therefore means renaming its file. Retranslate does not touch the hints,
// which stay in English.
QLabel* Picture(QWidget* parent, const char* name, int left, int top, int width, int height, const char* hint)
{
    auto* l = Placed(new QLabel(parent), name, left, top, width, height);
    l->setPixmap(QPixmap(QStringLiteral(":/assets/") + QString::fromLatin1(name) + ".png"));
    l->setToolTip(QString::fromLatin1(hint));
    return l;
}

}   // namespace

// A fixed single border with the system menu only.
static constexpr Qt::WindowFlags OptionsFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

TSetting::TSetting(LexorinApp& app, QWidget* parent) : QWidget(parent, OptionsFlags), app(app)
{
    setObjectName("TSetting");
    setWindowTitle("Lexorin - Options");
    setProperty("EscOwn", true);   // Esc presses NoneButton (keyPressEvent)
    setFixedSize(ClientSizeOf(354, 341));
    // The font is set before BuildControls, which takes font() as its normal face, and Retranslate
    // comes last because it writes to controls that must already exist.
    setFont(FontN("MS Sans Serif", 768));
    BuildControls();
    Retranslate();
}

// Controls get their starting values before any signal is connected, so no handler runs during
// construction. The parent of each control owns it, and nothing here needs deleting by hand.
void TSetting::BuildControls()
{
    const QFont normal = font();
    const QFont bold = FontN("MS Sans Serif", 768, true);
    const QFont large = FontN("MS Sans Serif", 960);

    // The search field: coverage, vocabularies, mark exclusions, special kinds.
    PolePoiska = Placed(new QGroupBox(this), "PolePoiska", 8, 4, 198, 212);
    // Children inherit the frame's font, so the bold title would make the boxes inside bold too.
    // That is why the radios and captioned check boxes get the normal font one by one.
    PolePoiska->setFont(bold);
    auto box = [&](const char* name, int top, bool on) {
        auto* b = Placed(new QCheckBox(PolePoiska), name, 10, top, 182, 18);
        b->setFont(normal);
        b->setChecked(on);
        return b;
    };
    NovellaBox = Placed(new QRadioButton(PolePoiska), "NovellaBox", 10, 20, 182, 18);
    ConspectBox = Placed(new QRadioButton(PolePoiska), "ConspectBox", 10, 38, 182, 18);
    for (QRadioButton* r : {NovellaBox, ConspectBox})
        r->setFont(normal);
    NovellaBox->setChecked(true);
    OSBox = box("OSBox", 62, true);
    DSBox = box("DSBox", 80, true);
    IdiomBox = box("IdiomBox", 98, true);
    KromeUsvoennogoBox = box("KromeUsvoennogoBox", 122, true);
    KromeStubbornBox = box("KromeStubbornBox", 140, false);

    // These boxes carry no caption; the picture beside each one takes its place. A box is 18 wide
    // and its picture starts where it ends: ZCheck at 56 has ImageZ at 74.
    auto kind = [&](const char* name, int left, bool on) {
        auto* b = Placed(new QCheckBox(PolePoiska), name, left, 172, 18, 18);
        b->setChecked(on);
        return b;
    };
    QCheck = kind("QCheck", 10, true);
    ImageQ = Picture(PolePoiska, "ImageQ", 28, 170, 20, 22, "not translated");
    ZCheck = kind("ZCheck", 56, false);
    ImageZ = Picture(PolePoiska, "ImageZ", 74, 170, 20, 22, "for reference");
    GCheck = kind("GCheck", 102, false);
    ImageG = Picture(PolePoiska, "ImageG", 120, 168, 26, 25, "very common");
    XCheck = kind("XCheck", 152, false);
    ImageX = Picture(PolePoiska, "ImageX", 170, 171, 20, 20, "unnecessary");

    // The tails.
    TailsBox = Placed(new QListWidget(this), "TailsBox", 214, 10, 124, 170);
    AllButton = Placed(new QPushButton(this), "AllButton", 214, 184, 60, 22);
    NoneButton = Placed(new QPushButton(this), "NoneButton", 278, 184, 60, 22);
    // The tail list starts empty, so there is nothing to uncheck yet.
    NoneButton->setEnabled(false);
    UbrannoeButton = Placed(new QPushButton(this), "UbrannoeButton", 214, 210, 60, 22);
    StubbornButton = Placed(new QPushButton(this), "StubbornButton", 278, 210, 60, 22);

    // Phrase limit and saving.
    FrazeLimitBox = Placed(new QCheckBox(this), "FrazeLimitBox", 12, 238, 236, 20);
    FrazeLimitBox->setFont(bold);
    FrazeLimitNumber = Placed(new QComboBox(this), "FrazeLimitNumber", 250, 236, 40, 22);
    // SearchFieldPart computes the limit as index plus one and never reads the text, so the
    // entries must stay consecutive from 1. Index 2 is the starting limit of 3.
    FrazeLimitNumber->addItems({"1", "2", "3", "4", "5"});
    FrazeLimitNumber->setCurrentIndex(2);
    // The number shows only while FrazeLimitBox is checked, and that box starts unchecked.
    FrazeLimitNumber->hide();
    SaveBox = Placed(new QCheckBox(this), "SaveBox", 12, 260, 200, 20);
    SaveBox->setFont(bold);
    SaveBox->setChecked(true);

    // The command row.
    OKButton = Placed(new QPushButton(this), "OKButton", 8, 284, 60, 24);
    CancelButton = Placed(new QPushButton(this), "CancelButton", 72, 284, 62, 24);
    DefaultButton = Placed(new QPushButton(this), "DefaultButton", 138, 284, 62, 24);
    FontButton = Placed(new QPushButton(this), "FontButton", 204, 284, 66, 24);
    TailsButton = Placed(new QPushButton(this), "TailsButton", 274, 284, 64, 24);
    SyncButton = Placed(new QPushButton(this), "SyncButton", 214, 259, 124, 22);
    connect(SyncButton, &QPushButton::clicked, this, &TSetting::SyncButtonClick);
    // OKButton is not in this list and keeps the window's own font.
    for (QPushButton* b : {CancelButton, DefaultButton, FontButton, TailsButton})
        b->setFont(large);

    // Check boxes run their handlers also when this window's own operations
    // change them; radio buttons only when they are turned on; TailsBox only
    // for the learner's clicks (code changes are made with signals blocked).
    connect(NovellaBox, &QRadioButton::toggled, this, [this](bool on) {
        // Switching coverage toggles both radios, one off and one on. Acting on the one turned on
        // renews the marked-words list once per switch.
        if (on)
            NovellaBoxClick();
    });
    connect(ConspectBox, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ConspectBoxClick();
    });
    for (QCheckBox* b : {QCheck, ZCheck, GCheck, XCheck, OSBox, DSBox, IdiomBox})
        connect(b, &QCheckBox::toggled, this, &TSetting::RenewRemovedList);
    connect(FrazeLimitBox, &QCheckBox::toggled, this, &TSetting::FrazeLimitBoxClick);
    // itemChanged also fires when code sets a check mark. An unblocked change would set
    // TailsTouched, and OK would then treat the window as changed by the learner.
    connect(TailsBox, &QListWidget::itemChanged, this, [this] { TailsBoxClick(); });
    connect(AllButton, &QPushButton::clicked, this, &TSetting::AllButtonClick);
    connect(NoneButton, &QPushButton::clicked, this, &TSetting::NoneButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TSetting::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSetting::CancelButtonClick);
    connect(DefaultButton, &QPushButton::clicked, this, &TSetting::DefaultButtonClick);
    connect(FontButton, &QPushButton::clicked, this, &TSetting::FontButtonClick);
    connect(TailsButton, &QPushButton::clicked, this, &TSetting::TailsButtonClick);
    connect(UbrannoeButton, &QPushButton::clicked, this, &TSetting::UbrannoeButtonClick);
    connect(StubbornButton, &QPushButton::clicked, this, &TSetting::StubbornButtonClick);
}

// Can be called again at any time after BuildControls: it only replaces texts and leaves the state
// of the boxes alone.
void TSetting::Retranslate()
{
    TailsBox->setAccessibleName(Tr(app.prefs.RussianInterface, "Хвосты поиска", "Tails of the search"));
    PolePoiska->setTitle(UiText("options.PolePoiska", app.prefs.RussianInterface));
    // QAbstractButton is the common base of the radios, check boxes and push buttons, so one table
    // and one loop serve them all. A new captioned control needs a row here to follow the
    // language.
    const QList<QPair<QAbstractButton*, const char*>> texts = {
        {NovellaBox, "options.NovellaBox"},
        {ConspectBox, "options.ConspectBox"},
        {OSBox, "options.OSBox"},
        {DSBox, "options.DSBox"},
        {IdiomBox, "options.IdiomBox"},
        {KromeUsvoennogoBox, "options.KromeUsvoennogoBox"},
        {KromeStubbornBox, "options.KromeStubbornBox"},
        {AllButton, "options.AllButton"},
        {NoneButton, "options.NoneButton"},
        {FrazeLimitBox, "options.FrazeLimitBox"},
        {SaveBox, "options.SaveBox"},
        {CancelButton, "options.CancelButton"},
        {FontButton, "options.FontButton"},
        {TailsButton, "options.TailsButton"},
        {UbrannoeButton, "options.UbrannoeButton"},
        {StubbornButton, "options.StubbornButton"},
    };
    for (const auto& t : texts)
        t.first->setText(UiText(t.second, app.prefs.RussianInterface));
    SyncButton->setText(Tr(app.prefs.RussianInterface, "Синхронизация...", "Sync..."));
    OKButton->setText(QStringLiteral("OK"));
    DefaultButton->setText(QStringLiteral("Default"));
}

// Entries must be added in the order of the tail box, because SettingTheValues finds a tail's row
// by its position there. TailsBox owns the item once it is added, and clearing the list deletes
// it.
void TSetting::AddTail(const QString& title, const QString& name)
{
    QListWidgetItem* item = NewTailItem(title, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    const QSignalBlocker block(TailsBox);
    TailsBox->addItem(item);
}

// An empty list gives 0, which also equals its count; callers that compare the two must expect
// "none" and "all" to be true together.
int TSetting::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < TailsBox->count(); ++i)
        if (TailsBox->item(i)->checkState() == Qt::Checked)
            ++n;
    return n;
}

// Signals are blocked so that a list of 20 tails does not run TailsBoxClick up to 20 times. In
// return, the caller has to set the two buttons and renew the marked-words list itself.
static void CheckAll(QListWidget* box, bool on)
{
    const QSignalBlocker block(box);
    for (int i = 0; i < box->count(); ++i)
        box->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Besides the button, SettingTheValues and DefaultButtonClick call this, so it must not depend on
// the button being enabled.
void TSetting::AllButtonClick()
{
    CheckAll(TailsBox, true);
    NoneButton->setEnabled(true);
    AllButton->setEnabled(false);
    RenewRemovedList();
}

// SettingTheValues also calls this when the tail box stands on the list entry and no partial
// selection is worth keeping, so the learner starts from an empty list.
void TSetting::NoneButtonClick()
{
    CheckAll(TailsBox, false);
    AllButton->setEnabled(true);
    NoneButton->setEnabled(false);
    RenewRemovedList();
}

// Each button is enabled only if it would change something. With 8 tails, 3 checked enable both, 0
// disable NoneButton and 8 disable AllButton.
void TSetting::TailsBoxClick()
{
    TailsTouched = true;
    const int n = checkedCount();
    NoneButton->setEnabled(n > 0);
    AllButton->setEnabled(n < TailsBox->count());
    RenewRemovedList();
}

void TSetting::NovellaBoxClick()
{
    // The radios share their frame, so turning one on turned the other off.
    RenewRemovedList();
}

void TSetting::ConspectBoxClick()
{
    RenewRemovedList();
}

// Turning the limit on starts again from 3, whatever was selected before. Code that restores
// another number must set it after the box, as FormClose does, or block the box's signals, as
// ApplySettings does.
void TSetting::FrazeLimitBoxClick()
{
    if (FrazeLimitBox->isChecked()) {
        FrazeLimitNumber->setCurrentIndex(2);
        FrazeLimitNumber->show();
    } else {
        FrazeLimitNumber->hide();
    }
}

// Only this window's controls change here. The main window's selectors follow on OK, and closing
// in any other way restores the saved options.
void TSetting::DefaultButtonClick()
{
    // AllButtonClick below checks the tails with signals blocked, so TailsTouched is not set. This
    // flag tells OKButtonClick that the tails may differ; it matters only when the tail box is not
    // already on entry 0.
    DefaultsPressed = true;
    NovellaBox->setChecked(true);
    OSBox->setChecked(true);
    DSBox->setChecked(true);
    IdiomBox->setChecked(true);
    QCheck->setChecked(true);
    ZCheck->setChecked(false);
    GCheck->setChecked(false);
    XCheck->setChecked(false);
    KromeUsvoennogoBox->setChecked(true);
    KromeStubbornBox->setChecked(false);
    FrazeLimitBox->setChecked(false);
    // toggled fires only when the state changes, so the number is hidden here even if
    // FrazeLimitBox was already unchecked.
    FrazeLimitNumber->hide();
    SaveBox->setChecked(true);
    // Coming last, this renews the marked-words list once all the boxes hold their defaults, even
    // if none of them had to change.
    AllButtonClick();
}

// Handlers call this freely, also from code that changes several boxes in a row; while the browser
// is absent or hidden it costs nothing.
void TSetting::RenewRemovedList()
{
    if (!app.MaskedForm || !app.MaskedForm->isVisible())
        return;
    RenewMaskedFormQuery();
}

// A browser that does not follow the search field keeps its list, since these boxes do not affect
// it.
void TSetting::RenewMaskedFormQuery()
{
    // The browser's chosen list, when it follows the search field.
    if (!app.MaskedForm || !app.MaskedForm->FollowsSearchField())
        return;
    app.MaskedForm->Refresh();
}

// The list is selected before the window is shown, so it does not appear with the previous one.
// The browser keeps its own horizontal position and takes the top edge of this window: with this
// one at y = 120, it moves to 120 too.
void TSetting::UbrannoeButtonClick()
{
    if (!app.MaskedForm)
        return;
    app.MaskedForm->SelectList(1);
    app.MaskedForm->show();
    app.MaskedForm->raise();
    app.MaskedForm->move(app.MaskedForm->x(), y());
}

// Works like UbrannoeButtonClick, but with list 2, the stubborn words.
void TSetting::StubbornButtonClick()
{
    if (!app.MaskedForm)
        return;
    app.MaskedForm->SelectList(2);
    app.MaskedForm->show();
    app.MaskedForm->raise();
    app.MaskedForm->move(app.MaskedForm->x(), y());
}

// The font window opens slightly inside this one, 5 to the right and 25 down from its corner. It
// does not outlive this window, as FormClose closes it.
void TSetting::FontButtonClick()
{
    if (!app.FontForm)
        return;
    app.FontForm->move(pos() + QPoint(5, 25));
    app.FontForm->show();
    app.FontForm->raise();
}

// Unlike the font window, the tails window is not closed by FormClose.
void TSetting::TailsButtonClick()
{
    if (app.TailsForm)
        app.TailsForm->Open();
}

void TSetting::keyPressEvent(QKeyEvent* e)
{
    // NoneButton is the window's cancel button.
    if (e->key() == Qt::Key_Escape) {
        // click() does nothing on a disabled button, so Esc has no effect when NoneButton is off.
        // The event is accepted either way and goes no further, and the window stays open.
        NoneButton->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
