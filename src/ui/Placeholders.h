#pragma once
// Windows whose contents arrive later: they exist for the whole run with their
// captions and designed sizes, and are shown and hidden on demand.
#include <QWidget>

#include "ui/MaskedForm.h"   // the marked-words browser has its own files
#include "ui/MeaningForm.h"  // so has the detached meaning window

class TMaskingForm : public QWidget {
    Q_OBJECT
public:
    explicit TMaskingForm(QWidget* parent = nullptr);
};

class TFontForm : public QWidget {
    Q_OBJECT
public:
    explicit TFontForm(QWidget* parent = nullptr);
};

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);
};
