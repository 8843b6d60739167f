// The meaning of the current word: its dictionary entry in the meaning panel
// (DictWindow) or in the detached meaning window, with the word blanked, its
// forms lifted into the word window, and the "*" mark on the meaning of the
// current example.
#include "ui/texts/MeaningPanel.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordPanel.h"
#include "ui/texts/StudyTexts.h"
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
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "drill/Drill.h"
#include "texts/Meaning.h"
#include "texts/TextArea.h"
#include "texts/RootWord.h"
#include "ui/main/LexorinApp.h"
#include "ui/texts/MeaningForm.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Widgets.h"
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
MeaningHead RootHead(const TForm1* f)
{
    const int root = RootNumberOfWord(f->store.db, f->drill.CurrentWord());
    const QString rootWord =
        RootWordByRootNumber(f->store.db, root, f->drill.CurrentTail(), f->area.HomonymCount);
    return MeaningHead {rootWord, rootWord.isEmpty() ? 0 : f->area.HomonymCount};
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

MeaningPanel::MeaningPanel(TForm1& form, const MeaningControls& c, RelatedArrows& arrows)
    : QObject(&form), TextPanelOwners(form), MeaningButton(c.meaning), ExampleButton(c.examples),
      DictWindow(c.box), DummyGrid(c.measure), m_arrows(arrows)
{
    // A left press in the panel: as in a text view (StudyTexts).
    DictWindow->viewport()->installEventFilter(new EventHook(DictWindow, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton)
                return this->form.Texts().TextWindowMouseDown(DictWindow, m->position().toPoint());
        }
        return false;
    }));
    connect(MeaningButton, &QPushButton::clicked, this, &MeaningPanel::MeaningButtonClick);
    connect(ExampleButton, &QPushButton::clicked, this, &MeaningPanel::ExampleButtonClick);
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

void MeaningPanel::MeaningButtonClick()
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

void MeaningPanel::MeaningButtonMouseUp(Qt::MouseButton button)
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
    app.MeaningForm->HideScrollBars();
    app.MeaningForm->show();
    app.MeaningForm->raise();
}

int MeaningPanel::ShowMeaning(QTextEdit* MeaningWindow)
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
            head = RootHead(&form);
        } catch (const DbError& e) {
            form.ShowError(e.message());
            head = MeaningHead {};
        }
    } else {
        head =
            ChooseMeaningHead(drill.CurrentWord(), type, drill.CurrentTranscription(), QString(), QString());
    }
    area.HomonymCount = head.homonym;
    const QString FN = MeaningFileName(drill.CurrentTail(), type, form.Texts().ConspectCoverage());

    // The panel takes the text area.
    if (!detached) {
        area.ShownText = ShownNone;
        form.Texts().ClearTextHint();
        form.Texts().HideConspect();
        box->raise();
    }
    box->hide();
    form.Texts().SetStoryButtonsEnabled(true);

    // The file (a missing one is reported by the error box).
    QString P;
    if (!form.Texts().ReadViewFile(drill.CurrentTail(), FN, P)) {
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
    req.mode = CurrentMode(&form);
    // Examples are in the word window once a press has shown one of this word.
    drill.ExamplesFollowCurrentWord();
    req.examplesShown = drill.ExamplesShown() && !drill.ExamplesFresh();
    req.boxWidth = box->width();
    const QFontMetrics metrics(DummyGrid->font());
    req.measure = [metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    const MeaningEntry e = ExtractMeaning(P, req);

    ShowMeaningEntry(box, e);
    if (e.formsToWordWindow)
        form.Word().AddFormsLine(e.forms);

    // The box remembers whose meaning it shows.
    box->setToolTip(head.headWord);
    if (detached && app.MeaningForm)
        app.MeaningForm->setToolTip(head.headWord);   // word mode compares the window's hint
    box->show();
    area.MeaningMarkPos = 0;
    return e.boxLines();
}

void MeaningPanel::HighlightMeaning(QTextEdit* ThisWindow)
{
    QTextEdit* box = ThisWindow;
    // Conspect numbering of the meanings, read once per display.
    const bool coverage = form.Texts().ConspectCoverage();
    if (coverage && area.ConspectMeaningNumbers[0] == 0) {
        area.ConspectMeaningNumbers[0] = 1;
        // The rows of the table from the word's first row on, while the word
        // number stays (table order).
        QList<PhraseRowInfo> rows;
        try {
            rows = ConspectRowsOfWord(store.db, drill.CurrentWordNumber(), drill.CurrentWord());
        } catch (const DbError& e) {
            form.ShowError(e.message());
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

void MeaningPanel::MarkExampleMeaning()
{
    if (area.MeaningMarkPos <= 0)
        return;
    if (!DictWindow->isHidden())
        HighlightMeaning(DictWindow);
    else if (app.MeaningForm && app.MeaningForm->isVisible())
        HighlightMeaning(app.MeaningForm->EntryBox());
}

void MeaningPanel::DictWindowHide()
{
    DictWindow->setToolTip(QString());
    DictWindow->hide();
}

bool MeaningPanel::PanelShown() const
{
    return !DictWindow->isHidden();
}

bool MeaningPanel::HideOfOtherWord()
{
    if (DictWindow->isHidden() || DictWindow->toolTip() == drill.CurrentWord())
        return false;
    DictWindowHide();
    return true;
}

QRect MeaningPanel::PanelGeometry() const
{
    return DictWindow->geometry();
}

void MeaningPanel::SetMeaningEnabled(bool on)
{
    MeaningButton->setEnabled(on);
}

void MeaningPanel::SetExamplesEnabled(bool on)
{
    ExampleButton->setEnabled(on);
}

void MeaningPanel::PressMeaning()
{
    if (MeaningButton->isEnabled())
        MeaningButton->click();
}

void MeaningPanel::PressExamples()
{
    if (ExampleButton->isEnabled())
        ExampleButton->click();
}

bool MeaningPanel::IsExamplesButton(const QWidget* w) const
{
    return w == ExampleButton;
}

void MeaningPanel::PlaceButtons(int meaningLeft, int examplesLeft, int top, int width)
{
    MeaningButton->setGeometry(meaningLeft, top, width, 25);
    ExampleButton->setGeometry(examplesLeft, top, width, 25);
}

void MeaningPanel::LayOut(const QRect& box, const QRect& grid)
{
    DictWindow->setGeometry(box);
    DummyGrid->setGeometry(grid);
}

void MeaningPanel::MakeRoomAbove(int top)
{
    const QRect g = DictWindow->geometry();
    DictWindow->setGeometry(g.x(), top, g.width(), std::max(40, g.bottom() + 1 - top));
}

void MeaningPanel::SetPointSizes()
{
    SetPointSizeFromN({MeaningButton, ExampleButton}, 1056);
    SetPointSizeFromN({DictWindow, DummyGrid}, 1152);
}

void MeaningPanel::Retranslate(bool ru)
{
    MeaningButton->setText(UiText("main.MeaningButton", ru));
    ExampleButton->setText(UiText("main.ExampleButton", ru));
}

void MeaningPanel::RetranslateHints(bool ru)
{
    const auto hint = [](QWidget* w, const QString& text) {
        w->setToolTip(text);
        w->setAccessibleDescription(text);
    };
    hint(MeaningButton, Tr(ru, "Значение слова (M)", "Meaning of the word (M)"));
    hint(ExampleButton,
         Tr(ru, "Следующий пример (E); назад — правая кнопка", "Next example (E); back: the right button"));
    DictWindow->setAccessibleName(Tr(ru, "Значение", "Meaning"));
    DummyGrid->setAccessibleName(Tr(ru, "Слова конспекта", "Words of the conspect"));
}
