// The main and additional vocabulary lists, every section choice.
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/VocabularyList.h"

namespace {
// Traps, which the fuzzer reports as a crash, when a run starts or measures below zero or ends
// beyond the text; ending exactly at its end is allowed.
void CheckRuns(const ParsedText& view)
{
    for (const TextRun& r : view.runs)
        if (r.start < 0 || r.length < 0 || r.start + r.length > view.text.size())
            __builtin_trap();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t choice = in.Byte();
    const bool conspect = choice & 1;
    static const char* const sections[] = {"", "G", "X", "Z", "GX", "GZ", "XZ", "GXZ"};
    // Bit 0 gives conspect and the next three bits the sections: byte 9 means conspect and index
    // 4, GX.
    const QString GXZ = QString::fromLatin1(sections[(choice >> 1) % 8]);
    const QString text = DecodeWin1251(in.Rest());
    CheckRuns(ParseMainVocabulary(text, conspect));
    CheckRuns(ParseAdditionalVocabulary(text, GXZ, conspect));
    return 0;
}
