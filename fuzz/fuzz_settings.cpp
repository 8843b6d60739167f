// The settings file LXSettings.txt, which anyone can edit.
#include "app/SettingsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(SettingsMaxBytes))   // ReadSettingsFile never passes more
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<SettingsData> s = DecodeSettingsFile(bytes)) {
        // What was accepted must survive being written and read again.
        if (!DecodeSettingsFile(EncodeSettingsFile(*s)))
            __builtin_trap();
    }
    return 0;
}
