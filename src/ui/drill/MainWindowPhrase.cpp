// Phrase mode in the main window: the next phrase or a phrase of the
// history, and WriteAndBold, which writes a phrase into the word window with
// the word highlighted and its source line below it.
#include "ui/main/MainWindow.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "drill/Drill.h"
#include "drill/Queries.h"
#include "texts/PhraseMarkup.h"
#include "ui/main/LexorinApp.h"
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

// QTextDocument's own margin around the text.
constexpr int DefaultMargin = 4;

}   // namespace

void TForm1::WriteAndBold()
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

void TForm1::NextPhrase()
{
    // The current phrase written and its word shown (phrase mode shows no
    // arrow of related words, only the up arrow of a related word).
    auto showPhrase = [this] {
        drill.SetHighlightDone(false);
        WriteAndBold();
        ShowDrilledEntry();
    };
    m_labels->HideEKrug();
    if (drill.HistoryPos() >= 1 || !area.LookupWord.isEmpty()) {
        const SearchField field = CurrentSearchField();
        const PhraseLimit limit {field.FrazeLimitBox, field.FrazeLimitNumber};
        // Before every attempt: the marks hidden and an ended round announced.
        auto step2 = [this] {
            m_labels->HideAllMarks();
            if (drill.RoundNumber() > 1 && drill.RoundChanged()) {
                m_labels->ShowKrug(drill.RoundNumber());
                drill.RoundLabelShown();
            }
        };
        bool found = false;
        try {
            // A stale work list is built again.
            if (drill.WorkListStale()) {
                WaitCursor wait;
                const DrillQuery query = NewDrillQuery(field, true);
                drill.RebuildPhraseWorkList(query.SQL, limit);
            }
            // Draw a phrase within the phrase limit.
            found = drill.DrawNewPhrase(limit, step2);
        } catch (const DbError& e) {
            drill.SetWorkListStale(true);
            ShowError(e.message());
        }
        if (found) {
            showPhrase();
            m_texts->SetTextButtonsEnabled(true);
            m_meaning->SetExamplesEnabled(true);
        } else {
            // Nothing to show (WorkListStale stays clear unless the query failed).
            step2();
            WordWindow->clear();
            m_labels->HideKrug();
            SetWindowFont(WordWindow, FontN(QStringLiteral("Courier New"), 960, true),
                          prefs.PhraseFont.color);
            const QString text = m_selectors->MaterialIsTypedWord() ? QString::fromUtf8("Фразы со словом \"")
                    + m_selectors->MaterialText() + QString::fromUtf8("\" не найдены.")
                                                                    : QStringLiteral("-------");
            WriteWordWindowLine(QTextCharFormat(), text, true);
            WordWindowInput();
            DisableEntryButtons();
        }
    } else {
        // Looking back: the phrase from the history.
        m_labels->HideAllMarks();
        const RandomWord entry = drill.HistoryEntry(drill.HistoryPos());
        drill.MakePhraseCurrent(entry);
        showPhrase();
        m_texts->SetListButtonsEnabled(true);
        ShowHistoryRound(entry.PNomer);
    }
    HideMeaningFormOfOtherWord();
}
