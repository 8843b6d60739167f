#pragma once
// Every window has its own files; this header gathers the smaller ones for
// the code that reaches them through it.
#include "ui/FontForm.h"
#include "ui/HelpForm.h"
#include "ui/MaskedForm.h"
#include "ui/MaskingForm.h"
#include "ui/MeaningForm.h"
