#pragma once
// The marked-words browser: the learnt, stubborn or remaining words of the
// search field (or of every tail), moved between marks many at a time.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class LexorinApp;

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class ClickLabel;
class Query;
struct MarkedFilter;

class TMaskedForm : public QWidget {
    Q_OBJECT
public:
    explicit TMaskedForm(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows
    ~TMaskedForm() override;

    static constexpr int ItemHeight = 13;
    // Lines at least this long get a hint (shorter ones fit the list).
    static constexpr int HintLength = 22;

    bool FollowsSearchField() const;   // SearchFieldOnlyBox: the list keeps to the search field

    // Sets every caption in the current interface language (RussianInterface).
    void Retranslate();

    // --- Lists ---
    // Fills the list from NewSQL, one of the three base statements
    // "Select * from voc where Mark=0|1|2", with the filter lines.
    void NewQuery(const QString& NewSQL);
    // NewQuery with the base statement of the class shown; nothing when no
    // class is chosen yet. Called after tails are imported or erased, after
    // the mark dialog changed a word's mark, and by the options window.
    void Refresh();
    // Entry points: chooses the class of Mark (0, 1, 2); a change of the class
    // runs the radio's click handling, which fills the list.
    void SelectList(int Mark);
    // The mark of the class shown, -1 when none is chosen.
    int ShownMark() const;
    // What the list query reads from the windows as they stand.
    MarkedFilter CurrentFilter() const;
    // The text of the last list query.
    QStringList LastQuery() const { return m_lastQuery; }
    // The list's texts.
    QStringList Items() const;

    // --- Hint of long lines ---
    QString Hint() const { return m_hint; }
    bool HintShown() const { return m_showHint; }

    // --- Handlers ---
    void FormShow();
    void RemovedBoxClick();
    void StubbornBoxClick();
    void RemainedBoxClick();
    void SearchFieldOnlyBoxClick();
    void PoAlfavituButtonClick();
    void ListBox1Click();
    void FormClick();
    void RemoveButtonClick();
    void ToStubbornButtonClick();
    void SendBackButtonClick();
    void LookButtonClick();
    // X and Y in the list's client (viewport) coordinates.
    void ListBox1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void CloseButtonClick();

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ClassClick(QRadioButton* box, int Mark);
    void DisableActions();
    // Sends the move statement for every selected line and updates the drill
    // state; false when the database refused one.
    bool MoveSelected(int Mark);

    std::unique_ptr<Query> RemovedQuery;
    QStringList m_lastQuery;
    QString m_hint;
    bool m_showHint = false;
    bool m_filling = false;

    // The controls (their objectNames are their names).
    // --- Controls ---
    QListWidget* ListBox1 = nullptr;   // word texts, multi-selection
    QLabel* CountLabel = nullptr;   // lines of the last fill; hidden when none
    QRadioButton* RemovedBox = nullptr;   // learnt (Mark=1)
    QRadioButton* StubbornBox = nullptr;   // stubborn (Mark=2)
    QRadioButton* RemainedBox = nullptr;   // remaining (Mark=0)
    QPushButton* SendBackButton = nullptr;   // back to the remaining
    QPushButton* RemoveButton = nullptr;   // to the learnt
    QPushButton* ToStubbornButton = nullptr;
    QPushButton* LookButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QCheckBox* SearchFieldOnlyBox = nullptr;
    ClickLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QRadioButton* PoSlovnikamButton = nullptr;   // stored order
    QRadioButton* PoAlfavituButton = nullptr;   // "Order by Word"
};
