// The novella parser and the search for a word in it.
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/Novella.h"

// Traps when a parsed run leaves the view's text, then searches that same view for three words.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int homonym = in.Byte() % 4;
    const QString text = DecodeWin1251(in.Rest());
    const NovellaView view = ParseNovella(text);
    // A run may end exactly at the text's size: start 3, length 2 passes in 5 characters.
    for (const TextRun& r : view.runs)
        if (r.start < 0 || r.length < 0 || r.start + r.length > view.text.size())
            __builtin_trap();
    for (const QString& word : {QStringLiteral("beacon"), QStringLiteral("port"), QString()})
        FindInNovella(view, HeadWord {word, homonym});
    return 0;
}
