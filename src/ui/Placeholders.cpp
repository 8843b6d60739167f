#include "ui/Placeholders.h"

#include "ui/SmallForms.h"

static void Design(QWidget* w, const char* name, const char* caption, QSize client)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setWindowTitle(QString::fromLatin1(caption));
    w->resize(client);
}

TMaskingForm::TMaskingForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    Design(this, "TMaskingForm", "Lexorin - Masking", ClientSizeOf(319, 234));
    setFixedSize(size());
}

TFontForm::TFontForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    Design(this, "TFontForm", "Lexorin - Fonts", QSize(384, 251));
    setFixedSize(size());
}

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    Design(this, "THelpForm", "Lexorin - Help", ClientSizeOf(828, 683));
    move(127, 11);
}
