#pragma once
// Word mode's labels above the word window and its marks: the round labels
// ("KrugLabel", "EKrugLabel" of the examples) at the meaning panel's right
// edge, the position counter ("CountLabel"), the run-through caption
// ("ProgonLabel") beside them, the rows of a typed word ("SameWordsLabel"),
// and the marks of the shown word: its kind picture (KindPictures), the
// arrows (RelatedArrows) and the conspect frame ("ConspectFrame"). The main
// window builds the labels in its stacking order and hands them over, with
// the word window they are placed by (the meaning panel and the
// transcription box through the window).
#include <QObject>

class QLabel;
class QRect;
class QString;
class QWidget;
class KindPictures;
class RelatedArrows;
class TForm1;

class DrillLabels : public QObject {
    Q_OBJECT
public:
    struct Places {
        const QWidget* wordWindow;
    };
    DrillLabels(QLabel* count, QLabel* progon, QLabel* sameWords, QLabel* krug, QLabel* eKrug,
                QLabel* conspectFrame, Places places, KindPictures& kinds, RelatedArrows& arrows,
                TForm1& form);

    void ShowKrug(int KrugNumber);
    void ShowEKrug(int EKrugNumber);
    void ShowCountLabel(int What, int OutOfWhat);
    void SetSameWordsLabel();
    void PlaceSameWordsLabel();   // its place only: by the word window and the labels on show
    // The same-words label, when it is on show and under the mark label at
    // `mark`, moves right of it.
    void KeepSameWordsRightOf(const QRect& mark);
    void HideAllMarks();   // kind pictures, arrows and the conspect frame
    void ShowMarks();
    // ProgonLabel's caption by the material box (selecting entry 1 for
    // anything but one vocabulary), with the tail; then SetProgonLabel.
    void SetProgonCaption();
    void SetProgonText(const QString& caption);   // the caption as given; then SetProgonLabel
    void SetProgonLabel();   // its place beside the round label; shown in run-through
    // The labels above the word window after a resize: those on show keep the
    // places they were given beside the arrows; the round labels, the mark
    // label and the same-words label follow the word window.
    void PlaceWordLabels();
    // The round, position and mark labels re-captioned in the current language.
    void RelabelStateLabels();

    void LayOut();   // the designed places of the labels not on show, after a resize
    void PlaceCountLabel(bool russian);   // the counter's left edge in the language
    void SetPointSizes(int small, int large, int sameWords);   // the size rule
    void Retranslate(bool russian);   // the name of the conspect frame
    bool SameWordsShown() const;
    void HideKrug();
    void HideEKrug();
    void HideCount();
    void HideSameWords();
    void HideProgon();
    void ShowProgon();
    void HideAll();   // the round labels, the counter and the same-words label

private:
    // The controls (their objectNames are their names).
    QLabel* CountLabel = nullptr;
    QLabel* ProgonLabel = nullptr;
    QLabel* SameWordsLabel = nullptr;
    QLabel* KrugLabel = nullptr;
    QLabel* EKrugLabel = nullptr;
    QLabel* ConspectFrame = nullptr;
    Places m_places;
    KindPictures& m_kinds;
    RelatedArrows& m_arrows;
    TForm1& m_form;
};
