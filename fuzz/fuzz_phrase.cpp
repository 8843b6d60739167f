// Stored phrases (phrases.Phrase, from packages) marked up for the word
// window. The first bytes choose the word, the bibliography option and the
// window width.
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/PhraseMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const words[] = {"go", "to make", "happy", "a", "[be] able", "y", "", "put up with"};
    FuzzInput in(data, size);
    const QString word = QString::fromLatin1(words[in.Byte() % 8]);
    const uint8_t flags = in.Byte();
    const int width = int(in.Byte()) * 4;
    const QString phrase = DecodeWin1251(in.Rest());
    const PhraseMarkup m = MarkUpPhrase(phrase, word, flags & 1, width);
    if (m.highlightStart >= 0
        && (m.highlightLength < 0 || m.highlightStart + m.highlightLength > m.shown.size()))
        __builtin_trap();
    PhraseKey(phrase.left(200));
    return 0;
}
