#pragma once
// The learner's preferences: the interface language and the font set with the
// highlight colour, as the settings file and the fonts window set them. One
// object for the whole run, held by the main window.
#include <QString>

#include "app/Fonts.h"
#include "app/Globals.h"

struct Preferences {
    bool RussianInterface = true;   // Russian interface; false: English

    LxFont WordFont;
    LxFont PhraseFont;
    LxFont ScreenVariableFont;
    LxFont ScreenFixedFont;
    LxFont PrintVariableFont;
    LxFont PrintFixedFont;
    ColorValue HighlightColor = 8741123;

    // Sets the font set and HighlightColor to their start-up values (sizes by
    // the size rule at the given pixels per inch). BackColor and
    // TranscriptionColor are fixed: texts/Transcription.h.
    void CreateFontSet(double pixelsPerInch);

    // The Russian or the English text by the interface language.
    QString tr(const char* ru, const char* en) const { return Tr(RussianInterface, ru, en); }
};
