/*
 * Turns the source of a vocabulary page into a VocabularyView: the text to show, the runs that
 * give its parts their looks, and a map that ties lines and columns to head words.
 * ParseMainVocabulary writes the header, then walks the list once, opening and closing runs at the
 * emitter's current position. Transcriptions in square brackets are handed to PutTranscription,
 * directly or through CopyTranscription. FinishVocabulary has to come last, since it closes
 * whatever is still open and collects the runs.
 */
#include "texts/VocabularyList.h"

#include "store/Tails.h"
#include "texts/Transcription.h"
#include "texts/VocabularyWalk.h"

using namespace textwalk;

namespace textwalk {

void VocabularyHeader(VocabularyView& v, const QString& P, Emitter& out, const QString& what,
                      bool conspectCoverage, const QColor& titleColor)
{
    v.title = QuotedTitle(P, 10);
    v.ShownTailTitle = u'"' + v.title + u'"';
    out.put(u'\n');
    out.blanks(8);
    const int titleStart = out.pos();
    out.put(v.ShownTailTitle);
    const int titleEnd = out.pos();
    out.put(QStringLiteral(" - "));
    const int restStart = out.pos();
    out.put(what);
    out.put(conspectCoverage ? QStringLiteral(" к конспекту") : QStringLiteral(" к новелле"));
    const int restEnd = out.pos();
    AddRun(v.runs, titleStart, titleEnd, Look(true, false, titleColor, RunFont::Variable, 0));
    AddRun(v.runs, restStart, restEnd, Look(true, true, QColor(128, 128, 128), RunFont::Variable, 0));
}

// An empty result tells the caller to stop: either no tag end was found, and i stays put, or the
// closing pre tag was read, and i is past it.
QString NextListTag(const QString& P, int& i)
{
    const int j = TagEnd(P, i);
    if (j < 0)
        return {};
    const QString tag = P.mid(i, j - i + 1);
    i = j + 1;
    if (tag.startsWith(QStringLiteral("</pr")))
        return {};
    return tag;
}

void FinishVocabulary(VocabularyView& v, const Emitter& out, TagRuns& tags, TextRunList& texts,
                      const std::function<bool(int, TextRun&)>& look, const QList<TextRun>& labels)
{
    // Runs still open at the end of the text get their end here, before AppendRuns reads them.
    texts.end(out.pos());
    tags.closeAll(out.pos());
    AppendRuns(v.runs, tags.runs, look, texts.runs, Look(false, false, QColor(), RunFont::Variable, -1));
    v.runs << labels;
    v.text = out.text;
}

// Returns the index after "]", or -1 when the line or the source ends or a tag begins first. With
// -1 nothing has been written, so the caller can still copy the "[" as it stands.
int PutTranscription(const QString& P, int i, Emitter& out, QList<TextRun>& labels)
{
    const int n = int(P.size());
    int close = i + 1;
    while (close < n && P.at(close) != u']' && P.at(close) != u'\n' && P.at(close) != u'<')
        ++close;
    if (close >= n || P.at(close) != u']')
        return -1;
    QString code;
    for (int k = i + 1; k < close; ++k)
        code += Koi2Win(P.at(k));
    QList<QPair<int, int>> spans;
    const QString text = TranscriptionListText(code, &spans);
    const int start = out.pos();
    out.put(text);
    // The runs are as many as the tag runs may be: a longer list shows the
    // rest of its transcriptions in the list's own font.
    if (labels.size() + spans.size() >= TagRuns::Limit)
        return close + 1;
    // In the box's face, one point smaller as the list's text is.
    TextRun face = Look(false, false, QColor(), RunFont::Transcription, -1);
    // The limit test above leaves room for this run too: labels and spans together below Limit
    // make at most Limit with one more.
    face.start = start;
    face.length = int(text.size());
    labels << face;
    for (const auto& [from, length] : spans) {
        TextRun t = Look(true, false, TranscriptionLabelColor());
        t.start = start + from;
        t.length = length;
        labels << t;
    }
    return close + 1;
}

int CopyTranscription(const QString& P, int i, Emitter& out, QList<TextRun>& labels)
{
    const int n = int(P.size());
    if (const int j = PutTranscription(P, i, out, labels); j >= 0) {
        i = j;
    } else {
        // not closed on its line: as it stands, up to the line's end or a tag
        while (i < n && P.at(i) != u'\n' && P.at(i) != u'<')
            out.put(P.at(i++));
        return i;
    }
    while (i < n && P.at(i) == u' ') {
        out.put(u' ');
        ++i;
    }
    return i;
}

}   // namespace textwalk

namespace {

enum MainKind { NoLook = 0, Italic, BoldB, HeadWordKind, FontB, FontG, FontR, Heading };

bool MainLook(int kind, TextRun& t)
{
    switch (kind) {
    case Italic:
        t = Look(false, true, QColor(112, 112, 112));
        return true;
    case BoldB:
        t = Look(true, false, QColor(96, 96, 96));
        return true;
    case HeadWordKind:
        t = Look(true, false, QColor(96, 0, 160));
        return true;
    case FontB:
        t = Look(true, false, QColor(0, 144, 144));
        return true;
    case FontG:
        t = Look(false, false, QColor(0, 176, 0));
        return true;
    case FontR:
        t = Look(true, false, QColor(255, 0, 0));
        return true;
    case Heading:
        t = Look(false, false, QColor(), RunFont::Variable, 1);
        return true;
    default:
        return false;
    }
}

}   // namespace

// For tail "x" the main list is "x/os.htm", or "x/cos.htm" with conspectCoverage.
QString VocabularyFile(const QString& tail, bool mainList, bool conspectCoverage)
{
    QString stem = mainList ? QStringLiteral("os") : QStringLiteral("ds");
    if (conspectCoverage)
        stem.prepend(u'c');
    return tail + u'/' + stem + QStringLiteral(".htm");
}

// Puts three digits after a 4, each of them 1 only where GXZ has "1": "101" goes 4, 41, 410, 4101.
// Missing characters count as 0, so an empty string gives 4000.
int AdditionalShownText(const QString& GXZ)
{
    int value = 4;
    for (int k = 0; k < 3; ++k)
        value = value * 10 + (k < GXZ.size() && GXZ.at(k) == u'1' ? 1 : 0);
    return value;
}

VocabularyView ParseMainVocabulary(const QString& P, bool conspectCoverage)
{
    VocabularyView v;
    v.mainList = true;
    v.ShownText = 3;
    v.listLine = 4;
    v.base = BaseLook {RunFont::Fixed, 0};

    Emitter out;
    VocabularyHeader(v, P, out, QStringLiteral("основной словник"), conspectCoverage, QColor(0, 144, 144));
    out.put(QStringLiteral("\n\n\n"));

    TagRuns tags;
    TextRunList texts;
    const int n = int(P.size());
    const int pre = int(P.indexOf(QStringLiteral("re>")));
    // i stays at the end when there is no "re>" or no "<b>" after it; the loop is then skipped and
    // only the header is shown.
    int i = n;
    if (pre >= 0) {
        v.hasList = true;
        const int first = int(P.indexOf(QStringLiteral("<b>"), pre + 3));
        if (first >= 0)
            i = first;
    }

    QString digitNext;   // homonym digit of the next head word
    bool collecting = false;
    QString word;
    bool inHeading = false;
    bool numbered = false;   // "1. " has occurred in this entry
    bool lineHasText = false;
    bool afterHead = false;   // only blanks since a head word: a "[" is its transcription
    QList<TextRun> labels;
    int lineStart = out.pos();

    // An open text run ends before the break, and the next line is indented by three blanks.
    // lineStart is taken before them, so a new run can reach back into the indent.
    auto newline = [&]() {
        if (texts.isOpen()) {
            texts.end(out.pos());
            out.put(u'\n');
            lineStart = out.pos();
            out.blanks(3);
        } else {
            out.put(u'\n');
            lineStart = out.pos();
        }
        lineHasText = false;
    };

    while (i < n) {
        const QChar c = P.at(i);
        if (c == u'<') {
            const QString tag = NextListTag(P, i);
            if (tag.isEmpty())
                break;
            if (tag.startsWith(QStringLiteral("</"))) {
                // Anchors open no run, so their closing tag must not close one that belongs to
                // another tag.
                if (tag.startsWith(QStringLiteral("</a")))
                    continue;
                tags.closeBeforeLatestOrLatest(out.pos());
                if (collecting) {
                    // The collected characters were also written, so the word fills the last
                    // word.size() columns: four letters after three blanks at the start of a line
                    // give the range 3 to 7.
                    v.map.setRange(out.line, out.column - int(word.size()), out.column, word + digitNext);
                    digitNext.clear();
                    collecting = false;
                    afterHead = true;
                }
                if (tag.startsWith(QStringLiteral("</h"))) {
                    inHeading = false;
                    newline();
                }
                continue;
            }
            if (tag.startsWith(QStringLiteral("<a"))) {
                if (tag.startsWith(QStringLiteral("<a h")))
                    continue;   // a link: no look of its own
                const QString d = LastHomonymDigit(tag);
                if (!d.isEmpty()) {
                    // Near the start of a line the digit waits in digitNext for the head word
                    // still to come; further on it is added to what the map has for this line.
                    if (out.column < 5)
                        digitNext = d;
                    else
                        v.map.appendToLine(out.line, d);
                }
                continue;
            }
            int kind = NoLook;
            if (tag.startsWith(QStringLiteral("<b"))) {
                // Written before the run opens below, so neither the run nor the mapped range
                // includes the blanks.
                out.blanks(3);
                kind = HeadWordKind;
                collecting = true;
                word.clear();
                numbered = false;
                lineHasText = true;
            } else if (tag.startsWith(QStringLiteral("<B"))) {
                kind = BoldB;
            } else if (tag.startsWith(QStringLiteral("<i"))) {
                kind = Italic;
            } else if (tag.startsWith(QStringLiteral("<f"))) {
                kind = FontTagKind(tag, FontB, FontG, FontR);
            } else if (tag.startsWith(QStringLiteral("<h"))) {
                out.put(u' ');
                kind = Heading;
                inHeading = true;
            }
            // Tags without a look are opened too, as NoLook, so that their closing tags have a run
            // to close.
            tags.open(out.pos(), kind);
            continue;
        }
        if (c == u'\n') {
            newline();
            afterHead = false;
            ++i;
            continue;
        }
        if (c == u'[' && i > 0 && P.at(i - 1) == u'\n') {
            i = CopyTranscription(P, i, out, labels);
            lineHasText = true;
            afterHead = false;
            continue;
        }
        if (c == u'[' && afterHead) {
            // The head word's transcription: in the text run after the word.
            afterHead = false;
            // The run opens first, so that the transcription lies inside it. If PutTranscription
            // finds no "]", the "[" goes on as an ordinary character below.
            if (!texts.isOpen() && !inHeading)
                texts.start(out.pos());
            if (const int j = PutTranscription(P, i, out, labels); j >= 0) {
                lineHasText = true;
                i = j;
                continue;
            }
        }
        if (c != u' ')
            afterHead = false;
        if (collecting)
            word += c;
        if (IsWordChar(c) && !texts.isOpen() && !collecting && !inHeading) {
            int start = out.pos();
            // In a numbered entry, a line whose first character is not 1 to 9 starts its run up to
            // two characters early, but not before the line: with lineStart = 200, position 203
            // gives 201 and position 201 gives 200.
            if (numbered && !lineHasText && !(c >= u'1' && c <= u'9'))
                start = qMax(lineStart, start - 2);
            texts.start(start);
        }
        if (c != u' ')
            lineHasText = true;
        if (c == u'1' && P.mid(i, 3) == QStringLiteral("1. "))
            numbered = true;
        out.put(Koi2Win(c));
        ++i;
    }
    FinishVocabulary(v, out, tags, texts, MainLook, labels);
    return v;
}
