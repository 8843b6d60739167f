/*
 * Shows at most one matching picture for a word's kind, out of seven labels that the caller
 * creates and hands over. Show only switches a picture on and never clears the previous one, so
 * HideAll has to come first when the word changes. Names and positions are set separately, and
 * neither affects which picture is visible. The label pointers are used without a null check, so
 * all seven must exist before any of these methods runs.
 */
#include "ui/drill/KindPictures.h"

#include <QLabel>

#include "app/Globals.h"

KindPictures::KindPictures(QLabel* o, QLabel* d, QLabel* i, QLabel* q, QLabel* z, QLabel* g, QLabel* x,
                           QObject* parent)
    : QObject(parent), ImageO(o), ImageD(d), ImageI(i), ImageQ(q), ImageZ(z), ImageG(g), ImageX(x)
{
}

void KindPictures::Retranslate(bool ru)
{
    struct Name {
        QLabel* picture;
        const char* ru;
        const char* en;
    };
    for (const Name& n :
         {Name {ImageO, "Слово основного словника", "A word of the main vocabulary"},
          Name {ImageD, "Слово дополнительного словника", "A word of the additional vocabulary"},
          Name {ImageI, "Идиома", "An idiom"}, Name {ImageQ, "Выражение", "A phrase"},
          Name {ImageZ, "Слово для сведения", "A word just for note"},
          Name {ImageG, "Уже известное слово", "An already known word"},
          Name {ImageX, "Неупотребительное слово", "An unusable word"}})
        n.picture->setAccessibleName(Tr(ru, n.ru, n.en));
}

void KindPictures::LayOut()
{
    struct Place {
        QLabel* picture;
        int left;
        int top;
    };
    // move() counts from the top left corner of each label's parent, so these places hold only
    // while the labels keep the same parent.
    for (const Place& p :
         {Place {ImageO, 148, 3}, Place {ImageD, 149, 4}, Place {ImageI, 148, 4}, Place {ImageQ, 149, 2},
          Place {ImageZ, 150, 3}, Place {ImageG, 150, 0}, Place {ImageX, 150, 3}})
        p.picture->move(p.left, p.top);
}

void KindPictures::HideAll()
{
    for (QLabel* l : {ImageO, ImageD, ImageI, ImageQ, ImageZ, ImageG, ImageX})
        l->hide();
}

void KindPictures::Show(const QString& t)
{
    // Stays null for an empty or unlisted kind, and then no picture is shown.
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
