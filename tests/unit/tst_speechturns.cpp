// The turns of the texts on a speech engine: a text for a free engine is
// handed over at once, without a stop; while the engine synthesises it is left
// alone, and of the texts that come meanwhile only the newest is handed over,
// still without a stop; a stop waits for the engine to be free, and the next
// text for the engine to settle after it; a stream that broke after its audio
// started is tried again at a nudged rate, a few times at most; no audio at
// all is no device; late reports about texts no longer in hand change nothing.
// The pauses are 0 here: the engine is free again once events are processed.
#include <QtTest>

#include "speech/SpeechTurns.h"

namespace {

struct Said {
    QString text;
    double rate;
    bool operator==(const Said&) const = default;
};

struct Engine {
    QList<Said> said;
    int stops = 0;
    int idles = 0;
    SpeechTurns turns;
    explicit Engine(SpeechTurns::Pauses pauses = {0, 0, 0})
        : turns(
            [this](const QString& text, double rate) {
                said.append({text, rate});
            },
            [this] { ++stops; }, pauses)
    {
        turns.idle = [this] { ++idles; };
    }

    // Lets the pauses run out.
    void free()
    {
        for (int i = 0; i < 100 && turns.engineLeftAlone(); ++i)
            QCoreApplication::processEvents();
        QVERIFY(!turns.engineLeftAlone());
    }
    // The engine says the text in hand to its end.
    void sayToTheEnd()
    {
        turns.audioStarted();
        turns.ended();
    }
};

}   // namespace

class TestSpeechTurns : public QObject {
    Q_OBJECT
private slots:
    void freeEngineTakesTheTextAtOnce()
    {
        Engine e;
        e.turns.setRate(-0.2);
        QVERIFY(!e.turns.busy());
        e.turns.speak("beacon");
        QCOMPARE(e.said, (QList<Said> {{"beacon", -0.2}}));
        QVERIFY(e.turns.busy());
        QVERIFY(e.turns.engineLeftAlone());   // it synthesises
        e.free();
        QVERIFY(e.turns.busy());   // its audio plays
        QCOMPARE(e.idles, 0);
        e.sayToTheEnd();
        QVERIFY(!e.turns.busy());
        QCOMPARE(e.idles, 1);
        QCOMPARE(e.stops, 0);
        // Nothing to say is no turn.
        e.turns.speak({});
        QCOMPARE(e.said.size(), 1);
        QVERIFY(!e.turns.busy());
    }

    void newTextsCutWithoutAStop()
    {
        Engine e;
        e.turns.speak("one");
        // Next, Next, Next while it synthesises: only the newest, once free.
        e.turns.speak("two");
        e.turns.speak("three");
        QCOMPARE(e.said.size(), 1);
        e.free();
        QCOMPARE(e.said.last().text, QString("three"));
        // While "three" plays the engine is free: the next text goes at once.
        e.free();
        e.turns.audioStarted();
        e.turns.speak("four");
        QCOMPARE(e.said.last().text, QString("four"));
        QCOMPARE(e.stops, 0);
        // The end of the text it cut is not the end of "four".
        e.turns.ended();
        QVERIFY(e.turns.busy());
        e.free();
        e.sayToTheEnd();
        QVERIFY(!e.turns.busy());
        QCOMPARE(e.said.size(), 3);
        QCOMPARE(e.idles, 1);
    }

    void stopWaitsForItsTurn()
    {
        {
            // A long settle: the state right after the stop stays.
            Engine e({60000, 0, 0});
            e.turns.speak("one");
            e.turns.audioStarted();
            // Stopped while it synthesises: the stop comes once it is free.
            e.turns.stop();
            QCOMPARE(e.stops, 0);
            for (int i = 0; i < 100 && e.stops == 0; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(e.stops, 1);
            // A text right after the stop waits for the engine to settle.
            QVERIFY(e.turns.engineLeftAlone());
            e.turns.speak("two");
            QCOMPARE(e.said.size(), 1);
            QVERIFY(e.turns.busy());
        }
        Engine e;
        // A text that replaces a waiting stop: no stop at all.
        e.turns.speak("one");
        e.turns.audioStarted();
        e.turns.stop();
        e.turns.speak("two");
        e.free();
        QCOMPARE(e.stops, 0);
        QCOMPARE(e.said.last().text, QString("two"));
        // A stop drops a waiting text and stops the one in hand.
        e.free();
        e.turns.speak("three");
        e.turns.speak("four");
        e.turns.stop();
        e.free();
        QCOMPARE(e.said.last().text, QString("three"));
        QCOMPARE(e.stops, 1);
        QVERIFY(!e.turns.busy());
        QCOMPARE(e.idles, 1);
        // Nothing in hand: nothing to stop.
        e.turns.stop();
        QCOMPARE(e.stops, 1);
        QVERIFY(!e.turns.busy());
    }

    void brokenStreamIsTriedAgain()
    {
        Engine e;
        e.turns.setRate(-0.2);
        e.turns.speak("take somebody in");
        for (int attempt = 1; attempt < SpeechTurns::MaxTries; ++attempt) {
            e.turns.audioStarted();
            QVERIFY(e.turns.audioFailed());   // the device works
            QCOMPARE(e.said.size(), attempt);   // not before the engine settled
            e.free();
            QCOMPARE(e.said.size(), attempt + 1);
            QCOMPARE(e.said.last(), (Said {"take somebody in", SpeechTurns::RateOfTry(-0.2, attempt)}));
            QVERIFY(e.said.last().rate != e.said.at(e.said.size() - 2).rate);
        }
        // The last try fails too: the text is given up.
        e.turns.audioStarted();
        QVERIFY(e.turns.audioFailed());
        e.free();
        QCOMPARE(e.said.size(), SpeechTurns::MaxTries);
        QVERIFY(!e.turns.busy());
        QCOMPARE(e.idles, 1);
        QCOMPARE(e.stops, 0);
        // The next text starts afresh at the learner's rate.
        e.turns.speak("beacon");
        QCOMPARE(e.said.last(), (Said {"beacon", -0.2}));
    }

    void newTextWinsOverTheRetry()
    {
        Engine e;
        e.turns.speak("one");
        e.turns.audioStarted();
        QVERIFY(e.turns.audioFailed());
        e.turns.speak("two");
        e.free();
        QCOMPARE(e.said, (QList<Said> {{"one", 0}, {"two", 0}}));
        // And a stop drops the retry.
        e.free();
        e.turns.audioStarted();
        QVERIFY(e.turns.audioFailed());
        e.turns.stop();
        e.free();
        QCOMPARE(e.said.size(), 2);
        QCOMPARE(e.stops, 0);
        QVERIFY(!e.turns.busy());
    }

    void noAudioAndRefusedTexts()
    {
        Engine e;
        // No audio ever started: no device, nothing tried again.
        e.turns.speak("one");
        QVERIFY(!e.turns.audioFailed());
        e.free();
        QCOMPARE(e.said.size(), 1);
        QVERIFY(!e.turns.busy());
        // A text the engine cannot take: nothing tried again either.
        e.turns.speak("...");
        e.turns.refused();
        e.free();
        QCOMPARE(e.said.size(), 2);
        QVERIFY(!e.turns.busy());
        // Reports with nothing in hand change nothing.
        QVERIFY(e.turns.audioFailed());
        e.turns.audioStarted();
        e.turns.ended();
        e.turns.refused();
        QVERIFY(!e.turns.busy());
        QCOMPARE(e.idles, 2);
    }

    void ratesOfTheTries_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<double>("tried");
        QTest::newRow("first: the learner's") << -0.2 << 0 << -0.2;
        QTest::newRow("second: faster") << -0.2 << 1 << -0.17;
        QTest::newRow("third: slower") << -0.2 << 2 << -0.23;
        QTest::newRow("fourth: faster again") << 0.0 << 3 << 0.06;
        QTest::newRow("fastest goes slower") << 1.0 << 1 << 0.97;
        QTest::newRow("slowest goes faster") << -1.0 << 2 << -0.97;
        QTest::newRow("out of range is brought in") << -3.0 << 0 << -1.0;
        QTest::newRow("try past the last") << 0.0 << 9 << 0.06;
    }

    void ratesOfTheTries()
    {
        QFETCH(double, rate);
        QFETCH(int, attempt);
        QFETCH(double, tried);
        QVERIFY2(qAbs(SpeechTurns::RateOfTry(rate, attempt) - tried) < 1e-9,
                 qPrintable(QString::number(SpeechTurns::RateOfTry(rate, attempt))));
    }
};

QTEST_GUILESS_MAIN(TestSpeechTurns)
#include "tst_speechturns.moc"
