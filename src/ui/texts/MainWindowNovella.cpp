// The novella view, the text-area helpers the views share, and the click that
// brings a word of a text up.
#include "ui/texts/StudyTexts.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedWords.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <new>

#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "texts/Novella.h"
#include "texts/RootWord.h"
#include "texts/TextArea.h"
#include "ui/common/TailItems.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

// The head word FindInNovella looks for. With no current word it is blank. Otherwise HeadWordOf
// gets a lookup to use, in which the root is read by a statement of its own, so HomonymCount is
// taken after the call it is passed to. A database error is reported there and yields a blank head
// word instead of breaking off the view.
HeadWord TextHeadWord(TForm1* form)
{
    if (form->drill.CurrentWord().isEmpty())
        return HeadWord {};
    return HeadWordOf(form->drill.CurrentType(), form->drill.CurrentWord(),
                      form->drill.CurrentTranscription(), [form] {
                          try {
                              const QString root =
                                  RootWordByRootNumber(form->store.db, form->drill.CurrentRoot(),
                                                       form->drill.CurrentTail(), form->area.HomonymCount);
                              return HeadWord {root, form->area.HomonymCount};
                          } catch (const DbError& e) {
                              form->ShowError(e.message());
                              return HeadWord {};
                          }
                      });
}

TextPanelOwners::TextPanelOwners(TForm1& form)
    : form(form), app(form.app), store(form.store), prefs(form.prefs), drill(form.drill), area(form.area)
{
}

// The controls are made elsewhere and only their pointers are kept here; the form is the QObject
// parent and so deletes this object.
StudyTexts::StudyTexts(TForm1& form, const StudyTextControls& c)
    : QObject(&form), TextPanelOwners(form), TextWindow(c.text), ConspectWindow(c.conspect), Grid(c.grid),
      FileErrorMemo(c.fileErrors), PhoneticSymbols(c.symbols), PhoneticSymbolsBW(c.symbolsBW),
      PhoneticSymbolsPrint(c.symbolsPrint), NovellaButton(c.novella), ConspectButton(c.conspectButton),
      OSButton(c.mainList), DSButton(c.additionalList), PrintButton(c.print), BarBtn(c.bar)
{
    // Both connections hang on one signal and run in the order made: printPressed is emitted once
    // PrintButtonClick has returned, also when the dialog was cancelled.
    connect(PrintButton, &QPushButton::clicked, this, &StudyTexts::PrintButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &StudyTexts::printPressed);
    // The signal covers the whole application, and `now` is null when the focus leaves it.
    // Descendants count too, since the focus can sit on a child of a view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now
            && (now == TextWindow || now == ConspectWindow || now == Grid || TextWindow->isAncestorOf(now)
                || ConspectWindow->isAncestorOf(now) || Grid->isAncestorOf(now)))
            TextWindowEnter();
    });
    ConnectTextViews();
}

void StudyTexts::ConnectTextViews()
{
    connect(NovellaButton, &QPushButton::clicked, this, &StudyTexts::NovellaButtonClick);
    connect(OSButton, &QPushButton::clicked, this, &StudyTexts::OSButtonClick);
    connect(DSButton, &QPushButton::clicked, this, &StudyTexts::DSButtonClick);
    connect(ConspectButton, &QPushButton::clicked, this, &StudyTexts::ConspectButtonClick);
    connect(BarBtn, &QToolButton::clicked, this, &StudyTexts::BarBtnClick);
    connect(this, &StudyTexts::textWindowMouseDownRequested, this, &StudyTexts::TextWindowMouseDown);
    // The window was resized while the conspect is on show: draw it anew.
    connect(this, &StudyTexts::conspectRedrawRequested, this, [this] {
        // Clearing first sets ShownText back to ShownNone, so the conspect is not taken for one
        // already on show.
        TextWindowClear();
        ConspectButtonClick();
    });

    // A left press in a text view (the meaning panel's: MeaningPanel).
    for (QTextEdit* view : {TextWindow, ConspectWindow}) {
        // Mouse events of a scroll area arrive at its viewport, so the hook sits there. The answer
        // of TextWindowMouseDown is passed on: true keeps the press from the text box.
        view->viewport()->installEventFilter(new EventHook(view, [this, view](QObject*, QEvent* e) {
            if (e->type() == QEvent::MouseButtonPress) {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton)
                    return TextWindowMouseDown(view, m->position().toPoint());
            }
            return false;
        }));
    }

    // The conspect grid.
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Without tracking, moves would be reported only while a button is held down.
    Grid->setMouseTracking(true);
    Grid->viewport()->installEventFilter(new EventHook(Grid, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton)
                GridMouseUp(m->position().toPoint());
        } else if (e->type() == QEvent::MouseMove) {
            GridMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint());
        }
        return false;
    }));
    // Keys and focus changes go to the grid itself, not to its viewport, hence a second hook.
    // GridKeyPress decides whether a key is used up; the loss of focus is passed on.
    Grid->installEventFilter(new EventHook(Grid, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::KeyPress)
            return GridKeyPress(static_cast<QKeyEvent*>(e)->key());
        if (e->type() == QEvent::FocusOut)
            GridExit();
        return false;
    }));
}

bool StudyTexts::ConspectCoverage() const
{
    return form.Selectors().FieldIndex() == 1;
}

// Gives the tail whose text is to be shown: the current word's, or without a word the one chosen
// in the selectors. The tooltip is more than a hint: ClearTextOfOtherTail compares it later to
// tell which tail the text belongs to.
QString StudyTexts::TextViewTail()
{
    if (!drill.CurrentWord().isEmpty()) {
        TextWindow->setToolTip(drill.CurrentTail());
        return drill.CurrentTail();
    }
    const QString stem = form.Selectors().TailName(form.Selectors().TailIndex());
    TextWindow->setToolTip(stem);
    return stem;
}

// A tail names a folder of the data folder: only lower-case Latin letters and
// digits are taken, anything else is reported as a missing file.
static bool IsTailFolderName(const QString& tail)
{
    // An empty name would pass the loop below, so it is refused first.
    if (tail.isEmpty())
        return false;
    // "ab12" passes; "Ab", "a b" and "a/b" fail at the first character outside both ranges.
    for (QChar c : tail)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// Reads FN into P if the tail can be a folder name. A refused tail ends like a missing file: P is
// emptied, the file reported if a handler is set, and false returned.
bool StudyTexts::ReadViewFile(const QString& tail, const QString& FN, QString& P)
{
    if (IsTailFolderName(tail))
        return store.readAndMerge(FN, P);
    P.clear();
    if (store.fileMissing)
        store.fileMissing(FN);
    return false;
}

// Runs a view and catches only the lack of memory; other exceptions pass through. TextWindowClear
// resets ShownText, so the next press builds the view from the start.
void StudyTexts::GuardedView(const std::function<void()>& view)
{
    try {
        view();
    } catch (const std::bad_alloc&) {
        // What the view had built goes with it.
        area.ShownWordMap.clear();
        area.NovellaLinks.clear();
        area.ConspectRows.clear();
        area.SelectedConspectRow = -1;
        TextWindowClear();
        TextWindow->hide();
        form.ShowError(Tr(prefs.RussianInterface, "Не хватило памяти, чтобы показать этот текст.",
                          "Not enough memory to show this text."));
    }
}

void StudyTexts::NovellaButtonClick()
{
    GuardedView([this] { OpenNovella(); });
}

// Works in two steps: loading, skipped when the novella is already on show, and finding the
// current word, which is done on both paths.
void StudyTexts::OpenNovella()
{
    if (area.ShownText != 1) {
        // The text window takes the view.
        HideConspect();
        TextWindow->hide();
        TextWindow->clear();
        SetTextViewLook(TextWindow);
        const QString tail = TextViewTail();
        // Set before the file is read; if the read fails, TextWindowClear below takes it back.
        area.ShownText = 1;
        NovellaButton->setEnabled(false);
        for (QPushButton* b : {ConspectButton, PrintButton})
            b->setEnabled(true);
        form.SetClearEnabled(true);
        if (drill.CurrentWord().isEmpty())
            form.DisableWordButtons();

        // The file.
        area.ShownFile = NovellaFile(tail);
        QString P;
        if (!ReadViewFile(tail, area.ShownFile, P)) {
            // Nothing is shown: the view is closed again, so that the
            // buttons do not stay as if the novella were there.
            TextWindowClear();
            TextWindow->hide();
            return;
        }

        // Header, body, runs, links and the click map; a long story
        // takes a while.
        WaitCursor wait;
        // The parsed view ends with this block. What later clicks and searches need, the links,
        // the length and the click map, is kept in `area`.
        const NovellaView v = ParseNovella(P);
        area.ShownTailTitle = v.ShownTailTitle;
        area.ShownHeading = v.ShownHeading;
        area.NovellaLinks = v.NovellaLinks;
        area.ShownTextLength = v.ShownTextLength;
        area.ShownWordMap = v.map;
        ShowParsedText(prefs, TextWindow, v);

        TextWindow->show();
        TextWindow->setFocus();
    }
    if (TextWindow->isHidden())
        return;

    // Finding the word.
    NovellaView links;
    // Only the links and the length are filled in again, as the search must also work when nothing
    // was parsed in this call.
    links.NovellaLinks = area.NovellaLinks;
    links.ShownTextLength = area.ShownTextLength;
    const TextTarget t = FindInNovella(links, TextHeadWord(&form));
    TextWindow->setFocus();
    // The count includes the closing paragraph mark, so the last caret position is one less: "abc"
    // counts 4 and ends at 3.
    const int end = int(TextWindow->document()->characterCount()) - 1;
    QTextCursor c = TextWindow->textCursor();
    // ensureCursorVisible scrolls no further than it must. Going to the end of the text first
    // makes the view scroll back up to the word, which then stands near the top with its following
    // text in sight, not at the lower edge.
    if (c.position() < t.position) {
        c.setPosition(qBound(0, area.ShownTextLength, end));
        TextWindow->setTextCursor(c);
        TextWindow->ensureCursorVisible();
    }
    // Position 0 leaves a bare caret at the top. Otherwise the word is selected: position 120 and
    // length 5 give 120 to 125, cut at `end` if the text is shorter.
    c.setPosition(qBound(0, t.position, end));
    if (t.position != 0)
        c.setPosition(qBound(0, t.position + t.selectionLength, end), QTextCursor::KeepAnchor);
    TextWindow->setTextCursor(c);
    TextWindow->ensureCursorVisible();
}

// Handles a click, or Enter sent on by TextWindowKeyPress. True means that the press is used up.
bool StudyTexts::TextWindowMouseDown(QTextEdit* view, QPoint position)
{
    // Emptied before the cell is read, so a click beside a word leaves no index of an earlier one.
    area.LookupIndex.clear();
    // A click puts the caret where it lands; the map is read at the text
    // window's caret whichever view was clicked.
    if (view == TextWindow)
        TextWindow->setTextCursor(TextWindow->cursorForPosition(position));
    const CaretCell at = CaretCellOf(TextWindow);
    const WordMapClick click =
        InterpretWordMapCell(area.ShownWordMap.cell(at.line, at.column), area.ShownText);
    switch (click.kind) {
    case WordMapClick::Nothing:
        return false;
    case WordMapClick::SectionSwitch:
        // The rebuilt text has its caret at the top; the text box must not
        // handle the same press again and move it into the new text.
        ShowDS(click.GXZ);
        return true;
    case WordMapClick::Word:
        // Both are stored before the call, which takes no arguments.
        area.LookupWord = click.LookupWord;
        area.LookupIndex = click.LookupIndex;
        form.Words().ShowLookedUpWord();
        return false;
    }
    return false;
}
