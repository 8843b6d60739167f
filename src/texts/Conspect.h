#pragma once
// The conspect view: parsing of "cct.htm" into the heading lines of
// `ConspectWindow` and the two-column rows of the grid, the search of the head
// word among the row keys, and what a click on a key brings up. The grid's
// layout and cell drawing helpers are in ConspectLayout.h.
#include "texts/TextRuns.h"

#include <QList>
#include <QString>

// One row of the conspect tables (`ConspectKeys`, `ConspectMarkup`,
// `ConspectText`, `ConspectRowCodes` at the same index).
struct ConspectRow {
    QString key;   // the key as stored: "word", "word [note]", "2first,second", or "*" for a separator
    QString markup;   // the text cell with its tags (Koi2Win applied); ExpandGridRows adds "@" at line breaks
    QString text;   // the text cell without tags (Koi2Win applied)
    QString code;   // the row's homonym digit "1" to "4", or empty

    bool isSeparator() const { return key == QStringLiteral("*"); }
    bool isTwoWords() const;   // key "2" + first + "," + second
    QString firstWord() const;   // the word a click on the upper half (or Enter) brings up
    QString secondWord() const;   // two-word keys: the second word, else empty
};

struct ConspectView {
    // The three lines of ConspectWindow: an empty line; eight blanks +
    // heading + ShownTailTitle; an empty line. Base: the screen fixed font at
    // size N = 960; heading and title in the screen variable font.
    ParsedText header;
    QString title;   // the tail title as in the file (between the quotes)
    QString ShownTailTitle;   // "    (\"" + title + "\")"
    QString ShownHeading;   // the heading as read from the file (unconverted)
    QList<ConspectRow> rows;   // rows 0 to at most 100, separators included
    bool hasTable = false;   // a "#" after the heading started the table
};

constexpr int ConspectRowLimit = 101;

// Relative path of a tail's conspect: tail + "/cct.htm".
QString ConspectFile(const QString& tail);

// Parses the file text as ReadAndMerge returns it. Stops cleanly wherever the
// text ends; a row cut short keeps what was read.
ConspectView ParseConspect(const QString& P);

// A key without its bracketed note: the text up to "[" without the blanks
// before it.
QString ConspectKeyWord(const QString& key);

// Finding the word: the row (`SelectedConspectRow`) whose word equals the head
// word for the HomonymCount-th time (0 and 1 take the first), or -1. The
// word of a row: for a two-word key its first word, or the second when the
// first differs from the head word; otherwise the key without its note. The
// walk stops at the first empty key.
int FindInConspect(const QList<ConspectRow>& rows, const HeadWord& head);

// The note shown when the head word (not empty) has no row: in phrase mode
// the text of ExtraOutLabel, otherwise the line added to the word window.
QString NotInConspectNote(bool phraseMode, bool russian);

// What a click on a key cell brings up (GridMouseUp: `lowerHalf` says whether
// the click lies in the lower half of the row; GridKeyPress with Enter passes
// false and so takes the first word). Nothing for a separator or an empty key.
struct ConspectLookup {
    bool valid = false;
    QString LookupWord;
    QString LookupIndex;   // the row's homonym digit, or empty
};
ConspectLookup ConspectKeyClick(const ConspectRow& row, bool lowerHalf);
