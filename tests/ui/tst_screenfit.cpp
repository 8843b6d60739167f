// The windows on a small screen: each opens within the screen's available
// area, scrolling where its design is larger, and Esc closes the secondary ones.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include "ui/common/Desktop.h"
#include "ui/options/FontForm.h"
#include "ui/main/HelpForm.h"
#include "ui/drill/MaskedForm.h"
#include "ui/options/Settings.h"
#include "ui/review/StatisticsForm.h"
#include "ui/options/TailsForm.h"
#include "ui/common/Widgets.h"
#include "demofixture.h"

// Checks that the windows keep to a small screen and that their texts can be read there. One
// table-driven test hands rectangles straight to FitWithin(); the others start the program on demo
// data with Start(), reach its windows through App() and measure the widgets as laid out. QtTest
// runs a slot once for each row of its _data() partner and calls cleanup() after each row. App()
// and Qt's font substitutions outlast a row, so what a row changes there has to be undone before
// the next.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EndWindowTest(); }

    void fitWithin_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect small(0, 0, 1024, 600);
        QTest::newRow("fits") << QRect(10, 20, 756, 480) << QSize(756, 480) << small
                              << QRect(10, 20, 756, 480);
        // The width of 988 is within 1024 and is kept; 690 is more than 600, so the height is cut
        // to 600, still well above the minimum of 150.
        QTest::newRow("statistics") << QRect(0, 0, 988, 690) << QSize(200, 150) << small
                                    << QRect(0, 0, 988, 600);
        // 900 + 400 = 1300 passes the right edge at 1024, so the frame moves to 1024 - 400 = 624
        // and keeps its size. QSize() is -1 by -1, which sets no lower limit.
        QTest::newRow("too far right")
            << QRect(900, 300, 400, 300) << QSize() << small << QRect(624, 300, 400, 300);
        QTest::newRow("above the panel")
            << QRect(-50, -20, 300, 200) << QSize() << QRect(0, 30, 1024, 570) << QRect(0, 30, 300, 200);
        // Two corrections at once: 127 + 836 = 963 passes 960, so the left edge moves to 960 - 836
        // = 124; the height of 713 is cut to 600, which leaves 0 as the one top that fits.
        QTest::newRow("scale 2") << QRect(127, 11, 836, 713) << QSize(100, 100) << QRect(0, 0, 960, 600)
                                 << QRect(124, 0, 836, 600);
        // The minimum beats the screen: the height stops at 650 although 600 is available, so the
        // frame runs 50 past the lower edge.
        QTest::newRow("least size wins")
            << QRect(0, 0, 900, 700) << QSize(800, 650) << small << QRect(0, 0, 900, 650);
    }
    void fitWithin()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(FitWithin(frame, minimum, available), fitted);
    }

    // At the default fonts every text of a control fits it, or ends in "…"
    // with the whole text as the control's hint; so on a desktop whose faces
    // stand in wider than the designed ones (DejaVu, where the metric
    // look-alikes are not installed).
    void textsFitOrElide_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("wide");
        for (const char* w : {"main", "options", "fonts", "tails", "marked"})
            for (bool ru : {true, false})
                for (bool wide : {false, true})
                    QTest::addRow("%s %s%s", w, ru ? "ru" : "en", wide ? " wide faces" : "")
                        << QString(w) << ru << wide;
    }
    void textsFitOrElide()
    {
        QFETCH(QString, window);
        QFETCH(bool, russian);
        QFETCH(bool, wide);
        const QStringList designed = {"MS Sans Serif", "Arial Narrow", "Times New Roman", "Arial",
                                      "Courier New"};
        // Substitutions belong to the whole application, so they are removed however the test
        // ends, also when QSKIP or a failed check returns early. Being declared before the
        // fixture, the guard runs after the fixture is gone.
        const auto faces = qScopeGuard([&designed] {
            for (const QString& face : designed)
                QFont::removeSubstitutions(face);
        });
        if (wide) {
            if (!QFontDatabase::hasFamily("DejaVu Sans"))
                QSKIP("DejaVu Sans is not installed");
            // This has to come before Start(): a font already resolved does not pick up a
            // substitution added later.
            for (const QString& face : designed)
                QFont::insertSubstitution(face, face == "Courier New" ? "DejaVu Sans Mono" : "DejaVu Sans");
        }
        DemoFixture data;
        TForm1* f = Start();
        Child<RadioGroup>(App().FontForm, "LanguageGroup")->item(russian ? 0 : 1)->click();
        QWidget* shown = window == "main" ? static_cast<QWidget*>(f)
            : window == "options"         ? static_cast<QWidget*>(App().Setting)
            : window == "fonts"           ? static_cast<QWidget*>(App().FontForm)
            : window == "marked"          ? static_cast<QWidget*>(App().MaskedForm)
                                          : static_cast<QWidget*>(App().TailsForm);
        if (window == "tails")
            App().TailsForm->Open();
        if (window == "marked")
            App().MaskedForm->SelectList(0);
        shown->show();
        // Pending show, resize and layout events are handled first, or the widths measured below
        // could be those from before the layout.
        QCoreApplication::processEvents();
        QStringList cut;
        // For example "Lon…" passes with the hint "Longer title": without its last character the
        // text is "Lon", and the hint starts with that. A cut text with an empty or unrelated hint
        // fails.
        const auto elided = [](const QString& text, const QString& hint) {
            return text.endsWith(QChar(0x2026)) && hint.startsWith(text.chopped(1));
        };
        for (QAbstractButton* b : shown->findChildren<QAbstractButton*>()) {
            // isVisibleTo() leaves out controls the window itself hides. Buttons with an icon are
            // left out too, since the text width alone does not tell whether they fit.
            if (!b->isVisibleTo(shown) || b->text().isEmpty() || !b->icon().isNull())
                continue;
            const bool fits = b->fontMetrics().horizontalAdvance(b->text()) <= TextRoom(b);
            if (!fits && !elided(b->text(), b->toolTip()))
                cut << b->objectName() + " \"" + b->text() + "\"";
        }
        // The labels the window places itself, one line of plain text each.
        for (QLabel* l : shown->findChildren<QLabel*>()) {
            QWidget* parent = l->parentWidget();
            // Wrapped, rich and multi-line texts have no single line width to compare. A label
            // that is a direct item of its parent's layout is sized by that layout, and one whose
            // grandparent is a scroll area can be scrolled.
            if (!l->isVisibleTo(shown) || l->text().isEmpty() || l->wordWrap()
                || Qt::mightBeRichText(l->text()) || l->text().contains('\n')
                || (parent->layout() && parent->layout()->indexOf(l) >= 0)
                || qobject_cast<QScrollArea*>(parent->parentWidget()))
                continue;
            const bool fits = l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
            if (!fits && !elided(l->text(), l->toolTip()))
                cut << l->objectName() + " \"" + l->text() + "\"";
        }
        for (QComboBox* box : shown->findChildren<QComboBox*>()) {
            if (!box->isVisibleTo(shown) || qobject_cast<ElidingComboBox*>(box))
                continue;
            // A plain combo box gets no allowance for elision, so all its items, not just the
            // current one, must fit the width less 24. Eliding boxes are tested further down.
            for (int i = 0; i < box->count(); ++i)
                if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > box->width() - 24)
                    cut << box->objectName() + " \"" + box->itemText(i) + "\"";
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        // The tail box shows a long title cut with "…", its hint whole.
        auto* tailBox = qobject_cast<ElidingComboBox*>(Child<QComboBox>(f, "TailBox"));
        QVERIFY(tailBox);
        const QString title = tailBox->currentText();
        // The same limit of 24 decides which outcome is right: a wider title must end in "…", and
        // one that fits must be shown unaltered.
        if (tailBox->fontMetrics().horizontalAdvance(title) > tailBox->width() - 24)
            QVERIFY(tailBox->shownText().endsWith(QChar(0x2026)));
        else
            QCOMPARE(tailBox->shownText(), title);
    }

    // The offscreen screen (800 x 600) is smaller than the statistics
    // window's and the help's designs.
    void windowsOpenOnTheScreen()
    {
        DemoFixture data;
        TForm1* f = Start();
        f->Review().ShowStatistics();
        QWidget* statistics = App().Statistics;
        App().HelpForm->Open();
        App().TailsForm->Open();
        const QList<QWidget*> windows =
            {f, statistics, App().HelpForm, App().Setting, App().TailsForm, App().FontForm, App().MaskedForm};
        for (QWidget* w : windows) {
            w->show();
            // The geometry is read after the events of show() are handled, so that any late move
            // or resize counts.
            QCoreApplication::processEvents();
            const QRect avail = w->screen()->availableGeometry();
            QVERIFY2(avail.contains(w->frameGeometry()) && avail.contains(w->geometry()),
                     qPrintable(w->objectName()));
        }
        // The statistics' settings and Close button are reached by scrolling.
        auto* scroll = statistics->findChild<QScrollArea*>("WindowScroll");
        QVERIFY(scroll);
        auto* close = statistics->findChild<QPushButton*>("CloseButton");
        scroll->ensureWidgetVisible(close);
        // The button's rectangle is translated into the window's coordinates after scrolling; the
        // whole of it must lie inside the window, not just a corner.
        const QRect inView(close->mapTo(statistics, QPoint(0, 0)), close->size());
        QVERIFY(statistics->rect().contains(inView));

        // Esc closes every secondary window.
        for (QWidget* w : windows) {
            // The main window and the Settings window are left out of the Esc check.
            if (w == f || w == App().Setting)
                continue;
            w->show();
            w->activateWindow();
            // The window is made active within Qt itself, so the key test does not depend on a
            // window manager answering activateWindow().
            QApplication::setActiveWindow(w);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
