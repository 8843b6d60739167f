#pragma once
// What the speech engine is given for the word window: the drilled word with
// its bracket abbreviations spelled out, or the phrase as shown, always as
// plain text of a bounded length.
#include <QString>

// The longest text handed to an engine; longer texts are cut at a blank.
constexpr int MaxSpokenLength = 200;

// Plain text for an engine: control characters and markup characters
// (< > & { } \ [ ] and the like) become blanks, runs of blanks one blank, the
// ends trimmed, and the result cut to MaxSpokenLength at the last blank.
QString PlainSpeech(const QString& text);

// The drilled word as spoken: "[sb]" (also "[smb]", "[someone]") becomes
// "somebody", "[sth]" ("[smth]") "something", "[sb's]" "somebody's"; every
// other bracketed part, "[...]", "(...)" or "{...}", is left out.
QString SpokenWord(const QString& word);

// A phrase as spoken: the source part (from the first "<" after the first
// character) and the highlight marks "#" are left out.
QString SpokenPhrase(const QString& phrase);

// What a press of the speak key says for the word window's text: the current
// word when the window shows it, the current phrase when the window shows it
// (phrase mode, examples), otherwise nothing ("---", a not-found message or an
// empty window).
QString WhatToSpeak(const QString& wordWindowText, const QString& currentWord, const QString& currentPhrase);
