#pragma once
// Layout of the conspect grid (ExpandGridRows) and the pieces GridDrawCell
// needs: line splitting of a marked-up cell and the vertical offsets. Text
// widths come from the window through callbacks, so this stays widget-free.
#include "texts/Conspect.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

// round(size × 26 / 12), halves to even: the grid's default row height h.
int ConspectDefaultRowHeight(int variableFontPointSize);

struct ConspectLayoutInput {
    int rowHeight = 26;   // h
    int clientWidth = 0;   // the grid's client width in pixels
    bool FirstGridLayout = true;
    // Pixel width of a text in the screen variable font, bold (keys) and
    // regular (cell text).
    std::function<int(const QString&)> boldWidth;
    std::function<int(const QString&)> regularWidth;
};

struct ConspectLayout {
    int keyColumnWidth = 0;
    int textColumnWidth = 0;
    int wrapWidth = 0;   // c
    QList<int> rowHeights;   // one per row
    int rowCount = 0;
};

// ExpandGridRows: column widths, row heights and the "@" line-break marks
// inserted into each wrapped row's markup (`rows` is updated in place). The
// caller then sets FirstGridLayout to false.
ConspectLayout ExpandGridRows(QList<ConspectRow>& rows, const ConspectLayoutInput& in);

// One piece of a text cell drawn in one style.
struct CellSegment {
    QString text;
    bool bold = false;
    bool italic = false;
    QColor color = QColor(0, 0, 0);
};
using CellLine = QList<CellSegment>;

// Splits a row's markup at its "@" marks into lines of styled segments: "<b>"
// bold, "<i>" italic, "<f" + "=" + "g" green, "m" dark red, "r" red; "</f"
// back to black, any other closing tag back to regular; other tags skipped.
// Blanks, line feeds and "@" after a break (or after a tag at the start of a
// line) are skipped.
QList<CellLine> ConspectCellLines(const QString& markup);

// The vertical start of the text column's first line below the row top, for
// L lines (L := 9 for a one-line row with a two-word key) at the given
// point size: round(size × k / 12) with k = 3, 7, 10, 13, 6, 15 for L = 1, 2,
// 3, 4, 5, 9; 0 otherwise.
int ConspectTextTop(int lines, bool twoWordKey, int pointSize);
// The step from one line to the next: h − 4 below 11 points, else
// h − round(size × 2 / 3).
int ConspectLineStep(int rowHeight, int pointSize);
// The left inset of the text column: round(size × 2 / 3).
int ConspectTextLeft(int pointSize);
