// The interface language switch: every window's texts at once.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include "app/Fonts.h"
#include "app/Globals.h"
#include "ui/common/Desktop.h"
#include "ui/options/FontForm.h"
#include "ui/drill/DrillLabels.h"
#include "ui/main/HelpForm.h"
#include "ui/main/LexorinApp.h"
#include "ui/main/SyncKeeper.h"
#include "ui/main/MainWindow.h"
#include "ui/common/Placeholders.h"
#include "ui/options/Settings.h"
#include "ui/common/SmallForms.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Windows.h"
#include "ui/speech/WordSpeech.h"

// Keeps one translator for the whole run and refills it at each switch. With Russian off, or when
// the file cannot be loaded, none is installed and Qt's own texts stay in their built-in English.
void ApplyQtTranslations(LexorinApp& app)
{
    if (!app.qtTranslator)
        app.qtTranslator = std::make_unique<QTranslator>();
    // Taken out first in either case: this alone brings English back, and a switch to Russian then
    // installs it once. On the first call it is not installed yet, and removing it does nothing.
    QCoreApplication::removeTranslator(app.qtTranslator.get());
    // The load runs only for Russian; the name is put together as "qtbase" + "_" + "ru".
    if (app.prefs.RussianInterface
        && app.qtTranslator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(app.qtTranslator.get());
}

// Reads prefs.RussianInterface, so the caller sets it beforehand. Windows not made yet are
// skipped. Shortening comes last because it must measure the new texts.
void ChangeInterface(LexorinApp& app)
{
    ApplyQtTranslations(app);
    // The texts, and the sizes that go with them.
    if (app.Form1)
        app.Form1->Retranslate();
    if (app.Setting) {
        app.Setting->Retranslate();
        // The size depends on the language, so it is set again at every switch.
        const int points = ScreenSizeFromN(app.prefs.RussianInterface ? 768 : 960);
        app.Setting->SetMarkButtonsPointSize(points);
    }
    if (app.MaskingForm)
        app.MaskingForm->Retranslate();
    if (app.MaskedForm)
        app.MaskedForm->Retranslate();
    if (app.TailsForm)
        app.TailsForm->Retranslate();
    if (app.FilesOKForm)
        app.FilesOKForm->Retranslate();
    if (app.FontForm)
        app.FontForm->Retranslate();
    if (app.HelpForm)
        app.HelpForm->Retranslate();
    if (app.sync)
        app.sync->Retranslate();
    if (app.speech)
        app.speech->retranslate();
    // The labels that carry numbers or marks.
    if (app.Form1)
        app.Form1->Labels().RelabelStateLabels();
    // Texts too wide for their controls end in "…".
    for (QWidget* w : QList<QWidget*> {app.Form1, app.Setting, app.MaskingForm, app.MaskedForm, app.TailsForm,
                                       app.FilesOKForm, app.FontForm})
        if (w)
            ElideTexts(w);
}
