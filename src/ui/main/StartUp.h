#pragma once
// What the main window's start learns on its way (FormCreate, then FormShow)
// for the steps after it and for the settings written at exit.
#include "store/LearnerMessage.h"

struct StartState {
    LearnerMessage StartupError;   // store failure of FormCreate, shown by FormShow
        // in the language the settings choose
    LearnerMessage StartupNote;   // tables FormCreate made in a damaged store
    bool TailsLostAtStart = false;   // the store had no voc table: one was made
    // false while the start could not read the tails from the store (or found
    // it without its words): the tail settings of the file are then kept at
    // exit, not overwritten with blanks.
    bool StoreReadAtStart = false;
};
