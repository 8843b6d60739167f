#include "store/Package.h"

#include "store/FileRead.h"
#include "store/Database.h"

#include <QStringList>

#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace {

// ---------------------------------------------------------------- reading

// Why reading a package stopped: it is damaged, or its file could not be
// read on, or grew past the size limit while it was read.
struct PackageFault {
    ImportOutcome outcome = ImportOutcome::Damaged;
};

// The bytes of a package, piece by piece.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end. Throws PackageFault.
    virtual qsizetype read(char* buffer, qsizetype size) = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(RegularFileReader& file) : m_file(file) { }
    qsizetype read(char* buffer, qsizetype size) override
    {
        int reason = 0;
        const qsizetype n = m_file.read(buffer, size, &reason);
        if (n < 0)
            throw PackageFault {reason == FileTooLarge ? ImportOutcome::TooLarge : ImportOutcome::Damaged};
        return n;
    }

private:
    RegularFileReader& m_file;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const QByteArray& bytes) : m_bytes(bytes) { }
    qsizetype read(char* buffer, qsizetype size) override
    {
        const qsizetype n = qMin(size, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

// The lines of a package: each ends at CR LF or LF (a lone CR ends one too);
// a last line without a break counts when it is not empty. Only the line
// being read is held, never the file.
class LineReader {
public:
    explicit LineReader(ByteSource& source) : m_source(source) { m_buffer.resize(PieceBytes); }

    // The next line without its break, valid until the next call; false at
    // the end of the file. Throws PackageFault.
    bool next(QByteArrayView& line)
    {
        m_carry.clear();
        bool carrying = false;
        for (;;) {
            if (m_pos == m_end && !fill()) {
                if (!carrying)
                    return false;
                line = m_carry;
                return true;
            }
            if (m_skipLineFeed) {
                m_skipLineFeed = false;
                if (m_buffer.at(m_pos) == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            const char* begin = m_buffer.constData() + m_pos;
            const char* end = m_buffer.constData() + m_end;
            const char* p = begin;
            while (p != end && *p != '\r' && *p != '\n')
                ++p;
            if (p == end) {   // the line goes on in the next piece
                m_carry.append(begin, end - begin);
                carrying = true;
                m_pos = m_end;
                continue;
            }
            m_skipLineFeed = *p == '\r';
            m_pos = (p - m_buffer.constData()) + 1;
            if (carrying) {
                m_carry.append(begin, p - begin);
                line = m_carry;
            } else {
                line = QByteArrayView(begin, p - begin);
            }
            return true;
        }
    }

    // Reads the rest of the file without looking at it: a file that grows
    // past the size limit meanwhile is refused all the same.
    void drain()
    {
        while (fill()) {
        }
    }

private:
    static constexpr qsizetype PieceBytes = 256 * 1024;

    bool fill()
    {
        m_pos = 0;
        m_end = m_source.read(m_buffer.data(), m_buffer.size());
        return m_end > 0;
    }

    ByteSource& m_source;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    QByteArray m_carry;   // a line that runs over the end of a piece
    bool m_skipLineFeed = false;   // the last line ended at a CR: an LF next is its break
};

// ---------------------------------------------------------------- the code page

// Windows-1251 byte by byte, taken from the decoder itself: the UTF-8 form
// of each byte's character, and the bytes a package may not hold: 0x98,
// which has no character (the decoder gives U+0098 or the replacement
// character), and NUL, which no word or phrase holds and the engine refuses
// in SQL text.
struct CodePage {
    char utf8[256][3] = {};
    quint8 length[256] = {};
    bool undefined[256] = {};
};

const CodePage& Win1251()
{
    static const CodePage table = [] {
        CodePage t;
        for (int b = 0; b < 256; ++b) {
            const QString c = DecodeWin1251(QByteArray(1, char(b)));
            const char16_t u = c.size() == 1 ? c.at(0).unicode() : 0xFFFD;
            t.undefined[b] = u == 0 || u == 0x98 || u == 0xFFFD;
            const QByteArray utf8 = c.toUtf8();
            t.length[b] = quint8(qMin<qsizetype>(utf8.size(), 3));
            std::memcpy(t.utf8[b], utf8.constData(), t.length[b]);
        }
        return t;
    }();
    return table;
}

bool HasUndefinedByte(QByteArrayView line)
{
    const CodePage& page = Win1251();
    for (const char c : line)
        if (page.undefined[uchar(c)])
            return true;
    return false;
}

// A decimal integer: an optional sign and digits, nothing else, within int.
std::optional<int> DecimalInteger(QByteArrayView s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        value = value * 10 + (s[i] - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool ValidTailName(QByteArrayView s)
{
    if (s.isEmpty() || s.size() > TailNameMaxLength)
        return false;
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Splits a line into `count` fields, each ended by a backslash, and the flag
// character after the last one. A field starts at the current position and
// always takes its first character. false: a field lacks its backslash.
struct Fields {
    QByteArrayView values[5];
    bool flagT = false;
};

bool SplitFields(QByteArrayView line, int count, Fields& f)
{
    qsizetype pos = 0;
    for (int k = 0; k < count; ++k) {
        if (pos >= line.size())
            return false;
        const qsizetype end = line.indexOf('\\', pos + 1);
        if (end < 0)
            return false;
        f.values[k] = line.sliced(pos, end - pos);
        pos = end + 1;
    }
    f.flagT = pos < line.size() && line[pos] == 'T';
    return true;
}

bool IsNone(QByteArrayView field)
{
    return field == "_";
}

// A number field that may hold "_": false when it is neither.
bool OptionalNumber(QByteArrayView field, std::optional<int>& out)
{
    if (IsNone(field)) {
        out.reset();
        return true;
    }
    out = DecimalInteger(field);
    return out.has_value();
}

// One word line, its texts as they stand in the line ("_" for none).
struct WordLine {
    int wnomer = 0;
    QByteArrayView word, transcription, type;
    std::optional<int> root;
    bool conspect = false;
};

// One phrase line, with the word text remembered for its number.
struct PhraseLine {
    int nomerSlova = 0;
    QByteArrayView slovo;
    std::optional<int> meaning, pnomer;
    QByteArrayView phrase;   // "_" for none
    bool konspekt = false;
};

// Where the rows of a package go as they are read.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void word(const WordLine&) { }
    virtual void endOfWords() { }
    virtual void phrase(const PhraseLine&) { }
    virtual void endOfPhrases() { }
};

// Lines 1 and 2: the tail number and the tail name.
struct PackageHead {
    std::optional<int> tn;
    bool hasTail = false;
    QByteArray tail;   // line 2 as it stands
};

PackageHead ReadHead(LineReader& lines)
{
    PackageHead head;
    QByteArrayView line;
    if (!lines.next(line))
        return head;
    head.tn = DecimalInteger(line);
    if (!lines.next(line)) {
        head.tn.reset();
        return head;
    }
    head.hasTail = true;
    head.tail = line.toByteArray();
    return head;
}

// The word lines up to their "." line, then the phrase lines up to theirs,
// each handed to `sink` as it is read. Throws PackageFault at the first
// damage: the file ends before the second ".", a line lacks a backslash,
// holds a byte without a character, or a number is not one or lies outside
// 1 to 500 where a word number stands.
void ReadRows(LineReader& lines, RowSink& sink)
{
    const auto damaged = [] { return PackageFault {ImportOutcome::Damaged}; };
    // Word number -> the word field as written ("_" included); empty when
    // the package has no line for the number.
    std::array<QByteArray, 501> wordText;
    QByteArrayView line;
    Fields f;
    for (;;) {
        if (!lines.next(line))
            throw damaged();
        if (line == ".")
            break;
        if (!SplitFields(line, 5, f) || HasUndefinedByte(line))
            throw damaged();
        WordLine w;
        const std::optional<int> n = DecimalInteger(f.values[0]);
        if (!n || *n < 1 || *n > 500)
            throw damaged();
        w.wnomer = *n;
        w.word = f.values[1];
        w.transcription = f.values[2];
        w.type = f.values[3];
        if (!OptionalNumber(f.values[4], w.root))
            throw damaged();
        w.conspect = f.flagT;
        wordText[w.wnomer] = w.word.toByteArray();
        sink.word(w);
    }
    sink.endOfWords();

    for (;;) {
        if (!lines.next(line))
            throw damaged();
        if (line == ".")
            break;
        if (!SplitFields(line, 4, f) || HasUndefinedByte(line))
            throw damaged();
        PhraseLine p;
        const std::optional<int> n = DecimalInteger(f.values[0]);
        if (!n || *n < 1 || *n > 500)
            throw damaged();
        p.nomerSlova = *n;
        p.slovo = wordText[p.nomerSlova];
        if (!OptionalNumber(f.values[1], p.meaning) || !OptionalNumber(f.values[2], p.pnomer))
            throw damaged();
        p.phrase = f.values[3];
        p.konspekt = f.flagT;
        sink.phrase(p);
    }
    sink.endOfPhrases();
}

std::optional<QString> OptionalText(QByteArrayView field)
{
    if (IsNone(field))
        return std::nullopt;
    return DecodeWin1251(field.toByteArray());
}

// The rows gathered into a Package.
class PackageBuilder : public RowSink {
public:
    explicit PackageBuilder(Package& pkg) : m_pkg(pkg) { }
    void word(const WordLine& l) override
    {
        PackageWord w;
        w.wnomer = l.wnomer;
        w.word = OptionalText(l.word);
        w.transcription = OptionalText(l.transcription);
        w.type = OptionalText(l.type);
        w.root = l.root;
        w.conspect = l.conspect;
        m_pkg.words.append(w);
    }
    void phrase(const PhraseLine& l) override
    {
        PackagePhrase p;
        p.nomerSlova = l.nomerSlova;
        p.slovo = DecodeWin1251(l.slovo.toByteArray());
        p.meaning = l.meaning;
        p.pnomer = l.pnomer;
        p.phrase = OptionalText(l.phrase);
        p.konspekt = l.konspekt;
        m_pkg.phrases.append(p);
    }

private:
    Package& m_pkg;
};

// ---------------------------------------------------------------- SQL text

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + TwoQuotes(text) + QLatin1Char('\'');
}

void AppendInt(QByteArray& sql, int v)
{
    char digits[12];
    int k = int(sizeof digits);
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
        digits[--k] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0)
        digits[--k] = '-';
    sql.append(digits + k, qsizetype(sizeof digits) - k);
}

void AppendInt(QByteArray& sql, const std::optional<int>& v)
{
    if (v)
        AppendInt(sql, *v);
    else
        sql += "NULL";
}

// A text of the package between single quotes, as UTF-8, every quote
// doubled: the quote-doubling rule of TwoQuotes applied to the bytes as they
// are turned from Windows-1251 into the engine's UTF-8.
void AppendQuoted(QByteArray& sql, QByteArrayView text)
{
    const CodePage& page = Win1251();
    sql += '\'';
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* run = p;
        while (p != end && uchar(*p) < 0x80 && *p != '\'')
            ++p;
        sql.append(run, p - run);
        if (p == end)
            break;
        const uchar b = uchar(*p++);
        if (b == '\'')
            sql += "''";
        else
            sql.append(page.utf8[b], page.length[b]);
    }
    sql += '\'';
}

// A text field that may hold "_" (none: NULL).
void AppendField(QByteArray& sql, QByteArrayView field)
{
    if (IsNone(field))
        sql += "NULL";
    else
        AppendQuoted(sql, field);
}

// Rows are written several hundred to one INSERT text: the engine compiles
// one statement per batch instead of one per row. A batch also ends when its
// text grows long (long phrases), well inside the engine's limit on SQL text.
constexpr int RowsPerInsert = 500;
constexpr qsizetype BytesPerInsert = 512 * 1024;

// Writes the rows of a package as they are read, a batch at a time, and
// tells `progress` after each batch.
class RowWriter : public RowSink {
public:
    RowWriter(Database& db, int tn, QByteArrayView tail, RegularFileReader& file,
              const ImportProgress& progress)
        : m_db(db), m_file(file), m_progress(progress)
    {
        AppendInt(m_tn, tn);
        AppendQuoted(m_tail, tail);
    }

    void word(const WordLine& w) override
    {
        start("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, Root, Conspect) values ");
        m_sql += m_tn;
        m_sql += ',';
        m_sql += m_tail;
        m_sql += ',';
        AppendInt(m_sql, w.wnomer);
        m_sql += ',';
        AppendField(m_sql, w.word);
        m_sql += ',';
        AppendField(m_sql, w.transcription);
        m_sql += ',';
        AppendField(m_sql, w.type);
        m_sql += ',';
        AppendInt(m_sql, w.root);
        m_sql += w.conspect ? ",1)" : ",0)";
        ++m_words;
        added();
    }
    void endOfWords() override { flush(); }
    void phrase(const PhraseLine& p) override
    {
        start("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, PNomer, Phrase, "
              "Konspekt) values ");
        m_sql += m_tn;
        m_sql += ',';
        AppendInt(m_sql, p.nomerSlova);
        m_sql += ',';
        AppendQuoted(m_sql, p.slovo);
        m_sql += ',';
        AppendInt(m_sql, p.meaning);
        m_sql += ',';
        AppendInt(m_sql, p.pnomer);
        m_sql += ',';
        AppendField(m_sql, p.phrase);
        m_sql += p.konspekt ? ",1)" : ",0)";
        ++m_phrases;
        added();
    }
    void endOfPhrases() override { flush(); }

    int words() const { return m_words; }
    int phrases() const { return m_phrases; }

    // Tells `progress` how far the import is.
    void report()
    {
        if (!m_progress)
            return;
        // Whatever the windows do meanwhile runs no statement inside the import.
        Database::Hold hold(m_db);
        m_progress(ImportStep {m_rows, m_file.bytesRead(), m_file.size()});
    }

private:
    void start(const char* head)
    {
        if (m_inBatch == 0)
            m_sql = head;
        else
            m_sql += ',';
        m_sql += '(';
    }
    void added()
    {
        ++m_rows;
        if (++m_inBatch >= RowsPerInsert || m_sql.size() >= BytesPerInsert)
            flush();
    }
    void flush()
    {
        if (m_inBatch == 0)
            return;
        m_db.execUtf8(m_sql);
        m_inBatch = 0;
        report();
    }

    Database& m_db;
    RegularFileReader& m_file;
    const ImportProgress& m_progress;
    QByteArray m_tn, m_tail;   // as SQL values
    QByteArray m_sql;
    int m_inBatch = 0;
    qint64 m_rows = 0;
    int m_words = 0, m_phrases = 0;
};

// A learner's mark on a word row of a tail.
struct KeptMark {
    int wnomer = 0;
    std::optional<QString> word;
    int mark = 0;
};

QList<KeptMark> MarksOfTail(Database& db, const QString& tail)
{
    QList<KeptMark> marks;
    Query q(db);
    q.SQL << QStringLiteral("Select WNomer, Word, Mark from voc where Tail=") + Quoted(tail)
          << QStringLiteral("and Mark<>0");
    q.open();
    for (; !q.eof(); q.next()) {
        KeptMark m;
        m.wnomer = q.asInteger(0);
        if (!q.isNull(QStringLiteral("Word")))
            m.word = q.asString(1);
        m.mark = q.asInteger(2);
        marks.append(m);
    }
    return marks;
}

// The tail that the rows of number `tn` belong to, when it is not `tail`.
std::optional<QString> OtherTailWithNumber(Database& db, int tn, const QString& tail)
{
    Query q(db);
    q.SQL << QStringLiteral("Select Tail from voc where TN=") + QString::number(tn)
          << QStringLiteral("and Tail is not ") + Quoted(tail) << QStringLiteral("limit 1");
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.asString(0);
}

// Each kept mark goes to the new rows of the same word number and word.
void RestoreMarks(Database& db, int tn, const QString& tail, const QList<KeptMark>& marks)
{
    for (const KeptMark& m : marks)
        db.exec(QStringLiteral("Update voc set Mark=") + QString::number(m.mark)
                + QStringLiteral(" where TN=") + QString::number(tn) + QStringLiteral(" and Tail=")
                + Quoted(tail) + QStringLiteral(" and WNomer=") + QString::number(m.wnomer)
                + QStringLiteral(" and Word is ") + (m.word ? Quoted(*m.word) : QStringLiteral("NULL")));
}

}   // namespace

std::optional<Package> ParsePackage(const QByteArray& bytes)
{
    MemorySource source(bytes);
    LineReader lines(source);
    try {
        const PackageHead head = ReadHead(lines);
        if (!head.tn || !ValidTailName(head.tail))
            return std::nullopt;
        Package pkg;
        pkg.tn = *head.tn;
        pkg.tail = QString::fromLatin1(head.tail);
        PackageBuilder builder(pkg);
        ReadRows(lines, builder);
        return pkg;
    } catch (const PackageFault&) {
        return std::nullopt;
    }
}

QString PackageStem(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(sep + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QList<int> DeleteThisTail(Database& db, const QString& ThisOne)
{
    const QString name = Quoted(ThisOne);
    Query q(db);
    q.SQL << QStringLiteral("Select Distinct TN from voc where Tail=") + name;
    q.open();
    QList<int> numbers;
    while (!q.eof()) {
        if (!q.isNull(QStringLiteral("TN")))
            numbers << q.asInteger(0);
        q.next();
    }
    q.close();
    if (numbers.isEmpty())
        return numbers;
    db.exec(QStringLiteral("Delete from voc where Tail=") + name);
    // Phrases carry only the tail number: while another tail's rows carry
    // it too, the phrases cannot be told apart and stay.
    for (int tn : numbers) {
        const QString number = QString::number(tn);
        db.exec(QStringLiteral("Delete from phrases where NomerHvosta=") + number
                + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number + QLatin1Char(')'));
    }
    return numbers;
}

namespace {

// Whether the store has the review tables (a store of an older program may not).
bool HasReviewTables(Database& db)
{
    Query q(db);
    q.SQL << QStringLiteral("Select count(*) from sqlite_master where type='table' and "
                            "name in ('review_log', 'review_state')");
    q.open();
    return q.asInteger(0) == 2;
}

// The review states of tail numbers that no word carries any more; their
// log rows are kept.
void DeleteReviewStatesOfGoneTails(Database& db, const QList<int>& numbers)
{
    if (numbers.isEmpty() || !HasReviewTables(db))
        return;
    for (int tn : numbers) {
        const QString number = QString::number(tn);
        db.exec(QStringLiteral("Delete from review_state where TN=") + number
                + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number + QLatin1Char(')'));
    }
}

// A tail that came back under another number takes its review rows along,
// as its marks go with its words: rows of numbers no word carries any more
// are given the new number.
void MoveReviewRows(Database& db, const QList<int>& from, int to)
{
    if (!HasReviewTables(db))
        return;
    const QString target = QString::number(to);
    for (int tn : from) {
        if (tn == to)
            continue;
        const QString number = QString::number(tn);
        const QString gone = QStringLiteral(" set TN=") + target + QStringLiteral(" where TN=") + number
            + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number + QLatin1Char(')');
        db.exec(QStringLiteral("Update review_log") + gone);
        db.exec(QStringLiteral("Update or replace review_state") + gone);
    }
}

}   // namespace

int TailWordCount(Database& db, const QString& tail)
{
    Query q(db);
    q.SQL << QStringLiteral("Select count(*) from voc where Tail=") + Quoted(tail);
    q.open();
    const int words = q.eof() ? 0 : q.asInteger(0);
    q.close();
    return words;
}

void EraseTail(Database& db, const QString& ThisOne)
{
    db.transaction([&] { EraseTailRows(db, ThisOne); });
}

void EraseTailRows(Database& db, const QString& ThisOne)
{
    DeleteReviewStatesOfGoneTails(db, DeleteThisTail(db, ThisOne));
}

namespace {

ImportResult Import(Database& db, const QString& path, const TailList& tails, const ImportProgress& progress,
                    const ReplayHistory& replayHistory)
{
    ImportResult result;
    const QString stem = PackageStem(path);
    for (const TailEntry& t : tails)
        if (t.name == stem) {
            result.outcome = ImportOutcome::AlreadyInDatabase;
            return result;
        }

    int reason = 0;
    RegularFileReader file;
    if (!file.open(path, PackageFileMaxBytes, &reason)) {
        result.outcome = reason == FileTooLarge ? ImportOutcome::TooLarge : ImportOutcome::Damaged;
        return result;
    }
    // The package is read line by line and its rows written as they come,
    // all inside one transaction: a fault anywhere in the file rolls back
    // what was written before it.
    FileSource source(file);
    LineReader lines(source);
    try {
        const PackageHead head = ReadHead(lines);
        if (head.hasTail)
            result.tail = DecodeWin1251(head.tail);
        if (!head.tn || !ValidTailName(head.tail)) {
            result.outcome = ImportOutcome::Damaged;
            return result;
        }
        const int tn = *head.tn;
        const QString tail = result.tail;
        db.writeTransaction([&] {
            // Checked inside the transaction, so that no other writer can
            // give the number to a tail in between. A damaged package is
            // told as damaged all the same: the rest is read, not written.
            if (const std::optional<QString> owner = OtherTailWithNumber(db, tn, tail)) {
                RowSink nowhere;
                ReadRows(lines, nowhere);
                lines.drain();
                result.outcome = ImportOutcome::NumberTaken;
                result.number = tn;
                result.owner = *owner;
                return;
            }
            RowWriter writer(db, tn, head.tail, file, progress);
            writer.report();
            const QList<KeptMark> marks = MarksOfTail(db, tail);
            const QList<int> numbers = DeleteThisTail(db, tail);
            ReadRows(lines, writer);
            lines.drain();
            RestoreMarks(db, tn, tail, marks);
            MoveReviewRows(db, numbers, tn);
            if (replayHistory && HasReviewTables(db))
                replayHistory(db, tn);
            result.outcome = ImportOutcome::Imported;
            result.words = writer.words();
            result.phrases = writer.phrases();
            result.replaced = !numbers.isEmpty();
        });
    } catch (const PackageFault& fault) {
        result.outcome = fault.outcome;
        return result;
    } catch (const DbError& e) {
        // The engine's own allocation failure is memory running out too.
        result.outcome = e.message() == QLatin1String("out of memory") ? ImportOutcome::OutOfMemory
                                                                       : ImportOutcome::Damaged;
        result.error = e.message();
        return result;
    }
    return result;
}

}   // namespace

ImportResult ReplaceWithPackage(Database& db, const QString& path, const TailList& tails,
                                const ImportProgress& progress, const ReplayHistory& replayHistory)
{
    TailList others = tails;
    const QString stem = PackageStem(path);
    others.removeIf([&stem](const TailEntry& t) { return t.name == stem; });
    return ImportPackage(db, path, others, progress, replayHistory);
}

LearnerMessage ReplaceTailQuestion(const ImportResult& r)
{
    const LearnerMessage known = ImportMessage(r);
    return {known.ru
                + QString::fromUtf8(". Заменить его хвостом из пакета? Пометки слов и история "
                                    "их повторения сохранятся."),
            known.en
                + QStringLiteral(". Replace it with the tail of the package? The marks of its "
                                 "words and their review history are kept.")};
}

namespace {

// A count with its noun in the Russian form it takes: 1 слово, 2 слова, 5 слов.
QString RussianCount(int n, const char* one, const char* few, const char* many)
{
    const int tens = n % 100, units = n % 10;
    const char* form = many;
    if (units == 1 && tens != 11)
        form = one;
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        form = few;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(form);
}

QString EnglishCount(int n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

}   // namespace

LearnerMessage ImportedMessage(const ImportResult& r, bool active)
{
    const QString en = EnglishCount(r.words, "word", "words") + QStringLiteral(" and ")
        + EnglishCount(r.phrases, "phrase", "phrases");
    const QString ru = RussianCount(r.words, "слово", "слова", "слов") + QString::fromUtf8(" и ")
        + RussianCount(r.phrases, "фраза", "фразы", "фраз");
    LearnerMessage m {(r.replaced ? QString::fromUtf8("Хвост \"%1\" заменён: в нём %2.")
                                  : QString::fromUtf8("Хвост \"%1\" добавлен в базу: %2."))
                          .arg(r.tail, ru),
                      (r.replaced ? QStringLiteral("The tail \"%1\" was replaced: it holds %2.")
                                  : QStringLiteral("The tail \"%1\" was added: %2."))
                          .arg(r.tail, en)};
    if (active) {
        m.ru += QString::fromUtf8(" Он остаётся в списке активных хвостов.");
        m.en += QStringLiteral(" It stays in the list of active tails.");
    } else {
        m.ru += QString::fromUtf8(" Он ждёт в резерве, пока вы не перенесёте его в список активных (<-).");
        m.en += QStringLiteral(" It waits in the reserve list until you move it to the active list (<-).");
    }
    return m;
}

ImportResult ImportPackage(Database& db, const QString& path, const TailList& tails,
                           const ImportProgress& progress, const ReplayHistory& replayHistory)
{
    try {
        return Import(db, path, tails, progress, replayHistory);
    } catch (const std::bad_alloc&) {
        // The transaction was rolled back on the way out; what the import
        // held is freed by now.
        ImportResult result;
        result.outcome = ImportOutcome::OutOfMemory;
        return result;
    }
}

LearnerMessage ImportMessage(const ImportResult& r)
{
    switch (r.outcome) {
    case ImportOutcome::Imported:
        return {};
    case ImportOutcome::AlreadyInDatabase:
        return {QString::fromUtf8("Этот хвост уже есть в базе"),
                QStringLiteral("The tail is already in the database")};
    case ImportOutcome::NumberTaken:
        return {QString::fromUtf8("Номер хвоста %1 уже принадлежит хвосту \"%2\" в базе")
                    .arg(r.number)
                    .arg(r.owner),
                QStringLiteral("The tail number %1 belongs to the tail \"%2\" in the database")
                    .arg(r.number)
                    .arg(r.owner)};
    case ImportOutcome::Damaged:
        if (!r.error.isEmpty())
            return LearnerMessage::same(r.error);
        return {QString::fromUtf8("Файл поврежден."), QStringLiteral("File is damaged.")};
    case ImportOutcome::TooLarge:
        return {QString::fromUtf8("Файл больше допустимых %1 МБ.").arg(PackageFileMaxBytes >> 20),
                QStringLiteral("The file is larger than the limit of %1 MB.").arg(PackageFileMaxBytes >> 20)};
    case ImportOutcome::OutOfMemory:
        return {QString::fromUtf8("Не хватило памяти, чтобы добавить этот файл; база не "
                                  "изменилась."),
                QStringLiteral("Not enough memory to add this file; the database is unchanged.")};
    }
    return {};
}
