// PrintButtonClick: the printer dialog, the document and job titles, the
// print query of the vocabularies, and the layout of the view's file on the
// printer's pages (print/PrintJob.h).
#include <QHeaderView>
#include <QPrinter>
#include <QTableWidget>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "print/PrintJob.h"
#include "store/Database.h"
#include "store/Tails.h"
#include "texts/TextArea.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

// Whether printouts carry the source line: the fonts window's
// BibliographyCheckBox. That window is not built yet; until it is, the line
// is left out.
bool PrintBibliographyLine()
{
    return false;
}

void TForm1::PrintButtonClick()
{
    QPrinter printer(QPrinter::HighResolution);
    PrintView view;
    view.ShownText = area.ShownText;
    view.ShownFile = area.ShownFile;
    view.ShownTailTitle = area.ShownTailTitle;
    view.ShownHeading = area.ShownHeading;
    printer.setDocName(PrintJobTitle(view));
    if (!AskPrinter(&printer, this))
        return;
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
            ShowError(e.message());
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
    PrintToDevice(printer, view, text, settings, rows);
}
