#pragma once
// The drill queries: the word query and the phrase query, assembled as lists
// of SQL lines from a SearchField. Pure text assembly: nothing here touches the
// database or a window. The one database read the grammar needs (the rows of
// a typed word ending in a capital) goes through a caller-supplied reader.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "drill/SearchField.h"
#include "store/Database.h"

// Query helpers.

// True when the tail box shows " любой" or " список" (selected index below 2,
// no selection included) and holds more than one entry.
bool ManyTailsSpecified(int tailBoxIndex, int tailBoxCount);
bool ManyTailsSpecified(const SearchField& f);

// Recomputes f.ExtraTypesCondition from QCheck, ZCheck, GCheck, XCheck and the
// material kind.
void PreparingExtraMarks(SearchField& f);
// The same pieces for given values.
QString ExtraTypesFor(MaterialKind kind, bool QCheck, bool ZCheck, bool GCheck, bool XCheck);

// Pieces of the word and phrase queries.

// Tail condition lines, by the tail box.
QStringList TailCondition(const SearchField& f);
// Type condition lines, by MixedVocabulary and the material kind.
QStringList TypeCondition(const SearchField& f);

// A typed word: the text without its leading blanks, lower-cased, and whether
// it ended in a capital Latin letter (TypedWordCapital).
struct TypedWord {
    QString Word;
    bool Capital = false;
};
TypedWord SplitTypedWord(const QString& typedText);

// A row of the auxiliary query of a typed word.
struct RelatedRow {
    int WNomer = 0;
    QString Tail;
};
// Runs the auxiliary query (its lines given) and returns its rows. May throw.
using RelatedRowsReader = std::function<QList<RelatedRow>(const QStringList& SQL)>;

// "Select WNomer, Tail from voc where" / "Word='w'".
QStringList TypedWordAuxQuery(const QString& word);

// The three forms that replace the word query.
QStringList TypedWordQuery(const QString& word, const QList<RelatedRow>& related);
// materialToOS (optional) is set when the material box must be switched to
// entry 1 (" из ОС") because run-through cannot scan what it holds.
QStringList RunThroughQuery(const SearchField& f, bool* materialToOS = nullptr);
QStringList LookupQuery(const QString& LookupWord, int ShownText);

// The word query proper (tail, type and mark lines), without the replacing forms.
QStringList PlainWordQuery(const SearchField& f);
// The phrase query proper, and its typed-word form.
QStringList PlainPhraseQuery(const SearchField& f);
QStringList TypedPhraseQuery(const QString& word, bool ConspectBox, const QList<RelatedRow>& related);

// A complete drill query as word mode or phrase mode sends it.
struct DrillQuery {
    QStringList SQL;
    bool TypedWord = false;   // the material box holds a typed word
    bool TypedWordCapital = false;   // ... ending in a capital: its related rows are included
    bool MaterialToOS = false;   // run-through: select material entry 1
};

// The word query with its replacing forms, tried in order (typed word,
// run-through, looked-up word), a later one winning. readRelated is called
// only for a typed word ending in a capital whose form is the one used.
DrillQuery WordQuery(const SearchField& f, const RelatedRowsReader& readRelated);
// The phrase query, or its typed-word form.
DrillQuery PhraseQuery(const SearchField& f, const RelatedRowsReader& readRelated);

// A drill query held as row keys (RowKeys): the word query's rows by voc's
// rowid, the phrase query's by voc's and phrases' rowids. Each row keeps its
// Mark as the query ran (a mark set during a round leaves the round's records
// as they were) and, for phrases, whether it has a phrase (1) or not. Empty
// for a text of another shape, which is then fetched whole.
RowKeys WordRowKeys(const QStringList& sql);
RowKeys PhraseRowKeys(const QStringList& sql);
