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

// The mark dialog's texts (DaButton, NetButton, StubbornDaButton,
// StubbornNetButton, UbrannoeButton, StubbornButton: keys "masking.*" of
// app/InterfaceTexts.h) come with the dialog itself.
void TMaskingForm::Retranslate()
{
}
