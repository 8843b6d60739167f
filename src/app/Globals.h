#pragma once
// Run-time values shared by every part of the program for the whole run.
#include <QString>

// Chooses the Russian (russian: true) or the English text.
inline QString Tr(bool russian, const char* ru, const char* en)
{
    return russian ? QString::fromUtf8(ru) : QString::fromUtf8(en);
}

// The per-user data folder (XDG data home) + "Lexorin/", or the first
// system data folder + "Lexorin/" when the per-user folder does not exist and
// the system one holds a database.
QString FindDataFolder();
