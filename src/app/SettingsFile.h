#pragma once
// LXSettings.txt: a checksum line and 43 values lines, Windows-1251, CR LF.
//
// The codec only reads, checks and writes the values; applying them to the
// windows is the windows' business.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/FileWrite.h"

struct SettingsFontValues {
    QString face;
    int size = 0;
    int color = 0;   // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
};

struct SettingsData {
    int left = 0, top = 0, width = 0, height = 0;
    int mode = 0;   // ModeGroup index
    int field = 0;   // FieldGroup index
    int wordBoxIndex = 1;   // WordBox index, -1 none
    QString activeTails;   // "*" + entries joined by ","
    int tailIndex = 0;   // TailBox index
    bool transcriptionBoxOpen = true;
    bool osBox = true, dsBox = false, idiomBox = false;
    bool kromeUsvoennogo = false, kromeStubborn = false;
    QString tailChecks;   // one "1"/"0" per TailsBox item
    bool qCheck = false, zCheck = false, gCheck = false, xCheck = false;
    bool frazeLimit = false;
    int frazeLimitIndex = -1;   // 0..4 for "1".."5"
    SettingsFontValues wordFont, phraseFont;
    int highlightColor = 0;
    QString screenVariableFace;
    int screenVariableSize = 0;
    QString screenFixedFace;
    int screenFixedSize = 0;
    QString printVariableFace, printFixedFace;
    bool bibliography = false;
    bool russian = true;
};

constexpr int SettingsValueLines = 43;
// Files larger than this are never settings files written by the program.
constexpr qint64 SettingsMaxBytes = 1 << 20;

// The checksum: the 32-bit sum of the UTF-16 code units of the lines, each
// followed by CR LF.
quint32 SettingsChecksum(const QStringList& valueLines);

// The 43 values lines of the data, in file order.
QStringList SettingsToLines(const SettingsData& data);
// The data of 43 (or more) values lines; nullopt when a number line does not parse.
std::optional<SettingsData> SettingsFromLines(const QStringList& valueLines);

// The whole file: checksum line and values lines, Windows-1251, CR LF.
QByteArray EncodeSettingsFile(const SettingsData& data);
// Accepts the file's bytes or rejects them (nullopt) by the acceptance rules.
std::optional<SettingsData> DecodeSettingsFile(const QByteArray& bytes);

// Reads and decodes the file; nullopt when missing, too large or rejected.
std::optional<SettingsData> ReadSettingsFile(const QString& path);
// Writes the file whole or not at all (WriteFileWhole): on failure the old
// file stays as it was, and `fault`, when given, says what went wrong.
bool WriteSettingsFile(const QString& path, const SettingsData& data, FileFault* fault = nullptr);

// A strict decimal integer: optional "-", then digits only, within int range.
std::optional<int> ParseDecimal(const QString& text);
