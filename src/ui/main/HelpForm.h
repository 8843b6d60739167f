#pragma once
// The help window: "help.html" in an HTML view, from the current directory, the
// installed share/lexorin/ folder or the copy built into the program.
#include <QWidget>

class QTextBrowser;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // The help page's path: the current directory + "/help.html".
    static QString HelpFile();
    // The page shown: HelpFile() when it exists, else the installed page, else
    // the built-in copy (BuiltInHelpPage).
    static QString FindHelpPage();
    static constexpr const char* InstalledHelpPath = "lexorin/help.html";
    static constexpr const char* BuiltInHelpPage = ":/help/help.html";
    // Loads the help page again, places the window on the screen and shows it.
    void Open();
    // Places the window by the screen's width and height (outer sizes).
    void PlaceOnScreen(int screenWidth, int screenHeight);
    // The caption is the same in both languages: nothing to rewrite.
    void Retranslate() { }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Navigate();
    void FitBrowser();   // the view fills the window

    // The controls (their objectNames are their names).
    QTextBrowser* TheBrowser = nullptr;
};
