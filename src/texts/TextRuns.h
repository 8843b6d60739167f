#pragma once
// What the text views share: formatting runs over a display text, the click
// map of character cells (`WordMap`), the word a view looks for, and the
// meaning of a click on a map cell. Widget-free: a window puts `text` into its
// rich-text box, applies `runs` in order and keeps `map` for clicks.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// Which screen font a run switches to.
enum class RunFont {
    Unchanged,   // keep face and size
    Fixed,   // the screen fixed font's face, its size + sizeDelta
    Variable,   // the screen variable font's face, its size + sizeDelta
    Transcription,   // the transcription box's face, the screen variable font's size + sizeDelta
};

// One formatting run. Runs are applied in list order and merge: a run only
// adds what it sets (bold, italic, underline when true; the colour when
// valid; the font when not Unchanged), so an italic run inside a bold one
// gives bold italic and a later font run keeps the colours set before it.
struct TextRun {
    int start = 0;   // character position in the display text, 0-based
    int length = 0;   // > 0
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;   // invalid: unchanged
    RunFont font = RunFont::Unchanged;
    int sizeDelta = 0;   // points added to the chosen font's size
};

// `WordMap`: what a click on character cell (line, column) of the text window
// brings up: a word followed by its homonym digit ("1" to "4", or none), a
// section switch "*G", "*X" or "*Z", or nothing. Lines 0 to 1000, columns 0
// to 80; cells outside are never recorded and read as empty.
class WordMap {
public:
    static constexpr int Lines = 1001;
    static constexpr int Columns = 81;

    QString cell(int line, int column) const;
    // Ignored outside the table.
    void set(int line, int column, const QString& value);
    // Sets cells (line, from) to (line, to), both included.
    void setRange(int line, int from, int to, const QString& value);
    // Appends `suffix` to every non-empty cell of `line`.
    void appendToLine(int line, const QString& suffix);
    void clear() { cells_.clear(); }
    bool isEmpty() const { return cells_.isEmpty(); }

private:
    QHash<int, QString> cells_;
};

// The base look of a text window before any run: the screen fixed font at its
// own size, or at the size given by a size numerator N (960 = 10 pt at 96 dpi)
// when sizeN is not 0.
struct BaseLook {
    RunFont font = RunFont::Fixed;
    int sizeN = 0;
};

// A text ready for a rich-text window.
struct ParsedText {
    QString text;   // the whole display text, header lines included
    QList<TextRun> runs;   // to apply in order after setting `base`
    BaseLook base;
    WordMap map;   // empty for views without clicks in the text
};

// The word a study text looks for and how many of its occurrences to count
// (`HomonymCount`: 0 or 1 the first, 2 the second, ...).
struct HeadWord {
    QString word;
    int HomonymCount = 0;
};

// Type letters whose texts are searched through the root word: D, Q, I, V.
bool SearchesRootWord(const QString& type);

// The head word of the novella and conspect searches. For the types D, Q, I
// and V `rootWord` is called (it runs RootWordByRootNumber with the current
// word's root number and returns that word with the `HomonymCount` it set);
// otherwise the current word with the homonym digit of its code.
HeadWord HeadWordOf(const QString& type, const QString& word, const QString& transcriptionCode,
                    const std::function<HeadWord()>& rootWord);

// What a click on a `WordMap` cell asks for (TextWindowMouseDown).
struct WordMapClick {
    enum Kind { Nothing, SectionSwitch, Word };
    Kind kind = Nothing;
    QString GXZ;   // SectionSwitch: the argument for ShowDS
    QString LookupWord;   // Word: the word without its homonym digit
    QString LookupIndex;   // Word: "1" to "4", or empty
};
// `ShownText` gives the current G, X and Z digits (its 2nd to 4th decimal
// digits) for a section switch; digits it lacks count as "0".
WordMapClick InterpretWordMapCell(const QString& cell, int ShownText);
