// The main window's controls with their designed places, fonts, texts and hints.
#include "ui/main/MainWindow.h"
#include "ui/texts/TextViews.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

#include "app/Fonts.h"
#include "drill/WorkList.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/main/TranscriptionBars.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/common/Desktop.h"
#include "ui/common/Widgets.h"

namespace {

const ColorValue Maroon = 0x000080;
const ColorValue Grey = 0x808080;
const ColorValue Olive = 0x008080;

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

QFont PixelFont(const char* face, int px, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QString::fromLatin1(face));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

void SetTextColor(QWidget* w, ColorValue color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    p.setColor(QPalette::Text, ToQColor(color));
    p.setColor(QPalette::ButtonText, ToQColor(color));
    w->setPalette(p);
}

void SetBackground(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QTextEdit* RichBox(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* e = Named(new QTextEdit(parent), name, l, t, w, h);
    e->setReadOnly(true);
    e->setAcceptRichText(true);
    return e;
}

QPixmap Asset(const char* file)
{
    return QPixmap(QStringLiteral(":/assets/") + QString::fromLatin1(file) + ".png");
}

}   // namespace

TForm1::TForm1(LexorinApp& app, QWidget* parent)
    : QWidget(parent), app(app), store(app.store), prefs(app.prefs), drill(app.drill), area(app.area)
{
    setObjectName("TForm1");
    setWindowTitle("Lexorin 4.0");
    resize(DesignedClientWidth, DesignedClientHeight);
    setMinimumSize(756 - FrameWidth, 480 - FrameHeight);
    setFont(PixelFont("Times New Roman", 16));
    SetTextColor(this, Maroon);

    BuildTextAreas();
    BuildPictures(BuildLabels());
    BuildSelectors();
    BuildButtons();
    m_review = new ReviewMode(*this, WordWindow->document());
    m_undo = new UndoPanel(*this);
    RetranslateHints();
    SetReadingOrder();
    ConnectHandlers();
    ConnectTextViews();
    ConnectMeaningAndExamples();
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The hooks and the speech filter call into this window; the children they
    // watch outlive this destructor (focus-out while they are torn down), so
    // drop them now.
    SetSpeech(nullptr);
    const QList<QObject*> all = findChildren<QObject*>();
    for (QObject* o : all)
        if (auto* hook = dynamic_cast<EventHook*>(o))
            delete hook;
}

void TForm1::BuildTextAreas()
{
    WordWindow = RichBox(this, "WordWindow", 149, 28, 280, 75);
    WordWindow->setFont(PixelFont("Times New Roman", 21));
    SetTextColor(WordWindow, 0x000000);
    SetBackground(WordWindow, BackColor());
    WordWindow->setAlignment(Qt::AlignCenter);
    WordWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WordWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_transcription =
        new TranscriptionPanel(*this, Named(new QLabel(this), "TranscriptionWindow", 450, 28, 280, 75),
                               WordWindow);

    auto textView = [this](const char* name) {
        QTextEdit* e = RichBox(this, name, 149, 154, 582, 270);
        e->setFont(PixelFont("Courier New", 13));
        SetTextColor(e, 0x000000);
        SetBackground(e, BackColor());
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setLineWrapMode(QTextEdit::NoWrap);
        e->viewport()->setCursor(Qt::ArrowCursor);
        e->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
        return e;
    };
    TextWindow = textView("TextWindow");
    ConspectWindow = textView("ConspectWindow");
    ConspectWindow->hide();

    DictWindow = RichBox(this, "DictWindow", 149, 154, 582, 270);
    DictWindow->setFont(PixelFont("Times New Roman", 16, true));
    SetTextColor(DictWindow, 3289730);
    DictWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DictWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DictWindow->hide();

    Grid = Named(new QTableWidget(0, 2, this), "Grid", 149, 205, 582, 138);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultSectionSize(50);
    Grid->verticalHeader()->setDefaultSectionSize(26);
    Grid->setShowGrid(true);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setFont(PixelFont("Times New Roman", 16));
    SetTextColor(Grid, 0x000000);
    SetBackground(Grid, BackColor());
    Grid->setFocusPolicy(Qt::ClickFocus);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->hide();

    DummyGrid = Named(new QTableWidget(1, 1, this), "DummyGrid", 149, 162, 572, 80);
    DummyGrid->horizontalHeader()->hide();
    DummyGrid->verticalHeader()->hide();
    DummyGrid->setColumnWidth(0, 550);
    DummyGrid->setRowHeight(0, 60);
    DummyGrid->setFont(PixelFont("Times New Roman", 16, true));
    SetTextColor(DummyGrid, Maroon);
    DummyGrid->hide();

    FileErrorMemo = Named(new QPlainTextEdit(this), "FileErrorMemo", 149, 154, 582, 190);
    FileErrorMemo->setFont(PixelFont("Arial", 13, true));
    SetTextColor(FileErrorMemo, Maroon);
    SetBackground(FileErrorMemo, BackColor());
    FileErrorMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FileErrorMemo->setReadOnly(true);
    FileErrorMemo->hide();

    PhoneticSymbols = Named(new QLabel(this), "PhoneticSymbols", 222, 235, 240, 22);
    PhoneticSymbols->hide();
    PhoneticSymbolsBW = Named(new QLabel(this), "PhoneticSymbolsBW", 201, 306, 240, 22);
    PhoneticSymbolsBW->hide();
    PhoneticSymbolsPrint = Named(new QLabel(this), "PhoneticSymbolsPrint", 200, 186, 480, 50);
    PhoneticSymbolsPrint->hide();

    ConspectFrame = Named(new QLabel(this), "ConspectFrame", 149, 2, 19, 22);
    ConspectFrame->setStyleSheet("QLabel { border: 1px solid rgb(168, 168, 168); "
                                 "border-radius: 5px; background: transparent; }");
    ConspectFrame->hide();
}

ClickLabel* TForm1::BuildLabels()
{
    auto label = [this](auto* l, const char* name, int x, int y, int w, int h, QFont f, ColorValue color,
                        const char* text) {
        Named(l, name, x, y, w, h);
        l->setFont(f);
        SetTextColor(l, color);
        l->setText(U(text));
        l->hide();
        return l;
    };
    OutLabel = label(new ClickLabel(this), "OutLabel", 230, 5, 63, 19, PixelFont("Times New Roman", 16, true),
                     Grey, "OutLabel");
    ExtraOutLabel = label(new ClickLabel(this), "ExtraOutLabel", 310, 8, 80, 15,
                          PixelFont("Times New Roman", 13, true), Grey, "ExtraOutLabel");
    CountLabel = label(new QLabel(this), "CountLabel", 600, 7, 15, 15, PixelFont("Times New Roman", 13, true),
                       Grey, "(3)");
    UsvoenoLabel = label(new ClickLabel(this), "UsvoenoLabel", 500, 7, 38, 15,
                         PixelFont("Times New Roman", 13, true, false, true), Grey, "упрям.");
    UsvoenoLabel->setCursor(Qt::PointingHandCursor);
    // The count of the related words, handed to their arrows with them.
    auto* related = label(new ClickLabel(this), "StrelkiLabel", 203, 12, 14, 15,
                          PixelFont("Times New Roman", 13, true), Grey, "22");
    related->setCursor(Qt::PointingHandCursor);
    ProgonLabel =
        label(new QLabel(this), "ProgonLabel", 571, 6, 30, 16, PixelFont("Arial", 13, true), 8795063, "Prog");
    SameWordsLabel = label(new QLabel(this), "SameWordsLabel", 403, 9, 42, 14, PixelFont("Arial", 11, true),
                           11228310, "2 слова");
    KrugLabel = label(new QLabel(this), "KrugLabel", 650, 4, 57, 19,
                      PixelFont("Times New Roman", 16, false, true), Maroon, "2-й круг ");
    EKrugLabel = label(new QLabel(this), "EKrugLabel", 650, 4, 57, 19,
                       PixelFont("Times New Roman", 16, false, true), 9210880, "2-й круг ");
    return related;
}

void TForm1::BuildPictures(ClickLabel* relatedCount)
{
    auto picture = [this](auto* l, const char* name, int x, int y, int w, int h, const char* hint) {
        Named(l, name, x, y, w, h);
        l->setPixmap(Asset(name));
        l->setToolTip(U(hint));
        l->hide();
        return l;
    };
    // The kinds' pictures, made in this order (the order of the arguments
    // is not the order of evaluation).
    auto* o = picture(new QLabel(this), "ImageO", 730, 191, 20, 22, "Слово из основного словника (ОС)");
    auto* d = picture(new QLabel(this), "ImageD", 727, 137, 20, 22, "Слово из дополнительного словника (ДС)");
    auto* i = picture(new QLabel(this), "ImageI", 726, 111, 20, 22, "Идиома");
    auto* q =
        picture(new QLabel(this), "ImageQ", 731, 163, 20, 22, "Слово для самостоятельного распознавания");
    auto* z = picture(new QLabel(this), "ImageZ", 731, 51, 20, 22,
                      "Слово не для заучивания, а просто для взятия на заметку");
    auto* g = picture(new QLabel(this), "ImageG", 714, 1, 26, 25, "Заведомо известное слово, без перевода");
    auto* x = picture(new QLabel(this), "ImageX", 732, 78, 20, 20, "Неупотребимое слово");
    m_kinds = new KindPictures(o, d, i, q, z, g, x, this);
    auto* strelki = picture(new ClickLabel(this), "Strelki", 178, 6, 20, 20,
                            "Родственные слова из дополнительного словника");
    auto* up = picture(new ClickLabel(this), "UpStrelka", 149, 3, 20, 20,
                       "Показать соответствующее слово из основного словника");
    auto* right = picture(new ClickLabel(this), "RightStrelka", 149, 3, 20, 20, "Перейти к этому слову");
    for (QLabel* l : {static_cast<QLabel*>(strelki), static_cast<QLabel*>(up), static_cast<QLabel*>(right)})
        l->setCursor(Qt::PointingHandCursor);
    m_arrows = new RelatedArrows(strelki, relatedCount, up, right, this);
}

void TForm1::BuildSelectors()
{
    ModeGroup = new RadioGroup(U("Режим"), {U("Слово"), U("Фраза"), U("Прогон")}, this);
    Named(ModeGroup, "ModeGroup", 18, 9, 109, 107);
    ModeGroup->setItemIndex(0);
    FieldGroup = new RadioGroup(U("Охват"), {U("Новеллы"), U("Конспекты"), U("«Упрямые»")}, this);
    Named(FieldGroup, "FieldGroup", 18, 129, 109, 107);
    FieldGroup->setItemIndex(0);

    auto box = [this](QGroupBox* frame, const char* name, int top, bool editable) {
        auto* b = Named(new ElidingComboBox(frame), name, 8, top, 93, 27);
        b->setEditable(editable);
        QFont f = font();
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
    TailGroup = Named(new QGroupBox(U("Хвост"), this), "TailGroup", 20, 254, 109, 52);
    TailBox = box(TailGroup, "TailBox", 16, false);
    TailBox->setMaxVisibleItems(15);
    // The box is narrow for titles like "...NAME/STORY": its list opens as
    // wide as the longest title, and the hint holds the chosen title whole.
    // Measured when the list is about to open (a press on the box), not on
    // every title added while the box is filled.
    auto fitList = [this] {
        QAbstractItemView* list = TailBox->view();
        int widest = 0;
        for (int i = 0; i < TailBox->count(); ++i)
            widest = qMax(widest,
                          qMax(list->fontMetrics().horizontalAdvance(TailBox->itemText(i)),
                               TailBox->fontMetrics().horizontalAdvance(TailBox->itemText(i))));
        list->setMinimumWidth(widest + 2 * list->frameWidth() + 16
                              + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    };
    TailBox->installEventFilter(new EventHook(TailBox, [this, fitList](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            fitList();
            return false;
        }
        if (e->type() != QEvent::ToolTip || TailBox->currentText().isEmpty())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), TailBox->currentText(), TailBox);
        return true;
    }));
    WordGroup = Named(new QGroupBox(U("Материал"), this), "WordGroup", 20, 314, 109, 52);
    WordBox = box(WordGroup, "WordBox", 18, true);
    WordBox->addItems({U(" весь"), U(" из ОС"), U(" из ДС"), U(" идиомы")});
    WordBox->setInsertPolicy(QComboBox::NoInsert);
    // A typed word longer than the drill's longest text (a phrase) finds
    // nothing, and each key would cost more on an ever longer text.
    WordBox->lineEdit()->setMaxLength(PhraseLength);
    WordBox->setCurrentIndex(-1);
}

void TForm1::BuildButtons()
{
    auto button = [this](const char* name, int x, int y, int w, int h, const char* text, bool enabled) {
        auto* b = Named(new QPushButton(U(text), this), name, x, y, w, h);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        return b;
    };
    NextButton = button("NextButton", 159, 116, 70, 25, "Вперед", true);
    MeaningButton = button("MeaningButton", 241, 116, 70, 25, "Значение", false);
    ExampleButton = button("ExampleButton", 323, 116, 70, 25, "Примеры", false);
    NovellaButton = button("NovellaButton", 405, 116, 70, 25, "Новелла", false);
    ConspectButton = button("ConspectButton", 487, 116, 70, 25, "Конспект", false);
    ClearButton = button("ClearButton", 569, 116, 70, 25, "Очистить", false);
    UsvoenoButton = button("UsvoenoButton", 651, 116, 70, 25, "Пометить", false);
    HelpButton = button("HelpButton", 12, 378, 51, 22, "Справка", true);
    OptionsButton = button("OptionsButton", 67, 378, 41, 22, "Опции", true);
    OSButton = button("OSButton", 112, 378, 26, 22, "ОС", false);
    OSButton->setToolTip(U("Основной словник"));
    CloseButton = button("CloseButton", 12, 403, 51, 22, "Закрыть", true);
    PrintButton = button("PrintButton", 67, 403, 41, 22, "Печать", false);
    DSButton = button("DSButton", 112, 403, 26, 22, "ДС", false);
    DSButton->setToolTip(U("Дополнительный словник"));

    auto bar = [this](const char* name, int x, int y, int w, int h, const char* hint) {
        auto* b = Named(new QToolButton(this), name, x, y, w, h);
        b->setIcon(QIcon(Asset(name)));
        b->setIconSize(QSize(w, h));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (hint)
            b->setToolTip(U(hint));
        b->hide();
        return b;
    };
    m_transcription->HoldBars(
        new TranscriptionBars(bar("OpenBar", 717, 30, 12, 72, "Вывести бокс транскрипции"),
                              bar("OpenBarSmall", 717, 30, 12, 11, "Вывести бокс транскрипции"),
                              bar("CloseBar", 717, 30, 12, 72, "Убрать бокс транскрипции"), this));
    BarBtn = bar("BarBtn", 717, 194, 12, 49, nullptr);
}

void TForm1::ConnectHandlers()
{
    connect(ClearButton, &QPushButton::clicked, this, &TForm1::ClearButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TForm1::PrintButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now
            && (now == TextWindow || now == ConspectWindow || now == Grid || TextWindow->isAncestorOf(now)
                || ConspectWindow->isAncestorOf(now) || Grid->isAncestorOf(now)))
            TextWindowEnter();
    });
    // OptionsButton: see StartUp.cpp (needs the options window).
    ConnectDrill();
    ConnectMarks();
    ConnectRelated();
}
