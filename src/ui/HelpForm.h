#pragma once
// The help window: "help.html" of the current directory in an HTML view.
#include <QWidget>

class QTextBrowser;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    QTextBrowser* TheBrowser = nullptr;

    // The help page's path: the current directory + "/help.html".
    static QString HelpFile();
    // Loads the help page again, places the window on the screen and shows it.
    void Open();
    // Places the window by the screen's width and height (outer sizes).
    void PlaceOnScreen(int screenWidth, int screenHeight);
    // The caption is the same in both languages: nothing to rewrite.
    void Retranslate() {}

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Navigate();
    void FitBrowser();   // the view fills the window
};
