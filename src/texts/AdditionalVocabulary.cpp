// The additional vocabulary list with its sections (already known words,
// unusable words, idioms, words, words just for note, words without
// translation); three of them fold into one line with a switch in the map.
#include "store/Tails.h"
#include "texts/VocabularyList.h"
#include "texts/VocabularyWalk.h"

using namespace textwalk;

namespace {

// Kinds kept with each tag run while the list is parsed. DsLook turns a kind into a look at the
// end, so a kind added here needs a case there.
enum DsKind {
    NoLook = 0,
    Italic,
    BoldB,
    HeadWordKind,
    ListWord,
    FontB,
    FontG,
    FontR,
    Heading,
    SectionTitle,
    FoldedTitle,
    Arrow
};

// Leaves t untouched and returns false for NoLook, which is how runs of unrecognized tags stay
// without a look of their own.
bool DsLook(int kind, TextRun& t)
{
    switch (kind) {
    case Italic:
        t = Look(false, true, QColor(112, 112, 112));
        return true;
    case BoldB:
        t = Look(true, false, QColor(96, 96, 96));
        return true;
    case HeadWordKind:
        t = Look(true, false, QColor(128, 96, 0));
        return true;
    case ListWord:
        t = Look(true, false, QColor(128, 96, 0), RunFont::Variable, 0);
        return true;
    case FontB:
        t = Look(true, false, QColor(224, 112, 64));
        return true;
    case FontG:
        t = Look(false, false, QColor(0, 176, 0));
        return true;
    case FontR:
        t = Look(true, false, QColor(255, 0, 0));
        return true;
    case Heading:
        t = Look(false, false, QColor(), RunFont::Variable, 2);
        return true;
    case SectionTitle:
        t = Look(false, false, QColor(128, 128, 128), RunFont::Variable, -2, true);
        return true;
    case FoldedTitle:
        t = Look(false, true, QColor(160, 160, 160), RunFont::Variable, -2);
        return true;
    case Arrow:
        t = Look(true, false, QColor(255, 64, 64), RunFont::Variable, -2);
        return true;
    default:
        return false;
    }
}

// The first letters of an image name pick the section, and the section then decides the title, the
// switch and whether bold runs are lists.
enum Section { Unknown, Unusable, Known, Idioms, Words, Note, NoTranslation };

// The section an image tag begins: the 4th and 5th characters of its source
// path (after a three-character folder prefix such as "../").
Section SectionOfImage(const QString& tag)
{
    const int q1 = int(tag.indexOf(u'"'));
    if (q1 < 0)
        return Unknown;
    // Without a closing quote the path runs to the end of the tag.
    int q2 = int(tag.indexOf(u'"', q1 + 1));
    if (q2 < 0)
        q2 = int(tag.size());
    // For a tag with "../gd.gif" the path has "g" at index 3 and "d" at index 4, which gives
    // Idioms.
    const QString path = tag.mid(q1 + 1, q2 - q1 - 1);
    if (path.size() < 4)
        return Unknown;
    const QChar a = path.at(3);
    // A path of exactly four characters leaves b null, so only the sections told by one letter
    // ("c", "u", "v") can still match.
    const QChar b = path.size() > 4 ? path.at(4) : QChar();
    if (a == u'c')
        return Unusable;
    if (a == u'g' && b == u'a')
        return Known;
    if (a == u'g' && b == u'd')
        return Idioms;
    if (a == u'r' && b == u'd')
        return Words;
    if (a == u'u')
        return Note;
    if (a == u'v')
        return NoTranslation;
    return Unknown;
}

// Each title starts with a blank. The caller puts that blank out by itself and then title.mid(1),
// so the look of the title does not cover it.
QString SectionTitleText(Section s)
{
    switch (s) {
    case Unusable:
        return QStringLiteral(" Неупотребимые");
    case Known:
        return QStringLiteral(" Уже известные");
    case Idioms:
        return QStringLiteral(" Идиомы");
    case Words:
        return QStringLiteral(" Слова");
    case Note:
        return QStringLiteral(" Взять на заметку");
    case NoTranslation:
        return QStringLiteral(" Без перевода");
    default:
        return {};
    }
}

// The first bold run from `from` on holds a "," before its end.
bool FirstBoldHasComma(const QString& P, int from)
{
    // "<b>cat, dog</b>" gives true; "<b>cat</b>, dog" gives false, as the comma lies behind the
    // next "<".
    const int b = int(P.indexOf(QStringLiteral("<b>"), from));
    if (b < 0)
        return false;
    int e = int(P.indexOf(u'<', b + 3));
    if (e < 0)
        e = int(P.size());
    return P.mid(b + 3, e - b - 3).contains(u',');
}

}   // namespace

VocabularyView ParseAdditionalVocabulary(const QString& P, const QString& GXZ, bool conspectCoverage)
{
    VocabularyView v;
    v.mainList = false;
    v.ShownText = AdditionalShownText(GXZ);
    v.listLine = 2;
    v.base = BaseLook {RunFont::Fixed, 0};
    // The leading digit is dropped and the remaining three are read by index: 1101 gives "101", so
    // G is shown, X is folded and Z is shown. The number must have at least four digits for
    // flags.at(2) below.
    const QString flags = QString::number(v.ShownText).mid(1);   // "GXZ" as digits

    Emitter out;
    VocabularyHeader(v, P, out, QStringLiteral("дополнительный словник"), conspectCoverage,
                     QColor(144, 160, 0));
    out.put(u'\n');

    TagRuns tags;
    TextRunList texts;
    const int n = int(P.size());
    // Starting at the end means that without "re>", or without a line feed after it, the loop does
    // not run and only the header is put out.
    int i = n;
    const int pre = int(P.indexOf(QStringLiteral("re>")));
    if (pre >= 0) {
        v.hasList = true;
        // The list begins on the line after the opening tag; the rest of the tag's own line is
        // passed over.
        const int lf = int(P.indexOf(u'\n', pre + 3));
        if (lf >= 0)
            i = lf + 1;
    }

    bool collecting = false;
    int collectKind = NoLook;
    QString word;
    bool skipLead = false;   // list mode: blanks, "," and ";" before a word
    int indent = 0;   // continuation indent of the entry
    bool sectionList = false;   // bold runs of this section are lists
    bool inListRun = false;
    bool lastWasFolded = false;
    bool dropPending = false;   // after a section title: drop from the first blank to the next tag
    // The first "</pr" at or after the current position (-1: none), looked up
    // again only once the position has passed it, so that folding sections
    // does not search the rest of the file each time.
    int closingPre = -2;
    bool afterHead = false;   // only blanks since a head word: a "[" is its transcription
    QList<TextRun> labels;

    // Maps the columns just put out to the collected word. The range is counted back from the
    // current column, so this must run before anything else is put after the word. The range uses
    // the untrimmed length and the entry the trimmed word: "cat " ending at column 10 covers 6 to
    // 10 and stands for "cat".
    auto finishWord = [&]() {
        const QString w = word.trimmed();
        if (!w.isEmpty())
            v.map.setRange(out.line, out.column - int(word.size()), out.column, w);
        word.clear();
    };

    while (i < n) {
        const QChar c = P.at(i);
        // The file's own title text after the image is replaced by the indent of the first entry,
        // 2 blanks in a list section and 3 otherwise. Characters before the first blank, such as
        // line feeds, still take the normal path below.
        if (dropPending) {
            if (c == u'<') {
                dropPending = false;
            } else if (c == u' ') {
                int t = int(P.indexOf(u'<', i));
                i = t < 0 ? n : t;
                out.blanks(sectionList ? 2 : 3);
                dropPending = false;
                continue;
            }
        }
        if (c == u'<') {
            // NextListTag moves i past the tag, so the branches below just continue, and P from i
            // on is the text behind the tag.
            const QString tag = NextListTag(P, i);
            if (tag.isEmpty())
                break;
            if (tag.startsWith(QStringLiteral("</"))) {
                // "<a" opens no run further down, so "</a>" must not close one, or it would end
                // the run of some other tag. The test for "l" catches tags such as "</ul>".
                if ((tag.size() > 3 && tag.at(3) == u'l') || tag.startsWith(QStringLiteral("</a")))
                    continue;
                tags.closeLatestOrBefore(out.pos());
                if (collecting) {
                    // Taken before finishWord, which clears the word.
                    const int length = int(word.size());
                    finishWord();
                    if (collectKind == HeadWordKind || collectKind == ListWord) {
                        // The width that continuation lines are set in by. For "cat" followed by "
                        // - " it is 3 + 2 + 1 = 6, and the line feed branch then puts 3 + 6 = 9
                        // blanks. Bold labels leave the indent of the last head word in place.
                        indent = length + 2 + (P.mid(i, 11).contains(QStringLiteral(" - ")) ? 1 : 0);
                        afterHead = true;
                    }
                    collecting = false;
                    inListRun = false;
                }
                continue;
            }
            if (tag.startsWith(QStringLiteral("<img"))) {
                const Section s = SectionOfImage(tag);
                if (s == Unknown)
                    continue;
                texts.end(out.pos());
                const QString title = SectionTitleText(s);
                // Idioms, Words and NoTranslation have no switch, so they keep "1" and are always
                // shown in full.
                QChar flag = u'1';
                QString sw;
                if (s == Known) {
                    flag = flags.at(0);
                    sw = QStringLiteral("*G");
                } else if (s == Unusable) {
                    flag = flags.at(1);
                    sw = QStringLiteral("*X");
                } else if (s == Note) {
                    flag = flags.at(2);
                    sw = QStringLiteral("*Z");
                }
                if (flag == u'1') {
                    // A folded title ends with a single line feed, so that folded titles stand
                    // directly below each other. A shown section after one needs this extra line
                    // feed to get its blank line.
                    if (lastWasFolded && s != Idioms && s != NoTranslation)
                        out.put(u'\n');
                    out.put(u' ');
                    const int start = out.pos();
                    out.put(title.mid(1));
                    out.put(s == Idioms || s == Words ? QStringLiteral("\n") : QStringLiteral("\n\n"));
                    const int r = tags.open(start, SectionTitle);
                    tags.close(r, out.pos());
                    // Decided before any entry is read, because it sets both the indent after the
                    // title and how the bold runs are split.
                    sectionList = s == NoTranslation || (s == Known && FirstBoldHasComma(P, i));
                    lastWasFolded = false;
                    dropPending = true;
                } else {
                    out.put(u' ');
                    const int start = out.pos();
                    out.put(title.mid(1));
                    tags.close(tags.open(start, FoldedTitle), out.pos());
                    out.put(u' ');
                    const int arrow = out.pos();
                    out.put(QStringLiteral(">>>"));
                    tags.close(tags.open(arrow, Arrow), out.pos());
                    // The range covers the blank, the title, a blank and ">>>": 1 + 13 + 1 + 3 =
                    // 18 for Known and Unusable, 1 + 16 + 1 + 3 = 21 for Note. These numbers must
                    // follow the title texts. It is set before the line feed, while out.line is
                    // still the title's line.
                    v.map.setRange(out.line, 1, s == Note ? 21 : 18, sw);
                    out.put(u'\n');
                    lastWasFolded = true;
                    sectionList = false;
                    const int img = int(P.indexOf(QStringLiteral("<img"), i));
                    if (closingPre != -1 && closingPre < i)
                        closingPre = int(P.indexOf(QStringLiteral("</pr"), i));
                    const int end = closingPre;
                    // The folded text is skipped by jumping to the next image or to the closing
                    // "</pr", whichever comes first, or to the end when there is neither.
                    int next = n;
                    if (img >= 0)
                        next = img;
                    if (end >= 0 && end < next)
                        next = end;
                    i = next;
                }
                continue;
            }
            if (tag.startsWith(QStringLiteral("<a")))
                continue;
            int kind = NoLook;
            // Case matters: "<b>" marks a head word or a list of words, while "<B" marks a bold
            // label. Both are collected and mapped, but only the first kind sets the indent and
            // allows a transcription.
            if (tag == QStringLiteral("<b>")) {
                kind = sectionList ? ListWord : HeadWordKind;
                collecting = true;
                collectKind = kind;
                word.clear();
                inListRun = sectionList;
                skipLead = true;
            } else if (tag.startsWith(QStringLiteral("<B"))) {
                kind = BoldB;
                collecting = true;
                collectKind = kind;
                word.clear();
            } else if (tag.startsWith(QStringLiteral("<i"))) {
                kind = Italic;
            } else if (tag.startsWith(QStringLiteral("<f"))) {
                kind = FontTagKind(tag, FontB, FontG, FontR);
            } else if (tag.startsWith(QStringLiteral("<h"))) {
                kind = Heading;
            }
            // Unrecognized tags open a run too, of kind NoLook, because each closing tag not
            // skipped above closes one.
            tags.open(out.pos(), kind);
            continue;
        }
        if (c == u'\n') {
            ++i;
            afterHead = false;
            // A list may run over several lines. The word is finished before the line feed moves
            // the output to a new line, and the next line starts with the list indent of 2.
            if (inListRun) {
                finishWord();
                out.put(u'\n');
                out.blanks(2);
                skipLead = true;
            } else if (out.endsWithLineFeeds(2)) {
                // a third line feed in a row is dropped
            } else if (texts.isOpen()) {
                // The text run ends before the line feed, so the indent blanks stay outside it;
                // the next word character opens a new run.
                texts.end(out.pos());
                out.put(u'\n');
                if (indent > 0)
                    out.blanks(3 + indent);
            } else {
                out.put(u'\n');
            }
            continue;
        }
        // A "[" at the very start of a line is a transcription of its own and does not depend on a
        // head word before it.
        if (c == u'[' && i > 0 && P.at(i - 1) == u'\n' && !collecting) {
            i = CopyTranscription(P, i, out, labels);
            afterHead = false;
            continue;
        }
        if (c == u'[' && afterHead) {
            // The head word's transcription: in the text run after the word.
            afterHead = false;
            if (!texts.isOpen())
                texts.start(out.pos());
            // A negative result means nothing was taken, and the "[" then goes on as an ordinary
            // character.
            if (const int j = PutTranscription(P, i, out, labels); j >= 0) {
                i = j;
                continue;
            }
        }
        // Blanks keep the flag, so "cat</b> [" still counts as a transcription of "cat".
        if (c != u' ')
            afterHead = false;
        // In "cat, dog" the comma ends "cat", and "dog" gets a range of its own. The word is
        // finished first, since its range is counted back from the column before the separator.
        if (inListRun && (c == u',' || c == u';')) {
            finishWord();
            out.put(c);
            skipLead = true;
            ++i;
            continue;
        }
        if (collecting) {
            if (inListRun) {
                const QChar next = i + 1 < n ? P.at(i + 1) : QChar();
                // Skipped characters are still put out below; only the collected word leaves them
                // out.
                if (skipLead && c == u' ') {
                    // not part of the next word
                } else if (c == u'.' && next != u' ' && next != u',' && next != u';') {
                    // a "." inside a word is not part of a list word
                } else {
                    // The word keeps the character as it is in the file, while the output gets it
                    // through Koi2Win.
                    word += c;
                    skipLead = false;
                }
            } else {
                word += c;
            }
        }
        // Head words and list words have their own look and start no text run; bold labels do.
        if (IsWordChar(c) && !texts.isOpen() && !(collecting && collectKind != BoldB))
            texts.start(out.pos());
        out.put(Koi2Win(c));
        ++i;
    }
    FinishVocabulary(v, out, tags, texts, DsLook, labels);
    return v;
}
