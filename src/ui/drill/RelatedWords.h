#pragma once
// Related words in the main window: the browse of a main word's related
// words, the naming of a related word's main word and the jump to it, and the
// return to the drilled word. It owns the two labels above the word window
// that name a word ("OutLabel": a click goes back to the drilled word, or to
// the named main word) and say what is shown ("ExtraOutLabel"); the examples
// and the conspect note write them through its calls. The main window builds
// the labels among its others and hands them over with the word window it
// writes and the arrows (RelatedArrows) whose clicks the panel follows.
#include <QObject>

class ClickLabel;
class QColor;
class QTextEdit;
class RelatedArrows;
class TForm1;
struct RelatedView;

class RelatedWords : public QObject {
    Q_OBJECT
public:
    RelatedWords(ClickLabel* name, ClickLabel* caption, QTextEdit* wordWindow, RelatedArrows& arrows,
                 TForm1& form);

    void StrelkiClick();   // Strelki or StrelkiLabel: browse the related words
    void NextStrelki(bool Vpered);   // related words: one step
    void ShowRelatedWord(const RelatedView& view, bool stepped);   // ... and its display
    void UpStrelkaClick();   // name the main word of the shown word in OutLabel
    void RightStrelkaClick();   // show the named main word in place of the related one
    void OutLabelClick();   // back to the drilled word
    void HideRightStrelka();   // the named main word and its arrow go, the up arrow comes
    // Ends the browse and the jump (ClearAll): Next, disabled by a browse of a
    // single related word, is enabled again.
    void EndRelatedStates();

    // The labels, as the other parts of the window use them.
    void LayOut();   // the designed places of the labels not on show, after a resize
    void SetPointSizes(int caption, int name);   // the size rule
    bool NameShown() const;   // OutLabel
    bool CaptionShown() const;   // ExtraOutLabel
    int CaptionRight() const;   // the right edge of the caption
    void HideLabels();
    void HideName();
    void ClickName();   // as the learner's click on the name
    // The examples' header: `name` at `left`, `caption` right after it, not shown yet.
    void SetHeader(const QString& name, int left, const QString& caption);
    void ShowHeader(const QColor& captionColour);
    // `text` in `colour` in the caption label, centred over the word window.
    void ShowNote(const QString& text, const QColor& colour);

private:
    void ShowBrowseLabels(bool single);
    void ShowCurrentTranscription();

    // The controls (their objectNames are their names).
    ClickLabel* OutLabel = nullptr;
    ClickLabel* ExtraOutLabel = nullptr;
    QTextEdit* m_wordWindow;
    RelatedArrows& m_arrows;
    TForm1& m_form;
    // What a click on OutLabel does: true while it names the main word
    // (RightStrelkaClick, when RightStrelka shows), otherwise OutLabelClick.
    bool OutLabelJumps = false;
};
