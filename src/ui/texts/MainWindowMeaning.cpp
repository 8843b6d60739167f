// The meaning of the current word: its dictionary entry in the meaning panel
// (DictWindow) or in the detached meaning window, with the word blanked, its
// forms lifted into the word window, and the "*" mark on the meaning of the
// current example.
#include "ui/main/MainWindow.h"
#include "ui/drill/DrillSelectors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "app/Fonts.h"
#include "drill/Drill.h"
#include "texts/Meaning.h"
#include "texts/TextArea.h"
#include "texts/RootWord.h"
#include "ui/main/LexorinApp.h"
#include "ui/texts/MeaningForm.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Windows.h"

namespace {

QChar TypeLetter(const Drill& drill)
{
    return drill.CurrentType().isEmpty() ? QChar() : drill.CurrentType().at(0);
}

DrillMode CurrentMode(const TForm1* f)
{
    if (f->Selectors().InPhraseMode())
        return DrillMode::Phrase;
    if (f->Selectors().InProgonMode())
        return DrillMode::RunThrough;
    return DrillMode::Word;
}

bool IsDetachedBox(const QTextEdit* box)
{
    return box->property("Tag").toInt() == TMeaningForm::BoxTag;
}

// The head word of a Q or V word: its root word, by the root number of the
// first row of the word. Sets HomonymCount from the root word's code.
MeaningHead RootHead(TForm1* f)
{
    const int root = RootNumberOfWord(f->store.db, f->drill.CurrentWord());
    const QString rootWord =
        RootWordByRootNumber(f->store.db, root, f->drill.CurrentTail(), f->area.HomonymCount);
    return MeaningHead {rootWord, rootWord.isEmpty() ? 0 : f->area.HomonymCount};
}

// The forms of the word as a new olive line at the end of the word window.
// A forms line already there (the meaning shown again) is not repeated.
void AddFormsLine(QTextEdit* wordWindow, const QString& forms)
{
    if (wordWindow->document()->lastBlock().text() == forms)
        return;
    QTextCursor c(wordWindow->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f = c.charFormat();
    f.setForeground(MeaningFormsColour());
    c.insertBlock();
    c.insertText(forms, f);
}

// Overwrites one character of the box, in `look` or in the look it has.
void ReplaceCharacter(QTextEdit* box, int index, QChar ch, const QTextCharFormat* look)
{
    QTextCursor c(box->document());
    c.setPosition(index);
    c.setPosition(index + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat kept = [&] {
        QTextCursor at(box->document());
        at.setPosition(index + 1);
        return at.charFormat();
    }();
    c.insertText(QString(ch), look ? *look : kept);
}

}   // namespace

void TForm1::ConnectMeaningAndExamples()
{
    connect(MeaningButton, &QPushButton::clicked, this, &TForm1::MeaningButtonClick);
    connect(ExampleButton, &QPushButton::clicked, this, &TForm1::ExampleButtonClick);
    // The right button on Meaning and Examples.
    for (QPushButton* b : {MeaningButton, ExampleButton}) {
        b->installEventFilter(new EventHook(b, [this, b](QObject*, QEvent* e) {
            if (e->type() == QEvent::MouseButtonRelease && b->isEnabled()) {
                auto* m = static_cast<QMouseEvent*>(e);
                if (b->rect().contains(m->position().toPoint())) {
                    if (b == MeaningButton)
                        MeaningButtonMouseUp(m->button());
                    else
                        ExampleButtonMouseUp(m->button());
                }
            }
            return false;
        }));
    }
}

void TForm1::MeaningButtonClick()
{
    if (app.MeaningForm && app.MeaningForm->isVisible()) {
        app.MeaningForm->hide();
        drill.SetMeaningShown(false);
    }
    // A meaning hidden by other means (the detached window closed by its
    // close box) is shown anew rather than marked unseen.
    if (drill.MeaningShown() && !DictWindow->isHidden()) {
        HighlightMeaning(DictWindow);
        return;
    }
    const int lines = ShowMeaning(DictWindow);
    DictWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictWindow->setVerticalScrollBarPolicy(lines > 10 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TForm1::MeaningButtonMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton || !app.MeaningForm)
        return;
    if (app.MeaningForm->isVisible()) {
        HighlightMeaning(app.MeaningForm->EntryBox());
        return;
    }
    const int lines = ShowMeaning(app.MeaningForm->EntryBox());
    if (lines <= 0)
        return;
    app.MeaningForm->setWindowTitle(drill.CurrentWord());
    app.MeaningForm->SetHeightForLines(lines);
    app.MeaningForm->EntryBox()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    app.MeaningForm->EntryBox()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    app.MeaningForm->show();
    app.MeaningForm->raise();
}

int TForm1::ShowMeaning(QTextEdit* MeaningWindow)
{
    QTextEdit* box = MeaningWindow;
    const bool detached = IsDetachedBox(box);
    // Head word, homonym number and file.
    drill.SetMeaningShown(true);
    area.ConspectMeaningNumbers = ConspectMeaningTable {};
    const QChar type = TypeLetter(drill);
    MeaningHead head;
    if (MeaningUsesRootWord(type)) {
        try {
            head = RootHead(this);
        } catch (const DbError& e) {
            ShowError(e.message());
            head = MeaningHead {};
        }
    } else {
        head =
            ChooseMeaningHead(drill.CurrentWord(), type, drill.CurrentTranscription(), QString(), QString());
    }
    area.HomonymCount = head.homonym;
    const QString FN = MeaningFileName(drill.CurrentTail(), type, ConspectCoverage());

    // The panel takes the text area.
    if (!detached) {
        area.ShownText = ShownNone;
        TextWindow->setToolTip(QString());
        HideConspect();
        box->raise();
    }
    box->hide();
    NovellaButton->setEnabled(true);
    ConspectButton->setEnabled(true);

    // The file (a missing one is reported by the error box).
    QString P;
    if (!ReadViewFile(drill.CurrentTail(), FN, P)) {
        area.MeaningMarkPos = 0;
        // Nothing is on display.
        drill.SetMeaningShown(false);
        return 0;
    }

    // The entry, laid out and formatted.
    MeaningRequest req;
    req.headWord = head.headWord;
    req.homonym = head.homonym;
    req.type = type;
    req.mode = CurrentMode(this);
    // Examples are in the word window once a press has shown one of this word.
    drill.ExamplesFollowCurrentWord();
    req.examplesShown = drill.ExamplesShown() && !drill.ExamplesFresh();
    req.boxWidth = box->width();
    const QFontMetrics metrics(DummyGrid->font());
    req.measure = [metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    const MeaningEntry e = ExtractMeaning(P, req);

    ShowMeaningEntry(box, e);
    if (e.formsToWordWindow)
        AddFormsLine(WordWindow, e.forms);

    // The box remembers whose meaning it shows.
    box->setToolTip(head.headWord);
    if (detached && app.MeaningForm)
        app.MeaningForm->setToolTip(head.headWord);   // word mode compares the window's hint
    box->show();
    area.MeaningMarkPos = 0;
    return e.boxLines();
}

void TForm1::HighlightMeaning(QTextEdit* ThisWindow)
{
    QTextEdit* box = ThisWindow;
    // Conspect numbering of the meanings, read once per display.
    const bool coverage = ConspectCoverage();
    if (coverage && area.ConspectMeaningNumbers[0] == 0) {
        area.ConspectMeaningNumbers[0] = 1;
        // The rows of the table from the word's first row on, while the word
        // number stays (table order).
        QList<PhraseRowInfo> rows;
        try {
            rows = ConspectRowsOfWord(store.db, drill.CurrentWordNumber(), drill.CurrentWord());
        } catch (const DbError& e) {
            ShowError(e.message());
        }
        area.ConspectMeaningNumbers =
            NumberConspectMeanings(rows, drill.CurrentWordNumber(), drill.CurrentWord());
    }
    // The meaning to mark.
    const int a = MeaningToMark(drill.CurrentMeaning(), coverage, area.ConspectMeaningNumbers);

    // The old mark goes, the new one is written.
    const MeaningMarkPlan plan = PlanMeaningMark(box->toPlainText(), area.MeaningMarkPos, a);
    if (plan.clearIndex >= 0)
        ReplaceCharacter(box, plan.clearIndex, u' ', nullptr);
    if (plan.starIndex >= 0) {
        QTextCharFormat star;
        star.setFont(prefs.ScreenVariableFont.font);
        star.setFontWeight(QFont::Bold);
        star.setFontItalic(false);
        star.setForeground(MeaningMarkColour());
        ReplaceCharacter(box, plan.starIndex, u'*', &star);
        QTextCursor c(box->document());
        c.setPosition(plan.caretIndex);
        box->setTextCursor(c);
        box->ensureCursorVisible();
        MeaningButton->setFocus();
    }
    area.MeaningMarkPos = plan.markPos;
}
