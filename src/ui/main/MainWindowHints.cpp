// What the main window tells about itself: each button's hint names its key,
// each control a screen reader reaches has a name (and where useful a
// description) in the interface's language, the first start says how to
// begin, and the Tab key walks the controls in reading order.
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowParts.h"
#include "ui/drill/WordMode.h"
#include "ui/texts/MeaningPanel.h"
#include "ui/texts/StudyTexts.h"
#include "ui/drill/DrillSelectors.h"
#include "ui/drill/DrillLabels.h"
#include "ui/drill/KindPictures.h"
#include "ui/drill/MarkPanel.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/Globals.h"
#include "texts/Transcription.h"
#include "ui/common/Widgets.h"

void TForm1::RetranslateHints()
{
    const bool ru = prefs.RussianInterface;
    m_parts->words->RetranslateHints(ru);
    m_parts->meaning->RetranslateHints(ru);
    m_parts->texts->RetranslateHints(ru);
    Hint(ClearButton, Tr(ru, "Очистить (Esc)", "Clear (Esc)"));
    m_parts->marks->RetranslateHint(ru);
    Hint(HelpButton, Tr(ru, "Справка и список клавиш (F1)", "Help and the list of keys (F1)"));
    Hint(OptionsButton,
         Tr(ru, "Опции: поле поиска, хвосты, шрифты (F2)", "Options: search field, tails, fonts (F2)"));
    m_parts->arrows->Retranslate(ru);
    Hint(CloseButton, Tr(ru, "Закрыть программу", "Close the program"));

    Describe(WordWindow, Tr(ru, "Показанное слово", "Word shown"),
             Tr(ru, "Слово или фраза; щелчок — произнести (V)", "The word or phrase; a click speaks it (V)"));
    m_parts->transcription->Retranslate(ru);
    m_parts->selectors->RetranslateHints(ru);

    // Pictures that say something, and the labels of the word.
    m_parts->kinds->Retranslate(ru);
    m_parts->labels->Retranslate(ru);
    // The first start's hint, where the word will appear.
    if (!m_parts->FirstHint) {
        m_parts->FirstHint = new QLabel(this);
        m_parts->FirstHint->setObjectName("FirstHint");
        m_parts->FirstHint->setAlignment(Qt::AlignCenter);
        m_parts->FirstHint->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = m_parts->FirstHint->palette();
        p.setColor(QPalette::WindowText, QColor(128, 128, 128));
        m_parts->FirstHint->setPalette(p);
        m_parts->FirstHint->setGeometry(WordWindow->geometry());
        m_parts->FirstHint->show();
    }
    m_parts->FirstHint->setText(Tr(ru, "Нажмите «Вперед» или пробел", "Press Next or the space bar"));
}

void TForm1::DropFirstHint()
{
    if (m_parts->FirstHint)
        m_parts->FirstHint->hide();
}

void TForm1::SetReadingOrder()
{
    // The selectors on the left, top to bottom, then the word, the command
    // row, the text area and the small buttons.
    m_parts->selectors->SetReadingOrder(WordWindow);
    QList<QWidget*> order;
    const auto own = [this](const char* name) {
        return findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    order << WordWindow << own("NextButton") << own("MeaningButton") << own("ExampleButton")
          << own("NovellaButton") << own("ConspectButton") << ClearButton;
    m_parts->marks->AddToReadingOrder(order);
    order << own("TextWindow") << own("ConspectWindow") << own("Grid") << own("DictWindow") << HelpButton
          << OptionsButton << own("OSButton") << CloseButton << own("PrintButton") << own("DSButton");
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
