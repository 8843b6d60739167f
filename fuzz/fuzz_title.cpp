// The title rule over a tail's nov file.
#include "FuzzInput.h"
#include "store/Tails.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool capitals = in.Byte() & 1;
    const QString text = DecodeWin1251(in.Rest());
    TitleFromNovText(text, QStringLiteral("tail1"), capitals);
    return 0;
}
