#pragma once
// The tails window: active and reserve tails, package import, erase, and the
// check of the tail files.
#include <QWidget>

class LexorinApp;

class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
struct ImportStep;
class ClickLabel;

class TTailsForm : public QWidget {
    Q_OBJECT
public:
    explicit TTailsForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows

    // Sets the window's texts in the current interface language.
    void Retranslate();
    // The active list as the settings file names it, entry by entry.
    void ClearActiveTails();
    void AddActiveTail(const QString& title, const QString& name);
    // Fills both lists and shows the window beside the options window.
    void Open();
    void NewSetOfTails();
    // The store was replaced (a restore): the lists and the main window from
    // its tails; the active tails it still has stay active (all, when none).
    void StoreReplaced();
    void RemoveButtonClick();
    void SendBackButtonClick();
    void AddButtonClick();
    void EraseButtonClick();
    void CheckFilesButtonClick();
    void ImportFile(const QString& path);   // AddButtonClick after the chooser
    bool importing() const { return m_importing; }

    QStringList leftItems() const;
    QStringList rightItems() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LeftListClick();
    void RightListClick();
    void DeselectAll();
    void RebuildTailList();
    // A reserve item for a tail, titled as every tail list titles it.
    QListWidgetItem* ReserveItem(const QString& name) const;
    // The progress of the import, drawn with whatever else the windows have to draw.
    void ShowImportProgress(const ImportStep& step);
    bool m_filling = false;
    bool m_importing = false;

    // The controls (their objectNames are their names).
    ClickLabel* Label1 = nullptr;
    ClickLabel* Label2 = nullptr;
    QListWidget* LeftListBox = nullptr;   // active tails
    QListWidget* RightListBox = nullptr;   // reserve tails
    QPushButton* RemoveButton = nullptr;   // "->"
    QPushButton* SendBackButton = nullptr;   // "<-"
    QPushButton* CheckFilesButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* EraseButton = nullptr;
    QPushButton* CloseButton = nullptr;
    // Under the lists while a package is imported: the share of the file
    // read, and the rows added so far as its text.
    QProgressBar* ImportProgressBar = nullptr;
};
