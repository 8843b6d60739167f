#pragma once
// The mark dialog: marks the word shown as learnt or stubborn, or takes its
// mark away, and opens the marked-words browser on either list.
#include <QWidget>

class LexorinApp;

class QLabel;
class QPushButton;

class TMaskingForm : public QWidget {
    Q_OBJECT
public:
    explicit TMaskingForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows
    ~TMaskingForm() override;

    // Every caption in the interface language (RussianInterface); the two
    // questions by CurrentMark. Centres the questions.
    void Retranslate();

    // --- Handlers ---
    void FormShow();   // place, word, questions, focus
    void DaButtonClick();   // learnt: set or take away
    void StubbornDaButtonClick();   // stubborn: set or take away
    void NetButtonClick();   // both "No" buttons
    void UbrannoeButtonClick();
    void StubbornButtonClick();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormCreate();
    // Stores the new mark of the button's kind and brings the drill up to date.
    void ChangeMark(int kind);
    void FitWordLabel();
    bool m_wasActive = false;

    // The controls (their objectNames are their names).
    QLabel* WordLabel = nullptr;   // the word, shrunk to fit
    QLabel* Label1 = nullptr;   // the learnt question
    QLabel* Label2 = nullptr;   // the stubborn question
    QPushButton* DaButton = nullptr;
    QPushButton* NetButton = nullptr;
    QPushButton* UbrannoeButton = nullptr;   // the browser on the learnt list
    QPushButton* StubbornDaButton = nullptr;
    QPushButton* StubbornNetButton = nullptr;
    QPushButton* StubbornButton = nullptr;   // the browser on the stubborn list
};
