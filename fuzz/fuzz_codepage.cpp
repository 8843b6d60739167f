// The code-page readers every tail file goes through: Windows-1251 decoding,
// the KOI8-R letter fix-up and the round trip back to bytes.
#include "store/Tails.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeWin1251(bytes);
    const QString fixed = Koi2Win(text);
    if (fixed.size() != text.size())
        __builtin_trap();
    EncodeWin1251(fixed);
    LatinUpper(text);
    return 0;
}
