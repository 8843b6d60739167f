// Package files (*.lxw) as they come from outside.
#include "store/Package.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Package> p = ParsePackage(bytes);
    if (p) {
        // An accepted tail name must be usable as a folder name.
        for (QChar c : p->tail)
            if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
                __builtin_trap();
    }
    return 0;
}
