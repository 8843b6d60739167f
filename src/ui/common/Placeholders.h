#pragma once
// Every window has its own files; this header gathers the smaller ones for
// the code that reaches them through it.
#include "ui/options/FontForm.h"
#include "ui/main/HelpForm.h"
#include "ui/drill/MaskedForm.h"
#include "ui/drill/MaskingForm.h"
#include "ui/texts/MeaningForm.h"
