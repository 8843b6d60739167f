#pragma once
// What the text area shows: the view, its file, its titles, the click map and
// the tables of the novella and the conspect. Kept apart from the windows
// because printing reads it too. `ShownText` itself lives with the drill state
// (drill/DrillState.h), since word mode clears it.
#include <QList>
#include <QString>

#include "texts/Conspect.h"
#include "texts/Novella.h"
#include "texts/TextRuns.h"

// The shown file, relative to the data folder ("demo/nov.htm").
extern QString ShownFile;
// The tail title as the view shows it: for the novella and the conspect
// "    (\"title\")", for the vocabulary lists "\"title\"".
extern QString ShownTailTitle;
// The heading of the novella or the conspect as read from the file.
extern QString ShownHeading;
// Character positions of the novella text in the window.
extern int ShownTextLength;
// The links of the shown novella (at most 100), in order of appearance.
extern QList<NovellaLink> NovellaLinks;
// `WordMap` of the shown novella or vocabulary list: what a click on a
// character cell of the text window brings up.
extern WordMap ShownWordMap;

// The conspect tables: one row per entry (`ConspectKeys`, `ConspectMarkup`,
// `ConspectText`, `ConspectRowCodes`), the markup carrying the "@" breaks of
// the grid layout.
extern QList<ConspectRow> ConspectRows;
// The row where the current word was found, -1 for none.
extern int SelectedConspectRow;
// True until the conspect grid has been laid out once since start-up.
extern bool FirstGridLayout;

// How many occurrences of the head word a search counts (0 and 1: the first).
// Set by RootWordByRootNumber from the root word's transcription code.
extern int HomonymCount;
