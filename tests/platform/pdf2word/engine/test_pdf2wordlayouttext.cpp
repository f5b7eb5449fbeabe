// The layout's text on page models built by hand: check boxes, the reading order around floats,
// columns, equations and title blocks, paragraphs and lists (numbered ones too) with their
// alignment, columns a word processor would keep, narrow columns' justified lines, and the one
// rule for page numbers in its forms.

#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"
#include "tests/platform/pdf2word/engine/LaidPages.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using LaidPages::itemsOf;
using LaidPages::paragraphText;
using PageModels::column;
using PageModels::fill;
using PageModels::justified;
using PageModels::line;
using PageModels::sentences;
using PageModels::shape;
using PageModels::texts;

namespace {

// One laid-out paragraph of lines at box, for the column finder.
void addParagraph(PageLayout& page, const fz_rect& box, int lines = 2, bool turned = false)
{
    LaidParagraph paragraph;
    for (int i = 0; i < lines; ++i) {
        paragraph.lines << line(QStringLiteral("text"), box.x0, box.y0 + 10 + 12 * i);
        paragraph.lines.back().vertical = turned;
    }
    paragraph.box = box;
    PageItem item;
    item.index = page.paragraphs.size();
    item.box = box;
    page.paragraphs << paragraph;
    page.items << item;
}

} // namespace

class Pdf2WordLayoutTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Check boxes: an empty square and one crossed by strokes of their own become ☐ and ☒ in
    // their labels' line, which is one line again.
    void checkBoxesBecomeCharacters()
    {
        QVector<Shape> shapes;
        Shape empty = shape(100, 92, 108, 100, Shape::Path, true);
        empty.rectangle = true;
        Shape ticked = shape(146, 92, 154, 100, Shape::Path, true);
        ticked.rectangle = true;
        shapes << empty << ticked << shape(147, 93, 153, 99) << shape(147, 93, 153, 99);
        QVector<TextLine> lines = {line(QStringLiteral("Single"), 111, 99), line(QStringLiteral("Married"), 157, 99)};
        markCheckBoxes(shapes, lines);
        QVERIFY(shapes.isEmpty());
        QCOMPARE(texts(lines), QStringList({QString::fromUtf8("☐ Single ☒ Married")}));
    }

    // A square outline drawn over a fill of its size is a chart legend's swatch, no check box.
    void swatchIsNoCheckBox()
    {
        QVector<Shape> shapes;
        QVector<TextLine> lines;
        Shape outline = shape(100, 300, 108, 308, Shape::Path, true);
        outline.rectangle = true;
        shapes = {fill(100, 300, 108, 308, 0x33CCCC), outline};
        lines = {line(QStringLiteral("60 years and over"), 112, 307, 8)};
        markCheckBoxes(shapes, lines);
        QCOMPARE(lines.front().text(), QStringLiteral("60 years and over"));
        QCOMPARE(shapes.size(), 2);
    }

    // Reading order: a box floated beside the text, with the text running on under it, is read
    // where it starts; a picture within one of two columns is not floated.
    void floatIsReadWhereItStarts()
    {
        QVector<fz_rect> boxes;
        boxes << line(QStringLiteral("A line above the box"), 72, 90).box;
        for (const TextLine& l : column(72, 110, 4, 40))
            boxes << l.box;
        for (const TextLine& l : column(72, 170, 2, 90))
            boxes << l.box; // under both the text and the box
        const QVector<fz_rect> box = {fz_make_rect(320, 95, 500, 150)};
        QCOMPARE(readingOrder(boxes, box), QVector<int>({0, 7, 1, 2, 3, 4, 5, 6}));

        boxes = {};
        for (const TextLine& l : column(72, 100, 8, 40))
            boxes << l.box;
        for (const TextLine& l : column(300, 160, 4, 40))
            boxes << l.box;
        const QVector<fz_rect> picture = {fz_make_rect(300, 95, 440, 140)};
        const QVector<int> order = readingOrder(boxes, picture);
        QCOMPARE(order.indexOf(12), 8); // after the left column, before the text under it
    }

    // Reading order: two columns are read one after the other; a heading across both is read
    // before them and a line across both below them after them.
    void columnsAreReadTopToBottomThenLeftToRight()
    {
        QVector<fz_rect> boxes;
        boxes << line(QStringLiteral("A heading over both columns of the page"), 72, 80).box;
        for (const TextLine& l : column(72, 110, 3, 20))
            boxes << l.box;
        for (const TextLine& l : column(250, 110, 3, 20))
            boxes << l.box;
        boxes << line(QStringLiteral("A closing line under both of the columns"), 72, 160).box;
        const QVector<int> order = readingOrder(boxes, {});
        QCOMPARE(order, QVector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    }

    // Reading order: the lead-in line of a display equation, left and below the equation under a
    // paragraph across both, is read after it; two columns are still read one after the other.
    void equationIsReadBeforeTheLineUnderIt()
    {
        const QVector<fz_rect> boxes = {fz_make_rect(72, 100, 500, 112), fz_make_rect(250, 120, 350, 132),
                                        fz_make_rect(72, 140, 180, 152), fz_make_rect(72, 160, 500, 172)};
        QCOMPARE(readingOrder(boxes, {}), QVector<int>({0, 1, 2, 3}));
        QVector<fz_rect> columns;
        for (int i = 0; i < 4; ++i)
            columns << fz_make_rect(72, 100 + 12 * i, 280, 110 + 12 * i);
        columns << fz_make_rect(300, 100, 500, 110);
        QCOMPARE(readingOrder(columns, {}), QVector<int>({0, 1, 2, 3, 4}));
    }

    // Reading order in a title block: authors side by side are read one after the other, each
    // line a centred paragraph, before a centred "Abstract" between them and before the columns
    // under them; centred captions side by side in two columns leave the columns' order alone.
    void authorsSideBySideAreReadOneAfterTheOther()
    {
        auto centred = [](const QString& text, float axis, float baseline, float size) {
            return line(text, axis - text.size() * size / 4, baseline, size);
        };
        QVector<TextLine> lines;
        lines << centred(QStringLiteral("A Title Across the Page"), 297, 60, 18);
        const QList<QStringList> authors = {{QStringLiteral("Jane Mirren"), QStringLiteral("Department of Physics"),
                                             QStringLiteral("University of Eastford")},
                                            {QStringLiteral("Tomas Okafor"), QStringLiteral("Harbour Studies"),
                                             QStringLiteral("Northgate Polytechnic"), QStringLiteral("Northgate, Canada"),
                                             QStringLiteral("t.okafor@northgate.ca")}};
        QStringList expected = {lines.front().text()};
        for (int a = 0; a < authors.size(); ++a) {
            for (int l = 0; l < authors[a].size(); ++l)
                lines << centred(authors[a][l], a == 0 ? 170 : 425, 100 + 11 * l, l == 0 ? 11 : 9);
            expected += authors[a];
        }
        const int authorLines = lines.size();
        lines << centred(QStringLiteral("Abstract"), 297, 150, 10) << line(QStringLiteral("An abstract across the page, ").repeated(3).trimmed(), 72, 170);
        for (const TextLine& l : column(72, 195, 6, 40) + column(320, 195, 6, 40))
            lines << l;
        QStringList items = itemsOf(layOutPage(lines, PageGraphics(), PageModels::a4()));
        QCOMPARE(items.mid(0, expected.size() + 2), expected + QStringList({QStringLiteral("Abstract"), lines[authorLines + 1].text()}));
        QCOMPARE(items.size(), expected.size() + 4); // and a paragraph per column

        // Two authors right over the columns, the left column starting under the first author.
        lines.remove(authorLines, 2);
        items = itemsOf(layOutPage(lines, PageGraphics(), PageModels::a4()));
        QCOMPARE(items.mid(0, expected.size()), expected);

        // Captions side by side under the columns' text are not authors.
        lines = column(72, 100, 4, 40) + column(320, 100, 4, 40);
        for (const float axis : {172.0f, 420.0f}) {
            lines << centred(QStringLiteral("Figure: the overhead"), axis, 160, 9);
            lines << centred(QStringLiteral("of the first method"), axis, 170, 9);
        }
        for (const TextLine& l : column(72, 195, 6, 40) + column(320, 195, 6, 40))
            lines << l;
        const QVector<fz_rect> boxes = [&] {
            QVector<fz_rect> result;
            for (const TextLine& l : lines)
                result << l.box;
            return result;
        }();
        QVector<TextLine> kept = lines;
        QVERIFY(findBlockRows(kept, {}).isEmpty());
        const QVector<int> order = readingOrder(boxes, {});
        QCOMPARE(order.mid(0, 9), QVector<int>({0, 1, 2, 3, 8, 9, 12, 13, 14}));

        // A table's column heads centred over its body, of one to three lines set from the top:
        // the head of the table, no authors.
        const QList<QStringList> heads = {{QStringLiteral("States")},
                                          {QStringLiteral("Total"), QStringLiteral("Internal"), QStringLiteral("Debt")},
                                          {QStringLiteral("Market"), QStringLiteral("Loans")},
                                          {QStringLiteral("Loans"), QStringLiteral("from"), QStringLiteral("LIC")}};
        const float axes[] = {75, 180, 260, 360};
        lines.clear();
        for (int h = 0; h < heads.size(); ++h) {
            for (int l = 0; l < heads[h].size(); ++l)
                lines << centred(heads[h][l], axes[h], 90 + 11 * l, 9);
        }
        for (int r = 0; r < 4; ++r) {
            lines << line(QStringLiteral("Assam"), 62, 128 + 16 * r, 9);
            for (int c = 1; c < 4; ++c)
                lines << line(QStringLiteral("12.69"), axes[c] - 11, 128 + 16 * r, 9);
        }
        kept = lines;
        QVERIFY(findBlockRows(kept, {}).isEmpty());
    }

    // Paragraphs: short lines in one size, evenly spaced, none ending a sentence, where a word of
    // the next would have fitted, are items of a list; wrapped lines of one sentence are not.
    void shortLinesWithoutSentencesAreItems()
    {
        const QStringList items = {QStringLiteral("57.6 million crowns of revenue"), QStringLiteral("4.9 million crowns of profit"),
                                   QStringLiteral("38 boats in the fleet"), QStringLiteral("212 people employed")};
        QVector<TextLine> lines;
        for (int i = 0; i < items.size(); ++i)
            lines << line(items[i], 560, 100 + 23 * i, 14);
        fz_rect box = fz_empty_rect;
        for (const TextLine& l : lines)
            box = fz_union_rect(box, l.box);
        const QVector<LaidParagraph> paragraphs = splitParagraphs(lines, box, box);
        QCOMPARE(paragraphs.size(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(paragraphText(paragraphs[i]), items[i]);

        lines = {line(QStringLiteral("when the railway reached the town the money"), 72, 100),
                 line(QStringLiteral("could be found for a tower on the pier and"), 72, 112),
                 line(QStringLiteral("for the keepers who would live beside it"), 72, 124)};
        box = fz_union_rect(fz_union_rect(lines[0].box, lines[1].box), lines[2].box);
        QCOMPARE(splitParagraphs(lines, box, box).size(), 1);

        // Chinese set ragged by a character, its first line indented: one paragraph, its lines
        // ending where the next line's first character did not fit.
        const QString chinese = QString::fromUtf8("基于晶体塑性变形的滑移机理和微观硬化机制建立了相应的运动学描述和基于率无关的晶体本构方程");
        lines = {line(chinese.left(38), 84, 100, 6), line(chinese.left(42), 72, 108, 6), line(chinese.left(41), 72, 116, 6),
                 line(chinese.left(25), 72, 124, 6)};
        box = fz_empty_rect;
        for (const TextLine& l : lines)
            box = fz_union_rect(box, l.box);
        QCOMPARE(splitParagraphs(lines, box, box).size(), 1);
    }

    // A list with Word's bullets (arrowheads, squares, check marks): each item is a paragraph of
    // its own, though every line is as long as the next and none ends a sentence.
    void bulletedItemsStayItems()
    {
        const QStringList items = {QString::fromUtf8("\u27A2 Prepare the agenda for the annual meeting"),
                                   QString::fromUtf8("\u25AA Send the invitations to every board member"),
                                   QString::fromUtf8("\u25A0 Book the room and the projector for a day"),
                                   QString::fromUtf8("\u2714 Collect the reports of all the committees")};
        QVector<TextLine> lines;
        for (int i = 0; i < items.size(); ++i)
            lines << line(items[i], 90, 100 + 14 * i);
        fz_rect box = fz_empty_rect;
        for (const TextLine& l : lines)
            box = fz_union_rect(box, l.box);
        const QVector<LaidParagraph> paragraphs = splitParagraphs(lines, box, box);
        QCOMPARE(paragraphs.size(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(paragraphText(paragraphs[i]), items[i]);
    }

    // A table of contents' row of the third level, indented by its level and led by dots to its
    // page at the column's edge, is set flush left where it starts, not to the right.
    void contentsRowsStartWhereTheyStand()
    {
        const TextLine row = line(QStringLiteral("2.2.1 Substitution networks . . . . . . . . . . . . . . . . . . . . . . . 17"), 148, 100);
        const fz_rect column = fz_make_rect(113, 90, row.box.x1, 700);
        const QVector<LaidParagraph> paragraphs = splitParagraphs({row}, column, column);
        QCOMPARE(paragraphs.size(), 1);
        QCOMPARE(paragraphs.front().align, Align::Left);
    }

    // In a box its lines wrap in (a cell, a form's answer box), a line that ends short of the
    // box's edge where the next line's first word would have fitted was broken by hand: the next
    // line starts a paragraph, though no sentence ended. Lines wrapped at the edge stay one.
    void linesBrokenByHandInABoxAreParagraphs()
    {
        const fz_rect cell = fz_make_rect(70, 90, 300, 160);
        const QVector<TextLine> address = {line(QStringLiteral("Name: Harbour Works Ltd"), 72, 100),
                                           line(QStringLiteral("Address: 15 Pier Street"), 72, 112)};
        const QVector<LaidParagraph> parts = splitParagraphsInBox(address, cell, cell, cell);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(paragraphText(parts[1]), QStringLiteral("Address: 15 Pier Street"));
        QCOMPARE(splitParagraphs(address, cell, cell).size(), 1);
        const QVector<TextLine> wrapped = {line(QStringLiteral("the keepers of the light lived in a house by"), 72, 100),
                                           line(QStringLiteral("the pier"), 72, 112)};
        QCOMPARE(splitParagraphsInBox(wrapped, cell, cell, cell).size(), 1);
    }

    // A numbered list under a paragraph: each item is a paragraph of its own, set flush left,
    // also where the number has grown a digit into the gap before the item's text ("10.Item"),
    // while "3.5 metres" starts no item.
    void numberedItemsStayItems()
    {
        QVector<TextLine> lines = {line(QStringLiteral("Opening paragraph of the list document, a few words long."), 72, 100)};
        for (int n = 1; n <= 12; ++n) {
            const QString number = QString::number(n) + (n < 10 ? QStringLiteral(". ") : QStringLiteral("."));
            lines << line(number + QStringLiteral("Item number %1 of the harbour list").arg(n), 90, 108 + 12 * n);
        }
        const fz_rect column = fz_make_rect(72, 90, 523, 300); // the page's text area
        const QVector<LaidParagraph> paragraphs = splitParagraphs(lines, column, column);
        QCOMPARE(paragraphs.size(), lines.size());
        for (int i = 1; i < paragraphs.size(); ++i)
            QVERIFY2(paragraphs[i].align == Align::Left, qPrintable(paragraphText(paragraphs[i])));
        QVERIFY(startsWithNumber(line(QStringLiteral("10.Item"), 72, 100)));
        QVERIFY(!startsWithNumber(line(QStringLiteral("3.5 metres"), 72, 100)));
        QVERIFY(!startsWithNumber(line(QStringLiteral("2010.the"), 72, 100)));
    }

    // Page layout: blocks split into paragraphs at first-line indents; a short line in the
    // middle is centred, a block of full lines justified; a figure is read in its place.
    void pageLayoutMakesParagraphsWithTheirAlignment()
    {
        QVector<TextLine> lines;
        lines << line(QStringLiteral("Centred title"), 226, 80, 14);
        QVector<TextLine> body = column(72, 120, 6, 80);
        for (int i : {0, 3})
            body[i] = line(body[i].text().mid(3), 90, body[i].baseline);
        lines += body;
        PageGraphics graphics;
        graphics.shapes << shape(72, 220, 300, 400, Shape::Picture);
        lines << line(QStringLiteral("After the picture"), 72, 420);
        const PageLayout page = layOutPage(lines, graphics, PageModels::a4());
        QCOMPARE(page.paragraphs.size(), 4);
        QCOMPARE(page.paragraphs[0].align, Align::Center);
        QCOMPARE(page.paragraphs[1].lines.size(), 3);
        QCOMPARE(page.paragraphs[1].align, Align::Justify);
        const QStringList items = itemsOf(page);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[3], QStringLiteral("[figure]"));
    }

    // A newsletter's three narrow justified columns, 15 points apart: a line of three short words
    // stretched across its column and one of two long ones, which the reader split at their gaps,
    // are one line each again, and a line it ran across the gutter into the next column's is cut
    // there; a table's rows at a column's foot are not joined across their gutter. The page
    // stands in three columns, read down each.
    void justifiedLinesOfNarrowColumnsStayWhole()
    {
        const QStringList words = {QStringLiteral("harbour"), QStringLiteral("board"), QStringLiteral("met"), QStringLiteral("again"), QStringLiteral("today")};
        QVector<TextLine> lines;
        for (int c = 0; c < 3; ++c) {
            const float x = 40 + 175 * c;
            for (int r = 0; r < 30; ++r) {
                const float baseline = 100 + 11 * r;
                if (c == 1 && r == 10)
                    lines += justified({QStringLiteral("up"), QStringLiteral("at"), QStringLiteral("be")}, x, 160, baseline, true);
                else if (c == 1 && r == 20)
                    lines += justified({QStringLiteral("harbour"), QStringLiteral("councillors")}, x, 160, baseline, true);
                else if (c == 0 && r == 15)
                    continue; // run into the next column's line below
                else if (c == 0 && r >= 26)
                    lines += justified({QStringLiteral("Total"), QStringLiteral("%1.50").arg(r)}, x, 160, baseline, true);
                else if (c == 1 && r == 15) {
                    TextLine across = justified({QStringLiteral("so"), QStringLiteral("on"), QStringLiteral("it")}, 40, 160, baseline).front();
                    const TextLine next = justified(words, x, 160, baseline).front();
                    Glyph space = next.glyphs.front();
                    space.c = U' ';
                    space.box.x0 = across.box.x1;
                    across.glyphs << space;
                    across.glyphs += next.glyphs;
                    across.measure();
                    lines << across;
                } else {
                    lines += justified(words, x, 160, baseline);
                }
            }
        }
        const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
        QCOMPARE(page.columns.size(), 1);
        QCOMPARE(page.columns.front().columns.size(), 3);
        QStringList all;
        for (const PageItem& item : page.items) {
            QCOMPARE(item.columns, 0);
            if (item.kind == PageItem::Paragraph) {
                for (const TextLine& kept : page.paragraphs[item.index].lines)
                    all << kept.text();
            }
        }
        QVERIFY(all.contains(QStringLiteral("up at be")));
        QVERIFY(all.contains(QStringLiteral("harbour councillors")));
        QVERIFY(all.contains(QStringLiteral("so on it")));
        // A table's rows at the column's foot keep their gutter, white down the rows.
        QVERIFY(!all.join(QLatin1Char('|')).contains(QStringLiteral("Total 27.50")));
    }

    // Two columns whose reading goes back up where it stays in one: a stamp turned along the
    // margin read first, a line's two pieces read one after the other, the second of two captions
    // side by side read after the first, a fraction's numerator read before its line, and the
    // touching pieces of a displayed matrix. The page stands in two columns, the stamp in none.
    void columnsKeepWhatReadsBackUpWithinThem()
    {
        PageLayout page;
        page.mediabox = PageModels::a4();
        addParagraph(page, fz_make_rect(12, 200, 36, 500), 1, true);
        addParagraph(page, fz_make_rect(50, 60, 290, 300), 20);
        addParagraph(page, fz_make_rect(50, 305, 290, 690), 30);
        addParagraph(page, fz_make_rect(50, 700, 80, 708), 1);
        addParagraph(page, fz_make_rect(88, 700, 180, 708), 1);
        addParagraph(page, fz_make_rect(50, 715, 290, 760), 4);
        addParagraph(page, fz_make_rect(303, 60, 556, 130), 6);
        addParagraph(page, fz_make_rect(440, 80, 556, 120), 3);
        addParagraph(page, fz_make_rect(303, 140, 556, 640), 40);
        addParagraph(page, fz_make_rect(539, 653, 543, 660), 1);
        addParagraph(page, fz_make_rect(303, 653, 556, 700), 4);
        addParagraph(page, fz_make_rect(360, 710, 381, 734), 1);
        addParagraph(page, fz_make_rect(381, 706, 446, 734), 2);
        addParagraph(page, fz_make_rect(419, 710, 491, 737), 1);
        addParagraph(page, fz_make_rect(303, 745, 556, 760), 1);
        findColumns(page);
        QCOMPARE(page.columns.size(), 1);
        QCOMPARE(page.columns.front().columns.size(), 2);
        QCOMPARE(page.items.front().columns, -1);
        for (int i = 1; i < page.items.size(); ++i) {
            QCOMPARE(page.items[i].columns, 0);
            QCOMPARE(page.items[i].column, i < 6 ? 0 : 1);
        }
    }

    // A mark standing alone at the page's right edge beside running text (a page number, a
    // footnote's sign) is no column: a word processor would balance the text into a sliver.
    void aSliverBesideTextIsNoColumn()
    {
        QVector<TextLine> lines = sentences(72, 150, 8);
        lines << line(QStringLiteral("12"), 540, 150);
        const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
        QVERIFY(page.columns.isEmpty());
        for (const PageItem& item : page.items)
            QCOMPARE(item.columns, -1);
    }

    // A page number in each form the places it stands in allow: a folio under footnotes is bare
    // digits, a contents line's page digits or roman numerals, a running foot's may be framed
    // ("Page 3 of 9") and tells the text around it.
    void pageNumbersByForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("numerals");
        QTest::addColumn<bool>("framed");
        QTest::newRow("digits") << QStringLiteral("12") << true << true << true;
        QTest::newRow("blanks around") << QStringLiteral(" 12 ") << false << true << true;
        QTest::newRow("roman") << QStringLiteral("xiv") << false << true << true;
        QTest::newRow("five digits") << QStringLiteral("12345") << false << false << true;
        QTest::newRow("dashes") << QStringLiteral("- 12 -") << false << false << true;
        QTest::newRow("of a count") << QStringLiteral("Page 3 of 9") << false << false << true;
        QTest::newRow("a word") << QStringLiteral("Contents") << false << false << false;
        QTest::newRow("a date") << QStringLiteral("12.5.2021") << false << false << false;
    }

    void pageNumbersByForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QFETCH(bool, numerals);
        QFETCH(bool, framed);
        QCOMPARE(isPageNumber(text, PageNumberForm::Digits), digits);
        QCOMPARE(isPageNumber(text, PageNumberForm::DigitsOrNumerals), numerals);
        QCOMPARE(isPageNumber(text, PageNumberForm::Framed), framed);
        QString before;
        QString after;
        if (text == QLatin1String("Page 3 of 9")) {
            QCOMPARE(pageNumberText(text, &before, &after), QStringLiteral("3"));
            QCOMPARE(before, QStringLiteral("Page "));
            QCOMPARE(after, QStringLiteral(" of 9"));
        }
    }
};

QTEST_GUILESS_MAIN(Pdf2WordLayoutTextTest)
#include "test_pdf2wordlayouttext.moc"
