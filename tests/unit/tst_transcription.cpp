/*
 * Follows a transcription code from its characters to the finished picture. The code is split into
 * one or two lines, labels are taken out, the rest is measured and centred, and a layout lists the
 * drawing operations that the box then paints. The early tests check these steps alone and the two
 * plain-text forms of a code; later ones compare whole layouts, then pixels. Expected positions
 * are computed with the same font metrics as the layout, so they hold whatever width the font
 * gives a character. A label changes the font for what follows, which is why layouts hand back a
 * final font and the box keeps it.
 */
#include <QtTest>

#include <QFontMetrics>
#include <QPainter>

#include "texts/Transcription.h"

namespace {

// The operations of a layout as one line: "t<text>@x,y" for text and
// "g<code>@x,y" for a glyph copy; the clear of the inside is left out.
QString Describe(const TranscriptionLayout& l)
{
    QStringList parts;
    for (const TranscriptionOp& op : l.Ops) {
        if (op.Type == TranscriptionOp::Text)
            parts << QStringLiteral("t%1@%2,%3").arg(op.Str).arg(op.Pos.x()).arg(op.Pos.y());
        else if (op.Type == TranscriptionOp::Glyph)
            parts << QStringLiteral("g%1@%2,%3").arg(op.Code).arg(op.Target.x()).arg(op.Target.y());
    }
    // The parts stay in drawing order, so a layout that has the right operations in another order
    // also fails.
    return parts.join(' ');
}

// The default font fits lines without labels. After a label the text has another size, and the
// caller must pass that font.
int Adv(const QString& s, const QFont& f = InitialTranscriptionFont().Font)
{
    return QFontMetrics(f).horizontalAdvance(s);
}

// T() and G() build the expected parts in the format Describe() writes, so the three must be
// changed together.
QString T(const QString& s, int x, int y)
{
    return QStringLiteral("t%1@%2,%3").arg(s).arg(x).arg(y);
}
QString G(char c, int x, int y)
{
    return QStringLiteral("g%1@%2,%3").arg(QChar(c)).arg(x).arg(y);
}

// Any pixel that is not pure white counts as ink. The mask drops the alpha byte.
bool Black(const QImage& img, int x, int y)
{
    return (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

}   // namespace

class TestTranscription : public QObject {
    Q_OBJECT
private slots:
    // The text a screen reader reads for the box: the same codes as the picture.
    void readsAsText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // Stress mark, length mark and vowels are replaced one by one: ' gives ˈ, : gives ː and 6
        // gives ə, while b, i, k and n stay as they are.
        QTest::newRow("glyphs and length") << "b'i:k6n" << QString::fromUtf8("bˈiːkən");
        QTest::newRow("every glyph") << "@91~60%85$7^3*'`:" << QString::fromUtf8("æɑɪʊəɔðθʒʃŋʌɜɒˈˌː");
        // The picture draws ɪ as a dotless i; the text is IPA's small capital I.
        QTest::newRow("near-close vowel") << "g1l" << QString::fromUtf8("gɪl");
        QTest::newRow("homonym suffix dropped") << "p0:t=1" << QString::fromUtf8("pɔːt");
        // The semicolon becomes a comma and a blank, and the label A stands before its line with a
        // blank after it.
        QTest::newRow("second line with a label") << "$0:;#A$0:r" << QString::fromUtf8("ʃɔː, A ʃɔːr");
        QTest::newRow("empty") << ""
                               << "";
    }
    void readsAsText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(TranscriptionText(code), text);
    }

    void splitsTheCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<int>("homonym");
        QTest::newRow("empty") << "" << true << ""
                               << "" << 0;
        // Both lines are empty here, yet Empty is false. That flag separates a code that draws a
        // pair of brackets from one that draws nothing.
        QTest::newRow("lone backslash still drawn") << "\\" << false << ""
                                                    << "" << 0;
        QTest::newRow("backslash dropped") << "\\k@t" << false << "k@t"
                                           << "" << 0;
        // The suffix is cut from codes of four characters or more. "a=1" has three, so it stays
        // whole and has no homonym digit, while "ab=2" loses its ending and gives 2.
        QTest::newRow("three chars keep =N") << "a=1" << false << "a=1"
                                             << "" << 0;
        QTest::newRow("four chars drop =N") << "ab=2" << false << "ab"
                                            << "" << 2;
        QTest::newRow("five chars drop =N") << "k@t=3" << false << "k@t"
                                            << "" << 3;
        QTest::newRow("suffix before backslash") << "\\ab=4" << false << "ab"
                                                 << "" << 4;
        // The equals sign must be the last character but one. In "ab=12" it is third from the end,
        // so nothing is cut.
        QTest::newRow("= not last but one") << "ab=12" << false << "ab=12"
                                            << "" << 0;
        // Cutting and counting are separate: "=x" is removed for its position alone, but as x is
        // no digit the homonym number is 0.
        QTest::newRow("suffix without digit") << "abc=x" << false << "abc"
                                              << "" << 0;
        QTest::newRow("two lines") << "k@t;k9t" << false << "k@t"
                                   << "k9t" << 0;
        QTest::newRow("second ; stays") << "a;b;c" << false << "a"
                                        << "b;c" << 0;
        QTest::newRow("; last") << "a;" << false << "a"
                                << "" << 0;
        QTest::newRow("suffix after second line") << "a;-b=2" << false << "a"
                                                  << "-b" << 2;
    }
    void splitsTheCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, empty);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(int, homonym);
        const TranscriptionLines l = SplitTranscription(code);
        QCOMPARE(l.Empty, empty);
        QCOMPARE(l.Line1, line1);
        QCOMPARE(l.Line2, line2);
        // HomonymDigit() is given the full code, since the split lines have already lost the
        // suffix.
        QCOMPARE(HomonymDigit(code), homonym);
    }

    void collectsLabels_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("labels");
        QTest::newRow("none") << "k@t"
                              << "k@t"
                              << "";
        // A "#" and the character after it are taken out of the line together, and that character
        // becomes the label.
        QTest::newRow("one") << "#ak@t"
                             << "k@t"
                             << "a";
        QTest::newRow("two joined by comma") << "#ak@#bt"
                                             << "k@t"
                                             << "a, b";
        // The second "#" is consumed as the label of the first, so it does not start a label of
        // its own.
        QTest::newRow("label char is any char") << "##k"
                                                << "k"
                                                << "#";
        // With no character after it the "#" vanishes and adds no label, not even an empty one.
        QTest::newRow("trailing # dropped") << "k@#"
                                            << "k@"
                                            << "";
    }
    void collectsLabels()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, labels);
        const LabelledLine l = CollectLabels(line);
        QCOMPARE(l.Text, text);
        QCOMPARE(l.LabelText(), labels);
    }

    void glyphCodes()
    {
        // Sixteen glyphs on screen; ":" and the digits 2 and 4 are text there.
        const QString screen = QStringLiteral("@91~60%85$7^3*'`");
        for (QChar c : screen)
            QVERIFY2(ScreenGlyph(c), qPrintable(QString(c)));
        for (QChar c : QStringLiteral(":24=-()#;ab \\"))
            QVERIFY2(!ScreenGlyph(c), qPrintable(QString(c)));
        // The colon has a glyph in the print table although the screen lookup gives none, so the
        // two lookups are not interchangeable.
        QVERIFY(PrintGlyph(':'));
        QCOMPARE(PrintGlyph(':')->PrintOffset, 460);
        QCOMPARE(PrintGlyph(':')->PrintWidth, 10);
        QCOMPARE(ScreenGlyph('`')->ScreenOffset, 225);
        QCOMPARE(PrintGlyph('`')->PrintOffset, 440);
        // U+00E6 is the letter æ itself. The table is searched by code, where æ is "@", so the
        // phonetic letter is not found.
        QVERIFY(!ScreenGlyph(QChar(0x00E6)));
    }

    void listText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("labels");   // the labels' (start, length), ";"-separated
        QTest::newRow("one line") << "b'i:k6n" << QString::fromUtf8("[bˈiːkən]") << "";
        QTest::newRow("two lines, the second labelled")
            << "$0:;#A$0:r" << QString::fromUtf8("[ʃɔː, A ʃɔːr]") << "6,1";
        QTest::newRow("first line labelled twice") << "#B#Ap0:t" << QString::fromUtf8("B, A [pɔːt]") << "0,4";
        QTest::newRow("variant ending") << "l'@nt6n;-t3:n" << QString::fromUtf8("[lˈæntən, -tɜːn]") << "";
        QTest::newRow("suffix and backslash") << "\\p0:t=2" << QString::fromUtf8("[pɔːt]") << "";
        // An empty code gives bare brackets here, unlike TranscriptionText(), which gives an empty
        // string for it.
        QTest::newRow("empty") << ""
                               << "[]"
                               << "";
    }
    void listText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, labels);
        QList<QPair<int, int>> spans;
        QCOMPARE(TranscriptionListText(code, &spans), text);
        QStringList got;
        for (const auto& [from, length] : spans)
            got << QString("%1,%2").arg(from).arg(length);
        QCOMPARE(got.join(';'), labels);
    }

    void boxFont()
    {
        const TranscriptionFont f = InitialTranscriptionFont();
        QCOMPARE(QFontMetrics(f.Font).height(), 24);
        QVERIFY(!f.Font.bold());
        QCOMPARE(f.Color, QColor(128, 128, 128));
        // 1152/96 = 12 pt and 1536/96 = 16 pt; at 120 ppi 9.6 -> 10 pt and 12.8 -> 13 pt.
        QCOMPARE(TranscriptionLabelFont(f.Font, 96).Font.pixelSize(), 16);
        QVERIFY(TranscriptionLabelFont(f.Font, 96).Font.bold());
        QCOMPARE(TranscriptionLabelFont(f.Font, 96).Color, QColor(192, 128, 128));
        QCOMPARE(TranscriptionAfterLabelsFont(f.Font, 96).Font.pixelSize(), 21);
        // The two roundings show here: 10 pt at 120 ppi is 16.7, so 17 pixels, and 13 pt is 21.7,
        // so 22. This makes 120 ppi useful for telling the lasting font from the first one.
        QCOMPARE(TranscriptionLabelFont(f.Font, 120).Font.pixelSize(), 17);
        QCOMPARE(TranscriptionAfterLabelsFont(f.Font, 120).Font.pixelSize(), 22);
        // 1152/256 = 4.5 goes to 4 pt (halves to even): 4 * 256/72 = 14 pixels, not 18.
        QCOMPARE(TranscriptionLabelFont(f.Font, 256).Font.pixelSize(), 14);
    }

    void measure_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("offset");
        // Lines are centred in 258 pixels, and the offset is half of what the line leaves free:
        // (258 - 0) / 2 = 129.
        QTest::newRow("nothing") << "" << 0 << 129;
        // Glyph cells stand side by side without a gap: 15 for "@" and 13 for "9" make 28, and
        // (258 - 28) / 2 = 115.
        QTest::newRow("glyphs") << "@9" << 28 << 115;
        // The "#", the a and also the "@" count nothing, which leaves 13 for the "9": 245 / 2
        // gives 122.
        QTest::newRow("# skips two after it") << "#a@9" << 13 << 122;
        // Skipping must stop at the end of the line when fewer than two characters follow the "#".
        QTest::newRow("# at the end") << "9#" << 13 << 122;
        // A plain character takes its advance and two pixels more, so two of them add 4.
        QTest::newRow("plain chars") << "kt" << Adv("kt") + 4 << (258 - Adv("kt") - 4) / 2;
        QTest::newRow("mixed") << "k@t" << Adv("kt") + 4 + 15 << (258 - Adv("kt") - 19) / 2;
        const int wide = 20 * 15;
        QTest::newRow("negative offset truncates toward zero")
            << QString(20, '@') << wide << -21;   // (258 - 300) / 2 = -21
        // The width is 293. Halving -35 by a shift would give -18, so the division has to stay a
        // division.
        QTest::newRow("odd negative") << QString(19, '@') + "1" << 19 * 15 + 8 << -17;   // -35 / 2
    }
    void measure()
    {
        QFETCH(QString, line);
        QFETCH(int, width);
        QFETCH(int, offset);
        const int w = MeasureTranscriptionLine(line, InitialTranscriptionFont().Font);
        QCOMPARE(w, width);
        QCOMPARE(TranscriptionLineOffset(w), offset);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ops");
        const int b = Adv("[");
        QTest::newRow("empty draws nothing") << ""
                                             << "";
        // The line measures 0, so "[" stands at 129, and "]" follows after the bracket's advance
        // and the usual two pixels.
        QTest::newRow("lone backslash")
            << "\\" << QStringList {T("[", 129, 24), T("]", 129 + b + 2, 24)}.join(' ');
        {
            // The measured width leaves the brackets out, so the offset 115 is the place of "[",
            // and the first glyph comes after it. This shifts the drawn line to the right of the
            // true centre.
            const int x = 115 + b + 2;
            QTest::newRow("glyphs")
                << "@9"
                << QStringList {T("[", 115, 24), G('@', x, 27), G('9', x + 15, 27), T("]", x + 28, 24)}.join(
                       ' ');
        }
        {
            // Three characters: "=" is text and "1" the glyph.
            const int o = (258 - 15 - Adv("=") - 2 - 8) / 2;
            // The width is 15 for "@", the advance of "=" plus 2, and 8 for "1". Text sits at y 25
            // and glyphs at 27, because the two have different tops.
            const int x = o + b + 2;
            QTest::newRow("three chars keep suffix")
                << "@=1"
                << QStringList {T("[", o, 24), G('@', x, 27), T("=", x + 15, 25),
                                G('1', x + 15 + Adv("=") + 2, 27), T("]", x + 15 + Adv("=") + 2 + 8, 24)}
                       .join(' ');
        }
        {
            // The suffix must be gone before measuring: the offset is (258 - 36) / 2 = 111 for
            // three glyphs, with nothing counted for "=2".
            const int x = 111 + b + 2;   // w = 15 + 13 + 8 = 36
            QTest::newRow("five chars drop suffix")
                << "@91=2"
                << QStringList {T("[", 111, 24), G('@', x, 27), G('9', x + 15, 27), G('1', x + 28, 27),
                                T("]", x + 36, 24)}
                       .join(' ');
        }
        {
            const int o = (258 - Adv("24:") - 6) / 2;
            QStringList ops {T("[", o, 24)};
            int x = o + b + 2;
            // Plain text is drawn one character per operation, each moved on by its own advance
            // plus 2, not as one string.
            for (QChar c : QStringLiteral("24:")) {
                ops << T(c, x, 25);
                x += Adv(c) + 2;
            }
            ops << T("]", x, 24);
            QTest::newRow("2 4 : are text") << "24:" << ops.join(' ');
        }
        {
            // Two lines, the second not a variant: both start at the smaller offset.
            const int x = 115 + b + 2;   // line 1 "@9" (115) is wider than "9" (122)
            // With two lines the y values move from 24 to 12 for the first line and 40 for the
            // second. The distances from bracket to glyph stay the same, 3 pixels.
            QTest::newRow("two lines same start")
                << "@9;9"
                << QStringList {T("[", 115, 12), G('@', x, 15), G('9', x + 15, 15), T("]", x + 28, 12),
                                T("[", 115, 40), G('9', x, 43), T("]", x + 13, 40)}
                       .join(' ');
            QTest::newRow("wider second line sets the start")
                << "9;@9"
                << QStringList {T("[", 115, 12), G('9', x, 15),      T("]", x + 13, 12), T("[", 115, 40),
                                G('@', x, 43),   G('9', x + 15, 43), T("]", x + 28, 40)}
                       .join(' ');
        }
        {
            // Variant ending: line 2 is placed to end under the end of line 1.
            const int x = 115 + b + 2;
            const int e = x + 28;
            const int w2 = Adv("-") + 2 + 13;
            const int s2 = e - w2 - 9;
            const int x2 = s2 + b + 2;
            QTest::newRow("variant ending") << "@9;-9"
                                            << QStringList {T("[", 115, 12),
                                                            G('@', x, 15),
                                                            G('9', x + 15, 15),
                                                            T("]", e, 12),
                                                            T("[", s2, 40),
                                                            T("-", x2, 41),
                                                            G('9', x2 + Adv("-") + 2, 43),
                                                            T("]", x2 + Adv("-") + 2 + 13, 40)}
                                                   .join(' ');
        }
        {
            // A second ";" is a plain character of line 2.
            const int o2 = (258 - 13 - Adv(";") - 2 - 13) / 2;
            const int x = 122 < o2 ? 122 : o2;
            const int i = x + b + 2;
            QTest::newRow("second semicolon") << "@;9;9"
                                              << QStringList {T("[", x, 12),
                                                              G('@', i, 15),
                                                              T("]", i + 15, 12),
                                                              T("[", x, 40),
                                                              G('9', i, 43),
                                                              T(";", i + 13, 41),
                                                              G('9', i + 13 + Adv(";") + 2, 43),
                                                              T("]", i + 13 + Adv(";") + 2 + 13, 40)}
                                                     .join(' ');
        }
    }
    void layout()
    {
        QFETCH(QString, code);
        QFETCH(QString, ops);
        const TranscriptionLayout l = LayoutTranscription(code, InitialTranscriptionFont());
        QCOMPARE(Describe(l), ops);
        // Checked for an empty code too: the clearing comes first in any case, so nothing of the
        // previous picture is left.
        QCOMPARE(l.Ops.first().Type, TranscriptionOp::Fill);
        // In a picture of 280 by 75 this rectangle leaves a border two pixels wide on all four
        // sides.
        QCOMPARE(l.Ops.first().Target, QRect(2, 2, 276, 71));
        QCOMPARE(l.FinalFont, InitialTranscriptionFont());
        for (const TranscriptionOp& op : l.Ops)
            if (op.Type == TranscriptionOp::Glyph) {
                const GlyphInfo* g = ScreenGlyph(op.Code);
                // A glyph is copied in its own size, with no scaling: source and target are both
                // 21 rows high and as wide as the table says.
                QCOMPARE(op.Source, QRect(g->ScreenOffset, 0, g->ScreenWidth, 21));
                QCOMPARE(op.Target.size(), QSize(g->ScreenWidth, 21));
            }
    }

    void labels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("inside");
        // The measure skips "#", the label and one more character: "#a@"
        // measures as nothing, so the line is centred as if empty.
        QTest::newRow("one label") << "#a@" << 96 << 129 << "a"
                                   << "@";
        // The skipping swallows "#a#", so the b is measured as a plain character although it is
        // drawn as a label. The start therefore depends on its width.
        QTest::newRow("two labels") << "#a#b@" << 96 << (258 - Adv("b") - 2 - 15) / 2 << "a, b"
                                    << "@";
        // The label stands after the "@" in the code but is still drawn in front of the bracket.
        QTest::newRow("label at 120 ppi") << "@#v" << 120 << (258 - 15) / 2 << "v"
                                          << "@";
    }
    void labels()
    {
        QFETCH(QString, code);
        QFETCH(int, ppi);
        QFETCH(int, start);
        QFETCH(QString, labels);
        QFETCH(QString, inside);
        const TranscriptionFont initial = InitialTranscriptionFont();
        const TranscriptionLayout l = LayoutTranscription(code, initial, ppi);
        const TranscriptionFont label = TranscriptionLabelFont(initial.Font, ppi);
        // This font is derived from the label's font, not from the initial one, so the two calls
        // have to come in this order.
        const TranscriptionFont after = TranscriptionAfterLabelsFont(label.Font, ppi);

        QCOMPARE(l.Start1, start);
        // With labels the operations are the clearing at 0, the label text at 1, the opening
        // bracket at 2, the inside from 3 on and the closing bracket last.
        const TranscriptionOp& lab = l.Ops.at(1);
        QCOMPARE(lab.Type, TranscriptionOp::Text);
        QCOMPARE(lab.Str, labels);
        QCOMPARE(lab.Font, label);
        // The label text is placed by its right end, 12 pixels before the bracket, so longer
        // labels grow to the left and leave the transcription where it is.
        QCOMPARE(lab.Pos, QPoint(start - Adv(labels, label.Font) - 12, 28));
        // The bracket and everything after it use the lasting regular font.
        const TranscriptionOp& open = l.Ops.at(2);
        QCOMPARE(open.Str, QStringLiteral("["));
        QCOMPARE(open.Pos, QPoint(start, 24));
        QCOMPARE(open.Font, after);
        QString drawn;
        // Leaves out the first three operations and the closing bracket. The rows have just glyphs
        // inside, so their codes spell out the expected string.
        for (const TranscriptionOp& op : l.Ops.mid(3, l.Ops.size() - 4))
            drawn += op.Code;
        QCOMPARE(drawn, inside);
        // The advance of the bracket has to be taken in the new font, which differs in size from
        // the initial one.
        QCOMPARE(l.Ops.at(3).Target.x(), start + Adv("[", after.Font) + 2);
        QCOMPARE(l.FinalFont, after);
        QCOMPARE(l.FinalFont.Color, QColor(128, 128, 128));
    }

    void fontChangeLasts()
    {
        // At 120 ppi the font after a labelled line is 22 pixels instead of
        // the 21 of the cell-height-24 font: a later line is measured and
        // drawn with it.
        TranscriptionBox box(120);
        // A copy, taken before the labelled line changes the font of the box.
        const TranscriptionFont initial = box.Font();
        box.ShowTranscription(QStringLiteral("#ak"));
        QVERIFY(!(box.Font() == initial));
        QCOMPARE(box.Font().Font.pixelSize(), 22);
        QVERIFY(!box.Font().Font.bold());
        const TranscriptionLayout l = LayoutTranscription(QStringLiteral("k"), box.Font(), 120);
        // Without labels the operations are the clearing, the bracket and then the "k", so index 2
        // is the first character inside.
        QCOMPARE(l.Ops.at(2).Font, box.Font());
        QCOMPARE(l.Start1, (258 - Adv("k", box.Font().Font) - 2) / 2);
        // A line without a label hands back the font it was given. It does not return to the
        // initial font.
        QCOMPARE(l.FinalFont, box.Font());
    }

    void variantWhenOffsetNotPositive()
    {
        // A variant line too wide to have a positive offset starts at the
        // closing bracket of line 1.
        const QString code = QStringLiteral("@;-") + QString(18, '@');
        const TranscriptionLayout l = LayoutTranscription(code, InitialTranscriptionFont());
        QVERIFY(
            TranscriptionLineOffset(MeasureTranscriptionLine(code.mid(2), InitialTranscriptionFont().Font))
            <= 0);
        // Counting back from the closing bracket by such a width would put the start far off to
        // the left, so the bracket's own position is used.
        QCOMPARE(l.Start2, l.Close1);
    }

    void stripsAreInTheResources()
    {
        const QImage bw(QString::fromLatin1(PhoneticSymbolsBWPath));
        const QImage colour(QString::fromLatin1(PhoneticSymbolsPath));
        const QImage print(QString::fromLatin1(PhoneticSymbolsPrintPath));
        // A strip that failed to load would be a null image with size 0 by 0, so these checks also
        // prove that the resources are built in.
        QCOMPARE(bw.size(), QSize(240, 22));
        QCOMPARE(colour.size(), QSize(240, 22));
        QCOMPARE(print.size(), QSize(480, 50));
        // The stored colour strip must equal the one computed from the black and white strip, so a
        // change to one needs the same change to the other. The conversion brings both to one
        // pixel format.
        QCOMPARE(BuildPhoneticSymbols(bw), colour.convertToFormat(QImage::Format_RGB32));
        // Every glyph has ink, and all ink lies inside the cells within the
        // rows that are copied out.
        auto check = [](const QImage& img, bool printStrip) {
            // Marks the columns that belong to some glyph. The first pass fills it, and the second
            // uses it to find ink between the cells.
            QList<bool> inCell(img.width(), false);
            for (const GlyphInfo& g : GlyphTable()) {
                const int off = printStrip ? g.PrintOffset : g.ScreenOffset;
                const int w = printStrip ? g.PrintWidth : g.ScreenWidth;
                // A negative offset means that this strip has no cell for the glyph. Going on
                // would index the list and the image out of range.
                if (off < 0)
                    continue;
                bool ink = false;
                for (int x = off; x < off + w; ++x) {
                    inCell[x] = true;
                    // Looks through the full height, since the limit on rows is tested separately
                    // below.
                    for (int y = 0; y < img.height(); ++y)
                        ink = ink || Black(img, x, y);
                }
                QVERIFY2(ink, qPrintable(QString(QChar(g.Code))));
            }
            // Rows from this height down are not copied, so ink there would be cut off in the box.
            const int rows = printStrip ? PrintGlyphHeight : ScreenGlyphHeight;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (Black(img, x, y))
                        QVERIFY2(inCell[x] && y < rows, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        };
        check(bw, false);
        check(print, true);
    }

    void buildsTheColourStrip()
    {
        QImage bw(3, 1, QImage::Format_RGB32);
        bw.setPixel(0, 0, qRgb(255, 255, 255));
        bw.setPixel(1, 0, qRgb(0, 0, 0));
        // Almost white is still not white: just the exact value 255, 255, 255 becomes background,
        // and everything else turns into the full grey without steps between.
        bw.setPixel(2, 0, qRgb(254, 255, 255));
        const QImage c = BuildPhoneticSymbols(bw);
        QCOMPARE(c.pixel(0, 0) & 0xFFFFFF, qRgb(248, 248, 248) & 0xFFFFFF);
        QCOMPARE(c.pixel(1, 0) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF);
        QCOMPARE(c.pixel(2, 0) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF);
    }

    void drawsIntoTheBox()
    {
        TranscriptionBox box;
        // A reference, so the later checks see what the box has painted since and need not fetch
        // the picture again.
        const QImage& img = box.Image();
        QCOMPARE(img.size(), QSize(280, 75));
        QCOMPARE(img.format(), QImage::Format_RGB32);
        const QRgb back = BackColor().rgb(), frame = TranscriptionFrameColor().rgb();
        const QRgb white = qRgb(255, 255, 255), grey = TranscriptionColor().rgb();
        // Checks the two outer rings: the frame colour at the very edge and white inside it. It is
        // run again after each kind of drawing, because text or glyphs that are not clipped would
        // show up here.
        auto untouchedEdges = [&] {
            for (int x = 0; x < 280; ++x) {
                QCOMPARE(img.pixel(x, 0), frame);
                QCOMPARE(img.pixel(x, 74), frame);
                // The first and last pixel of these rows belong to the frame, so they are left out
                // of the check for white.
                if (x > 0 && x < 279) {
                    QCOMPARE(img.pixel(x, 1), white);
                    QCOMPARE(img.pixel(x, 73), white);
                }
            }
            for (int y = 1; y < 74; ++y) {
                QCOMPARE(img.pixel(0, y), frame);
                QCOMPARE(img.pixel(279, y), frame);
                QCOMPARE(img.pixel(1, y), white);
                QCOMPARE(img.pixel(278, y), white);
            }
        };
        untouchedEdges();
        QCOMPARE(img.pixel(2, 2), back);

        box.ShowTranscription(QStringLiteral("k@t"));
        // Repeats the layout to learn where the glyphs went. This matches the picture because
        // "k@t" has no label, so the box still has the font it drew with.
        const TranscriptionLayout l = LayoutTranscription(QStringLiteral("k@t"), box.Font());
        // The glyph is copied pixel for pixel from PhoneticSymbols.
        for (const TranscriptionOp& op : l.Ops)
            if (op.Type == TranscriptionOp::Glyph)
                QCOMPARE(img.copy(op.Target), box.PhoneticSymbols().copy(op.Source));
        // Only the background and the grey of the text (with its antialiasing
        // in between) appear; some grey is there.
        int greyPixels = 0;
        for (int y = 2; y < 73; ++y)
            for (int x = 2; x < 278; ++x) {
                const QRgb p = img.pixel(x, y);
                greyPixels += p == grey;
                // Text smoothing mixes the grey 128 with the background 248, so a value outside
                // that range would mean a foreign colour, such as the white around a glyph that
                // was not recoloured.
                QVERIFY(qRed(p) >= 128 && qRed(p) <= 248);
            }
        QVERIFY(greyPixels > 20);
        untouchedEdges();

        // A line far too wide stays inside the frame.
        box.ShowTranscription(QStringLiteral("#x") + QString(30, '@'));
        // The measure skips the label and one glyph, which leaves 29 * 15 = 435 pixels and a start
        // of -88. The line runs over both sides, so only clipping keeps the frame whole.
        untouchedEdges();

        // An empty code leaves the inside cleared.
        box.ShowTranscription(QString());
        // Covers the whole inside, as the long line before it had painted across the full width.
        for (int y = 2; y < 73; ++y)
            for (int x = 2; x < 278; ++x)
                QCOMPARE(img.pixel(x, y), back);
        untouchedEdges();
    }
};

// Fonts, metrics and painting need a GUI application object, which QTEST_MAIN creates and the
// guiless variant does not.
QTEST_MAIN(TestTranscription)
#include "tst_transcription.moc"
