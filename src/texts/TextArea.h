#pragma once
// What the text area shows: the view, its file, its titles, the click map,
// the tables of the novella and the conspect, the word looked up in a text
// and the meaning's mark. One object for the whole run, made by the start
// function and handed to the windows; printing reads it too.
#include <QList>
#include <QString>

#include "texts/Conspect.h"
#include "texts/Meaning.h"
#include "texts/Novella.h"
#include "texts/TextRuns.h"

// The text view shown in the text area: 0 none; 1 novella, 2 conspect,
// 3 main vocabulary, 4GXZ additional vocabulary.
constexpr int ShownNone = 0;

struct TextArea {
    int ShownText = ShownNone;
    // The shown file, relative to the data folder ("demo/nov.htm").
    QString ShownFile;
    // The tail title as the view shows it: for the novella and the conspect
    // "    (\"title\")", for the vocabulary lists "\"title\"".
    QString ShownTailTitle;
    // The heading of the novella or the conspect as read from the file.
    QString ShownHeading;
    // Character positions of the novella text in the window.
    int ShownTextLength = 0;
    // The links of the shown novella (at most 100), in order of appearance.
    QList<NovellaLink> NovellaLinks;
    // `WordMap` of the shown novella or vocabulary list: what a click on a
    // character cell of the text window brings up.
    WordMap ShownWordMap;

    // The conspect tables: one row per entry (`ConspectKeys`,
    // `ConspectMarkup`, `ConspectText`, `ConspectRowCodes`), the markup
    // carrying the "@" breaks of the grid layout.
    QList<ConspectRow> ConspectRows;
    // The row where the current word was found, -1 for none.
    int SelectedConspectRow = -1;
    // True until the conspect grid has been laid out once since start-up.
    bool FirstGridLayout = true;

    // The word picked in a text window for the drill to look up, and its
    // homonym digit "1" to "4" (or empty).
    QString LookupWord;
    QString LookupIndex;
    // How many occurrences of the head word a search counts (0 and 1: the
    // first). Set from the root word's transcription code.
    int HomonymCount = 0;

    // 1-based position of the "*" mark among the characters (line feeds not
    // counted) of the box that shows the meaning; 0 when there is none.
    int MeaningMarkPos = 0;
    // Element 0: the table is filled; element m: the conspect number of meaning m.
    ConspectMeaningTable ConspectMeaningNumbers {};
};
