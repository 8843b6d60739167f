#pragma once
// The text area of the main window: the novella, the conspect (its heading in
// ConspectWindow and the table of its keys in Grid), the vocabulary lists,
// the missing-file report, the buttons that open and print them, and the
// clicks that bring a word of a text up. The main window builds the controls
// in its stacking and creation order and hands them over; the panel is their
// only user from then on.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

#include "ui/texts/TextPanelOwners.h"

class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QWidget;

// The controls as the main window's Build functions make them.
struct StudyTextControls {
    QTextEdit* text = nullptr;   // "TextWindow": the novella and the lists
    QTextEdit* conspect = nullptr;   // "ConspectWindow": the conspect's heading
    QTableWidget* grid = nullptr;   // "Grid": the conspect's table
    QPlainTextEdit* fileErrors = nullptr;   // "FileErrorMemo": the missing files
    QLabel* symbols = nullptr;   // "PhoneticSymbols", "PhoneticSymbolsBW", "PhoneticSymbolsPrint"
    QLabel* symbolsBW = nullptr;
    QLabel* symbolsPrint = nullptr;
    QPushButton* novella = nullptr;   // "NovellaButton"
    QPushButton* conspectButton = nullptr;   // "ConspectButton"
    QPushButton* mainList = nullptr;   // "OSButton"
    QPushButton* additionalList = nullptr;   // "DSButton"
    QPushButton* print = nullptr;   // "PrintButton"
    QToolButton* bar = nullptr;   // "BarBtn": the conspect's table over the whole area
};

class StudyTexts : public QObject, private TextPanelOwners {
    Q_OBJECT
public:
    StudyTexts(TForm1& form, const StudyTextControls& controls);

    // --- The views ---
    void NovellaButtonClick();
    void OSButtonClick();
    void DSButtonClick();
    // `GXZ`: three characters, "1" unfolds the section of already known words
    // (G), unusable words (X), words just for note (Z).
    void ShowDS(const QString& GXZ);
    void ConspectButtonClick();
    void BarBtnClick();
    // Prints the text on display (ShownText, ShownFile, ShownTailTitle and
    // ShownHeading of the text-area state).
    void PrintButtonClick();
    // A left press in TextWindow, ConspectWindow or the meaning panel (Enter
    // arrives through textWindowMouseDownRequested): the word mapped at
    // TextWindow's caret. Returns true when the press rebuilt the text (a
    // folded section line): the press is then spent and must not reach the
    // rebuilt text.
    bool TextWindowMouseDown(QTextEdit* view, QPoint position);
    // Enter in TextWindow / ConspectWindow (`watched`): true when consumed.
    bool TextWindowKeyPress(QObject* watched, int key);
    // The conspect grid: a click, Enter, the hand cursor over keys, focus out.
    void GridMouseUp(QPoint position);
    bool GridKeyPress(int key);   // true when the key was swallowed
    void GridMouseMove(QPoint position);
    void GridExit();
    bool ConspectCoverage() const;   // FieldGroup item "Конспекты"
    QString TextViewTail();   // the tail a view shows; sets the hint
    bool ReadViewFile(const QString& tail, const QString& FN, QString& P);
    void ShowVocabulary(bool mainList, const QString& GXZ);
    // Runs a view: memory running out on the way (a text too long for the
    // memory left) closes the view and tells the learner; nothing else changes.
    void GuardedView(const std::function<void()>& view);
    void LayOutConspectGrid();

    // --- Clearing ---
    void TextWindowClear();
    void HideConspect();
    void TextWindowEnter();   // the focus came into a view
    // A text of another tail than `tail` leaves the text area.
    void ClearTextOfOtherTail(const QString& tail);
    void ClearTextHint();   // the text window names no tail
    bool TextShown() const;   // a text or the conspect's table in the area
    void EmptyText();   // the text window empty, the view left as it is

    // --- The buttons, for word mode and the keys ---
    void SetTextButtonsEnabled(bool on);   // Novella, Conspect, OS and DS
    void SetStoryButtonsEnabled(bool on);   // Novella and Conspect
    void SetListButtonsEnabled(bool on);   // OS and DS
    void SetPrintEnabled(bool on);
    // A key's press of Novella, Conspect or Print: only when it is enabled
    // (Print also only when visible).
    void PressNovella();
    void PressConspect();
    void PressPrint();
    bool InText(const QWidget* focus) const;   // `focus` is TextWindow or within it
    bool InGrid(const QWidget* focus) const;

    // --- The missing-file report, the strips, the conspect mark ---
    void SetFileReport(const QString& text);
    void HideFileErrors();
    bool ShowFileErrors();   // shows a report that has lines; true then
    void SetPhoneticStrips(const QImage& screen);
    void ShowConspectFrame(bool on);

    // --- Layout, fonts, texts ---
    void PlaceButtons(int novellaLeft, int conspectLeft, int top, int width);
    void LayOut(const QRect& area, const QRect& grid);
    void LayOutBar(int left, int top);
    void RedrawShownConspect();   // a conspect's table on show: drawn anew
    void MakeRoomAbove(int top);   // review mode: the views start at `top`
    void SetPointSizes();   // the size rule on the panel's controls
    void ApplyScreenFaces();   // the screen fonts' faces of the preferences
    void ShowInNewFonts();   // the screen fonts now in force; the view on show again
    void Retranslate(bool russian);   // the captions
    void RetranslateHints(bool russian);

signals:
    // Enter in a text view: a left mouse press at the caret's position.
    void textWindowMouseDownRequested(QTextEdit* view, QPoint position);
    // The conspect list is on show and the window was resized: clear the view as
    // by the Clear button and show the conspect again.
    void conspectRedrawRequested();
    void printPressed();   // after the print dialog and the printing

private:
    void ClearView();   // the view closed, the text window emptied
    void ConnectTextViews();   // run once by the constructor
    // The views themselves, run by the handlers above through GuardedView.
    void OpenNovella();
    void OpenConspect();
    void OpenVocabulary(bool mainList, const QString& GXZ);

    // The controls (their objectNames are their names).
    QTextEdit* TextWindow = nullptr;
    QTextEdit* ConspectWindow = nullptr;
    QTableWidget* Grid = nullptr;
    QPlainTextEdit* FileErrorMemo = nullptr;
    QLabel* PhoneticSymbols = nullptr;
    QLabel* PhoneticSymbolsBW = nullptr;
    QLabel* PhoneticSymbolsPrint = nullptr;
    QPushButton* NovellaButton = nullptr;
    QPushButton* ConspectButton = nullptr;
    QPushButton* OSButton = nullptr;
    QPushButton* DSButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QToolButton* BarBtn = nullptr;
};
