// The main window's controls with their designed places, fonts, texts and hints.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/texts/TextViews.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/Fonts.h"
#include "texts/Transcription.h"
#include "ui/main/LexorinApp.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/RelatedArrows.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/WordPanel.h"
#include "ui/main/KeyFilter.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/TranscriptionBars.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/main/UndoPanel.h"
#include "ui/review/ReviewMode.h"
#include "ui/common/Desktop.h"
#include "ui/common/Widgets.h"
#include "ui/speech/WordSpeech.h"

namespace {

// The 0x80 of maroon stands in the lowest byte, so red is the low byte here and blue the high one.
// A colour written as RRGGBB needs its bytes reversed before it goes in.
const ColorValue Maroon = 0x000080;
const ColorValue Grey = 0x808080;
const ColorValue Olive = 0x008080;

// The Russian literals below reach Qt as raw bytes, so this file has to stay saved in UTF-8, or
// the captions and hints come out garbled.
QString U(const char* s)
{
    return QString::fromUtf8(s);
}

// The size is in pixels, not points: the controls have fixed pixel rectangles, and a point size
// would grow with the screen's resolution setting and overflow them.
QFont PixelFont(const char* face, int px, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f(QString::fromLatin1(face));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Labels draw with WindowText, text views and tables with Text, and buttons with ButtonText.
// Setting all three roles lets one function serve every kind of widget, and changing a copy of the
// palette leaves its other roles as they were.
void SetTextColor(QWidget* w, ColorValue color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    p.setColor(QPalette::Text, ToQColor(color));
    p.setColor(QPalette::ButtonText, ToQColor(color));
    w->setPalette(p);
}

// Text views and tables fill themselves from Base, plain widgets from Window. The automatic fill
// is needed for the latter, since a plain child widget otherwise lets its parent show through.
void SetBackground(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The parent owns the box. Read-only stops typing only; the program can still fill it with
// formatted text.
QTextEdit* RichBox(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* e = Named(new QTextEdit(parent), name, l, t, w, h);
    e->setReadOnly(true);
    e->setAcceptRichText(true);
    return e;
}

// The file name is also the control's object name: "ImageO" loads ":/assets/ImageO.png". A name
// with no such resource gives a null pixmap without an error, so renaming a control means renaming
// its picture too.
QPixmap Asset(const char* file)
{
    return QPixmap(QStringLiteral(":/assets/") + QString::fromLatin1(file) + ".png");
}

}   // namespace

// The labels above the word window, made in this order (the stacking order),
// and the frame of a word in the conspect made just before them.
struct TForm1::WordLabels {
    QLabel* conspectFrame;
    ClickLabel* out;
    ClickLabel* extraOut;
    QLabel* count;
    ClickLabel* usvoeno;
    ClickLabel* related;   // the count of the related words, handed to their arrows
    QLabel* progon;
    QLabel* sameWords;
    // This label and the next get the same rectangle in BuildLabels, so with both visible the
    // later one would cover the earlier.
    QLabel* krug;
    QLabel* eKrug;
};

// The build order follows the pointers: the text areas make WordWindow and the transcription
// panel, the pictures need the labels, and the buttons need both the labels and the transcription
// panel. The panels after them take what those steps made, by pointer or by dereferenced
// reference, so moving a step up would hand over a pointer that is not yet set.
TForm1::TForm1(LexorinApp& app, QWidget* parent)
    : QWidget(parent), app(app), store(app.store), prefs(app.prefs), drill(app.drill), area(app.area),
      m_parts(std::make_unique<Parts>())
{
    setObjectName("TForm1");
    setWindowTitle("Lexorin 4.0");
    resize(DesignedClientWidth, DesignedClientHeight);
    // Qt's minimum size leaves the window frame out, so the frame is taken off the whole window's
    // 756 by 480.
    setMinimumSize(756 - FrameWidth, 480 - FrameHeight);
    // Child widgets inherit this font and the colour below unless they set their own, so a control
    // without a font of its own still matches the window.
    setFont(PixelFont("Times New Roman", 16));
    SetTextColor(this, Maroon);

    // Both structures are filled in two goes, the views by BuildTextAreas and the buttons by
    // BuildButtons. They are complete only after the second call, which is why StudyTexts and
    // MeaningPanel are made after it.
    StudyTextControls texts;
    MeaningControls meaning;
    BuildTextAreas(texts, meaning);
    const WordLabels labels = BuildLabels();
    BuildPictures(labels);
    m_parts->selectors = new DrillSelectors(this);
    QPushButton* next = BuildButtons(texts, meaning, labels);
    m_parts->texts = new StudyTexts(*this, texts);
    m_parts->meaning = new MeaningPanel(*this, meaning, *m_parts->arrows);
    m_parts->review = new ReviewMode(*this, WordWindow->document());
    m_parts->undo = new UndoPanel(*this);
    m_parts->word = new WordPanel(*this, WordWindow);
    m_parts->words = new WordMode(*this, next, *m_parts->arrows);
    // This calls into nearly all the panels, the word mode, marks and arrows among them, so it has
    // to wait until they exist. Its first run also makes the first start's hint over WordWindow.
    RetranslateHints();
    // The tab order looks controls up by object name among the direct children, so each one must
    // have been made and named by now.
    SetReadingOrder();
    ConnectHandlers();
    m_parts->keys = new KeyFilter(*this);
    // Installed on the application, the filter sees the events of every object in the program's
    // main thread, not just this window's. It goes in late because the keys it hands over act on
    // the panels made above.
    qApp->installEventFilter(m_parts->keys);
    FormCreate();
}

// The panels, as the other panels, the windows and the tests reach them.
TranscriptionPanel& TForm1::Transcription()
{
    return *m_parts->transcription;
}
// The window being const does not make the panel const: the caller gets a reference it can change
// the selectors through. Like the other accessors, it can be used only once the constructor has
// made the panel.
DrillSelectors& TForm1::Selectors() const
{
    return *m_parts->selectors;
}
WordMode& TForm1::Words()
{
    return *m_parts->words;
}
WordPanel& TForm1::Word()
{
    return *m_parts->word;
}
RelatedWords& TForm1::Related()
{
    return *m_parts->related;
}
MarkPanel& TForm1::Marks()
{
    return *m_parts->marks;
}
DrillLabels& TForm1::Labels()
{
    return *m_parts->labels;
}
StudyTexts& TForm1::Texts()
{
    return *m_parts->texts;
}
MeaningPanel& TForm1::Meaning()
{
    return *m_parts->meaning;
}
ReviewMode& TForm1::Review()
{
    return *m_parts->review;
}
UndoPanel& TForm1::Undo()
{
    return *m_parts->undo;
}

// This body runs before the members and the child widgets are destroyed, so whatever could call
// back into the window is detached here first.
TForm1::~TForm1()
{
    // The application object may already be gone when the window is destroyed late, and then there
    // is no filter list left to leave.
    if (qApp)
        qApp->removeEventFilter(m_parts->keys);
    // The hooks and the speech filter call into this window; the children they
    // watch outlive this destructor (focus-out while they are torn down), so
    // drop them now.
    app.speech.reset();
    // The search goes through all levels, so hooks on nested widgets are found too. The list is a
    // snapshot: a deleted hook leaves its parent's list of children, but not the one being walked.
    const QList<QObject*> all = findChildren<QObject*>();
    for (QObject* o : all)
        if (auto* hook = dynamic_cast<EventHook*>(o))
            delete hook;
}

// Makes the word window, the transcription panel and the views that share the area below the
// command row. The views overlap on purpose: only TextWindow is left unhidden, and the panels that
// receive them decide which one is seen.
void TForm1::BuildTextAreas(StudyTextControls& texts, MeaningControls& meaning)
{
    WordWindow = RichBox(this, "WordWindow", 149, 28, 280, 75);
    WordWindow->setFont(PixelFont("Times New Roman", 21));
    SetTextColor(WordWindow, 0x000000);
    SetBackground(WordWindow, BackColor());
    WordWindow->setAlignment(Qt::AlignCenter);
    WordWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WordWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The panel takes WordWindow as well as its own label, so the word window has to be made
    // first.
    m_parts->transcription =
        new TranscriptionPanel(*this, Named(new QLabel(this), "TranscriptionWindow", 450, 28, 280, 75),
                               WordWindow);

    // The text and the conspect get identical views, so switching between them moves nothing. Both
    // scroll bars are always on, which keeps the visible area the same size whatever the text, and
    // long lines scroll instead of wrapping.
    auto textView = [this](const char* name) {
        QTextEdit* e = RichBox(this, name, 149, 154, 582, 270);
        e->setFont(PixelFont("Courier New", 13));
        SetTextColor(e, 0x000000);
        SetBackground(e, BackColor());
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setLineWrapMode(QTextEdit::NoWrap);
        // The mouse is over the viewport, not the outer widget, so the arrow has to be set there
        // to replace the text cursor.
        e->viewport()->setCursor(Qt::ArrowCursor);
        e->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
        return e;
    };
    texts.text = textView("TextWindow");
    texts.conspect = textView("ConspectWindow");
    texts.conspect->hide();

    meaning.box = RichBox(this, "DictWindow", 149, 154, 582, 270);
    meaning.box->setFont(PixelFont("Times New Roman", 16, true));
    SetTextColor(meaning.box, 3289730);
    meaning.box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meaning.box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meaning.box->hide();

    texts.grid = Named(new QTableWidget(0, 2, this), "Grid", 149, 205, 582, 138);
    texts.grid->horizontalHeader()->hide();
    texts.grid->verticalHeader()->hide();
    // The headers are hidden but still govern the sizes: columns start 50 pixels wide and rows 26
    // high, including rows added later.
    texts.grid->horizontalHeader()->setDefaultSectionSize(50);
    texts.grid->verticalHeader()->setDefaultSectionSize(26);
    texts.grid->setShowGrid(true);
    texts.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texts.grid->setFont(PixelFont("Times New Roman", 16));
    SetTextColor(texts.grid, 0x000000);
    SetBackground(texts.grid, BackColor());
    texts.grid->setFocusPolicy(Qt::ClickFocus);
    texts.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    texts.grid->hide();

    // A hidden table of one cell with the same font as the meaning box: Times New Roman, 16
    // pixels, bold. Change the two fonts together, or sizes taken from this cell no longer suit
    // the box.
    meaning.measure = Named(new QTableWidget(1, 1, this), "DummyGrid", 149, 162, 572, 80);
    meaning.measure->horizontalHeader()->hide();
    meaning.measure->verticalHeader()->hide();
    meaning.measure->setColumnWidth(0, 550);
    meaning.measure->setRowHeight(0, 60);
    meaning.measure->setFont(PixelFont("Times New Roman", 16, true));
    SetTextColor(meaning.measure, Maroon);
    meaning.measure->hide();

    // Made after the views, it lies above them in the stacking order and covers their upper part
    // when shown.
    texts.fileErrors = Named(new QPlainTextEdit(this), "FileErrorMemo", 149, 154, 582, 190);
    texts.fileErrors->setFont(PixelFont("Arial", 13, true));
    SetTextColor(texts.fileErrors, Maroon);
    SetBackground(texts.fileErrors, BackColor());
    texts.fileErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texts.fileErrors->setReadOnly(true);
    texts.fileErrors->hide();

    texts.symbols = Named(new QLabel(this), "PhoneticSymbols", 222, 235, 240, 22);
    texts.symbols->hide();
    texts.symbolsBW = Named(new QLabel(this), "PhoneticSymbolsBW", 201, 306, 240, 22);
    texts.symbolsBW->hide();
    texts.symbolsPrint = Named(new QLabel(this), "PhoneticSymbolsPrint", 200, 186, 480, 50);
    texts.symbolsPrint->hide();
}

// Each label is made hidden with a text already in it, so nothing is seen until a panel shows it.
// The caller must pass the result on, as the window itself keeps no pointer to these labels.
TForm1::WordLabels TForm1::BuildLabels()
{
    WordLabels made {};
    made.conspectFrame = Named(new QLabel(this), "ConspectFrame", 149, 2, 19, 22);
    made.conspectFrame->setStyleSheet("QLabel { border: 1px solid rgb(168, 168, 168); "
                                      "border-radius: 5px; background: transparent; }");
    made.conspectFrame->hide();
    // The generic parameter hands back the type it was given, so a ClickLabel stays a ClickLabel
    // and goes into its field without a cast.
    auto label = [this](auto* l, const char* name, int x, int y, int w, int h, QFont f, ColorValue color,
                        const char* text) {
        Named(l, name, x, y, w, h);
        l->setFont(f);
        SetTextColor(l, color);
        l->setText(U(text));
        l->hide();
        return l;
    };
    made.out = label(new ClickLabel(this), "OutLabel", 230, 5, 63, 19, PixelFont("Times New Roman", 16, true),
                     Grey, "OutLabel");
    made.extraOut = label(new ClickLabel(this), "ExtraOutLabel", 310, 8, 80, 15,
                          PixelFont("Times New Roman", 13, true), Grey, "ExtraOutLabel");
    made.count = label(new QLabel(this), "CountLabel", 600, 7, 15, 15, PixelFont("Times New Roman", 13, true),
                       Grey, "(3)");
    made.usvoeno = label(new ClickLabel(this), "UsvoenoLabel", 500, 7, 38, 15,
                         PixelFont("Times New Roman", 13, true, false, true), Grey, "упрям.");
    made.usvoeno->setCursor(Qt::PointingHandCursor);
    // The count of the related words, handed to their arrows with them.
    made.related = label(new ClickLabel(this), "StrelkiLabel", 203, 12, 14, 15,
                         PixelFont("Times New Roman", 13, true), Grey, "22");
    made.related->setCursor(Qt::PointingHandCursor);
    made.progon =
        label(new QLabel(this), "ProgonLabel", 571, 6, 30, 16, PixelFont("Arial", 13, true), 8795063, "Prog");
    made.sameWords = label(new QLabel(this), "SameWordsLabel", 403, 9, 42, 14, PixelFont("Arial", 11, true),
                           11228310, "2 слова");
    made.krug = label(new QLabel(this), "KrugLabel", 650, 4, 57, 19,
                      PixelFont("Times New Roman", 16, false, true), Maroon, "2-й круг ");
    made.eKrug = label(new QLabel(this), "EKrugLabel", 650, 4, 57, 19,
                       PixelFont("Times New Roman", 16, false, true), 9210880, "2-й круг ");
    return made;
}

// KindPictures and RelatedArrows come first, because RelatedWords takes the arrows and DrillLabels
// takes both by reference.
void TForm1::BuildPictures(const WordLabels& labels)
{
    // The name serves twice, as object name and as picture file. The label does not scale its
    // pixmap, so a picture larger than the rectangle is cut off.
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
    // All seven arguments have the same type, so two swapped ones would still compile and show the
    // wrong picture for a kind.
    m_parts->kinds = new KindPictures(o, d, i, q, z, g, x, this);
    auto* strelki = picture(new ClickLabel(this), "Strelki", 178, 6, 20, 20,
                            "Родственные слова из дополнительного словника");
    // This arrow and the next share one place, 149,3. The key handler asks for the right one first
    // and for this one only when that is not shown.
    auto* up = picture(new ClickLabel(this), "UpStrelka", 149, 3, 20, 20,
                       "Показать соответствующее слово из основного словника");
    auto* right = picture(new ClickLabel(this), "RightStrelka", 149, 3, 20, 20, "Перейти к этому слову");
    for (QLabel* l : {static_cast<QLabel*>(strelki), static_cast<QLabel*>(up), static_cast<QLabel*>(right)})
        l->setCursor(Qt::PointingHandCursor);
    m_parts->arrows = new RelatedArrows(strelki, labels.related, up, right, this);
    m_parts->related = new RelatedWords(labels.out, labels.extraOut, WordWindow, *m_parts->arrows, *this);
    m_parts->labels =
        new DrillLabels(labels.count, labels.progon, labels.sameWords, labels.krug, labels.eKrug,
                        labels.conspectFrame, {WordWindow}, *m_parts->kinds, *m_parts->arrows, *this);
}

// Buttons that belong to a panel go into the structures or straight into the panel, and the
// window's own ones into members. Only the Next button is returned, because WordMode, made later,
// takes it.
QPushButton* TForm1::BuildButtons(StudyTextControls& texts, MeaningControls& meaning,
                                  const WordLabels& labels)
{
    auto button = [this](const char* name, int x, int y, int w, int h, const char* text, bool enabled) {
        auto* b = Named(new QPushButton(U(text), this), name, x, y, w, h);
        b->setEnabled(enabled);
        // Without this, a button inside a dialog could answer Enter, and some styles would add a
        // frame that takes room from the designed size.
        b->setAutoDefault(false);
        return b;
    };
    // The command row steps by 82 pixels, a width of 70 and a gap of 12: 159, 241, 323 and so on
    // to 651. A wider button would eat into the gap.
    QPushButton* next = button("NextButton", 159, 116, 70, 25, "Вперед", true);
    meaning.meaning = button("MeaningButton", 241, 116, 70, 25, "Значение", false);
    meaning.examples = button("ExampleButton", 323, 116, 70, 25, "Примеры", false);
    texts.novella = button("NovellaButton", 405, 116, 70, 25, "Новелла", false);
    texts.conspectButton = button("ConspectButton", 487, 116, 70, 25, "Конспект", false);
    ClearButton = button("ClearButton", 569, 116, 70, 25, "Очистить", false);
    m_parts->marks =
        new MarkPanel(labels.usvoeno, button("UsvoenoButton", 651, 116, 70, 25, "Пометить", false),
                      WordWindow, *this);
    HelpButton = button("HelpButton", 12, 378, 51, 22, "Справка", true);
    OptionsButton = button("OptionsButton", 67, 378, 41, 22, "Опции", true);
    texts.mainList = button("OSButton", 112, 378, 26, 22, "ОС", false);
    texts.mainList->setToolTip(U("Основной словник"));
    CloseButton = button("CloseButton", 12, 403, 51, 22, "Закрыть", true);
    texts.print = button("PrintButton", 67, 403, 41, 22, "Печать", false);
    texts.additionalList = button("DSButton", 112, 403, 26, 22, "ДС", false);
    texts.additionalList->setToolTip(U("Дополнительный словник"));

    auto bar = [this](const char* name, int x, int y, int w, int h, const char* hint) {
        auto* b = Named(new QToolButton(this), name, x, y, w, h);
        b->setIcon(QIcon(Asset(name)));
        b->setIconSize(QSize(w, h));
        b->setAutoRaise(true);
        // A click on a bar must not take the keyboard focus, since the drill's keys depend on
        // where the focus is.
        b->setFocusPolicy(Qt::NoFocus);
        if (hint)
            b->setToolTip(U(hint));
        b->hide();
        return b;
    };
    // The transcription panel dates from BuildTextAreas and gets its bars only now. All three
    // start at the corner 717,30, so two shown together would overlap.
    m_parts->transcription->HoldBars(
        new TranscriptionBars(bar("OpenBar", 717, 30, 12, 72, "Вывести бокс транскрипции"),
                              bar("OpenBarSmall", 717, 30, 12, 11, "Вывести бокс транскрипции"),
                              bar("CloseBar", 717, 30, 12, 72, "Убрать бокс транскрипции"), this));
    texts.bar = bar("BarBtn", 717, 194, 12, 49, nullptr);
    return next;
}

void TForm1::ConnectHandlers()
{
    connect(ClearButton, &QPushButton::clicked, this, &TForm1::ClearButtonClick);
    // Closing goes through the widget's own close, so the button takes the same path, close event
    // included, as the window frame's cross.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // OptionsButton: see StartUp.cpp (needs the options window).
}
