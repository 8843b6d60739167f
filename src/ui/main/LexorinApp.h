#pragma once
// The running program: the owners of its state (the store, the preferences,
// the drill, the text area, review, the undo history) and its windows.
// The start function makes one and hands it to every window; the windows reach each other and
// the state through it. Deleting it closes the windows in the reverse order
// of their creation, then the store.
#include "app/Preferences.h"
#include "drill/Drill.h"
#include "review/Review.h"
#include "review/Undo.h"
#include "store/Store.h"
#include "texts/TextArea.h"
#include "ui/common/StoreBusy.h"

#include <QString>
#include <memory>

class QTranslator;
class RunningCopy;
class TForm1;
class TSetting;
class TErrorForm;
class TMaskingForm;
class TMaskedForm;
class TTailsForm;
class TFilesOKForm;
class TFontForm;
class TMeaningForm;
class THelpForm;
class TErrorTailsForm;
class TStatisticsForm;
class BackupKeeper;
class SyncKeeper;
class WordSpeech;
class DesktopAdapter;

class LexorinApp {
public:
    LexorinApp() = default;
    ~LexorinApp();
    LexorinApp(const LexorinApp&) = delete;
    LexorinApp& operator=(const LexorinApp&) = delete;

    // Creates the windows in their fixed order (the main window first).
    void CreateWindows();

    Store store;   // the database, its tails and the data folder
    Preferences prefs;   // language, fonts and colours (settings file, fonts window)
    Drill drill {store.db};   // the current word, the work list, the history and the rounds
    TextArea area;   // what the text area shows, and the word looked up in it
    Review review;   // review mode: its settings, the scheduler and the queue of the sitting
    // The learner's last grades, marks, browser moves and erases of the sitting
    // (Ctrl+Z, Ctrl+Shift+Z). An import or a restore empties it: the rows its
    // entries name may have been replaced.
    review::UndoStack undo;
    // Qt's own texts (dialogs, the file chooser) in the interface's language.
    std::unique_ptr<QTranslator> qtTranslator;
    QString packageFolder;   // where the file chooser of packages opens: the last folder used
    QString pdfFolder;   // where a printout to a PDF file is proposed: the last folder used
    StoreBusy busy;   // the windows while the store is busy (an import, a wait for another copy)
    // The socket on which later starts hand over their package (null in a
    // copy that does not listen, such as a test's).
    std::unique_ptr<RunningCopy> runningCopy;
    // The backups of the sitting and the restore window; made once the main window is shown.
    std::unique_ptr<BackupKeeper> backups;
    // The sync folder of the sitting and its merges (ui/main/SyncKeeper.h);
    // made once the main window is shown, this device's journal flushed when it goes.
    std::unique_ptr<SyncKeeper> sync;
    // Fits the windows on the screen, closes the secondary ones on Esc and
    // keeps the colours readable on a dark scheme (a child of the main window).
    DesktopAdapter* desktop = nullptr;

    // The windows, in the order of their creation; each is null until made.
    TForm1* Form1 = nullptr;
    TSetting* Setting = nullptr;
    TErrorForm* ErrorForm = nullptr;
    TMaskingForm* MaskingForm = nullptr;
    TMaskedForm* MaskedForm = nullptr;
    TTailsForm* TailsForm = nullptr;
    TFilesOKForm* FilesOKForm = nullptr;
    TFontForm* FontForm = nullptr;
    TMeaningForm* MeaningForm = nullptr;
    THelpForm* HelpForm = nullptr;
    TErrorTailsForm* ErrorTailsForm = nullptr;
    // Speech: the word spoken, and the speech window (InstallSpeech).
    std::unique_ptr<WordSpeech> speech;
    // The review statistics, made when first asked for (StatisticsWindow()).
    TStatisticsForm* Statistics = nullptr;
    TStatisticsForm* StatisticsWindow();
    // Shows the store's figures again in the statistics window, when it is open.
    void RefreshShownStatistics();
    // A package named on the command line (or by a later start): the learner is
    // asked over the main window, then the tails window imports it with its texts.
    void OfferPackage(const QString& path);
};
