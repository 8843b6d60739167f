#pragma once
// The sync window, opened from the options window: the sync folder (chosen,
// or none), a merge on demand, and what the last merge brought.
#include <QWidget>

class LexorinApp;
class SyncKeeper;
class QLabel;
class QLineEdit;
class QPushButton;

class TSyncForm : public QWidget {
    Q_OBJECT
public:
    TSyncForm(LexorinApp& app, SyncKeeper& keeper);
    // The captions in the interface's language, the folder and the last merge.
    void Refresh();

    void SyncFolderButtonClick();
    void SyncNoneButtonClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Choose(const QString& folder);

    LexorinApp& app;
    SyncKeeper& keeper;
    QLabel* SyncFolderLabel = nullptr;
    QLineEdit* SyncFolderEdit = nullptr;   // the folder, or "none"
    QPushButton* SyncFolderButton = nullptr;   // chooses a folder
    QPushButton* SyncNoneButton = nullptr;   // no sync folder
    QPushButton* SyncNowButton = nullptr;   // merges now
    QLabel* SyncStatusLabel = nullptr;   // the last merge
};
