// The windows under a light and a dark colour scheme: every text a window
// shows is drawn at 4.5:1 or more against what is behind it, computed from
// the colours the widgets draw with; on the light scheme the designed
// colours stay as they are.
#include <QAbstractAxis>
#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "ui/common/Desktop.h"
#include "ui/options/FontForm.h"
#include "ui/drill/MaskedForm.h"
#include "ui/options/Settings.h"
#include "ui/review/StatisticsForm.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

namespace {

// A fixed dark scheme. Setting a role without naming a group fills the active, inactive and
// disabled groups alike, so the colours read do not depend on which window has the focus. By the
// WCAG formula the text (230,230,230) on Window (45,45,48) stands at about 11:1, so a low ratio in
// a test comes from a colour some widget chose for itself.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 58));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::ToolTipBase, QColor(30, 30, 32));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// What is behind a widget: the nearest one that paints its background.
QColor Behind(const QWidget* w)
{
    // Starts at the parent, so a background that the widget itself fills is not seen here; a
    // caller that cares, as the QLabel branch of TextPairs does, tests that first. A window ends
    // the search because it paints its ground even without autoFillBackground.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    // Reached when no ancestor paints, for instance when the widget has no parent.
    return w->palette().color(QPalette::Window);
}

// One text colour with its ground; `where` only labels it in the failure messages.
struct Pair {
    QString where;
    QColor text, back;
};

// The text colours each shown control draws with and their backgrounds.
QList<Pair> TextPairs(QWidget* window)
{
    QList<Pair> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A control that is off is exempt, as inactive controls are in WCAG.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        // Names the control in messages as window/control, such as the main window's name followed
        // by /NextButton.
        const QString name = window->objectName() + "/" + w->objectName();
        const QPalette& p = w->palette();
        if (auto* view = qobject_cast<QTextEdit*>(w)) {
            const QColor base = p.color(QPalette::Base);
            // A fragment is a stretch of text with one character format, so each coloured stretch
            // gives a pair of its own. Blank stretches show no ink and are passed over.
            for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    if (f.text().trimmed().isEmpty())
                        continue;
                    // The property is asked for first because foreground() of a format without one
                    // gives a default brush, whose colour is black, and not the palette colour the
                    // view really draws with. The background below needs the same care.
                    const QColor c = f.charFormat().hasProperty(QTextFormat::ForegroundBrush)
                        ? f.charFormat().foreground().color()
                        : p.color(QPalette::Text);
                    QColor back = base;
                    if (f.charFormat().hasProperty(QTextFormat::BackgroundBrush))
                        back = f.charFormat().background().color();
                    out << Pair {name + " \"" + f.text().left(20) + "\"", c, back};
                }
        } else if (auto* view = qobject_cast<QChartView*>(w)) {
            // A chart's texts stand on its ground.
            QChart* chart = view->chart();
            // The chart's colours are read from its own brushes, not from the view's palette, so a
            // chart that kept its light brushes on a dark scheme shows up here.
            const QColor ground = chart->backgroundBrush().color();
            if (!chart->title().isEmpty())
                out << Pair {name + " title", chart->titleBrush().color(), ground};
            if (chart->legend()->isVisible())
                out << Pair {name + " legend", chart->legend()->labelColor(), ground};
            for (QAbstractAxis* axis : chart->axes()) {
                if (axis->labelsVisible())
                    out << Pair {name + " axis labels", axis->labelsColor(), ground};
                if (!axis->titleText().isEmpty())
                    out << Pair {name + " axis title", axis->titleBrush().color(), ground};
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label holding a picture has empty text and is skipped too; that is why
            // readableText checks the transcription box by its pixels.
            if (label->text().trimmed().isEmpty())
                continue;
            const QColor back =
                label->autoFillBackground() ? p.color(label->backgroundRole()) : Behind(label);
            out << Pair {name, p.color(label->foregroundRole()), back};
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // An editable box shows its text in a line edit, on Base; one that only offers a
            // choice is drawn like a button.
            if (box->isEditable())
                out << Pair {name, p.color(QPalette::Text), p.color(QPalette::Base)};
            else
                out << Pair {name, p.color(QPalette::ButtonText), p.color(QPalette::Button)};
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            if (list->count() > 0)
                out << Pair {name, p.color(QPalette::Text), p.color(QPalette::Base)};
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // The title is drawn on the surface around the group, hence the search from its parent
            // upwards.
            if (!group->title().isEmpty())
                out << Pair {name, p.color(QPalette::WindowText), Behind(group)};
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().trimmed().isEmpty())
                continue;
            // A push button paints its own face. Check boxes, radio buttons and the like write
            // straight onto what is behind them.
            if (qobject_cast<QPushButton*>(b))
                out << Pair {name, p.color(QPalette::ButtonText), p.color(QPalette::Button)};
            else
                out << Pair {name, p.color(QPalette::WindowText), Behind(b)};
        }
    }
    return out;
}

}   // namespace

// Rows share only m_light, the palette that each row starts from and cleanup puts back. A test
// that wants the dark scheme sets it itself.
class TestColours : public QObject {
    Q_OBJECT
    QPalette m_light;

private slots:
    void initTestCase()
    {
        // The style comes first: switching it can reset the application's palette, so m_light has
        // to be read afterwards. A fixed style also keeps the colours from depending on the
        // desktop the tests run on.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        m_light = QApplication::palette();
    }
    void cleanup()
    {
        // Runs after a failed row as well, so a dark palette does not leak into the next one. The
        // windows are ended before the palette changes back.
        EndWindowTest();
        QApplication::setPalette(m_light);
    }

    void readableText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("russian");
        // Six windows, two schemes and two languages give 24 rows, named like "main dark ru".
        for (const char* w : {"main", "options", "tails", "fonts", "statistics", "marked"})
            for (bool dark : {false, true})
                for (bool ru : {true, false})
                    QTest::addRow("%s %s %s", w, dark ? "dark" : "light", ru ? "ru" : "en")
                        << QString(w) << dark << ru;
    }
    void readableText()
    {
        QFETCH(QString, window);
        QFETCH(bool, dark);
        QFETCH(bool, russian);
        // Set before Start, so the windows are built under the dark scheme; schemeChangedWhileOpen
        // covers a change made later.
        if (dark)
            QApplication::setPalette(DarkPalette());
        DemoFixture data;
        TForm1* f = Start();
        // Item 0 is Russian and item 1 English. Clicking goes through the control, as a learner's
        // choice would.
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(russian ? 0 : 1)->click();
        TypeWord(f, "anchor");
        Child<QPushButton>(f, "MeaningButton")->click();
        QWidget* shown = f;
        if (window == "options") {
            shown = App().Setting;
        } else if (window == "tails") {
            App().TailsForm->Open();
            shown = App().TailsForm;
        } else if (window == "fonts") {
            shown = App().FontForm;
        } else if (window == "statistics") {
            // The window is fetched only after the call that shows it.
            f->Review().ShowStatistics();
            shown = App().Statistics;
        } else if (window == "marked") {
            App().MaskedForm->SelectList(0);
            shown = App().MaskedForm;
        }
        shown->show();
        // Lets pending show, layout and palette events be handled before any colour is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QStringList low;
        const QList<Pair> pairs = TextPairs(shown);
        // Without this, a window that yielded no pairs would pass the contrast check with nothing
        // checked.
        QVERIFY(pairs.size() > 3);
        for (const Pair& p : pairs) {
            const double ratio = ContrastRatio(p.text, p.back);
            if (ratio < 4.5)
                low << QString("%1: %2 on %3 = %4")
                           .arg(p.where, p.text.name(), p.back.name())
                           .arg(ratio, 0, 'f', 2);
        }
        if (!dark) {
            // The light scheme keeps the designed colours, even those below 4.5:1.
            for (const QString& l : low)
                qInfo("designed colour below 4.5:1: %s", qPrintable(l));
            // Everything below applies to the dark rows only.
            return;
        }
        // All failing pairs are gathered first, so one run reports the whole list.
        QVERIFY2(low.isEmpty(), qPrintable(low.join('\n')));
        // Nor the transcription box.
        if (window == "main") {
            // Counts pixels of exactly the light scheme's panel grey, the value PanelColor gives
            // for m_light. In a box of 100 by 50 fewer than 500 may have it. An empty picture
            // fails as well, since 0 < 0 is false.
            const QImage box = Child<QLabel>(f, "TranscriptionWindow")->pixmap().toImage();
            int grey = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    grey += QColor(box.pixel(x, y)) == QColor(248, 248, 248);
            QVERIFY2(grey < box.width() * box.height() / 10, qPrintable(QString::number(grey)));
        }
        // No chart stays a light island on the dark scheme, nor the calendar.
        for (QChartView* view : shown->findChildren<QChartView*>())
            QVERIFY2(view->chart()->backgroundBrush().color().lightness() < 128,
                     qPrintable(view->objectName()));
        // Only a window that has the calendar is checked. It is grabbed as drawn, and the
        // twentieth allowed leaves room for light text on the dark ground.
        if (auto* calendar = shown->findChild<QWidget*>("ReviewCalendar")) {
            const QImage days = calendar->grab().toImage();
            int light = 0;
            for (int y = 0; y < days.height(); ++y)
                for (int x = 0; x < days.width(); ++x)
                    light += QColor(days.pixel(x, y)).lightness() > 200;
            QVERIFY2(light < days.width() * days.height() / 20, qPrintable(QString::number(light)));
        }
        // No text view stays a light island on the dark scheme.
        for (QTextEdit* view : shown->findChildren<QTextEdit*>())
            if (view->isVisibleTo(shown))
                QVERIFY2(view->palette().color(QPalette::Base).lightness() < 128,
                         qPrintable(view->objectName()));
    }

    // A change of the scheme while the windows are open, light to dark and
    // back and dark again: each time the colours follow it, the light scheme
    // getting the designed ones back exactly.
    void schemeChangedWhileOpen_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"main", "options", "marked"})
            QTest::newRow(w) << QString(w);
    }
    void schemeChangedWhileOpen()
    {
        QFETCH(QString, window);
        DemoFixture data;
        TForm1* f = Start();
        TypeWord(f, "anchor");
        Child<QPushButton>(f, "MeaningButton")->click();
        QWidget* shown = window == "main" ? static_cast<QWidget*>(f)
            : window == "options"         ? static_cast<QWidget*>(App().Setting)
                                          : static_cast<QWidget*>(App().MaskedForm);
        if (window == "marked")
            App().MaskedForm->SelectList(0);
        shown->show();
        QCoreApplication::processEvents();
        // A snapshot as text, in the order TextPairs walks the children; the comparison by index
        // below relies on that order staying the same.
        const auto colours = [shown] {
            QStringList out;
            for (const Pair& p : TextPairs(shown))
                out << p.where + ": " + p.text.name() + " on " + p.back.name();
            return out;
        };
        const auto lowContrast = [shown] {
            QStringList low;
            for (const Pair& p : TextPairs(shown))
                if (ContrastRatio(p.text, p.back) < 4.5)
                    low << p.where + ": " + p.text.name() + " on " + p.back.name();
            return low;
        };
        // Takes the box from the main window whichever window is under test. The cast to double
        // matters: integer division would give 0 for any share below one.
        const auto greyShare = [f] {
            const QImage box = Child<QLabel>(f, "TranscriptionWindow")->pixmap().toImage();
            int grey = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    grey += QColor(box.pixel(x, y)) == QColor(248, 248, 248);
            return double(grey) / (box.width() * box.height());
        };
        // Taken before the first change of palette, as the reference for both rounds.
        const QStringList designed = colours();
        QVERIFY(greyShare() > 0.5);
        // The second round catches colours derived from the current ones instead of the designed
        // ones, which would drift further with each change.
        for (int round = 0; round < 2; ++round) {
            QApplication::setPalette(DarkPalette());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY2(lowContrast().isEmpty(), qPrintable(lowContrast().join('\n')));
            QVERIFY(greyShare() < 0.1);
            QApplication::setPalette(m_light);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const QStringList back = colours();
            QStringList differ;
            // qMin keeps the index in range when the counts differ; that case is then reported by
            // the size comparison below.
            for (int i = 0; i < qMin(back.size(), designed.size()); ++i)
                if (back[i] != designed[i])
                    differ << designed[i] + "  now  " + back[i];
            QCOMPARE(back.size(), designed.size());
            QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
            QVERIFY(greyShare() > 0.5);
        }
    }

    // The conspect table is painted on the scheme's base colour, not a light
    // grey, on a dark scheme; on a light one on the designed grey.
    void conspectGround_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void conspectGround()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(DarkPalette());
        DemoFixture data;
        TForm1* f = Start();
        TypeWord(f, "anchor");
        Child<QPushButton>(f, "ConspectButton")->click();
        QVERIFY(Child<QTableWidget>(f, "Grid")->isVisible());
        // The viewport holds the cells alone, without headers or frame.
        const QImage cells = Child<QTableWidget>(f, "Grid")->viewport()->grab().toImage();
        int light = 0;
        for (int y = 0; y < cells.height(); y += 4)
            for (int x = 0; x < cells.width(); x += 4)
                light += QColor(cells.pixel(x, y)) == QColor(248, 248, 248);
        // Every fourth pixel each way is sampled: 100 by 40 gives 25 * 10 = 250, of which more
        // than 125 must be grey on light and fewer than 25 on dark. For sizes not divisible by 4
        // the loops visit slightly more points than this.
        const int all = (cells.height() / 4) * (cells.width() / 4);
        QVERIFY2(dark ? light < all / 10 : light > all / 2,
                 qPrintable(QString::number(light) + "/" + QString::number(all)));
    }

    // The colour rule itself: a readable colour stays, one that is not keeps
    // its hue and reaches 4.5:1; the grey panels follow the scheme.
    void readableColour()
    {
        // By the WCAG formula maroon has about 9.6:1 on `light` and must come back untouched, but
        // only about 1.25:1 on `dark`, so there it has to change.
        const QColor maroon(128, 0, 0), dark(45, 45, 48), light(240, 240, 240);
        QCOMPARE(ReadableColor(maroon, light), maroon);
        const QColor lifted = ReadableColor(maroon, dark);
        QVERIFY(ContrastRatio(lifted, dark) >= 4.5);
        // Maroon's hue is 0 while a grey or white reports -1, so fleeing to a neutral colour would
        // fail here.
        QCOMPARE(lifted.toHsl().hslHue(), maroon.toHsl().hslHue());
        // Grey on itself starts at 1:1. White would reach only about 3.95:1 on this ground and
        // black about 5.3:1, so the rule has to go darker here, not lighter.
        const QColor grey = ReadableColor(QColor(128, 128, 128), QColor(128, 128, 128));
        QVERIFY(ContrastRatio(grey, QColor(128, 128, 128)) >= 4.5);
        // Ties the rule to the grey (248,248,248) that the pixel counts above look for.
        QCOMPARE(PanelColor(m_light), QColor(248, 248, 248));
        QCOMPARE(PanelColor(DarkPalette()), DarkPalette().color(QPalette::Base));
        QVERIFY(IsDarkPalette(DarkPalette()) && !IsDarkPalette(m_light));
    }
};

// Supplies main(), which creates the QApplication before initTestCase sets its style.
QTEST_MAIN(TestColours)
#include "tst_colours.moc"
