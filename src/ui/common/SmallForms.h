#pragma once
// The small boxes: the one-line error box, the file-error box (missing-file
// report) and the all-found box.
#include <QDialog>
#include <QStringList>
#include <QWidget>

class LexorinApp;

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// Client size of a window whose designed outer size is given.
QSize ClientSizeOf(int outerWidth, int outerHeight);

class TErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrorForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows
    // Shows the message without waiting.
    void ShowMessage(const QString& message);
    // Shows the message and waits until the box is closed.
    void ShowModalMessage(const QString& message);
    QString message() const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Prepare(const QString& message);
    bool m_wasActive = false;

    // The controls (their objectNames are their names).
    QLabel* Label1 = nullptr;   // the message, inside MessageArea
    QScrollArea* MessageArea = nullptr;
    QPushButton* OKButton = nullptr;
};

class TErrorTailsForm : public QWidget {
    Q_OBJECT
public:
    explicit TErrorTailsForm(QWidget* parent = nullptr);
    void SetReport(const QStringList& lines);   // the missing-file report, a line each
    bool ReportIsEmpty() const;
    void FocusOK();

private:
    // The controls (their objectNames are their names).
    QPlainTextEdit* ErrorList = nullptr;   // the missing-file report
    QPushButton* OKButton = nullptr;
};

class TFilesOKForm : public QWidget {
    Q_OBJECT
public:
    explicit TFilesOKForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows
    // Sets the window's text in the current interface language.
    void Retranslate();

private:
    // The controls (their objectNames are their names).
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
};
