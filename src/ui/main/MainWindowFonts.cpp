// The main window's part in the font and language changes, and the help button.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <cmath>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "app/InterfaceTexts.h"
#include "drill/Drill.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/MarkPanel.h"
#include "ui/options/FontForm.h"
#include "ui/main/HelpForm.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/MainWindow.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

void TForm1::Retranslate()
{
    RetranslateReview();
    RetranslateHints();
    ModeGroup->setTitle(UiText("main.ModeGroup", prefs.RussianInterface));
    ModeGroup->setItems(UiItems("main.ModeGroup", prefs.RussianInterface));
    FieldGroup->setTitle(UiText("main.FieldGroup", prefs.RussianInterface));
    FieldGroup->setItems(UiItems("main.FieldGroup", prefs.RussianInterface));
    TailGroup->setTitle(UiText("main.TailGroup", prefs.RussianInterface));
    if (TailBox->count() > 1) {
        // A single tail is left as it is; the selection stays.
        const QSignalBlocker block(TailBox);
        TailBox->setItemText(0, UiText("main.TailBox.0", prefs.RussianInterface));
        TailBox->setItemText(1, UiText("main.TailBox.1", prefs.RussianInterface));
    }
    WordGroup->setTitle(UiText("main.WordGroup", prefs.RussianInterface));
    {
        const QSignalBlocker block(WordBox);
        const QStringList items = UiItems("main.WordBox", prefs.RussianInterface);
        for (int i = 0; i < items.size() && i < WordBox->count(); ++i)
            WordBox->setItemText(i, items[i]);
    }
    const QList<QPair<QPushButton*, const char*>> buttons = {
        {HelpButton, "main.HelpButton"},
        {CloseButton, "main.CloseButton"},
        {OptionsButton, "main.OptionsButton"},
        {PrintButton, "main.PrintButton"},
        {OSButton, "main.OSButton"},
        {DSButton, "main.DSButton"},
        {NextButton, "main.NextButton"},
        {MeaningButton, "main.MeaningButton"},
        {ExampleButton, "main.ExampleButton"},
        {NovellaButton, "main.NovellaButton"},
        {ConspectButton, "main.ConspectButton"},
        {ClearButton, "main.ClearButton"},
    };
    for (const auto& b : buttons)
        b.first->setText(UiText(b.second, prefs.RussianInterface));
    m_marks->Retranslate(prefs.RussianInterface);
    // The next layout pass puts it back at 600.
    m_labels->PlaceCountLabel(prefs.RussianInterface);
}

void TForm1::RepaintAll()
{
    const int shown = area.ShownText;
    // The grid's rows follow the proportional font's size.
    const int size = prefs.ScreenVariableFont.font.pointSize();
    const int rowHeight = int(std::nearbyint(size * 26.0 / 12.0));
    QHeaderView* rows = Grid->verticalHeader();
    rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), rowHeight));
    rows->setDefaultSectionSize(rowHeight);
    QFont grid = Grid->font();
    grid.setFamily(prefs.ScreenVariableFont.font.family());
    grid.setPointSize(size);
    Grid->setFont(grid);
    for (QTextEdit* view : {TextWindow, ConspectWindow}) {
        QFont f = view->font();
        f.setFamily(prefs.ScreenFixedFont.font.family());
        f.setPointSize(prefs.ScreenFixedFont.font.pointSize());
        view->setFont(f);
    }
    // The view on show is closed and shown again in the new fonts.
    if (shown != ShownNone) {
        TextWindowClear();
        const QString digits = QString::number(shown);
        if (shown == 1)
            NovellaButtonClick();
        else if (shown == 2)
            ConspectButtonClick();
        else if (shown == 3)
            OSButtonClick();
        else if (digits.startsWith('4'))
            ShowDS(digits.mid(1, 3));
    }
    if (app.Setting && app.Setting->isVisible())
        app.Setting->raise();
    if (app.FontForm && app.FontForm->isVisible())
        app.FontForm->raise();
}

void TForm1::HelpButtonClick()
{
    if (app.HelpForm)
        app.HelpForm->Open();
}
