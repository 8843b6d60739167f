// Transcription codes (voc.Transcription, from packages).
#include "FuzzInput.h"
#include "store/Tails.h"
#include "texts/Transcription.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)   // a code is a short field; long ones only measure fonts
        return 0;
    static const TranscriptionFont font = InitialTranscriptionFont();
    const QString code = DecodeWin1251(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    LayoutTranscription(code, font);
    HomonymDigit(code);
    return 0;
}
