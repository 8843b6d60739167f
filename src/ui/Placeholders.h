#pragma once
// Windows whose contents arrive later: they exist for the whole run with their
// captions and designed sizes, and are shown and hidden on demand.
#include <QWidget>

// The windows that have their own files now, for the code that still looks
// for them here.
#include "ui/FontForm.h"
#include "ui/HelpForm.h"
#include "ui/MaskedForm.h"
#include "ui/MeaningForm.h"

class TMaskingForm : public QWidget {
    Q_OBJECT
public:
    explicit TMaskingForm(QWidget* parent = nullptr);
    // Sets the window's texts in the current interface language (called by
    // the language switch); also re-captions the dialog when it is open.
    virtual void Retranslate();
};
