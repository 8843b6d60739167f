// PrintButtonClick: the printer dialog, the document and job titles, the
// print query of the vocabularies, and the layout of the view's file on the
// printer's pages (print/PrintJob.h).
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableWidget>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "print/PrintJob.h"
#include "app/Globals.h"
#include "store/Database.h"
#include "store/FileWrite.h"
#include "store/Tails.h"
#include "texts/TextArea.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/StudyTexts.h"
#include "ui/common/Windows.h"

// Whether printouts carry the source line: the fonts window's
// BibliographyCheckBox. That window is not built yet; until it is, the line
// is left out.
bool PrintBibliographyLine()
{
    return false;
}

void StudyTexts::PrintButtonClick()
{
    QPrinter printer(QPrinter::HighResolution);
    PrintView view;
    view.ShownText = area.ShownText;
    view.ShownFile = area.ShownFile;
    view.ShownTailTitle = area.ShownTailTitle;
    view.ShownHeading = area.ShownHeading;
    printer.setDocName(PrintJobTitle(view));
    // The dialog proposes "<tail> - <text>.pdf" in the folder of the last
    // PDF file (at first the documents folder) should the learner print to
    // a file; a printer stays the first choice.
    QString folder = app.pdfFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString proposal = QDir(folder).filePath(PdfFileName(view, prefs.RussianInterface));
    printer.setOutputFileName(proposal);
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (!AskPrinter(&printer, &form))
        return;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile)
        printer.setOutputFileName(QString());   // to the printer, not to the file proposed
    const PrintKind kind = PrintKindOf(view.ShownText);
    if (kind == PrintKind::Nothing)
        return;

    QString text;
    if (!store.readAndMerge(view.ShownFile, text))
        return;   // the missing-file box has been shown

    WaitCursor wait;
    QList<VocabularyRow> rows;
    if (kind == PrintKind::MainVocabulary || kind == PrintKind::AdditionalVocabulary) {
        Query q(store.db);
        q.SQL = VocabularyPrintQuery(kind, VocabularyTailName(PrintDocumentTitle(view)));
        try {
            q.open();
            for (q.first(); !q.eof(); q.next())
                rows.append({q.asString("Word"), q.asString("Transcription")});
            q.close();
        } catch (const DbError& e) {
            wait.restore();
            form.ShowError(e.message());
            return;
        }
    }

    PrintSettings settings;
    settings.VariableFont = prefs.PrintVariableFont.font.family();
    settings.FixedFont = prefs.PrintFixedFont.font.family();
    settings.ScreenPixelsPerInch = ScreenPixelsPerInch();
    settings.GridKeyColumnWidth = Grid ? Grid->columnWidth(0) : 0;
    settings.GridRowHeight = Grid ? Grid->verticalHeader()->defaultSectionSize() : 26;
    settings.BibliographyLine = PrintBibliographyLine();
    if (!toFile) {
        PrintToDevice(printer, view, text, settings, rows);
        return;
    }
    // A PDF file is made in memory and written whole (or not at all), and
    // the learner is told where it went, or why it did not.
    const bool ru = prefs.RussianInterface;
    const QString path = QFileInfo(printer.outputFileName()).absoluteFilePath();
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(QString::fromLatin1(ProgramName));
        if (!PrintToDevice(writer, view, text, settings, rows))
            return;
    }
    wait.restore();
    if (const FileFault fault = WriteFileWhole(path, pdf)) {
        form.ShowError(FileFaultText(fault, ru));
        return;
    }
    app.pdfFolder = QFileInfo(path).absolutePath();
    ShowMessageBox(
        &form, Tr(ru, "Распечатка сохранена в файл %1", "The printout was saved to the file %1").arg(path));
}
