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
#include "ui/main/MainWindowParts.h"
#include "ui/drill/WordMode.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/review/ReviewMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/options/Settings.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

// The language is read from prefs, not passed in, so the preference must be changed before this
// call. Each panel translates its own controls; only the four buttons the window holds itself are
// set here.
void TForm1::Retranslate()
{
    m_parts->review->Retranslate();
    RetranslateHints();
    m_parts->selectors->Retranslate(prefs.RussianInterface);
    // Each button is paired with the key of its text. A new button of the window's own needs a
    // line here, or it keeps its old language after a change.
    const QList<QPair<QPushButton*, const char*>> buttons = {
        {HelpButton, "main.HelpButton"},
        {CloseButton, "main.CloseButton"},
        {OptionsButton, "main.OptionsButton"},
        {ClearButton, "main.ClearButton"},
    };
    for (const auto& b : buttons)
        b.first->setText(UiText(b.second, prefs.RussianInterface));
    m_parts->words->Retranslate(prefs.RussianInterface);
    m_parts->texts->Retranslate(prefs.RussianInterface);
    m_parts->meaning->Retranslate(prefs.RussianInterface);
    m_parts->marks->Retranslate(prefs.RussianInterface);
    // The next layout pass puts it back at 600.
    m_parts->labels->PlaceCountLabel(prefs.RussianInterface);
}

// The texts are shown again first. Then the open windows are raised, settings before fonts, so
// that with both open the font window ends on top.
void TForm1::RepaintAll()
{
    m_parts->texts->ShowInNewFonts();
    if (app.Setting && app.Setting->isVisible())
        app.Setting->raise();
    if (app.FontForm && app.FontForm->isVisible())
        app.FontForm->raise();
}

// Does nothing as long as the help window has not been made.
void TForm1::HelpButtonClick()
{
    if (app.HelpForm)
        app.HelpForm->Open();
}
