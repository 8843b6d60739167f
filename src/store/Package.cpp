#include "store/Package.h"

#include "store/Database.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

// Lines of a package: each ends at CR LF or LF (a lone CR ends one too).
QStringList PackageLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// A decimal integer: an optional sign and digits, nothing else.
std::optional<int> DecimalInteger(const QString& s)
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
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// Splits a line into `count` fields, each ended by a backslash, and the flag
// character after the last one. A field starts at the current position and
// always takes its first character. nullopt: a field lacks its backslash.
struct Fields {
    QStringList values;
    bool flagT = false;
};

std::optional<Fields> SplitFields(const QString& line, int count)
{
    Fields f;
    qsizetype pos = 0;
    for (int k = 0; k < count; ++k) {
        if (pos >= line.size())
            return std::nullopt;
        const qsizetype end = line.indexOf(QLatin1Char('\\'), pos + 1);
        if (end < 0)
            return std::nullopt;
        f.values << line.mid(pos, end - pos);
        pos = end + 1;
    }
    f.flagT = pos < line.size() && line[pos] == QLatin1Char('T');
    return f;
}

bool IsNone(const QString& field)
{
    return field == QLatin1String("_");
}

// A number field that may hold "_": ok=false when it is neither.
bool OptionalNumber(const QString& field, std::optional<int>& out)
{
    if (IsNone(field)) {
        out.reset();
        return true;
    }
    out = DecimalInteger(field);
    return out.has_value();
}

std::optional<QString> OptionalText(const QString& field)
{
    if (IsNone(field))
        return std::nullopt;
    return field;
}

QString SqlText(const std::optional<QString>& v)
{
    return v ? QLatin1Char('\'') + TwoQuotes(*v) + QLatin1Char('\'') : QStringLiteral("NULL");
}

QString SqlInt(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QStringLiteral("NULL");
}

QString SqlBool(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<Package> ParsePackage(const QByteArray& bytes)
{
    const QStringList lines = PackageLines(DecodeWin1251(bytes));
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
    for (;; ++i) {
        if (i >= lines.size())
            return std::nullopt;
        const QString& line = lines[i];
        if (line == QLatin1String("."))
            break;
        const std::optional<Fields> f = SplitFields(line, 5);
        if (!f)
            return std::nullopt;
        PackageWord w;
        const std::optional<int> n = DecimalInteger(f->values[0]);
        if (!n || *n < 1 || *n > 500)
            return std::nullopt;
        w.wnomer = *n;
        w.word = OptionalText(f->values[1]);
        w.transcription = OptionalText(f->values[2]);
        w.type = OptionalText(f->values[3]);
        if (!OptionalNumber(f->values[4], w.root))
            return std::nullopt;
        w.conspect = f->flagT;
        wordText.insert(w.wnomer, f->values[1]);
        pkg.words.append(w);
    }

    for (++i;; ++i) {
        if (i >= lines.size())
            return std::nullopt;
        const QString& line = lines[i];
        if (line == QLatin1String("."))
            break;
        const std::optional<Fields> f = SplitFields(line, 4);
        if (!f)
            return std::nullopt;
        PackagePhrase p;
        const std::optional<int> n = DecimalInteger(f->values[0]);
        if (!n || *n < 1 || *n > 500)
            return std::nullopt;
        p.nomerSlova = *n;
        if (!OptionalNumber(f->values[1], p.meaning) || !OptionalNumber(f->values[2], p.pnomer))
            return std::nullopt;
        p.phrase = OptionalText(f->values[3]);
        p.konspekt = f->flagT;
        pkg.phrases.append(p);
    }

    // Phrases name their word by the text its word line gave (empty when none).
    for (PackagePhrase& p : pkg.phrases)
        p.slovo = wordText.value(p.nomerSlova);
    return pkg;
}

QString PackageStem(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')),
                                   path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(sep + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void DeleteThisTail(Database& db, const QString& ThisOne)
{
    const QString name = QLatin1Char('\'') + TwoQuotes(ThisOne) + QLatin1Char('\'');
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
        return;
    db.exec(QStringLiteral("Delete from voc where Tail=") + name);
    for (int tn : numbers)
        db.exec(QStringLiteral("Delete from phrases where NomerHvosta=") + QString::number(tn));
}

void EraseTail(Database& db, const QString& ThisOne)
{
    db.transaction([&] { DeleteThisTail(db, ThisOne); });
}

ImportResult ImportPackage(Database& db, const QString& path, const TailList& tails)
{
    ImportResult result;
    const QString stem = PackageStem(path);
    for (const TailEntry& t : tails)
        if (t.name == stem) {
            result.outcome = ImportOutcome::AlreadyInDatabase;
            return result;
        }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = ImportOutcome::Damaged;
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    {
        const QStringList lines = PackageLines(DecodeWin1251(bytes));
        if (lines.size() >= 2)
            result.tail = lines[1];
    }
    const std::optional<Package> pkg = ParsePackage(bytes);
    if (!pkg) {
        result.outcome = ImportOutcome::Damaged;
        return result;
    }

    const QString tn = QString::number(pkg->tn);
    const QString tail = QLatin1Char('\'') + TwoQuotes(pkg->tail) + QLatin1Char('\'');
    try {
        db.transaction([&] {
            DeleteThisTail(db, pkg->tail);
            for (const PackageWord& w : pkg->words)
                db.exec(QStringLiteral("Insert into voc (TN, Tail, WNomer, Word, Transcription, "
                                       "Type, Root, Conspect) values (")
                        + tn + QLatin1Char(',') + tail + QLatin1Char(',') + QString::number(w.wnomer)
                        + QLatin1Char(',') + SqlText(w.word) + QLatin1Char(',')
                        + SqlText(w.transcription) + QLatin1Char(',') + SqlText(w.type)
                        + QLatin1Char(',') + SqlInt(w.root) + QLatin1Char(',') + SqlBool(w.conspect)
                        + QLatin1Char(')'));
            for (const PackagePhrase& p : pkg->phrases)
                db.exec(QStringLiteral("Insert into phrases (NomerHvosta, NomerSlova, Slovo, Meaning, "
                                       "PNomer, Phrase, Konspekt) values (")
                        + tn + QLatin1Char(',') + QString::number(p.nomerSlova) + QLatin1Char(',')
                        + SqlText(p.slovo) + QLatin1Char(',') + SqlInt(p.meaning) + QLatin1Char(',')
                        + SqlInt(p.pnomer) + QLatin1Char(',') + SqlText(p.phrase) + QLatin1Char(',')
                        + SqlBool(p.konspekt) + QLatin1Char(')'));
        });
    } catch (const DbError& e) {
        result.outcome = ImportOutcome::Damaged;
        result.error = e.message();
        return result;
    }
    result.tail = pkg->tail;
    result.outcome = ImportOutcome::Imported;
    return result;
}
