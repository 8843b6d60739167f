/*
 * Reads the tails' files and names and prepares them for display: code-page conversion, lookup of
 * paths without regard to case, the tail list and titles. ReadAndMerge goes through
 * FindCaseInsensitive, DecodeWin1251 and SplitLines, and its text is what TitleFromNovText
 * expects. WhatTailsWeHave fills the list from the database and hands it to MissingFilesReport,
 * which looks in each named tail's folder. Apart from constant tables, nothing is kept between
 * calls.
 */
#include "store/Tails.h"

#include "store/FileRead.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

// ---------------------------------------------------------------- code pages

QString DecodeWin1251(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// Reverse of the code page, taken from the decoder itself.
static const QHash<char16_t, char>& Win1251Bytes()
{
    // Built on the first call and then shared; the language makes the initialization of a local
    // static run once even with several threads.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = DecodeWin1251(all);
        // Anything but one character per byte leaves the table empty, and then every character is
        // encoded as "?". Bytes that decode to the replacement character get no entry, so that
        // character becomes "?" too.
        if (decoded.size() == 256)
            for (int b = 0; b < 256; ++b)
                if (decoded[b] != QChar::ReplacementCharacter)
                    t.insert(decoded[b].unicode(), char(b));
        return t;
    }();
    return table;
}

QByteArray EncodeWin1251(const QString& text)
{
    const QHash<char16_t, char>& table = Win1251Bytes();
    QByteArray out;
    // Enough for the whole result: a UTF-16 unit gives at most one byte.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is two units but one character, so it gives one "?" and the second half
        // is skipped. A lone surrogate falls through to the table, which lacks it, and gives "?"
        // as well.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append('?');   // one character outside the code page
            ++i;
            continue;
        }
        const auto it = table.constFind(c.unicode());
        out.append(it == table.constEnd() ? '?' : it.value());
    }
    return out;
}

// ---------------------------------------------------------------- letter fix-up

QChar Koi2Win(QChar InputCharacter)
{
    // KOI8-R letters of the Windows-1251 bytes 0xC0..0xDF (lower case) and 0xE0..0xFF (capitals).
    static const QString lower = QStringLiteral(u"юабцдефгхийклмнопярстужвьызшэщчъ");
    static const QString upper = QStringLiteral(u"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");
    // Bytes 0xC0..0xFF read as Windows-1251 are U+0410..U+044F in the same order, so the distance
    // from the range's start is the index into the 32 letters. Byte 0xC1 was read as U+0411: index
    // 1 gives the small Cyrillic "а".
    const char16_t u = InputCharacter.unicode();
    if (u >= 0x0410 && u <= 0x042F)
        return lower[u - 0x0410];
    if (u >= 0x0430 && u <= 0x044F)
        return upper[u - 0x0430];
    // U+0408 and U+0456 are the Windows-1251 readings of bytes 0xA3 and 0xB3, where KOI8-R keeps
    // its two letters outside the main block.
    if (u == 0x0408)
        return QChar(0x0451);   // ё
    if (u == 0x0456)
        return QChar(0x0401);   // Ё
    return InputCharacter;
}

QString Koi2Win(const QString& text)
{
    // To be applied once to a text: a second pass changes it again, as U+0411 becomes U+0430 and
    // that becomes U+042E.
    QString result = text;
    for (QChar& c : result)
        c = Koi2Win(c);
    return result;
}

QString LatinUpper(const QString& s)
{
    // QString::toUpper would also change Cyrillic letters and can change the length; here the
    // length and all letters outside a-z stay.
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString LatinLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    return r;
}

// ---------------------------------------------------------------- files

QString FindCaseInsensitive(const QString& dataFolder, const QString& relative)
{
    QString path = dataFolder;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    // The loop puts a separator before each part, so the one at the end goes.
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);

    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes count as separators and empty parts are dropped, so "abc//nov.htm" and
    // "abc\nov.htm" both walk "abc", then "nov.htm". An empty `relative` gives the data folder
    // itself, without its last slash.
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // A lookup never climbs out of the data folder.
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        // The exact spelling is tried first: it saves listing the folder, and it wins where two
        // names differ only in case.
        const QString exact = path + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            path = exact;
            continue;
        }
        const QDir dir(path);
        if (!dir.exists())
            return QString();
        QString found;
        // Sorted by name, so that of several names equal but for case the same one is taken each
        // time.
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty())
            return QString();
        path += QLatin1Char('/') + found;
    }
    return path;
}

// Splits text into lines; a line ends at CR LF, LF or CR.
static QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // CR LF is one break: its LF is stepped over, otherwise an empty line would appear
            // after each line of such a file.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A break at the very end opens no further line: "a\n" gives one line. An empty text still
    // gives one empty line, so ReadAndMerge turns an empty file into "\n".
    if (start < n || lines.isEmpty())
        lines.append(text.mid(start));
    return lines;
}

bool ReadAndMerge(const QString& dataFolder, QString FN, QString& P, QString* missingName)
{
    // FN is a copy, so adding the "l" does not touch the caller's name. The second name is tried
    // only when the first is not found; a ".htm" that is there but cannot be read counts as
    // missing under its own name.
    QString path = FindCaseInsensitive(dataFolder, FN);
    if (path.isEmpty()) {
        FN += QLatin1Char('l');
        path = FindCaseInsensitive(dataFolder, FN);
    }
    P.clear();
    // Only a regular file of a sane size is read: a FIFO, a device or a
    // huge file counts as missing.
    const std::optional<QByteArray> bytes =
        path.isEmpty() ? std::nullopt : ReadRegularFile(path, TextFileMaxBytes);
    if (bytes) {
        const QString text = DecodeWin1251(*bytes);
        const QStringList lines = SplitLines(text);
        // The one extra place is for the "\n" given to a last line that had none; CR LF breaks
        // only make the result shorter.
        P.reserve(text.size() + 1);
        for (const QString& line : lines) {
            P += line;
            P += QLatin1Char('\n');
        }
        return true;
    }
    if (missingName)
        *missingName = FN;
    return false;
}

QString FileNotFoundMessage(const QString& fileName, bool russian)
{
    return russian ? QStringLiteral(u"Файл ") + fileName + QStringLiteral(u" не найден.")
                   : QStringLiteral("File ") + fileName + QStringLiteral(" not found.");
}

// ---------------------------------------------------------------- tail list

QStringList WhatTailsWeHave(Database& db, TailList& tails, const QString& dataFolder)
{
    tails.clear();
    Query q(db);
    q.SQL << QStringLiteral("Select Distinct TN, Tail from voc where Tail<>''")
          << QStringLiteral("Order by TN");
    q.open();
    while (!q.eof()) {
        // TN is selected for the order alone; the name is column 1. The cut comes after Distinct,
        // so two names with the same first eight characters give two equal entries.
        tails.append(TailEntry {q.asString(1).left(8)});
        q.next();
    }
    q.close();
    // Keeps the promise that the list is not empty; the empty name is skipped by the report below.
    if (tails.isEmpty())
        tails.append(TailEntry {});
    return MissingFilesReport(dataFolder, tails);
}

QStringList MissingFilesReport(const QString& dataFolder, const TailList& tails)
{
    // `ending` starts with the quote that closes the one opened before the folder's path in the
    // report line.
    struct Stem {
        const char* name;
        const char16_t* ending;
    };
    static const Stem stems[] = {
        {"nov", u"\" не найден файл \"nov\" (новелла)"},
        {"os", u"\" не найден файл \"os\" (осн. словник к новелле)"},
        {"ds", u"\" не найден файл \"ds\" (доп. словник к новелле)"},
        {"cct", u"\" не найден файл \"cct\" (конспект)"},
        {"cos", u"\" не найден файл \"cos\" (осн. словник к конспекту)"},
        {"cds", u"\" не найден файл \"cds\" (доп. словник к конспекту)"},
    };

    QStringList report;
    for (const TailEntry& tail : tails) {
        // The placeholder of an empty database names no tail and no folder.
        if (tail.name.isEmpty())
            continue;
        // The folder is found in any case, while the report shows the name as the database has it.
        // A missing folder gives one line instead of six about its files.
        const QString folder = FindCaseInsensitive(dataFolder, tail.name);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            report << QStringLiteral(u"Не найдена папка '") + dataFolder + tail.name + QLatin1Char('\'');
            continue;
        }
        // A file is there when its exact name exists or a name in the folder
        // equals it but for case. The folder is listed once, and only when
        // neither exact name (".html", ".htm") exists.
        QStringList entries;
        bool listed = false;
        auto exact = [&](const QString& file) { return QFileInfo::exists(folder + QLatin1Char('/') + file); };
        auto anyCase = [&](const QString& file) {
            if (!listed) {
                entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot,
                                                 QDir::Name);
                listed = true;
            }
            for (const QString& e : entries)
                if (e.compare(file, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        for (const Stem& s : stems) {
            const QString html = QLatin1String(s.name) + QStringLiteral(".html");
            const QString htm = QLatin1String(s.name) + QStringLiteral(".htm");
            if (!exact(html) && !exact(htm) && !anyCase(html) && !anyCase(htm))
                report << QStringLiteral(u" В папке \"") + dataFolder + tail.name
                        + QString::fromUtf16(s.ending);
        }
    }
    return report;
}

// ---------------------------------------------------------------- titles

QString TitleFromNovText(const QString& novText, const QString& name, bool capitals)
{
    QString title;
    bool found = false;
    // Index 9 is the tenth character, so a shorter text cannot hold a title. In <html><p>"My tale"
    // the quotes are at 9 and 17, and the seven characters between them become "MY TALE" with
    // capitals.
    if (novText.size() >= 10) {
        const qsizetype open = novText.indexOf(QLatin1Char('"'), 9);
        if (open >= 0) {
            const qsizetype close = novText.indexOf(QLatin1Char('"'), open + 1);
            if (close >= 0) {
                title = novText.mid(open + 1, close - open - 1);
                found = true;
            }
        }
    }
    // `found` is kept apart from the title because two quotes side by side are a valid, empty
    // title and must not bring the fallback.
    if (!found)
        return LatinUpper(QStringLiteral("...") + name);
    return capitals ? LatinUpper(title) : title;
}
