// The text area's clearing, buttons, layout, fonts and texts.
#include "ui/texts/StudyTexts.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "drill/Drill.h"
#include "texts/TextArea.h"
#include "texts/Transcription.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/MeaningForm.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/common/Widgets.h"

namespace {

// Whether the focus is on `w` or inside it. isAncestorOf does not count the widget itself, hence
// the first test; a null focus gives false.
bool Within(const QWidget* w, const QWidget* focus)
{
    return focus && (focus == w || w->isAncestorOf(focus));
}

}   // namespace

void StudyTexts::HideConspect()
{
    Grid->hide();
    ConspectWindow->hide();
    BarBtn->hide();
}

// Empties the view and marks nothing as shown, but tells neither the form nor the print button;
// the callers see to that. The word map and the links in `area` stay as they were.
void StudyTexts::ClearView()
{
    HideConspect();
    TextWindow->clear();
    QPalette p = TextWindow->palette();
    p.setColor(QPalette::Base, BackColor());
    TextWindow->setPalette(p);
    TextWindow->setToolTip(QString());
    area.ShownText = ShownNone;
}

// The full clearing. ShownText is already ShownNone when the form is told.
void StudyTexts::TextWindowClear()
{
    ClearView();
    form.FollowTextCleared();
    PrintButton->setEnabled(false);
}

// Called when the focus enters a text view or the grid. The panel goes, but the meaning still
// counts as shown while the detached window is visible; that window may not exist yet.
void StudyTexts::TextWindowEnter()
{
    form.Meaning().DictWindowHide();
    if (!(app.MeaningForm && app.MeaningForm->isVisible()))
        drill.SetMeaningShown(false);
}

// The tooltip holds the tail that TextViewTail stored, so a text of the same tail stays. Unlike
// TextWindowClear, this does not call FollowTextCleared.
void StudyTexts::ClearTextOfOtherTail(const QString& tail)
{
    if (tail == TextWindow->toolTip())
        return;
    ClearView();
    form.Meaning().HideOfOtherWord();
    PrintButton->setEnabled(false);
}

// Forgets which tail the text belongs to: the next ClearTextOfOtherTail with a tail that is not
// empty then clears the view.
void StudyTexts::ClearTextHint()
{
    TextWindow->setToolTip(QString());
}

// The conspect is recognised by its grid, which HideConspect hides.
bool StudyTexts::TextShown() const
{
    return !TextWindow->document()->isEmpty() || !Grid->isHidden();
}

// Only the text goes. ShownText and the tail in the tooltip stay, so this does not close a view as
// ClearView does.
void StudyTexts::EmptyText()
{
    TextWindow->clear();
}

// Makes Enter act as a click at the caret. cursorRect is in viewport coordinates, as the mouse
// positions are, so both take the same path through TextWindowMouseDown.
bool StudyTexts::TextWindowKeyPress(QObject* watched, int key)
{
    if (watched != TextWindow && watched != ConspectWindow)
        return false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto* view = static_cast<QTextEdit*>(watched);
    emit textWindowMouseDownRequested(view, view->cursorRect().center());
    return true;
}

void StudyTexts::SetTextButtonsEnabled(bool on)
{
    for (QPushButton* b : {NovellaButton, ConspectButton, OSButton, DSButton})
        b->setEnabled(on);
}

void StudyTexts::SetStoryButtonsEnabled(bool on)
{
    NovellaButton->setEnabled(on);
    ConspectButton->setEnabled(on);
}

void StudyTexts::SetListButtonsEnabled(bool on)
{
    OSButton->setEnabled(on);
    DSButton->setEnabled(on);
}

void StudyTexts::SetPrintEnabled(bool on)
{
    PrintButton->setEnabled(on);
}

void StudyTexts::PressNovella()
{
    if (NovellaButton->isEnabled())
        NovellaButton->click();
}

void StudyTexts::PressConspect()
{
    if (ConspectButton->isEnabled())
        ConspectButton->click();
}

void StudyTexts::PressPrint()
{
    if (PrintButton->isVisible() && PrintButton->isEnabled())
        PrintButton->click();
}

bool StudyTexts::InText(const QWidget* focus) const
{
    return Within(TextWindow, focus);
}

bool StudyTexts::InGrid(const QWidget* focus) const
{
    return Within(Grid, focus);
}

void StudyTexts::SetFileReport(const QString& text)
{
    FileErrorMemo->setPlainText(text);
}

void StudyTexts::HideFileErrors()
{
    if (!FileErrorMemo->isHidden())
        FileErrorMemo->hide();
}

bool StudyTexts::ShowFileErrors()
{
    if (FileErrorMemo->document()->isEmpty())
        return false;
    FileErrorMemo->show();
    // The report shares its rectangle with the two text views (LayOut), so it has to be brought in
    // front of them.
    FileErrorMemo->raise();
    return true;
}

void StudyTexts::SetPhoneticStrips(const QImage& screen)
{
    PhoneticSymbols->setPixmap(QPixmap::fromImage(screen));
    PhoneticSymbolsBW->setPixmap(QPixmap(PhoneticSymbolsBWPath));
    PhoneticSymbolsPrint->setPixmap(QPixmap(PhoneticSymbolsPrintPath));
}

void StudyTexts::PlaceButtons(int novellaLeft, int conspectLeft, int top, int width)
{
    NovellaButton->setGeometry(novellaLeft, top, width, 25);
    ConspectButton->setGeometry(conspectLeft, top, width, 25);
}

void StudyTexts::LayOut(const QRect& box, const QRect& grid)
{
    for (QWidget* w : {static_cast<QWidget*>(TextWindow), static_cast<QWidget*>(ConspectWindow),
                       static_cast<QWidget*>(FileErrorMemo)})
        w->setGeometry(box);
    // Conspect word list under the conspect text.
    Grid->setGeometry(grid);
    // Rows are 26 pixels high at 12 points and grow in step: 14 points give 30.33, rounded to 30.
    Grid->verticalHeader()->setDefaultSectionSize(
        int(std::nearbyint(prefs.ScreenVariableFont.font.pointSizeF() * 26 / 12)));
    // Column 1 takes what column 0 leaves, less 2 pixels: a viewport of 400 and a first column of
    // 120 leave 278. It comes after setGeometry because the viewport's width depends on it.
    Grid->setColumnWidth(1, Grid->viewport()->width() - Grid->columnWidth(0) - 2);
}

void StudyTexts::LayOutBar(int left, int top)
{
    BarBtn->setGeometry(left, top, 12, 49);
}

void StudyTexts::RedrawShownConspect()
{
    if (!Grid->isHidden())
        emit conspectRedrawRequested();
}

void StudyTexts::MakeRoomAbove(int top)
{
    for (QWidget* w : {static_cast<QWidget*>(TextWindow), static_cast<QWidget*>(ConspectWindow),
                       static_cast<QWidget*>(FileErrorMemo)}) {
        const QRect g = w->geometry();
        // QRect::bottom() is the last row inside, hence the + 1. A box at 100 with height 200
        // moved to 150 becomes 150 high and keeps its lower edge. Below 40 the height is held at
        // 40, and the box then reaches past the old edge.
        w->setGeometry(g.x(), top, g.width(), std::max(40, g.bottom() + 1 - top));
    }
}

void StudyTexts::SetPointSizes()
{
    SetPointSizeFromN({NovellaButton, ConspectButton}, 1056);
    SetPointSizeFromN({OSButton, PrintButton, DSButton}, 864);
    SetPointSizeFromN({TextWindow, FileErrorMemo}, 960);
    SetPointSizeFromN({Grid}, 1152);
}

// The grid takes family and size, the text window only the family; its point size stays as it was.
void StudyTexts::ApplyScreenFaces()
{
    {
        QFont f = Grid->font();
        f.setFamily(prefs.ScreenVariableFont.font.family());
        f.setPointSize(prefs.ScreenVariableFont.font.pointSize());
        Grid->setFont(f);
    }
    {
        QFont f = TextWindow->font();
        f.setFamily(prefs.ScreenFixedFont.font.family());
        TextWindow->setFont(f);
    }
}

void StudyTexts::ShowInNewFonts()
{
    // Kept now, because TextWindowClear below resets it.
    const int shown = area.ShownText;
    // The grid's rows follow the proportional font's size.
    const int size = prefs.ScreenVariableFont.font.pointSize();
    const int rowHeight = int(std::nearbyint(size * 26.0 / 12.0));
    QHeaderView* rows = Grid->verticalHeader();
    // The minimum is lowered first, so that small rows do not fall below it; qMin keeps it from
    // being raised.
    rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), rowHeight));
    rows->setDefaultSectionSize(rowHeight);
    QFont grid = Grid->font();
    grid.setFamily(prefs.ScreenVariableFont.font.family());
    grid.setPointSize(size);
    Grid->setFont(grid);
    for (QTextEdit* view : {TextWindow, ConspectWindow}) {
        QFont f = view->font();
        f.setFamily(prefs.ScreenFixedFont.font.family());
        f.setPointSize(prefs.ScreenFixedFont.font.pointSize());
        view->setFont(f);
    }
    // The view on show is closed and shown again in the new fonts.
    if (shown != ShownNone) {
        // The view must be closed before it is asked for again: OpenNovella does not rebuild a
        // novella that ShownText marks as on show.
        TextWindowClear();
        const QString digits = QString::number(shown);
        if (shown == 1)
            NovellaButtonClick();
        else if (shown == 2)
            ConspectButtonClick();
        else if (shown == 3)
            OSButtonClick();
        else if (digits.startsWith('4'))
            ShowDS(digits.mid(1, 3));
    }
}

void StudyTexts::Retranslate(bool ru)
{
    const QList<QPair<QPushButton*, const char*>> buttons = {
        {PrintButton, "main.PrintButton"},
        {OSButton, "main.OSButton"},
        {DSButton, "main.DSButton"},
        {NovellaButton, "main.NovellaButton"},
        {ConspectButton, "main.ConspectButton"},
    };
    for (const auto& b : buttons)
        b.first->setText(UiText(b.second, ru));
}

void StudyTexts::RetranslateHints(bool ru)
{
    Hint(NovellaButton, Tr(ru, "Слово в новелле (S)", "The word in the story (S)"));
    Hint(ConspectButton, Tr(ru, "Слово в конспекте (K)", "The word in the conspect (K)"));
    Hint(PrintButton, Tr(ru, "Напечатать показанный текст (Ctrl+P)", "Print the text shown (Ctrl+P)"));
    Hint(OSButton, Tr(ru, "Основной словник", "Main vocabulary"));
    Hint(DSButton, Tr(ru, "Дополнительный словник", "Additional vocabulary"));
    Describe(BarBtn, Tr(ru, "Развернуть или свернуть раздел", "Unfold or fold the section"));
    // The text window's tooltip is taken by the tail of its text, so its description is set as
    // accessible text only.
    TextWindow->setAccessibleName(Tr(ru, "Текст", "Text"));
    TextWindow->setAccessibleDescription(Tr(ru, "Новелла или словник; Enter выбирает слово под курсором",
                                            "The story or a vocabulary; Enter picks the word at the cursor"));
    Describe(ConspectWindow, Tr(ru, "Конспект", "Conspect"));
    Describe(Grid, Tr(ru, "Слова конспекта", "Words of the conspect"));
    Describe(FileErrorMemo, Tr(ru, "Недостающие файлы", "Missing files"));
}
