/*
 * Holds the records still to be drawn in a round as a circular linked list over fixed positions,
 * and picks from it by number. BuildWorkList fills it with either whole records or row numbers
 * whose records are made when needed. A pick number from PickNumber goes to take, which finds the
 * record through a tree of counts, unlinks it and returns it. Taken positions stay in the arrays
 * until the list is cleared, which happens when the last record goes.
 */
#include "drill/WorkList.h"

#include <chrono>
#include <random>

#include "store/Database.h"

void WorkListRing::clear()
{
    m_refs.clear();
    m_records.clear();
    m_rows.reset();
    m_rowRecord = nullptr;
    m_made = RandomWord();
    m_madeAt = -1;
    m_next.clear();
    m_tree.clear();
    m_head = m_last = -1;
    m_count = 0;
}

void WorkListRing::reserve(int n)
{
    m_refs.reserve(size_t(n));
    m_records.reserve(size_t(n));
    m_next.reserve(size_t(n));
}

void WorkListRing::append(RandomWord r)
{
    m_records.push_back(std::move(r));
    // Stored records are referred to by negative numbers, so that zero and above can mean a row of
    // m_rows: the first record gets -1, and recordAt turns it back into index 0 with -1 - ref.
    m_refs.push_back(-int(m_records.size()));
    link();
}

void WorkListRing::keepRows(std::shared_ptr<const KeyedRows> rows, RowRecord record)
{
    // Safe for the argument: `rows` is this method's own shared pointer, so dropping m_rows here
    // cannot free the rows passed in.
    clear();
    m_refs.reserve(size_t(rows->count()));
    m_next.reserve(size_t(rows->count()));
    m_rows = std::move(rows);
    m_rowRecord = std::move(record);
}

void WorkListRing::appendRow(int row)
{
    Q_ASSERT(m_rows && row >= 0 && row < m_rows->count());
    m_refs.push_back(row);
    link();
}

void WorkListRing::link()
{
    const int i = int(m_refs.size()) - 1;
    m_tree.clear();   // built again at the next pick
    // A lone record links to itself; later ones go between the last and the head. Links therefore
    // always run in ascending position order, which linkedAt relies on.
    m_next.push_back(i);
    if (m_count == 0) {
        m_head = i;
    } else {
        m_next[m_last] = i;
        m_next[i] = m_head;
    }
    m_last = i;
    ++m_count;
}

const RandomWord& WorkListRing::recordAt(int i) const
{
    const int ref = m_refs[size_t(i)];
    if (ref < 0)
        return m_records[size_t(-1 - ref)];
    // One made record is cached for all rows, so the returned reference holds only until another
    // row's record is made or the list changes. Copy it to keep it longer.
    if (m_madeAt != i) {
        m_madeAt = -1;   // nothing made should making it fail
        m_made = m_rowRecord(*m_rows, ref);
        m_madeAt = i;
    }
    return m_made;
}

int WorkListRing::walk(int n, int* previous) const
{
    // Following the links count() times comes back to the head, so only the
    // remainder counts; the predecessor of the head is the last record.
    const int steps = n % m_count;
    if (m_tree.empty())
        const_cast<WorkListRing*>(this)->buildIndex();
    const int cur = steps == 0 ? m_head : linkedAt(steps);
    if (previous)
        *previous = steps == 0 ? m_last : linkedAt(steps - 1);
    return cur;
}

// Builds a binary indexed tree in linear time: m_tree[j] counts the linked records among the (j &
// -j) positions ending at j, counting from 1. Taken positions have a next link of -1 and count as
// 0.
void WorkListRing::buildIndex()
{
    const int n = int(m_refs.size());
    m_tree.assign(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (m_next[i] >= 0)
            m_tree[i + 1] += 1;
    for (int i = 1; i <= n; ++i) {
        const int parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    // The largest power of two not above n, where linkedAt starts its descent; 6 positions give 4.
    m_treeTop = 1;
    while (m_treeTop * 2 <= n)
        m_treeTop *= 2;
}

void WorkListRing::unindex(int i)
{
    const int n = int(m_refs.size());
    // Visits just the nodes whose range covers the position: with 6 positions, i = 2 lowers nodes
    // 3 and 4.
    for (int j = i + 1; j <= n; j += j & -j)
        m_tree[j] -= 1;
}

int WorkListRing::linkedAt(int k) const
{
    // The smallest position whose prefix holds k + 1 linked records.
    int position = 0;
    int rest = k + 1;
    const int n = int(m_refs.size());
    // Skips a block when it holds too few records to reach the wanted one. With 6 positions and
    // index 2 taken, k = 2 starts with rest 3: block 4 holds 3 and is not skipped, block 2 holds 2
    // and leaves rest 1, node 3 holds 0 and is skipped, so the answer is index 3.
    for (int step = m_treeTop; step > 0; step /= 2) {
        const int next = position + step;
        if (next <= n && m_tree[next] < rest) {
            position = next;
            rest -= m_tree[next];
        }
    }
    return position;   // 0-based index of the record
}

const RandomWord& WorkListRing::peek(int n) const
{
    Q_ASSERT(m_count > 0 && n >= 1);
    return recordAt(walk(n, nullptr));
}

RandomWord WorkListRing::take(int n)
{
    Q_ASSERT(m_count > 0 && n >= 1);
    int prev = -1;
    const int chosen = walk(n, &prev);
    // Called for its side effect: for a row reference it makes sure m_made holds this record
    // before it is moved out below.
    recordAt(chosen);
    const int ref = m_refs[size_t(chosen)];
    RandomWord r = std::move(ref < 0 ? m_records[size_t(-1 - ref)] : m_made);
    // m_made may just have been moved from, so it must not be served again as a cached record.
    m_madeAt = -1;
    if (m_count == 1) {
        clear();
        return r;
    }
    // Taking the head of a three-record ring has the last record as `prev`, so the ring closes
    // again from the last record to the new head.
    m_next[prev] = m_next[chosen];
    if (chosen == m_head)
        m_head = m_next[chosen];
    if (chosen == m_last)
        m_last = prev;
    m_next[chosen] = -1;
    // Keeps the tree valid for the next pick without a rebuild; a later append discards it, and
    // the -1 link then keeps this position out of the new one.
    unindex(chosen);
    --m_count;
    return r;
}

QList<RandomWord> WorkListRing::records() const
{
    QList<RandomWord> list;
    list.reserve(m_count);
    for (int k = 0, i = m_head; k < m_count; ++k, i = m_next[i])
        list << recordAt(i);
    return list;
}

namespace {

// The columns of the word query a record takes.
struct WordColumns {
    int tail, word, wnomer, type, root, mark, conspect, transcription;
};

// A word record from a row's values, `text(column)` and `integer(column)`.
template <typename Text, typename Integer>
RandomWord WordRecord(const WordColumns& c, const Text& text, const Integer& integer)
{
    RandomWord r;
    r.Tail = text(c.tail);
    r.Word = CutTo(text(c.word), WordLength);
    r.WNomer = integer(c.wnomer);
    r.WordType = text(c.type).left(1);
    r.Root = integer(c.root);
    r.Usvoeno = integer(c.mark);
    r.Conspect = integer(c.conspect) == 1;
    r.Transcription = CutTo(text(c.transcription), WordLength);
    return r;
}

}   // namespace

void BuildWorkList(WorkListRing& list, Query& q)
{
    list.clear();
    const WordColumns c {q.fieldIndex(QStringLiteral("Tail")),
                         q.fieldIndex(QStringLiteral("Word")),
                         q.fieldIndex(QStringLiteral("WNomer")),
                         q.fieldIndex(QStringLiteral("Type")),
                         q.fieldIndex(QStringLiteral("Root")),
                         q.fieldIndex(QStringLiteral("Mark")),
                         q.fieldIndex(QStringLiteral("Conspect")),
                         q.fieldIndex(QStringLiteral("Transcription"))};
    // The column numbers are captured by value because the list keeps the reader after this
    // function has returned; the shared pointer likewise keeps the rows alive.
    if (std::shared_ptr<const KeyedRows> rows = q.keyedRows()) {
        // The rows' numbers only; a record is read when it is picked.
        list.keepRows(rows, [c](const KeyedRows& rows, int row) {
            QVector<QVariant> values;
            rows.read(row, values);
            return WordRecord(
                c, [&](int i) { return ValueText(values[i]); },
                [&](int i) { return ValueInteger(values[i]); });
        });
        for (int row = 0; row < rows->count(); ++row)
            list.appendRow(row);
        return;
    }
    list.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        list.append(WordRecord(
            c, [&](int i) { return q.asString(i); }, [&](int i) { return q.asInteger(i); }));
}

std::optional<RandomWord> WordRecordByKey(Database& db, int tn, int wnomer, const QString& word)
{
    Query q(db);
    q.SQL << QStringLiteral("Select * from voc where TN=?1 and WNomer=?2 and Word=?3");
    q.Values << tn << wnomer << word;
    q.open();
    if (q.recordCount() == 0)
        return std::nullopt;
    WorkListRing one;
    BuildWorkList(one, q);
    // A pick equal to the count lands on the head, so this is the first row when several match.
    return one.take(one.count());
}

int RandomPickNumber(int count)
{
    // An empty range would be invalid for the distribution below.
    if (count < 1)
        return 1;
    // Reseeded from the clock before every pick. The clock's nanoseconds are
    // mixed first, so that picks close in time start far apart.
    auto z =
        static_cast<unsigned long long>(std::chrono::high_resolution_clock::now().time_since_epoch().count())
        + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The generator uses 32 bits of its seed, so the high bits are folded into the low ones first.
    z ^= z >> 31;
    std::mt19937 generator(static_cast<std::mt19937::result_type>(z));
    std::uniform_int_distribution<int> uniform(0, count - 1);
    return uniform(generator) + 1;
}

int PickNumber(int count, const PickRule& rule)
{
    int n = RandomPickNumber(count);
    // The count wraps round to the head, so repeated picks follow the order of the rows.
    if (rule.InOrder)
        n = count;
    // A single digit overrides both other choices: "3" gives 4. The result may exceed the count,
    // and walk wraps it: "7" gives 8, which in a list of 5 picks the fourth record.
    if (rule.Lookup && rule.LookupIndex.size() == 1 && rule.LookupIndex[0].isDigit())
        n = rule.LookupIndex[0].digitValue() + 1;
    return n;
}
