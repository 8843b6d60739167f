#include "store/Package.h"

#include "store/FileRead.h"
#include "store/Database.h"

#include <QHash>
#include <QStringList>

#include <new>

namespace {

// Lines of a package: each ends at CR LF or LF (a lone CR ends one too); a
// last line without a break counts when it is not empty.
QStringList PackageLines(const QString& text)
{
    QStringList lines;
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QString(data + start, i - start));
        if (c == u'\r' && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QString(data + start, n - start));
    return lines;
}

// A decimal integer: an optional sign and digits, nothing else.
std::optional<int> DecimalInteger(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    if (i == s.size())
        return std::nullopt;
    for (qsizetype k = i; k < s.size(); ++k)
        if (s[k] < QLatin1Char('0') || s[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool ValidTailName(const QString& s)
{
    if (s.isEmpty() || s.size() > TailNameMaxLength)
        return false;
    for (const QChar c : s)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// A byte without a Windows-1251 character (0x98) comes out of the decoder as
// U+0098 or as the replacement character: the package is damaged. So does a
// NUL byte, which no word or phrase holds and the engine refuses in SQL text.
bool HasUndefinedCharacter(QStringView line)
{
    for (const QChar c : line)
        if (c.unicode() == 0x98 || c == QChar::ReplacementCharacter || c.unicode() == 0)
            return true;
    return false;
}

// Splits a line into `count` fields, each ended by a backslash, and the flag
// character after the last one. A field starts at the current position and
// always takes its first character. false: a field lacks its backslash.
struct Fields {
    QStringView values[5];
    bool flagT = false;
};

bool SplitFields(QStringView line, int count, Fields& f)
{
    qsizetype pos = 0;
    for (int k = 0; k < count; ++k) {
        if (pos >= line.size())
            return false;
        const qsizetype end = line.indexOf(QLatin1Char('\\'), pos + 1);
        if (end < 0)
            return false;
        f.values[k] = line.mid(pos, end - pos);
        pos = end + 1;
    }
    f.flagT = pos < line.size() && line[pos] == QLatin1Char('T');
    return true;
}

bool IsNone(QStringView field)
{
    return field == QLatin1String("_");
}

// A number field that may hold "_": false when it is neither.
bool OptionalNumber(QStringView field, std::optional<int>& out)
{
    if (IsNone(field)) {
        out.reset();
        return true;
    }
    out = DecimalInteger(field);
    return out.has_value();
}

std::optional<QString> OptionalText(QStringView field)
{
    if (IsNone(field))
        return std::nullopt;
    return field.toString();
}

std::optional<Package> ParseLines(const QStringList& lines)
{
    if (lines.size() < 2)
        return std::nullopt;

    Package pkg;
    const std::optional<int> tn = DecimalInteger(lines[0]);
    if (!tn)
        return std::nullopt;
    pkg.tn = *tn;
    pkg.tail = lines[1];
    if (!ValidTailName(pkg.tail))
        return std::nullopt;

    qsizetype i = 2;
    QHash<int, QString> wordText;   // word number -> word field as written
    Fields f;
    for (;; ++i) {
        if (i >= lines.size())
            return std::nullopt;
        const QString& line = lines[i];
        if (line == QLatin1String("."))
            break;
        if (!SplitFields(line, 5, f) || HasUndefinedCharacter(line))
            return std::nullopt;
        PackageWord w;
        const std::optional<int> n = DecimalInteger(f.values[0]);
        if (!n || *n < 1 || *n > 500)
            return std::nullopt;
        w.wnomer = *n;
        w.word = OptionalText(f.values[1]);
        w.transcription = OptionalText(f.values[2]);
        w.type = OptionalText(f.values[3]);
        if (!OptionalNumber(f.values[4], w.root))
            return std::nullopt;
        w.conspect = f.flagT;
        wordText.insert(w.wnomer, w.word ? *w.word : QStringLiteral("_"));
        pkg.words.append(w);
    }

    for (++i;; ++i) {
        if (i >= lines.size())
            return std::nullopt;
        const QString& line = lines[i];
        if (line == QLatin1String("."))
            break;
        if (!SplitFields(line, 4, f) || HasUndefinedCharacter(line))
            return std::nullopt;
        PackagePhrase p;
        const std::optional<int> n = DecimalInteger(f.values[0]);
        if (!n || *n < 1 || *n > 500)
            return std::nullopt;
        p.nomerSlova = *n;
        if (!OptionalNumber(f.values[1], p.meaning) || !OptionalNumber(f.values[2], p.pnomer))
            return std::nullopt;
        p.phrase = OptionalText(f.values[3]);
        p.konspekt = f.flagT;
        pkg.phrases.append(p);
    }

    // Phrases name their word by the text its word line gave (empty when none).
    for (PackagePhrase& p : pkg.phrases)
        p.slovo = wordText.value(p.nomerSlova);
    return pkg;
}

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + TwoQuotes(text) + QLatin1Char('\'');
}

// SQL values appended to a statement's text.
void AppendText(QString& sql, const std::optional<QString>& v)
{
    if (!v) {
        sql += QLatin1String("NULL");
        return;
    }
    sql += QLatin1Char('\'');
    sql += TwoQuotes(*v);
    sql += QLatin1Char('\'');
}

void AppendInt(QString& sql, int v)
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
    sql += QLatin1StringView(digits + k, qsizetype(sizeof digits) - k);
}

void AppendInt(QString& sql, const std::optional<int>& v)
{
    if (v)
        AppendInt(sql, *v);
    else
        sql += QLatin1String("NULL");
}

// Rows are written several hundred to one INSERT text: the engine compiles
// one statement per batch instead of one per row. A batch also ends when its
// text grows long (long phrases), well inside the engine's limit on SQL text.
constexpr int RowsPerInsert = 500;
constexpr qsizetype CharactersPerInsert = 512 * 1024;

// Runs `head` + the rows that `appendRow(sql, index)` writes, in batches.
template <class AppendRow>
void InsertRows(Database& db, const QString& head, qsizetype count, AppendRow appendRow)
{
    QString sql;
    qsizetype i = 0;
    while (i < count) {
        sql.clear();
        sql += head;
        for (int inBatch = 0; i < count && inBatch < RowsPerInsert
                              && sql.size() < CharactersPerInsert;
             ++i, ++inBatch) {
            if (inBatch > 0)
                sql += QLatin1Char(',');
            sql += QLatin1Char('(');
            appendRow(sql, i);
            sql += QLatin1Char(')');
        }
        db.exec(sql);
    }
}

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

void WriteRows(Database& db, const Package& pkg)
{
    QString tn;
    AppendInt(tn, pkg.tn);
    const QString tail = Quoted(pkg.tail);
    InsertRows(db,
               QStringLiteral("Insert into voc (TN, Tail, WNomer, Word, Transcription, Type, "
                              "Root, Conspect) values "),
               pkg.words.size(), [&](QString& sql, qsizetype i) {
                   const PackageWord& w = pkg.words[i];
                   sql += tn;
                   sql += QLatin1Char(',');
                   sql += tail;
                   sql += QLatin1Char(',');
                   AppendInt(sql, w.wnomer);
                   sql += QLatin1Char(',');
                   AppendText(sql, w.word);
                   sql += QLatin1Char(',');
                   AppendText(sql, w.transcription);
                   sql += QLatin1Char(',');
                   AppendText(sql, w.type);
                   sql += QLatin1Char(',');
                   AppendInt(sql, w.root);
                   sql += w.conspect ? QLatin1String(",1") : QLatin1String(",0");
               });
    InsertRows(db,
               QStringLiteral("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, "
                              "PNomer, Phrase, Konspekt) values "),
               pkg.phrases.size(), [&](QString& sql, qsizetype i) {
                   const PackagePhrase& p = pkg.phrases[i];
                   sql += tn;
                   sql += QLatin1Char(',');
                   AppendInt(sql, p.nomerSlova);
                   sql += QLatin1Char(',');
                   AppendText(sql, p.slovo);
                   sql += QLatin1Char(',');
                   AppendInt(sql, p.meaning);
                   sql += QLatin1Char(',');
                   AppendInt(sql, p.pnomer);
                   sql += QLatin1Char(',');
                   AppendText(sql, p.phrase);
                   sql += p.konspekt ? QLatin1String(",1") : QLatin1String(",0");
               });
}

// Each kept mark goes to the new rows of the same word number and word.
void RestoreMarks(Database& db, const Package& pkg, const QList<KeptMark>& marks)
{
    for (const KeptMark& m : marks) {
        QString sql = QStringLiteral("Update voc set Mark=");
        AppendInt(sql, m.mark);
        sql += QLatin1String(" where TN=");
        AppendInt(sql, pkg.tn);
        sql += QLatin1String(" and Tail=") + Quoted(pkg.tail) + QLatin1String(" and WNomer=");
        AppendInt(sql, m.wnomer);
        sql += QLatin1String(" and Word is ");
        AppendText(sql, m.word);
        db.exec(sql);
    }
}

} // namespace

std::optional<Package> ParsePackage(const QByteArray& bytes)
{
    return ParseLines(PackageLines(DecodeWin1251(bytes)));
}

QString PackageStem(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')),
                                   path.lastIndexOf(QLatin1Char('\\')));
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
                + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number
                + QLatin1Char(')'));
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

// The review rows of tail numbers that no word carries any more.
void DeleteReviewRowsOfGoneTails(Database& db, const QList<int>& numbers)
{
    if (numbers.isEmpty() || !HasReviewTables(db))
        return;
    for (int tn : numbers) {
        const QString number = QString::number(tn);
        const QString gone = QStringLiteral(" where TN=") + number
            + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number + QLatin1Char(')');
        db.exec(QStringLiteral("Delete from review_log") + gone);
        db.exec(QStringLiteral("Delete from review_state") + gone);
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
        const QString gone = QStringLiteral(" set TN=") + target + QStringLiteral(" where TN=")
            + number + QStringLiteral(" and not exists (Select 1 from voc where TN=") + number
            + QLatin1Char(')');
        db.exec(QStringLiteral("Update review_log") + gone);
        db.exec(QStringLiteral("Update or replace review_state") + gone);
    }
}

} // namespace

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
    db.transaction([&] { DeleteReviewRowsOfGoneTails(db, DeleteThisTail(db, ThisOne)); });
}

namespace {

ImportResult Import(Database& db, const QString& path, const TailList& tails)
{
    ImportResult result;
    const QString stem = PackageStem(path);
    for (const TailEntry& t : tails)
        if (t.name == stem) {
            result.outcome = ImportOutcome::AlreadyInDatabase;
            return result;
        }

    int reason = 0;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, PackageFileMaxBytes, &reason);
    if (!bytes) {
        result.outcome = reason == FileTooLarge ? ImportOutcome::TooLarge : ImportOutcome::Damaged;
        return result;
    }
    // Decoded and split once, for the tail name and for the rows.
    const QStringList lines = PackageLines(DecodeWin1251(*bytes));
    if (lines.size() >= 2)
        result.tail = lines[1];
    const std::optional<Package> pkg = ParseLines(lines);
    if (!pkg) {
        result.outcome = ImportOutcome::Damaged;
        return result;
    }

    try {
        db.transaction([&] {
            // Checked inside the transaction, so that no other writer can
            // give the number to a tail in between.
            if (const std::optional<QString> owner = OtherTailWithNumber(db, pkg->tn, pkg->tail)) {
                result.outcome = ImportOutcome::NumberTaken;
                result.number = pkg->tn;
                result.owner = *owner;
                return;
            }
            const QList<KeptMark> marks = MarksOfTail(db, pkg->tail);
            const QList<int> numbers = DeleteThisTail(db, pkg->tail);
            WriteRows(db, *pkg);
            RestoreMarks(db, *pkg, marks);
            MoveReviewRows(db, numbers, pkg->tn);
            result.outcome = ImportOutcome::Imported;
        });
    } catch (const DbError& e) {
        // The engine's own allocation failure is memory running out too.
        result.outcome = e.message() == QLatin1String("out of memory") ? ImportOutcome::OutOfMemory
                                                                       : ImportOutcome::Damaged;
        result.error = e.message();
        return result;
    }
    if (result.outcome == ImportOutcome::Imported)
        result.tail = pkg->tail;
    return result;
}

} // namespace

ImportResult ImportPackage(Database& db, const QString& path, const TailList& tails)
{
    try {
        return Import(db, path, tails);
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
                QStringLiteral("The file is larger than the limit of %1 MB.")
                    .arg(PackageFileMaxBytes >> 20)};
    case ImportOutcome::OutOfMemory:
        return {QString::fromUtf8("Не хватило памяти, чтобы добавить этот файл; база не "
                                  "изменилась."),
                QStringLiteral("Not enough memory to add this file; the database is unchanged.")};
    }
    return {};
}
