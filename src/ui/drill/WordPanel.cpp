// The word window's writing: a word in the word font, a phrase with its word
// highlighted and its source line below it, the word's forms and the note of
// a word the conspect leaves out.
#include "ui/drill/WordPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "texts/Conspect.h"
#include "texts/Meaning.h"
#include "texts/PhraseMarkup.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/main/LexorinApp.h"
#include "ui/drill/RelatedWords.h"
#include "ui/main/MainWindow.h"
#include "ui/common/Placeholders.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

// The bibliography option: BibliographyCheckBox of the fonts window, which
// is checked until the learner clears it.
bool BibliographyOn(const LexorinApp& app)
{
    return !app.FontForm || app.FontForm->Bibliography();
}

// The lines the word window shows, wrapped lines counted one by one.
int ShownLines(QTextEdit* w)
{
    QTextDocument* doc = w->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b);   // lays the block out
        lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    }
    return lines;
}

// A window font and colour for the whole word window.
void SetWindowFont(QTextEdit* w, const QFont& font, ColorValue color)
{
    w->setFont(font);
    QPalette p = w->palette();
    p.setColor(QPalette::Text, ToQColor(color));
    w->setPalette(p);
    w->document()->setDefaultFont(font);
}

// A font one point smaller than `font` (one pixel for a pixel-sized font).
QFont OnePointSmaller(const QString& face, const QFont& font)
{
    QFont f(face);
    f.setBold(false);
    f.setItalic(false);
    if (font.pointSize() > 0)
        f.setPointSize(qMax(1, font.pointSize() - 1));
    else if (font.pixelSize() > 0)
        f.setPixelSize(qMax(1, font.pixelSize() - 1));
    return f;
}

// How far a block's lines reach below the bottom of a text box's view, in
// pixels (0 or less: every line of it is inside).
int BelowView(const QTextEdit* box, const QTextBlock& block)
{
    const QRectF r = box->document()->documentLayout()->blockBoundingRect(block);
    return int(std::ceil(r.bottom())) - box->verticalScrollBar()->value() - box->viewport()->height();
}

// QTextDocument's own margin around the text.
constexpr int DefaultMargin = 4;

}   // namespace

WordPanel::WordPanel(TForm1& form, QTextEdit* wordWindow)
    : QObject(&form), TextPanelOwners(form), WordWindow(wordWindow)
{
}

void WordPanel::UseWordFont()
{
    WordWindow->setFont(prefs.WordFont.font);
}

void WordPanel::CentreText()
{
    WordWindow->setAlignment(Qt::AlignHCenter);
}

void WordPanel::WriteWordWindowLine(const QTextCharFormat& chars, const QString& text, bool blankFirstLine)
{
    QTextCursor c(WordWindow->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.setBlockCharFormat(chars);
    if (blankFirstLine)
        c.insertBlock(centred, chars);
    c.insertText(WordWindowText(text), chars);
}

QString WordWindowText(const QString& text)
{
    if (text.size() <= WordWindowChars)
        return text;
    return text.left(WordWindowChars) + QChar(0x2026);
}

void WordPanel::WriteWord(const QString& text, const QColor& colour)
{
    QTextEdit* w = WordWindow;
    w->clear();
    w->setFont(prefs.WordFont.font);
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
    QTextCharFormat chars;
    chars.setFont(prefs.WordFont.font);
    chars.setForeground(colour);
    WriteWordWindowLine(chars, text, true);
}

void WordPanel::WriteAndBold()
{
    // The word window in the phrase font.
    QTextEdit* w = WordWindow;
    w->clear();
    SetWindowFont(w, prefs.PhraseFont.font, prefs.PhraseFont.color);
    w->document()->setDocumentMargin(DefaultMargin);

    // What to show and what to colour.
    const PhraseMarkup m =
        MarkUpPhrase(drill.CurrentPhrase(), drill.CurrentWord(), BibliographyOn(app), w->width());

    QTextCharFormat chars;
    chars.setFont(prefs.PhraseFont.font);
    chars.setForeground(ToQColor(prefs.PhraseFont.color));
    WriteWordWindowLine(chars, m.shown, !m.longPhrase);

    // The window's own font over the phrase line, then the colour.
    drill.PhraseShown(m.shown);
    WordWindowInput();
    // The span within what the window shows (a long phrase is cut there).
    const int shownEnd = int(w->document()->characterCount()) - 1;
    const int spanStart = std::min(m.textHighlightStart(), shownEnd);
    const int spanEnd = std::min(m.textHighlightStart() + m.highlightLength, shownEnd);
    if (m.highlightDone) {
        if (spanEnd > spanStart) {
            QTextCursor span(w->document());
            span.setPosition(spanStart);
            span.setPosition(spanEnd, QTextCursor::KeepAnchor);
            QTextCharFormat colour;
            colour.setForeground(ToQColor(prefs.HighlightColor));
            span.mergeCharFormat(colour);
        }
        drill.SetHighlightDone(true);
    }

    // The source line, olive, one point smaller than the window's font.
    if (!m.source.isEmpty()) {
        QTextCursor end(w->document());
        end.movePosition(QTextCursor::End);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextCharFormat olive;
        olive.setFont(OnePointSmaller(QStringLiteral("Times New Roman"), w->font()));
        olive.setForeground(QColor(128, 128, 0));
        // The gap line is as high as the source line, and the text comes up
        // to the window's edge, so that four lines fit in its height.
        if (SourceLineNeedsGap(ShownLines(w)))
            end.insertBlock(centred, olive);
        w->document()->setDocumentMargin(0);
        end.insertBlock(centred, olive);
        end.insertText(m.sourceLine, olive);
    }
    QTextCursor top(w->document());
    w->setTextCursor(top);

    w->show();
}

void WordPanel::WriteNoPhrase(const QString& text)
{
    WordWindow->clear();
    SetWindowFont(WordWindow, FontN(QStringLiteral("Courier New"), 960, true), prefs.PhraseFont.color);
    WriteWordWindowLine(QTextCharFormat(), text, true);
}

void WordPanel::WordWindowInput()
{
    QTextCursor c(WordWindow->document());
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFont(WordWindow->font());
    f.setForeground(WordWindow->palette().color(QPalette::Text));
    c.mergeCharFormat(f);
    c.clearSelection();
    WordWindow->setTextCursor(c);
}

void WordPanel::AddFormsLine(const QString& forms)
{
    if (WordWindow->document()->lastBlock().text() == forms)
        return;
    QTextCursor c(WordWindow->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f = c.charFormat();
    f.setForeground(MeaningFormsColour());
    c.insertBlock();
    c.insertText(forms, f);
}

void WordPanel::NoteNotInConspect()
{
    const QString note = NotInConspectNote(form.Selectors().InPhraseMode(), prefs.RussianInterface);
    // The note over the word window, red in phrase mode; in word mode, where
    // the word window cannot hold it below the word, olive.
    const auto noteAbove = [this, &note](const QColor& colour) { form.Related().ShowNote(note, colour); };
    if (form.Selectors().InPhraseMode()) {
        noteAbove(QColor(192, 0, 0));
        return;
    }
    QTextDocument* doc = WordWindow->document();
    if (doc->blockCount() > 2)
        return;
    const QColor olive(128, 128, 0);
    QTextCharFormat noteChars;
    noteChars.setForeground(olive);
    noteChars.setFontPointSize(ScreenSizeFromN(960));
    // One line: a note wider than the box ends in "…", the whole note its hint.
    QFont noteFont = doc->defaultFont();
    noteFont.setPointSize(ScreenSizeFromN(960));
    const QFontMetrics fm(noteFont);
    const int room = WordWindow->viewport()->width() - 2 * int(std::ceil(doc->documentMargin())) - 2;
    const QString shown =
        fm.horizontalAdvance(note) > room ? fm.elidedText(note, Qt::ElideRight, room) : note;
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    const int noteStart = c.position();
    c.insertBlock();
    c.insertText(shown, noteChars);
    // The note's line lies whole inside the box: the blank line above the
    // word, there to centre it, gives up as much of its height as that needs.
    const QTextBlock first = doc->firstBlock();
    int below = BelowView(WordWindow, doc->lastBlock());
    if (below > 0 && first.text().isEmpty() && first != doc->lastBlock()) {
        const int height = int(doc->documentLayout()->blockBoundingRect(first).height());
        QTextBlockFormat shorter = first.blockFormat();
        shorter.setLineHeight(qMax(0, height - below), QTextBlockFormat::FixedHeight);
        QTextCursor(first).setBlockFormat(shorter);
        below = BelowView(WordWindow, doc->lastBlock());
    }
    if (below > 0) {
        // Even so the word leaves no room below it: the note goes over the box.
        c.setPosition(noteStart);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        QTextBlockFormat restored = first.blockFormat();
        restored.clearProperty(QTextFormat::LineHeight);
        restored.clearProperty(QTextFormat::LineHeightType);
        QTextCursor(doc->firstBlock()).setBlockFormat(restored);
        noteAbove(olive);
    } else if (shown != note) {
        // The whole note is the box's hint while the note is in it.
        delete WordWindow->findChild<QObject*>("NoteHint", Qt::FindDirectChildrenOnly);
        auto* hint = new QObject(WordWindow);
        hint->setObjectName("NoteHint");
        QWidget* view = WordWindow->viewport();
        view->setToolTip(note);
        connect(doc, &QTextDocument::contentsChanged, hint, [doc, view, hint, shown] {
            if (doc->lastBlock().text() == shown)
                return;
            view->setToolTip(QString());
            hint->deleteLater();
        });
    }
    // Typing goes on in the word font's colour and size.
    QTextCharFormat word;
    word.setForeground(ToQColor(prefs.WordFont.color));
    word.setFontPointSize(prefs.WordFont.font.pointSize());
    WordWindow->setCurrentCharFormat(word);
}
