#pragma once
// The mark a button of the mark dialog gives, the queries of related words,
// and the step of the related-words browse. Pure text assembly and
// arithmetic: nothing here touches the database or a window. Every text value
// goes through TwoQuotes.
#include <QString>
#include <QStringList>

// Mark values of the Mark column.
constexpr int MarkNone = 0;
constexpr int MarkLearnt = 1;
constexpr int MarkStubborn = 2;

// The mark a button of the mark dialog gives: `kind` is MarkLearnt (the
// learnt button) or MarkStubborn (the stubborn button). Pressing the button of
// the mark the word already has takes the mark away; otherwise the new mark
// replaces the other one.
int ToggledMark(int kind, int currentMark);

// The related words of a main word: "Select * from voc where" /
// "(Root=<number>) and (Tail='<tail>')" / the D, Q, I and V types.
QStringList RelatedWordsQuery(int wordNumber, const QString& tail);

// The main word a related word hangs on: "Select * from voc where" /
// "(WNomer=<root>) and (Tail='<tail>')".
QStringList MainWordQuery(int root, const QString& tail);

// A word as a name label shows it: its first character upper-cased.
QString FirstCapital(const QString& word);

// One step of the related-words browse over `rows` rows. `pos` is the 1-based
// position, `round` the browse's round. Forward past the last row: back to the
// first, next round. Backward before the first row: in round 1 the first row
// stays, in a later round the last row of the previous round. Nothing moves
// when there are no rows.
struct RelatedStep {
    int pos = 1;
    int round = 1;
};
RelatedStep StepRelated(RelatedStep at, int rows, bool forward);
