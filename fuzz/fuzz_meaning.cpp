// Vocabulary files (os.htm, ds.htm ...) searched for a word's entry. The first
// bytes choose the head word, the homonym, the word type, the mode and the box
// width; the rest is the file, decoded as ReadAndMerge decodes it.
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/Meaning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const heads[] = {"go",     "bank",  "take [sb] in",        "port",
                                        "beacon", "foggy", "any port in a storm", ""};
    static const char types[] = "OQVDIPSX";
    FuzzInput in(data, size);
    MeaningRequest req;
    req.headWord = QString::fromLatin1(heads[in.Byte() % 8]);
    req.homonym = in.Byte() % 12;
    req.type = QChar(types[in.Byte() % 8]);
    const uint8_t flags = in.Byte();
    req.mode = DrillMode(flags % 3);
    req.examplesShown = flags & 4;
    req.boxWidth = int(in.Byte()) * 4;
    const QString text = DecodeWin1251(in.Rest());
    const MeaningEntry e = ExtractMeaning(text, req);
    for (const MeaningRun& r : e.runs)
        if (r.start < 0 || r.length < 0 || r.start + r.length > e.text.size())
            __builtin_trap();
    FindMeaningEntry(text, req.headWord, req.homonym);
    return 0;
}
