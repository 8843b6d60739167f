#include "texts/VocabularyList.h"

#include "store/Tails.h"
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
                      const std::function<bool(int, TextRun&)>& look)
{
    texts.end(out.pos());
    tags.closeAll(out.pos());
    AppendRuns(v.runs, tags.runs, look, texts.runs, Look(false, false, QColor(), RunFont::Variable, -1));
    v.text = out.text;
}

int CopyTranscription(const QString& P, int i, Emitter& out)
{
    const int n = int(P.size());
    while (i < n) {
        const QChar c = P.at(i);
        if (c == u'\n' || c == u'<')
            return i;
        out.put(c);
        ++i;
        if (c == u']')
            break;
    }
    while (i < n && P.at(i) == u' ') {
        out.put(u' ');
        ++i;
    }
    return i;
}

}  // namespace textwalk

namespace {

enum MainKind { NoLook = 0, Italic, BoldB, HeadWordKind, FontB, FontG, FontR, Heading };

bool MainLook(int kind, TextRun& t)
{
    switch (kind) {
    case Italic: t = Look(false, true, QColor(112, 112, 112)); return true;
    case BoldB: t = Look(true, false, QColor(96, 96, 96)); return true;
    case HeadWordKind: t = Look(true, false, QColor(96, 0, 160)); return true;
    case FontB: t = Look(true, false, QColor(0, 144, 144)); return true;
    case FontG: t = Look(false, false, QColor(0, 176, 0)); return true;
    case FontR: t = Look(true, false, QColor(255, 0, 0)); return true;
    case Heading: t = Look(false, false, QColor(), RunFont::Variable, 1); return true;
    default: return false;
    }
}

}  // namespace

QString VocabularyFile(const QString& tail, bool mainList, bool conspectCoverage)
{
    QString stem = mainList ? QStringLiteral("os") : QStringLiteral("ds");
    if (conspectCoverage)
        stem.prepend(u'c');
    return tail + u'/' + stem + QStringLiteral(".htm");
}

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
    v.base = BaseLook{RunFont::Fixed, 0};

    Emitter out;
    VocabularyHeader(v, P, out, QStringLiteral("основной словник"), conspectCoverage, QColor(0, 144, 144));
    out.put(QStringLiteral("\n\n\n"));

    TagRuns tags;
    TextRunList texts;
    const int n = int(P.size());
    const int pre = int(P.indexOf(QStringLiteral("re>")));
    int i = n;
    if (pre >= 0) {
        v.hasList = true;
        const int first = int(P.indexOf(QStringLiteral("<b>"), pre + 3));
        if (first >= 0)
            i = first;
    }

    QString digitNext;      // homonym digit of the next head word
    bool collecting = false;
    QString word;
    bool inHeading = false;
    bool numbered = false;  // "1. " has occurred in this entry
    bool lineHasText = false;
    int lineStart = out.pos();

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
                if (tag.startsWith(QStringLiteral("</a")))
                    continue;
                tags.closeBeforeLatestOrLatest(out.pos());
                if (collecting) {
                    v.map.setRange(out.line, out.column - int(word.size()), out.column, word + digitNext);
                    digitNext.clear();
                    collecting = false;
                }
                if (tag.startsWith(QStringLiteral("</h"))) {
                    inHeading = false;
                    newline();
                }
                continue;
            }
            if (tag.startsWith(QStringLiteral("<a"))) {
                if (tag.startsWith(QStringLiteral("<a h")))
                    continue;  // a link: no look of its own
                const QString d = LastHomonymDigit(tag);
                if (!d.isEmpty()) {
                    if (out.column < 5)
                        digitNext = d;
                    else
                        v.map.appendToLine(out.line, d);
                }
                continue;
            }
            int kind = NoLook;
            if (tag.startsWith(QStringLiteral("<b"))) {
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
            tags.open(out.pos(), kind);
            continue;
        }
        if (c == u'\n') {
            newline();
            ++i;
            continue;
        }
        if (c == u'[' && i > 0 && P.at(i - 1) == u'\n') {
            i = CopyTranscription(P, i, out);
            lineHasText = true;
            continue;
        }
        if (collecting)
            word += c;
        if (IsWordChar(c) && !texts.isOpen() && !collecting && !inHeading) {
            int start = out.pos();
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
    FinishVocabulary(v, out, tags, texts, MainLook);
    return v;
}
