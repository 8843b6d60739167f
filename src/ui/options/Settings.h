#pragma once
// The options window: the search field (coverage, vocabularies, special kinds,
// mark exclusions, tails, phrase limit), the save-at-exit box and the ways to
// the fonts, tails and marked-words windows.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "drill/SearchField.h"

class LexorinApp;
struct SettingsData;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TSetting : public QWidget {
    Q_OBJECT
public:
    explicit TSetting(LexorinApp& app, QWidget* parent = nullptr);
    LexorinApp& app;   // the program: its state and its other windows

    // Sets every caption in the current interface language (RussianInterface).
    void Retranslate();

    // --- Search-field variables (read by the drill queries) ---
    QString TailsCondition;   // tail condition of the " список" entry, built by OK
    QString TypesCondition;   // type condition of a mixed choice, built by OK
    QString ExtraTypesCondition;   // special-kind pieces, built by PreparingExtraMarks
    bool MixedVocabulary = false;

    // The options-window part of the search field. Fills: ConspectBox, OSBox,
    // DSBox, IdiomBox, KromeUsvoennogoBox, KromeStubbornBox, QCheck, ZCheck,
    // GCheck, XCheck, FrazeLimitBox, FrazeLimitNumber (the limit 1 to 5),
    // TailsCondition, TypesCondition, ExtraTypesCondition (as the last
    // PreparingExtraMarks left it) and MixedVocabulary. The rest (TailBoxNames,
    // TailBoxIndex, WordBoxText, Mode, ConspectField, StubbornField,
    // CurrentTailStem, LookupWord, ShownText) keeps its defaults: the main
    // window fills it.
    SearchField SearchFieldPart() const;

    // --- Options-window state ---
    int SavedTailIndex = 0;   // tail box entry restored when closed without OK
    bool OptionsAccepted = false;   // being closed by a successful OK
    bool TailsTouched = false;   // TailsBox clicked since the window opened
    bool DefaultsPressed = false;   // Default pressed since the window opened
    struct TSavedOptions {
        bool OSBox = true, DSBox = true, IdiomBox = true;
        bool KromeUsvoennogoBox = true, KromeStubbornBox = false;
        bool QCheck = true, ZCheck = false, GCheck = false, XCheck = false;
        bool SaveBox = true, FrazeLimitBox = false;
        int FrazeLimitIndex = 2;
    };
    TSavedOptions SavedOptions;

    // --- Operations ---
    // Adds an unchecked entry for the tail `name` to TailsBox.
    void AddTail(const QString& title, const QString& name);
    void ClearTails();
    QStringList CheckedTailNames() const;   // the tails checked in TailsBox, in its order
    // The coverage radios for the main window's coverage item (the stubborn
    // item checks the stories).
    void ShowCoverage(int field);
    // The settings file's part of the window (the vocabulary and mark boxes,
    // the check marks of the tail list, the special kinds, the phrase limit):
    // applied in file order, and collected.
    void ApplySettings(const SettingsData& d);
    void CollectSettings(SettingsData& d) const;
    bool SaveAtExit() const;   // SaveBox: the settings are written at exit
    void SetMarkButtonsPointSize(int points);   // the two buttons of the marked lists
    int checkedCount() const;
    // Brings the boxes in step with the main window's selectors.
    void SettingTheValues();
    // Recomputes ExtraTypesCondition from the special-kind boxes and the
    // main window's material box.
    void PreparingExtraMarks();
    // TailsCondition from the check marks of TailsBox as they stand; for a
    // start with the tail box on " список" before any OK.
    void BuildTailsConditionFromChecks();

    // --- Handlers ---
    void FormShow();
    void FormClose();
    void OKButtonClick();
    void CancelButtonClick();
    void DefaultButtonClick();
    void AllButtonClick();
    void NoneButtonClick();
    void TailsBoxClick();
    void NovellaBoxClick();
    void ConspectBoxClick();
    void FrazeLimitBoxClick();
    void RenewRemovedList();
    void UbrannoeButtonClick();
    void StubbornButtonClick();
    void FontButtonClick();
    void TailsButtonClick();
    void SyncButtonClick();   // the sync window (SyncOptions.cpp)

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildControls();
    TSavedOptions CurrentOptions() const;
    // The marked-words browser's list for a search-field change, when the
    // browser follows the search field (its SearchFieldOnlyBox).
    void RenewMaskedFormQuery();
    // Runs the main window's tail-box and coverage handlers as a change by
    // the learner would.
    void RunTailBoxChange();
    void ChooseFieldGroupItem(int index);
    bool TailBoxShowsList() const;

    // The controls (their objectNames are their names).
    // --- Controls ---
    QGroupBox* PolePoiska = nullptr;   // frames the search-field boxes
    QRadioButton* NovellaBox = nullptr;   // coverage by stories
    QRadioButton* ConspectBox = nullptr;   // coverage by conspects
    QCheckBox* OSBox = nullptr;   // type O
    QCheckBox* DSBox = nullptr;   // type D
    QCheckBox* IdiomBox = nullptr;   // type I
    QCheckBox* KromeUsvoennogoBox = nullptr;   // leave out the learnt (mark 1)
    QCheckBox* KromeStubbornBox = nullptr;   // leave out the stubborn (mark 2)
    QCheckBox* QCheck = nullptr;   // types Q and V
    QCheckBox* ZCheck = nullptr;   // type Z
    QCheckBox* GCheck = nullptr;   // type G
    QCheckBox* XCheck = nullptr;   // type X
    QLabel* ImageQ = nullptr;
    QLabel* ImageZ = nullptr;
    QLabel* ImageG = nullptr;
    QLabel* ImageX = nullptr;
    QListWidget* TailsBox = nullptr;   // check list, one entry per tail
    QPushButton* AllButton = nullptr;
    QPushButton* NoneButton = nullptr;   // Esc presses it
    QCheckBox* FrazeLimitBox = nullptr;
    QComboBox* FrazeLimitNumber = nullptr;   // "1" to "5"
    QCheckBox* SaveBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DefaultButton = nullptr;
    QPushButton* FontButton = nullptr;
    QPushButton* TailsButton = nullptr;
    QPushButton* UbrannoeButton = nullptr;
    QPushButton* StubbornButton = nullptr;
    QPushButton* SyncButton = nullptr;   // the sync folder and the last merge
};
