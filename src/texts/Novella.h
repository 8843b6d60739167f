#pragma once
// The novella view (the tail's story): parsing of "nov.htm" into the display
// text with its runs, `WordMap` and `NovellaLinks`, and the search of the head
// word among the links.
#include "texts/TextRuns.h"

#include <QList>
#include <QString>

// One entry of `NovellaLinks`.
struct NovellaLink {
    QString word;   // the link's text up to the next "<", unconverted, at most 32 characters
    int position = 0;   // character position of the link in the window
};

struct NovellaView : ParsedText {
    QString title;   // the tail title as in the file (between the quotes)
    QString ShownTailTitle;   // "    (\"" + title + "\")"
    QString ShownHeading;   // the story's name as read from the file (unconverted)
    int indent = 1;   // blanks before the heading on the title line
    int ShownTextLength = 0;   // character positions of the whole text in the window
    QList<NovellaLink> NovellaLinks;   // at most 100, in order of appearance
    bool hasBody = false;   // the file had a "<p>" after its heading
};

// Relative path of a tail's novella: tail + "/nov.htm".
QString NovellaFile(const QString& tail);

// Builds the view from the file text as ReadAndMerge returns it (Windows-1251
// reading; Cyrillic letters of the body are fixed up here through Koi2Win).
// Lines 0 to 2 are the header (empty, heading + tail title, empty); the body
// starts on line 3. Runs come in the order to apply: header, tag runs, then
// the proportional text runs (screen variable font). Base: screen fixed font.
NovellaView ParseNovella(const QString& P);

// The place of the head word in the view.
struct TextTarget {
    bool found = false;
    int position = 0;   // o: caret position (0 when not found)
    int selectionLength = 0;   // length of the head word when found, else 0
    int HomonymCount = 0;   // what is left of the count after the search
};

// Finding the word: the N-th link whose word equals the head word exactly
// (HomonymCount 0 and 1 take the first). The window gives itself the focus;
// when its caret stands before `position` it first moves the caret to
// ShownTextLength (so the target scrolls up from below), then puts the caret
// at `position` and selects `selectionLength` characters.
TextTarget FindInNovella(const NovellaView& view, const HeadWord& head);

// The title-line indent: the longest run of blanks of at most 20, looking
// from the 300th character up to the first "</pre>" after it; at least 1.
int NovellaIndent(const QString& P);
