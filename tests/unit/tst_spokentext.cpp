// What the speech engine is given: the drilled word with its bracket
// abbreviations spelled out, the phrase without source and marks, hostile
// text made plain and short; the English voice; the speech preferences file.
#include <QTemporaryDir>
#include <QtTest>

#include "speech/SpeechPrefs.h"
#include "speech/Speaker.h"
#include "testutil.h"
#include "texts/SpokenText.h"

// The tables run through SpokenWord, SpokenPhrase and WhatToSpeak; the last picks between word and
// phrase, and its rows expect the same spelling out and stripping as the first two. No members are
// shared, and tests that need a file make their own folder.
class TestSpokenText : public QObject {
    Q_OBJECT
private slots:
    void word_data();
    void word();
    void phrase_data();
    void phrase();
    void hostile();
    void whatToSpeak_data();
    void whatToSpeak();
    void englishVoice();
    void hints();
    void prefsRoundTrip();
    void prefsDamaged_data();
    void prefsDamaged();
};

// A bracket holding a known abbreviation becomes its full word, other brackets go together with
// their content, and the blanks left behind are merged and trimmed.
void TestSpokenText::word_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("plain") << "beacon"
                           << "beacon";
    QTest::newRow("sb") << "take [sb] in"
                        << "take somebody in";
    QTest::newRow("sth") << "put [sth] off"
                         << "put something off";
    QTest::newRow("smb") << "see [smb] off"
                         << "see somebody off";
    QTest::newRow("smth") << "make [smth] up"
                          << "make something up";
    // Blanks inside the bracket and the dot are dropped before the abbreviation is looked up.
    QTest::newRow("sb with a dot and blanks") << "let [ sb. ] down"
                                              << "let somebody down";
    // The ending 's is carried over to the full word.
    QTest::newRow("sb's") << "get on [sb's] nerves"
                          << "get on somebody's nerves";
    // Case is ignored in the lookup, and the full word comes out in lower case.
    QTest::newRow("capital abbreviation") << "take [SB] in"
                                          << "take somebody in";
    QTest::newRow("other bracket left out") << "dog [n]"
                                            << "dog";
    // Taking out "(at)" leaves two blanks in a row, which have to become one.
    QTest::newRow("round bracket left out") << "look (at) [sth]"
                                            << "look something";
    QTest::newRow("brace left out") << "run {v} away"
                                    << "run away";
    // The full word is set off by blanks, or the engine would be given "putsomethingoff".
    QTest::newRow("bracket glued to a word") << "put[sth]off"
                                             << "put something off";
    // Without a closing bracket everything from the opening one to the end is dropped.
    QTest::newRow("unclosed bracket") << "cat [x"
                                      << "cat";
    // An empty result is valid and means there is nothing to say.
    QTest::newRow("only a bracket") << "[n]"
                                    << "";
    QTest::newRow("apostrophe kept") << "o'clock"
                                     << "o'clock";
}

void TestSpokenText::word()
{
    QFETCH(QString, word);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenWord(word), spoken);
}

void TestSpokenText::phrase_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("plain") << "The tide was low."
                           << "The tide was low.";
    // The source starts at '<' and is cut off to the end of the phrase.
    QTest::newRow("source part") << "The tide was low.<Smith, 'Sea'>"
                                 << "The tide was low.";
    // The '#' marks vanish without leaving a blank, so "in#." becomes "in." and not "in ."
    QTest::newRow("marks and source") << "He #took her in#.<J. Doe>"
                                      << "He took her in.";
    QTest::newRow("leading blank of a long phrase") << " A long one."
                                                    << "A long one.";
    // The first '<' stands at index 0 and starts no source, the next one does, so "</b> tide" is
    // cut. In the remaining "<b>bold" the angle brackets turn into blanks, which gives "b bold".
    QTest::newRow("'<' as the first character stays text") << "<b>bold</b> tide"
                                                           << "b bold";
}

void TestSpokenText::phrase()
{
    QFETCH(QString, phrase);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenPhrase(phrase), spoken);
}

void TestSpokenText::hostile()
{
    // Markup that some engines read as SSML comes out as words only.
    const QString ssml =
        PlainSpeech("<speak><prosody rate=\"x-fast\">hi</prosody><break time=\"9999s\"/></speak>");
    QVERIFY(!ssml.contains('<') && !ssml.contains('>') && !ssml.contains('='));
    QVERIFY(ssml.contains("hi"));
    // The '&' goes and the blanks around it merge into one, while both kinds of quotes stay.
    QCOMPARE(PlainSpeech("say \"it\" & 'that'"), QString("say \"it\" 'that'"));
    // Control characters and the zero-width space separate words like a blank; the zero and the
    // 0x7 in a row give a single one.
    QCOMPARE(PlainSpeech(QString("a\tb\nc") + QChar(0) + QChar(0x7) + "d" + QChar(0x200B) + "e"),
             QString("a b c d e"));
    QCOMPARE(PlainSpeech("   "), QString());

    // 10,000 characters: cut at a blank, within the bound.
    QString words;
    // 2000 times "word ", which is exactly 10,000 characters.
    while (words.size() < 10000)
        words += "word ";
    const QString cut = PlainSpeech(words);
    QVERIFY(cut.size() <= MaxSpokenLength);
    // A blank comes every 5 characters, so going back to one costs at most 5.
    QVERIFY(cut.size() > MaxSpokenLength - 6);
    QVERIFY(cut.endsWith("word"));
    // One 10,000-character word: cut hard.
    QCOMPARE(PlainSpeech(QString(10000, 'a')).size(), MaxSpokenLength);
    // The first '[' is never closed, so all of the text counts as bracket content.
    QVERIFY(SpokenWord(QString(10000, '[')).isEmpty());
    // 15,000 characters in all; the marks in front must not get the text past the bound.
    QVERIFY(SpokenPhrase(QString(5000, '#') + words).size() <= MaxSpokenLength);
}

// The window's text decides what is said: it is matched against the word and the phrase of the
// state, and where neither fits, the result is empty. A word or short phrase follows a line feed
// in the window, a long phrase starts with a blank.
void TestSpokenText::whatToSpeak_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("spoken");
    // The state also holds a phrase, but the window shows the word, so the phrase stays unsaid.
    QTest::newRow("word") << "\ntake [sb] in"
                          << "take [sb] in"
                          << "Old phrase."
                          << "take somebody in";
    // The match ignores case, and what is spoken is the state's own spelling, not the window's.
    QTest::newRow("word, other case") << "\nLondon"
                                      << "london"
                                      << ""
                                      << "london";
    QTest::newRow("short phrase with source line") << "\nHe took her in.\n\n(Doe)"
                                                   << "take [sb] in"
                                                   << "He took her in."
                                                   << "He took her in.";
    // The word occurs inside the phrase too; that must not count as showing the word.
    QTest::newRow("long phrase first") << " A long, long phrase.\n(Doe)"
                                       << "long"
                                       << " A long, long phrase."
                                       << "A long, long phrase.";
    // The state's phrase still has its marks and source, which the window does not show, so it has
    // to be stripped before the two are compared.
    QTest::newRow("stored phrase still in the state") << "\nHe took her in."
                                                      << "take"
                                                      << "He #took# her in.<Doe>"
                                                      << "He took her in.";
    QTest::newRow("nothing found") << "\n---"
                                   << "beacon"
                                   << ""
                                   << "";
    // Word and phrase are both set, yet an empty window shows neither of them.
    QTest::newRow("empty window") << ""
                                  << "beacon"
                                  << "A beacon."
                                  << "";
    QTest::newRow("another text") << "\nSomething else"
                                  << "beacon"
                                  << "A beacon."
                                  << "";
}

void TestSpokenText::whatToSpeak()
{
    QFETCH(QString, window);
    QFETCH(QString, word);
    QFETCH(QString, phrase);
    QFETCH(QString, spoken);
    QCOMPARE(WhatToSpeak(window, word, phrase), spoken);
}

// The result is an index into the list of voices, or -1 when none is English. A voice that matches
// the system's English comes first, then a British one.
void TestSpokenText::englishVoice()
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale au(QLocale::English, QLocale::Australia);
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale de(QLocale::German, QLocale::Germany);
    // No Australian voice is there to match the system, so index 2 wins although the American
    // voice stands earlier.
    QCOMPARE(ChooseEnglishVoice({ru, us, gb}, au), 2);   // British before American
    QCOMPARE(ChooseEnglishVoice({ru, us, gb}, us), 1);   // the system's own English
    // The Russian voice at 0 matches the system but is passed over, since the texts are English.
    QCOMPARE(ChooseEnglishVoice({ru, us, au}, ru), 1);
    QCOMPARE(ChooseEnglishVoice({de, au}, ru), 1);   // any English
    QCOMPARE(ChooseEnglishVoice({ru, de}, us), -1);
    // An empty list must give -1 and not 0, which would point at a voice that does not exist.
    QCOMPARE(ChooseEnglishVoice({}, us), -1);
}

void TestSpokenText::hints()
{
    // Without a problem there is no hint, even when a detail text is passed along.
    QVERIFY(SpeechProblemHint(SpeechProblem::None, "x", false).isEmpty());
    for (bool russian : {true, false}) {
        // The package name has to appear in both languages, as it is what the user must install.
        QVERIFY(SpeechProblemHint(SpeechProblem::NoEngine, {}, russian).contains("qt6-speech-flite-plugin"));
        QVERIFY(SpeechProblemHint(SpeechProblem::NoVoice, {}, russian).contains("qt6-speech-flite-plugin"));
        // The detail text is passed on word for word, in the Russian hint as well.
        QVERIFY(SpeechProblemHint(SpeechProblem::NoAudio, "No audio device available", russian)
                    .contains("No audio device available"));
    }
    QVERIFY(SpeechProblemHint(SpeechProblem::NoEngine, {}, false).startsWith("Speech unavailable"));
}

void TestSpokenText::prefsRoundTrip()
{
    QTemporaryDir dir;
    // Neither "config" nor "lexorin" exists yet, so the first write has to make two levels of
    // folders.
    const QString path = dir.path() + "/config/lexorin/speech.conf";
    QCOMPARE(ReadSpeechPrefs(path), SpeechPrefs {});   // missing file: defaults
    QCOMPARE(SpeechPrefs {}.speakOnNext, false);
    QVERIFY(SpeechPrefs {}.rate() < 0);   // a little slower than normal
    QVERIFY(SpeechPrefs {}.rate() > -0.5);
    SpeechPrefs p;
    p.speakOnNext = true;
    // Differs from the default of -20, so a value lost on the way would show.
    p.ratePercent = -40;
    QVERIFY(WriteSpeechPrefs(path, p));   // the folder is made
    QCOMPARE(ReadSpeechPrefs(path), p);
    p.speakOnNext = false;
    // This time the file exists already and has to be replaced.
    QVERIFY(WriteSpeechPrefs(path, p));
    QCOMPARE(ReadSpeechPrefs(path), p);
    // Written through a temporary file: nothing else is left in the folder.
    QCOMPARE(QDir(dir.path() + "/config/lexorin").entryList(QDir::Files), QStringList {"speech.conf"});
    // A folder that cannot be made: false, nothing thrown.
    WriteBytes(dir.path() + "/file", "x");
    // "file" is a regular file, so no folder can be made below it.
    QVERIFY(!WriteSpeechPrefs(dir.path() + "/file/lexorin/speech.conf", p));
}

// Each setting is judged by itself: what cannot be read keeps its default, false and -20, and a
// number that is read but out of range is moved to the nearest bound.
void TestSpokenText::prefsDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("onNext");
    QTest::addColumn<int>("rate");
    QTest::newRow("empty") << QByteArray() << false << -20;
    // Covers empty keys, an unknown one and a known key without '='.
    QTest::newRow("garbage") << QByteArray("\x01\xff==\n=3\nspeak_on_next\n") << false << -20;
    QTest::newRow("rate too low") << QByteArray("rate_percent=-1000\n") << false << MinSpeechRatePercent;
    // 99999999999 does not fit an int, so it counts as unreadable and gives the default, not the
    // upper bound.
    QTest::newRow("rate too high") << QByteArray("rate_percent=99999999999\n") << false << -20;
    // 100 does fit an int, so it is read and then brought down to the maximum.
    QTest::newRow("rate high, in int") << QByteArray("rate_percent=100\n") << false << MaxSpeechRatePercent;
    QTest::newRow("not a number") << QByteArray("speak_on_next=yes\n") << false << -20;
    // Blanks around key and value are trimmed, and so is the '\r' left by the CRLF ending.
    QTest::newRow("blanks and CRLF") << QByteArray(" speak_on_next = 1 \r\nrate_percent=-30\r\n") << true
                                     << -30;
    // Larger than the file can be: not this file, whatever its first lines say.
    QTest::newRow("over the size limit")
        << QByteArray("speak_on_next=1\nrate_percent=-30\n#") + QByteArray(SpeechPrefsMaxBytes, 'x') << false
        << -20;
}

void TestSpokenText::prefsDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, onNext);
    QFETCH(int, rate);
    QTemporaryDir dir;
    const QString path = dir.path() + "/speech.conf";
    QVERIFY(WriteBytes(path, bytes));
    const SpeechPrefs p = ReadSpeechPrefs(path);
    QCOMPARE(p.speakOnNext, onNext);
    QCOMPARE(p.ratePercent, rate);
}

QTEST_MAIN(TestSpokenText)
#include "tst_spokentext.moc"
