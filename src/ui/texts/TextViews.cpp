#include "ui/texts/TextViews.h"

#include <QTextBlock>
#include <algorithm>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/Preferences.h"
#include "texts/Meaning.h"
#include "texts/Transcription.h"

QFont ScreenFontOf(const Preferences& prefs, RunFont font, int sizeDelta)
{
    const LxFont& source = font == RunFont::Fixed ? prefs.ScreenFixedFont : prefs.ScreenVariableFont;
    QFont f(font == RunFont::Transcription ? TranscriptionFace() : source.font.family());
    const int size = source.font.pointSize() > 0 ? source.font.pointSize() : 12;
    f.setPointSize(qMax(1, size + sizeDelta));
    return f;
}

void SetTextViewLook(QTextEdit* view)
{
    QPalette p = view->palette();
    p.setColor(QPalette::Base, BackColor());
    p.setColor(QPalette::Text, Qt::black);
    view->setPalette(p);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setAlignment(Qt::AlignLeft);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QTextCharFormat RunCharFormat(const Preferences& prefs, const TextRun& run)
{
    QTextCharFormat f;
    if (run.font != RunFont::Unchanged) {
        const QFont font = ScreenFontOf(prefs, run.font, run.sizeDelta);
        f.setFontFamilies({font.family()});
        f.setFontPointSize(font.pointSize());
    }
    if (run.bold)
        f.setFontWeight(QFont::Bold);
    if (run.italic)
        f.setFontItalic(true);
    if (run.underline)
        f.setFontUnderline(true);
    if (run.color.isValid())
        f.setForeground(run.color);
    return f;
}

void ShowParsedText(const Preferences& prefs, QTextEdit* view, const ParsedText& parsed)
{
    QFont base =
        ScreenFontOf(prefs, parsed.base.font == RunFont::Unchanged ? RunFont::Fixed : parsed.base.font);
    if (parsed.base.sizeN != 0)
        base.setPointSize(ScreenSizeFromN(parsed.base.sizeN));

    view->clear();
    // The window lets go of its caret while the text goes in: a caret carried
    // to the end by the insertion would make the move back to the top lay the
    // whole document out at once.
    view->setTextCursor(QTextCursor());
    QTextDocument* doc = view->document();
    QTextCharFormat baseFormat;
    baseFormat.setFont(base);
    baseFormat.setForeground(Qt::black);
    QTextCursor c(doc);
    // One edit: the document is laid out once at its end instead of again
    // after every run. Emptied again inside it, the edit makes the whole
    // document new, which the layout takes in steps (the first screens at
    // once, the rest as it comes) instead of laying out every line before
    // the window can be drawn (and in a time that grows faster than the
    // text: minutes for tens of megabytes).
    c.beginEditBlock();
    doc->clear();
    doc->setDefaultFont(base);
    c.setCharFormat(baseFormat);
    c.insertText(parsed.text);

    const int end = int(parsed.text.size());
    for (const TextRun& run : parsed.runs) {
        const int from = qBound(0, run.start, end);
        const int to = qBound(0, run.start + run.length, end);
        if (to <= from)
            continue;
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.mergeCharFormat(RunCharFormat(prefs, run));
    }
    c.endEditBlock();
    c.setPosition(0);
    view->setTextCursor(c);
}

QTextCharFormat MeaningRunCharFormat(const MeaningRun& r)
{
    QTextCharFormat f;
    f.setForeground(r.colour);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    return f;
}

namespace {

// Whether `text` holds a run of more than `length` characters with no blank
// or line end in it.
bool HasUnbrokenRun(const QString& text, int length)
{
    int run = 0;
    for (const QChar ch : text) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > length)
            return true;
    }
    return false;
}

}   // namespace

void ShowMeaningEntry(QTextEdit* box, const MeaningEntry& e)
{
    // Lines are wrapped at the box's edge; a run longer than thousands of
    // characters (a damaged file's line with no blank) is left on one line:
    // broken into lines it would be laid out in a time that grows with the
    // square of its length (minutes for a megabyte).
    box->setLineWrapMode(HasUnbrokenRun(e.text, 2000) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    const Qt::Alignment before = box->document()->firstBlock().blockFormat().alignment();
    box->clear();
    QTextCharFormat base;
    base.setFont(box->font());
    base.setFontWeight(QFont::Bold);
    base.setFontItalic(false);
    base.setForeground(MeaningBaseColour());
    QTextBlockFormat block;
    switch (e.alignment) {
    case MeaningAlignment::Left:
        block.setAlignment(Qt::AlignLeft);
        break;
    case MeaningAlignment::Centre:
        block.setAlignment(Qt::AlignHCenter);
        break;
    case MeaningAlignment::Unchanged:
        block.setAlignment(before);
        break;
    }
    QTextCursor c(box->document());
    // One edit, laid out once at its end.
    c.beginEditBlock();
    c.setBlockFormat(block);
    c.setBlockCharFormat(base);
    c.insertText(e.text, base);

    const int end = int(e.text.size());
    for (const MeaningRun& r : e.runs) {
        const int a = std::clamp(r.start, 0, end);
        const int b = std::clamp(r.start + r.length, a, end);
        if (a == b)
            continue;
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        c.mergeCharFormat(MeaningRunCharFormat(r));
    }
    c.endEditBlock();
    box->moveCursor(QTextCursor::Start);
}

CaretCell CaretCellOf(const QTextEdit* view)
{
    const QTextCursor c = view->textCursor();
    return CaretCell {c.blockNumber(), c.positionInBlock()};
}
