#pragma once
// The related-words browse and the jump to a main word: the drilled word kept
// while another word is shown in its place, and the browse position.
// RelatedMode, JumpedToMain, RelatedRound, SavedMeaning and SavedPhrase live
// with the rest of the drill state (drill/DrillState.h).
#include <QString>

extern QString SavedWord;
extern int SavedWordNumber;
extern QString SavedType;
extern int SavedMark;
extern bool SavedInConspect;
extern QString SavedTranscription;
extern int SavedRoot;           // the kept word's Root (see KeepCurrentWord)
extern int RelatedPos;          // 1-based position of the shown row in the browse

// Keeps the current word's fields (word, number, type, mark, conspect flag,
// transcription, meaning and Root) in the Saved... copies.
void KeepCurrentWord();
// Sets the current word's fields back from the copies (Root excluded: the
// caller decides whether the kept Root returns).
void RestoreKeptWord();

// A related word (D, Q, I or V): one with a main word above it.
bool IsRelatedType(const QString& type);
