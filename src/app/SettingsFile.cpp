/*
 * Turns the settings record into checksummed text lines and back, and refuses a damaged file whole
 * instead of returning part of it. Writing goes from SettingsData through SettingsToLines and
 * EncodeSettingsFile to the disk; reading runs the other way and compares the checksum before a
 * value is parsed. A value is known only by its position, so SettingsToLines, IsNumberLine and
 * SettingsFromLines must agree on the indexes.
 */
#include "app/SettingsFile.h"

#include "store/FileRead.h"
#include "store/Tails.h"

namespace {

QString Flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Which of the 43 values lines must hold a decimal integer.
bool IsNumberLine(int i)
{
    // Flags count as numbers here, so letters on a flag line reject the file, while a "2" parses
    // and then reads as false.
    switch (i) {
    case 0:
    case 1:   // fixed text, empty line
    case 9:   // active tails
    case 17:   // tail check marks
    case 24:
    case 29:   // font faces
    case 35:
    case 37:
    case 39:
    case 40:
        return false;
    default:
        return true;
    }
}

}   // namespace

// Digits gather in 64 bits, so the range can be tested after each one before anything overflows.
// An empty text, a lone "-", a "+" and spaces are refused; leading zeros pass, so "007" gives 7.
std::optional<int> ParseDecimal(const QString& text)
{
    int i = 0;
    bool negative = false;
    if (text.startsWith('-')) {
        negative = true;
        i = 1;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // One past INT_MAX is let through because the sign is not applied yet: "-2147483648" is
        // valid, while the same digits without the minus fail the last range test.
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

quint32 SettingsChecksum(const QStringList& valueLines)
{
    quint32 sum = 0;
    for (const QString& line : valueLines) {
        for (const QChar c : line)
            sum += c.unicode();
        // The line break makes even an empty line add 23, so a lost or added blank line changes
        // the sum; the line "1" adds 49 + 23 = 72.
        sum += 13 + 10;
    }
    return sum;
}

QStringList SettingsToLines(const SettingsData& d)
{
    QStringList l;
    l << QStringLiteral("// This file is generated automatically.") << QString();
    l << QString::number(d.left) << QString::number(d.top) << QString::number(d.width)
      << QString::number(d.height);
    l << QString::number(d.mode) << QString::number(d.field) << QString::number(d.wordBoxIndex);
    l << d.activeTails << QString::number(d.tailIndex) << Flag(d.transcriptionBoxOpen);
    l << Flag(d.osBox) << Flag(d.dsBox) << Flag(d.idiomBox) << Flag(d.kromeUsvoennogo)
      << Flag(d.kromeStubborn);
    l << d.tailChecks;
    l << Flag(d.qCheck) << Flag(d.zCheck) << Flag(d.gCheck) << Flag(d.xCheck);
    l << Flag(d.frazeLimit) << QString::number(d.frazeLimitIndex);
    for (const SettingsFontValues* f : {&d.wordFont, &d.phraseFont})
        l << f->face << QString::number(f->size) << QString::number(f->color) << Flag(f->bold)
          << Flag(f->italic);
    l << QString::number(d.highlightColor);
    l << d.screenVariableFace << QString::number(d.screenVariableSize) << d.screenFixedFace
      << QString::number(d.screenFixedSize);
    l << d.printVariableFace << d.printFixedFace;
    // The language flag is inverted against the others: "0" stands for Russian.
    l << Flag(d.bibliography) << (d.russian ? QStringLiteral("0") : QStringLiteral("1"));
    Q_ASSERT(l.size() == SettingsValueLines);
    return l;
}

std::optional<SettingsData> SettingsFromLines(const QStringList& l)
{
    if (l.size() < SettingsValueLines)
        return std::nullopt;
    int n[SettingsValueLines] = {};
    // The numbers are all parsed before a field is filled; text lines leave their slot at 0 and
    // are read from l directly.
    for (int i = 0; i < SettingsValueLines; ++i) {
        if (!IsNumberLine(i))
            continue;
        const auto v = ParseDecimal(l.at(i));
        if (!v)
            return std::nullopt;
        n[i] = *v;
    }
    auto flag = [&](int i) { return l.at(i) == QLatin1String("1"); };
    SettingsData d;
    d.left = n[2];
    d.top = n[3];
    d.width = n[4];
    d.height = n[5];
    d.mode = n[6];
    d.field = n[7];
    d.wordBoxIndex = n[8];
    d.activeTails = l.at(9);
    d.tailIndex = n[10];
    d.transcriptionBoxOpen = flag(11);
    d.osBox = flag(12);
    d.dsBox = flag(13);
    d.idiomBox = flag(14);
    d.kromeUsvoennogo = flag(15);
    d.kromeStubborn = flag(16);
    d.tailChecks = l.at(17);
    d.qCheck = flag(18);
    d.zCheck = flag(19);
    d.gCheck = flag(20);
    d.xCheck = flag(21);
    d.frazeLimit = flag(22);
    d.frazeLimitIndex = n[23];
    // Each font takes five lines, wordFont 24 to 28 and phraseFont 29 to 33, which leaves i at 34,
    // the highlight colour.
    int i = 24;
    for (SettingsFontValues* f : {&d.wordFont, &d.phraseFont}) {
        f->face = l.at(i);
        f->size = n[i + 1];
        f->color = n[i + 2];
        f->bold = flag(i + 3);
        f->italic = flag(i + 4);
        i += 5;
    }
    d.highlightColor = n[34];
    d.screenVariableFace = l.at(35);
    d.screenVariableSize = n[36];
    d.screenFixedFace = l.at(37);
    d.screenFixedSize = n[38];
    d.printVariableFace = l.at(39);
    d.printFixedFace = l.at(40);
    d.bibliography = flag(41);
    d.russian = l.at(42) == QLatin1String("0");
    return d;
}

QByteArray EncodeSettingsFile(const SettingsData& data)
{
    const QStringList lines = SettingsToLines(data);
    // The checksum is taken over what the next start will read back, so a
    // character that the code page cannot hold ("?" on disk) spoils it.
    QString text = QString::number(SettingsChecksum(lines)) + "\r\n";
    for (const QString& line : lines)
        text += line + "\r\n";
    return EncodeWin1251(text);
}

std::optional<SettingsData> DecodeSettingsFile(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > SettingsMaxBytes)
        return std::nullopt;
    const QString text = DecodeWin1251(bytes);
    // Lines end at LF, CR LF or a lone CR; a final line break ends the last line.
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            lines << current;
            current.clear();
            // CR LF counts as one break; taken as two it would put an empty line after each line
            // and spoil the checksum.
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    if (lines.isEmpty())
        return std::nullopt;
    const QString first = lines.takeFirst();
    // Even 43 empty lines sum to 43 * 23 = 989, so short of a 32-bit wrap a full file's checksum
    // has three digits or more.
    if (first.size() < 3)
        return std::nullopt;
    quint64 stored = 0;
    for (const QChar c : first) {
        if (c < '0' || c > '9')
            return std::nullopt;
        stored = stored * 10 + (c.unicode() - '0');
        // Tested at each digit, so stored cannot overflow and the later cast to 32 bits loses
        // nothing.
        if (stored > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Covers the lines past the 43rd too, although SettingsFromLines then ignores them.
    if (SettingsChecksum(lines) != quint32(stored))
        return std::nullopt;
    return SettingsFromLines(lines);
}

std::optional<SettingsData> ReadSettingsFile(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(path, SettingsMaxBytes);
    if (!bytes)
        return std::nullopt;
    return DecodeSettingsFile(*bytes);
}

bool WriteSettingsFile(const QString& path, const SettingsData& data, FileFault* fault)
{
    const FileFault f = WriteFileWhole(path, EncodeSettingsFile(data));
    if (fault)
        *fault = f;
    return !f;
}
