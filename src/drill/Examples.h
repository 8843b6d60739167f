#pragma once
// The examples of a word: the query of its phrases and the walk through the
// result rows with its rounds. Pure text assembly and arithmetic.
#include <QString>
#include <QStringList>

// The lines of the examples query of a word ("'" doubled in the word); the
// Konspekt line only when the conspect box is checked.
QStringList ExamplesQueryLines(const QString& word, int wordNumber, bool conspectBox);

// The walk over n result rows: `row` is 0-based, `index` the 1-based number
// shown, `round` the examples round.
struct ExampleWalk {
    int count = 0;
    int row = 0;
    int index = 1;
    int round = 1;
    bool fresh = true;   // ExamplesFresh: the next press shows the first row

    // Left click: the first row when fresh, otherwise the next; past the last
    // row back to the first in the next round.
    void forward();
    // Right click: the previous row; before the first row of a later round the
    // last row of the round before; in the first round it stops at the first.
    void back();
};
