#pragma once
// The selectors left of the word panel: the mode ("ModeGroup": word, phrase,
// run-through), the coverage ("FieldGroup": stories, conspects, stubborn),
// the tail box ("TailBox" in "TailGroup": any tail, the list, the tails) and
// the material box ("WordBox" in "WordGroup", editable: a vocabulary or a
// typed word). The main window makes the panel in its stacking order; the
// panel builds the controls there, answers what they hold and tells the
// window of the learner's choices. The Set and Select calls run no handler;
// the Choose and Run calls run it as the learner's choice does.
#include <QList>
#include <QObject>
#include <QStringList>

#include "ui/common/TailItems.h"

class QComboBox;
class QGroupBox;
class QWidget;
class RadioGroup;

class DrillSelectors : public QObject {
    Q_OBJECT
public:
    explicit DrillSelectors(QWidget* form);

    void Retranslate(bool russian);   // captions, items and the tail box's leading entries
    void RetranslateHints(bool russian);   // the names for screen readers
    // The selectors in reading order, top to bottom, followed by `next`.
    void SetReadingOrder(QWidget* next);
    void SetPointSizes(int frames, int boxes);   // the size rule: the frames, the two boxes

    // --- The mode ---
    int Mode() const;   // 0 word, 1 phrase, 2 run-through
    bool InPhraseMode() const;
    bool InProgonMode() const;
    void SetMode(int index);   // without running the change handler
    void ChooseMode(int index);   // another item, as the learner's click on it chooses it
    void FocusMode();   // the focus on the mode's item

    // --- The coverage ---
    int FieldIndex() const;   // 0 stories, 1 conspects, 2 stubborn
    void SetField(int index);   // without running the change handler
    void ChooseField(int index);   // another item, as the learner's click chooses it

    // --- The tail box ---
    int TailIndex() const;   // the tail box's entry (-1: none)
    int TailCount() const;
    QString TailTitle(int index) const;   // the entry's text ("" out of range)
    QString TailName(int index) const;   // the tail an entry stands for ("" for the leading two)
    QStringList TailNames() const;   // one per tail box entry (empty for the leading two)
    QList<ShownTail> ActiveTails() const;   // the entries that stand for tails
    // A list of tails is specified: " любой" or " список" is chosen.
    bool ManyTailsSpecified() const;
    void ClearTails();
    void AddTailHeads(bool russian);   // the two leading entries, " любой" and " список"
    void AddTail(const QString& title, const QString& name);
    // The tails window's new set: the tail box holds `tails` in this order
    // on its first entry, after the two leading entries unless the learner
    // chose one tail alone.
    void SetActiveTails(const QList<ShownTail>& tails, bool alone, bool russian);
    void SelectTailEntry(int index);   // without running the change handler
    void RunTailBoxChange();   // the change handler, as the learner's choice runs it

    // --- The material box ---
    QString MaterialText() const;   // the material box's text
    int MaterialIndex() const;   // its entry (-1: a typed text of no entry)
    bool MaterialIsTypedWord() const;   // the material box holds a typed word
    void SetMaterial(int index);   // without running the change handler
    void SetTypedMaterial(const QString& text);   // a text of no entry, likewise
    void SetMaterialItems(const QStringList& items);   // re-captions the entries
    bool MaterialHasFocus(const QWidget* focus) const;   // `focus` is the box or within it

signals:
    void modeClicked(int index);
    void fieldClicked(int index);
    void tailChosen();   // the learner chose a tail box entry
    void materialChanged();   // the learner chose an entry or edited the text
    void materialEntered();   // Enter in the material box

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitTailList();   // the open list as wide as the longest title

    // The controls (their objectNames are their names).
    RadioGroup* ModeGroup = nullptr;
    RadioGroup* FieldGroup = nullptr;
    QGroupBox* TailGroup = nullptr;
    QComboBox* TailBox = nullptr;
    QGroupBox* WordGroup = nullptr;
    QComboBox* WordBox = nullptr;   // editable
};
