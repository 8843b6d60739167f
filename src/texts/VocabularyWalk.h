#pragma once
// Pieces shared by the two vocabulary list parsers.
#include "texts/TextWalk.h"
#include "texts/VocabularyList.h"

namespace textwalk {

// Reads the title and writes the header line (eight blanks + "\"title\"" +
// " - " + `what` + suffix) with its two runs; `titleColor` colours the title.
void VocabularyHeader(VocabularyView& v, const QString& P, Emitter& out, const QString& what,
                      bool conspectCoverage, const QColor& titleColor);

// A transcription "[...]" that begins a line is copied as it stands, with the
// blanks after it. `i` is at the "["; returns the index after what was copied.
int CopyTranscription(const QString& P, int i, Emitter& out);

// A character that may start a text run: anything but blank, line feed, ","
// and "-".
inline bool IsWordChar(QChar c) { return c != u' ' && c != u'\n' && c != u',' && c != u'-'; }

}  // namespace textwalk
