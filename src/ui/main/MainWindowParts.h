#pragma once
// The main window's panels and what its start learns, kept out of
// MainWindow.h (which every window includes): only the main window's own
// files see them. The panels are children of the window, which deletes them.
#include "ui/main/MainWindow.h"
#include "ui/main/StartUp.h"

class KeyFilter;
class KindPictures;
class QLabel;
class RelatedArrows;

struct TForm1::Parts {
    ReviewMode* review = nullptr;   // the Review button, the review panel and the sitting's word on show
    UndoPanel* undo = nullptr;   // undo and redo, and the line that tells of them
    TranscriptionPanel* transcription = nullptr;   // the transcription box and its bars
    KindPictures* kinds = nullptr;   // the shown word's kind left of the word window
    RelatedArrows* arrows = nullptr;   // the related words' arrows left of the word window
    RelatedWords* related = nullptr;   // the browse and the jump, OutLabel and ExtraOutLabel
    MarkPanel* marks = nullptr;   // the mark label and the Mark button
    DrillLabels* labels = nullptr;   // the round, count, run-through and same-words labels
    StudyTexts* texts = nullptr;   // the text views, their buttons and the conspect's grid
    MeaningPanel* meaning = nullptr;   // the meaning panel, Meaning and Examples
    DrillSelectors* selectors = nullptr;   // mode, coverage, tail and material, left of the word
    KeyFilter* keys = nullptr;   // sees every key of the program first
    WordMode* words = nullptr;   // the Next button's steps of word and phrase mode
    WordPanel* word = nullptr;   // what the word window shows
    StartState start;   // what the start learnt, for the steps after it
    QLabel* FirstHint = nullptr;   // "Press Next or the space bar" until the first word
};
