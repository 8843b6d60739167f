#include "drill/WorkList.h"

#include <chrono>
#include <random>

#include "store/Database.h"

void WorkListRing::clear()
{
    m_records.clear();
    m_next.clear();
    m_head = m_last = -1;
    m_count = 0;
}

void WorkListRing::append(const RandomWord& r)
{
    const int i = int(m_records.size());
    m_records.push_back(r);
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
    // remainder needs walking; the predecessor of the head is the last record.
    const int steps = n % m_count;
    int prev = m_last;
    int cur = m_head;
    for (int k = 0; k < steps; ++k) {
        prev = cur;
        cur = m_next[cur];
    }
    if (previous)
        *previous = prev;
    return cur;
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

static int Column(const Query& q, const char* name)
{
    const QString column = QString::fromLatin1(name);
    const int i = q.columnIndex(column);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return i;
}

void BuildWorkList(WorkListRing& list, Query& q)
{
    list.clear();
    const int tail = Column(q, "Tail");
    const int word = Column(q, "Word");
    const int wnomer = Column(q, "WNomer");
    const int type = Column(q, "Type");
    const int root = Column(q, "Root");
    const int mark = Column(q, "Mark");
    const int conspect = Column(q, "Conspect");
    const int transcription = Column(q, "Transcription");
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
        list.append(r);
    }
}

int RandomPickNumber(int count)
{
    if (count < 1)
        return 1;
    // Reseeded from the clock before every pick.
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{unsigned(ticks & 0xffffffffu), unsigned(ticks >> 32)};
    std::mt19937 generator(seed);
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
