#pragma once
// Marks in the main window: the mark label over the word ("UsvoenoLabel",
// "усвоено" or "упрямое"), the Mark button ("UsvoenoButton") that opens the
// mark dialog, and the label's way to the marked-words browser; and the drill
// state following the marks the browser changes. The main window builds the
// two controls in its stacking order and hands them over, with the word
// window the label is centred on.
#include <QList>
#include <QObject>
#include <QRect>

class ClickLabel;
class QPushButton;
class QWidget;
class TForm1;

class MarkPanel : public QObject {
    Q_OBJECT
public:
    MarkPanel(ClickLabel* label, QPushButton* button, const QWidget* wordWindow, TForm1& form);

    void SetUsvoeno(int Kind);   // the mark label; enables the Mark button
    void PlaceUsvoenoLabel();   // its place only: over the word, or after the caption
    // The Mark button opens the mark dialog; the mark label opens the
    // marked-words browser on the list of the mark it shows (its "Tag").
    void UsvoenoButtonClick();
    void UsvoenoLabelClick();
    // The marked-words browser changed the mark of every row of Slovo: the
    // history entries of that word and the current word take Mark.
    void ModifyUsvoenoChain(const QString& Slovo, int Mark);

    void Retranslate(bool russian);   // the button's caption; the label's in English
    void RetranslateHint(bool russian);   // the button's hint and description
    void Relabel();   // the label from its stored mark; the button stays as it was
    void LayOut(const QRect& button);   // the button's place; the label's top
    void SetPointSizes(int button, int label);   // the size rule
    void AddToReadingOrder(QList<QWidget*>& order) const;   // the button
    void EnableButton(bool on);
    void ClickButton();   // the key: as a click, when the button is enabled
    void HideLabel();
    bool LabelShown() const;
    QRect LabelGeometry() const;

private:
    // The controls (their objectNames are their names).
    ClickLabel* UsvoenoLabel = nullptr;
    QPushButton* UsvoenoButton = nullptr;
    const QWidget* m_wordWindow;
    TForm1& m_form;
};
