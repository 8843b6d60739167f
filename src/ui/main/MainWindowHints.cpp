// What the main window tells about itself: each button's hint names its key,
// each control a screen reader reaches has a name (and where useful a
// description) in the interface's language, the first start says how to
// begin, and the Tab key walks the controls in reading order.
#include "ui/main/MainWindow.h"
#include "ui/drill/KindPictures.h"
#include "ui/main/TranscriptionPanel.h"
#include "ui/drill/RelatedArrows.h"

#include <QComboBox>
#include <QFileInfo>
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
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "ui/common/Windows.h"

namespace {

void Describe(QWidget* w, const QString& name, const QString& description = QString())
{
    w->setAccessibleName(name);
    if (!description.isEmpty())
        w->setAccessibleDescription(description);
}

// A hint that also serves as the control's description.
void Hint(QWidget* w, const QString& hint)
{
    w->setToolTip(hint);
    w->setAccessibleDescription(hint);
}

}

void TForm1::RetranslateHints()
{
    const bool ru = prefs.RussianInterface;
    Hint(NextButton,
         Tr(ru, "Следующее слово (пробел; назад — Backspace или правая кнопка)",
            "Next word (space bar; back: Backspace or the right button)"));
    Hint(MeaningButton, Tr(ru, "Значение слова (M)", "Meaning of the word (M)"));
    Hint(ExampleButton,
         Tr(ru, "Следующий пример (E); назад — правая кнопка", "Next example (E); back: the right button"));
    Hint(NovellaButton, Tr(ru, "Слово в новелле (S)", "The word in the story (S)"));
    Hint(ConspectButton, Tr(ru, "Слово в конспекте (K)", "The word in the conspect (K)"));
    Hint(ClearButton, Tr(ru, "Очистить (Esc)", "Clear (Esc)"));
    Hint(UsvoenoButton,
         Tr(ru, "Пометить слово усвоенным или «упрямым» (U)", "Mark the word learnt or stubborn (U)"));
    Hint(HelpButton, Tr(ru, "Справка и список клавиш (F1)", "Help and the list of keys (F1)"));
    Hint(OptionsButton,
         Tr(ru, "Опции: поле поиска, хвосты, шрифты (F2)", "Options: search field, tails, fonts (F2)"));
    Hint(PrintButton, Tr(ru, "Напечатать показанный текст (Ctrl+P)", "Print the text shown (Ctrl+P)"));
    m_arrows->Retranslate(ru);
    Hint(CloseButton, Tr(ru, "Закрыть программу", "Close the program"));
    Hint(OSButton, Tr(ru, "Основной словник", "Main vocabulary"));
    Hint(DSButton, Tr(ru, "Дополнительный словник", "Additional vocabulary"));
    Describe(BarBtn, Tr(ru, "Развернуть или свернуть раздел", "Unfold or fold the section"));

    Describe(WordWindow, Tr(ru, "Показанное слово", "Word shown"),
             Tr(ru, "Слово или фраза; щелчок — произнести (V)", "The word or phrase; a click speaks it (V)"));
    m_transcription->Retranslate(ru);
    Describe(TextWindow, Tr(ru, "Текст", "Text"),
             Tr(ru, "Новелла или словник; Enter выбирает слово под курсором",
                "The story or a vocabulary; Enter picks the word at the cursor"));
    Describe(ConspectWindow, Tr(ru, "Конспект", "Conspect"));
    Describe(DictWindow, Tr(ru, "Значение", "Meaning"));
    Describe(Grid, Tr(ru, "Слова конспекта", "Words of the conspect"));
    Describe(DummyGrid, Tr(ru, "Слова конспекта", "Words of the conspect"));
    Describe(FileErrorMemo, Tr(ru, "Недостающие файлы", "Missing files"));
    Describe(TailBox, Tr(ru, "Хвост", "Tail"));
    Describe(WordBox, Tr(ru, "Материал", "Material"),
             Tr(ru, "Словник, или введите слово и нажмите Enter",
                "A vocabulary, or type a word and press Enter"));
    if (WordBox->lineEdit())
        Describe(WordBox->lineEdit(), Tr(ru, "Материал или слово", "Material or a word"));

    // Pictures that say something, and the labels of the word.
    m_kinds->Retranslate(ru);
    Describe(ConspectFrame, Tr(ru, "Слово есть в конспекте", "The word is in the conspect"));
    // The first start's hint, where the word will appear.
    if (!FirstHint) {
        FirstHint = new QLabel(this);
        FirstHint->setObjectName("FirstHint");
        FirstHint->setAlignment(Qt::AlignCenter);
        FirstHint->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = FirstHint->palette();
        p.setColor(QPalette::WindowText, QColor(128, 128, 128));
        FirstHint->setPalette(p);
        FirstHint->setGeometry(WordWindow->geometry());
        FirstHint->show();
    }
    FirstHint->setText(Tr(ru, "Нажмите «Вперед» или пробел", "Press Next or the space bar"));
}

void TForm1::DropFirstHint()
{
    if (FirstHint)
        FirstHint->hide();
}

void TForm1::SetReadingOrder()
{
    // The selectors on the left, top to bottom, then the word, the command
    // row, the text area and the small buttons.
    QList<QWidget*> order;
    for (RadioGroup* g : {ModeGroup, FieldGroup})
        for (int i = 0; i < g->count(); ++i)
            order << g->item(i);
    order << TailBox << WordBox << WordWindow << NextButton << MeaningButton << ExampleButton << NovellaButton
          << ConspectButton << ClearButton << UsvoenoButton << TextWindow << ConspectWindow << Grid
          << DictWindow << HelpButton << OptionsButton << OSButton << CloseButton << PrintButton << DSButton;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::OfferPackage(const QString& path)
{
    const bool ru = prefs.RussianInterface;
    const QString name = QFileInfo(path).fileName();
    if (!AskYesNo(this,
                  Tr(ru, "Импортировать пакет хвоста %1 с его текстами?",
                     "Import the tail package %1 with its texts?")
                      .arg(name),
                  ru))
        return;
    if (!app.TailsForm)
        return;
    app.packageFolder = QFileInfo(path).absolutePath();
    app.TailsForm->Open();
    app.TailsForm->ImportFile(path);
}
