#pragma once
// Putting a parsed study text into a rich-text window, and reading the
// character cell of its caret for the click map.
#include <QFont>
#include <QObject>
#include <QTextCharFormat>
#include <functional>

#include "texts/TextRuns.h"

class QEvent;
class QTextEdit;
struct Preferences;

// The screen font a run or a base look asks for: the preferences'
// ScreenFixedFont or ScreenVariableFont, its face at its size + sizeDelta,
// regular; for a transcription the box's face at the variable font's size.
QFont ScreenFontOf(const Preferences& prefs, RunFont font, int sizeDelta = 0);

// The look the text views share: background BackColor, no word wrap,
// a caret the arrow keys move (so that Enter can act on a word).
void SetTextViewLook(QTextEdit* view);

// Replaces the window's text with `parsed.text` in its base look (regular,
// black) and applies the runs in order, each merged into what is there.
// The text is put in and the runs applied in one edit of the document.
void ShowParsedText(const Preferences& prefs, QTextEdit* view, const ParsedText& parsed);
// What a run merges into the text it covers.
QTextCharFormat RunCharFormat(const Preferences& prefs, const TextRun& run);

// Replaces the meaning box's text with the entry's text in the box's base
// look (its font, bold, MeaningBaseColour), aligned as the entry asks, and
// applies the entry's runs in order, all in one edit; the caret goes to the
// start.
struct MeaningEntry;
struct MeaningRun;
void ShowMeaningEntry(QTextEdit* box, const MeaningEntry& e);
// What a meaning run merges into the text it covers.
QTextCharFormat MeaningRunCharFormat(const MeaningRun& run);

// The caret's character cell: line (paragraph; the views do not wrap) and
// column within it, both from 0.
struct CaretCell {
    int line = 0;
    int column = 0;
};
CaretCell CaretCellOf(const QTextEdit* view);

// An event filter made of a function: return true to swallow the event.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    EventHook(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

class TForm1;
// The word the novella and the conspect look for: for the types D, Q, I and V
// the root word of the current word (RootWordByRootNumber; an engine error
// shows in the error box and gives an empty word), otherwise the current word
// with the homonym digit of its transcription code. Empty without a word.
HeadWord TextHeadWord(TForm1* form);
