#pragma once
// The drill's work list: a ring of RandomWord records, one per row of the
// drill query in row order, from which word mode and phrase mode pick.
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class KeyedRows;
class Query;

// One record of the work list and of the history. Text fields hold at most
// the lengths below; longer values are cut when the record is made.
struct RandomWord {
    int PNomer = 0;   // 0 in the work list; in the history: the round it was shown in
    int WNomer = 0;   // word number (WNomer column)
    QString Tail;   // tail code as stored (lower case)
    QString Word;   // at most WordLength characters
    QString WordType;   // type code, one character: O, D, I, Q, V, Z, G, X
    int Meaning = 0;   // phrase mode: the meaning the phrase illustrates
    int Root = 0;   // Root column
    QString Phrase;   // phrase mode: at most PhraseLength characters
    bool Conspect = false;   // the word (or phrase) belongs to the conspect
    int Usvoeno = 0;   // mark: 0 none, 1 learnt, 2 stubborn
    QString Transcription;   // transcription code, at most WordLength characters
};
using PWord = RandomWord*;

constexpr int WordLength = 48;
constexpr int PhraseLength = 255;

// A text cut to at most `length` characters.
inline QString CutTo(const QString& text, int length)
{
    return text.size() > length ? text.left(length) : text;
}

// The record of a row of the rows a work list keeps as keys.
using RowRecord = std::function<RandomWord(const KeyedRows& rows, int row)>;

// The circular singly linked list. Records keep their row order; the link of
// record i is next(i), the last record links back to the head. Picking
// follows the links from the head and unlinks the record reached.
//
// A record is held whole, or as a row of a query that held its rows as keys
// (KeyedRows): then only the row's number is in the list, and the record is
// made from the row when it is looked at or taken. The rows are shared with
// the query as it ran when the list was built.
class WorkListRing {
public:
    void clear();
    void reserve(int n);
    // Links a record after the last one and closes the ring again.
    void append(RandomWord r);
    WorkListRing& operator<<(const RandomWord& r)
    {
        append(r);
        return *this;
    }
    // Empties the list and keeps `rows`, whose records `record` makes.
    void keepRows(std::shared_ptr<const KeyedRows> rows, RowRecord record);
    // Links row `row` of the kept rows after the last record.
    void appendRow(int row);

    int count() const { return m_count; }   // WorkListCount
    bool isEmpty() const { return m_count == 0; }

    // The record reached by following the links n times from the head
    // (n >= 1; n = count() reaches the head itself). The list must not be empty.
    const RandomWord& peek(int n) const;
    // The same record, unlinked and handed over: its predecessor takes its
    // successor, and when it was the head its successor becomes the head.
    RandomWord take(int n);

    // The records in ring order from the head.
    QList<RandomWord> records() const;

private:
    void link();
    // The record at position i, made from its row when it is one.
    const RandomWord& recordAt(int i) const;
    int walk(int n, int* previous) const;
    // The k-th record (0-based) still linked, in row order: the record the
    // walk reaches after k links from the head, the head being always the
    // first record still linked. Found through a Fenwick tree of the linked
    // records instead of walking, so a pick costs log(count) steps.
    int linkedAt(int k) const;
    void buildIndex();
    void unindex(int i);

    // Per position: a row of m_rows (>= 0), or the whole record -1 - ref of m_records.
    std::vector<int> m_refs;
    std::vector<RandomWord> m_records;
    std::shared_ptr<const KeyedRows> m_rows;
    RowRecord m_rowRecord;
    mutable RandomWord m_made;   // the record last made from a row
    mutable int m_madeAt = -1;   // ... at this position
    std::vector<int> m_next;   // the links
    mutable std::vector<int> m_tree;   // Fenwick tree: linked records per range; empty until a pick
    int m_treeTop = 0;   // the highest power of two not above the record count
    int m_head = -1;
    int m_last = -1;   // the record whose link is the head
    int m_count = 0;
};

// One work-list record of a row of the word query (voc columns): Tail, Word
// (cut), WNomer, the first character of Type, Root, Usvoeno := Mark,
// Conspect := (Conspect = 1), Transcription (cut); PNomer and Meaning 0,
// Phrase empty.
// Builds the list from every row of the open query, first to last, replacing
// what it held (a query holding its rows as keys gives a list of rows, their
// records made when picked). Throws DbError when a column is missing.
void BuildWorkList(WorkListRing& list, Query& q);

// The record of a word by the key review keeps of it (TN, WNomer, Word): its
// first row in voc, made as BuildWorkList makes it; nothing when the store no
// longer has the word (it left its tail). Throws DbError.
std::optional<RandomWord> WordRecordByKey(Database& db, int tn, int wnomer, const QString& word);

// The pick number n: a uniform random integer 1 .. count from a generator
// reseeded from the high-resolution clock, unless the order is forced:
// run-through and a typed word ending in a capital take n = count (the head,
// so the rows come in query order); a looked-up word with a homonym digit
// takes the digit's value + 1.
struct PickRule {
    bool InOrder = false;   // run-through, or word mode with TypedWordCapital
    bool Lookup = false;   // a looked-up word (LookupWord set)
    QString LookupIndex;   // its homonym digit, or empty
};
int RandomPickNumber(int count);
int PickNumber(int count, const PickRule& rule);
