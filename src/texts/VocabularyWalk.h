#pragma once
// Pieces shared by the two vocabulary list parsers.
#include "texts/TextWalk.h"
#include "texts/VocabularyList.h"

namespace textwalk {

// Reads the title and writes the header line (eight blanks + "\"title\"" +
// " - " + `what` + suffix) with its two runs; `titleColor` colours the title.
void VocabularyHeader(VocabularyView& v, const QString& P, Emitter& out, const QString& what,
                      bool conspectCoverage, const QColor& titleColor);

// The tag that begins at P[i] (a "<"), with `i` moved past it; empty where
// the list ends: at a tag the text cuts off, or at "</pre>".
QString NextListTag(const QString& P, int& i);

// The end of a list: open runs end, the tag runs with a look through `look`
// and the text runs are added to v.runs, then `labels` (the transcriptions'
// labels), and v.text takes the text.
void FinishVocabulary(VocabularyView& v, const Emitter& out, TagRuns& tags, TextRunList& texts,
                      const std::function<bool(int, TextRun&)>& look, const QList<TextRun>& labels);

// A transcription "[code]" (closed on its line, before any tag) is shown as
// the box shows it: its symbols in the box's face, the two lines after each
// other, their labels in front of them in the box's label colour (runs of
// `labels`).
// `i` is at the "["; returns the index after the "]", or -1 (nothing put)
// when the bracket is not closed there.
int PutTranscription(const QString& P, int i, Emitter& out, QList<TextRun>& labels);

// A transcription "[...]" that begins a line is put as PutTranscription puts
// it (as it stands when it is not closed), with the blanks after it. `i` is
// at the "["; returns the index after what was put.
int CopyTranscription(const QString& P, int i, Emitter& out, QList<TextRun>& labels);

// A character that may start a text run: anything but blank, line feed, ","
// and "-".
inline bool IsWordChar(QChar c)
{
    return c != u' ' && c != u'\n' && c != u',' && c != u'-';
}

}   // namespace textwalk
