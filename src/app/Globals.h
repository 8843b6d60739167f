#pragma once
// Run-time values shared by every part of the program for the whole run.
#include <QString>

// true: Russian interface, false: English.
extern bool RussianInterface;

// Chooses the Russian or the English text by RussianInterface.
inline QString Tr(const char* ru, const char* en)
{
    return RussianInterface ? QString::fromUtf8(ru) : QString::fromUtf8(en);
}

// The per-user data folder (XDG data home) + "Lexorin/", or the first
// system data folder + "Lexorin/" when the per-user folder does not exist and
// the system one holds a database.
QString FindDataFolder();
