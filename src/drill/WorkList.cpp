#include "drill/WorkList.h"

#include <chrono>
#include <random>

#include "store/Database.h"

void WorkListRing::clear()
{
    m_records.clear();
    m_next.clear();
    m_tree.clear();
    m_head = m_last = -1;
    m_count = 0;
}

void WorkListRing::reserve(int n)
{
    m_records.reserve(size_t(n));
    m_next.reserve(size_t(n));
}

void WorkListRing::append(RandomWord r)
{
    const int i = int(m_records.size());
    m_tree.clear();   // built again at the next pick
    m_records.push_back(std::move(r));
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

void WorkListRing::buildIndex()
{
    const int n = int(m_records.size());
    m_tree.assign(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (m_next[i] >= 0)
            m_tree[i + 1] += 1;
    for (int i = 1; i <= n; ++i) {
        const int parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    m_treeTop = 1;
    while (m_treeTop * 2 <= n)
        m_treeTop *= 2;
}

void WorkListRing::unindex(int i)
{
    const int n = int(m_records.size());
    for (int j = i + 1; j <= n; j += j & -j)
        m_tree[j] -= 1;
}

int WorkListRing::linkedAt(int k) const
{
    // The smallest position whose prefix holds k + 1 linked records.
    int position = 0;
    int rest = k + 1;
    const int n = int(m_records.size());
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
    return m_records[walk(n, nullptr)];
}

RandomWord WorkListRing::take(int n)
{
    Q_ASSERT(m_count > 0 && n >= 1);
    int prev = -1;
    const int chosen = walk(n, &prev);
    RandomWord r = std::move(m_records[chosen]);
    if (m_count == 1) {
        clear();
        return r;
    }
    m_next[prev] = m_next[chosen];
    if (chosen == m_head)
        m_head = m_next[chosen];
    if (chosen == m_last)
        m_last = prev;
    m_next[chosen] = -1;
    unindex(chosen);
    --m_count;
    return r;
}

QList<RandomWord> WorkListRing::records() const
{
    QList<RandomWord> list;
    list.reserve(m_count);
    for (int k = 0, i = m_head; k < m_count; ++k, i = m_next[i])
        list << m_records[i];
    return list;
}

void BuildWorkList(WorkListRing& list, Query& q)
{
    list.clear();
    const int tail = q.fieldIndex(QStringLiteral("Tail"));
    const int word = q.fieldIndex(QStringLiteral("Word"));
    const int wnomer = q.fieldIndex(QStringLiteral("WNomer"));
    const int type = q.fieldIndex(QStringLiteral("Type"));
    const int root = q.fieldIndex(QStringLiteral("Root"));
    const int mark = q.fieldIndex(QStringLiteral("Mark"));
    const int conspect = q.fieldIndex(QStringLiteral("Conspect"));
    const int transcription = q.fieldIndex(QStringLiteral("Transcription"));
    list.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        RandomWord r;
        r.Tail = q.asString(tail);
        r.Word = CutTo(q.asString(word), WordLength);
        r.WNomer = q.asInteger(wnomer);
        r.WordType = q.asString(type).left(1);
        r.Root = q.asInteger(root);
        r.Usvoeno = q.asInteger(mark);
        r.Conspect = q.asInteger(conspect) == 1;
        r.Transcription = CutTo(q.asString(transcription), WordLength);
        list.append(std::move(r));
    }
}

int RandomPickNumber(int count)
{
    if (count < 1)
        return 1;
    // Reseeded from the clock before every pick. The clock's nanoseconds are
    // mixed first, so that picks close in time start far apart.
    auto z = static_cast<unsigned long long>(
                 std::chrono::high_resolution_clock::now().time_since_epoch().count())
             + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::mt19937 generator(static_cast<std::mt19937::result_type>(z));
    std::uniform_int_distribution<int> uniform(0, count - 1);
    return uniform(generator) + 1;
}

int PickNumber(int count, const PickRule& rule)
{
    int n = RandomPickNumber(count);
    if (rule.InOrder)
        n = count;
    if (rule.Lookup && rule.LookupIndex.size() == 1 && rule.LookupIndex[0].isDigit())
        n = rule.LookupIndex[0].digitValue() + 1;
    return n;
}
