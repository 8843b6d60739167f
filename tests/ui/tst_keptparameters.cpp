// The parameters kept in the store are the ones the program schedules with:
// a store with none schedules with the defaults, one with a kept set (as
// lexorin --optimize leaves it) with that set, and one whose last set is
// damaged with the defaults again.
#include "demofixture.h"
#include "review/OptimizeCommand.h"
#include "review/Review.h"

using namespace review;

class TestKeptParameters : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { EndWindowTest(); }

    void schedulerUsesKeptParameters_data()
    {
        QTest::addColumn<int>("kept");   // 0: none, 1: a good set, 2: a damaged set last
        QTest::newRow("none") << 0;
        QTest::newRow("kept") << 1;
        QTest::newRow("damaged") << 2;
    }
    void schedulerUsesKeptParameters()
    {
        QFETCH(int, kept);
        DemoFixture data;
        Parameters w = DefaultParameters;
        w[0] = 0.5;
        w[2] = 3.5;
        w[20] = 0.3;
        if (kept > 0) {
            Database db;
            db.open(data.dbPath());
            KeepParameters(db, {w, 1765000000, 1000, 0.3, 0.05});
            if (kept == 2)
                db.exec("insert into review_parameters (KeptAt, Reviews, LogLoss, RmseBins, "
                        "Parameters) values (1765000001, 1000, 0.3, 0.05, '1 2 3')");
        }
        Start();
        const Parameters expected = kept == 1 ? w : DefaultParameters;
        QCOMPARE(App().review.scheduler.parameters(), expected);
        // A first Good gives the stability w2.
        const Card card = App().review.scheduler.next(Card(), 1765000000, Good);
        QCOMPARE(card.stability, expected[2]);
        // The retention set later keeps the parameters.
        ReviewPrefs prefs = App().review.prefs;
        prefs.retention = 0.85;
        App().review.setPrefs(prefs);
        QCOMPARE(App().review.scheduler.parameters(), expected);
    }
};

QTEST_MAIN(TestKeptParameters)
#include "tst_keptparameters.moc"
