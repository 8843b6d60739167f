/*
 * Holds the windows' captions in Russian and English and looks them up by key. The texts stay in
 * one constant table; a hash from key to row number, built at the first lookup, spares a search
 * through it. UiText gives one caption and UiItems a numbered group of them, both through Find, so
 * they agree on which keys exist.
 */
#include "app/InterfaceTexts.h"

#include <QHash>

namespace {

// Each row is the key, the Russian text and the English text. Keys are matched exactly, case
// included, and must be unique, as a later row would take the place of an earlier one in the
// index. Spaces at the start of a text are part of it and reach the caller. The numbered rows of a
// group must run from 0 without a gap, since UiItems stops at the first number missing.
const QList<InterfaceText> Table = {
    // The main window.
    {"main.ModeGroup", "Режим", "Mode"},
    {"main.ModeGroup.0", "Слово", "Word"},
    {"main.ModeGroup.1", "Фраза", "Phrase"},
    {"main.ModeGroup.2", "Прогон", "Scan"},
    {"main.FieldGroup", "Охват", "Scope"},
    {"main.FieldGroup.0", "Новеллы", "Stories"},
    {"main.FieldGroup.1", "Конспекты", "Conspects"},
    {"main.FieldGroup.2", "\"Упрямые\"", "\"Stubborn\""},
    {"main.TailGroup", "Хвост", "Tail"},
    {"main.TailBox.0", " любой", " any tail"},
    {"main.TailBox.1", " список", "  list"},
    {"main.WordGroup", "Материал", "Material"},
    {"main.WordBox.0", " весь", "  ALL"},
    {"main.WordBox.1", " из ОС", " from OS"},
    {"main.WordBox.2", " из ДС", " from DS"},
    {"main.WordBox.3", " идиомы", " idioms"},
    {"main.HelpButton", "Справка", "Help"},
    {"main.CloseButton", "Закрыть", "Close"},
    {"main.OptionsButton", "Опции", "Options"},
    {"main.PrintButton", "Печать", "Print"},
    {"main.OSButton", "ОС", "OS"},
    {"main.DSButton", "ДС", "DS"},
    {"main.NextButton", "Вперед", "Next"},
    {"main.MeaningButton", "Значение", "Meaning"},
    {"main.ExampleButton", "Примеры", "Examples"},
    {"main.NovellaButton", "Новелла", "Story"},
    {"main.ConspectButton", "Конспект", "Conspect"},
    {"main.ClearButton", "Очистить", "Clear"},
    {"main.UsvoenoButton", "Пометить", "Mark"},
    {"main.UsvoenoLabel", nullptr, "learnt"},
    // The options window.
    {"options.PolePoiska", "Поле поиска", "Search Field"},
    {"options.NovellaBox", " по новеллам", " stories"},
    {"options.ConspectBox", " по конспектам", " conspects"},
    {"options.OSBox", " основные словники", " basic vocabularies"},
    {"options.DSBox", " дополн. словники", " extra vocabularies"},
    {"options.IdiomBox", " идиомы", " idioms"},
    {"options.KromeUsvoennogoBox", " кроме усвоенных", " except the learnt"},
    {"options.KromeStubbornBox", " кроме 'упрямых'", " except the stubborn"},
    {"options.FrazeLimitBox", " Ограничить число фраз на слово", " Number of phrases per word"},
    {"options.SaveBox", " Сохранить при выходе", " Save when exit"},
    {"options.AllButton", "ВСЕ", "ALL"},
    {"options.NoneButton", "Очистить", "Clear"},
    {"options.CancelButton", "Отмена", "Cancel"},
    {"options.FontButton", "Шрифты", "Fonts"},
    {"options.TailsButton", "Хвосты", "Tails"},
    {"options.UbrannoeButton", "Усвоенные", "Learnt"},
    {"options.StubbornButton", "\"Упрямые\"", "Stubborn"},
    // The mark dialog.
    {"masking.DaButton", "Да", "Yes"},
    {"masking.StubbornDaButton", "Да", "Yes"},
    {"masking.NetButton", "Нет", "No"},
    {"masking.StubbornNetButton", "Нет", "No"},
    {"masking.UbrannoeButton", "Усвоенные", "Learnt"},
    {"masking.StubbornButton", "Упрямые", "Stubborn"},
    // The marked-words browser.
    {"masked.RemovedBox", "Усвоенные", "Learnt"},
    {"masked.StubbornBox", "\" Упрямые\"", "Stubborn"},
    {"masked.RemainedBox", "Остальные", "Remained"},
    {"masked.SearchFieldOnlyBox", "Только", "Only in the"},
    {"masked.Label1", "в поле поиска", "   search field"},
    {"masked.SendBackButton", "Вернуть", "Restore"},
    {"masked.RemoveButton", "В усвоенные", "To \"learnt\""},
    {"masked.ToStubbornButton", "В \"упрямые\"", "To \"stubborn\""},
    {"masked.LookButton", "Смотреть", "Look"},
    {"masked.CloseButton", "Закрыть", "Close"},
    {"masked.PoSlovnikamButton", "по словникам", "Vocabulary order"},
    {"masked.PoAlfavituButton", "по алфавиту", "Alphabet order"},
    // The tails window.
    {"tails.Label1", "В работе:", "Active:"},
    {"tails.Label2", "В резерве:", "Reserved:"},
    {"tails.CheckFilesButton", "Наличие файлов", "Check the files"},
    {"tails.AddButton", "Добавить в базу", "Add to the stock"},
    {"tails.EraseButton", "Стереть из базы", "Erase from the stock"},
    {"tails.CloseButton", "Закрыть", "Close"},
    // The all-found box.
    {"filesok.Label1", "Все файлы найдены.", "   All files are found."},
    // The fonts window.
    {"fonts.Label1", "Вывод слов:", "  For words:"},
    {"fonts.Label2", "Вывод фраз:", "  For phrases:"},
    {"fonts.WordFontButton", "Шрифт", "Font"},
    {"fonts.PhraseFontButton", "Шрифт", "Font"},
    {"fonts.WordColorButton", "Цвет", "Color"},
    {"fonts.PhraseColorButton", "Цвет", "Color"},
    {"fonts.HighlightButton", "Выделение", "Highlight"},
    {"fonts.BibliographyCheckBox", "Библиография", "Bibliography"},
    {"fonts.CancelButton", "Отмена", "Cancel"},
    {"fonts.CloseButton", "Закрыть", "Close"},
    {"fonts.FilesGroup", "Вывод файлов", "For files"},
    {"fonts.ToScreenLabel", "на экран:", "on screen:"},
    {"fonts.ToPrintLabel", "на печать:", "on printer:"},
};

// Built once, at the first call, from a table that must be filled by then: a lookup made while
// another file's static objects are being constructed could find it empty, and the empty index
// would be kept for the whole run.
const QHash<QByteArray, int>& Index()
{
    static const QHash<QByteArray, int> index = [] {
        QHash<QByteArray, int> h;
        for (int i = 0; i < Table.size(); ++i)
            h.insert(QByteArray(Table[i].key), i);
        return h;
    }();
    return index;
}

// Returns null for an unknown key. The pointer leads into the constant table, so it stays valid
// for the run and is not to be freed.
const InterfaceText* Find(const char* key)
{
    const auto it = Index().constFind(QByteArray(key));
    return it == Index().constEnd() ? nullptr : &Table[*it];
}

}   // namespace

const QList<InterfaceText>& InterfaceTextTable()
{
    return Table;
}

QString UiText(const char* key, bool russian)
{
    const InterfaceText* t = Find(key);
    // An unknown key is shown as it is, so a misspelt one appears in the window instead of a blank
    // caption.
    if (!t)
        return QString::fromLatin1(key);
    // A row without a Russian text gives the English one in both languages: "main.UsvoenoLabel" is
    // "learnt" either way.
    const char* text = russian && t->ru ? t->ru : t->en;
    return QString::fromUtf8(text);
}

// Collects the texts of key.0, key.1 and so on until a number is not in the table.
// "main.ModeGroup" gives three items, as there is no "main.ModeGroup.3"; the group's own caption,
// under the key without a number, is not among them. A key without numbered rows, such as
// "main.TailGroup", gives an empty list.
QStringList UiItems(const char* key, bool russian)
{
    QStringList out;
    for (int i = 0;; ++i) {
        const QByteArray item = QByteArray(key) + '.' + QByteArray::number(i);
        // Asks Find and not UiText, which returns text even for an unknown key and would never end
        // the loop.
        if (!Find(item.constData()))
            break;
        out << UiText(item.constData(), russian);
    }
    return out;
}
