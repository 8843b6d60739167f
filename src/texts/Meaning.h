#pragma once
// The meaning display without its windows: which entry of which vocabulary
// file belongs to the current word, the entry cut out of the file text with its
// formatting runs and forms, and where the "*" mark of the current example's
// meaning goes. The windows (DictWindow, TMeaningForm) only apply the results.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// ---------------------------------------------------------------- which entry

// Mode group items.
enum class DrillMode { Word = 0, Phrase = 1, RunThrough = 2 };

// Q and V words show the entry of their root word.
bool MeaningUsesRootWord(QChar type);

class Database;

// The root number of a word: the Root of the word's first row in voc, 0 when
// the store has none; the root word itself comes from RootWordByRootNumber
// (the row of the same tail with that WNomer). Throws DbError.
int RootNumberOfWord(Database& db, const QString& word);

// The vocabulary file of a word, relative to the data folder: tail + "/os.htm" for
// the types O, Q and V, tail + "/ds.htm" for every other type; "/cos.htm" and
// "/cds.htm" under conspect coverage. ReadAndMerge tries ".html" itself.
QString MeaningFileName(const QString& tail, QChar type, bool conspectCoverage);

struct MeaningHead {
    QString headWord;   // the word whose entry is looked up (empty: not found)
    int homonym = 0;   // the homonym digit N of the head word's code, 0 without one
};
// Head word and N: for Q and V the root word and the root word's transcription
// code (both empty when the root word cannot be found), otherwise the word and
// its own code.
MeaningHead ChooseMeaningHead(const QString& word, QChar type, const QString& code, const QString& rootWord,
                              const QString& rootCode);

// ------------------------------------------------------------ the entry itself

// A stretch of the displayed text with its own look. Positions are 0-based in
// MeaningEntry::text, a line break counting as one character.
struct MeaningRun {
    enum Kind { Italic, Bold, Red, Green, Brown, PlainColour, HeadLine };
    Kind kind = PlainColour;
    int start = 0;
    int length = 0;
    QColor colour;   // the run's colour
    bool bold = true;   // the box font is bold; every run stays bold
    bool italic = false;
};

enum class MeaningAlignment { Left, Centre, Unchanged };

struct MeaningEntry {
    bool found = false;
    QString text;   // the box's whole text, lines joined with "\n"
    QList<MeaningRun> runs;   // in the order they are to be applied
    QString forms;   // the forms text (unconverted), "" when none
    bool formsToWordWindow = false;   // add `forms` as a new olive line in the word window
    int lineCount = 1;   // lines of the entry text (without the leading empty/head line)
    MeaningAlignment alignment = MeaningAlignment::Left;
    int indent = 1;   // blanks in front of every line of the entry
    QString hint;   // the head word: the box's hint
    // Lines of the whole box text (scroll bar above 10, 27 pixels a line in
    // the separate window).
    int boxLines() const { return 1 + int(text.count(u'\n')); }
};

// The facts of the call that are not in the file.
struct MeaningRequest {
    QString headWord;   // from ChooseMeaningHead
    int homonym = 0;   // HomonymCount at the start of the search
    QChar type;   // the current word's type letter
    DrillMode mode = DrillMode::Word;
    bool examplesShown = false;   // examples are being stepped through in the word window
    int boxWidth = 582;   // W: the meaning box's width in pixels
    // The pixel width of a text in the measuring font (Times New Roman bold,
    // 12 points at 96 dpi). Without one, 8 pixels per character.
    std::function<int(const QString&)> measure;
};

// Base look of the box: bold, RGB(130,50,50).
inline QColor MeaningBaseColour()
{
    return QColor(130, 50, 50);
}
inline QColor MeaningFormsColour()
{
    return QColor(128, 128, 0);
}
// The not-found line (Russian in both interface languages).
QString MeaningNotFoundLine();

// Cuts the entry of req.headWord (its req.homonym-th occurrence, 0 and 1 both
// meaning the first) out of `fileText`, the vocabulary file as ReadAndMerge
// returns it. Cyrillic letters go through Koi2Win, the forms stay as written.
// Never reads outside the text and always ends, whatever the text holds.
MeaningEntry ExtractMeaning(const QString& fileText, const MeaningRequest& req);

// The 0-based position just after "</b>" of the entry, -1 when not found.
int FindMeaningEntry(const QString& fileText, const QString& headWord, int homonym);

// The blanks of the indent for a longest line of width w in a box of width W:
// q = ((W - w) div 2) div 8, indent q + 1, at least 1.
int MeaningIndent(int boxWidth, int longestLineWidth);

// -------------------------------------------------------------- the "*" mark

// Maximum meaning number the conspect table holds.
constexpr int MaxConspectMeaning = 20;
// Element 0: 1 when filled; element m: the number meaning m carries in the
// conspect vocabularies (0 when it has none).
using ConspectMeaningTable = std::array<int, MaxConspectMeaning + 1>;

// One row of the table `phrases`, in table order.
struct PhraseRowInfo {
    int nomerSlova = 0;
    QString slovo;
    int meaning = 0;
    int konspekt = 0;
};
// Fills the table from the rows: from the first row of this word number and
// word, while NomerSlova stays the word number, every group of consecutive rows
// with the same Meaning whose first row has Konspekt = 1 gives its meaning the
// next number 1, 2, 3 ... Element 0 is set to 1 even when no row matches.
ConspectMeaningTable NumberConspectMeanings(const QList<PhraseRowInfo>& rows, int wordNumber,
                                            const QString& word);
// The rows NumberConspectMeanings numbers, read from the store: those of
// `phrases` in table order from the first row of this word number and word,
// while NomerSlova stays the word number. Throws DbError.
QList<PhraseRowInfo> ConspectRowsOfWord(Database& db, int wordNumber, const QString& word);

// The meaning number to mark: the current meaning, or under conspect coverage
// its conspect number (0 when it has none). 0 marks nothing.
int MeaningToMark(int currentMeaning, bool conspectCoverage, const ConspectMeaningTable& table);

// Where the mark goes. `markPos` is MeaningMarkPos: the 1-based position of the
// "*" among the characters of the box's text that are not line feeds, 0 for none.
struct MeaningMarkPlan {
    int clearIndex = -1;   // index in the text of the old "*" to turn into a blank
    int starIndex = -1;   // index in the text to become the new "*" (bold, RGB(213,0,106))
    int caretIndex = -1;   // caret goes here (after the number's first digit)
    int markPos = 0;   // the new MeaningMarkPos
};
MeaningMarkPlan PlanMeaningMark(const QString& boxText, int markPos, int meaning);
inline QColor MeaningMarkColour()
{
    return QColor(213, 0, 106);
}
