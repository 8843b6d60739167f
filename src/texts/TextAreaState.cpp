/*
 * Defines the text area's shared variables, which start out empty with no conspect row selected.
 */
#include "texts/TextAreaState.h"

QString ShownFile;
QString ShownTailTitle;
QString ShownHeading;
int ShownTextLength = 0;
QList<NovellaLink> NovellaLinks;
WordMap ShownWordMap;

QList<ConspectRow> ConspectRows;
int SelectedConspectRow = -1;
bool FirstGridLayout = true;

int HomonymCount = 0;
