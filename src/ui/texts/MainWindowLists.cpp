// The vocabulary lists: the main vocabulary (OS) and the additional
// vocabulary (DS) with its foldable sections.
#include "ui/texts/StudyTexts.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/MeaningPanel.h"

#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "drill/Drill.h"
#include "texts/TextArea.h"
#include "texts/VocabularyList.h"
#include "ui/texts/TextViews.h"
#include "ui/common/Windows.h"

// Opens the main or the additional vocabulary in TextWindow, taking the place of the conspect and
// the meaning panel. Both buttons end in OpenVocabulary, which resets the view, reads the file,
// parses it with the parser of the chosen list and stores the click map in the shared area. GXZ
// matters only to the additional list; its button passes "000".
void StudyTexts::OSButtonClick()
{
    ShowVocabulary(true, QString());
}

void StudyTexts::DSButtonClick()
{
    ShowDS(QStringLiteral("000"));
}

void StudyTexts::ShowDS(const QString& GXZ)
{
    ShowVocabulary(false, GXZ);
}

void StudyTexts::ShowVocabulary(bool mainList, const QString& GXZ)
{
    // GXZ is captured by reference, so the lambda must not be kept beyond this call.
    GuardedView([this, mainList, &GXZ] { OpenVocabulary(mainList, GXZ); });
}

void StudyTexts::OpenVocabulary(bool mainList, const QString& GXZ)
{
    HideConspect();
    form.Meaning().DictWindowHide();
    drill.SetMeaningShown(false);
    for (QPushButton* b : {NovellaButton, ConspectButton, PrintButton})
        b->setEnabled(true);
    form.SetClearEnabled(true);

    // The window and the view state.
    TextWindow->hide();
    TextWindow->clear();
    SetTextViewLook(TextWindow);
    const bool coverage = ConspectCoverage();
    const QString tail = TextViewTail();
    // This value holds while the file is read; after parsing, the parser's own ShownText replaces
    // it.
    area.ShownText = mainList ? 3 : AdditionalShownText(GXZ);
    area.ShownFile = VocabularyFile(tail, mainList, coverage);

    // The file.
    QString P;
    if (!ReadViewFile(tail, area.ShownFile, P)) {
        TextWindowClear();
        TextWindow->hide();
        return;
    }

    // Header, list, runs and the click map; a long list takes a while.
    WaitCursor wait;
    const VocabularyView v =
        mainList ? ParseMainVocabulary(P, coverage) : ParseAdditionalVocabulary(P, GXZ, coverage);
    area.ShownText = v.ShownText;
    area.ShownTailTitle = v.ShownTailTitle;
    area.ShownWordMap = v.map;
    ShowParsedText(prefs, TextWindow, v);
    QTextCursor c = TextWindow->textCursor();
    // The caret goes to the start so that ensureCursorVisible brings up the top of the list.
    c.setPosition(0);
    TextWindow->setTextCursor(c);
    TextWindow->show();
    TextWindow->ensureCursorVisible();
    TextWindow->setFocus();
}
