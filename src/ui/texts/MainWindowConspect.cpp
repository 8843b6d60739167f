// The conspect view: the heading in ConspectWindow and the two-column table
// in the drawn grid Grid, with the clicks on its keys.
#include "ui/texts/StudyTexts.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordPanel.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/MarkPanel.h"
#include "ui/drill/RelatedWords.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "texts/ConspectLayout.h"
#include "texts/TextArea.h"
#include "texts/Transcription.h"
#include "ui/common/Desktop.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

// Shows the conspect as a drawn two-column table, finds the current word in it and turns clicks on
// its keys into lookups. OpenConspect reads and parses the file only when the conspect is not yet
// the shown view, and then lays out the grid; a call while it is shown goes straight to the
// search. The parsed rows live in area.ConspectRows, and the painting, mouse and key code index
// that list by grid row number, so list and grid must stay in step. Layout and painting take their
// fonts and sizes from the same helpers, which keeps measured widths and drawn text in agreement.
int Round(double x)
{
    return int(std::nearbyint(x));
}

// The screen variable font's size in points.
int GridPointSize(const Preferences& prefs)
{
    const int size = prefs.ScreenVariableFont.font.pointSize();
    // pointSize() is -1 for a font whose size was set in pixels; 12 then stands in, so that the
    // sizes derived from it stay positive.
    return size > 0 ? size : 12;
}

// Bold and italic are set outright, so the preference's own weight and slant do not carry over
// into the cells.
QFont GridFont(const Preferences& prefs, bool bold, bool italic = false)
{
    QFont f = ScreenFontOf(prefs, RunFont::Variable);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The selected key cell is drawn on a pale blue ground, so that the blue key
// stays readable.
const QColor SelectedCellColor(204, 224, 255);

// GridDrawCell: one cell of the conspect table.
void GridDrawCell(const Preferences& prefs, const TextArea& area, QPainter* p, int ACol, int ARow,
                  const QRect& Rect, bool selected, int rowHeight)
{
    // The grid can ask for a row that the list does not have; such a cell is left unpainted.
    if (ARow < 0 || ARow >= area.ConspectRows.size())
        return;
    const ConspectRow& row = area.ConspectRows.at(ARow);
    p->save();
    const QColor ground = selected ? SelectedCellColor : PanelColor(QApplication::palette());
    p->fillRect(Rect, ground);
    const int size = GridPointSize(prefs);
    const int h = ConspectDefaultRowHeight(size);

    if (row.isSeparator()) {
        p->fillRect(Rect,
                    QBrush(SchemeColor(Qt::black, ground), ACol == 0 ? Qt::BDiagPattern : Qt::FDiagPattern));
    } else if (ACol == 0) {
        const QFont font = GridFont(prefs, true);
        const QFontMetrics fm(font);
        p->setFont(font);
        p->setPen(SchemeColor(QColor(0, 0, 255), ground));
        auto centred = [&](const QString& text, int top) {
            const int x = Rect.left() + (Rect.width() - fm.horizontalAdvance(text)) / 2;
            p->drawText(QPoint(x, top + fm.ascent()), text);
        };
        // A row of default height holds a one-line key near its top. The offset grows with the
        // font: size 12 gives 3 pixels, size 14 gives 3.5 and so 4, and size 10 gives 2.5 and so
        // 2, since halves go to the even number.
        if (rowHeight == h) {
            centred(row.key, Rect.top() + Round(size * 3.0 / 12));
        } else if (row.isTwoWords()) {
            centred(row.firstWord(), Rect.top() + 5);
            centred(row.secondWord(), Rect.top() + 25);
        } else {
            // In a taller row a single key is centred vertically, one pixel up: with a row height
            // of 60 and a font height of 20 the text starts 19 pixels below the cell's top.
            centred(row.key, Rect.top() - 1 + (rowHeight - fm.height()) / 2);
        }
    } else {
        const QList<CellLine> lines = ConspectCellLines(row.markup);
        const int left = Rect.left() + ConspectTextLeft(size);
        int y = Rect.top() + ConspectTextTop(int(lines.size()), row.isTwoWords(), size);
        const int step = ConspectLineStep(h, size);
        // Text drawn at a point is not cut off by the cell, so without the clip a long line would
        // run on past the cell's edges.
        p->setClipRect(Rect);
        for (const CellLine& line : lines) {
            int x = left;
            for (const CellSegment& s : line) {
                const QFont font = GridFont(prefs, s.bold, s.italic);
                const QFontMetrics fm(font);
                p->setFont(font);
                p->setPen(SchemeColor(s.color, ground));
                // drawText takes the baseline, while y is the top of the line, hence the ascent.
                // Each segment starts where the one before it ended, measured in its own font.
                p->drawText(QPoint(x, y + fm.ascent()), s.text);
                x += fm.horizontalAdvance(s.text);
            }
            y += step;
        }
    }
    p->restore();
}

// Paints from the live rows through references and keeps no copy, so a repaint after
// area.ConspectRows changes shows the new rows at once. Both referenced objects must outlive the
// grid, which is the delegate's parent.
class ConspectCellDelegate : public QStyledItemDelegate {
public:
    ConspectCellDelegate(QTableWidget* grid, const Preferences& prefs, const TextArea& area)
        : QStyledItemDelegate(grid), m_grid(grid), m_prefs(prefs), m_area(area)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The selection is shown only while the grid has the focus.
        const bool selected = (option.state & QStyle::State_Selected) && m_grid->hasFocus();
        GridDrawCell(m_prefs, m_area, p, index.column(), index.row(), option.rect, selected,
                     m_grid->rowHeight(index.row()));
    }

private:
    QTableWidget* m_grid;
    const Preferences& m_prefs;   // the main window's, which owns the grid
    const TextArea& m_area;
};

}   // namespace

void StudyTexts::LayOutConspectGrid()
{
    // The delegate is installed once; without the check each opening would leave another one
    // behind as a child of the grid.
    if (!dynamic_cast<ConspectCellDelegate*>(Grid->itemDelegate()))
        Grid->setItemDelegate(new ConspectCellDelegate(Grid, prefs, area));
    Grid->setFont(GridFont(prefs, false));
    const int size = GridPointSize(prefs);
    const int h = ConspectDefaultRowHeight(size);
    // The header's own minimum would otherwise limit how low a row may be.
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(h);

    const QFontMetrics bold(GridFont(prefs, true));
    const QFontMetrics regular(GridFont(prefs, false));
    ConspectLayoutInput in;
    in.rowHeight = h;
    // The client width: inside the frame, less the vertical scroll bar (the
    // grid may still be hidden, so its viewport is not laid out yet).
    in.clientWidth = Grid->contentsRect().width() - Grid->verticalScrollBar()->sizeHint().width();
    in.FirstGridLayout = area.FirstGridLayout;
    in.boldWidth = [&bold](const QString& s) { return bold.horizontalAdvance(s); };
    in.regularWidth = [&regular](const QString& s) { return regular.horizontalAdvance(s); };
    const ConspectLayout layout = ExpandGridRows(area.ConspectRows, in);
    area.FirstGridLayout = false;

    Grid->clearSelection();
    // Dropping the old rows first discards their heights, so a row that layout.rowHeights does not
    // cover gets the default height and not one left from the previous conspect.
    Grid->setRowCount(0);
    Grid->setColumnCount(2);
    Grid->setRowCount(layout.rowCount);
    Grid->setColumnWidth(0, layout.keyColumnWidth);
    Grid->setColumnWidth(1, layout.textColumnWidth);
    for (int r = 0; r < layout.rowCount && r < layout.rowHeights.size(); ++r)
        Grid->setRowHeight(r, layout.rowHeights.at(r));
}

void StudyTexts::ConspectButtonClick()
{
    GuardedView([this] { OpenConspect(); });
}

void StudyTexts::OpenConspect()
{
    if (area.ShownText != 2) {
        // The conspect window takes the view.
        Grid->hide();
        ConspectWindow->hide();
        ConspectWindow->clear();
        SetTextViewLook(ConspectWindow);
        area.ShownText = 2;
        ConspectWindow->show();
        ConspectWindow->raise();
        const QString tail = TextViewTail();
        ConspectButton->setEnabled(false);
        for (QPushButton* b : {NovellaButton, PrintButton})
            b->setEnabled(true);
        form.SetClearEnabled(true);
        if (drill.CurrentWord().isEmpty())
            form.DisableWordButtons();
        // The text window under the conspect keeps no live words: a click in
        // the conspect window reads the text window's caret.
        area.ShownWordMap.clear();

        // The file.
        area.ShownFile = ConspectFile(tail);
        QString P;
        if (!ReadViewFile(tail, area.ShownFile, P)) {
            // Nothing is shown: the view is closed again, so that the
            // conspect button does not stay disabled over an empty window.
            TextWindowClear();
            return;
        }

        // Heading lines and the table.
        WaitCursor wait;
        ConspectView v = ParseConspect(P);
        area.ShownTailTitle = v.ShownTailTitle;
        area.ShownHeading = v.ShownHeading;
        ShowParsedText(prefs, ConspectWindow, v.header);
        area.ConspectRows = v.rows;
        // The row found earlier belongs to the old list and must not be used with the new one.
        area.SelectedConspectRow = -1;

        // The grid over the lower part of the conspect window.
        const QRect area = ConspectWindow->geometry();
        // In this block `area` is the window's rectangle, not the member. The top 52 pixels stay
        // free for the heading: a window at top 100 with height 400 gives a grid of height 348
        // starting at 152. A window lower than 52 gives height 0.
        const int height = qMax(0, area.height() - 52);
        Grid->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
        // This has to follow setGeometry and the storing of the rows, because the column widths
        // are worked out from the grid's width and the row texts.
        LayOutConspectGrid();
        Grid->scrollToTop();
        Grid->show();
        Grid->raise();
    }
    if (Grid->isHidden())
        return;

    // Finding the word.
    const HeadWord head = TextHeadWord(&form);
    const int row = FindInConspect(area.ConspectRows, head);
    // Kept even when negative, since BarBtnClick reads it later to select the same row again.
    area.SelectedConspectRow = row;
    if (row >= 0) {
        Grid->setCurrentCell(row, 0);
        Grid->scrollTo(Grid->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    } else if (!head.word.isEmpty()) {
        form.Word().NoteNotInConspect();
    }
    // Without the focus the delegate would not paint the found row as selected.
    Grid->setFocus();
    BarBtn->show();
    BarBtn->raise();
}

// Enlarges the grid from the lower part to the whole conspect window, over the heading, and then
// hides the button. Only the geometry changes; the column widths and row heights stay as laid out.
// The found row is selected again because GridExit may have cleared the selection.
void StudyTexts::BarBtnClick()
{
    const QRect box = ConspectWindow->geometry();
    Grid->setGeometry(box.left(), box.bottom() + 1 - box.height(), box.width(), box.height());
    if (area.SelectedConspectRow >= 0 && area.SelectedConspectRow < Grid->rowCount())
        Grid->setCurrentCell(area.SelectedConspectRow, 0);
    Grid->setFocus();
    BarBtn->hide();
}

void StudyTexts::GridMouseUp(QPoint position)
{
    const QModelIndex index = Grid->indexAt(position);
    if (!index.isValid() || index.column() != 0 || index.row() >= area.ConspectRows.size())
        return;
    const QRect cell = Grid->visualRect(index);
    // The words of a two-word key are drawn one above the other, so the click passes on which half
    // it hit. In a cell 45 pixels high the lower half begins 22 pixels below the top.
    const bool lowerHalf = position.y() - cell.top() >= cell.height() / 2;
    const ConspectLookup lookup = ConspectKeyClick(area.ConspectRows.at(index.row()), lowerHalf);
    if (!lookup.valid)
        return;
    // ShowLookedUpWord takes no arguments, so the word and its index must be in the shared area
    // before the call.
    area.LookupWord = lookup.LookupWord;
    area.LookupIndex = lookup.LookupIndex;
    form.Words().ShowLookedUpWord();
}

// Enter and Return are reported as handled even when there is no key to look up; other keys are
// left to the caller.
bool StudyTexts::GridKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The current cell stays when the focus leaves and the selection goes.
    const QModelIndex index = Grid->currentIndex();
    if (index.isValid() && index.column() == 0 && index.row() < area.ConspectRows.size()) {
        // A key press has no position, so it counts as a click on the upper half.
        const ConspectLookup lookup = ConspectKeyClick(area.ConspectRows.at(index.row()), false);
        if (lookup.valid) {
            area.LookupWord = lookup.LookupWord;
            area.LookupIndex = lookup.LookupIndex;
            form.Words().ShowLookedUpWord();
        }
    }
    return true;
}

void StudyTexts::GridMouseMove(QPoint position)
{
    const QModelIndex index = Grid->indexAt(position);
    // The hand appears only over key cells that are not separators.
    const bool key = index.isValid() && index.column() == 0 && index.row() < area.ConspectRows.size()
        && !area.ConspectRows.at(index.row()).isSeparator();
    Grid->viewport()->setCursor(key ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StudyTexts::GridExit()
{
    Grid->clearSelection();
}
