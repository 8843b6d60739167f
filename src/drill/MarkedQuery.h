#pragma once
// The marked-words browser's list query and the statements that move words
// between marks. Pure text assembly: nothing here touches the database or a
// window. Every text value goes through TwoQuotes.
#include <QString>
#include <QStringList>

// The base statement of a mark class: "Select * from voc where Mark=<mark>"
// (0 remaining, 1 learnt, 2 stubborn).
QString MarkedBaseStatement(int mark);

// What the browser's list query reads from the windows.
struct MarkedFilter {
    // The browser's SearchFieldOnlyBox: follow the options window's search field.
    bool SearchFieldOnly = true;
    // Options window: the tail names of the ticked lines of TailsBox, in list
    // order, and its kind and coverage boxes.
    QStringList CheckedTails;
    bool OSBox = false;
    bool DSBox = false;
    bool IdiomBox = false;
    bool QCheck = false;
    bool ZCheck = false;
    bool GCheck = false;
    bool XCheck = false;
    bool ConspectBox = false;
    // Main window: the tail name of every line of the tail box TailBox, empty
    // for its two leading lines (read when SearchFieldOnly is clear).
    QStringList TailBoxNames;
    // The browser's PoAlfavituButton.
    bool Alphabetic = false;
};

// " and ((Tail='ab') or (Tail='cd'))" for the tail names of the ticked tail
// lines; with none ticked " and Tail='xxx'", which matches nothing.
QString MarkedTailLine(const QStringList& checkedTails);

// " and ((Type='O') or (Type='D') or (Type=''))" and the like: the nine kind
// steps, each separated from the previous appending step; an alternative
// with an empty Type follows the last appending step unless that was X.
QString MarkedKindLine(const MarkedFilter& f);

// The tail line over every tail of the main window's tail box, given the tail
// names of its lines: its lines from the third on when it has two or more,
// else its only line.
QString MarkedAllTailsLine(const QStringList& tailBoxNames);

// The whole query: the base statement, then the filter lines, then
// "Order by Word" when alphabetic.
QStringList MarkedQuery(const QString& NewSQL, const MarkedFilter& f);
