#include "ui/drill/KindPictures.h"

#include <QLabel>

#include "app/Globals.h"

KindPictures::KindPictures(QLabel* o, QLabel* d, QLabel* i, QLabel* q, QLabel* z, QLabel* g,
                           QLabel* x, QObject* parent)
    : QObject(parent), ImageO(o), ImageD(d), ImageI(i), ImageQ(q), ImageZ(z), ImageG(g), ImageX(x)
{
}

void KindPictures::Retranslate(bool ru)
{
    ImageO->setAccessibleName(Tr(ru, "Слово основного словника", "A word of the main vocabulary"));
    ImageD->setAccessibleName(Tr(ru, "Слово дополнительного словника", "A word of the additional vocabulary"));
    ImageI->setAccessibleName(Tr(ru, "Идиома", "An idiom"));
    ImageQ->setAccessibleName(Tr(ru, "Выражение", "A phrase"));
    ImageZ->setAccessibleName(Tr(ru, "Слово для сведения", "A word just for note"));
    ImageG->setAccessibleName(Tr(ru, "Уже известное слово", "An already known word"));
    ImageX->setAccessibleName(Tr(ru, "Неупотребительное слово", "An unusable word"));
}

void KindPictures::LayOut()
{
    ImageO->move(148, 3);
    ImageD->move(149, 4);
    ImageI->move(148, 4);
    ImageQ->move(149, 2);
    ImageZ->move(150, 3);
    ImageG->move(150, 0);
    ImageX->move(150, 3);
}

void KindPictures::HideAll()
{
    for (QLabel* l : {ImageO, ImageD, ImageI, ImageQ, ImageZ, ImageG, ImageX})
        l->hide();
}

void KindPictures::Show(const QString& t)
{
    QLabel* picture = nullptr;
    if (t == "O")
        picture = ImageO;
    else if (t == "D")
        picture = ImageD;
    else if (t == "I")
        picture = ImageI;
    else if (t == "Q" || t == "V")
        picture = ImageQ;
    else if (t == "Z")
        picture = ImageZ;
    else if (t == "G")
        picture = ImageG;
    else if (t == "X")
        picture = ImageX;
    if (picture)
        picture->show();
}
