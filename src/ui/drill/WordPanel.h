#pragma once
// What the main window's word window (WordWindow) shows: the current word in
// the word font, a phrase with its word highlighted and its source line, the
// word's forms and the note of a word the conspect leaves out. The main
// window builds the word window in its stacking order; word mode, the
// related words, the examples and the text views write it through here.
#include <QObject>
#include <QString>

#include "ui/texts/TextPanelOwners.h"

class QColor;
class QTextCharFormat;
class QTextEdit;

// The word window shows at most this many characters of a word or phrase,
// then "…": a longer text without a blank (a damaged store's) would take
// minutes to lay out. The whole stays the current word or phrase.
constexpr int WordWindowChars = 3000;
QString WordWindowText(const QString& text);

class WordPanel : public QObject, private TextPanelOwners {
public:
    WordPanel(TForm1& form, QTextEdit* wordWindow);   // the window builds the word window

    void UseWordFont();   // the word font for what is written next
    void CentreText();   // its lines centred

    // The word window: WordFont in `colour`, an empty first line and `text`
    // centred on the second.
    void WriteWord(const QString& text, const QColor& colour);
    // Writes `text` centred in `chars` into the word window, on a new line
    // after the first one when `blankFirstLine`.
    void WriteWordWindowLine(const QTextCharFormat& chars, const QString& text, bool blankFirstLine);
    // WriteAndBold writes CurrentPhrase (as stored) into the word window with
    // CurrentWord highlighted and the source line below it; CurrentPhrase
    // becomes the phrase as shown, LastPhrase the phrase as stored,
    // HighlightDone is set when something was coloured.
    void WriteAndBold();
    // Phrase mode found nothing: `text` in bold Courier, the phrase font's colour.
    void WriteNoPhrase(const QString& text);
    // The whole text in the window's font and colour, the caret at its end.
    void WordWindowInput();
    void AddFormsLine(const QString& forms);   // the word's forms below it in the word window
    void NoteNotInConspect();   // the head word is not in the conspect

private:
    QTextEdit* WordWindow;   // the control (its objectName is its name)
};
