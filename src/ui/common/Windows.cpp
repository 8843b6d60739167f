/*
 * Puts the program's questions and messages to the learner through the standard Qt dialogs, or
 * through a hook where one is set. Each function looks at its hook at the moment of the call, and
 * a set hook replaces the dialog altogether. AskYesNo has no hook of its own: it goes through
 * RunModal and so through ModalHook.
 */
#include "ui/common/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/Globals.h"

std::function<QString(QWidget*, const QString&)> OpenFileHook;
std::function<QString(QWidget*)> ChooseFolderHook;
std::function<void(QWidget*, const QString&)> MessageBoxHook;
std::function<int(QDialog*)> ModalHook;
std::function<bool(QPrinter*, QWidget*)> PrintDialogHook;

bool AskPrinter(QPrinter* printer, QWidget* parent)
{
    if (PrintDialogHook)
        return PrintDialogHook(printer, parent);
    QPrintDialog dialog(printer, parent);   // created anew for each job
    return dialog.exec() == QDialog::Accepted;
}

QString AskOpenFileName(QWidget* parent, const QString& filter, const QString& folder)
{
    if (OpenFileHook)
        return OpenFileHook(parent, filter);
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QString AskFolder(QWidget* parent, const QString& folder)
{
    if (ChooseFolderHook)
        return ChooseFolderHook(parent);
    return QFileDialog::getExistingDirectory(parent, QString(), folder);
}

void ShowMessageBox(QWidget* parent, const QString& text)
{
    if (MessageBoxHook) {
        MessageBoxHook(parent, text);
        return;
    }
    QMessageBox::information(parent, ProgramName, text);
}

bool AskYesNo(QWidget* parent, const QString& text, bool russian)
{
    QMessageBox box(QMessageBox::Question, ProgramName, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Tr(russian, "Да", "Yes"));
    box.button(QMessageBox::No)->setText(Tr(russian, "Нет", "No"));
    // The result is a button code, so a ModalHook must return QMessageBox::Yes to agree; any other
    // value counts as No.
    return RunModal(&box) == QMessageBox::Yes;
}

int RunModal(QDialog* dialog)
{
    if (ModalHook)
        return ModalHook(dialog);
    return dialog->exec();
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    restore();
}

void WaitCursor::restore()
{
    // Qt stacks override cursors, so each one set must be taken off exactly once. The flag lets
    // restore() be called early, before a dialog for instance, without the destructor taking off
    // another owner's cursor.
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}
