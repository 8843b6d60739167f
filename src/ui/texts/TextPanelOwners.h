#pragma once
// The main window and the owners it shares, as the text area's panels
// (StudyTexts, MeaningPanel) use them.
class LexorinApp;
class Store;
class Drill;
class TForm1;
struct Preferences;
struct TextArea;

struct TextPanelOwners {
    explicit TextPanelOwners(TForm1& form);
    TForm1& form;
    LexorinApp& app;
    Store& store;
    Preferences& prefs;
    Drill& drill;
    TextArea& area;
};
