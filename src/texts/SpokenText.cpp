/*
 * Chooses and cleans the text for the speech engine. The window's first non-blank line decides
 * whether the current word is meant; failing that, the current phrase is spoken if the window
 * contains it. Word and phrase each lose their own notation first and then pass through the same
 * plain-text step, which also bounds the length.
 */
#include "texts/SpokenText.h"

#include <QStringList>

namespace {

// Characters that mark up text for some engines (SSML, escapes) or that the
// engines read out by name.
bool IsMarkup(QChar c)
{
    return QStringView(u"<>&{}[]\\|^~`*_#=@").contains(c);
}

// The spelled-out form of an abbreviation in brackets, or an empty string.
QString Expansion(QString inner)
{
    // Case, outer blanks and one final full stop do not matter, so "Sth." is found as "sth" and
    // "s.o." as "s.o".
    inner = inner.trimmed().toLower();
    if (inner.endsWith(u'.'))
        inner.chop(1);
    for (const char* s : {"sb", "smb", "someone", "somebody", "s.o"})
        if (inner == QLatin1String(s))
            return QStringLiteral("somebody");
    // One entry has a typographic apostrophe, so this list is read as UTF-8 and not as Latin-1.
    for (const char* s : {"sb's", "smb's", "someone's", "somebody's", "sb’s"})
        if (inner == QString::fromUtf8(s))
            return QStringLiteral("somebody's");
    for (const char* s : {"sth", "smth", "something", "s.th"})
        if (inner == QLatin1String(s))
            return QStringLiteral("something");
    return {};
}

QChar Closing(QChar open)
{
    return open == u'[' ? u']' : open == u'(' ? u')' : u'}';
}

}   // namespace

QString PlainSpeech(const QString& text)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), MaxSpokenLength * 2));
    bool blank = true;   // no blank at the start, none twice
    for (const QChar c : text) {
        const bool space = c.isSpace() || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || c.isSurrogate() || c.isNonCharacter() || IsMarkup(c);
        if (space) {
            if (!blank)
                out += u' ';
            blank = true;
        } else {
            out += c;
            blank = false;
        }
        // One character over the limit is enough to know that a cut is needed; the rest of a long
        // text is not scanned.
        if (out.size() > MaxSpokenLength)
            break;
    }
    if (out.size() > MaxSpokenLength) {
        // The search includes index 200, so a word ending exactly at the limit is kept whole.
        // Without any blank the text is cut hard at 200.
        const qsizetype cut = out.lastIndexOf(u' ', MaxSpokenLength);
        out.truncate(cut > 0 ? cut : MaxSpokenLength);
    }
    return out.trimmed();
}

QString SpokenWord(const QString& word)
{
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c == u'[' || c == u'(' || c == u'{') {
            const qsizetype end = word.indexOf(Closing(c), i + 1);
            if (end < 0)
                break;   // an unclosed bracket: the rest is left out
            // The blanks keep the neighbours apart, so "ask[sb]out" gives "ask somebody out";
            // surplus ones are merged by PlainSpeech.
            out += u' ' + Expansion(word.mid(i + 1, end - i - 1)) + u' ';
            i = end;
        } else {
            out += c;
        }
    }
    return PlainSpeech(out);
}

QString SpokenPhrase(const QString& phrase)
{
    const qsizetype source = phrase.size() > 1 ? phrase.indexOf(u'<', 1) : -1;
    QString p = source >= 0 ? phrase.left(source) : phrase;
    // Removed here because PlainSpeech would put a blank in its place and split "#cat#s" into "cat
    // s".
    p.remove(u'#');
    return PlainSpeech(p);
}

QString WhatToSpeak(const QString& wordWindowText, const QString& currentWord, const QString& currentPhrase)
{
    QString shown;
    for (const QString& line : wordWindowText.split(u'\n'))
        if (!line.trimmed().isEmpty()) {
            shown = line.trimmed();
            break;
        }
    if (shown.isEmpty())
        return {};
    if (!currentWord.trimmed().isEmpty() && shown.compare(currentWord.trimmed(), Qt::CaseInsensitive) == 0)
        return SpokenWord(currentWord);
    const QString phrase = SpokenPhrase(currentPhrase);
    // Both sides go through the same cleaning, so line feeds and markup cannot prevent a match.
    // The empty check is needed because every text contains an empty string.
    if (!phrase.isEmpty() && PlainSpeech(wordWindowText).contains(phrase))
        return phrase;
    return {};
}
