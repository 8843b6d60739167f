#pragma once
// The arrows of the related words left of the word window: "Strelki" with
// the count of a main word's related words ("StrelkiLabel"), "UpStrelka" on
// a related word (name its main word) and "RightStrelka" once it is named
// (go to it). The main window builds the four pictures among its labels, in
// its stacking order and places, and hands them over; the panel shows them
// and tells the window of the learner's clicks.
#include <QObject>

class ClickLabel;

class RelatedArrows : public QObject {
    Q_OBJECT
public:
    RelatedArrows(ClickLabel* related, ClickLabel* count, ClickLabel* up, ClickLabel* right, QObject* parent);

    void Retranslate(bool russian);   // the hints and the names for screen readers
    void LayOut();   // the designed places, after a resize
    void SetPointSize(int points);   // the size rule on the count
    // A main word with `count` related words: their arrow and count, no other arrow.
    void ShowRelated(int count);
    void ShowRelatedAgain();   // the arrow and count as they were, no other arrow
    void HideRelated();
    void ShowUp(bool on);   // the arrow to the main word
    void ShowRight(bool on);   // the arrow that goes to the named main word
    bool RelatedShown() const;
    bool UpShown() const;
    bool RightShown() const;
    int RightLeft() const;   // where the go-to arrow stands
    int CountRight() const;   // the right edge of the count

signals:
    void relatedRequested();   // Strelki or StrelkiLabel
    void mainWordRequested();   // UpStrelka
    void jumpRequested();   // RightStrelka

private:
    // The controls (their objectNames are their names).
    ClickLabel* Strelki = nullptr;
    ClickLabel* StrelkiLabel = nullptr;
    ClickLabel* UpStrelka = nullptr;
    ClickLabel* RightStrelka = nullptr;
};
