// The options window's search field: opening and closing, bringing the boxes
// in step with the main window, OK, and the values the drill queries read.
#include "ui/options/Settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "drill/Queries.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/common/Placeholders.h"
#include "ui/common/SmallForms.h"
#include "ui/common/TailItems.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

// Both messages hold Cyrillic text in narrow literals, so OKButtonClick converts them with
// QString::fromUtf8; a Latin-1 conversion would garble them.
static const char* const NoTailMessage = "Не обозначен хвост!";
static const char* const NoTypeMessage = "Не обозначен тип словника!";

// The boxes are read as they stand now, but the three conditions and MixedVocabulary come from
// members that other methods fill. While the window is open with unaccepted changes, the result
// therefore pairs the new boxes with the conditions of the last OK.
SearchField TSetting::SearchFieldPart() const
{
    SearchField f;
    f.ConspectBox = ConspectBox->isChecked();
    f.OSBox = OSBox->isChecked();
    f.DSBox = DSBox->isChecked();
    f.IdiomBox = IdiomBox->isChecked();
    f.KromeUsvoennogoBox = KromeUsvoennogoBox->isChecked();
    f.KromeStubbornBox = KromeStubbornBox->isChecked();
    f.QCheck = QCheck->isChecked();
    f.ZCheck = ZCheck->isChecked();
    f.GCheck = GCheck->isChecked();
    f.XCheck = XCheck->isChecked();
    f.FrazeLimitBox = FrazeLimitBox->isChecked();
    // The entries are "1" to "5", so the limit is the index plus one: index 2 gives 3. With
    // nothing selected the index is -1, and the limit falls back to 3.
    f.FrazeLimitNumber = FrazeLimitNumber->currentIndex() >= 0 ? FrazeLimitNumber->currentIndex() + 1 : 3;
    f.TailsCondition = TailsCondition;
    f.TypesCondition = TypesCondition;
    f.ExtraTypesCondition = ExtraTypesCondition;
    f.MixedVocabulary = MixedVocabulary;
    return f;
}

// FormShow stores this snapshot, OKButtonClick compares a fresh one with it, and FormClose
// restores from it. Coverage and the tail check marks are not in it; OKButtonClick judges those
// separately.
TSetting::TSavedOptions TSetting::CurrentOptions() const
{
    TSavedOptions s;
    s.OSBox = OSBox->isChecked();
    s.DSBox = DSBox->isChecked();
    s.IdiomBox = IdiomBox->isChecked();
    s.KromeUsvoennogoBox = KromeUsvoennogoBox->isChecked();
    s.KromeStubbornBox = KromeStubbornBox->isChecked();
    s.QCheck = QCheck->isChecked();
    s.ZCheck = ZCheck->isChecked();
    s.GCheck = GCheck->isChecked();
    s.XCheck = XCheck->isChecked();
    s.SaveBox = SaveBox->isChecked();
    s.FrazeLimitBox = FrazeLimitBox->isChecked();
    s.FrazeLimitIndex = FrazeLimitNumber->currentIndex();
    return s;
}

// Entry 1 is the " список" entry only when the tail box carries its two leading entries. A single
// tail stands alone at index 0, hence the test of the count as well.
bool TSetting::TailBoxShowsList() const
{
    return app.Form1 && app.Form1->Selectors().TailCount() > 1 && app.Form1->Selectors().TailIndex() == 1;
}

// Without a main window there is no material box to read, and the kind counts as All.
void TSetting::PreparingExtraMarks()
{
    const MaterialKind kind =
        app.Form1 ? MaterialKindOf(app.Form1->Selectors().MaterialText()) : MaterialKind::All;
    ExtraTypesCondition = ExtraTypesFor(kind, QCheck->isChecked(), ZCheck->isChecked(), GCheck->isChecked(),
                                        XCheck->isChecked());
}

// The two lists run in parallel: position i in both stands for row i of TailsBox, checked or not.
void TSetting::BuildTailsConditionFromChecks()
{
    QStringList names;
    QList<bool> checked;
    for (int i = 0; i < TailsBox->count(); ++i) {
        names << TailNameOf(TailsBox->item(i));
        checked << (TailsBox->item(i)->checkState() == Qt::Checked);
    }
    TailsCondition = BuildTailsCondition(names, checked);
}

// FormShow calls this before it takes its snapshot, so closing without OK returns to the
// synchronised boxes and not to those of an earlier session.
void TSetting::SettingTheValues()
{
    // The flag may still be true from the previous OK. Left so, FormClose would take a cancelled
    // window for an accepted one and restore nothing.
    OptionsAccepted = false;
    if (!app.Form1)
        return;
    move(app.Form1->pos() + QPoint(144, 26));

    // Coverage; the stubborn item leaves the radios as they are.
    switch (app.Form1->Selectors().FieldIndex()) {
    case 0:
        NovellaBox->setChecked(true);
        break;
    case 1:
        ConspectBox->setChecked(true);
        break;
    default:
        break;
    }

    // Tails: none, one or all checked (an empty list counts as all) follow
    // the tail box; several but not all stay as they are.
    const int n = checkedCount();
    const int count = TailsBox->count();
    if (n == 0 || n == 1 || n == count) {
        // In the tail box, entry 0 stands for all tails, entry 1 for the checked list, and the
        // tails follow from entry 2. Row k - 2 of TailsBox is thus the tail at entry k: entry 4
        // checks row 2 alone.
        const int k = app.Form1->Selectors().TailIndex();
        if (k == 1) {
            NoneButtonClick();
        } else if (k == 0) {
            AllButtonClick();
        } else if (k >= 2) {
            {
                // Unblocked, each changed item would run TailsBoxClick on a half-updated list. It
                // is called once below instead, to set the All and None buttons.
                const QSignalBlocker block(TailsBox);
                for (int i = 0; i < count; ++i)
                    TailsBox->item(i)->setCheckState(i == k - 2 ? Qt::Checked : Qt::Unchecked);
            }
            TailsBoxClick();
        }
    }

    // Vocabularies by the material box.
    if (!MixedVocabulary) {
        // The boxes are rebuilt from the material box only when the last choice was not mixed. A
        // mixed choice put a typed label there, so the boxes themselves keep the selection.
        OSBox->setChecked(false);
        DSBox->setChecked(false);
        IdiomBox->setChecked(false);
        switch (MaterialKindOf(app.Form1->Selectors().MaterialText())) {
        case MaterialKind::All:
            OSBox->setChecked(true);
            DSBox->setChecked(true);
            IdiomBox->setChecked(true);
            break;
        case MaterialKind::OS:
            OSBox->setChecked(true);
            break;
        case MaterialKind::DS:
            DSBox->setChecked(true);
            break;
        case MaterialKind::Idioms:
            IdiomBox->setChecked(true);
            break;
        default:
            break;
        }
    }
}

// The order matters: SettingTheValues can call TailsBoxClick, which sets TailsTouched, so both
// flags are cleared after it. Otherwise a window just opened would already count as changed.
void TSetting::FormShow()
{
    SettingTheValues();
    SavedOptions = CurrentOptions();
    TailsTouched = false;
    DefaultsPressed = false;
}

void TSetting::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for example after minimising. Running
    // FormShow then would replace the snapshot and overwrite changes the learner has not yet
    // accepted.
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TSetting::RunTailBoxChange()
{
    app.Form1->Selectors().RunTailBoxChange();
}

void TSetting::ChooseFieldGroupItem(int index)
{
    app.Form1->Selectors().ChooseField(index);
}

// The steps run from checks to changes: an unchanged window closes, an empty choice is refused,
// then the tail box, material and coverage are set. Each exit before the last line leaves
// OptionsAccepted false, so FormClose puts the saved options back.
void TSetting::OKButtonClick()
{
    if (!app.Form1) {
        close();
        return;
    }
    TForm1* f = app.Form1;

    // Nothing changed: just close (the tail box and boxes are restored).
    {
        const TSavedOptions now = CurrentOptions();
        const TSavedOptions& was = SavedOptions;
        const bool boxesSame = now.OSBox == was.OSBox && now.DSBox == was.DSBox
            && now.IdiomBox == was.IdiomBox && now.KromeUsvoennogoBox == was.KromeUsvoennogoBox
            && now.KromeStubbornBox == was.KromeStubbornBox && now.QCheck == was.QCheck
            && now.ZCheck == was.ZCheck && now.GCheck == was.GCheck && now.XCheck == was.XCheck
            && now.FrazeLimitBox == was.FrazeLimitBox && now.FrazeLimitIndex == was.FrazeLimitIndex;
        // Index 0 is coverage by stories and 1 by conspects. At index 2, the stubborn item,
        // coverageSame stays true, in keeping with the coverage step below, which leaves that item
        // selected.
        const int fg = f->Selectors().FieldIndex();
        const bool coverageSame =
            !(fg == 0 && ConspectBox->isChecked()) && !(fg == 1 && NovellaBox->isChecked());
        if (boxesSame && coverageSame && !TailsTouched
            && (!DefaultsPressed || f->Selectors().TailIndex() == 0)) {
            // The save-at-exit box does not touch the drill: an OK keeps the
            // learner's choice there even though nothing else changed.
            const bool save = SaveBox->isChecked();
            // close() runs FormClose, which resets SaveBox from the snapshot; the choice is
            // therefore read before the call and set again after it.
            close();
            SaveBox->setChecked(save);
            return;
        }
    }

    // The boxes as the learner left them, for the steps below.
    const SearchField chosen = SearchFieldPart();

    // The tail list.
    const int count = TailsBox->count();
    const int n = checkedCount();
    // With an empty list both all and none are true. The tail-box step tests all first, so an
    // empty list selects entry 0.
    const bool all = n == count;
    const bool none = n == 0;
    QString firstChecked;
    for (int i = 0; i < count; ++i)
        if (TailsBox->item(i)->checkState() == Qt::Checked) {
            firstChecked = TailNameOf(TailsBox->item(i));
            break;
        }

    // Nothing to draw from.
    if (none && TailBoxShowsList()) {
        // No checked tail is refused only when the tail box stands on the list entry. On any other
        // entry the choice goes on and the tail box keeps its entry.
        f->Words().SetNextEnabled(false);
        if (app.ErrorForm)
            app.ErrorForm->ShowModalMessage(QString::fromUtf8(NoTailMessage));
        close();
        return;
    }
    if (NoTypeChosen(chosen)) {
        f->Words().SetNextEnabled(false);
        if (app.ErrorForm)
            app.ErrorForm->ShowModalMessage(QString::fromUtf8(NoTypeMessage));
        close();
        return;
    }

    // The tail box.
    if (all) {
        f->Selectors().SelectTailEntry(0);
        // SavedTailIndex follows the accepted entry in each branch, so a later close without OK
        // returns to this one.
        SavedTailIndex = 0;
    } else if (n == 1) {
        // The match is by name, starting after the two leading entries. If no name matches, the
        // tail box stays where it was.
        const QStringList names = f->Selectors().TailNames();
        for (int i = 2; i < names.size(); ++i)
            if (names.at(i) == firstChecked) {
                f->Selectors().SelectTailEntry(i);
                SavedTailIndex = i;
                break;
            }
    } else if (!none) {
        f->Selectors().SelectTailEntry(1);
        SavedTailIndex = 1;
        f->DisableStoryButtons();
        f->ClearAll();
        // The condition is built before RunTailBoxChange, so a handler that reads the search field
        // finds the new one.
        BuildTailsConditionFromChecks();
    }

    // The tail box follows the checked tails.
    RunTailBoxChange();
    if (TailBoxShowsList())
        f->Words().SetNextEnabled(false);

    // The vocabularies to the material box.
    PreparingExtraMarks();
    const VocabularyChoice v = ChooseVocabularies(chosen);
    // The flag must be stored for the next opening, where SettingTheValues uses it to decide
    // whether to rebuild the vocabulary boxes. TypesCondition is written only for a mixed choice;
    // otherwise its old text stays beside a false flag.
    MixedVocabulary = v.MixedVocabulary;
    if (v.MixedVocabulary) {
        f->Selectors().SetTypedMaterial(v.Label);
        TypesCondition = v.TypesCondition;
    } else {
        f->Selectors().SetMaterial(v.WordBoxIndex);
    }

    // Coverage (FieldGroupClick keeps ConspectField with the group).
    if (f->Selectors().FieldIndex() != 2)
        ChooseFieldGroupItem(chosen.ConspectBox ? 1 : 0);

    // This undoes the disabling done above for the list entry, except while InProgonMode() holds.
    if (!f->Selectors().InProgonMode())
        f->Words().SetNextEnabled(true);
    if (app.MaskedForm)
        app.MaskedForm->close();
    // This must precede close(): FormClose reads the flag during that call and would otherwise
    // roll the accepted options back.
    OptionsAccepted = true;
    close();
}

void TSetting::CancelButtonClick()
{
    OptionsAccepted = false;
    close();
}

void TSetting::FormClose()
{
    if (app.FontForm)
        app.FontForm->close();
    if (app.ErrorForm)
        app.ErrorForm->hide();
    if (OptionsAccepted)
        return;
    // The tail box may hold fewer entries than when the index was saved, so the range is checked
    // first.
    if (app.Form1 && SavedTailIndex >= 0 && SavedTailIndex < app.Form1->Selectors().TailCount())
        app.Form1->Selectors().SelectTailEntry(SavedTailIndex);
    const TSavedOptions& s = SavedOptions;
    QCheck->setChecked(s.QCheck);
    ZCheck->setChecked(s.ZCheck);
    GCheck->setChecked(s.GCheck);
    XCheck->setChecked(s.XCheck);
    KromeUsvoennogoBox->setChecked(s.KromeUsvoennogoBox);
    KromeStubbornBox->setChecked(s.KromeStubbornBox);
    SaveBox->setChecked(s.SaveBox);
    // The box goes before the index: turning it on runs FrazeLimitBoxClick, which selects index 2.
    // If the saved limit was 5 and the learner unchecked the box, index 2 appears briefly and the
    // next line sets 4.
    FrazeLimitBox->setChecked(s.FrazeLimitBox);
    FrazeLimitNumber->setCurrentIndex(s.FrazeLimitIndex);
}

// OK, Cancel and the title bar's close button all end here, so FormClose is the one place where
// unaccepted changes are undone.
void TSetting::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}
