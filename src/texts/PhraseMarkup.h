#pragma once
// What WriteAndBold puts into the word window, without the window: the phrase
// as shown, the span of it to colour, and the olive source line below it.
#include <QString>

struct PhraseMarkup {
    QString shown;   // CurrentPhrase: the phrase as shown ("#" marks gone; a
        // long unmarked phrase keeps its leading blank)
    bool longPhrase = false;   // long: on the first line; short: on the second
    QString text;   // the phrase line(s) of the word window: "\n" + shown
        // when short, shown when long
    // The coloured span (the highlight colour), 0-based in `shown`; -1 / 0 for none.
    int highlightStart = -1;
    int highlightLength = 0;
    bool highlightDone = false;   // something is coloured
    QString source;   // the source part as rewritten (apostrophes), "" when none or off
    QString sourceLine;   // "(" + source without its first and last characters + ")", or ""

    // The span in `text` coordinates.
    int textHighlightStart() const { return highlightStart < 0 ? -1 : highlightStart + (longPhrase ? 0 : 1); }
};

// The phrase as stored, the current word, the bibliography option and the word
// window's width in pixels.
PhraseMarkup MarkUpPhrase(const QString& storedPhrase, const QString& word, bool bibliography,
                          int windowWidth);

// The key searched for in the phrase: the word lower-cased, "to " of a verb or
// the final "y" of a longer word dropped, and "[...]" parts removed together
// with the character after their "]".
QString PhraseKey(const QString& word);

// The source part rewritten: from the "<" at `from` to the end of `stored`,
// apostrophes after a blank or second to last becoming a double quotation mark,
// after a comma a blank and a double quotation mark.
QString PhraseSource(const QString& stored, int from);

// Before the source line: an empty line when the window shows fewer than 3 lines.
inline bool SourceLineNeedsGap(int windowLines)
{
    return windowLines < 3;
}
