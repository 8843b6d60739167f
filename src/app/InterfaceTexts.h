#pragma once
// The bilingual texts of the windows' controls: one Russian and one English
// text per key. The windows read their captions here when the interface
// language changes (and when they are built).
//
// Keys are "<window>.<control>" with the windows main, options, masking
// (mark dialog), masked (marked-words browser), tails, filesok (all-found
// box) and fonts; the n-th item of a list or option group is
// "<window>.<control>.<n>".
#include <QList>
#include <QString>
#include <QStringList>

struct InterfaceText {
    const char* key;
    const char* ru;   // nullptr: the control keeps its text in Russian
    const char* en;
};

// The whole table, in the order of the windows.
const QList<InterfaceText>& InterfaceTextTable();

// The text of a key in the given language; an unknown key gives the key itself.
QString UiText(const char* key, bool russian);
// Items "<key>.0", "<key>.1", ... as long as they exist, in the given language.
QStringList UiItems(const char* key, bool russian);
