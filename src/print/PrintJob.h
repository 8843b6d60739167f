#pragma once
// The print job: which document the text area's view prints, its titles,
// the layout units, the heading block, the running header and page numbers,
// the page loops of the novella, the conspect and the two vocabularies, the
// two-pass drawing of transcriptions and the coloured spans.
//
// PrintLayout works on a PrintCanvas (device units); the page layouts of the
// texts are its methods too (VocabularyPrint.cpp, NovellaPrint.cpp,
// ConspectPrint.cpp). Positions in the file text are 1-based, as the file's
// characters are counted.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "print/PrintCanvas.h"

// What the text area shows, as printing reads it.
struct PrintView {
    int ShownText = 0;   // 1 novella, 2 conspect, 3 OS, 4GXZ DS
    QString ShownFile;   // e.g. "demo/os.htm"
    QString ShownTailTitle;   // novella/conspect: "    (\"TITLE\")"; vocabularies: "\"TITLE\""
    QString ShownHeading;   // novella and conspect heading (as read from the file)
};

enum class PrintKind { Nothing, Novella, Conspect, MainVocabulary, AdditionalVocabulary };
// The kind by the first decimal digit of ShownText.
PrintKind PrintKindOf(int ShownText);

// The document title: for the novella and the conspect ShownTailTitle from its
// first double quote up to the closing parenthesis; for the vocabularies
// ShownTailTitle unchanged.
QString PrintDocumentTitle(const PrintView& view);
// The printer job title: document title + " - novella", " - conspect", " - OS", " - DS".
QString PrintJobTitle(const PrintView& view);
// The file name proposed for a printout to a PDF file: "<tail> - <text>.pdf",
// the tail's title with what a file name cannot hold replaced ("/" becomes
// "-", leading dots go), the text named in the interface's language
// ("DEMO-BEACON - main vocabulary.pdf").
QString PdfFileName(const PrintView& view, bool russian);
// The tail of a vocabulary job: the title's characters after the leading double
// quotes and full stops up to the next double quote or "/", lower-cased.
QString VocabularyTailName(const QString& documentTitle);
// " к конспекту" for the conspect vocabularies (file name after "/" begins
// with "c"), else " к новелле".
QString VocabularySuffix(const QString& ShownFile);
// The print query of a vocabulary job (empty for other kinds).
QStringList VocabularyPrintQuery(PrintKind kind, const QString& tail);

// The program's own source line printed at the top right of every page.
QString DefaultSourceReference();

// Round to the nearest integer, halves to even.
int RoundEven(double v);

struct TSavedTranscription {
    QString Text;   // the transcription to draw, empty when none
    int Left = 0;   // device x where it starts
    int Top = 0;   // device y of the headword's line
};
enum TRealOrDummy { rdDummy, rdReal };

struct VocabularyRow {
    QString Word;
    QString Transcription;
};

// What the job takes besides the view and the file text.
struct PrintSettings {
    QString VariableFont = QStringLiteral("Times New Roman");
    QString FixedFont = QStringLiteral("Courier New");
    double ScreenPixelsPerInch = 96;   // font sizes: round(N / ppi) points
    int GridKeyColumnWidth = 0;   // the screen conspect grid's first column (pixels)
    int GridRowHeight = 26;   // the screen conspect grid's default row height
    bool BibliographyLine = true;   // print the source line at the top right
    QString SourceReference = DefaultSourceReference();
    QImage PrintStrip;   // the print glyph strip; empty: the program's own
};

constexpr int LayoutPageHeight = 3179;
constexpr int SavedTranscriptionSlots = 200;
constexpr int SpanSlots = 1000;
constexpr int ConspectRowSlots = 101;
constexpr int NovellaNoteSlots = 10;
constexpr int GridPrintFactor = 3;

class PrintLayout {
public:
    // fileText: the view's file as ReadAndMerge gives it (Windows-1251 reading
    // of KOI8-R text); rows: the print query's Word and Transcription columns
    // (vocabulary jobs).
    PrintLayout(PrintCanvas& canvas, const PrintView& view, const QString& fileText,
                const PrintSettings& settings, const QList<VocabularyRow>& rows = {});

    // The page loop of the view's kind on the canvas (the document has begun).
    // false when the view is not printable (nothing drawn).
    bool Run();

    // ---- job state
    double PageScale = 1;
    int ResumePosition = 0;   // 1-based; 300 at the start of a document, 0 finished
    int TranscriptionCounter = 1;
    std::array<TSavedTranscription, SavedTranscriptionSlots + 1> SavedTranscriptions;   // 1..200
    int ConspectTableNumber = 1;
    int ConspectY = 0;
    int ConspectContinueRow = 0;
    bool ConspectTableContinues = false;   // the table goes on on the next page
    int ConspectRowSkip = 0;   // rows of the current table printed in earlier chunks
    int ConspectContinueLine = 0;   // lines of row ConspectContinueRow printed on earlier pages
    bool IdiomsSection = false;
    std::array<int, SpanSlots + 2> SpanStartX {}, SpanEndX {}, SpanUnderlineY {}, SpanKind {};   // 1..1000
    QString LookupIndex;   // homonym digit of the headword being printed

    // Conspect table (rows 0 to 100).
    std::array<QString, ConspectRowSlots> RowKey, RowMarkup, RowText;
    std::array<int, ConspectRowSlots> RowHeights {};
    int RowCount = 0;

    // ---- page parts
    void HeadingBlock();
    void RunningHeader();
    void DrawPageNumber();
    void Underlining();
    void ClearSpanTable();

    // ---- page layouts
    void OSDrawing(int& FirstST, int& LastST);
    void DSDrawing(const QString& GXZ, int& FirstST, int& LastST);
    void PrintTranscription(TRealOrDummy RealOrDummy, int ST, const QString& Slovo, int Vert, int& Horz);
    void NovellaDrawing();
    bool NewBreakingToLines();   // true: another table follows
    void GridDrawing();
    void DrawTheCell(int ACol, int ARow, QPoint Rect);

    PrintKind Kind() const { return m_kind; }

private:
    // The pages of a text laid out from ResumePosition 300 until it is 0:
    // `drawPage` draws one page's text; the heading block goes on page 1, page
    // numbers and new pages follow while text is left.
    void PageLoop(const std::function<void()>& drawPage);
    void NovellaLoop();
    void VocabularyLoop();
    void ConspectLoop();
    void VocabularyDrawing(bool additional, const QString& GXZ, int& FirstST, int& LastST);
    void SectionHeading(const QString& text, int& y, int leftMargin);

    // Steps of the novella and vocabulary pages.
    // Draws `pending` at (x, y), moves x past it and empties it.
    void DrawPending(int& x, int y, QString& pending);
    // Moves p past the tag at p; true when that tag closes the preformatted
    // text (ends in "re>").
    bool SkipTag(int& p) const;
    // The colour letter of the font tag at p (after its "="), or a null character.
    QChar FontTagColour(int p) const;
    // Span n begins at x, underlined below the line at y, in the kind of the
    // colour letter (when n is within the table).
    void OpenSpan(int n, int x, int y, QChar colour);
    // Span n, when open, ends at x and n moves to the next span; false when
    // span n was not open.
    bool EndSpan(int& n, int x);
    // At a line end: an open span n ends at lastX and goes on in span n + 1
    // from nextX one line lower.
    void CarrySpan(int& n, int lastX, int nextX);

    // Layout value v in device units.
    int L(double v) const { return RoundEven(v * PageScale); }
    int Size(int N) const;   // round(N / screen ppi) points
    // 1-based access; a null character beyond the text.
    QChar At(int p) const { return p >= 1 && p <= m_text.size() ? m_text.at(p - 1) : QChar(); }
    int Len() const { return int(m_text.size()); }
    // 1-based position of needle at or after from, 0 when absent.
    int Find(const QString& needle, int from) const;
    // Position just after the next ">" at or after from (Len() + 1 when absent).
    int PastTag(int from) const;
    bool StartsAt(int p, const QString& s) const;
    // The first position of a document: just before its first element.
    int DocumentStart() const;

    PrintCanvas& C;
    PrintView m_view;
    QString m_text;
    PrintSettings m_set;
    QList<VocabularyRow> m_rows;
    PrintKind m_kind = PrintKind::Nothing;
    QString m_title;
    QString m_suffix;
    QImage m_strip;
    bool m_atDocumentStart = false;
    int m_tableStart = 0;   // position where the current conspect table's rows start
    bool m_conspectPageEmpty = true;   // nothing of a table drawn on this page yet
    bool m_tableHasMoreRows = false;   // the parsed chunk filled every row slot and rows follow
    // Novella: what the last walk of the story below a page's bottom met,
    // for the pages after it. Below the bottom nothing drawn stays visible;
    // the walk only decides whether marginal notes there fill the notes table
    // and force the page's break.
    struct BelowPageWalk {
        QList<int> lineStarts;   // positions where a line began, in order
        QList<int> notesBefore;   // for each of them, the notes met before it
        QList<int> noteResume;   // for each note met, the line end before it
        bool complete = false;   // the walk went on to the story's end or a blank line
    };
    BelowPageWalk m_belowPage;
};

class QPagedPaintDevice;

// Prints the view on a paged device (a printer or a PDF writer) whose
// document has not begun painting yet: paints every page of the layout.
// Returns false, painting nothing, when the view is not printable or the
// painter could not begin. ops (optional) receives what was drawn.
bool PrintToDevice(QPagedPaintDevice& device, const PrintView& view, const QString& fileText,
                   const PrintSettings& settings, const QList<VocabularyRow>& rows = {},
                   QList<PrintOp>* ops = nullptr);
