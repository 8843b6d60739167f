#pragma once
// The hooks through which the windows ask the learner (the windows
// themselves belong to the application object, ui/LexorinApp.h).
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// File-open chooser: returns the chosen path or an empty string when cancelled.
// Unset: QFileDialog::getOpenFileName. Tests set it so that nothing blocks.
extern std::function<QString(QWidget* parent, const QString& filter)> OpenFileHook;
// The file chooser opens at `folder`.
QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& folder);
// Folder chooser: returns the chosen folder or an empty string when
// cancelled. Unset: QFileDialog::getExistingDirectory. Tests set it.
extern std::function<QString(QWidget* parent)> ChooseFolderHook;
QString AskFolder(QWidget* parent, const QString& folder);
// The program's name as the learner sees it in titles.
inline constexpr const char* ProgramName = "Lexorin";

// Message box with one text and an OK button. Unset: QMessageBox.
extern std::function<void(QWidget* parent, const QString& text)> MessageBoxHook;
void ShowMessageBox(QWidget* parent, const QString& text);

// A question with Yes and No buttons (in the interface language; No is the
// default), run through RunModal so that tests answer it: true for Yes.
bool AskYesNo(QWidget* parent, const QString& text, bool russian);

// Runs a dialog modally. Unset: QDialog::exec(). Tests set it so that nothing blocks.
extern std::function<int(QDialog* dialog)> ModalHook;
int RunModal(QDialog* dialog);

// The standard printer dialog on printer (a printer, or a PDF file chosen in
// it): true when the learner accepted it. Unset: QPrintDialog. Tests set it
// so that nothing blocks (and may point the printer at a PDF file).
extern std::function<bool(QPrinter* printer, QWidget* parent)> PrintDialogHook;
bool AskPrinter(QPrinter* printer, QWidget* parent);

// Hourglass cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void restore();

private:
    bool m_on = true;
};
