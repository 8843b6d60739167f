#pragma once
// The options window (search field). For now it carries the tail list, the
// save-at-exit box and the way to the tails window; the search-field controls
// are added with the search field itself.
#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

class TSetting : public QWidget {
    Q_OBJECT
public:
    explicit TSetting(QWidget* parent = nullptr);

    QListWidget* TailsBox = nullptr;   // check list, one entry per tail
    QPushButton* AllButton = nullptr;
    QPushButton* NoneButton = nullptr;
    QCheckBox* SaveBox = nullptr;
    QPushButton* TailsButton = nullptr;

    // Adds an unchecked entry to TailsBox.
    void AddTail(const QString& title);
    void SettingTheValues();
    void AllButtonClick();
    void NoneButtonClick();
    void TailsBoxClick();
    void RenewRemovedList();
    void TailsButtonClick();

    bool TailsTouched = false;
    int checkedCount() const;
};
