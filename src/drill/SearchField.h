#pragma once
// The search field: what the drill draws from, as the options window and the
// main window's selectors hold it. Plain values only; the windows copy their
// controls into a SearchField and the query builders (drill/Queries.h) turn it
// into SQL lines.
#include <QList>
#include <QString>
#include <QStringList>

// What the material box (WordBox) holds.
enum class MaterialKind {
    All,   // entry 0 " весь" / "  ALL"
    OS,   // entry 1 " из ОС" / " from OS"
    DS,   // entry 2 " из ДС" / " from DS"
    Idioms,   // entry 3 " идиомы" / " idioms"
    Mixed,   // a mixed label set by OK: " ОС+ДС", " ОС+ид.", " ДС+ид.", " спец."
    TypedWord   // anything else: text the learner typed
};

// The four entries of the material box in one language, in entry order.
QStringList WordBoxEntries(bool russian);
// The kind of the material box's text; the entry captions of both languages
// are recognised.
MaterialKind MaterialKindOf(const QString& wordBoxText);

struct SearchField {
    // Main window: tail box, one tail name per entry (empty for the two
    // leading entries), and the selected index (-1 for none).
    QStringList TailBoxNames;
    int TailBoxIndex = -1;
    // Main window: material box text (an entry caption, a mixed label or typed text).
    QString WordBoxText = QStringLiteral(" весь");
    // Main window: mode group (0 word, 1 phrase, 2 run-through).
    int Mode = 0;

    // Options window boxes, in their states at creation.
    bool ConspectBox = false;   // coverage by conspects (NovellaBox is its opposite)
    bool OSBox = true;
    bool DSBox = true;
    bool IdiomBox = true;
    bool KromeUsvoennogoBox = true;
    bool KromeStubbornBox = false;
    bool QCheck = true;
    bool ZCheck = false;
    bool GCheck = false;
    bool XCheck = false;
    bool FrazeLimitBox = false;   // the phrase limit is applied while picking,
    int FrazeLimitNumber = 3;   // never in the query

    // Search-field variables: set by the options window's OK (and
    // ExtraTypesCondition by PreparingExtraMarks).
    QString TailsCondition;
    QString TypesCondition;
    QString ExtraTypesCondition;
    bool MixedVocabulary = false;

    // Drill state the grammar reads.
    bool ConspectField = false;
    bool StubbornField = false;
    QString CurrentTailStem;   // the tail name of the tail box's tail
    QString LookupWord;   // a word picked in a text window
    int ShownText = 0;   // text-area state; 4xxx = additional vocabulary

    MaterialKind material() const { return MaterialKindOf(WordBoxText); }
};

// What OK makes of the vocabulary boxes (OSBox, DSBox, IdiomBox).
struct VocabularyChoice {
    bool MixedVocabulary = false;
    int WordBoxIndex = -1;   // entry 0..3 to select when not mixed
    QString Label;   // label to show in the material box when mixed
    QString TypesCondition;   // set only when mixed
};

// The vocabulary boxes to the material box and TypesCondition. For " спец."
// the special-kind pieces are those PreparingExtraMarks gives for a mixed
// kind (Z, G, X only).
VocabularyChoice ChooseVocabularies(const SearchField& f);

// True when no vocabulary and no special kind is chosen ("Не обозначен тип словника!").
bool NoTypeChosen(const SearchField& f);

// TailsCondition from the options window's tail list: the tail names of its
// entries and their check marks, in list order. Usable at start-up on
// restored check marks as well as by OK. Each checked entry contributes its
// tail's name.
QString BuildTailsCondition(const QStringList& names, const QList<bool>& checked);
