#pragma once
// The small picture left of the word window that tells the shown word's
// kind: main vocabulary ("ImageO"), additional ("ImageD"), idiom ("ImageI"),
// phrase ("ImageQ", kinds Q and V), for note ("ImageZ"), already known
// ("ImageG"), unusable ("ImageX"). The main window builds the pictures among
// its labels, in its stacking order, and hands them over.
#include <QObject>

class QLabel;
class QString;

class KindPictures : public QObject {
    Q_OBJECT
public:
    // The pictures in the order above: O, D, I, Q, Z, G, X.
    KindPictures(QLabel* o, QLabel* d, QLabel* i, QLabel* q, QLabel* z, QLabel* g, QLabel* x,
                 QObject* parent);

    void Retranslate(bool russian);   // the names for screen readers
    void LayOut();   // the designed places, after a resize
    void HideAll();
    void Show(const QString& type);   // the picture of a word of kind `type`, if it has one

private:
    // The controls (their objectNames are their names).
    QLabel* ImageO = nullptr;
    QLabel* ImageD = nullptr;
    QLabel* ImageI = nullptr;
    QLabel* ImageQ = nullptr;
    QLabel* ImageZ = nullptr;
    QLabel* ImageG = nullptr;
    QLabel* ImageX = nullptr;
};
